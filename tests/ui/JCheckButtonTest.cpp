// Check and radio buttons read from layout XML: the four states and their look, confirmation and
// undo by the delegate, read-only buttons, buttons without a delegate, and radio exclusion within a
// layout and group.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "foundation/ObjectFactory.h"
#include "ui/UiTestSupport.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/JCheckButton.h"

namespace {

// Keeps every request and its callback; the test answers when it likes.
class HoldingDelegate : public JCheckButtonDelegate {
  public:
    // Only records the request, so a tap leaves the button pending until the test answers; this
    // makes the pending states 1 and 3 observable. Both vectors grow together, so the same index
    // names a button and its callback.
    void checkButtonChanging(JCheckButton* button, std::function<void(bool)> confirm) override {
        asked.push_back(button);
        answers.push_back(std::move(confirm));
    }
    // Answers the newest request. The callback stays in the list, so a second call would run the
    // same one again. The assertion ends only this helper, not the test that called it, which is
    // why some tests check the number of requests themselves first.
    void answerLast(bool accept) {
        ASSERT_FALSE(answers.empty());
        answers.back()(accept);
    }
    std::vector<JCheckButton*> asked;
    std::vector<std::function<void(bool)>> answers;
};

class ClickedDelegate : public JButtonDelegate {
  public:
    void buttonClicked(JButton* button) override { clicked.push_back(button); }
    std::vector<JButton*> clicked;
};

// The radio change events and the interaction events that clicks post.
class EventLog : public EventListener {
  public:
    // The texts are copied into strings, so an entry stays readable after the event has been
    // dispatched. The sender is kept only to compare addresses.
    struct Change {
        std::string layout, group, name;
        int state;
        const void* sender;
    };
    EventLog() {
        EventDispatcher::instance()->addListener(event_names::kEventRadioButtonChange, this);
        EventDispatcher::instance()->addListener(event_names::kEUserInteraction, this);
    }
    // Both branches return false, so the log does not consume the event. The last test counts on
    // that, because it expects the whole dispatch to return false while this log is listening too.
    bool onEvent(Event* event) override {
        // Interactions are only counted. Whatever else arrives is taken for a radio change and
        // cast to JEvent without a check, so listening to a third event name would need a branch
        // of its own.
        if (event->name == event_names::kEUserInteraction) {
            ++interactions;
            return false;
        }
        const JsonDocument* doc = static_cast<JEvent*>(event)->document();
        changes.push_back({doc->find("layout").asString(), doc->find("group").asString(),
                           doc->find("name").asString(), doc->find("state").asInt(), event->sender});
        return false;
    }
    std::vector<Change> changes;
    int interactions = 0;
};

// Buttons 100 x 40 in a row at y 0: check buttons "c" and "plain" (without children), a read-only
// one, and radio buttons in the layouts "L" (explicit or current) and "M" and the groups "g" and
// "h". Each button's centre is at x = 50 + 100 * column.
const char kScreen[] = R"(<Widget>
  <CheckButton name="c" x="0" y="0" width="100" height="40">
    <Widget name="on" x="0" y="0" width="100" height="40"/>
    <Widget name="off" x="0" y="0" width="100" height="40"/>
  </CheckButton>
  <CheckButton name="plain" x="100" y="0" width="100" height="40"/>
  <CheckButton name="ro" x="200" y="0" width="100" height="40" read_only="true">
    <Widget name="on"/>
    <Widget name="off"/>
    <Button name="inner" x="0" y="0" width="100" height="40"/>
  </CheckButton>
  <RadioButton name="a1" x="300" y="0" width="100" height="40" layout="L" group="g">
    <Widget name="on"/>
    <Widget name="off"/>
  </RadioButton>
  <RadioButton name="a2" x="400" y="0" width="100" height="40" layout="L" group="g">
    <Widget name="on"/>
    <Widget name="off"/>
  </RadioButton>
  <RadioButton name="cur" x="500" y="0" width="100" height="40" group="g"/>
  <RadioButton name="other_group" x="600" y="0" width="100" height="40" layout="L" group="h"/>
  <RadioButton name="other_layout" x="700" y="0" width="100" height="40" layout="M" group="g"/>
</Widget>)";

// GoogleTest builds a new fixture for each test, so the tests start with their own screen, with
// the settled check button "c" in state 2, and with an empty log.
class JCheckButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ObjectFactory::registerWidgets();
        // The current layout is set before the XML is loaded, because the radio button "cur" names
        // no layout and takes its scope "L" from this one.
        current.setRegistryName("L");
        host.currentLayout = &current;
        host.addFile("screens/check.xml", kScreen);
        Widget::loadXmlFile(&root, "screens/check.xml");
        root.refresh();
    }

    // A name that is not found and a widget of another type both give null and a recorded failure.
    // EXPECT is used because the ASSERT macros return without a value, which a function with a
    // result does not allow.
    template <class T>
    T* button(const std::string& name) {
        auto* found = dynamic_cast<T*>(root.findChild(name, false));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Also accepts the radio buttons, since JRadioButton is a JCheckButton.
    JCheckButton* check(const std::string& name) { return button<JCheckButton>(name); }
    JRadioButton* radio(const std::string& name) { return button<JRadioButton>(name); }

    // A tap on the button in that column, in the screen's coordinates.
    void tap(int column) {
        // Column 3, for example, gives (350, 20), the middle of "a1". The touch goes in at the
        // root, so the way down to the button is exercised as well.
        const ofPoint p(50.0f + 100.0f * static_cast<float>(column), 20.0f);
        root.touchDown(p);
        root.touchUp(p);
    }

    // The children show the state: "on" in states 0 and 1, "off" in 2 and 3, half alpha while
    // pending.
    static void expectLook(JCheckButton* b, int state) {
        // Only for buttons with both children, such as "c", "a1" and "a2"; "plain" and "cur" have
        // none and would fail here. A failure leaves this helper but not the calling test.
        ASSERT_NE(b->getOnWidget(), nullptr);
        ASSERT_NE(b->getOffWidget(), nullptr);
        const bool on = state == 0 || state == 1;
        const bool pending = state == 1 || state == 3;
        Widget* shown = on ? b->getOnWidget() : b->getOffWidget();
        Widget* hidden = on ? b->getOffWidget() : b->getOnWidget();
        EXPECT_TRUE(shown->isVisible()) << "state " << state;
        EXPECT_FALSE(hidden->isVisible()) << "state " << state;
        // Only the shown child's alpha is compared. In state 3, for instance, "off" must be
        // visible at 0.5 and "on" hidden: the look stays that of the old state until the answer
        // comes.
        EXPECT_NEAR(shown->getAlpha(), pending ? 0.5f : 1.0f, 0.01f) << "state " << state;
    }

    // Members are destroyed in reverse order, so the widgets under root go first, while the log,
    // the current layout, the host and the scaler still exist. Keep root last.
    ScalerScope scaler{1024, 768};
    FakeUiHost host;
    Layout current;
    EventLog events;
    Widget root;
};

TEST_F(JCheckButtonTest, FactoryMakesTheButtonsAndRefreshFindsTheirChildren) {
    JCheckButton* c = check("c");
    ASSERT_NE(c, nullptr);
    // The cast tells the two classes apart: a CheckButton element must not produce a radio button,
    // although the reverse kind of match would be valid.
    EXPECT_EQ(dynamic_cast<JRadioButton*>(c), nullptr);
    EXPECT_EQ(c->getCheckState(), 2);
    EXPECT_EQ(c->getOnWidget(), c->findChild("on", false));
    EXPECT_EQ(c->getOffWidget(), c->findChild("off", false));
    expectLook(c, 2);
    EXPECT_NE(radio("a1"), nullptr);
    // A button without children is legal and has null here, so code that updates the look has to
    // allow for it.
    EXPECT_EQ(check("plain")->getOnWidget(), nullptr);
}

// "on" and "off" are looked up among the direct children only.
TEST_F(JCheckButtonTest, ChildrenFurtherDownAreNotTheOnAndOffWidgets) {
    host.addFile("screens/deep.xml", R"(<Widget>
      <CheckButton name="deep" width="100" height="40">
        <Widget name="box"><Widget name="on"/><Widget name="off"/></Widget>
      </CheckButton>
    </Widget>)");
    Widget screen;
    Widget::loadXmlFile(&screen, "screens/deep.xml");
    // Refreshed like the main screen, so the null results below come from the depth of the
    // children and not from a skipped refresh.
    screen.refresh();
    auto* deep = dynamic_cast<JCheckButton*>(screen.findChild("deep", false));
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->getOnWidget(), nullptr);
    EXPECT_EQ(deep->getOffWidget(), nullptr);
}

// Every state, reached through taps and answers, with each answer of the delegate.
TEST_F(JCheckButtonTest, ConfirmChangeFollowsItsTableFromEveryState) {
    struct Case {
        int from;
        bool accept;
        int to;
    };
    // In states 1 and 3 the answer completes or undoes the pending switch; in 0 and 2 nothing is
    // pending and the answer sets on or off. So true leads to 0 from every state except 1, where
    // it completes switching off and gives 2, and false leads to 2 from every state except 1,
    // where it gives 0. Other tests use this to set a starting state.
    const Case cases[] = {
        {0, true, 0}, {0, false, 2}, {1, true, 2}, {1, false, 0},
        {2, true, 0}, {2, false, 2}, {3, true, 0}, {3, false, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("from " + std::to_string(k.from) + (k.accept ? " accept" : " reject"));
        // A new screen for each case, so "c" starts from state 2 and nothing is carried over from
        // the case before.
        Widget screen;
        Widget::loadXmlFile(&screen, "screens/check.xml");
        screen.refresh();
        auto* c = dynamic_cast<JCheckButton*>(screen.findChild("c", false));
        ASSERT_NE(c, nullptr);
        HoldingDelegate delegate;
        // The delegate must be set before the tap; without one the tap would be confirmed at once
        // and states 1 and 3 could not be reached.
        c->setCheckDelegate(&delegate);
        const ofPoint p(50.0f, 20.0f);
        // State 1 takes both steps: confirming moves 2 to 0, then the tap moves 0 to 1. State 3
        // takes only the tap, from 2 to 3, state 0 only the confirmation, and state 2 neither.
        if (k.from == 0 || k.from == 1) c->confirmChange(true);
        if (k.from == 1 || k.from == 3) {
            screen.touchDown(p);
            screen.touchUp(p);
        }
        ASSERT_EQ(c->getCheckState(), k.from);
        expectLook(c, k.from);
        // The answer is given directly and not through the stored callback, because the settled
        // states 0 and 2 have no request waiting.
        c->confirmChange(k.accept);
        EXPECT_EQ(c->getCheckState(), k.to);
        expectLook(c, k.to);
    }
}

TEST_F(JCheckButtonTest, ClickWaitsDimmedForTheDelegateWhichConfirmsOrUndoes) {
    struct Case {
        bool startOn;
        bool accept;
        int pending, final;
    };
    // Accepting ends on the other side and rejecting on the starting side. From on, for example,
    // the tap gives 1, then accept gives 2 and reject goes back to 0.
    const Case cases[] = {
        {false, true, 3, 0},
        {false, false, 3, 2},
        {true, true, 1, 2},
        {true, false, 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.startOn ? "on" : "off") + (k.accept ? " accept" : " reject"));
        JCheckButton* c = check("c");
        HoldingDelegate delegate;
        ClickedDelegate clicks;
        c->setCheckDelegate(&delegate);
        c->setDelegate(&clicks);
        // The same button serves all cases, and this call brings it to the wanted start. It works
        // because each case ends settled: the first ends in 0 and false turns that into 2, the
        // second ends in 2 and so does the third's start, which true turns into 0.
        c->confirmChange(k.startOn);
        // The log adds up over the cases, so only the difference caused by this tap is compared.
        const int interactionsBefore = events.interactions;

        tap(0);
        EXPECT_EQ(c->getCheckState(), k.pending);
        expectLook(c, k.pending);
        // Fatal on failure, because the answer further down needs exactly this one request.
        ASSERT_EQ(delegate.asked, std::vector<JCheckButton*>{c});
        EXPECT_TRUE(clicks.clicked.empty());                  // the button delegate is not told
        EXPECT_EQ(events.interactions, interactionsBefore + 1);  // the rest of the click runs

        // Pending: touches are refused and the delegate is not asked again.
        EXPECT_FALSE(c->touchDown(ofPoint(50.0f, 20.0f)));
        // The direct call above shows the refusal by the button; this tap shows that the route
        // through the root does not start a second request either.
        tap(0);
        EXPECT_EQ(c->getCheckState(), k.pending);
        EXPECT_EQ(delegate.asked.size(), 1u);

        delegate.answerLast(k.accept);
        EXPECT_EQ(c->getCheckState(), k.final);
        expectLook(c, k.final);
        // The delegates end with this pass of the loop while the button lives on in the fixture,
        // so it must not keep pointers to them.
        c->setCheckDelegate(nullptr);
        c->setDelegate(nullptr);
    }
}

// A release outside right after the press leaves the button pending with nobody asked; a press
// that moved out first is over and changes nothing.
TEST_F(JCheckButtonTest, APressReleasedOutsideIsPendingUnlessAMoveOutEndedIt) {
    struct Case {
        const char* name;
        bool moveOutFirst;
        int state;
    };
    const Case cases[] = {{"released outside", false, 3}, {"moved out, released outside", true, 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        JCheckButton* c = check("c");
        // The first case leaves the button pending in state 3, and rejecting takes it back to 2.
        // Without this the second case would start with a button that refuses the press.
        c->confirmChange(false);  // off and settled
        HoldingDelegate delegate;
        c->setCheckDelegate(&delegate);
        const int interactionsBefore = events.interactions;
        // The button is touched directly and not through the root, so it receives the move and the
        // release itself, although y 90 lies below its 40 pixels.
        ASSERT_TRUE(c->touchDown(ofPoint(50.0f, 20.0f)));
        if (k.moveOutFirst) c->touchMoved(ofPoint(50.0f, 90.0f));
        c->touchUp(ofPoint(50.0f, 90.0f));
        EXPECT_EQ(c->getCheckState(), k.state);
        expectLook(c, k.state);
        EXPECT_TRUE(delegate.asked.empty()) << "no click";
        EXPECT_EQ(events.interactions, interactionsBefore);
        c->setCheckDelegate(nullptr);
    }
}

TEST_F(JCheckButtonTest, AnswerAfterTheButtonIsGoneDoesNothing) {
    // Declared outside the block so that the stored callback outlives the button, which is
    // destroyed together with its screen at the closing brace.
    HoldingDelegate delegate;
    {
        Widget screen;
        Widget::loadXmlFile(&screen, "screens/check.xml");
        screen.refresh();
        auto* c = dynamic_cast<JCheckButton*>(screen.findChild("c", false));
        ASSERT_NE(c, nullptr);
        c->setCheckDelegate(&delegate);
        screen.touchDown(ofPoint(50.0f, 20.0f));
        screen.touchUp(ofPoint(50.0f, 20.0f));
        // Makes sure a request really is outstanding; otherwise the answer at the end would test
        // nothing.
        ASSERT_EQ(delegate.answers.size(), 1u);
    }
    delegate.answerLast(true);  // the sanitizer reports a use after free
}

TEST_F(JCheckButtonTest, ReadOnlyComesFromTrueOrOne) {
    struct Case {
        const char* attribute;
        bool readOnly;
    };
    const Case cases[] = {{"", false},      {"read_only=\"true\"", true}, {"read_only=\"1\"", true},
                          {"read_only=\"0\"", false}, {"read_only=\"yes\"", false}, {"read_only=\"TRUE\"", false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.attribute);
        // The position of the case in the table gives each one its own file name,
        // "screens/ro_0.xml" for the first. This needs k to be a reference into the array; with a
        // copy the subtraction would have no meaning.
        const std::string file = std::string("screens/ro_") + std::to_string(&k - cases) + ".xml";
        host.addFile(file, std::string("<Widget><CheckButton name=\"b\" width=\"10\" height=\"10\" ") + k.attribute +
                               "/></Widget>");
        // No refresh follows, so the attribute must already have taken effect when loading ends.
        Widget screen;
        Widget::loadXmlFile(&screen, file);
        auto* b = dynamic_cast<JCheckButton*>(screen.findChild("b", false));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->isReadOnly(), k.readOnly);
    }
}

TEST_F(JCheckButtonTest, ReadOnlyIgnoresPressReleaseAndClickAndKeepsTheReleaseFromItsChildren) {
    JCheckButton* ro = check("ro");
    ASSERT_TRUE(ro->isReadOnly());
    HoldingDelegate delegate;
    ro->setCheckDelegate(&delegate);
    auto* inner = dynamic_cast<JButton*>(ro->findChild("inner", false));
    ASSERT_NE(inner, nullptr);

    tap(2);
    EXPECT_EQ(ro->getCheckState(), 2);
    EXPECT_TRUE(delegate.asked.empty());
    // This covers the child too: "inner" fills the whole button, so a tap passed on to it would
    // have been a click there.
    EXPECT_EQ(events.interactions, 0);

    // A press that reached the child before the button became read-only: the release is not
    // passed on, so the child neither releases nor clicks.
    ro->setReadOnly(false);
    ASSERT_TRUE(ro->touchDown(ofPoint(250.0f, 20.0f)));
    ASSERT_TRUE(inner->isPressed());
    // Set between press and release on purpose. The child is still pressed at that moment, which
    // makes it visible whether the release is passed on.
    ro->setReadOnly(true);
    ro->touchUp(ofPoint(250.0f, 20.0f));
    EXPECT_TRUE(inner->isPressed());
    EXPECT_EQ(events.interactions, 0);
}

// Without a delegate the change is confirmed at once, so the button never stays pending.
TEST_F(JCheckButtonTest, CheckButtonWithoutDelegateSwitchesAtOnce) {
    JCheckButton* c = check("c");
    tap(0);
    EXPECT_EQ(c->getCheckState(), 0);
    expectLook(c, 0);
    // A second tap switches a check button off again, from 0 to 2. A radio button that is on
    // ignores it instead.
    tap(0);
    EXPECT_EQ(c->getCheckState(), 2);
    expectLook(c, 2);

    JCheckButton* plain = check("plain");  // no children: the state still changes
    tap(1);
    EXPECT_EQ(plain->getCheckState(), 0);
}

TEST_F(JCheckButtonTest, RadioButtonAsksItsRadioDelegateElseTheCheckDelegateElseSwitchesAtOnce) {
    struct Case {
        bool radioDelegate, checkDelegate;
    };
    // All four combinations. With both delegates set only the radio delegate may be asked; the
    // check delegate is the fallback.
    const Case cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string("radio ") + (k.radioDelegate ? "1" : "0") + " check " + (k.checkDelegate ? "1" : "0"));
        // A new screen per case, because a radio button that is on refuses further taps and could
        // not be used again.
        Widget screen;
        Widget::loadXmlFile(&screen, "screens/check.xml");
        screen.refresh();
        auto* a1 = dynamic_cast<JRadioButton*>(screen.findChild("a1", false));
        ASSERT_NE(a1, nullptr);
        HoldingDelegate radioDelegate, checkDelegate;
        if (k.radioDelegate) a1->setRadioDelegate(&radioDelegate);
        if (k.checkDelegate) a1->setCheckDelegate(&checkDelegate);

        screen.touchDown(ofPoint(350.0f, 20.0f));
        screen.touchUp(ofPoint(350.0f, 20.0f));
        // Works out the one delegate that should have been asked, or null if the button has to
        // decide alone.
        HoldingDelegate* asked = k.radioDelegate ? &radioDelegate : k.checkDelegate ? &checkDelegate : nullptr;
        // Both are checked in each case, so asking the right one and the other as well would also
        // fail.
        for (HoldingDelegate* d : {&radioDelegate, &checkDelegate})
            EXPECT_EQ(d->asked.size(), d == asked ? 1u : 0u);
        // With a delegate the tap stops at 3 and needs the answer; without one the button must
        // have reached 0 already. All cases therefore end with the same checks.
        if (asked != nullptr) {
            EXPECT_EQ(a1->getCheckState(), 3);
            asked->answerLast(true);
        }
        EXPECT_EQ(a1->getCheckState(), 0);
        expectLook(a1, 0);
    }
}

TEST_F(JCheckButtonTest, RadioLayoutIsTheCurrentLayoutUnlessNamed) {
    struct Case {
        const char* attribute;
        Layout* currentLayout;
        const char* scope;
    };
    const Case cases[] = {
        {"", &current, "L"},
        {"layout=\"current\"", &current, "L"},
        {"layout=\"M\"", &current, "M"},
        {"", nullptr, ""},
        {"layout=\"current\"", nullptr, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.attribute);
        // Has to be set before the file is loaded, since the scope is checked straight after
        // loading, without a refresh.
        host.currentLayout = k.currentLayout;
        const std::string file = std::string("screens/radio_") + std::to_string(&k - cases) + ".xml";
        host.addFile(file, std::string("<Widget><RadioButton name=\"r\" group=\"g2\" ") + k.attribute + "/></Widget>");
        Widget screen;
        Widget::loadXmlFile(&screen, file);
        auto* r = dynamic_cast<JRadioButton*>(screen.findChild("r", false));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->getLayoutScope(), k.scope);
        EXPECT_EQ(r->getGroup(), "g2");
    }
}

TEST_F(JCheckButtonTest, SwitchingOnARadioButtonSwitchesOffOnlyItsLayoutAndGroup) {
    // Columns: a1 3, a2 4, cur 5 (current layout "L", group "g"), other_group 6, other_layout 7.
    for (int column : {5, 6, 7}) tap(column);
    // All three can be on together because no two share both keys: "cur" is L and g, "other_group"
    // is L and h, "other_layout" is M and g.
    for (const char* name : {"cur", "other_group", "other_layout"}) EXPECT_EQ(radio(name)->getCheckState(), 0) << name;

    tap(4);  // a2 on: cur, in the same layout and group, goes off
    EXPECT_EQ(radio("a2")->getCheckState(), 0);
    EXPECT_EQ(radio("cur")->getCheckState(), 2);
    EXPECT_EQ(radio("other_group")->getCheckState(), 0);
    EXPECT_EQ(radio("other_layout")->getCheckState(), 0);

    // Drops the events of the four taps so far, so what follows comes from the next tap alone.
    events.changes.clear();
    tap(3);  // a1 on: a2 goes off
    EXPECT_EQ(radio("a1")->getCheckState(), 0);
    expectLook(radio("a1"), 0);
    EXPECT_EQ(radio("a2")->getCheckState(), 2);
    expectLook(radio("a2"), 2);
    EXPECT_EQ(radio("other_group")->getCheckState(), 0);
    EXPECT_EQ(radio("other_layout")->getCheckState(), 0);

    // Exactly one event: "a1" announces that it is on, while "a2", switched off by that event,
    // posts none of its own.
    ASSERT_EQ(events.changes.size(), 1u);
    const EventLog::Change& change = events.changes[0];
    EXPECT_EQ(change.layout, "L");
    EXPECT_EQ(change.group, "g");
    EXPECT_EQ(change.state, 0);
    EXPECT_EQ(change.name, "a1");
    // Compared as a bare address, so the button must send its own pointer. Members rely on the
    // same address to leave out their own event.
    EXPECT_EQ(change.sender, static_cast<const void*>(radio("a1")));
}

TEST_F(JCheckButtonTest, RadioButtonThatIsOnIgnoresTaps) {
    JRadioButton* a1 = radio("a1");
    HoldingDelegate delegate;
    // No radio delegate is set, so the requests of this radio button go to its check delegate.
    a1->setCheckDelegate(&delegate);
    tap(3);
    delegate.answerLast(true);
    ASSERT_EQ(a1->getCheckState(), 0);
    events.changes.clear();
    const int interactions = events.interactions;

    // Refusing the press is what keeps a chosen member on. If it were taken as on a check button,
    // the tap would switch it off and leave the group with none.
    EXPECT_FALSE(a1->touchDown(ofPoint(350.0f, 20.0f)));
    tap(3);
    EXPECT_EQ(a1->getCheckState(), 0);
    // The one request is from the tap that switched the button on; the later tap added none.
    EXPECT_EQ(delegate.asked.size(), 1u);
    EXPECT_TRUE(events.changes.empty());
    EXPECT_EQ(events.interactions, interactions);
}

TEST_F(JCheckButtonTest, RejectedRadioChangePostsNothing) {
    JRadioButton* a1 = radio("a1");
    JRadioButton* a2 = radio("a2");
    // "a2" has no delegate, so it is on at once and is the member that could wrongly be switched
    // off.
    tap(4);
    ASSERT_EQ(a2->getCheckState(), 0);
    HoldingDelegate delegate;
    a1->setRadioDelegate(&delegate);
    // Switching "a2" on has posted an event of its own, which must not be counted below.
    events.changes.clear();

    tap(3);
    delegate.answerLast(false);
    EXPECT_EQ(a1->getCheckState(), 2);
    EXPECT_TRUE(events.changes.empty());
    // "a2" stays on while "a1" is pending and after the rejection, because members go off only
    // through the event, and that is posted only when a switch is accepted.
    EXPECT_EQ(a2->getCheckState(), 0);
}

// Only another member's switch to state 0 switches a button off.
TEST_F(JCheckButtonTest, RadioButtonHeedsOnlyAnotherMembersSwitchOn) {
    struct Case {
        const char* json;
        bool fromItself;
        int expected;
    };
    // The first row is the only one that switches off; the others each break one condition. A
    // missing state must not be read as 0, since 0 means on, and missing keys or text that is not
    // JSON must leave the button alone.
    const Case cases[] = {
        {R"({"layout":"L","group":"g","state":0,"name":"x"})", false, 2},
        {R"({"layout":"L","group":"g","state":0,"name":"x"})", true, 0},
        {R"({"layout":"L","group":"g","state":2,"name":"x"})", false, 0},
        {R"({"layout":"L","group":"g","name":"x"})", false, 0},
        {R"({"layout":"M","group":"g","state":0,"name":"x"})", false, 0},
        {R"({"layout":"L","group":"h","state":0,"name":"x"})", false, 0},
        {R"({"group":"g","state":0})", false, 0},
        {"not json", false, 0},
    };
    JRadioButton* a2 = radio("a2");
    // Only its address matters: a sender that is none of the buttons.
    const int stranger = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.json);
        // Brings the button back to on after either outcome, from 2 to 0 or staying at 0. It is
        // never pending here, so true cannot switch it off.
        a2->confirmChange(true);
        ASSERT_EQ(a2->getCheckState(), 0);
        JEvent change(event_names::kEventRadioButtonChange, k.json,
                      k.fromItself ? static_cast<const void*>(a2) : &stranger);
        EXPECT_FALSE(EventDispatcher::instance()->dispatch(&change));  // never consumed
        EXPECT_EQ(a2->getCheckState(), k.expected);
    }
}

}  // namespace
