// The tab row read from layout XML: the first tab selected at refresh, taps moving the selection,
// other children left alone, and a second refresh.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/ObjectFactory.h"
#include "ui/UiTestSupport.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/TabWidget.h"

namespace {

// Counts the clicks of buttons by the interaction event each click posts.
class ClickLog : public EventListener {
  public:
    ClickLog() { EventDispatcher::instance()->addListener(event_names::kEUserInteraction, this); }
    bool onEvent(Event* event) override {
        if (const auto* button = static_cast<const JButton*>(event->sender))
            clicks.push_back(button->getName());
        return false;
    }
    std::vector<std::string> clicks;
};

// Three tabs 100 wide at x 0, 200 and 300, and an image between the first two.
const char kScreen[] = R"(<Widget>
  <TabWidget name="tabs" x="50" y="10" width="400" height="50">
    <Button name="t1" x="0" y="0" width="100" height="50"/>
    <Image name="gap" x="100" y="0" width="100" height="50"/>
    <Button name="t2" x="200" y="0" width="100" height="50"/>
    <Button name="t3" x="300" y="0" width="100" height="50"/>
  </TabWidget>
</Widget>)";

class TabWidgetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ObjectFactory::registerWidgets();
        host.addFile("screens/tabs.xml", kScreen);
        Widget::loadXmlFile(&root, "screens/tabs.xml");
        tabs = dynamic_cast<TabWidget*>(root.findChild("tabs", false));
        ASSERT_NE(tabs, nullptr);
        for (const char* name : {"t1", "t2", "t3"})
            buttons.push_back(dynamic_cast<JButton*>(tabs->findChild(name, false)));
        for (JButton* b : buttons) ASSERT_NE(b, nullptr);
    }

    // A tap in the screen's coordinates.
    void tap(float x, float y) {
        root.touchDown(ofPoint(x, y));
        root.touchUp(ofPoint(x, y));
    }

    // Only the tab at index is selected: disabled in the "selected" state, the others enabled and
    // normal.
    void expectSelected(size_t index) {
        for (size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->isEnabled(), i != index) << buttons[i]->getName();
            EXPECT_EQ(buttons[i]->getState(), i == index ? "selected" : "") << buttons[i]->getName();
        }
    }

    ScalerScope scaler{1024, 768};
    FakeUiHost host;
    ClickLog log;
    Widget root;
    TabWidget* tabs = nullptr;
    std::vector<JButton*> buttons;
};

TEST_F(TabWidgetTest, RefreshTakesTheButtonsAsTabsAndSelectsTheFirstByClickingIt) {
    root.refresh();
    EXPECT_EQ(tabs->getTabs(), buttons);
    expectSelected(0);
    EXPECT_EQ(log.clicks, (std::vector<std::string>{"t1"}));
    // The selected tab ignores taps.
    tap(100, 35);
    EXPECT_EQ(log.clicks.size(), 1u);
}

TEST_F(TabWidgetTest, TappingATabSelectsItAndFreesTheOthers) {
    root.refresh();
    tap(400, 35);  // the third tab
    expectSelected(2);
    tap(100, 35);
    expectSelected(0);
    EXPECT_EQ(log.clicks, (std::vector<std::string>{"t1", "t3", "t1"}));
}

TEST_F(TabWidgetTest, AChildThatIsNoButtonIsNoTab) {
    root.refresh();
    tap(400, 35);
    auto* gap = tabs->findChild("gap", false);
    const uint32_t colour = gap->getColor();
    tap(200, 35);  // on the image: nothing changes
    expectSelected(2);
    EXPECT_EQ(gap->getColor(), colour);
    EXPECT_TRUE(gap->isVisible());
}

TEST_F(TabWidgetTest, ASecondRefreshKeepsEachTabOnceAndSelectsTheFirstAgain) {
    root.refresh();
    tap(300, 35);  // the second tab
    root.refresh();
    EXPECT_EQ(tabs->getTabs(), buttons);
    expectSelected(0);
    EXPECT_EQ(log.clicks, (std::vector<std::string>{"t1", "t2", "t1"}));
    // With the first tab still selected, a refresh taps it in vain.
    root.refresh();
    EXPECT_EQ(log.clicks.size(), 3u);
    expectSelected(0);
}

TEST_F(TabWidgetTest, ARemovedTabDropsOutOfTheSelection) {
    root.refresh();
    tabs->removeChild(buttons[1]);  // owned: deleted
    buttons.erase(buttons.begin() + 1);
    tap(400, 35);
    EXPECT_EQ(tabs->getTabs(), buttons);
    expectSelected(1);
}

}  // namespace
