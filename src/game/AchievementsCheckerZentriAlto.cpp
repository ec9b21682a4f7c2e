#include "game/AchievementsCheckerZentriAlto.h"

#include <array>
#include <cstdint>
#include <initializer_list>

#include "foundation/CSVParser.h"
#include "foundation/SharedNames.h"
#include "foundation/StringUtils.h"
#include "game/ProgressServices.h"

namespace {

const ObjectFactory::Registration registration(AchievementsMng::kCheckerName,
                                               &ObjectFactory::make<AchievementsCheckerZentriAlto>);

// Quests and the achievement their completion gives.
constexpr std::array<std::pair<const char*, const char*>, 5> kQuestAchievements{{
    {"quest_1", "740512"},
    {"quest_2", "605862"},
    {"quest_3", "844452"},
    {"quest_20th", "610000"},
    {"quest_lost", "610001"},
}};

constexpr std::array<const char*, 4> kMainGames{"main_game_1", "main_game_2", "main_game_3", "main_game_4"};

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

bool hasAll(const Game::ElementMap& opened, std::initializer_list<const char*> names) {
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
        hints += hintsUsed(game);
    }
    const int64_t firstHints = hintsUsed(gameOf(kMainGames[0]));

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
    if (t0 == "Reviewer") {
        Achievement* review = keeper.findAchievement("605992");
        if (review != nullptr && !review->done) review->dt = kReviewDelay;
    }
    // 7
    if (t0 == "Fan Club Member") keeper.completeAchievement("605962");
    // 8: an element combined with itself.
    if (!t0.empty() && t1 == t0) keeper.completeAchievement("605892");
    // 9: the first result obtained for the third time (the live count).
    auto result = opened.find(t2);
    if (result != opened.end() && result->second != nullptr && result->second->count == 3)
        keeper.completeAchievement("605872");
    // 10, 11
    if (opened.size() >= 6) keeper.completeAchievement("605732");
    if (groups.size() >= 10) keeper.completeAchievement("605742");
    // 12-14
    if (currentIsMain && opened.count("Life") != 0) keeper.completeAchievement("605752");
    if (currentIsMain && opened.count("Human") != 0) keeper.completeAchievement("605762");
    if (currentIsMain && opened.count("Games") != 0) keeper.completeAchievement("605812");
    // 15-20: the main games completed, some with few hints.
    if (completed[0]) keeper.completeAchievement("605772");
    if (completed[0] && firstHints < 2) keeper.completeAchievement("605822");
    if (completed[1]) keeper.completeAchievement("605782");
    if (completed[2]) keeper.completeAchievement("605792");
    if (completed[3]) keeper.completeAchievement("605802");
    if (completed[3] && hints < 3) keeper.completeAchievement("605942");
    // 21, 22
    if (hasAll(opened, {"White russian", "Tequila", "Rum", "Absinthe", "B52", "Beer", "Vodka"}))
        keeper.completeAchievement("605852");
    if (currentName == "main_game_4" && hasAll(opened, {"Chaos", "Death", "Darkness"}))
        keeper.completeAchievement("605832");
}
