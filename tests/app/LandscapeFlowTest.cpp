// A reaction of the sample game played through the landscape screens in a 1366 x 768 window, as a
// player plays it: pointer presses, drags and releases on the groups screen's panes, the reaction,
// its result, and back to the groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Application.h"
#include "app/BundledDataFixture.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/EventDispatcher.h"
#include "game/Game.h"
#include "screens/landscape/GroupLandscapeGameWidget.h"
#include "screens/landscape/GroupLandscapeWidgetElements.h"
#include "screens/landscape/LayoutGroupsLandscape.h"
#include "screens/widgets/ElementImage.h"

namespace {

class LandscapeFlowTest : public BundledProgramTest {
  protected:
    LandscapeFlowTest() : BundledProgramTest("landscape-flow") {}

    void frames(int n, double ms = 16.0) {
        for (int i = 0; i < n; ++i) {
            double dt = ms;
            app->update(dt);
        }
    }
    bool reach(const std::string& name, int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            if (app->getNavigation().currentName() == name && !app->getNavigation().isBusy()) return true;
            frames(1);
        }
        return false;
    }
    LayoutGroupsLandscape* screen() const {
        return dynamic_cast<LayoutGroupsLandscape*>(app->getCurrentLayout());
    }
    BaseGroupLandscapeGameWidget* field() const {
        return screen() != nullptr ? screen()->getGameWidget() : nullptr;
    }
    // The picture of the element in that side's pane, or null.
    BaseElementImage* picture(int side, const std::string& element) const {
        BaseGroupLandscapeWidgetElements* pane = field() != nullptr ? field()->elementsPane(side) : nullptr;
        return pane != nullptr ? pane->findElementButton(element) : nullptr;
    }
    // The centre of the element's picture in the window's design units.
    ofPoint centreOf(int side, const std::string& element) const {
        const BaseElementImage* image = picture(side, element);
        if (image == nullptr) return {-1, -1};
        const ofRectangle& b = image->getBounds();
        ofPoint p(b.width / 2, b.height / 2);
        for (const Widget* w = image; w != nullptr; w = w->getParent())
            p += ofPoint(w->getRect().x, w->getRect().y);
        return p;
    }
    void openGroup(const std::string& group, const std::string& side) {
        std::vector<std::string> texts{group, side};
        Event open("e_open_group", nullptr, &texts);
        EventDispatcher::instance()->dispatch(&open);
        frames(40);
    }
    void playEpisode() {
        CommandDispatcher::instance()->send(Command("play_episode", {"main_game"}, ""));
        frames(30);
        CommandDispatcher::instance()->send(Command("game_layout", {}, ""));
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
        ASSERT_TRUE(reach("Groups")) << app->getNavigation().currentName();
        frames(30);
        ASSERT_NE(screen(), nullptr);
        ASSERT_NE(field(), nullptr);
        EXPECT_TRUE(field()->isAtHome());
        Game* game = app->getGameFlowRef().currentGame();
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(game->getOpenedElements().count(c.made), 0u);

        // The four starting elements' group, in both panes.
        openGroup("Primal", "left");
        openGroup("Primal", "right");
        EXPECT_FALSE(field()->isAtHome());
        ASSERT_NE(picture(0, c.first), nullptr);
        ASSERT_NE(picture(1, c.second), nullptr);
        const ofPoint from = centreOf(0, c.first);
        const ofPoint to = centreOf(1, c.second);
        if (c.drag) {
            app->touchDown(from);
            frames(2);
            for (int step = 1; step <= 10; ++step) {
                app->touchMove(from + (to - from) * (static_cast<float>(step) / 10.0f));
                frames(1);
            }
            app->touchUp(to);
            frames(1);
        } else {
            app->touchDown(from);
            frames(1);
            app->touchUp(from);
            frames(5);
            EXPECT_EQ(field()->selectedPicture(), picture(0, c.first));
            app->touchDown(to);
            frames(1);
            app->touchUp(to);
            frames(1);
        }

        ASSERT_TRUE(reach("Reaction")) << app->getNavigation().currentName();
        EXPECT_EQ(game->getOpenedElements().count(c.made), 1u);
        ASSERT_TRUE(reach("ReactionResult", 600)) << app->getNavigation().currentName();
        frames(60);
        CommandDispatcher::instance()->send(Command("back", {}, "cur_layout"));
        ASSERT_TRUE(reach("Groups")) << app->getNavigation().currentName();
        frames(30);

        // Back on the groups, the new element's group opens with the element in it.
        ASSERT_NE(field(), nullptr);
        openGroup(c.group, "left");
        EXPECT_NE(picture(0, c.made), nullptr);

        // The next run finds it opened.
        startOnBundledData();
        Game* saved = app->getGameFlowRef().getCurrentGame("main_game_1");
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->getOpenedElements().count(c.made), 1u);
    }
}

}  // namespace
