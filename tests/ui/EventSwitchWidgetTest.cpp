// The event switch read from layout XML: cases posting their groups, the switch and its control
// event, the "enable" attribute, replaced cases and groups, and events that lead back to it.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "foundation/ObjectFactory.h"
#include "ui/UiTestSupport.h"
#include "ui/widgets/EventSwitchWidget.h"

namespace {

// Records, in order, the events of the names it listens to: "name", or "name:N" with the JSON
// payload's member "n".
class Recorder : public EventListener {
  public:
    // Subscribes one object under every name, so the events of all names land in a single list in
    // the order they arrive.
    explicit Recorder(const std::vector<std::string>& names) {
        for (const std::string& name : names) EventDispatcher::instance()->addListener(name, this);
    }
    bool onEvent(Event* event) override {
        // The name is copied into the line because a posted event is a local of the function that
        // sends it, and is gone by the time a test reads the list.
        std::string line(event->name);
        if (const auto* json = dynamic_cast<const JEvent*>(event);
            json != nullptr && json->document() != nullptr)
            if (const JsonNode n = json->document()->find("n"); !n.isNull())
                line += ":" + jsonValueToText(n, "");
        lines.push_back(line);
        // Kept only to be compared with the switch's address; it is never dereferenced.
        senders.push_back(event->sender);
        return false;
    }
    std::vector<std::string> lines;
    std::vector<const void*> senders;
};

class EventSwitchWidgetTest : public ::testing::Test {
  protected:
    void SetUp() override { ObjectFactory::registerWidgets(); }

    // Loads a screen holding the switch described by attributes and body, refreshes it and gives
    // the switch.
    EventSwitchWidget* load(const std::string& attributes, const std::string& body) {
        host.addFile("screens/switch.xml", "<Widget><EventSwitchWidget name=\"switch\" " + attributes + ">" +
                                               body + "</EventSwitchWidget></Widget>");
        Widget::clearXmlCache();  // each call reads the file afresh
        // Replaces the screen of an earlier load, so a switch pointer from that load must not be
        // used after this line.
        root = std::make_unique<Widget>();
        Widget::loadXmlFile(root.get(), "screens/switch.xml");
        // The switch subscribes at its first refresh; without this call the events a test posts
        // would pass it by.
        root->refresh();
        // The cast gives null when the child is missing or is of another class.
        return dynamic_cast<EventSwitchWidget*>(root->findChild("switch", false));
    }

    // The event can live on the stack because dispatch calls the listeners before it returns. That
    // also lets a test check the outcome directly after posting. The default payload is an empty
    // object, which is not the same as an event with no payload.
    static void post(const std::string& name, const std::string& json = "{}") {
        JEvent event(name, json);
        EventDispatcher::instance()->dispatch(&event);
    }

    ScalerScope scaler{1024, 768};
    FakeUiHost host;
    // Declared last and so destroyed first, while the host and the scaler still exist.
    std::unique_ptr<Widget> root;
};

// Two names lead to the same group, and the third names a group that is not defined. The first
// event of the group carries a payload and the second has none, so the recorder shows "sw_first:1"
// and then "sw_second".
const char kTwoCases[] = R"(
  <Case id="sw_go" group="pair"/>
  <Case id="sw_also" group="pair"/>
  <Case id="sw_nowhere" group="missing"/>
  <Group id="pair">
    <Event id="sw_first">{"n":1}</Event>
    <Event id="sw_second"/>
  </Group>)";

TEST_F(EventSwitchWidgetTest, ACasePostsItsGroupInOrderForEitherNameAndConsumesNothing) {
    EventSwitchWidget* sw = load(R"(enable="1")", kTwoCases);
    ASSERT_NE(sw, nullptr);
    Recorder posted({"sw_first", "sw_second"});
    Recorder later({"sw_go"});  // subscribed after the switch: still called

    post("sw_go");
    post("sw_also");
    post("sw_nowhere");
    const std::vector<std::string> pair = {"sw_first:1", "sw_second"};
    // Two posts of a group of two give four lines. The post of "sw_nowhere" adds none: a case
    // without its group posts nothing.
    EXPECT_EQ(posted.lines, (std::vector<std::string>{pair[0], pair[1], pair[0], pair[1]}));
    // The switch names itself as the sender of what it posts.
    for (const void* sender : posted.senders) EXPECT_EQ(sender, sw);
    EXPECT_EQ(later.lines.size(), 1u);
}

TEST_F(EventSwitchWidgetTest, SwitchedOffItIgnoresCasesButObeysItsControlEvent) {
    // There is no enable attribute, so the switch starts off and only the control event can turn
    // it on.
    EventSwitchWidget* sw = load(R"(event="sw_control")", kTwoCases);
    ASSERT_NE(sw, nullptr);
    Recorder posted({"sw_first"});

    post("sw_go");
    EXPECT_TRUE(posted.lines.empty());
    post("sw_control", R"({"enable":true})");
    post("sw_go");
    EXPECT_EQ(posted.lines.size(), 1u);
    post("sw_control", R"({"enable":false})");
    // The count below stays at 1: the "sw_go" posted after switching off adds nothing to the one
    // that got through.
    post("sw_go");
    EXPECT_EQ(posted.lines.size(), 1u);
}

TEST_F(EventSwitchWidgetTest, OnlyTheBooleanTrueSwitchesOn) {
    struct Case {
        const char* json;
        bool on;
    };
    const Case cases[] = {
        {R"({"enable":true})", true},
        {R"({"enable":1})", false},
        {R"({"enable":"true"})", false},
        {R"({"enable":false})", false},
        {"{}", false},
        {R"({"other":true})", false},
    };
    for (const Case& c : cases) {
        // Each payload is tried from both starting states. Starting on shows that a payload such
        // as {"enable":1} really turns the switch off and is not just ignored; starting off shows
        // that true turns it on.
        for (const char* start : {"enable=\"1\"", "enable=\"0\""}) {
            EventSwitchWidget* sw = load(std::string("event=\"sw_control\" ") + start, "");
            ASSERT_NE(sw, nullptr);
            post("sw_control", c.json);
            EXPECT_EQ(sw->isSwitchedOn(), c.on) << c.json << " from " << start;
        }
    }
    // An event without a JSON payload switches off too.
    EventSwitchWidget* sw = load(R"(event="sw_control" enable="1")", "");
    Event plain(std::string("sw_control"));
    EventDispatcher::instance()->dispatch(&plain);
    EXPECT_FALSE(sw->isSwitchedOn());
}

TEST_F(EventSwitchWidgetTest, EnableAttributeIsReadAsAWholeNumber) {
    struct Case {
        const char* attributes;
        bool on;
    };
    // Any number but zero is on, negative ones too. The leading number counts: "3 cats" gives 3,
    // while "true" has no digits and gives 0.
    const Case cases[] = {
        {"", false},
        {R"(enable="0")", false},
        {R"(enable="2")", true},
        {R"(enable="-1")", true},
        {R"(enable="true")", false},
        {R"(enable="3 cats")", true},
    };
    for (const Case& c : cases) {
        EventSwitchWidget* sw = load(c.attributes, "");
        ASSERT_NE(sw, nullptr);
        EXPECT_EQ(sw->isSwitchedOn(), c.on) << c.attributes;
    }
}

TEST_F(EventSwitchWidgetTest, ALaterCaseOrGroupWithTheSameIdReplacesTheEarlier) {
    // Three rules meet here. The second "sw_go" case wins, so group "new" is used and not "old".
    // The second "new" group replaces the first and does not add to it, or "sw_old" would be seen
    // as well. The case with the empty id must not disturb the others.
    load(R"(enable="1")", R"(
      <Case id="sw_go" group="old"/>
      <Case id="sw_go" group="new"/>
      <Case id="" group="old"/>
      <Group id="old"><Event id="sw_old"/></Group>
      <Group id="new"><Event id="sw_old"/></Group>
      <Group id="new"><Event id="sw_new"/></Group>)");
    Recorder posted({"sw_old", "sw_new"});
    post("sw_go");
    EXPECT_EQ(posted.lines, (std::vector<std::string>{"sw_new"}));
}

TEST_F(EventSwitchWidgetTest, AControlEventThatIsAlsoACaseActsOnTheOldSwitchFirst) {
    EventSwitchWidget* sw = load(R"(event="sw_toggle")", R"(
      <Case id="sw_toggle" group="g"/>
      <Group id="g"><Event id="sw_first"/></Group>)");
    Recorder posted({"sw_first"});
    // The switch is still off when it looks up the case, so nothing is posted; only then does the
    // control part turn it on.
    post("sw_toggle", R"({"enable":true})");
    EXPECT_TRUE(posted.lines.empty());
    EXPECT_TRUE(sw->isSwitchedOn());
    // Now the case is looked up with the switch on, so "sw_first" goes out once before the same
    // event turns it off.
    post("sw_toggle", R"({"enable":false})");
    EXPECT_EQ(posted.lines.size(), 1u);
    EXPECT_FALSE(sw->isSwitchedOn());
}

TEST_F(EventSwitchWidgetTest, EventsLeadingBackToTheSwitchAreLoggedAndNotPostedAgain) {
    // "sw_ping" posts "sw_pong", which posts "sw_ping" again; "sw_self" posts itself.
    load(R"(enable="1")", R"(
      <Case id="sw_ping" group="ping"/>
      <Case id="sw_pong" group="pong"/>
      <Case id="sw_self" group="self"/>
      <Group id="ping"><Event id="sw_pong"/><Event id="sw_after"/></Group>
      <Group id="pong"><Event id="sw_ping"/></Group>
      <Group id="self"><Event id="sw_self"/></Group>)");
    // Must be created after load: the expected order relies on the switch having subscribed first.
    Recorder seen({"sw_ping", "sw_pong", "sw_self", "sw_after"});

    for (int round = 0; round < 2; ++round) {  // the second round shows the guard is released
        seen.lines.clear();
        // Captured afresh in each round, so a log line of the first round cannot satisfy the
        // checks of the second.
        testing::internal::CaptureStdout();
        // The switch posts "sw_pong" and "sw_after" while it is still handling "sw_ping", so the
        // recorder gets the outer "sw_ping" as the third line.
        post("sw_ping");
        // Gives two lines: the copy posted by the switch arrives first, from inside its handling,
        // and then the one posted here.
        post("sw_self");
        const std::string log = testing::internal::GetCapturedStdout();
        // The switch hears each event before the recorder. The nested "sw_pong" is blocked, so its
        // group never posts "sw_ping" a second time; the rest of the outer group still goes out.
        EXPECT_EQ(seen.lines,
                  (std::vector<std::string>{"sw_pong", "sw_after", "sw_ping", "sw_self", "sw_self"}));
        EXPECT_NE(log.find("sw_pong"), std::string::npos) << log;
        EXPECT_NE(log.find("sw_self"), std::string::npos) << log;
    }
}

TEST_F(EventSwitchWidgetTest, ListensFromItsFirstRefreshOnceAndNotAfterItIsGone) {
    TiXmlDocument document;
    document.Parse(R"(<EventSwitchWidget enable="1"><Case id="sw_go" group="g"/>
        <Group id="g"><Event id="sw_first"/></Group></EventSwitchWidget>)");
    // Made by the factory and loaded by hand, because the fixture's load refreshes at once and the
    // time between loading and refreshing is what is tested here.
    std::unique_ptr<Widget> made(ObjectFactory::instance()->create<Widget>("EventSwitchWidget"));
    ASSERT_NE(dynamic_cast<EventSwitchWidget*>(made.get()), nullptr);
    made->load("screens/switch.xml", document.RootElement());
    Recorder posted({"sw_first"});

    post("sw_go");
    EXPECT_TRUE(posted.lines.empty());
    made->refresh();
    // The second refresh must not subscribe again, or the single post below would give two lines.
    made->refresh();
    post("sw_go");
    EXPECT_EQ(posted.lines.size(), 1u);
    // Destroying the widget has to end its subscription, or the dispatcher would call into a dead
    // object at the next post.
    made.reset();
    post("sw_go");
    EXPECT_EQ(posted.lines.size(), 1u);
}

}  // namespace
