// The landscape groups screen and its game field on the bundled data in a 1366 x 768 window, driven
// through the Application's pointer events and commands as the program gets them.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/BundledPlayFixture.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/Config.h"
#include "foundation/EventDispatcher.h"
#include "foundation/SimpleMessageQueue.h"
#include "game/Game.h"
#include "game/GameFlowServices.h"
#include "graphics/ImageManager.h"
#include "screens/groups/LayoutHint1.h"
#include "screens/landscape/GroupLandscapeGameWidget.h"
#include "screens/landscape/GroupLandscapeWidgetElements.h"
#include "screens/landscape/LayoutGroupsLandscape.h"
#include "screens/landscape/NewNotificationCount.h"
#include "screens/widgets/ElementImage.h"
#include "ui/UiHost.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/effects/EffectorImage.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Label.h"

namespace {

// Puts the landscape field through touches, screen commands, events and direct calls to its
// request queue, steps frames so that queued requests and pane animations can run, and then checks
// what came of it. The results are read from the current screen's name, the queue, the parent of
// the input blocker, the pages shown on the panes and the elements the game has opened. Pictures
// are looked up by side, 0 for the left pane and 1 for the right, and by element name, so their
// group has to be open first. The small counter class replaces the source of the log badge's
// number in one test.
class FixedNotificationCount : public NewNotificationCount {
  public:
    unsigned newNotificationCount() const override { return count; }
    // Public so that a test can change the number between frames while the screen goes on asking
    // through the interface.
    unsigned count = 0;
};

class LandscapeFieldTest : public BundledPlayTest {
  protected:
    LandscapeFieldTest() : BundledPlayTest("landscape-field") {}

    // A fatal assertion in SetUp makes gtest skip the test body, so the bodies use field() and
    // game without checking them again. The order matters: the episode has to be playing and its
    // screen shown before there is a field or a current game to fetch.
    void SetUp() override {
        BundledPlayTest::SetUp();
        startOnBundledData();
        ASSERT_EQ(app->getNavigation().currentName(), "MainMenu");
        playEpisode();
        ASSERT_TRUE(showGameScreen()) << app->getNavigation().currentName();
        ASSERT_NE(field(), nullptr);
        game = app->getGameFlowRef().currentGame();
        ASSERT_NE(game, nullptr);
    }

    // The payload is a pointer to a local vector, which stays alive through the dispatch and the
    // 40 frames that let the pane settle. The field refuses this event while a selection wobbles,
    // and the answer is not looked at here, so call it with nothing selected.
    void openGroup(const std::string& group, const std::string& side) {
        std::vector<std::string> texts{group, side};
        Event open("e_open_group", nullptr);
        open.setPayload(&texts);
        EventDispatcher::instance()->dispatch(&open);
        frames(40);
    }
    // The left pane gets its frames before the right one is asked to open. Finding Fire on one
    // side and Water on the other shows that both grids are laid out and that pictures can be
    // looked up.
    void openBothPrimal() {
        openGroup("Primal", "left");
        openGroup("Primal", "right");
        ASSERT_NE(picture(0, "Fire"), nullptr);
        ASSERT_NE(picture(1, "Water"), nullptr);
    }
    // Goes straight to the current screen and hands back its answer. False means that the screen
    // did not claim the command, which is not the same as nothing happening: "layout" answers
    // false here and still changes the screen.
    bool send(const std::string& cmd, const std::vector<std::string>& params = {}) {
        return screen()->runCommand(cmd, params);
    }
    // The name is looked for below the toolbar, so a widget of the same name elsewhere on the
    // screen is not taken. Gives null when the toolbar or the child is not found, or when the
    // child is not a JButton.
    JButton* toolbarButton(const std::string& name) const {
        Widget* toolbar = screen()->findChild("toolbar", true);
        return toolbar != nullptr ? dynamic_cast<JButton*>(toolbar->findChild(name, true)) : nullptr;
    }
    bool opened(const std::string& element) const { return game->getOpenedElements().count(element) != 0; }

    // Borrowed from the game flow in SetUp and not refreshed, so it means the episode that was
    // current then. A test that moves to another episode should ask the flow again.
    Game* game = nullptr;
};

// --- drag and click -------------------------------------------------------------------------------

TEST_F(LandscapeFieldTest, ADragHoversATargetOnlyWhenTheCopyCoversMoreThanAThirdOfIt) {
    struct Case {
        float share;  // of the target covered by the copy
        bool hovers;
    };
    // The shares lie on both sides of one third. The case that misses comes first because it stays
    // on the groups screen, while the hit leaves it for the reaction.
    for (const Case c : {Case{0.2f, false}, Case{0.4f, true}}) {
        SCOPED_TRACE(c.share);
        openBothPrimal();
        BaseElementImage* target = picture(1, "Water");
        const ofRectangle aim = rootRect(target);
        const ofRectangle start = rootRect(picture(0, "Earth"));
        // The copy is 1.3 times the picture about the same centre; placed to cover share of the
        // target's width from its right side and its whole height.
        const ofPoint copyStart(start.x - 0.15f * start.width, start.y - 0.15f * start.height);
        // With a target at x 500, 100 wide, and a share of 0.4, the copy's left edge goes to 500 +
        // 100 * 0.6 = 560, so it covers 560 to 600, which is 40 of the 100. The copy is wider than
        // that and runs out past the right side, and being 1.3 times as high it covers the full
        // height when both pictures are the same size.
        const ofPoint copyWanted(aim.x + aim.width * (1.0f - c.share), aim.y - 0.15f * aim.height);
        const ofPoint from = centre(start);
        // The copy moves as far as the pointer does, so the pointer's way is the difference
        // between the copy's two corners, whichever point of the picture was grabbed.
        const ofPoint to = from + (copyWanted - copyStart);
        app->touchDown(from);
        frames(1);
        ASSERT_NE(field()->getDragPicture(), nullptr);
        EXPECT_FLOAT_EQ(field()->getDragPicture()->getRect().width, 1.3f * start.width);
        EXPECT_FALSE(picture(0, "Earth")->isVisible());
        app->touchMove(from + (to - from) * 0.5f);
        frames(1);
        app->touchMove(to);
        frames(1);
        EXPECT_EQ(field()->getHoverTarget() != nullptr, c.hovers);
        EXPECT_FLOAT_EQ(target->getTransform().getScale().x, c.hovers ? 1.3f : 1.0f);
        // Held from before the release, because a successful drop starts the way to another screen
        // and field() is a fresh lookup.
        BaseGroupLandscapeGameWidget* dragged = field();
        // The release may begin a reaction that takes the picture away. The reference is tested
        // afterwards, so the scale is read only while the picture still exists.
        const WidgetRef targetAlive(target);
        app->touchUp(to);
        EXPECT_EQ(dragged->getDragPicture(), nullptr);
        if (targetAlive) EXPECT_FLOAT_EQ(target->getTransform().getScale().x, 1.0f);
        frames(2);
        if (c.hovers) {
            ASSERT_TRUE(reach("Reaction")) << app->getNavigation().currentName();
            EXPECT_TRUE(reach("ReactionResult", 600));
            EXPECT_TRUE(opened("Slick"));
        } else {
            // A drag further than the copy's width onto nothing only ends the drag.
            frames(30);
            EXPECT_EQ(app->getNavigation().currentName(), "Groups");
            EXPECT_FALSE(opened("Slick"));
            EXPECT_EQ(field()->selectedPicture(), nullptr);
            EXPECT_TRUE(picture(0, "Earth")->isVisible());
        }
    }
}

TEST_F(LandscapeFieldTest, ClicksSelectWithAWobbleAndASecondElementCombinesThePair) {
    openBothPrimal();
    EventCounter selected("event_element_selected");
    // A click selects; the wobble rocks the picture and never ends.
    tap(centreOf(0, "Fire"));
    ASSERT_EQ(field()->selectedPicture(), picture(0, "Fire"));
    EXPECT_EQ(field()->getSelectedSide(), 0);
    EXPECT_NE(field()->getEffects().findTagged("selection"), nullptr);
    // The picture rocks to both sides, so its rotation passes through zero again and again. The
    // reading below depends on this number of frames landing away from such a moment.
    frames(7);
    EXPECT_NE(picture(0, "Fire")->getTransform().getRotation(), 0.0f);
    frames(120);
    EXPECT_FALSE(field()->getEffects().isFinished());
    // The same picture again clears the selection and its rotation.
    tap(centreOf(0, "Fire"));
    EXPECT_EQ(field()->selectedPicture(), nullptr);
    EXPECT_EQ(field()->getEffects().findTagged("selection"), nullptr);
    EXPECT_EQ(picture(0, "Fire")->getTransform().getRotation(), 0.0f);
    EXPECT_GE(selected.count, 2);

    // A pair without a reaction shakes both and stays; a pair with one is made.
    tap(centreOf(0, "Fire"));
    // Fire with Fire is the pair without a reaction. The selection is dropped at once while the
    // two shakes run under tags of their own, and the frames after that let them play before the
    // next tap.
    tap(centreOf(1, "Fire"));
    EXPECT_EQ(field()->selectedPicture(), nullptr);
    EXPECT_NE(field()->getEffects().findTagged("wrong_1"), nullptr);
    EXPECT_NE(field()->getEffects().findTagged("wrong_2"), nullptr);
    frames(30);
    EXPECT_EQ(app->getNavigation().currentName(), "Groups");
    // This time the right side is selected first and the left one completes the pair, so the test
    // also covers that the order of the sides does not matter for making Hiss.
    tap(centreOf(1, "Water"));
    EXPECT_EQ(field()->selectedPicture(), picture(1, "Water"));
    EXPECT_EQ(field()->getSelectedSide(), 1);
    tap(centreOf(0, "Fire"));
    ASSERT_TRUE(reach("Reaction")) << app->getNavigation().currentName();
    EXPECT_TRUE(reach("ReactionResult", 600));
    EXPECT_TRUE(opened("Hiss"));
}

// Once the pane has replaced its pictures, the pressed element must read as null without any call
// to the field. The move and the release that follow then have nothing to work on: no copy may
// come back and no reaction may start.
TEST_F(LandscapeFieldTest, APictureDeletedWhileItsCopyFliesEndsTheDragSafely) {
    openBothPrimal();
    const ofPoint from = centreOf(0, "Earth");
    app->touchDown(from);
    frames(1);
    ASSERT_NE(field()->getPressedElement(), nullptr);
    // The pane lays its group out again: every picture it had is deleted.
    field()->elementsPane(0)->setGroup("Primal");
    field()->elementsPane(0)->clearButtons();
    frames(1);
    EXPECT_EQ(field()->getPressedElement(), nullptr);
    app->touchMove(from + ofPoint(300, 0));
    frames(1);
    app->touchUp(from + ofPoint(300, 0));
    frames(10);
    EXPECT_EQ(field()->getDragPicture(), nullptr);
    EXPECT_EQ(app->getNavigation().currentName(), "Groups");
}

// --- the reveal and the request queue --------------------------------------------------------------

TEST_F(LandscapeFieldTest, InitializeRevealsTheHintPairAndCombinesItOnceThePanesHaveSettled) {
    EventCounter settled("event_group_layout_changed");
    // Kept because the queue is read again after the screen has changed to the result, when
    // field() would no longer lead to this widget.
    BaseGroupLandscapeGameWidget* revealing = field();
    EXPECT_TRUE(send("initialize"));
    Layout* layout = app->getCurrentLayout();
    // Nothing reaches the screen while the pair is revealed.
    EXPECT_EQ(field()->getInputBlocker().getParent(), layout);
    // The request is queued at once but stays at the front until the panes have settled, so it is
    // still there after a frame in which the field is busy.
    ASSERT_EQ(field()->getRequests().size(), 1u);
    EXPECT_TRUE(field()->getRequests().front().react);
    frames(1);
    EXPECT_TRUE(field()->isBusy());
    EXPECT_EQ(field()->getRequests().size(), 1u);
    // At 16 ms a frame this comes to about 656 ms since the command, well before the right pane
    // has finished at about 1400 ms, so the touch below falls into the reveal and must be
    // swallowed by the blocker.
    frames(40);
    ASSERT_NE(picture(0, "Fire"), nullptr);
    app->touchDown(centreOf(0, "Fire"));
    EXPECT_EQ(field()->getDragPicture(), nullptr);
    app->touchUp(centreOf(0, "Fire"));
    EXPECT_EQ(field()->selectedPicture(), nullptr);
    // The right pane reveals after the left: 700 ms later, over 700 ms.
    ASSERT_TRUE(reach("Reaction", 400)) << app->getNavigation().currentName();
    EXPECT_TRUE(reach("ReactionResult", 600));
    EXPECT_TRUE(revealing->getRequests().empty());
    // Two panes were revealed, yet the change of layout is told once for the pair.
    EXPECT_EQ(settled.count, 1);
}

// Fire with Fire makes nothing, so no change of screen takes the blocker away. The field has to
// remove it itself, or the player could not touch the panes any more.
TEST_F(LandscapeFieldTest, ARevealedPairThatMakesNoReactionGivesTheScreenBack) {
    EventCounter settled("event_group_layout_changed");
    field()->showReaction("Fire", "Primal", "Fire", "Primal");
    EXPECT_NE(field()->getInputBlocker().getParent(), nullptr);
    // The limit of 300 frames turns a request that never finishes into failed checks below instead
    // of a hang.
    for (int i = 0; i < 300 && (field()->isBusy() || !field()->getRequests().empty()); ++i) frames(1);
    frames(2);
    EXPECT_EQ(app->getNavigation().currentName(), "Groups");
    EXPECT_TRUE(field()->getRequests().empty());
    EXPECT_EQ(field()->getInputBlocker().getParent(), nullptr);
    EXPECT_EQ(settled.count, 1);
    // Touches reach the panes again.
    frames(30);
    tap(centreOf(0, "Water"));
    EXPECT_EQ(field()->selectedPicture(), picture(0, "Water"));
}

// The first request stays in the queue while the panes it opened are still moving, which is why
// both are counted after a frame. The select runs behind it, when the right grid with its Water
// picture stands.
TEST_F(LandscapeFieldTest, RequestsWaitWhileAPaneAnimatesAndRunInOrder) {
    field()->queueOpenGroups(true, "Primal", true, "Primal");
    field()->queueSelect("Water", 1);
    EXPECT_EQ(field()->getRequests().size(), 2u);
    frames(1);
    EXPECT_TRUE(field()->isBusy());
    EXPECT_EQ(field()->getRequests().size(), 2u);
    for (int i = 0; i < 100 && !field()->getRequests().empty(); ++i) frames(1);
    EXPECT_TRUE(field()->getRequests().empty());
    EXPECT_EQ(field()->selectedPicture(), picture(1, "Water"));
    // Selected, the wobble runs: "e_open_group" waits until the selection is cleared.
    std::vector<std::string> texts{"Primal", "somewhere"};
    // The same event object is sent twice, refused here and accepted further down, so the texts it
    // points to have to live until the end of the test.
    Event open("e_open_group", nullptr);
    open.setPayload(&texts);
    EXPECT_FALSE(EventDispatcher::instance()->dispatch(&open));
    field()->clearSelection();
    // Both panes go home first, so that the last checks can tell that the final event opened the
    // right pane and left the other one alone.
    field()->queueGoHome();
    for (int i = 0; i < 100 && !field()->getRequests().empty(); ++i) frames(1);
    frames(20);
    EXPECT_TRUE(field()->isAtHome());
    // Any side but "left" is the right pane.
    EXPECT_TRUE(EventDispatcher::instance()->dispatch(&open));
    frames(30);
    EXPECT_TRUE(field()->elementsPane(1)->isVisible());
    EXPECT_FALSE(field()->elementsPane(0)->isVisible());
}

// --- the screen ---------------------------------------------------------------------------------

TEST_F(LandscapeFieldTest, TheCommandTableAnswersAndActs) {
    struct Case {
        const char* cmd;
        std::vector<std::string> params;
        bool answer;
    };
    // "left_pane" and "right_pane" are refused for want of a page name. With one, as in the
    // "hint1" call below, the same command is accepted.
    const Case cases[] = {
        {"grp_layout_changed", {}, true}, {"close_groups", {}, true}, {"left_pane", {}, false},
        {"right_pane", {}, false},        {"location", {}, true},     {"unknown", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmd);
        EXPECT_EQ(send(c.cmd, c.params), c.answer);
        // The handler itself never claims a command.
        EXPECT_FALSE(screen()->handleCommand(c.cmd, c.params));
    }
    // The exact size of the table is checked, so a command added to or removed from the screen
    // needs this number changed too.
    EXPECT_EQ(screen()->getCommands().size(), 8u);
    // Through the dispatcher under the screen's handler name.
    // Let the way home that "close_groups" queued run first.
    frames(40);
    EXPECT_TRUE(send("left_pane", {"hint1"}));
    frames(40);
    EXPECT_EQ(field()->currentPage(0), "hint1");
    // The third argument names the handler the dispatcher should pick. The second parameter is the
    // transition, and the page reached must be the same as without one.
    CommandDispatcher::instance()->send(Command("left_pane", {"game", "crossfade2"}, "layout_groups"));
    frames(40);
    EXPECT_EQ(field()->currentPage(0), "game");
    // "layout" goes on to the Application, which leaves for the screen named.
    EXPECT_FALSE(send("layout", {"MainMenu"}));
    EXPECT_TRUE(reach("MainMenu"));
}

TEST_F(LandscapeFieldTest, TheToolbarFollowsTheFieldAndTheGame) {
    EXPECT_TRUE(toolbarButton("pause")->isVisible());
    EXPECT_FALSE(toolbarButton("back")->isVisible());
    EXPECT_TRUE(toolbarButton("hint")->isVisible());
    EXPECT_FALSE(toolbarButton("next_episode")->isVisible());
    openGroup("Primal", "left");
    EXPECT_FALSE(toolbarButton("pause")->isVisible());
    EXPECT_TRUE(toolbarButton("back")->isVisible());
    // The toolbar's own "back" brings both panes home.
    tap(centre(rootRect(toolbarButton("back"))));
    frames(40);
    EXPECT_TRUE(field()->isAtHome());
    EXPECT_TRUE(toolbarButton("pause")->isVisible());
    // Setting the flag is followed by the event that has the toolbar look at the game again. The
    // hint button then gives way to the one for the next episode.
    game->setCompleted(true);
    Event update("event_update_buttons");
    EXPECT_TRUE(EventDispatcher::instance()->dispatch(&update));
    EXPECT_TRUE(toolbarButton("next_episode")->isVisible());
    EXPECT_FALSE(toolbarButton("hint")->isVisible());
}

TEST_F(LandscapeFieldTest, TheLogButtonOpensAndClosesTheLogPage) {
    // Measured once and used for both taps, which works because the button stays in place while
    // the page beside it changes.
    const ofPoint log = centre(rootRect(toolbarButton("log")));
    tap(log);
    frames(40);
    EXPECT_EQ(field()->currentPage(1), "log_panel");
    EXPECT_FALSE(field()->isAtHome());
    EXPECT_TRUE(toolbarButton("back")->isVisible());
    // The log page is not remembered as the last page shown.
    EXPECT_EQ(field()->getLastPage(), "game");
    tap(log);
    frames(40);
    EXPECT_EQ(field()->currentPage(1), "game");
    EXPECT_TRUE(field()->isAtHome());
}

// The search button drops a press while its pane turns, so the screen says it takes none then.
TEST_F(LandscapeFieldTest, NoPressIsTakenWhileAPaneTurns) {
    // Lets any turn left over from the start end first, since takesTouches() answers false during
    // one and the check below would fail for the wrong reason.
    frames(40);
    ASSERT_TRUE(app->takesTouches());
    auto* search = dynamic_cast<JButton*>(field()->findChild("search_button_left", true));
    ASSERT_NE(search, nullptr);
    const ofPoint at = centre(rootRect(search));
    tap(at);
    frames(1);
    // Fatal on purpose: if the pane were not turning at this point, the check that touches are
    // refused would say nothing.
    ASSERT_TRUE(field()->isSwitchingPane());
    EXPECT_FALSE(app->takesTouches());
    for (int i = 0; i < 300 && field()->isSwitchingPane(); ++i) frames(1);
    EXPECT_EQ(field()->currentPage(0), "search_panel");
    EXPECT_TRUE(app->takesTouches());
    tap(at);
    frames(40);
    EXPECT_EQ(field()->currentPage(0), "game") << "a press once the pane stands turns it back";
}

TEST_F(LandscapeFieldTest, TheLogBadgeShowsTheCountOfNewNotifications) {
    FixedNotificationCount notifications;
    // The previous source is kept and put back at the end, because the one installed here is a
    // local object and must not be asked for its count after the test has returned.
    NewNotificationCount* before = setNewNotificationCount(&notifications);
    auto* badge = dynamic_cast<JImage*>(toolbarButton("log")->findChild("badge", true));
    ASSERT_NE(badge, nullptr);
    ImageManager* images = app->getImageManager();
    struct Case {
        unsigned count;
        const char* image;
    };
    // The 5 shows that a count above the highest image number still gets new3.png. The 0 after it
    // checks that a badge already shown is taken away again, which the 0 at the start cannot tell.
    for (const Case c : {Case{0, ""}, Case{1, "interface/new1.png"}, Case{2, "interface/new2.png"},
                         Case{5, "interface/new3.png"}, Case{0, ""}}) {
        SCOPED_TRACE(c.count);
        notifications.count = c.count;
        frames(2);
        EXPECT_EQ(screen()->getLogBadgeImage(), c.image);
        if (*c.image == '\0') {
            EXPECT_EQ(badge->getImage(), nullptr);
        } else {
            EXPECT_NE(badge->getImage(), nullptr);
            EXPECT_EQ(badge->getImage(), images->getImage(c.image));
            // Pairs with the getImage call in the comparison above, so the test does not keep a
            // hold on the image.
            images->releaseImage(c.image);
        }
    }
    setNewNotificationCount(before);
}

TEST_F(LandscapeFieldTest, TheBackKeyPressesPauseAtHomeAndElseBringsThePanesHome) {
    openGroup("Primal", "left");
    screen()->onBackKey();
    frames(40);
    EXPECT_EQ(app->getNavigation().currentName(), "Groups");
    EXPECT_TRUE(field()->isAtHome());
    // The first press was used up by the open group. With both panes home, the same key now leads
    // away from the groups screen.
    screen()->onBackKey();
    frames(60);
    EXPECT_NE(app->getNavigation().currentName(), "Groups");
}

TEST_F(LandscapeFieldTest, HintsShowAnElementOpenAPairOrRevealAReaction) {
    auto hint = [](const std::string& text) {
        std::string payload = text;
        Event event("event_artifact_use_hint", nullptr);
        event.setPayload(&payload);
        return EventDispatcher::instance()->dispatch(&event);
    };
    EventCounter used1("use_hint_1");
    EventCounter used2("use_hint_2");
    EventCounter used3("use_hint_3");
    // Unknown texts do nothing.
    EXPECT_TRUE(hint("hint9"));
    frames(10);
    EXPECT_EQ(used1.count + used2.count + used3.count, 0);
    EXPECT_TRUE(field()->isAtHome());

    // Hint 1: the element on the right pane's hint page.
    EXPECT_TRUE(hint("hint1"));
    frames(40);
    EXPECT_EQ(used1.count, 1);
    EXPECT_EQ(field()->currentPage(1), "hint1");
    EXPECT_EQ(field()->currentPage(0), "game");
    auto* page = dynamic_cast<LayoutHint1*>(field()->pane(1)->getWidget("hint1"));
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->getElementName().empty());
    // A hint must point at something still to be found, so an element the game has already opened
    // would be wrong here.
    EXPECT_FALSE(opened(page->getElementName()));
    // The search button takes the hint page away again.
    field()->buttonClicked(field()->searchButton(1));
    frames(40);
    EXPECT_EQ(field()->currentPage(1), "game");

    // Hint 2: both sources' groups opened at once.
    EXPECT_TRUE(hint("hint2"));
    frames(2);
    EXPECT_EQ(used2.count, 1);
    EXPECT_TRUE(field()->elementsPane(0)->isVisible());
    EXPECT_TRUE(field()->elementsPane(1)->isVisible());

    // Hint 3: revealed, then made once the panes have settled.
    EXPECT_TRUE(hint("hint3"));
    // The use is counted as soon as the hint is accepted, while the reaction itself still waits in
    // the queue with its callback.
    EXPECT_EQ(used3.count, 1);
    ASSERT_EQ(field()->getRequests().size(), 1u);
    EXPECT_TRUE(field()->getRequests().front().whenAttempted != nullptr);
    ASSERT_TRUE(reach("Reaction")) << app->getNavigation().currentName();
    EXPECT_TRUE(reach("ReactionResult", 600));
}

TEST_F(LandscapeFieldTest, ARevealedReactionTellsOnlyWhenItsAttemptStarted) {
    struct Case {
        bool breakPane;  // the right pane turns to another group before the pair is combined
        int attempted;
        const char* screen;
    };
    // The broken case runs first because it ends on the groups screen, ready for the second one.
    // It puts the right pane on Weather, where Water cannot be combined, so the request ends
    // without an attempt and the callback stays silent.
    for (const Case c : {Case{true, 0, "Groups"}, Case{false, 1, "Reaction"}}) {
        SCOPED_TRACE(c.breakPane);
        int attempted = 0;
        field()->showReaction("Fire", "Primal", "Water", "Primal");
        field()->whenReactionAttempted([&attempted] { ++attempted; });
        if (c.breakPane) field()->elementsPane(1)->setGroup("Weather");
        // Stops at whichever comes first: another screen, an empty queue or 300 frames. The broken
        // case leaves through the empty queue, the other through the change of screen.
        for (int i = 0;
             i < 300 && app->getNavigation().currentName() == "Groups" && !field()->getRequests().empty();
             ++i)
            frames(1);
        frames(5);
        EXPECT_EQ(attempted, c.attempted);
        EXPECT_EQ(app->getNavigation().currentName(), c.screen);
        if (!c.breakPane) EXPECT_TRUE(reach("ReactionResult", 600));
        if (c.breakPane) {
            EXPECT_EQ(field()->getInputBlocker().getParent(), nullptr);
            // Puts the right pane back on the group that the next round expects.
            field()->elementsPane(1)->setGroup("Primal");
            frames(5);
        }
    }
}

// The search button, the hints page and the third hint, in several orders and a few frames apart:
// a pane turned to another page while the pair is revealed holds its grid's reveal still, and the
// reaction waits for it.
TEST_F(LandscapeFieldTest, SearchHintsAndTheThirdHintCloseTogetherLeaveTheScreenFree) {
    EventCounter used3("use_hint_3");
    const std::map<std::string, std::function<void()>> steps = {
        {"search", [this] { field()->buttonClicked(field()->searchButton(0)); }},
        {"hints", [this] { send("right_pane", {"hints", "crossfade2"}); }},
        {"hint3",
         [] {
             std::string kind = "hint3";
             Event event("event_artifact_use_hint", nullptr);
             event.setPayload(&kind);
             EventDispatcher::instance()->dispatch(&event);
         }},
    };
    struct Case {
        std::vector<const char*> order;
        int gap;  // frames between two steps
    };
    std::vector<Case> cases;
    // Four gaps times four orders make 16 cases, played one after another in the same running
    // game. Each therefore has to end with both panes home, which the first assertion of the next
    // round checks.
    for (int gap : {0, 1, 3, 6})
        for (std::vector<const char*> order : {std::vector<const char*>{"search", "hints", "hint3"},
                                               {"hints", "search", "hint3"},
                                               {"search", "hint3", "hints"},
                                               {"hint3", "search", "hints"}})
            cases.push_back({order, gap});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.order[0]) + " " + c.order[1] + " " + c.order[2] + ", " +
                     std::to_string(c.gap) + " frames apart");
        ASSERT_TRUE(field()->isAtHome());
        FlowCommodity* hint3 = app->findCommodity("hint3");
        ASSERT_NE(hint3, nullptr);
        // Every round spends one hint, so the supply is topped up when it is empty. The later
        // comparison with before - 1 also needs at least one, since the count is unsigned.
        if (hint3->count() == 0) hint3->add(1, false);
        const uint32_t before = hint3->count();
        const int usedBefore = used3.count;
        BaseGroupLandscapeGameWidget* revealing = field();
        for (const char* step : c.order) {
            steps.at(step)();
            // A gap of 0 runs no frame at all, so those cases send the three steps within the same
            // frame.
            frames(c.gap);
        }
        ASSERT_EQ(used3.count, usedBefore + 1);
        ASSERT_TRUE(reach("Reaction", 600)) << app->getNavigation().currentName() << ", pages "
                                             << revealing->currentPage(0) << " / " << revealing->currentPage(1);
        EXPECT_EQ(hint3->count(), before - 1);
        EXPECT_EQ(revealing->getInputBlocker().getParent(), nullptr);
        ASSERT_TRUE(reach("ReactionResult", 600));
        // An element the episode grants at once shows its own result next; news for the planet
        // leads there first.
        for (int screens = 0; screens < 3 && app->getNavigation().currentName() == "ReactionResult"; ++screens) {
            CommandDispatcher::instance()->send(Command("back", {}, "cur_layout"));
            for (int i = 0; i < 200 && app->getNavigation().currentName() == "ReactionResult"; ++i) frames(1);
        }
        if (app->getNavigation().currentName() == "Planet") ASSERT_TRUE(fromThePlanetToTheGroups());
        ASSERT_TRUE(reach("Groups")) << app->getNavigation().currentName();
        // Brings the panes back to where the next round starts, then waits until the queue is
        // empty and nothing moves.
        field()->queueGoHome();
        for (int i = 0; i < 300 && (!field()->getRequests().empty() || field()->isBusy()); ++i) frames(1);
        frames(5);
    }
}

// A request that can never be served (a grid whose animation never ends) is dropped once it has
// waited its bound, with a log line, and the screen is given back.
TEST_F(LandscapeFieldTest, ARequestThatCannotBeServedIsDroppedAfterItsBound) {
    int attempted = 0;
    field()->showReaction("Fire", "Primal", "Water", "Primal");
    field()->whenReactionAttempted([&attempted] { ++attempted; });
    Widget* endless = picture(0, "Fire");
    ASSERT_NE(endless, nullptr);
    // An animation that never ends keeps the left pane from settling, so the request can neither
    // run nor finish and has to reach its time limit.
    field()->elementsPane(0)->animations().add(new EffectorImageRotateSin(endless, 1.0f, 1.0f, ofPoint()), true);
    const double frameMs = 16.0;
    // The checks stand about ten frames before and ten after the bound. A bound of 8000 ms, for
    // example, would give 500 frames, with the request still waiting at 490 and gone by 510.
    // Cutting to a whole frame loses less than one, well within that margin.
    const int boundFrames = static_cast<int>(BaseGroupLandscapeGameWidget::kRequestWaitMs / frameMs);
    frames(boundFrames - 10);
    EXPECT_EQ(field()->getRequests().size(), 1u);
    EXPECT_NE(field()->getInputBlocker().getParent(), nullptr);
    // The output is captured just for the 20 frames around the bound, so the line found must come
    // from the dropping itself.
    testing::internal::CaptureStdout();
    frames(20);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(field()->getRequests().empty());
    EXPECT_EQ(field()->getInputBlocker().getParent(), nullptr);
    EXPECT_NE(log.find("dropped"), std::string::npos) << log;
    EXPECT_EQ(attempted, 0);
    EXPECT_EQ(app->getNavigation().currentName(), "Groups");
    // Touches reach the panes again.
    field()->elementsPane(0)->animations().removeAll();
    frames(5);
    tap(centreOf(1, "Water"));
    EXPECT_EQ(field()->selectedPicture(), picture(1, "Water"));
}

TEST_F(LandscapeFieldTest, TheNextEpisodeCommandPlaysTheNextPackage) {
    // The name is fetched before the command, as the expected result. It counts on the fixture
    // having started main_game_1.
    const std::string next = app->getGameFlowRef().getPackageList().getNext("main_game_1");
    ASSERT_FALSE(next.empty());
    EventCounter step("event_step_next_episode");
    EXPECT_TRUE(send("next_episode"));
    frames(60);
    EXPECT_EQ(step.count, 1);
    EXPECT_EQ(app->getGameFlowRef().getCurrentName(), next);
}

TEST_F(LandscapeFieldTest, AGhostElementIsOfferedAtThePriceOfThePurchasesMade) {
    Config* config = uiHost().getConfigStore();
    ASSERT_NE(config, nullptr);
    config->setUInt("price_ghost_elem", 10);
    config->setUInt("ghost_element_unlocks_count", 3);
    EXPECT_EQ(BaseGroupLandscapeGameWidget::ghostPrice(10, 3), 20u);
    struct Case {
        uint32_t unlocks;
        uint32_t factor;
    };
    // The factor rises with every second purchase, through 1, 2 and 3, and is 5 at six purchases,
    // so a base of 7 costs 7 at first, 14 after two, 21 after four and 35 after six.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 2}, Case{4, 3}, Case{5, 3}, Case{6, 5}})
        EXPECT_EQ(BaseGroupLandscapeGameWidget::ghostPrice(7, c.unlocks), 7 * c.factor) << c.unlocks;
    // Opened before the group is shown, so that the grid is laid out with Gust in it. The
    // ghost_time check below makes sure that the picture really is a ghost.
    game->openElement("Gust", 4102444800, false);
    openGroup("Primal", "left");
    BaseElementImage* ghost = picture(0, "Gust");
    ASSERT_NE(ghost, nullptr);
    ASSERT_GT(ghost->getElement()->ghost_time, 0);
    // Pressing a ghost starts no drag; the release offers it.
    const ofPoint at = centreOf(0, "Gust");
    app->touchDown(at);
    frames(1);
    EXPECT_EQ(field()->getDragPicture(), nullptr);
    app->touchUp(at);
    frames(2);
    frames(5);
    JMessageBox* message = nullptr;
    for (const WidgetRef& open : app->getOpenDialogs())
        if (auto* box = dynamic_cast<JMessageBox*>(open.get())) message = box;
    ASSERT_NE(message, nullptr);
    // The base price 10 and the count 3 set in the configuration above give 10 * 2.
    EXPECT_EQ(message->getPriceText(), "20");
    // The translation's one place takes the element's name.
    ASSERT_NE(message->getMessage(), nullptr);
    const std::string& text = message->getMessage()->getText();
    EXPECT_NE(text.find("Gust"), std::string::npos) << text;
    EXPECT_EQ(text.find("%s"), std::string::npos) << text;
}

}  // namespace
