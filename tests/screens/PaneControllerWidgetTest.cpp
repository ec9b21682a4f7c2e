// The pane controller: the first pane, the change rules, requests by command, event and the
// status-bar control, switch animations over the test clock, release and refresh, preloading and
// panes deleted while the controller still holds them.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/CommandDispatcher.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "foundation/ObjectFactory.h"
#include "screens/landscape/PaneControllerWidget.h"
#include "screens/widgets/StatusBarControl.h"
#include "ui/UiTestSupport.h"

namespace {

// Both names go into the controller's XML in make() and are used again to post events and send
// commands, so the two sides have to match.
constexpr char kEvents[] = "e_pane_test";
constexpr char kHandler[] = "pane_test";

// A pane that takes every touch inside it and counts its lifecycle calls.
class RecordingPane : public Widget {
  public:
    // The fixture makes these panes with new and has no delete for them; being marked as owned
    // leaves that to the widget tree. The 100 by 100 area contains the point (10, 10) that the
    // touch test uses.
    explicit RecordingPane(const std::string& name) : Widget(name) {
        setOwned(true);
        setRect({0.0f, 0.0f, 100.0f, 100.0f});
        setBounds({0.0f, 0.0f, 100.0f, 100.0f});
    }
    void refresh() override {
        ++refreshes;
        Widget::refresh();
    }
    void activate() override {
        ++activations;
        Widget::activate();
    }
    void unloadResources() override {
        ++unloads;
        Widget::unloadResources();
    }
    void update(double& dt) override {
        // The time is added before the base call, which gets it by reference and could change it.
        updatedMs += dt;
        Widget::update(dt);
    }
    // Counting and accepting every touch means a count of 0 proves that the controller did not
    // pass the touch on.
    bool touchDown(const ofPoint&) override {
        ++touches;
        return true;
    }
    void drawSelf() override { drawn->push_back(getName()); }

    int refreshes = 0;
    int activations = 0;
    int unloads = 0;
    int touches = 0;
    double updatedMs = 0.0;
    // Held by shared pointer so that two panes can write into one list, which then shows the order
    // in which they were drawn.
    std::shared_ptr<std::vector<std::string>> drawn = std::make_shared<std::vector<std::string>>();
};

class CountingDelegate : public PaneControllerWidgetDelegate {
  public:
    void paneChanged() override { ++changes; }
    int changes = 0;
};

// Events of one name with their senders, answering "not consumed".
class SeenEvents : public EventListener {
  public:
    explicit SeenEvents(const char* name) { EventDispatcher::instance()->addListener(name, this); }
    bool onEvent(Event* event) override {
        // The sender is kept for comparing addresses only, so it may be gone by the time the test
        // looks at it.
        senders.push_back(event->sender);
        return false;
    }
    std::vector<const void*> senders;
};

// Makes the widget named by the root tag and loads it from the same element. A function that
// returns a value can't use the ASSERT macros, so a failure is recorded with EXPECT and null is
// returned; callers have to check for it.
std::unique_ptr<Widget> makeFromXml(const std::string& xml) {
    ObjectFactory::registerWidgets();
    ObjectFactory::registerLayoutSwitchAnimations();
    TiXmlDocument document;
    document.Parse(xml.c_str());
    const TiXmlElement* root = document.RootElement();
    EXPECT_NE(root, nullptr) << xml;
    if (root == nullptr) return nullptr;
    std::unique_ptr<Widget> made(ObjectFactory::instance()->create<Widget>(root->Value()));
    EXPECT_NE(made, nullptr) << root->Value();
    if (made) made->load("screens/panes.xml", root);
    return made;
}

// Runs one update of the given length. The local copy takes whatever the update writes to its
// time, so the next frame is not affected.
void frame(Widget& widget, double ms) {
    double dt = ms;
    widget.update(dt);
}

// Names the attached children in child order. Detached panes that the controller still holds don't
// appear here, which is how the tests tell shown from merely held.
std::vector<std::string> attachedNames(const Widget& widget) {
    std::vector<std::string> names;
    for (const Widget* child : widget.getChildren()) names.push_back(child->getName());
    return names;
}

class PaneControllerWidgetTest : public ::testing::Test {
  protected:
    // A controller read from XML with the panes "game", "search_panel" (property "toggle" when
    // given) and "log_panel", plus the touchable recording pane "hint1" and "hints".
    std::unique_ptr<PaneControllerWidget> make(std::optional<std::string> toggle = std::nullopt,
                                               const std::string& gameAttributes = "") {
        // Without a value the whole Properties element is left out, so "no toggle" and a toggle of
        // "0" are different inputs.
        const std::string property =
            toggle ? "<Properties><Property key=\"toggle\">" + *toggle + "</Property></Properties>" : "";
        std::unique_ptr<Widget> made = makeFromXml(
            std::string("<PaneController name=\"left\" events=\"") + kEvents + "\" handler=\"" + kHandler +
            "\"><Widget name=\"game\" " + gameAttributes + "/><Widget name=\"search_panel\">" + property +
            "</Widget><Widget name=\"log_panel\"/></PaneController>");
        // Ownership stays with the first pointer until the cast has succeeded; on a wrong type the
        // widget is still deleted on return.
        auto* typed = dynamic_cast<PaneControllerWidget*>(made.get());
        EXPECT_NE(typed, nullptr) << "\"PaneController\" did not make a pane controller";
        if (typed == nullptr) return nullptr;
        made.release();
        std::unique_ptr<PaneControllerWidget> controller(typed);
        // The recording panes join before any refresh, so the controller takes them over together
        // with the three from the XML.
        hint1 = new RecordingPane("hint1");
        hints = new RecordingPane("hints");
        controller->addChild(hint1);
        controller->addChild(hints);
        return controller;
    }
    // Made, refreshed and run until its first pane shows.
    std::unique_ptr<PaneControllerWidget> shown(std::optional<std::string> toggle = std::nullopt) {
        // The refresh only asks for the first pane; the frame after it makes the switch. A test
        // that starts from here has "game" showing and as the first history entry.
        auto controller = make(toggle);
        if (!controller) return nullptr;
        controller->refresh();
        frame(*controller, 16.0);
        return controller;
    }
    // Goes through the dispatcher by handler name instead of calling the controller, so the result
    // also tells whether a controller is listening under that name.
    static bool command(const std::string& cmd, const std::vector<std::string>& params) {
        Command sent;
        sent.cmd = cmd;
        sent.params = params;
        sent.handler = kHandler;
        return CommandDispatcher::instance()->send(sent);
    }

    FakeUiHost host;
    // Borrowed pointers to the panes of the latest make(). They are replaced by the next call and
    // dangle once that controller is destroyed.
    RecordingPane* hint1 = nullptr;
    RecordingPane* hints = nullptr;
};

TEST_F(PaneControllerWidgetTest, FirstRefreshDetachesAllAndTheNextUpdateShowsTheFirstPane) {
    auto controller = make();
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->getEvents(), kEvents);
    EXPECT_EQ(controller->getHandlerName(), kHandler);
    EXPECT_EQ(attachedNames(*controller).size(), 5u);

    controller->refresh();
    EXPECT_TRUE(attachedNames(*controller).empty());
    EXPECT_EQ(controller->getFirstPane(), "game");
    // The names come back sorted, not in the order added: "hint1" precedes "hints" because a digit
    // sorts before a letter.
    EXPECT_EQ(controller->getPaneNames(),
              (std::vector<std::string>{"game", "hint1", "hints", "log_panel", "search_panel"}));
    EXPECT_TRUE(controller->isSwitching());
    EXPECT_EQ(controller->getCurrentPaneName(), "");

    // With no animation one frame is enough to begin and finish the switch.
    frame(*controller, 16.0);
    EXPECT_FALSE(controller->isSwitching());
    EXPECT_EQ(attachedNames(*controller), std::vector<std::string>{"game"});
    EXPECT_EQ(controller->getCurrentPane(), "game");
    EXPECT_EQ(controller->getCurrentPaneName(), "game");
    EXPECT_TRUE(controller->getWidget("game")->isActive());
    EXPECT_EQ(controller->getWidget("log_panel")->getParent(), nullptr);
}

// A repeated request and "back", by the pane's "toggle" property and the history switch.
TEST_F(PaneControllerWidgetTest, RepeatedRequestAndBackFollowToggleAndHistory) {
    struct Case {
        std::optional<std::string> toggle;
        bool history;
        const char* request;
        const char* expected;
    };
    // Only a toggle of "1" with history on turns a repeated request into a step back to "game";
    // "0", "abc" and no toggle leave the pane showing. With history off neither the toggle nor
    // "back" leads anywhere.
    const Case cases[] = {
        {"1", true, "search_panel", "game"},           {std::nullopt, true, "search_panel", "search_panel"},
        {"0", true, "search_panel", "search_panel"},   {"abc", true, "search_panel", "search_panel"},
        {"1", false, "search_panel", "search_panel"},  {std::nullopt, true, "back", "game"},
        {std::nullopt, false, "back", "search_panel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.request) + " toggle " + c.toggle.value_or("(none)") +
                     (c.history ? " with history" : " without history"));
        auto controller = shown(c.toggle);
        ASSERT_TRUE(controller);
        controller->changePane("search_panel", "");
        frame(*controller, 16.0);
        ASSERT_EQ(controller->getCurrentPaneName(), "search_panel");
        // Set only after "search_panel" is showing, so in the cases without history the earlier
        // pane had already been recorded and must still not be returned to.
        controller->getController().setHistoryEnabled(c.history);

        controller->changePane(c.request, "");
        frame(*controller, 16.0);
        EXPECT_EQ(controller->getCurrentPaneName(), c.expected);
        EXPECT_EQ(attachedNames(*controller), std::vector<std::string>{c.expected});
    }
}

TEST_F(PaneControllerWidgetTest, BackWalksTheHistoryOfPanes) {
    auto controller = shown();
    ASSERT_TRUE(controller);
    for (const char* name : {"search_panel", "log_panel", "hint1"}) {
        controller->changePane(name, "");
        frame(*controller, 16.0);
    }
    EXPECT_EQ(controller->getController().history(),
              (std::deque<std::string>{"game", "search_panel", "log_panel", "hint1"}));
    std::vector<std::string> shownNames;
    // Three steps undo the three changes; the fourth finds only "game" left and must stay there
    // instead of emptying the controller.
    for (int i = 0; i < 4; ++i) {
        controller->changePane("back", "");
        frame(*controller, 16.0);
        shownNames.push_back(controller->getCurrentPaneName());
        EXPECT_EQ(attachedNames(*controller), std::vector<std::string>{shownNames.back()});
    }
    EXPECT_EQ(shownNames, (std::vector<std::string>{"log_panel", "search_panel", "game", "game"}));
}

TEST_F(PaneControllerWidgetTest, RepeatedHint1IsShownAgainAtOnceWithoutAnimation) {
    auto controller = shown();
    ASSERT_TRUE(controller);
    controller->changePane("hint1", "");
    frame(*controller, 16.0);
    ASSERT_EQ(controller->getCurrentPaneName(), "hint1");
    // Showing the pane the first time has already raised these counters, so the test compares
    // against their values at this point.
    const int refreshes = hint1->refreshes;
    const int unloads = hint1->unloads;
    const int activations = hint1->activations;

    // No frame runs after this call: the unload, refresh and activation must all happen inside it,
    // and the animation name has no effect.
    controller->changePane("hint1", "crossfade2");
    EXPECT_FALSE(controller->isSwitching());
    EXPECT_FALSE(controller->getController().isAnimating());
    EXPECT_EQ(hint1->unloads, unloads + 1);
    EXPECT_EQ(hint1->refreshes, refreshes + 1);
    EXPECT_EQ(hint1->activations, activations + 1);
    EXPECT_TRUE(hint1->isActive());
    EXPECT_EQ(hint1->getParent(), controller.get());
    // Showing the pane again adds no second entry, so one "back" would still lead to "game".
    EXPECT_EQ(controller->getController().history(), (std::deque<std::string>{"game", "hint1"}));
}

TEST_F(PaneControllerWidgetTest, HintsIsRequestedAndOpensTheHintDialog) {
    auto controller = shown();
    ASSERT_TRUE(controller);
    SeenEvents seen(event_names::kEventOpenHintDialog);
    controller->changePane("hints", "");
    // The event goes out during the request itself, before the frame that shows the pane, and
    // carries the controller as its sender.
    EXPECT_EQ(seen.senders, std::vector<const void*>{controller.get()});
    EXPECT_TRUE(controller->isSwitching());
    frame(*controller, 16.0);
    EXPECT_EQ(controller->getCurrentPaneName(), "hints");

    controller->changePane("log_panel", "");
    EXPECT_EQ(seen.senders.size(), 1u) << "only a request for \"hints\" opens the dialog";
}

// A switch with "crossfade2" over the test clock: both panes attached and fading, requests and
// touches refused, the delegate told once at the start, the old pane detached at the end.
TEST_F(PaneControllerWidgetTest, RunningSwitchRefusesRequestsAndTouches) {
    auto controller = shown();
    ASSERT_TRUE(controller);
    CountingDelegate delegate;
    controller->setDelegate(&delegate);
    controller->changePane("hint1", "crossfade2");
    EXPECT_EQ(delegate.changes, 0) << "told when the change begins, not when it is asked for";
    frame(*controller, 16.0);
    EXPECT_EQ(delegate.changes, 1);
    EXPECT_TRUE(controller->isSwitching());
    EXPECT_EQ(attachedNames(*controller), (std::vector<std::string>{"game", "hint1"}));
    EXPECT_FLOAT_EQ(hint1->getAlpha(), 0.0f) << "the animation starts with the frame that begins the change";
    // The fade takes 500 ms and does not count the 16 ms of the frame that began it, so 250 ms
    // bring both panes to 250 / 500 = 0.5.
    frame(*controller, 250.0);
    EXPECT_NEAR(hint1->getAlpha(), 0.5f, 0.02f);
    EXPECT_NEAR(controller->getWidget("game")->getAlpha(), 0.5f, 0.02f);

    // This request arrives halfway through the fade. It must be dropped and not queued, which
    // shows only after the switch has ended.
    controller->changePane("log_panel", "");
    EXPECT_FALSE(controller->touchDown({10.0f, 10.0f, 0.0f}));
    EXPECT_EQ(hint1->touches, 0);

    frame(*controller, 250.0);
    EXPECT_FALSE(controller->isSwitching());
    EXPECT_EQ(attachedNames(*controller), std::vector<std::string>{"hint1"});
    EXPECT_FLOAT_EQ(hint1->getAlpha(), 1.0f);
    // One more frame after the end gives a wrongly queued "log_panel" the chance to start; without
    // it the check below would prove little.
    frame(*controller, 16.0);
    EXPECT_EQ(controller->getCurrentPaneName(), "hint1") << "the request during the switch was dropped";
    EXPECT_EQ(delegate.changes, 1);
    EXPECT_TRUE(controller->touchDown({10.0f, 10.0f, 0.0f}));
    EXPECT_EQ(hint1->touches, 1);
}

// Only the panes the navigation controller holds are drawn: the outgoing one under the incoming
// one while a switch runs, then the current one alone; nothing while the controller is hidden.
TEST_F(PaneControllerWidgetTest, DrawsTheOutgoingPaneUnderTheIncomingOne) {
    auto controller = shown();
    ASSERT_TRUE(controller);
    // Both panes now write into one list, so the order of its entries is the drawing order across
    // them.
    hints->drawn = hint1->drawn;
    controller->changePane("hint1", "");
    frame(*controller, 16.0);
    controller->changePane("hints", "crossfade2");
    frame(*controller, 16.0);
    controller->draw();
    EXPECT_EQ(*hint1->drawn, (std::vector<std::string>{"hint1", "hints"}));

    // Runs the fade to its end, so the outgoing pane is no longer held and only "hints" may be
    // drawn.
    frame(*controller, 500.0);
    hint1->drawn->clear();
    controller->draw();
    EXPECT_EQ(*hint1->drawn, std::vector<std::string>{"hints"});

    hint1->drawn->clear();
    controller->setVisible(false);
    controller->draw();
    EXPECT_TRUE(hint1->drawn->empty());
}

// Each pane the controller holds runs once a frame with the frame time: the current one, and
// both panes while a switch runs.
TEST_F(PaneControllerWidgetTest, HeldPanesAreUpdatedOnceAFrame) {
    auto controller = shown();
    ASSERT_TRUE(controller);
    controller->changePane("hint1", "");
    frame(*controller, 16.0);
    // Clears the time collected while the pane was being shown. Two frames of 100 ms must then add
    // up to exactly 200; a pane updated both as a child and as a held pane would reach 400.
    hint1->updatedMs = 0.0;
    frame(*controller, 100.0);
    frame(*controller, 100.0);
    EXPECT_DOUBLE_EQ(hint1->updatedMs, 200.0);

    controller->changePane("hints", "crossfade2");
    frame(*controller, 16.0);
    // Reset after the frame that begins the switch, when both panes are held. The 100 ms that
    // follow are less than the fade's 500, so the switch is still running when they are counted.
    hint1->updatedMs = 0.0;
    hints->updatedMs = 0.0;
    frame(*controller, 100.0);
    EXPECT_DOUBLE_EQ(hint1->updatedMs, 100.0);
    EXPECT_DOUBLE_EQ(hints->updatedMs, 100.0);
}

TEST_F(PaneControllerWidgetTest, ChangeCommand) {
    struct Case {
        const char* cmd;
        std::vector<std::string> params;
        bool handled;
        bool animating;
        const char* expected;
    };
    // The second parameter names the animation and may be left out. A "change" without a pane name
    // and an unknown command both count as not handled and leave "game" showing.
    const Case cases[] = {
        {"change", {"log_panel", "crossfade2"}, true, true, "log_panel"},
        {"change", {"log_panel"}, true, false, "log_panel"},
        {"change", {}, false, false, "game"},
        {"show", {"log_panel"}, false, false, "game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cmd) + " with " + std::to_string(c.params.size()) + " parameters");
        auto controller = shown();
        ASSERT_TRUE(controller);
        EXPECT_EQ(command(c.cmd, c.params), c.handled);
        frame(*controller, 16.0);
        // Read after the first frame, when an animated switch is still running and a plain one has
        // already finished.
        EXPECT_EQ(controller->getController().isAnimating(), c.animating);
        // Long enough to end the fade, so the animated and the plain cases can be checked alike.
        frame(*controller, 500.0);
        EXPECT_EQ(controller->getCurrentPaneName(), c.expected);
    }
}

TEST_F(PaneControllerWidgetTest, EventsChangePanesAndReachTheOtherListeners) {
    struct Case {
        const char* label;
        std::optional<std::string> json;  // a JEvent; otherwise a plain event with texts
        std::vector<std::string> texts;
        bool animating;
        const char* expected;
    };
    // The pane comes from the "page" key of a JEvent, or from the first text of a plain event with
    // the animation as the second text. A different key such as "pane" and an empty list change
    // nothing.
    const Case cases[] = {
        {"page", R"({"page":"log_panel"})", {}, false, "log_panel"},
        {"texts", std::nullopt, {"log_panel", "crossfade2"}, true, "log_panel"},
        {"empty object", "{}", {}, false, "game"},
        {"no page", R"({"pane":"log_panel"})", {}, false, "game"},
        {"empty list", std::nullopt, {}, false, "game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto controller = shown();
        ASSERT_TRUE(controller);
        SeenEvents other(kEvents);
        if (c.json) {
            JEvent event(kEvents, *c.json, nullptr);
            EventDispatcher::instance()->dispatch(&event);
        } else {
            // The cases are const and the event takes a pointer to a changeable list, so each
            // round posts its own copy.
            std::vector<std::string> texts = c.texts;
            EventDispatcher::instance()->post(kEvents, nullptr, &texts);
        }
        // The other listener gets the event in every case, so the controller must not consume it,
        // even when it acts on it.
        EXPECT_EQ(other.senders.size(), 1u);
        frame(*controller, 16.0);
        EXPECT_EQ(controller->getController().isAnimating(), c.animating);
        frame(*controller, 500.0);
        EXPECT_EQ(controller->getCurrentPaneName(), c.expected);
    }
    auto controller = shown();
    ASSERT_TRUE(controller);
    // A null payload differs from the empty list among the cases: here there is no list to look
    // into at all.
    EventDispatcher::instance()->sendEvent(kEvents, nullptr, nullptr);
    frame(*controller, 16.0);
    EXPECT_EQ(controller->getCurrentPaneName(), "game") << "an event without a payload changes nothing";
}

TEST_F(PaneControllerWidgetTest, StatusBarControlDrivesThePanes) {
    // The inner controller has no handler of its own in this XML; the commands below are addressed
    // to the control's handler and reach the panes through it.
    std::unique_ptr<Widget> made =
        makeFromXml(R"(<StatusBarControl handler="sb_pane_test"><PaneController name="controller">)"
                    R"(<Widget name="main"/><Widget name="shop"/></PaneController></StatusBarControl>)");
    auto* control = dynamic_cast<StatusBarControl*>(made.get());
    ASSERT_NE(control, nullptr);
    control->refresh();
    auto* panes = dynamic_cast<PaneControllerWidget*>(control->findChild("controller", true));
    ASSERT_NE(panes, nullptr);
    // The cast turns the widget pointer into its PaneSwitcher part, the type under which the
    // control holds it, so the same object is compared.
    EXPECT_EQ(control->getController(), static_cast<PaneSwitcher*>(panes));
    // Only the control is updated; the frame has to reach the controller through the widget tree.
    frame(*control, 16.0);
    ASSERT_EQ(panes->getCurrentPaneName(), "main");

    Command change;
    change.cmd = "change";
    change.handler = "sb_pane_test";
    change.params = {"shop"};
    EXPECT_TRUE(CommandDispatcher::instance()->send(change));
    frame(*control, 16.0);
    EXPECT_EQ(panes->getCurrentPaneName(), "shop");
    EXPECT_EQ(attachedNames(*panes), std::vector<std::string>{"shop"});

    // Reuses the command with "back" as its pane name, so the history works through the control as
    // well.
    change.params = {"back"};
    EXPECT_TRUE(CommandDispatcher::instance()->send(change));
    frame(*control, 16.0);
    EXPECT_EQ(panes->getCurrentPaneName(), "main");
    EXPECT_EQ(attachedNames(*panes), std::vector<std::string>{"main"});
}

// Releasing attaches every pane again and stops listening; the next refresh shows the same pane
// without a new change.
TEST_F(PaneControllerWidgetTest, ReleaseAttachesThePanesAndRefreshKeepsTheCurrentOne) {
    auto controller = shown();
    ASSERT_TRUE(controller);
    controller->changePane("log_panel", "");
    frame(*controller, 16.0);

    controller->unloadResources();
    EXPECT_EQ(attachedNames(*controller).size(), 5u);
    EXPECT_TRUE(controller->getPaneNames().empty());
    // The handler is gone after the release, so the command finds nobody; the event posted next
    // must not reach the controller either.
    EXPECT_FALSE(command("change", {"game"}));
    std::vector<std::string> texts{"game"};
    EventDispatcher::instance()->post(kEvents, nullptr, &texts);
    frame(*controller, 16.0);
    // The current pane's name outlives the release although the list of held panes is empty; the
    // refresh below relies on it.
    EXPECT_EQ(controller->getCurrentPaneName(), "log_panel");

    // Unlike the first refresh, this one attaches the pane at once and leaves no switch for the
    // next frame.
    controller->refresh();
    EXPECT_FALSE(controller->isSwitching());
    EXPECT_EQ(attachedNames(*controller), std::vector<std::string>{"log_panel"});
    // The history survives the release too: "back" still leads from "log_panel" to "game".
    EXPECT_TRUE(command("change", {"back"}));
    frame(*controller, 16.0);
    EXPECT_EQ(controller->getCurrentPaneName(), "game");
    EXPECT_EQ(attachedNames(*controller), std::vector<std::string>{"game"});
}

TEST_F(PaneControllerWidgetTest, UnknownPaneShowsNothingUntilBack) {
    auto controller = shown();
    ASSERT_TRUE(controller);
    // An unknown name is accepted as the current pane and enters the history, so the old pane is
    // detached with nothing in its place, and "back" finds "game" again.
    controller->changePane("nothing", "");
    frame(*controller, 16.0);
    EXPECT_EQ(controller->getCurrentPaneName(), "nothing");
    EXPECT_TRUE(attachedNames(*controller).empty());
    controller->changePane("back", "");
    frame(*controller, 16.0);
    EXPECT_EQ(attachedNames(*controller), std::vector<std::string>{"game"});
}

// A pane named in the shown pane's "preload" list has its layout file read while still detached.
TEST_F(PaneControllerWidgetTest, ShownPanePreloadsTheNamedPanes) {
    host.addFile("panes/log.xml", R"(<Widget><Widget name="log_line"/></Widget>)");
    // The attribute goes on "game", the first pane, so showing it is what starts the preload.
    auto controller = make(std::nullopt, R"(preload="log_panel")");
    ASSERT_TRUE(controller);
    // Looked up before the refresh, while the pane is still a child; afterwards it is detached and
    // a search from the controller would miss it.
    Widget* log = controller->findChild("log_panel", false);
    ASSERT_NE(log, nullptr);
    log->setXml("panes/log.xml");
    controller->refresh();
    EXPECT_EQ(log->findChild("log_line", true), nullptr);

    // The frame that shows "game" also reads the file for "log_panel": its content is there
    // although it has no parent, and the file was read once.
    frame(*controller, 16.0);
    EXPECT_EQ(log->getParent(), nullptr);
    EXPECT_NE(log->findChild("log_line", true), nullptr);
    EXPECT_EQ(host.readCount("panes/log.xml"), 1);
}

// Held panes that are deleted elsewhere are forgotten: no lookup, load step, switch, release or
// destruction touches them.
TEST_F(PaneControllerWidgetTest, PanesDeletedWhileHeldAreGone) {
    auto controller = shown();
    ASSERT_TRUE(controller);
    controller->getController().preload("log_panel");
    ASSERT_EQ(controller->getController().loadQueueSize(), 1u);
    // Deletes a detached pane while it still waits in the load queue. The lookup must give null at
    // once, and the next frame has to drop the queue entry without touching the pane.
    delete controller->getWidget("log_panel");
    EXPECT_EQ(controller->getWidget("log_panel"), nullptr);
    frame(*controller, 16.0);
    EXPECT_EQ(controller->getController().loadQueueSize(), 0u);

    // Here the pane being deleted is the one on screen. It is gone once the frame that begins the
    // switch has run, so the fade has to go on to its end with the incoming pane alone.
    controller->getWidget("game")->markForDelete();
    controller->changePane("search_panel", "crossfade2");
    frame(*controller, 16.0);
    EXPECT_EQ(controller->getWidget("game"), nullptr);
    frame(*controller, 500.0);
    EXPECT_EQ(attachedNames(*controller), std::vector<std::string>{"search_panel"});
    EXPECT_EQ(controller->getPaneNames(), (std::vector<std::string>{"hint1", "hints", "search_panel"}));

    // A deleted pane is treated like an unknown name: the request is carried out and nothing is
    // attached.
    controller->changePane("log_panel", "");
    frame(*controller, 16.0);
    EXPECT_TRUE(attachedNames(*controller).empty());
    controller->unloadResources();
    // Of the five panes two were deleted, so the release attaches three.
    EXPECT_EQ(attachedNames(*controller).size(), 3u);
}

TEST_F(PaneControllerWidgetTest, DestructionDeletesDetachedPanesAndStopsTheHandler) {
    auto controller = shown();
    ASSERT_TRUE(controller);
    // These references turn false when their widget is deleted, so they can be tested after the
    // controller is gone, when a plain pointer would dangle.
    WidgetRef detached(controller->getWidget("log_panel"));
    WidgetRef attached(controller->getWidget("game"));
    ASSERT_EQ(detached->getParent(), nullptr);
    // The detached pane has no parent to delete it, so the controller must do that itself, along
    // with its attached child.
    controller.reset();
    EXPECT_FALSE(detached);
    EXPECT_FALSE(attached);
    EXPECT_FALSE(command("change", {"game"}));
}

}  // namespace
