// The sample puzzle played over the bundled data: its screen in each window shape, a reaction
// tapped on the portrait screen, the rest through the game flow until the puzzle is solved, and
// the boxes the puzzle screens show when a source is used up or a slot is full.
#include <gtest/gtest.h>

#include <string>

#include "app/Application.h"
#include "app/BundledPlayFixture.h"
#include "foundation/CommandDispatcher.h"
#include "game/Game.h"
#include "game/OpenedElementsRecords.h"
#include "graphics/ScreenScaler.h"
#include "modes/artifacts/ArtifactMng.h"
#include "modes/puzzles/PuzzleGame.h"
#include "modes/puzzles/PuzzleLayout.h"
#include "modes/puzzles/PuzzlePortraitLayout.h"
#include "screens/groups/LayoutGroups.h"
#include "screens/widgets/ElementImage.h"
#include "screens/widgets/GroupImage.h"
#include "ui/dialogs/JMessageBox.h"

namespace {

class PuzzlePlayTest : public BundledPlayTest {
  protected:
    PuzzlePlayTest() : BundledPlayTest("puzzle-play") {}
    bool reach(const std::string& name, int limit = 600) { return BundledPlayTest::reach(name, limit); }
    // Opens the puzzle and shows its screen.
    PuzzleGame* openPuzzle() {
        playEpisode("puzzle_1");
        if (app->getGameFlowRef().getCurrentName() != "puzzle_1") return nullptr;
        if (!showGameScreen("puzzle", 600)) return nullptr;
        return dynamic_cast<PuzzleGame*>(app->getGameFlowRef().currentGame());
    }
    // On the portrait groups screen: the group opened by its icon, then two of its elements tapped
    // in the pane that shows it.
    void tapPair(const std::string& group, const std::string& first, const std::string& second) {
        ASSERT_NE(groups()->findGroupIcon(group), nullptr);
        tap(iconCentre(group));
        frames(30);
        const GroupPane& pane = shownPane();
        const ElementImage* a = pane.elementImageByName(first);
        const ElementImage* b = pane.elementImageByName(second);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        const ofPoint secondAt = centre(b->getRect());
        tap(centre(a->getRect()));
        frames(5);
        tap(secondAt);
    }
    bool react(const std::string& a, const std::string& b) {
        Game* game = app->getGameFlowRef().currentGame();
        const ReactionSource sources(a, b);
        const ReactionResult& results = game->findReaction(sources);
        if (results.names.empty() || !game->hasEnoughSources(sources)) return false;
        app->getGameFlowRef().react(sources, ReactionResult(results));
        return true;
    }
    // The layout file of the box the dialog queue shows or holds next; empty when none.
    std::string postedBox() {
        frames(40);
        auto* box = dynamic_cast<JMessageBox*>(app->getDialogManager().getCurrentDialog());
        return box != nullptr ? box->getLayoutFile() : std::string();
    }
};

TEST_F(PuzzlePlayTest, EveryShapeShowsThePuzzleScreenWithItsBoxes) {
    struct Case {
        int width, height;
        bool portrait;
    };
    for (const Case c : {Case{768, 1024, true}, Case{1366, 768, false}, Case{1024, 768, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        ScreenScaler::instance().screenWidth = c.width;
        ScreenScaler::instance().screenHeight = c.height;
        startOnBundledData();
        ASSERT_EQ(app->getNavigation().currentName(), "MainMenu");
        PuzzleGame* game = openPuzzle();
        ASSERT_NE(game, nullptr) << app->getNavigation().currentName();
        Layout* screen = app->getCurrentLayout();
        auto* portrait = dynamic_cast<PuzzlePortraitLayout*>(screen);
        auto* landscape = dynamic_cast<PuzzleLayout*>(screen);
        ASSERT_NE(c.portrait ? static_cast<void*>(portrait) : static_cast<void*>(landscape), nullptr);
        // The goal is the game's property, read each time the screen is shown.
        auto target = [&] {
            return c.portrait ? portrait->getTargetElement() : landscape->getTargetElement();
        };
        EXPECT_EQ(target(), "");
        game->setProperty(PuzzleGame::kTargetElement, "Openway");
        screen->refresh();
        EXPECT_EQ(target(), "Openway");

        CommandDispatcher::instance()->send(Command("msg_box", {"no_enough_ele"}, "cur_layout"));
        EXPECT_EQ(postedBox(), "message_box/message_box_no_enough_ele.xml");
        app->getDialogManager().clear();
        frames(40);
        CommandDispatcher::instance()->send(Command("msg_box", {"no_free_slot"}, "cur_layout"));
        EXPECT_EQ(postedBox(), "message_box/message_box_no_free_slot.xml");
        app->getDialogManager().clear();
        frames(40);
        CommandDispatcher::instance()->send(Command("msg_box", {"something_else"}, "cur_layout"));
        EXPECT_EQ(postedBox(), "");
    }
}

TEST_F(PuzzlePlayTest, ThePortraitPuzzleIsPlayedToItsEndAndAUsedUpSourceIsRefused) {
    usePortraitWindow();
    startOnBundledData();
    PuzzleGame* game = openPuzzle();
    ASSERT_NE(game, nullptr) << app->getNavigation().currentName();
    auto* screen = dynamic_cast<LayoutGroups*>(app->getCurrentLayout());
    ASSERT_NE(screen, nullptr);

    // Water and air tapped in the given group make the first riddle element.
    ASSERT_NO_FATAL_FAILURE(tapPair("Primal", "Water", "Air"));
    ASSERT_TRUE(reach("Reaction")) << app->getNavigation().currentName();
    EXPECT_EQ(game->stockOf("Lockmist"), 1u);
    ASSERT_TRUE(reach("ReactionResult", 800)) << app->getNavigation().currentName();
    frames(60);
    ASSERT_TRUE(tapChild("back"));
    ASSERT_TRUE(reach("puzzle")) << app->getNavigation().currentName();

    // The rest of the riddle; the keystone is used up by the door flame.
    EXPECT_TRUE(react("Earth", "Earth"));
    EXPECT_TRUE(react("Fire", "Keystone"));
    EXPECT_EQ(game->stockOf("Keystone"), 0u);
    EXPECT_FALSE(game->hasEnoughSources(ReactionSource("Fire", "Keystone")));
    EXPECT_FALSE(game->completed);
    EXPECT_TRUE(react("Doorflame", "Lockmist"));
    frames(30);
    EXPECT_EQ(game->stockOf("Openway"), 1u);
    EXPECT_TRUE(game->completed);

    // Kept for the next run.
    startOnBundledData();
    auto* saved = dynamic_cast<PuzzleGame*>(app->getGameFlowRef().getCurrentGame("puzzle_1"));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->stockOf("Keystone"), 0u);
    EXPECT_EQ(saved->stockOf("Openway"), 1u);
}

}  // namespace

namespace {

TEST_F(PuzzlePlayTest, TheQuestOpensOnTheGroupsScreenAndPlays) {
    usePortraitWindow();
    startOnBundledData();
    playEpisode("quest_1");
    ASSERT_EQ(app->getGameFlowRef().getCurrentName(), "quest_1");
    CommandDispatcher::instance()->send(Command("game_layout", {}, ""));
    ASSERT_TRUE(reach("Groups")) << app->getNavigation().currentName();
    Game* game = app->getGameFlowRef().currentGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(dynamic_cast<PuzzleGame*>(game), nullptr);
    // Every reaction of the quest can be made with what it opens, until none is left.
    for (int round = 0; round < 50; ++round) {
        bool made = false;
        for (const LogicReactionInfo& reaction : game->getAvailableReactions()) {
            bool ready = true;
            for (const std::string& source : reaction.sources.names)
                ready = ready && game->getOpenedElements().count(source) != 0;
            bool fresh = false;
            for (const std::string& result : reaction.results.names)
                fresh = fresh || game->getOpenedElements().count(result) == 0;
            if (!ready || !fresh) continue;
            app->getGameFlowRef().react(reaction.sources, reaction.results);
            frames(5);
            made = true;
            break;
        }
        if (!made) break;
    }
    frames(30);
    EXPECT_TRUE(game->completed);
}

}  // namespace

namespace {

TEST_F(PuzzlePlayTest, AReactionOnTheGroupsScreenMakesAnArtifactAvailableAndItIsKept) {
    usePortraitWindow();
    startOnBundledData();
    ASSERT_NE(app->getArtifacts(), nullptr);
    EXPECT_EQ(app->getArtifacts()->countOpenedAndAvailable(), std::make_pair(0u, 0u));
    playEpisode();
    ASSERT_EQ(app->getGameFlowRef().getCurrentName(), "main_game_1");
    EXPECT_TRUE(react("Air", "Air"));
    EXPECT_TRUE(react("Water", "Air"));
    ASSERT_TRUE(showGameScreen("Groups", 600)) << app->getNavigation().currentName();
    auto* screen = dynamic_cast<LayoutGroups*>(app->getCurrentLayout());
    ASSERT_NE(screen, nullptr);
    ASSERT_NO_FATAL_FAILURE(tapPair("Primal", "Fire", "Air"));
    ASSERT_TRUE(reach("Reaction")) << app->getNavigation().currentName();

    // The vane needs gust, drizzle and haze: the reaction made it available and noticed it.
    const Artifact* vane = app->getArtifacts()->findArtifact("weather_vane");
    ASSERT_NE(vane, nullptr);
    EXPECT_EQ(vane->state, Artifact::kAvailable);
    EXPECT_TRUE(vane->noticeShown);
    EXPECT_EQ(app->getArtifacts()->countOpenedAndAvailable(), std::make_pair(0u, 1u));
    EXPECT_TRUE(std::filesystem::exists(app->getUserFilePath(ArtifactMng::kSaveFile)));
    ASSERT_TRUE(reach("ReactionResult", 800)) << app->getNavigation().currentName();
    frames(60);
    ASSERT_TRUE(tapChild("back"));
    ASSERT_TRUE(fromThePlanetToTheGroups()) << app->getNavigation().currentName();

    startOnBundledData();
    const Artifact* kept = app->getArtifacts()->findArtifact("weather_vane");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->state, Artifact::kAvailable);
    EXPECT_TRUE(kept->noticeShown);
}

}  // namespace

namespace {

TEST_F(PuzzlePlayTest, TheRecordsOfTheLastReactionAreWrittenWhenTheProgramEnds) {
    startOnBundledData();
    playEpisode();
    ASSERT_EQ(app->getGameFlowRef().getCurrentName(), "main_game_1");
    EXPECT_TRUE(react("Air", "Air"));
    // The next run reads the records the ending program wrote.
    startOnBundledData();
    auto* records = dynamic_cast<OpenedElementsRecords*>(app->getGameFlowRef().getOpenedElements());
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->manager().getMainElements().count("Gust"), 1u);
}

}  // namespace
