// The reaction log gives back exactly the notification icons its items took from the image cache.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ProgressServices.h"
#include "screens/widgets/ReactionLogWidget.h"
#include "ui/ImageWidgetSupport.h"

namespace {

// A notification log in memory whose entries the fixture fills directly.
class Notes : public NotificationLog {
  public:
    void addNotification(const NotificationInfo& info) override { entries.push_back(info); }
    std::vector<NotificationInfo> getNotifications() const override { return entries; }
    std::vector<NotificationInfo> entries;
};

class ReactionLogIconsTest : public ImageWidgetTest {
  protected:
    void SetUp() override {
        ImageWidgetTest::SetUp();
        picture("icons/bell.png", 20, 10);
        // Just the bell has a picture behind it, so one build of the log can add one reference to
        // it at most.
        for (const char* icon : {"icons/bell.png", "icons/none.png", ""}) {
            NotificationInfo info;
            info.message = "NOTE";
            info.icon = icon;
            notes.entries.push_back(info);
        }
        setNotificationLog(&notes);
    }
    void TearDown() override {
        // The log is registered as a plain pointer to a member of this fixture, so it is taken
        // back before that member is destroyed.
        setNotificationLog(nullptr);
        ImageWidgetTest::TearDown();
    }

    // Both layouts are stored under the same path. The one without a slot named "1" leaves an item
    // nowhere to put its icon, so no icon may be taken for it.
    std::unique_ptr<ReactionLogWidget> log(bool withIconSlot) {
        host.addFile("screens/note.xml", withIconSlot ? R"(<Widget width="200" height="40">
              <Image name="1" width="40" height="40"/><Text name="2" x="50" width="100" height="40"/></Widget>)"
                                                      : R"(<Widget width="200" height="40"/>)");
        return make<ReactionLogWidget>(
            R"(<ReactionLogWidget width="200" height="100" notification_item_xml="note.xml"/>)");
    }

    Notes notes;
};

TEST_F(ReactionLogIconsTest, OnlyTheIconsTheItemsTookAreGivenBack) {
    // This reference stays through both rounds, so the count rests at 1. An icon given back once
    // too often would show as 0.
    ScalingImage* held = manager->getImage("icons/bell.png");  // another holder
    ASSERT_NE(held, nullptr);
    for (const bool withIconSlot : {true, false}) {
        SCOPED_TRACE(withIconSlot ? "with an icon slot" : "without an icon slot");
        auto widget = log(withIconSlot);
        ASSERT_NE(widget, nullptr);
        widget->refresh();
        EXPECT_EQ(refs("icons/bell.png"), withIconSlot ? 2u : 1u);
        widget->refresh();  // a rebuild gives the old items' icons back first
        EXPECT_EQ(refs("icons/bell.png"), withIconSlot ? 2u : 1u);
        widget->unloadResources();
        EXPECT_EQ(refs("icons/bell.png"), 1u);
        EXPECT_TRUE(widget->getAcquiredIcons().empty());
        // The next round stores a different layout under the same path, which a cached copy of
        // this one would hide.
        Widget::clearXmlCache();
    }
    // Returns the reference taken at the start of the test.
    manager->releaseImage("icons/bell.png");
}

TEST_F(ReactionLogIconsTest, AnIconFitsItsSlotKeepingItsShape) {
    auto widget = log(true);
    ASSERT_NE(widget, nullptr);
    widget->refresh();
    Widget* icon = widget->getContent()->getChildren().front()->findChild("1", true);
    // The 20x10 bell grows by 2 to the slot's width of 40 and becomes 20 high; the spare 20 is
    // split, which puts it at y = 10.
    EXPECT_RECT(icon->getRect(), ofRectangle(0, 10, 40, 20));
    widget->unloadResources();
}

}  // namespace
