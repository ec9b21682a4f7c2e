/*
 * Decides which achievements the present state of play has earned and reports them to the manager
 * that called it. A check first gathers the current game, the completion and hint counts of the
 * four main games and the first three payload fields, then runs through the rules one after
 * another. No rule remembers what it gave before: completeAchievement ignores records that are
 * already done, so the same facts may be reported at every check. The review rule alone completes
 * nothing and starts a countdown instead.
 */
#include "game/AchievementsCheckerZentriAlto.h"

#include <array>
#include <cstdint>

#include "foundation/CSVParser.h"
#include "foundation/SharedNames.h"
#include "foundation/StringUtils.h"
#include "game/AchievementRules.h"
#include "game/ProgressServices.h"

namespace {

// Constructed before the program's main work starts, this makes the class known to the factory
// under the name that AchievementsMng::runChecker asks for.
const ObjectFactory::Registration registration(AchievementsMng::kCheckerName,
                                               &ObjectFactory::make<AchievementsCheckerZentriAlto>);

using namespace achievement_rules;

// Seconds a review waits before it counts.
constexpr int32_t kReviewDelay = 60;

// The game's "HINT_USED" as a decimal integer; 0 without a game or the property.
int64_t hintsUsed(Game* game) {
    if (game == nullptr) return 0;
    const std::string* value = game->findProperty("HINT_USED");
    if (value == nullptr) return 0;
    bool ok = false;
    return parseInt(*value, ok);
}

template <size_t N>
bool hasAll(const Game::ElementMap& opened, const std::array<const char*, N>& names) {
    // Being a key of the map is enough; the mapped element is not looked at.
    for (const char* name : names) {
        if (opened.count(name) == 0) return false;
    }
    return true;
}

}  // namespace

void AchievementsCheckerZentriAlto::check(AchievementsMng& keeper, const std::string& payload,
                                          const Game::ElementMap& opened,
                                          const std::set<std::string>& groups) {
    GameFlowView* flow = gameFlowView();
    auto gameOf = [flow](const std::string& name) -> Game* {
        // Without a flow every game is null, so the rules about games fail quietly while those on
        // the payload and the opened elements still run.
        return flow != nullptr ? flow->getCurrentGame(name) : nullptr;
    };
    const std::string currentName = flow != nullptr ? flow->getCurrentName() : std::string();
    Game* current = gameOf(currentName);
    bool currentComplete = false;
    if (current != nullptr) {
        const auto [done, total] = current->getProgress(false, false);
        currentComplete = done == total;
    }
    const bool currentIsMain = current != nullptr && current->getName() == game_types::kMain;

    std::array<bool, kMainGames.size()> completed{};
    int64_t hints = 0;
    for (size_t i = 0; i < kMainGames.size(); ++i) {
        Game* game = gameOf(kMainGames[i]);
        completed[i] = game != nullptr && game->completed;
        // A main game that is missing adds 0, so the sum covers those that exist.
        hints += hintsUsed(game);
    }
    const int64_t firstHints = hintsUsed(gameOf(kMainGames[0]));

    // The fields are the two combined elements and the first result, or a keyword in the first
    // field. "Mana,5" gives t0 "Mana" and t1 "5".
    CSVParser parser(',', '"');
    parser.parse(payload);
    const std::string t0 = parser.getField(0, 0);
    const std::string t1 = parser.getField(0, 1);
    const std::string t2 = parser.getField(0, 2);

    // 1-5: a quest whose every element is opened.
    for (const auto& [quest, id] : kQuestAchievements) {
        if (currentComplete && currentName == quest) keeper.completeAchievement(id);
    }
    // 6: a review counts after a while; another one starts the wait again.
    if (t0 == kReviewer) {
        Achievement* review = keeper.findAchievement(kReview);
        // Sets 60 seconds on the record; AchievementsMng::onTimer counts them down and completes
        // it. The caller holds the manager's lock, so the timer cannot change dt meanwhile.
        if (review != nullptr && !review->done) review->dt = kReviewDelay;
    }
    // 7
    if (t0 == kFanClubMember) keeper.completeAchievement(kFanClub);
    // 8: an element combined with itself.
    if (!t0.empty() && t1 == t0) keeper.completeAchievement(kSelfReaction);
    // 9: the first result obtained for the third time (the live count).
    auto result = opened.find(t2);
    // The count must equal 3 exactly at the time of the check; at 2 or 4 this rule gives nothing.
    if (result != opened.end() && result->second != nullptr && result->second->count == kHatTrickCount)
        keeper.completeAchievement(kHatTrick);
    // 10, 11
    if (opened.size() >= kFirstStepsCount) keeper.completeAchievement(kFirstSteps);
    if (groups.size() >= kWideShelvesCount) keeper.completeAchievement(kWideShelves);
    // 12-14
    for (const auto& [element, id] : kMainGameElements) {
        if (currentIsMain && opened.count(element) != 0) keeper.completeAchievement(id);
    }
    // 15-20: the main games completed, some with few hints.
    if (completed[0]) keeper.completeAchievement(kMainGameCompleted[0]);
    // Here 0 or 1 hints pass, counted in the first game alone.
    if (completed[0] && firstHints < kFewHints) keeper.completeAchievement(kFirstGameUnaided);
    for (size_t i = 1; i < kMainGames.size(); ++i) {
        if (completed[i]) keeper.completeAchievement(kMainGameCompleted[i]);
    }
    // Completion is asked of the fourth game only, but hints are summed over all four: 2, 0, 0 and
    // 0 pass, while 1, 1, 1 and 0 do not.
    if (completed[3] && hints < kFewHintsInAll) keeper.completeAchievement(kAllGamesUnaided);
    // 21, 22
    if (hasAll(opened, kBarDrinks)) keeper.completeAchievement(kBar);
    if (currentName == kDarkGame && hasAll(opened, kDarkElements)) keeper.completeAchievement(kDark);
}
