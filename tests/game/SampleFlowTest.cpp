// The bundled sample game played by the game flow alone, from a fresh profile in a temporary
// per-user folder: the first episode is opened completely by reacting pairs found in its data, its
// episode actions run as the player goes on, and play moves into the next episode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "FlowFixtures.h"
#include "game/AchievementsMng.h"
#include "game/Conditions.h"
#include "platform/FileAccess.h"

using namespace flowtest;

namespace {

// Every command the episode executor knows.
const std::set<std::string> kEpisodeActions = {"finish",
                                               "show_teaser",
                                               "teaser_shown",
                                               "open_element",
                                               "next_episode",
                                               "unlock",
                                               "inherit_progress",
                                               "set_reaction_background",
                                               "complete",
                                               "show_layout",
                                               "enable_daily_bonus",
                                               "set_status",
                                               "promo_dialog",
                                               "add_element_to_open_list"};

FileTextReader sourceReader() {
    return [](const std::string& path, std::string& text) {
        return fileaccess::readWhole(std::string(ZENTRI_SOURCE_DIR) + "/" + path, text);
    };
}

class SampleFlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Conditions::registerFactories();
        registerGameClasses();
        folder_ = std::filesystem::temp_directory_path() /
                  ("zentri_flow_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        shell_.userRoot = folder_.string() + "/";
        config_.setUInt("initgame_params_new_episode_reward", 50);
        goods_.goods.emplace("mana", FakeCommodity(0));

        gameServices_.files = &files_;
        gameServices_.host = &host_;
        gameServices_.settings = &settings_;
        gameServices_.stories = &stories_;
        GameFlowServices services;
        services.shell = &shell_;
        services.goods = &goods_;
        services.config = &config_;
        services.dataReader = sourceReader();
        services.games = gameServices_;
        flow_.setServices(services);
        setGameFlowView(&flow_.view());
    }
    void TearDown() override {
        setGameFlowView(nullptr);
        std::filesystem::remove_all(folder_);
    }

    std::string saved(const std::string& name) {
        std::string text;
        fileaccess::readWhole((folder_ / name).string(), text);
        return text;
    }

    // What the game screens do each frame, and the player going on whenever an action waits for a
    // screen: the "game_layout" hand-over.
    void frameAndGoOn() {
        frames(flow_, 1);
        for (int guard = 0; guard < 20 && flow_.getPendingAction() != nullptr; ++guard) {
            ASSERT_TRUE(runGameLayout(flow_, {}));
            frames(flow_, 1);
        }
        ASSERT_EQ(flow_.getPendingAction(), nullptr) << "an action keeps waiting";
    }

    // Reacts every available pair of the current game whose sources are ready and that opens
    // something new, until nothing new opens or play has moved to another package.
    int playOut(const std::string& package) {
        int made = 0;
        for (bool progress = true; progress && flow_.getCurrentName() == package;) {
            progress = false;
            Game* game = flow_.currentGame();
            const Game::ReactionSet reactions = game->getAvailableReactions();
            for (const LogicReactionInfo& reaction : reactions) {
                if (flow_.getCurrentName() != package) break;
                game = flow_.currentGame();
                bool ready = reaction.sources.names.size() == 2;
                for (const std::string& name : reaction.sources.names)
                    ready = ready && game->isElementReady(name);
                bool fresh = false;
                for (const std::string& name : reaction.results.names)
                    fresh |= game->openedMap.count(name) == 0;
                if (!ready || !fresh) continue;
                EXPECT_EQ(flow_.react(reaction.sources, reaction.results), 0);
                EventDispatcher::instance()->sendEvent(event_names::kEventCheckAchievement, nullptr, nullptr);
                ++made;
                progress = true;
                frameAndGoOn();
            }
        }
        return made;
    }

    // A reaction as the game screens make it: the flow reacts, the result screen counts the
    // discoveries, and the screens ask the achievements with the reaction's text.
    void reactLikeTheScreens(const LogicReactionInfo& reaction) {
        Game* game = flow_.currentGame();
        int fresh = 0;
        std::string payload;
        for (const std::string& name : reaction.sources.names) payload += name + ",";
        for (const std::string& name : reaction.results.names) {
            fresh += game->openedMap.count(name) == 0 ? 1 : 0;
            payload += name + ",";
        }
        payload += "\n";
        EXPECT_EQ(flow_.react(reaction.sources, reaction.results), 0);
        if (fresh > 0)
            EventDispatcher::instance()->post(event_names::kEventElementDiscovered, nullptr, &fresh);
        EventDispatcher::instance()->post(event_names::kEventCheckAchievement, nullptr, &payload);
        frameAndGoOn();
    }

    // Every ready pair that opens something new, as the screens make it, until the package is
    // complete or play has left it.
    void playThrough(const std::string& package) {
        for (bool progress = true; progress && flow_.getCurrentName() == package;) {
            progress = false;
            const Game::ReactionSet reactions = flow_.currentGame()->getAvailableReactions();
            for (const LogicReactionInfo& reaction : reactions) {
                Game* game = flow_.currentGame();
                if (flow_.getCurrentName() != package || game->completed) break;
                bool ready = reaction.sources.names.size() == 2;
                for (const std::string& name : reaction.sources.names)
                    ready = ready && game->isElementReady(name);
                bool fresh = false;
                for (const std::string& name : reaction.results.names)
                    fresh |= game->openedMap.count(name) == 0;
                if (!ready || !fresh) continue;
                reactLikeTheScreens(reaction);
                progress = true;
            }
        }
    }

    std::filesystem::path folder_;
    DeviceSaveFileStore files_;
    FakeHost host_;
    MemoryGameSettings settings_;
    RecordingStories stories_;
    GameServices gameServices_;
    Config config_;
    FakeShell shell_;
    FakeGoods goods_;
    GameFlow flow_;
};

TEST_F(SampleFlowTest, SampleEpisodesUseEveryEpisodeAction) {
    flow_.load();
    std::set<std::string> used;
    for (const auto& [name, game] : flow_.getGames()) {
        for (const auto& [id, condition] : game->episode->conditions) {
            for (const ConditionAction& action : condition->actions) {
                EXPECT_EQ(kEpisodeActions.count(action.cmd), 1u) << name << ": unknown action " << action.cmd;
                used.insert(action.cmd);
            }
        }
    }
    EXPECT_EQ(used, kEpisodeActions);
}

TEST_F(SampleFlowTest, TheFirstEpisodeIsPlayedThroughIntoTheNextOne) {
    flow_.load();
    // What the save converters of the game start do for a fresh profile: every save at version 2.
    for (const auto& [name, game] : flow_.getGames()) {
        game->saveVersion = 2;
        game->save();
    }
    AchievementsMng achievements([this] {
        ProgressServices progress;
        progress.files = &files_;
        progress.userFilePath = [this](const std::string& name) { return (folder_ / name).string(); };
        progress.readResource = [](const std::string& name, std::string& text) {
            return fileaccess::readWhole(std::string(ZENTRI_DATA_DIR) + "/" + name, text);
        };
        progress.config = &config_;
        return progress;
    }());
    FlowEvents events({event_names::kEventElementReaction, event_names::kEventElementOpened,
                       event_names::kEGroupOpened, event_names::kEventElementAbsolutelyNewDiscovered,
                       event_names::kEventGameComplete, event_names::kEGameUnlocked,
                       event_names::kEventTeaserShown, event_names::kPromoteGame,
                       event_names::kEventAchievement, event_names::kEventCommonSendStatCstring});
    events.textPayloads.insert(event_names::kPromoteGame);

    ASSERT_EQ(flow_.getProgressGroupName(), "main_game_1");
    flow_.switchToGame(flow_.getProgressGroupName());
    EXPECT_EQ(flow_.getPendingLayout(), "Teaser") << "the episode opens with its teaser";
    frameAndGoOn();
    EXPECT_EQ(events.count(event_names::kEventTeaserShown), 1);
    EXPECT_EQ(shell_.layoutFiles["Teaser"], "intro");
    EXPECT_EQ(shell_.images, (std::vector<std::string>{"groups/sheet_groups.png"}));

    Game* first = flow_.getCurrentGame("main_game_1");
    const size_t elements = first->getAvailableElements().size();
    const int made = playOut("main_game_1");
    EXPECT_GT(made, 100);

    // The first episode is complete and saved; it handed on to the second and play moved there.
    EXPECT_EQ(first->openedMap.size(), elements);
    EXPECT_TRUE(first->completed);
    EXPECT_EQ(flow_.getCurrentName(), "main_game_2");
    EXPECT_EQ(flow_.getUnlockedGames().count("main_game_2"), 1u);
    const std::string firstSave = saved("main_game_1_save.xml");
    EXPECT_NE(firstSave.find("completed=\"1\""), std::string::npos);
    EXPECT_NE(firstSave.find("<Property key=\"initgame_params_episode_name\">main_game_2</Property>"),
              std::string::npos);
    EXPECT_NE(firstSave.find("<Property key=\"game_status\">half_way</Property>"), std::string::npos);
    EXPECT_NE(saved("main_game_2_save.xml").find("<Unlocked value=\"1\""), std::string::npos);
    EXPECT_EQ(flow_.getProgressGroupName(), "main_game_2");

    // The episode's actions on the way.
    EXPECT_TRUE(first->isElementReady("Fogbank"));
    EXPECT_EQ(events.texts, (std::vector<std::string>{"quest_1"}));
    EXPECT_EQ(events.count(event_names::kEventGameComplete), 1);
    // The quests and the puzzle open one by one as the episode gets on, each with its notice; the
    // second episode opens at its end.
    std::vector<const void*> unlocked;
    std::vector<std::string> notices;
    for (const char* name : {"quest_1", "puzzle_1", "quest_2", "quest_lost", "quest_3", "quest_20th", "main_game_2"}) {
        unlocked.push_back(flow_.getCurrentGame(name));
        std::string upper = name;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        notices.push_back("UNLOCKED_" + upper + "|EPISODE_" + upper + "|groups/sheet_groups.png");
    }
    EXPECT_EQ(events.senders(event_names::kEGameUnlocked), unlocked);
    EXPECT_EQ(shell_.notifications, notices);
    EXPECT_EQ(goods_.goods.at("mana").free, 50u);
    // The end of the episode is told by its teaser before the main menu; entering the second
    // episode does not send a new player to the shop.
    EXPECT_EQ(shell_.layouts, (std::vector<std::string>{"Teaser", "ReactionResult", "Teaser", "MainMenu"}));
    EXPECT_EQ(shell_.layoutFiles["Teaser"], "main_game_1_done");
    EXPECT_TRUE(config_.getBool("social_net_db_enabled"));
    EXPECT_EQ(events.count(event_names::kEventCommonSendStatCstring), 0) << "a message was posted twice";

    // Events that feed the records and the achievements, and what the achievements made of them.
    EXPECT_EQ(events.count(event_names::kEventElementReaction), made);
    EXPECT_GE(events.count(event_names::kEGroupOpened), 12);
    // Each result was recorded on its own opening, so no reaction found one unrecorded.
    EXPECT_EQ(events.count(event_names::kEventElementAbsolutelyNewDiscovered), 0);
    const std::string records = saved("opened_elements_save.xml");
    size_t recorded = 0;
    for (size_t at = records.find("<Element "); at != std::string::npos;
         at = records.find("<Element ", at + 1))
        ++recorded;
    EXPECT_GE(recorded, elements) << "every element of the first episode is in the player's records";
    for (const char* id : {"605732", "605742", "605772", "605822"}) {
        const Achievement* achievement = achievements.findAchievement(id);
        ASSERT_NE(achievement, nullptr) << id;
        EXPECT_TRUE(achievement->done) << id;
    }
    EXPECT_FALSE(achievements.findAchievement("605782")->done) << "the second chapter is not finished";
    EXPECT_GE(events.count(event_names::kEventAchievement), 4);
    EXPECT_NE(saved("achievements_save.xml").find("605772"), std::string::npos);

    // Progress summaries over the whole storyline: main_game_1 complete, main_game_2 at its start.
    const GameFlow::ProgressSummary summary = flow_.getProgressSummary();
    EXPECT_GE(summary.mainOpened, elements);
    EXPECT_EQ(summary.questOpened, 4u);
    // The first episode has opened the quests and the puzzle on its way: their start elements count.
    EXPECT_EQ(summary.puzzleOpened, 4u);

    // A new run over the same profile finds everything where it was left.
    GameFlow again;
    GameFlowServices services;
    services.shell = &shell_;
    services.config = &config_;
    services.dataReader = sourceReader();
    services.games = gameServices_;
    again.setServices(services);
    again.load();
    EXPECT_TRUE(again.getCurrentGame("main_game_1")->completed);
    EXPECT_EQ(again.getUnlockedGames().count("main_game_2"), 1u);
    EXPECT_EQ(again.getProgressGroupName(), "main_game_2");
}

// The quests and the puzzle are locked for a new player; each opens once the first episode holds its
// number of elements, starts with the teaser of its goal and ends with the teaser of its end before
// the main menu.
TEST_F(SampleFlowTest, QuestsAndThePuzzleOpenWithTheFirstEpisodeAndTellTheirGoalAndEnd) {
    struct Opening {
        const char* package;
        size_t elements;  // open in the first episode when it unlocks
    };
    const std::vector<Opening> openings = {{"quest_1", 10},    {"puzzle_1", 20}, {"quest_2", 30},
                                           {"quest_lost", 45}, {"quest_3", 60},  {"quest_20th", 80}};
    flow_.load();
    for (const Opening& opening : openings)
        EXPECT_EQ(flow_.getUnlockedGames().count(opening.package), 0u) << opening.package << " is open at the start";

    flow_.switchToGame("main_game_1");
    frameAndGoOn();
    Game* first = flow_.currentGame();
    for (bool progress = true; progress && flow_.getCurrentName() == "main_game_1";) {
        progress = false;
        const Game::ReactionSet reactions = first->getAvailableReactions();
        for (const LogicReactionInfo& reaction : reactions) {
            if (first->openedMap.size() > 90 || flow_.getCurrentName() != "main_game_1") break;
            bool ready = true;
            for (const std::string& name : reaction.sources.names) ready = ready && first->isElementReady(name);
            bool fresh = false;
            for (const std::string& name : reaction.results.names) fresh |= first->openedMap.count(name) == 0;
            if (!ready || !fresh) continue;
            flow_.react(reaction.sources, reaction.results);
            frameAndGoOn();
            progress = true;
            const size_t open = first->getOpenedElements().size();
            for (const Opening& opening : openings)
                ASSERT_EQ(flow_.getUnlockedGames().count(opening.package), open >= opening.elements ? 1u : 0u)
                    << opening.package << " with " << open << " elements open";
        }
    }
    ASSERT_GT(first->openedMap.size(), 80u);

    for (const Opening& opening : openings) {
        SCOPED_TRACE(opening.package);
        shell_.layouts.clear();
        flow_.switchToGame(opening.package);
        EXPECT_EQ(flow_.getPendingLayout(), "Teaser") << "the goal comes first";
        EXPECT_EQ(flow_.getPendingParam(), opening.package);
        frameAndGoOn();
        Game* game = flow_.currentGame();
        playThrough(opening.package);
        ASSERT_TRUE(game->completed);
        ASSERT_GE(shell_.layouts.size(), 2u);
        EXPECT_EQ(shell_.layouts[shell_.layouts.size() - 2], "Teaser") << "the end is told";
        EXPECT_EQ(shell_.layouts.back(), "MainMenu");
        EXPECT_EQ(shell_.layoutFiles["Teaser"], std::string(opening.package) + "_done");
    }
}

// A new player plays every episode of the sample game through, as the game screens drive the flow,
// and earns every achievement of the title's list on the way.
TEST_F(SampleFlowTest, EveryEpisodeIsPlayedThroughAndEveryAchievementIsEarned) {
    flow_.load();
    for (const auto& [name, game] : flow_.getGames()) {
        game->saveVersion = 2;
        game->save();
    }
    AchievementsMng achievements([this] {
        ProgressServices progress;
        progress.files = &files_;
        progress.userFilePath = [this](const std::string& name) { return (folder_ / name).string(); };
        progress.readResource = [](const std::string& name, std::string& text) {
            return fileaccess::readWhole(std::string(ZENTRI_DATA_DIR) + "/" + name, text);
        };
        progress.config = &config_;
        return progress;
    }());
    FlowEvents events({event_names::kEventAchievement});
    auto earned = [&events] {
        std::set<std::string> ids;
        for (const auto& entry : events.entries)
            ids.insert(static_cast<const Achievement*>(entry.payload)->openfeintid);
        return ids;
    };

    // The main games one after another; stepping into the next one is the screens' "next_episode".
    const std::vector<std::string> mains = {"main_game_1", "main_game_2", "main_game_3", "main_game_4"};
    for (size_t i = 0; i < mains.size(); ++i) {
        SCOPED_TRACE(mains[i]);
        if (flow_.getCurrentName() != mains[i]) {
            ASSERT_EQ(flow_.getUnlockedGames().count(mains[i]), 1u);
            flow_.switchToGame(mains[i]);
            frameAndGoOn();
        }
        if (i > 0)
            EventDispatcher::instance()->sendEvent(event_names::kEventStepNextEpisode, nullptr, nullptr);
        Game* game = flow_.getCurrentGame(mains[i]);
        ASSERT_NE(game, nullptr);
        const auto shops = [this] {
            return std::count(shell_.layouts.begin(), shell_.layouts.end(), "Shop");
        };
        // Entering the second episode does not send the player to the shop; its night market does.
        if (i == 1) EXPECT_EQ(shops(), 0);
        playThrough(mains[i]);
        if (i == 1) EXPECT_EQ(shops(), 1);
        EXPECT_TRUE(game->completed);
        EXPECT_EQ(game->openedMap.size(), game->getAvailableElements().size());
    }
    // One element obtained again until the third time.
    flow_.switchToGame("main_game_1");
    frameAndGoOn();
    Game* first = flow_.currentGame();
    ReactionSource pair;
    pair.insert("Fire");
    pair.insert("Water");
    const LogicReactionInfo* hiss = nullptr;
    for (const LogicReactionInfo& reaction : first->getAvailableReactions()) {
        if (reaction.sources == pair) hiss = &reaction;
    }
    ASSERT_NE(hiss, nullptr);
    const LogicReactionInfo again = *hiss;
    for (int guard = 0; guard < 3 && first->findElement("Hiss")->count < 3; ++guard)
        reactLikeTheScreens(again);
    EXPECT_EQ(first->findElement("Hiss")->count, 3u);

    for (const char* quest : {"quest_1", "quest_2", "quest_3", "quest_20th", "quest_lost", "puzzle_1"}) {
        SCOPED_TRACE(quest);
        // Some are locked at the start and sold for mana: unlocked as a purchase does.
        flow_.sendUnlockNotification(quest, true);
        flow_.switchToGame(quest);
        frameAndGoOn();
        ASSERT_EQ(flow_.getCurrentName(), quest);
        Game* game = flow_.currentGame();
        playThrough(quest);
        EXPECT_TRUE(game->completed);
    }

    // A review counts after its minute; a purchase at once.
    const std::string review = "Reviewer";
    EventDispatcher::instance()->post(event_names::kEventCheckAchievement, nullptr,
                                           const_cast<std::string*>(&review));
    double minute = 60000.0;
    achievements.onTimer(&minute);
    EventDispatcher::instance()->sendEvent(event_names::kEventInappBuy, nullptr, nullptr);

    std::set<std::string> listed;
    for (const auto& [id, achievement] : achievements.getAchievements()) listed.insert(id);
    EXPECT_EQ(listed.size(), 26u);
    EXPECT_EQ(earned(), listed);
    for (const auto& [id, achievement] : achievements.getAchievements()) {
        if (id.rfind("go_to_", 0) != 0) EXPECT_TRUE(achievement->done) << id;
    }
}

}  // namespace
