#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Application.h"
#include "app/AutoPlayGame.h"
#include "app/BundledPlayFixture.h"
#include "app/CheatCodes.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "game/Game.h"
#include "game/GameFlow.h"
#include "game/GamePackageList.h"
#include "screens/landscape/LayoutGroupsLandscape.h"
#include "platform/FileAccess.h"
#include "ui/layouts/Layout.h"

namespace {

// Stands for the screens: writes down the commands, changes its screen as the Application would
// and, for each move asked of the groups screen, finishes one more game of the progress group.
class FakeScreens : public AutoPlayShell {
  public:
    explicit FakeScreens(GameFlow& flow) : flow_(flow) {}

    GameFlow* gameFlow() override { return &flow_; }
    SchedulerTime* timers() override { return &clock; }
    void execute(const std::string& cmd, const std::vector<std::string>& params) override {
        std::string line = cmd;
        for (const std::string& param : params) line += " [" + param + "]";
        log.push_back(line);
        // The episode opens with its teaser, whose Continue asks for the game's screen.
        if (cmd == "play_episode") show("Teaser");
        if (cmd == "game_layout") show("Groups");
        if (cmd == "layout" && params.size() == 1) show(params[0] == "back" ? "Groups" : params[0]);
    }
    void sendToScreen(const std::string& cmd) override {
        log.push_back("screen " + cmd);
        if (cmd == "back" && screen == "ReactionResult") show("Groups");
        if (cmd != "initialize" || screen != "Groups") return;
        for (const std::string& name : group()) {
            Game* game = flow_.getCurrentGame(name);
            if (game != nullptr && !game->completed) {
                game->completed = true;
                break;
            }
        }
        show("Reaction");
        show("ReactionResult");
    }
    std::string currentScreen() override { return screen; }
    void closeAllDialogs() override { log.push_back("close dialogs"); }

    std::vector<std::string> group() {
        return flow_.getPackageList().getProgressGroup(flow_.getProgressGroupName(), true);
    }
    void show(const std::string& name) {
        screen = name;
        Layout layout;
        layout.setName(name);
        Event event(event_names::kEventLayoutDidChange, this);
        event.setPayload(&layout);
        EventDispatcher::instance()->dispatch(&event);
    }
    // Advances the fake clock by one second.
    void tick() {
        const double ms = 1000.0;
        clock.update(&ms);
    }
    int moves() const {
        int n = 0;
        for (const std::string& line : log) n += line == "screen initialize" ? 1 : 0;
        return n;
    }

    SchedulerTime clock;
    std::string screen = "MainMenu";
    std::vector<std::string> log;

  private:
    GameFlow& flow_;
};

class AutoPlayTest : public BundledProgramTest {
  protected:
    AutoPlayTest() : BundledProgramTest("autoplay") {}
    void SetUp() override {
        BundledProgramTest::SetUp();
        startOnBundledData();
        ASSERT_EQ(app->getNavigation().currentName(), "MainMenu");
        screens = std::make_unique<FakeScreens>(app->getGameFlowRef());
        player()->setShell(screens.get());
    }
    void TearDown() override {
        if (player()->isRunning()) player()->finish();
        player()->setShell(nullptr);
        screens.reset();
        BundledProgramTest::TearDown();
    }
    static zaAutoPlayGame* player() { return zaAutoPlayGame::instance(); }
    // The code as typed on the PIN screen, confirmed with the trigger keys.
    void enterCode() {
        const uint32_t c = kCheatAutoPlay;
        auto key = [c](int shift) { return static_cast<int>((c >> shift) & 0xFFu) - 1; };
        checkCheatCode(app->getCheatCodes(), {key(24), key(0), key(8), key(16)}, {6, 6, 6, 6});
    }

    std::unique_ptr<FakeScreens> screens;
};

TEST_F(AutoPlayTest, PlaysTheSampleGameUntilItsProgressGroupIsFinished) {
    const std::vector<std::string> group = screens->group();
    ASSERT_GT(group.size(), 1u);
    const std::string episode = player()->chooseEpisode();
    ASSERT_FALSE(episode.empty());
    enterCode();
    ASSERT_FALSE(screens->log.empty());
    EXPECT_EQ(screens->log[0], "play_episode [" + episode + "] [] [1]");
    // The teaser is passed by itself.
    ASSERT_GT(screens->log.size(), 1u);
    EXPECT_EQ(screens->log[1], "game_layout");
    // The first move is made as soon as the groups screen shows; the result screen is left at once.
    EXPECT_EQ(screens->moves(), 1);
    EXPECT_EQ(screens->screen, "Groups");
    EXPECT_EQ(player()->getState(), zaAutoPlayGame::kPlaying);
    // Later moves wait: never before two seconds, always within thirty-seven.
    int seconds = 0;
    for (; seconds < 2; ++seconds) screens->tick();
    EXPECT_EQ(screens->moves(), 1);
    int waited = 0;
    for (; player()->isRunning() && waited < 40 * static_cast<int>(group.size() + 2); ++waited)
        screens->tick();
    EXPECT_FALSE(player()->isRunning());
    EXPECT_EQ(screens->moves(), static_cast<int>(group.size()));
    // Each delayed move, and the last request that finds the group done, first closes the dialogs.
    int closed = 0;
    for (const std::string& line : screens->log) closed += line == "close dialogs" ? 1 : 0;
    EXPECT_EQ(closed, static_cast<int>(group.size()));
    for (const std::string& name : group) {
        Game* game = app->getGameFlowRef().getCurrentGame(name);
        if (game != nullptr) EXPECT_TRUE(game->completed) << name;
    }
    EXPECT_EQ(screens->log.back(), "layout [MainMenu]");
    EXPECT_EQ(screens->screen, "MainMenu");
}

TEST_F(AutoPlayTest, TouchingTheGroupsScreenEndsPlayAndANewCodeWhilePlayingChangesNothing) {
    enterCode();
    ASSERT_EQ(player()->getState(), zaAutoPlayGame::kPlaying);
    const size_t lines = screens->log.size();
    enterCode();
    EXPECT_EQ(screens->log.size(), lines);
    JEvent touch(event_names::kEUserInteraction, "{}", this);
    EventDispatcher::instance()->dispatch(&touch);
    EXPECT_FALSE(player()->isRunning());
    EXPECT_EQ(screens->log.back(), "layout [MainMenu]");
    // No move comes after the end.
    const int moves = screens->moves();
    for (int i = 0; i < 60; ++i) screens->tick();
    EXPECT_EQ(screens->moves(), moves);
}

TEST_F(AutoPlayTest, WithNothingLeftToPlayItEndsAtOnce) {
    for (const std::string& name : app->getGameFlowRef().getPackageList().getPackageNames()) {
        if (Game* game = app->getGameFlowRef().getCurrentGame(name)) game->completed = true;
    }
    EXPECT_EQ(player()->chooseEpisode(), "");
    enterCode();
    EXPECT_FALSE(player()->isRunning());
    EXPECT_EQ(screens->log, std::vector<std::string>{"layout [MainMenu]"});
}

TEST(AutoPlayDelay, MostMovesWaitLongAndTheRestShortly) {
    struct Row {
        float r, u, low, high;
    };
    const Row rows[] = {{-1.0f, 0.0f, 22.0f, 22.0f},
                        {0.84f, 0.999f, 36.9f, 37.0f},
                        {0.85f, 0.0f, 2.0f, 2.0f},
                        {0.99f, 0.5f, 6.0f, 6.0f}};
    for (const Row& row : rows) {
        const float delay = zaAutoPlayGame::moveDelay(row.r, row.u);
        EXPECT_GE(delay, row.low) << row.r << " " << row.u;
        EXPECT_LE(delay, row.high) << row.r << " " << row.u;
    }
}

}  // namespace

namespace {

// The running program's own screens.
class AutoPlayProgramTest : public BundledPlayTest {
  protected:
    AutoPlayProgramTest() : BundledPlayTest("autoplay-program") {}
    void TearDown() override {
        if (zaAutoPlayGame::instance()->isRunning()) zaAutoPlayGame::instance()->finish();
        BundledPlayTest::TearDown();
    }
    void settle() { frames(200); }
};

TEST_F(AutoPlayProgramTest, TheCodeOpensTheFirstEpisodeAndFinishingReturnsToTheMainMenu) {
    startOnBundledData();
    ASSERT_EQ(app->getNavigation().currentName(), "MainMenu");
    const std::string episode = zaAutoPlayGame::instance()->chooseEpisode();
    ASSERT_FALSE(episode.empty());
    checkCheatCode(app->getCheatCodes(), {4, 0, 8, 0}, {6, 6, 6, 6});
    settle();
    EXPECT_TRUE(zaAutoPlayGame::instance()->isRunning());
    EXPECT_EQ(app->getGameFlowRef().getCurrentName(), episode);
    EXPECT_NE(app->getNavigation().currentName(), "MainMenu");
    zaAutoPlayGame::instance()->finish();
    settle();
    EXPECT_FALSE(zaAutoPlayGame::instance()->isRunning());
    EXPECT_EQ(app->getNavigation().currentName(), "MainMenu");
}

}  // namespace

namespace {

// On a fresh start whose name box is still open, automatic play plays as the active player: it
// makes no player of its own and leaves the player list as it was.
TEST_F(AutoPlayProgramTest, OnAFreshStartItPlaysAsTheActivePlayerPastTheNameBox) {
    firstName.clear();
    startOnBundledData();
    ASSERT_EQ(app->getNavigation().currentName(), "MainMenu");
    ASSERT_EQ(app->getProfiles()->getActive()->getName(), "default");
    ASSERT_TRUE(app->getProfiles()->save());
    std::string players;
    ASSERT_TRUE(fileaccess::readWhole((user / "profile.json").string(), players));
    checkCheatCode(app->getCheatCodes(), {4, 0, 8, 0}, {6, 6, 6, 6});
    settle();
    ASSERT_TRUE(zaAutoPlayGame::instance()->isRunning());
    EXPECT_EQ(app->getProfiles()->getActive()->getName(), "default");
    EXPECT_EQ(app->getProfiles()->getUsers().size(), 1u);
    EXPECT_EQ(app->getUserFolder(), (user / "default").string());
    std::string playersNow;
    ASSERT_TRUE(fileaccess::readWhole((user / "profile.json").string(), playersNow));
    EXPECT_EQ(playersNow, players);
    EXPECT_NE(app->getNavigation().currentName(), "MainMenu");
    zaAutoPlayGame::instance()->finish();
    settle();
    EXPECT_EQ(app->getNavigation().currentName(), "MainMenu");
    EXPECT_EQ(app->getProfiles()->getActive()->getName(), "default");
}

TEST_F(AutoPlayProgramTest, TheFirstMoveMakesAReactionOnTheLandscapeGroupsScreen) {
    startOnBundledData();
    const std::string episode = zaAutoPlayGame::instance()->chooseEpisode();
    ASSERT_FALSE(episode.empty());
    EventCounter reactions("event_element_reaction");
    checkCheatCode(app->getCheatCodes(), {4, 0, 8, 0}, {6, 6, 6, 6});
    // The episode opens with its teaser, which automatic play passes by itself.
    settle();
    settle();
    settle();
    ASSERT_TRUE(zaAutoPlayGame::instance()->isRunning());
    EXPECT_EQ(app->getGameFlowRef().getCurrentName(), episode);
    // The move ran on the real screen: a reaction was made, shown, and its result left again.
    EXPECT_GE(reactions.count, 1);
    EXPECT_EQ(app->getNavigation().currentName(), "Groups");
    EXPECT_NE(dynamic_cast<LayoutGroupsLandscape*>(app->getCurrentLayout()), nullptr);
}

}  // namespace
