// A reaction of the sample game played through the portrait screens as a player plays it: taps on
// the groups screen, the reaction, its result, and back to the groups.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "app/Application.h"
#include "app/BundledPlayFixture.h"
#include "foundation/CommandDispatcher.h"
#include "game/Game.h"
#include "graphics/ImageManager.h"
#include "graphics/ScreenScaler.h"
#include "screens/groups/LayoutGroups.h"
#include "screens/widgets/ElementImage.h"
#include "screens/widgets/GroupImage.h"
#include "ui/widgets/JImage.h"

namespace {

class PortraitFlowTest : public BundledPlayTest {
  protected:
    PortraitFlowTest() : BundledPlayTest("portrait-flow") {}
    void SetUp() override {
        BundledPlayTest::SetUp();
        usePortraitWindow();
    }
    // The group of the pane that shows it, left or right; "" when neither does.
    std::string shownGroup() const { return shownPane().group(); }
    const ElementImage* shownElement(const std::string& element) const {
        const ElementImage* image = groups()->getLeftPane().elementImageByName(element);
        return image != nullptr ? image : groups()->getRightPane().elementImageByName(element);
    }
    ofPoint elementCentre(const std::string& element) const {
        const ElementImage* image = shownElement(element);
        return image != nullptr ? centre(image->getRect()) : ofPoint(-1, -1);
    }
};

TEST_F(PortraitFlowTest, AReactionMadeOnTheGroupsScreenIsShownAndItsNewElementJoinsItsGroup) {
    struct Case {
        bool drag;  // a drag of the first picture onto the second, else a tap on each
        const char* first;
        const char* second;
        const char* made;
        const char* group;
    };
    const Case cases[] = {
        {false, "Fire", "Water", "Hiss", "Weather"},
        {true, "Earth", "Fire", "Emberock", "Stone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.made);
        startOnBundledData();
        ASSERT_EQ(app->getNavigation().currentName(), "MainMenu");
        // The first episode opens with its teaser, which is not among the sample screens; leaving it
        // asks for the game's screen again.
        playEpisode();
        ASSERT_EQ(app->getGameFlowRef().getCurrentName(), "main_game_1");
        Game* game = app->getGameFlowRef().currentGame();
        ASSERT_NE(game, nullptr);
        const size_t openedBefore = game->getOpenedElements().size();
        ASSERT_EQ(game->getOpenedElements().count(c.made), 0u);
        ASSERT_TRUE(showGameScreen()) << app->getNavigation().currentName();
        ASSERT_NE(groups(), nullptr);
        ASSERT_EQ(groups()->findGroupIcon(c.group), nullptr);

        // The group of the four starting elements opens in a pane.
        tap(iconCentre("Primal"));
        frames(30);
        ASSERT_EQ(shownGroup(), "Primal");
        const ofPoint from = elementCentre(c.first);
        const ofPoint to = elementCentre(c.second);
        if (c.drag) {
            drag(from, to);
        } else {
            tap(from);
            frames(5);
            EXPECT_TRUE(groups()->isElementSelected(c.first));
            tap(to);
        }

        ASSERT_TRUE(reach("Reaction")) << app->getNavigation().currentName();
        EXPECT_EQ(game->getOpenedElements().size(), openedBefore + 1);
        EXPECT_EQ(game->getOpenedElements().count(c.made), 1u);
        ASSERT_TRUE(reach("ReactionResult", 600)) << app->getNavigation().currentName();
        frames(60);
        // Behind the new element turn its rays, a picture of the sample data.
        {
            Widget* field = app->getCurrentLayout()->findChild("field", true);
            ASSERT_NE(field, nullptr);
            const JImage* ray = nullptr;
            for (Widget* child : field->getChildren()) {
                if (typeid(*child) == typeid(JImage)) ray = static_cast<const JImage*>(child);
            }
            ASSERT_NE(ray, nullptr);
            ImageManager* images = app->getImageManager();
            EXPECT_NE(ray->getImage(), nullptr);
            EXPECT_EQ(ray->getImage(), images->getImage("interface/new_element.png"));
            images->releaseImage("interface/new_element.png");
        }
        // The result screen's own "Back" button leaves it, through the planet for the new element.
        ASSERT_TRUE(tapChild("back"));
        ASSERT_TRUE(fromThePlanetToTheGroups()) << app->getNavigation().currentName();
        frames(60);

        // The new element's group is among the icons; opened, its pane shows the new element.
        ASSERT_NE(groups()->findGroupIcon(c.group), nullptr);
        tap(iconCentre(c.group));
        frames(30);
        EXPECT_EQ(shownGroup(), c.group);
        EXPECT_NE(shownElement(c.made), nullptr);

        // The next run finds it opened.
        startOnBundledData();
        Game* saved = app->getGameFlowRef().getCurrentGame("main_game_1");
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->getOpenedElements().count(c.made), 1u);
    }
}

}  // namespace
