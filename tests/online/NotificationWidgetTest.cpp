/*
 * Drives the notification banner frame by frame against a log kept in memory. Each test adds
 * entries, posts the event by which the screen allows banners, and advances time by handing
 * milliseconds to update. Results are read from the widget's current entry, its children, the
 * shown flags of the log and the number of announcements. The UI host, the current log and the
 * event listener are registered globally, so the Banner fixture sets them up when built and
 * withdraws them when destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "online/NotificationMng.h"
#include "online/NotificationWidget.h"
#include "ui/UiHost.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Label.h"

namespace {

class DialogHost : public UiHost {
  public:
    bool isDialogBusy() const override { return busy; }
    bool busy = false;
};

// Counts the banner's "show_achi" announcements.
class Announcements : public EventListener {
  public:
    Announcements() { EventDispatcher::instance()->addListener("show_achi", this); }
    // The dispatcher was given the address of this object, so it must let go of it here; otherwise
    // a later test's event would reach a destroyed listener.
    ~Announcements() override { EventDispatcher::instance()->removeListenerFromAll(this); }
    bool onEvent(Event* event) override {
        // userData is untyped, so the cast relies on show_achi carrying a vector of strings. A
        // payload other than the single item play is not counted.
        auto* payload = static_cast<std::vector<std::string>*>(event->userData);
        if (payload != nullptr && *payload == std::vector<std::string>{"play"}) ++count;
        return false;
    }
    int count = 0;
};

void post(const char* name) {
    // The event is a local object, so the listeners have to be finished with it when dispatch
    // returns.
    Event event(name);
    EventDispatcher::instance()->dispatch(&event);
}

// A banner with its three children on a log kept in memory.
struct Banner {
    DialogHost host;
    // Keeps the replaced host for the destructor to put back. Members are built in the order of
    // their declaration, so the host is in place, and save exists, before the log and the widget
    // are made.
    UiHost* previousHost = setUiHost(&host);
    std::string save;
    NotificationMng log{services()};
    NotificationWidget widget;
    JButton* clicker = new JButton();
    Label* msg = new Label();
    JImage* icon = new JImage();
    Announcements announcements;

    Banner() {
        setCurrentNotificationMng(&log);
        clicker->setName("clicker");
        msg->setName("msg");
        icon->setName("icon");
        // The fixture does not delete the three children; the owned flag leaves that to the widget
        // they are added to.
        for (Widget* child : std::initializer_list<Widget*>{clicker, msg, icon}) child->setOwned(true);
        widget.addChild(clicker);
        widget.addChild(msg);
        widget.addChild(icon);
        widget.refresh();
    }
    ~Banner() {
        // The body of the destructor runs before the members are destroyed, so both globals are
        // reset while the log and the host still exist.
        setCurrentNotificationMng(nullptr);
        setUiHost(previousHost);
    }
    NotificationMngServices services() {
        NotificationMngServices s;
        // Reading the save and the dictionary is left unset, so the log starts empty and holds
        // just the entries of the test.
        s.writeSave = [this](const std::string& text) {
            save = text;
            return true;
        };
        s.clock = [] { return int64_t{100}; };
        return s;
    }
    void frame(double ms) { widget.update(ms); }
};

TEST(NotificationWidget, ShowsNothingUntilTheScreenAllowsBanners) {
    Banner b;
    b.log.addNotification(NotificationInfo("ACH_FIRST", "", "layout", "Achievements"));
    // Without permission the frame must leave the entry waiting in the log, as it is the one shown
    // after the event.
    b.frame(16);
    EXPECT_EQ(b.widget.getCurrent(), nullptr);
    post("e_notification_can_show");
    b.frame(16);
    ASSERT_NE(b.widget.getCurrent(), nullptr);
    EXPECT_EQ(b.announcements.count, 1);
    EXPECT_EQ(b.msg->getText(), "ACH_FIRST");
    ASSERT_EQ(b.clicker->getClickCommands().size(), 1u);
    EXPECT_EQ(b.clicker->getClickCommands()[0].cmd, "layout");
    EXPECT_EQ(b.clicker->getClickCommands()[0].params, (std::vector<std::string>{"Achievements"}));
    EXPECT_FALSE(b.icon->isVisible()) << "no picture: the icon is hidden";
    // Every refresh asks the screen again.
    b.widget.refresh();
    EXPECT_FALSE(b.widget.canShow());
}

TEST(NotificationWidget, MarksTheEntryShownAfterHalfASecond) {
    Banner b;
    b.log.addNotification(NotificationInfo("A", "", "", ""));
    post("e_notification_can_show");
    b.frame(16);
    ASSERT_TRUE(b.widget.isShowing());
    // Still below half a second even if the first frame counts: 16 + 480 = 496 ms. The 25 ms that
    // follow pass the limit either way, with 505 or 521 ms.
    b.frame(480);
    EXPECT_FALSE(b.log.getNotifications()[0].shown) << "0.48 s";
    b.frame(25);
    EXPECT_TRUE(b.log.getNotifications()[0].shown);
    EXPECT_NE(b.save.find("<Shown>1</Shown>"), std::string::npos) << "marking shown saves";
    EXPECT_TRUE(b.clicker->getClickCommands().empty()) << "an entry without a command leaves none";
}

TEST(NotificationWidget, LeavingTheScreenEarlyShowsTheEntryAgainLater) {
    Banner b;
    b.log.addNotification(NotificationInfo("A", "", "", ""));
    post("e_notification_can_show");
    b.frame(16);
    // 16 + 300 ms stays under half a second, so the entry is not yet marked shown when the widget
    // lets go of it.
    b.frame(300);
    b.widget.unloadResources();
    EXPECT_EQ(b.widget.getCurrent(), nullptr);
    EXPECT_FALSE(b.log.getNotifications()[0].shown);
    b.widget.refresh();
    // The refresh withdrew the permission, so the event is needed a second time. The banner then
    // starts over with A and announces it again, which makes two announcements.
    post("e_notification_can_show");
    b.frame(16);
    ASSERT_NE(b.widget.getCurrent(), nullptr);
    EXPECT_EQ(b.widget.getCurrent()->message, "A");
    EXPECT_EQ(b.announcements.count, 2);
}

TEST(NotificationWidget, SecondEntryWaitsForTheAnimationEnd) {
    Banner b;
    b.log.addNotification(NotificationInfo("A", "", "", ""));
    b.log.addNotification(NotificationInfo("B", "", "", ""));
    post("e_notification_can_show");
    b.frame(16);
    // Long enough to mark A shown in the log, so from here on B is the first unshown entry, but
    // the banner does not move on to it yet.
    b.frame(600);
    ASSERT_NE(b.widget.getCurrent(), nullptr);
    EXPECT_EQ(b.widget.getCurrent()->message, "A") << "kept until its animation ends";
    b.frame(600);
    EXPECT_EQ(b.announcements.count, 1);
    // Time alone does not bring up B, as the frames before this show. The end of the animation
    // frees the banner, and the next frame takes the next entry.
    post("event_achievement_animation_end");
    b.frame(16);
    ASSERT_NE(b.widget.getCurrent(), nullptr);
    EXPECT_EQ(b.widget.getCurrent()->message, "B");
    EXPECT_EQ(b.msg->getText(), "B");
    EXPECT_EQ(b.announcements.count, 2);
}

TEST(NotificationWidget, WaitsWhileADialogIsUpOrQueued) {
    struct Case {
        const char* name;
        bool queued;
        const char* show;
        const char* hide;
    };
    // Two separate signs hold the banner back, the host's busy flag and the dialog events. Each
    // row raises one of them, so each is seen to be enough by itself; a null name posts nothing.
    const Case cases[] = {
        {"box waiting in the queue", true, nullptr, nullptr},
        {"box on screen", false, "e_dialog_show", "e_dialog_hide"},
    };
    for (const Case& c : cases) {
        Banner b;
        b.log.addNotification(NotificationInfo("A", "", "", ""));
        b.host.busy = c.queued;
        if (c.show != nullptr) post(c.show);
        post("e_notification_can_show");
        b.frame(16);
        b.frame(16);
        EXPECT_EQ(b.widget.getCurrent(), nullptr) << c.name;
        // The permission given while the box was in the way is kept: it is not posted again before
        // the frame that shows the entry.
        b.host.busy = false;
        if (c.hide != nullptr) post(c.hide);
        b.frame(16);
        EXPECT_NE(b.widget.getCurrent(), nullptr) << c.name << ": shown once the box has gone";
    }
}

}  // namespace
