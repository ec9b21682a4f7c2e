// The create tutorial of the sample game's first episode, played by pointer events on the bundled
// screens: each arrow it shows on the way to the first new element, and its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Application.h"
#include "app/BundledPlayFixture.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/Config.h"
#include "foundation/Localization.h"
#include "game/Game.h"
#include "game/LogicEpisode.h"
#include "graphics/ScreenScaler.h"
#include "screens/groups/LayoutGroups.h"
#include "screens/landscape/GroupLandscapeGameWidget.h"
#include "screens/landscape/GroupLandscapeWidgetElements.h"
#include "screens/landscape/GroupLandscapeWidgetGroups.h"
#include "screens/landscape/PaneControllerWidget.h"
#include "screens/tutorials/MainGameTutorials.h"
#include "screens/tutorials/TutorialHand.h"
#include "screens/widgets/ElementImage.h"
#include "screens/widgets/GroupImage.h"
#include "ui/widgets/Label.h"

namespace {

using namespace tutorial_direction;

// The first episode's tutorials as both window shapes show them.
class TutorialFlowTest : public BundledPlayTest {
  protected:
    using BundledPlayTest::BundledPlayTest;

    TutorialCreateLava* tutorial() {
        Game* game = app->getGameFlowRef().getCurrentGame("main_game_1");
        if (game == nullptr || game->episode == nullptr) return nullptr;
        auto found = game->episode->conditions.find("tutorial_create");
        return found != game->episode->conditions.end()
                   ? dynamic_cast<TutorialCreateLava*>(found->second.get())
                   : nullptr;
    }
    // The visible arrows of the tutorial.
    std::vector<TutorialArrow*> arrows() {
        std::vector<TutorialArrow*> shown;
        for (TutorialArrow* arrow : tutorial()->getPopup().getArrows())
            if (arrow->isVisible() && arrow->getParent() != nullptr) shown.push_back(arrow);
        return shown;
    }
    // The arrow rests beside the rectangle as its direction places it.
    static void expectRestsAt(const TutorialArrow& arrow, int direction, const ofRectangle& target) {
        const ofPoint displacement = TutorialPopup::getDisplacement(direction, target.width, target.height);
        EXPECT_FLOAT_EQ(arrow.getBasePosition().x, target.x + target.width / 2 + displacement.x);
        EXPECT_FLOAT_EQ(arrow.getBasePosition().y, target.y + target.height / 2 + displacement.y);
    }
    // The one arrow shown is `id`, beside the rectangle.
    void expectArrowAt(const std::string& id, int direction, const ofRectangle& target) {
        const std::vector<TutorialArrow*> shown = arrows();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->getName(), id);
        expectRestsAt(*shown[0], direction, target);
    }
    // The same beside the widget as the window shows it.
    void expectArrowAt(const std::string& id, int direction, Widget* target) {
        ASSERT_NE(target, nullptr);
        expectArrowAt(id, direction, TutorialPopup::screenRectOf(target));
    }
};

class PortraitTutorialTest : public TutorialFlowTest {
  protected:
    PortraitTutorialTest() : TutorialFlowTest("portrait-tutorial") {}
    void SetUp() override {
        TutorialFlowTest::SetUp();
        usePortraitWindow();
    }
};

TEST_F(PortraitTutorialTest, TheCreateTutorialLeadsAFreshPlayerThroughTheFirstReaction) {
    startOnBundledData();
    playEpisode();
    ASSERT_NE(tutorial(), nullptr);
    EXPECT_EQ(tutorial()->getFinalElement(), "Hiss");
    ASSERT_TRUE(showGameScreen()) << app->getNavigation().currentName();
    ASSERT_NE(groups(), nullptr);
    TutorialCreateLava& create = *tutorial();
    EXPECT_EQ(create.getState(), 0u);
    EXPECT_EQ(create.getPortraitStep(), 0);
    ASSERT_NE(groups()->findGroupIcon("Primal"), nullptr);
    expectArrowAt("arrow_group_expand", kLeft, groups()->findGroupIcon("Primal")->getRect());
    // The arrow of the sample data, with its text in the player's language.
    auto* text = dynamic_cast<Label*>(arrows().front()->findChild("text", true));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getText(), "TUTORIAL_TAP_GROUP_TO_EXPAND");
    EXPECT_TRUE(text->isTextKey());
    ASSERT_NE(gLocalization, nullptr);
    EXPECT_EQ(gLocalization->getText(text->getText()), "Click the group to open it");

    tap(iconCentre("Primal"));
    frames(30);
    // One pane shows the group: the arrow asks for the second group, the same one here.
    ASSERT_EQ(create.getPortraitStep(), 1);
    const bool firstPaneShows = groups()->getLeftPane().group() == "Primal";
    ASSERT_NE(groups()->findGroupIcon("Primal"), nullptr);
    expectArrowAt("arrow_group_expand", firstPaneShows ? kRight : kLeft,
                  groups()->findGroupIcon("Primal")->getRect());

    tap(iconCentre("Primal"));
    frames(30);
    ASSERT_EQ(groups()->getLeftPane().group(), "Primal");
    ASSERT_EQ(groups()->getRightPane().group(), "Primal");
    ASSERT_EQ(create.getPortraitStep(), 2);
    const ElementImage* fire = groups()->getLeftPane().elementImageByName("Fire");
    const ElementImage* water = groups()->getLeftPane().elementImageByName("Water");
    ASSERT_NE(fire, nullptr);
    ASSERT_NE(water, nullptr);
    expectArrowAt("arrow_element", kUp, fire->getRect());
    // The arrow pointing up carries the hand, which taps towards the element.
    Widget* hand = arrows().front()->findChild("hand", true);
    ASSERT_NE(hand, nullptr);
    const float handY = hand->getPosition().y;
    frames(10);
    ASSERT_FALSE(hand->getChildren().empty());
    auto* tapping = dynamic_cast<TutorialHand*>(hand->getChildren().front());
    ASSERT_NE(tapping, nullptr);
    EXPECT_NE(tapping->getAction(), nullptr);
    EXPECT_LT(hand->getPosition().y, handY);

    // Once the first element is picked the arrow moves to the second.
    tap(centre(fire->getRect()));
    frames(5);
    ASSERT_TRUE(groups()->isElementSelected("Fire"));
    expectArrowAt("arrow_element", kUp, water->getRect());
    tap(centre(water->getRect()));
    EXPECT_EQ(create.getState(), 1u);
    ASSERT_TRUE(reach("Reaction")) << app->getNavigation().currentName();
    ASSERT_TRUE(reach("ReactionResult", 600)) << app->getNavigation().currentName();
    frames(60);
    // The new element is news for the planet: back leads there first.
    ASSERT_TRUE(tapChild("back"));
    ASSERT_TRUE(fromThePlanetToTheGroups()) << app->getNavigation().currentName();
    frames(60);
    // Back on the groups screen with the new element made, the tutorial ends: no arrow, the flag
    // set, the state saved.
    EXPECT_EQ(create.getState(), TutorialCondition::kDone);
    EXPECT_TRUE(arrows().empty());
    EXPECT_TRUE(app->getConfig()->getBool(TutorialCreateLava::kCompleteKey));

    // The next run starts with the tutorial done: no arrow on the groups screen.
    startOnBundledData();
    playEpisode();
    ASSERT_NE(tutorial(), nullptr);
    EXPECT_TRUE(tutorial()->areActionsDone());
    ASSERT_TRUE(showGameScreen()) << app->getNavigation().currentName();
    EXPECT_TRUE(arrows().empty());
}

// The icons fly in from beyond the screen's edges when it opens: no arrow points at them on the way,
// and once they stand the first arrow points at the first group.
TEST_F(PortraitTutorialTest, NoArrowFollowsTheIconsWhileTheyFlyIn) {
    startOnBundledData();
    playEpisode();
    ASSERT_NE(tutorial(), nullptr);
    CommandDispatcher::instance()->send(Command("game_layout", {}, ""));
    int flying = 0;
    for (int frame = 0; frame < 400; ++frame) {
        frames(1);
        const bool moving = groups() != nullptr && groups()->isTransitionRunning();
        if (moving) {
            ++flying;
            EXPECT_TRUE(arrows().empty()) << "an arrow while the icons fly in, frame " << frame;
        } else if (flying > 0) {
            break;
        }
    }
    ASSERT_GT(flying, 0) << "the icons never flew in";
    frames(1);
    ASSERT_NE(groups()->findGroupIcon("Primal"), nullptr);
    expectArrowAt("arrow_group_expand", kLeft, groups()->findGroupIcon("Primal")->getRect());
}

TEST_F(PortraitTutorialTest, TheThirdFailedPairInARowPointsAtTheHintsButton) {
    startOnBundledData();
    playEpisode();
    ASSERT_TRUE(showGameScreen()) << app->getNavigation().currentName();
    Game* game = app->getGameFlowRef().currentGame();
    ASSERT_NE(game, nullptr);
    auto* hint = dynamic_cast<TutorialShowHint*>(game->episode->conditions["tutorial_hint"].get());
    ASSERT_NE(hint, nullptr);
    // The group in both panes, then Fire with itself, which makes nothing.
    tap(iconCentre("Primal"));
    frames(30);
    tap(iconCentre("Primal"));
    frames(30);
    ASSERT_EQ(groups()->getRightPane().group(), "Primal");
    const ofPoint left = centre(groups()->getLeftPane().elementImageByName("Fire")->getRect());
    const ofPoint right = centre(groups()->getRightPane().elementImageByName("Fire")->getRect());
    auto shownHintArrows = [&]() {
        int shown = 0;
        for (TutorialArrow* arrow : hint->getPopup().getArrows())
            if (arrow->isVisible() && arrow->getParent() != nullptr) ++shown;
        return shown;
    };
    for (int failure = 1; failure <= 3; ++failure) {
        SCOPED_TRACE(failure);
        EXPECT_EQ(shownHintArrows(), 0);
        tap(left);
        frames(3);
        tap(right);
        frames(30);
        EXPECT_EQ(hint->getFailCount(), failure == 3 ? 0 : failure);
    }
    ASSERT_EQ(shownHintArrows(), 1);
    TutorialArrow* arrow = hint->getPopup().getArrows().front();
    EXPECT_EQ(arrow->getName(), "tutorial_arrow_hint");
    Widget* button = groups()->findChild("toolbar", true)->findChild("hints", true);
    ASSERT_NE(button, nullptr);
    expectRestsAt(*arrow, kDown, TutorialPopup::screenRectOf(button));
    EXPECT_TRUE(hint->isPortrait());
}

class LandscapeTutorialTest : public TutorialFlowTest {
  protected:
    LandscapeTutorialTest() : TutorialFlowTest("landscape-tutorial") {}
    // A press and a release at the centre of the widget as the window shows it.
    void click(Widget* widget) {
        ASSERT_NE(widget, nullptr);
        tap(centre(TutorialPopup::screenRectOf(widget)));
    }
};

TEST_F(LandscapeTutorialTest, TheCreateTutorialLeadsAFreshPlayerThroughTheFirstReactionIn1366x768) {
    startOnBundledData();
    playEpisode();
    ASSERT_TRUE(showGameScreen()) << app->getNavigation().currentName();
    ASSERT_NE(field(), nullptr);
    ASSERT_NE(tutorial(), nullptr);
    TutorialCreateLava& create = *tutorial();
    GroupLandscapeWidgetGroups* leftGroups = field()->groupsPane(0);
    GroupLandscapeWidgetGroups* rightGroups = field()->groupsPane(1);
    ASSERT_NE(leftGroups, nullptr);
    ASSERT_NE(rightGroups, nullptr);
    expectArrowAt("arrow_group_expand", kLeft, leftGroups->buttonOf("Primal"));

    click(leftGroups->buttonOf("Primal"));
    frames(40);
    ASSERT_EQ(field()->elementsPane(0)->groupName(), "Primal");
    expectArrowAt("arrow_group_expand", kRight, rightGroups->buttonOf("Primal"));

    click(rightGroups->buttonOf("Primal"));
    frames(40);
    ASSERT_EQ(field()->elementsPane(1)->groupName(), "Primal");
    expectArrowAt("arrow_element", kLeft, field()->elementsPane(0)->findElementButton("Fire"));

    click(field()->elementsPane(0)->findElementButton("Fire"));
    frames(5);
    expectArrowAt("arrow_element", kRight, field()->elementsPane(1)->findElementButton("Water"));
    click(field()->elementsPane(1)->findElementButton("Water"));
    EXPECT_EQ(create.getState(), 1u);
    ASSERT_TRUE(reach("Reaction")) << app->getNavigation().currentName();
    ASSERT_TRUE(reach("ReactionResult", 600)) << app->getNavigation().currentName();
    frames(60);
    // The new element is news for the planet: back leads there first.
    CommandDispatcher::instance()->send(Command("back", {}, "cur_layout"));
    ASSERT_TRUE(fromThePlanetToTheGroups()) << app->getNavigation().currentName();
    frames(60);
    // Back on the groups, the note points at the group with the new element, and the tutorial
    // counts as complete; the next change of the panes ends it.
    EXPECT_EQ(create.getState(), 2u);
    ASSERT_NE(field(), nullptr);
    leftGroups = field()->groupsPane(0);
    expectArrowAt("arrow_group_expand", kLeft, leftGroups->buttonOf("Weather"));
    EXPECT_TRUE(app->getConfig()->getBool(TutorialCreateLava::kCompleteKey));
    click(leftGroups->buttonOf("Weather"));
    frames(40);
    EXPECT_EQ(field()->elementsPane(0)->groupName(), "Weather");
    EXPECT_EQ(create.getState(), TutorialCondition::kDone);
    EXPECT_TRUE(arrows().empty());
}

}  // namespace
