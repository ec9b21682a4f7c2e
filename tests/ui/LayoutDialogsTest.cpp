/*
 * Checks how a root screen treats its dialogs: which one gets touches and wheel turns, where they
 * stand among its children, how the queue shows and closes them, and what the back key does. The
 * fixture makes screen the host's current layout and covers it with the touch probe under, so a
 * touch that no dialog holds back shows up in under->downs. Showing a dialog only links it, so
 * each test keeps its own dialogs alive. Tests that point host.currentLayout at a local layout set
 * it back to screen before they end.
 */
#include <gtest/gtest.h>

#include "foundation/CommandDispatcher.h"
#include "ui/widgets/JButton.h"

#include <memory>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "UiTestSupport.h"
#include "foundation/ObjectFactory.h"
#include "ui/dialogs/Dialog.h"
#include "ui/layouts/Layout.h"

namespace {

// Takes every wheel turn inside it and keeps the points it got.
class WheelProbe : public Widget {
  public:
    // Returning true marks the turn as used, which is what lets screen.mouseWheel report true to
    // the caller.
    bool mouseWheel(const ofPoint& p) override {
        got.push_back(p);
        return true;
    }
    // Holds the wheel arguments as they came, so a mapping applied on the way down would show as a
    // changed value.
    std::vector<ofPoint> got;
};

// A screen that notes the back button it is asked to press.
class BackKeyLayout : public Layout {
  public:
    std::vector<std::string> pressed;

  protected:
    // Replaces the real press, so a test sees which button was chosen while no command is sent.
    void pressBackButton(Widget* button) override { pressed.push_back(button->getName()); }
};

// Members are destroyed in reverse order, so the screen goes before the journal, host and scaler
// declared above it. Dialogs are locals of the test bodies and are gone before all of these.
class LayoutDialogsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ObjectFactory::registerWidgets();
        ObjectFactory::registerEffectors();
    }
    void SetUp() override {
        host.currentLayout = &screen;
        under = own(screen, new TouchProbe("under", ofRectangle(0, 0, 1024, 768)));
    }

    template <class W>
    static W* own(Widget& parent, W* child, int z = kDefaultZOrder) {
        // The owned flag hands the child to its parent, which is why no test deletes what it
        // passes here. The concrete type is returned so that callers can read a probe's records
        // without a cast.
        child->setOwned(true);
        parent.addChild(child, z, true);
        return child;
    }
    // A dialog at rect with a button over all of it.
    std::unique_ptr<JournalDialog> makeDialog(const std::string& name, const ofRectangle& rect) {
        auto dialog = std::make_unique<JournalDialog>(name, &journal);
        dialog->setRect(rect);
        // The button's rectangle is in the dialog's own frame, hence the origin 0,0. For a dialog
        // at 500,100 the screen point 600,150 is 100,50 on the button.
        own(*dialog, new TouchProbe(name + "_button", ofRectangle(0, 0, rect.width, rect.height)));
        return dialog;
    }
    static TouchProbe* buttonOf(Dialog& dialog) {
        // The cast is unchecked and relies on the name that makeDialog builds, so pass only
        // dialogs made there.
        return static_cast<TouchProbe*>(dialog.findChild(dialog.getName() + "_button", false));
    }
    void frame(double ms = 50.0) {
        double dt = ms;
        screen.update(dt);
    }

    ScalerScope scaler{1024, 768};
    FakeUiHost host;
    DialogJournal journal;
    BackKeyLayout screen;
    TouchProbe* under = nullptr;
};

TEST_F(LayoutDialogsTest, OnlyTheTopDialogGetsInputAndHidingItGivesInputBack) {
    auto first = makeDialog("first", ofRectangle(100, 100, 300, 200));
    auto second = makeDialog("second", ofRectangle(500, 100, 300, 200));
    screen.showDialog(first.get(), 0);

    // Outside the dialog, over a screen widget: the dialog is asked, the widget is not.
    EXPECT_FALSE(screen.touchDown({50, 50}));
    EXPECT_EQ(first->touchDowns.size(), 1u);
    EXPECT_TRUE(under->downs.empty());

    screen.showDialog(second.get(), 0);
    EXPECT_TRUE(screen.touchDown({600, 150}));
    EXPECT_EQ(buttonOf(*second)->downs.size(), 1u);
    // The point lies inside the first dialog, which spans x 100 to 400, but outside the second,
    // which starts at x 500. The top dialog alone is asked, so the touch ends there with false.
    EXPECT_FALSE(screen.touchDown({150, 150})) << "the first dialog is below the second";
    EXPECT_TRUE(buttonOf(*first)->downs.empty());
    EXPECT_EQ(screen.getOpenDialogs(), (std::vector<Dialog*>{first.get(), second.get()}));

    screen.hideDialog(second.get(), 0);
    EXPECT_EQ(second->getParent(), nullptr);
    // The same point that was refused above now reaches the first dialog's button, with no call
    // needed to reactivate that dialog.
    EXPECT_TRUE(screen.touchDown({150, 150}));
    EXPECT_EQ(buttonOf(*first)->downs.size(), 1u);

    screen.hideDialog(first.get(), 0);
    EXPECT_TRUE(screen.touchDown({150, 150}));
    EXPECT_EQ(under->downs.size(), 1u);
    EXPECT_TRUE(screen.getOpenDialogs().empty());
}

TEST_F(LayoutDialogsTest, PointsReachTheDialogInItsParentsFrameAndTheWheelUnchanged) {
    // Moves the screen off the origin, so that a point passed on without mapping gives a different
    // result from a mapped one.
    screen.setPositionXY(50, 0);
    auto dialog = makeDialog("box", ofRectangle(100, 100, 200, 100));
    screen.showDialog(dialog.get(), 0);

    // Design x 345 is x 295 on the screen: inside the dialog only once mapped.
    EXPECT_TRUE(screen.touchDown({345, 150}));
    TouchProbe* button = buttonOf(*dialog);
    ASSERT_EQ(button->downs.size(), 1u);
    // Both offsets are taken off: x is 345 - 50 for the screen - 100 for the dialog = 195, and y
    // is 150 - 100 = 50.
    EXPECT_EQ(button->downs[0], ofPoint(195, 50, 0));
    screen.touchMoved({340, 160});
    screen.touchUp({330, 170});
    ASSERT_EQ(button->moves.size(), 1u);
    // Moves and releases go through the same mapping as the press: 340 - 150 = 190 and 160 - 100 =
    // 60.
    EXPECT_EQ(button->moves[0], ofPoint(190, 60, 0));
    ASSERT_EQ(button->ups.size(), 1u);
    EXPECT_EQ(button->ups[0], ofPoint(180, 70, 0));
    EXPECT_TRUE(under->moves.empty());
    EXPECT_TRUE(under->ups.empty());

    // The wheel's hit test uses the pointer the host recorded, in design units.
    host.pointer = {345, 150, 0};
    WheelProbe* wheel = own(*dialog, new WheelProbe);
    wheel->setRect(ofRectangle(0, 0, 200, 100));
    EXPECT_TRUE(screen.mouseWheel({0, -3, 0}));
    EXPECT_EQ(wheel->got, std::vector<ofPoint>{ofPoint(0, -3, 0)});
}

TEST_F(LayoutDialogsTest, AShownDialogIsAChildAtZ2001BetweenZ2000AndZ2002AndIsNotOwned) {
    Widget* low = own(screen, new Widget("low"), 2000);
    Widget* high = own(screen, new Widget("high"), 2002);
    auto dialog = std::make_unique<JournalDialog>("box", &journal);
    screen.showDialog(dialog.get(), 0);

    // Children are listed from low to high z, so the dialog sits between its neighbours although
    // it was added last.
    const std::vector<Widget*> expected = {under, low, dialog.get(), high};
    EXPECT_EQ(screen.getChildren(), expected);
    EXPECT_EQ(dialog->getZOrder(), Layout::kDialogZOrder);
    EXPECT_FALSE(dialog->isOwned());

    // Hiding unlinks without deleting, even a dialog flagged owned; the flag stays.
    dialog->setOwned(true);
    // The unique_ptr still holds the dialog, so a delete in hideDialog would free it twice.
    screen.hideDialog(dialog.get(), 0);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_TRUE(dialog->isOwned());
    EXPECT_EQ(screen.getChildren(), (std::vector<Widget*>{under, low, high}));
}

TEST_F(LayoutDialogsTest, OnlyARootLayoutShowsDialogsAndOnlyItsOwnOpenDialogsAreHidden) {
    Layout outer;
    // This layout has a parent, so it is not a root, and showDialog must leave the dialog unlinked
    // and unlisted.
    auto* inner = own(outer, new Layout);
    auto dialog = std::make_unique<JournalDialog>("box", &journal);
    inner->showDialog(dialog.get(), 0);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_TRUE(inner->getOpenDialogs().empty());
    screen.showDialog(nullptr, 0);
    EXPECT_TRUE(screen.getOpenDialogs().empty());

    // A dialog that lives elsewhere is neither taken nor unlinked.
    Widget elsewhere;
    elsewhere.addChild(dialog.get());
    screen.showDialog(dialog.get(), 0);
    screen.hideDialog(dialog.get(), 0);
    EXPECT_EQ(dialog->getParent(), &elsewhere);
    EXPECT_TRUE(screen.getOpenDialogs().empty());
    // Locals die in reverse order, so elsewhere goes before the dialog. Unlinking first leaves
    // neither with a pointer to the other.
    dialog->removeFromParent();
}

TEST_F(LayoutDialogsTest, TheScreensQueueRunsBeforeItsWidgetsAndADismissalGivesInputBack) {
    host.addFile("box.xml",
                 R"(<Dialog name="box" x="100" y="100" width="300" height="200" animate="EfxAlpha"/>)");
    JournalDialog dialog("box", &journal);
    dialog.setXml("box.xml");
    // Posting does not show the dialog at once. It is still without a parent after the first
    // update and becomes a child of the screen in the second.
    screen.getDialogQueue().postDialog(&dialog, &screen, nullptr, 0);

    frame(100);
    EXPECT_EQ(dialog.getParent(), nullptr);
    frame(100);
    ASSERT_EQ(dialog.getParent(), &screen);
    EXPECT_EQ(dialog.getZOrder(), Layout::kDialogZOrder);
    EXPECT_GT(dialog.getAlpha(), 0.5f) << "shown and then updated in the same frame";

    EXPECT_TRUE(screen.touchDown({10, 10})) << "swallowed while it appears";
    EXPECT_TRUE(under->downs.empty());
    for (int i = 0; i < 3; ++i) frame(100);
    EXPECT_TRUE(dialog.isActive());
    // The answer changes once the dialog is active: a touch outside it returns true during the
    // appearance and false afterwards. In both states the widget below gets nothing.
    EXPECT_FALSE(screen.touchDown({10, 10}));
    EXPECT_TRUE(under->downs.empty());

    dialog.dismiss();
    // Closing is animated as well and runs on the screen's updates, so the dialog is unlinked only
    // after some frames, not inside dismiss().
    for (int i = 0; i < 4; ++i) frame(100);
    EXPECT_EQ(dialog.getParent(), nullptr);
    EXPECT_TRUE(screen.getOpenDialogs().empty());
    EXPECT_TRUE(screen.touchDown({10, 10}));
    EXPECT_EQ(under->downs.size(), 1u);
}

TEST_F(LayoutDialogsTest, ADestroyedScreenLeavesItsDialogsAliveAndUnhooked) {
    auto dialog = std::make_unique<JournalDialog>("box", &journal);
    {
        Layout doomed;
        host.currentLayout = &doomed;
        doomed.getDialogQueue().postDialog(dialog.get(), &doomed, nullptr, 0);
        for (int i = 0; i < 3; ++i) {
            double dt = 50;
            doomed.update(dt);
        }
        ASSERT_EQ(dialog->getParent(), &doomed);
        ASSERT_TRUE(dialog->isActive());
        // Must come before the closing brace, or the host would keep a pointer to a destroyed
        // layout.
        host.currentLayout = &screen;
    }
    EXPECT_EQ(dialog->getParent(), nullptr);
    // The layout's destructor has to clear the manager as well as the parent, because the dialog
    // outlives both. The dismiss() below would otherwise work through a dangling pointer.
    EXPECT_EQ(dialog->getManager(), nullptr);
    dialog->dismiss();
    EXPECT_TRUE(dialog->isClosing());
}

TEST_F(LayoutDialogsTest, TheBackKeyPressesBackMainElseBackAndAsksToLeaveWithoutOrOnTheMainMenu) {
    struct Case {
        std::vector<std::string> buttons;  // each inside a panel, in this order
        std::string registryName;
        std::vector<std::string> pressed;
        int confirmations;
    };
    // In the third row back_main wins although back was added first, so the name decides and not
    // the order. In the fourth the main menu presses its back button and still asks for
    // confirmation.
    const Case cases[] = {
        {{}, "Groups", {}, 1},
        {{"back"}, "Groups", {"back"}, 0},
        {{"back", "back_main"}, "Groups", {"back_main"}, 0},
        {{"back"}, "MainMenu", {"back"}, 1},
        {{}, "MainMenu", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.registryName + " with " + std::to_string(c.buttons.size()) + " buttons");
        BackKeyLayout layout;
        layout.setRegistryName(c.registryName);
        // A plain widget of that name is no button.
        own(layout, new Widget("back_main"));
        for (const std::string& name : c.buttons) {
            // The button sits one level down, so a search of the screen's direct children alone
            // would miss it.
            Widget* panel = own(layout, new Widget("panel"));
            auto* button = new JButton();
            button->setName(name);
            own(*panel, button);
        }
        host.currentLayout = &layout;
        // The host is shared by all cases, so its count starts again at zero for each.
        host.exitConfirmations = 0;
        layout.onBackKey();
        EXPECT_EQ(layout.pressed, c.pressed);
        EXPECT_EQ(host.exitConfirmations, c.confirmations);
    }
    host.currentLayout = &screen;
}

// Records the commands sent to it.
struct CommandProbe : CommandHandler {
    bool handleCommand(const std::string& cmd, const std::vector<std::string>&) override {
        commands.push_back(cmd);
        return true;
    }
    std::vector<std::string> commands;
};

TEST_F(LayoutDialogsTest, TheBackKeyPressesTheButtonAsATapWould) {
    CommandProbe probe;
    // The slot name matches the third argument of addCommand below, which is how the button's
    // command finds this probe.
    CommandDispatcher::instance()->handlerSlot("test_back") = &probe;
    // A plain Layout, not BackKeyLayout, so the real press runs and the command is sent.
    Layout layout;
    auto* button = new JButton();
    button->setName("back");
    button->addCommand("go_back", {}, "test_back");
    own(layout, button);
    host.currentLayout = &layout;
    layout.onBackKey();
    EXPECT_EQ(probe.commands, (std::vector<std::string>{"go_back"}));
    // The dispatcher outlives this test while the probe is a local, so the slot must be emptied
    // before the probe is destroyed.
    CommandDispatcher::instance()->removeHandler("test_back", &probe);
    host.currentLayout = &screen;
}

}  // namespace
