// A reaction of the sample game played through the landscape screens in a 1366 x 768 window, as a
// player plays it: pointer presses, drags and releases on the groups screen's panes, the reaction,
// its result, and back to the groups, where the new element's group is opened by its icon.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Application.h"
#include "app/BundledPlayFixture.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/EventDispatcher.h"
#include "game/Game.h"
#include "screens/landscape/GroupLandscapeGameWidget.h"
#include "screens/landscape/GroupLandscapeWidgetElements.h"
#include "screens/landscape/GroupLandscapeWidgetGroups.h"
#include "screens/landscape/LayoutGroupsLandscape.h"
#include "screens/reaction/LayoutReactionResult.h"
#include "screens/widgets/ElementImage.h"
#include "screens/widgets/GroupImage.h"

namespace {

class LandscapeFlowTest : public BundledPlayTest {
  protected:
    LandscapeFlowTest() : BundledPlayTest("landscape-flow") {}

    // A click on the group's icon in that side's groups pane; false when the pane has none.
    bool openGroup(const std::string& group, int side) {
        GroupLandscapeWidgetGroups* groups = field() != nullptr ? field()->groupsPane(side) : nullptr;
        const GroupImage* icon = groups != nullptr ? groups->buttonOf(group) : nullptr;
        if (icon == nullptr) return false;
        tap(centre(rootRect(icon)));
        frames(39);
        return true;
    }
};

TEST_F(LandscapeFlowTest, AReactionDraggedOrClickedOnTheLandscapeScreenIsShownAndItsElementStaysFound) {
    struct Case {
        bool drag;  // a drag of the first picture onto the second, else a click on each
        const char* first;
        const char* second;
        const char* made;
        const char* group;
    };
    const Case cases[] = {
        {true, "Earth", "Fire", "Emberock", "Stone"},
        {false, "Fire", "Water", "Hiss", "Weather"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.made);
        startOnBundledData();
        ASSERT_EQ(app->getNavigation().currentName(), "MainMenu");
        playEpisode();
        ASSERT_TRUE(showGameScreen()) << app->getNavigation().currentName();
        ASSERT_NE(screen(), nullptr);
        ASSERT_NE(field(), nullptr);
        EXPECT_TRUE(field()->isAtHome());
        Game* game = app->getGameFlowRef().currentGame();
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(game->getOpenedElements().count(c.made), 0u);

        // The four starting elements' group, in both panes.
        ASSERT_TRUE(openGroup("Primal", 0));
        ASSERT_TRUE(openGroup("Primal", 1));
        EXPECT_FALSE(field()->isAtHome());
        ASSERT_NE(picture(0, c.first), nullptr);
        ASSERT_NE(picture(1, c.second), nullptr);
        const ofPoint from = centreOf(0, c.first);
        const ofPoint to = centreOf(1, c.second);
        if (c.drag) {
            drag(from, to);
        } else {
            tap(from);
            frames(4);
            EXPECT_EQ(field()->selectedPicture(), picture(0, c.first));
            tap(to);
        }

        ASSERT_TRUE(reach("Reaction")) << app->getNavigation().currentName();
        EXPECT_EQ(game->getOpenedElements().count(c.made), 1u);
        ASSERT_TRUE(reach("ReactionResult", 600)) << app->getNavigation().currentName();
        frames(60);
        // A new element is news for the planet: back leads there, and the planet's back returns.
        CommandDispatcher::instance()->send(Command("back", {}, "cur_layout"));
        ASSERT_TRUE(fromThePlanetToTheGroups()) << app->getNavigation().currentName();
        frames(30);

        // Back on the groups, the new element's group opens with the element in it.
        ASSERT_NE(field(), nullptr);
        ASSERT_TRUE(openGroup(c.group, 0));
        EXPECT_NE(picture(0, c.made), nullptr);

        // The next run finds it opened.
        startOnBundledData();
        Game* saved = app->getGameFlowRef().getCurrentGame("main_game_1");
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->getOpenedElements().count(c.made), 1u);
    }
}

// Hiss and Drizzle together make the first episode give Fogbank: Back on Drizzle's result shows
// Fogbank's, and Back there returns to the game (before, the first Back stayed on the result
// screen and every later Back was ignored).
TEST_F(LandscapeFlowTest, AnElementTheEpisodeGivesAfterAReactionGetsItsResultAndBackStillLeaves) {
    startOnBundledData();
    playEpisode();
    ASSERT_TRUE(showGameScreen()) << app->getNavigation().currentName();
    Game* game = app->getGameFlowRef().currentGame();
    ASSERT_NE(game, nullptr);
    game->openElement("Hiss", 0, false);
    ASSERT_TRUE(openGroup("Primal", 0));
    ASSERT_TRUE(openGroup("Primal", 1));
    drag(centreOf(0, "Water"), centreOf(1, "Air"));
    ASSERT_TRUE(reach("ReactionResult", 600)) << app->getNavigation().currentName();
    frames(60);
    auto* result = dynamic_cast<LayoutReactionResult*>(app->getCurrentLayout());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getFirstResultName(), "Drizzle");

    ASSERT_TRUE(tapChild("back"));
    frames(60);
    ASSERT_EQ(app->getNavigation().currentName(), "ReactionResult");
    EXPECT_EQ(result->getFirstResultName(), "Fogbank") << "the given element's result";
    EXPECT_EQ(game->getOpenedElements().count("Fogbank"), 1u);
    // Fogbank is news for the planet: back leads there, and the planet's back returns.
    ASSERT_TRUE(tapChild("back"));
    EXPECT_TRUE(fromThePlanetToTheGroups()) << app->getNavigation().currentName();
}

}  // namespace
