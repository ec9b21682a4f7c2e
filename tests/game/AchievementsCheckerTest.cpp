/*
 * Runs the achievement rules against made-up game states and compares the ids they complete. Each
 * table row describes the event payload, the current game, the opened elements and groups, and the
 * progress of the four main games; run builds that state from scratch, calls the checker once and
 * collects the outcome from the keeper. The other tests cover the ids in the sample data, the
 * timed review achievement across several scheduler updates, and the way from a posted event
 * through the keeper to the saved file.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameFixtures.h"
#include "ProgressFixtures.h"
#include "foundation/SchedulerTime.h"
#include "game/AchievementsCheckerZentriAlto.h"
#include "game/AchievementsMng.h"
#include "platform/FileAccess.h"

using namespace gametest;

namespace {

// The sample data file, which must hold every id the checker completes.
FileTextReader dataReader() {
    // The paths asked for are relative, so the data folder is put in front of them.
    return [](const std::string& path, std::string& text) {
        return fileaccess::readWhole(std::string(ZENTRI_DATA_DIR) + "/" + path, text);
    };
}

// Rows are filled by position, and the default values let a row end after its last interesting
// field. The order of the fields is therefore part of the table: a new one belongs where the
// existing rows stay valid.
struct CheckCase {
    const char* label;
    std::string payload;
    // The current package, its type and whether all its elements are opened.
    std::string current;
    // Used only when the current game is not one of the four main games, which are created as
    // "main" in any case.
    std::string type = "main";
    bool currentComplete = false;
    // The opened-elements snapshot: "name" or "name=count".
    std::vector<std::string> opened = {};
    int groups = 0;
    // Completed main games (1 to 4) and the hints used per main game.
    std::set<int> completedMain = {};
    std::map<int, int> hints = {};
    // The ids done afterwards; "605992+60" for the postponed review.
    std::set<std::string> expected = {};
};

class AchievementsCheckerTest : public ::testing::Test {
  protected:
    // The services must be filled in before a keeper is built from them, so this happens once here
    // and the tests make their keepers afterwards.
    void SetUp() override {
        services.files = &files;
        services.readResource = dataReader();
        services.scheduler = &scheduler;
    }

    // The fixture's list owns the game, while the flow gets a plain pointer under the same name
    // for lookups.
    Game* addGame(const std::string& name, const std::string& type) {
        games.push_back(std::make_unique<StandaloneGame>(name, type));
        flow.games[name] = games.back()->game.get();
        return games.back()->game.get();
    }

    // Builds the state of one row, runs the checker on a new keeper and returns the ids that are
    // done. An id with a waiting time left is added as "id+time", so a postponed achievement is
    // visible before it is done.
    std::set<std::string> run(const CheckCase& c) {
        // One fixture object serves the whole table, so games and saved files of the previous row
        // have to go first; otherwise earlier progress could count for this row.
        games.clear();
        flow.games.clear();
        files.files.clear();
        flow.current = c.current;
        // All four main games exist in every row, completed or not, so the episode rules find them
        // even when the current game is a quest or empty.
        for (int i = 1; i <= 4; ++i) {
            Game* game = addGame("main_game_" + std::to_string(i), "main");
            game->completed = c.completedMain.count(i) != 0;
            auto hint = c.hints.find(i);
            // The hint count is stored as text in a game property; a game without an entry in the
            // row gets no such property.
            if (hint != c.hints.end()) game->setProperty("HINT_USED", std::to_string(hint->second));
        }
        // Adding a game under a main game's name would replace the one just set up, so this is
        // done for other names only.
        if (!c.current.empty() && flow.games.count(c.current) == 0) addGame(c.current, c.type);
        // Comes after the loop and so overrides completedMain for the current game.
        if (Game* current = flow.getCurrentGame(c.current)) current->completed = c.currentComplete;

        // Owns the element records, since the opened map holds plain pointers. It has to outlive
        // the call of the checker; moving a unique_ptr into it leaves the record's address
        // unchanged.
        std::vector<std::unique_ptr<Game::ElementInfo>> records;
        Game::ElementMap opened;
        for (const std::string& entry : c.opened) {
            auto record = std::make_unique<Game::ElementInfo>();
            const size_t equals = entry.find('=');
            record->name = entry.substr(0, equals);
            // "B=3" becomes the name B with the count 3, and "A" without a number counts as one
            // copy.
            record->count = equals == std::string::npos ? 1 : std::stoul(entry.substr(equals + 1));
            opened[record->name] = record.get();
            records.push_back(std::move(record));
        }
        std::set<std::string> groups;
        for (int i = 0; i < c.groups; ++i) groups.insert("group" + std::to_string(i));

        // Created only after the saved files were cleared, so that it starts with nothing
        // achieved.
        AchievementsMng keeper(services);
        AchievementsCheckerZentriAlto().check(keeper, c.payload, opened, groups);
        std::set<std::string> done;
        for (const auto& [id, achievement] : keeper.getAchievements()) {
            if (achievement->done) done.insert(id);
            // Separate from the check above, so an achievement that is done but still has time
            // left shows up twice and fails the comparison.
            if (achievement->dt != 0) done.insert(id + "+" + std::to_string(achievement->dt));
        }
        return done;
    }

    FakeFiles files;
    SchedulerTime scheduler;
    ProgressServices services;
    FakeGameFlow flow;
    // Takes the address of flow and is declared after it, so it is destroyed first.
    ScopedGameFlow scoped{&flow};
    std::vector<std::unique_ptr<StandaloneGame>> games;
};

}  // namespace

TEST_F(AchievementsCheckerTest, RulesCompleteTheirAchievements) {
    const std::vector<std::string> drinks = {"White russian", "Tequila", "Rum",  "Absinthe",
                                             "B52",           "Beer",    "Vodka"};
    // The list without "Vodka". Its six elements are still enough for 605732, which is why the row
    // with a missing drink expects that id.
    std::vector<std::string> someDrinks(drinks.begin(), drinks.end() - 1);
    // In a payload such as "A,C,B," the first two names are the combined elements and the third is
    // the result. Equal first names give 605892; a result held three times gives 605872, whereas
    // A=3 does not count because A is not the result. Hints for the first episode are those of
    // game 1 alone, with at most one allowed for 605822. For the fourth they are summed over the
    // games: 1 + 1 = 2 still gives 605942, 2 + 1 = 3 does not.
    const std::vector<CheckCase> cases = {
        {"nothing", "", ""},
        {"review", "Reviewer", "", "main", false, {}, 0, {}, {}, {"605992+60"}},
        {"review is case-sensitive", "reviewer", ""},
        {"fan club", "Fan Club Member\n", "", "main", false, {}, 0, {}, {}, {"605962"}},
        {"mana", "Mana,25", ""},
        {"self combination and third copy",
         "A,A,B,\n",
         "main_game_2",
         "main",
         false,
         {"A", "B=3"},
         0,
         {},
         {},
         {"605892", "605872"}},
        {"third copy of the first result",
         "A,C,B,\n",
         "main_game_2",
         "main",
         false,
         {"B=3", "A", "C"},
         0,
         {},
         {},
         {"605872"}},
        {"second copy", "A,C,B,\n", "main_game_2", "main", false, {"B=2"}},
        {"first result not opened", "A,C,B,\n", "main_game_2", "main", false, {"A=3"}},
        {"six elements",
         "",
         "main_game_2",
         "main",
         false,
         {"a", "b", "c", "d", "e", "f"},
         0,
         {},
         {},
         {"605732"}},
        {"five elements", "", "main_game_2", "main", false, {"a", "b", "c", "d", "e"}},
        {"ten groups", "", "main_game_2", "main", false, {}, 10, {}, {}, {"605742"}},
        {"nine groups", "", "main_game_2", "main", false, {}, 9},
        {"life, human and games in the main game",
         "",
         "main_game_2",
         "main",
         false,
         {"Life", "Human", "Games"},
         0,
         {},
         {},
         {"605752", "605762", "605812"}},
        {"life in a quest", "", "quest_9", "quest", false, {"Life", "Human", "Games"}},
        {"life is case-sensitive", "", "main_game_2", "main", false, {"life"}},
        {"quest 1", "", "quest_1", "quest", true, {}, 0, {}, {}, {"740512"}},
        {"quest 2", "", "quest_2", "quest", true, {}, 0, {}, {}, {"605862"}},
        {"quest 3", "", "quest_3", "quest", true, {}, 0, {}, {}, {"844452"}},
        {"quest 20th", "", "quest_20th", "quest", true, {}, 0, {}, {}, {"610000"}},
        {"quest lost", "", "quest_lost", "quest", true, {}, 0, {}, {}, {"610001"}},
        {"another quest", "", "quest_9", "quest", true},
        {"quest not finished", "", "quest_1", "quest", false},
        {"first episode, one hint", "", "", "main", false, {}, 0, {1}, {{1, 1}}, {"605772", "605822"}},
        {"first episode, two hints", "", "", "main", false, {}, 0, {1}, {{1, 2}}, {"605772"}},
        {"second and third episode", "", "", "main", false, {}, 0, {2, 3}, {}, {"605782", "605792"}},
        {"fourth episode, two hints in all",
         "",
         "",
         "main",
         false,
         {},
         0,
         {4},
         {{1, 1}, {3, 1}},
         {"605802", "605942"}},
        {"fourth episode, three hints in all",
         "",
         "",
         "main",
         false,
         {},
         0,
         {4},
         {{2, 2}, {4, 1}},
         {"605802"}},
        {"all drinks", "", "main_game_2", "main", false, drinks, 0, {}, {}, {"605852", "605732"}},
        {"a drink missing", "", "main_game_2", "main", false, someDrinks, 0, {}, {}, {"605732"}},
        {"darkness in the fourth episode",
         "",
         "main_game_4",
         "main",
         false,
         {"Chaos", "Death", "Darkness"},
         0,
         {},
         {},
         {"605832"}},
        {"darkness elsewhere", "", "main_game_3", "main", false, {"Chaos", "Death", "Darkness"}},
        {"no current game: payload and episode rules still apply",
         "A,A,B,\n",
         "",
         "main",
         false,
         {},
         0,
         {1},
         {},
         {"605892", "605772", "605822"}},
    };
    // Whole sets are compared, so an id completed by mistake fails a row just like a missing one.
    for (const CheckCase& c : cases) EXPECT_EQ(run(c), c.expected) << c.label;
}

TEST_F(AchievementsCheckerTest, EveryRuleIdIsInTheSampleData) {
    AchievementsMng keeper(services);
    // Holds more than the table above expects, for example 701332 and the go_to_main_game ids.
    for (const char* id : {"740512",
                           "605862",
                           "844452",
                           "610000",
                           "610001",
                           "605992",
                           "605962",
                           "605892",
                           "605872",
                           "605732",
                           "605742",
                           "605752",
                           "605762",
                           "605812",
                           "605772",
                           "605822",
                           "605782",
                           "605792",
                           "605802",
                           "605942",
                           "605852",
                           "605832",
                           "701332",
                           "go_to_main_game_2",
                           "go_to_main_game_3",
                           "go_to_main_game_4"}) {
        const Achievement* achievement = keeper.findAchievement(id);
        // Stops at the first missing id, because the next check reads through the pointer.
        ASSERT_NE(achievement, nullptr) << id;
        EXPECT_FALSE(achievement->name.empty() || achievement->desc.empty() || achievement->image.empty())
            << id;
    }
}

TEST_F(AchievementsCheckerTest, ASecondReviewStartsTheWaitAgainUntilItIsDone) {
    AchievementsMng keeper(services);
    const Game::ElementMap none;
    AchievementsCheckerZentriAlto checker;
    checker.check(keeper, "Reviewer", none, {});
    // One update takes 5 off the waiting time, so six updates bring it from 60 to 30.
    double tick = 5000;
    for (int i = 0; i < 6; ++i) scheduler.update(&tick);
    Achievement& review = *keeper.findAchievement("605992");
    EXPECT_EQ(review.dt, 30);
    checker.check(keeper, "Reviewer", none, {});
    // The second review does not add to the 30 left but sets the full time again.
    EXPECT_EQ(review.dt, 60);
    // Twelve updates of 5 use up the whole 60, and the achievement becomes done only then.
    for (int i = 0; i < 12; ++i) scheduler.update(&tick);
    EXPECT_TRUE(review.done);
    checker.check(keeper, "Reviewer", none, {});
    // Once it is done, a further review must not start a new wait.
    EXPECT_EQ(review.dt, 0);
}

TEST_F(AchievementsCheckerTest, TheKeeperRunsTheRegisteredChecker) {
    AchievementsMng keeper(services);
    // The first two names are equal, which is the rule for 605892 and needs no current game.
    std::string payload = "Fire,Fire,Gravel,\n";
    // The test never calls the checker itself; the keeper made above has to receive the event. The
    // payload is a local string passed by address, and the result is read on the next line, so the
    // handling has to be complete when post returns.
    EventDispatcher::instance()->post(event_names::kEventCheckAchievement, nullptr, &payload);
    EXPECT_TRUE(keeper.findAchievement("605892")->done);
    // The save must have been written by now as well. If it was not, the map lookup yields an
    // empty string and the check fails without a crash.
    EXPECT_NE(files.files["achievements_save.xml"].find("openfeintid=\"605892\""), std::string::npos);
}
