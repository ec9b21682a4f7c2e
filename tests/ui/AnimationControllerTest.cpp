/*
 * Runs animation controllers, built from XML inside a parent widget, through commands, events and
 * frame steps, and reads the result from the parent's rotation and the controller's state. The
 * fixture registers the factories and a command handler before anything is loaded, and load then
 * builds and refreshes the pair. Dispatchers are shared singletons, so tests that add handlers
 * must take them out again. Later tests delete the controller in the middle of its own update. The
 * cross-fade tests reuse the fixture to check that switching to one particular screen also
 * restarts a controller inside it.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CommandDispatcher.h"
#include "foundation/EventDispatcher.h"
#include "foundation/JEvent.h"
#include "foundation/ObjectFactory.h"
#include "foundation/XmlValues.h"
#include "ui/UiTestSupport.h"
#include "ui/effects/ActionLeaves.h"
#include "ui/effects/AnimationController.h"
#include "ui/effects/LayoutSwitchAnimation.h"
#include "ui/layouts/Layout.h"

namespace {

// Takes the commands of the handler "killer" and runs what the test gives it.
class CommandHook : public CommandHandler {
  public:
    // Reports each command as handled, so a send to this handler succeeds whatever the command is.
    bool handleCommand(const std::string& cmd, const std::vector<std::string>&) override {
        ++calls;
        // The check is needed because calling an empty std::function throws, and tests that send
        // it nothing special leave it empty.
        if (action) action(cmd);
        return true;
    }
    std::function<void(const std::string&)> action;
    int calls = 0;
};

// A widget holding an animation controller read from xml, refreshed. The controller turns the
// widget from 0 to 100 degrees in 100 ms unless the xml says otherwise.
class AnimationControllerTest : public ::testing::Test {
  protected:
    // Registration comes before any load, which creates its widgets, actions and switch animations
    // by name.
    void SetUp() override {
        ObjectFactory::registerWidgets();
        ObjectFactory::registerEffectors();
        ObjectFactory::registerLayoutSwitchAnimations();
        CommandDispatcher::instance()->handlerSlot("killer") = &hook;
    }
    // The dispatcher outlives the fixture, so leaving the entry in place would keep a pointer to a
    // destroyed hook.
    void TearDown() override { CommandDispatcher::instance()->removeHandler("killer", &hook); }

    AnimationController* load(
        const std::string& attributes,
        const std::string& action = R"(<EfxRotate from="0" to="100" duration="0.1"/>)") {
        const std::string xml = "<Widget><AnimController name=\"anim\" " + attributes + ">" + action +
                                "</AnimController></Widget>";
        TiXmlDocument document;
        EXPECT_TRUE(parseXmlDocument(&document, xml)) << xml;
        // Replacing the parent destroys the earlier one together with its controller. A pointer
        // from a previous load must not be used after this.
        parent = std::make_unique<Widget>();
        parent->load("screens/test.xml", document.RootElement());
        auto* controller = dynamic_cast<AnimationController*>(parent->findChild("anim", false));
        // The fatal gtest assertions need a void function, so a missing controller is reported
        // here and null is returned.
        EXPECT_NE(controller, nullptr);
        // Auto-play begins on refresh; merely loading the XML does not start it.
        parent->refresh();
        return controller;
    }
    // Read from the parent because the controller's action works on the widget that holds it, not
    // on the controller.
    float angle() const { return parent->getTransform().getRotation(); }
    // Steps the controller alone, without going through the parent's update.
    void frame(AnimationController* controller, double dt) { controller->update(dt); }
    // Goes through the dispatcher as a real sender would. The result is false when no handler has
    // the name or when the handler refuses the command.
    static bool command(const std::string& handler, const std::string& cmd,
                        std::vector<std::string> params = {}) {
        return CommandDispatcher::instance()->send(Command(cmd, std::move(params), handler));
    }

    FakeUiHost host;
    CommandHook hook;
    std::unique_ptr<Widget> parent;
};

TEST_F(AnimationControllerTest, ReadsItsAttributesAndTakesTheFirstActionThatLoads) {
    // The empty entry between the two commas is dropped from the event list. Among the children,
    // the image becomes a widget, the unknown tag is skipped, the wait is taken as the action, and
    // the rotation after it is ignored.
    AnimationController* c = load(R"(handler="h1" autoPlay="0" enabled="0" events="ev_a,,ev_b")",
                                  R"(<Image name="img"/><Nothing/><EfxWait duration="1"/><EfxRotate/>)");
    EXPECT_EQ(c->getHandlerName(), "h1");
    EXPECT_FALSE(c->isAutoPlay());
    EXPECT_FALSE(c->isEnabled());
    EXPECT_EQ(c->getEvents(), (std::vector<std::string>{"ev_a", "ev_b"}));
    EXPECT_NE(dynamic_cast<ActionWait*>(c->getAction()), nullptr);
    EXPECT_EQ(c->getState(), AnimationController::kStopped);
    EXPECT_NE(c->findChild("img", false), nullptr);  // widgets stay widgets

    // This load destroys the first controller, so c is not used from here on.
    AnimationController* defaults = load("");
    EXPECT_TRUE(defaults->isAutoPlay());
    EXPECT_TRUE(defaults->isEnabled());
    EXPECT_EQ(defaults->getState(), AnimationController::kPlaying);  // refreshed with auto-play
}

TEST_F(AnimationControllerTest, PlaysItsActionOnItsParentUntilItEnds) {
    AnimationController* c = load("");
    frame(c, 50);
    EXPECT_FLOAT_EQ(angle(), 50.0f);
    frame(c, 50);
    EXPECT_FLOAT_EQ(angle(), 100.0f);
    EXPECT_EQ(c->getState(), AnimationController::kStopped);
    // Sets an angle the action would not leave behind, so any write by the stopped controller
    // would show.
    parent->setRotation(7);
    frame(c, 50);  // a stopped controller steps nothing
    EXPECT_FLOAT_EQ(angle(), 7.0f);

    parent->refresh();  // auto-play starts over
    EXPECT_EQ(c->getState(), AnimationController::kPlaying);
    // A frame of zero length applies the value at the current position without moving time on,
    // here the start value 0.
    frame(c, 0);
    EXPECT_FLOAT_EQ(angle(), 0.0f);
}

TEST_F(AnimationControllerTest, CommandsPlayPauseAndStop) {
    AnimationController* c = load(R"(handler="spin" autoPlay="0")");
    struct Step {
        const char* cmd;
        const char* param;
        bool handled;
        AnimationController::State state;
        double dt;
        float angle;  // after the frame
    };
    // The action turns 100 degrees in 100 ms, so the angle equals the milliseconds played since
    // the last rewind. 30 + 10 gives 40, the pause adds nothing, and 10 more give 50. The sums
    // stay below 100, so the action does not end by itself.
    const Step steps[] = {
        {"play", nullptr, true, AnimationController::kPlaying, 30, 30},
        {"play", nullptr, true, AnimationController::kPlaying, 10, 40},   // no rewind while playing
        {"pause", nullptr, true, AnimationController::kPaused, 30, 40},   // held where it is
        {"play", nullptr, true, AnimationController::kPlaying, 10, 50},   // goes on from there
        {"play", "force", true, AnimationController::kPlaying, 20, 20},   // force rewinds
        {"jump", nullptr, false, AnimationController::kPlaying, 10, 30},  // unknown: nothing changes
        {"stop", nullptr, true, AnimationController::kStopped, 30, 30},   // the widget keeps its value
        {"play", nullptr, true, AnimationController::kPlaying, 10, 10},   // from the start again
        {"pause", nullptr, true, AnimationController::kPaused, 0, 10},
        {"play", "force", true, AnimationController::kPlaying, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.cmd) + (s.param != nullptr ? " force" : ""));
        std::vector<std::string> params;
        if (s.param != nullptr) params.push_back(s.param);
        EXPECT_EQ(command("spin", s.cmd, params), s.handled);
        // Checked before the frame, so the state is the command's doing and not that of the step.
        EXPECT_EQ(c->getState(), s.state);
        frame(c, s.dt);
        EXPECT_FLOAT_EQ(angle(), s.angle);
    }
}

TEST_F(AnimationControllerTest, EventsNameTheirCommandInAListOrInJson) {
    AnimationController* c = load(R"(autoPlay="0" events="ev_anim")");
    EventDispatcher* bus = EventDispatcher::instance();
    // The event carries a pointer to the texts, so they have to stay alive until dispatch returns;
    // the by-value parameter does that.
    auto list = [&](std::vector<std::string> texts) {
        Event event("ev_anim", nullptr);
        event.setPayload(&texts);
        EXPECT_FALSE(bus->dispatch(&event));  // never consumed
    };
    auto json = [&](const std::string& text) {
        JEvent event("ev_anim", text);
        EXPECT_FALSE(bus->dispatch(&event));
    };
    auto none = [&] {
        Event event("ev_anim");
        bus->dispatch(&event);
    };

    none();  // no payload plays
    EXPECT_EQ(c->getState(), AnimationController::kPlaying);
    frame(c, 40);
    list({"stop"});
    EXPECT_EQ(c->getState(), AnimationController::kStopped);
    // Playing after a stop begins at 0, so the 40 ms that follow lead to 40 degrees and not 80.
    list({});  // an empty list plays
    frame(c, 40);
    list({"pause"});
    EXPECT_EQ(c->getState(), AnimationController::kPaused);
    list({""});  // an empty first text plays: on from where it was paused
    EXPECT_EQ(c->getState(), AnimationController::kPlaying);
    frame(c, 0);
    EXPECT_FLOAT_EQ(angle(), 40.0f);
    // Moves on to 70 degrees so that the forced rewind to 0 can be told from simply going on.
    frame(c, 30);
    list({"play", "force"});
    frame(c, 0);
    EXPECT_FLOAT_EQ(angle(), 0.0f);

    // Leaves 0 again; otherwise a wrong rewind by the text "true" would go unnoticed. Only the
    // JSON boolean forces.
    frame(c, 30);
    json(R"({"cmd": "play", "force": "true"})");  // the text "true" does not force
    frame(c, 0);
    EXPECT_FLOAT_EQ(angle(), 30.0f);
    json(R"({"cmd": "play", "force": true})");
    frame(c, 0);
    EXPECT_FLOAT_EQ(angle(), 0.0f);
    json(R"({"cmd": "pause"})");
    // Paused is a good state to test bad input from, because both an unintended play and an
    // unintended stop would change it.
    EXPECT_EQ(c->getState(), AnimationController::kPaused);
    json("not json at all");  // ignored, with a log line
    json("{");
    EXPECT_EQ(c->getState(), AnimationController::kPaused);
    // Unlike an event with no payload or an empty list, JSON without a command does not play.
    json(R"({"force": true})");  // no command: nothing
    EXPECT_EQ(c->getState(), AnimationController::kPaused);
    json(R"({"cmd": "stop"})");
    EXPECT_EQ(c->getState(), AnimationController::kStopped);
}

TEST_F(AnimationControllerTest, ADisabledControllerIgnoresEventsButTakesCommands) {
    // The enabled flag gates only the event route. Both the plain and the JSON event are dropped,
    // while a command sent to the handler still gets through.
    AnimationController* c = load(R"(handler="quiet" autoPlay="0" enabled="0" events="ev_quiet")");
    Event event("ev_quiet");
    EventDispatcher::instance()->dispatch(&event);
    JEvent json("ev_quiet", R"({"cmd": "play"})");
    EventDispatcher::instance()->dispatch(&json);
    EXPECT_EQ(c->getState(), AnimationController::kStopped);
    EXPECT_TRUE(command("quiet", "play"));
    EXPECT_EQ(c->getState(), AnimationController::kPlaying);
}

TEST_F(AnimationControllerTest, LeavingTheScreenDropsTheHandlerAndTheEvents) {
    AnimationController* c = load(R"(handler="leave" autoPlay="0" events="ev_leave")");
    frame(c, 0);
    // Deactivating takes the controller off the dispatcher and the event bus, so the command finds
    // no handler and the event leaves the state as it was.
    parent->deactivate();
    EXPECT_FALSE(command("leave", "play"));
    Event event("ev_leave");
    EventDispatcher::instance()->dispatch(&event);
    EXPECT_EQ(c->getState(), AnimationController::kStopped);

    // A handler that took the name since is left alone.
    parent->refresh();
    CommandHook other;
    // Writes straight into the slot, replacing the controller's entry. Its deactivation must then
    // remove only its own entry, or the new handler would be lost.
    CommandDispatcher::instance()->handlerSlot("leave") = &other;
    parent->deactivate();
    EXPECT_TRUE(command("leave", "anything"));
    EXPECT_EQ(other.calls, 1);
    // The other hook lives on this function's stack, so it must leave the dispatcher before the
    // test returns.
    CommandDispatcher::instance()->removeHandler("leave", &other);

    // Destroyed while listening: no later post reaches it.
    parent->refresh();
    // Destroyed without being deactivated first, so the destruction itself has to end both
    // registrations. From here on c points to nothing.
    parent.reset();
    EventDispatcher::instance()->dispatch(&event);
    EXPECT_FALSE(command("leave", "play"));
}

TEST_F(AnimationControllerTest, UnloadingRewindsAndStops) {
    AnimationController* c = load("");
    frame(c, 60);
    parent->unloadResources();
    EXPECT_EQ(c->getState(), AnimationController::kStopped);
    EXPECT_DOUBLE_EQ(c->getAction()->getElapsed(), 0.0);
    // Unloading rewinds the action's time but does not apply its start value, so the widget stays
    // at 60 degrees.
    EXPECT_FLOAT_EQ(angle(), 60.0f);
}

// The controller's action deletes the controller's parent (with the controller) or marks one of
// them for deletion in the middle of the controller's update.
TEST_F(AnimationControllerTest, AControllerDeletedByItsOwnActionTouchesNothingAfterwards) {
    // Deleted at once by the handler of its command.
    AnimationController* c = load("", R"(<ActionChain><ActionGroup><EfxSendCmd handler="killer" cmd="kill"/>
        </ActionGroup><EfxWait duration="1"/></ActionChain>)");
    // Runs inside the controller's update, with the chain and the group still on the call stack.
    // When the send returns they are gone, so nothing there may read its own members or go on to
    // the wait. After the frame, c must not be used either.
    hook.action = [&](const std::string&) { parent.reset(); };
    frame(c, 16);
    EXPECT_EQ(parent, nullptr);
    EXPECT_EQ(hook.calls, 1);

    // Marked for deletion: the parent's parent removes it, controller and all, after its update.
    struct Case {
        const char* action;
        bool markController;  // the command marks the controller rather than its parent
    };
    // The first action marks its target, the controller's parent. The second sends a command whose
    // handler marks the controller itself, from inside nested repeat and chain actions.
    const Case cases[] = {
        {R"(<ActionChain><EfxMarkedForDelete/><EfxWait duration="1"/></ActionChain>)", false},
        {R"(<ActionRepeat><ActionChain><EfxSendCmd handler="killer" cmd="mark"/></ActionChain></ActionRepeat>)",
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.action);
        auto root = std::make_unique<Widget>();
        AnimationController* controller = load("", k.action);
        // Kept as a plain pointer because releasing the unique_ptr below hands the widget over to
        // the root.
        Widget* owner = parent.get();
        root->addChild(parent.release());
        owner->setOwned(true);
        // Turns false once the widget it watches is gone, so deletion can be checked without
        // touching freed memory.
        const WidgetRef watched(k.markController ? static_cast<Widget*>(controller) : owner);
        hook.action = [&](const std::string&) { controller->markForDelete(); };
        // More than one update is run so that a deleted widget left in a child list would be
        // reached again.
        for (int i = 0; i < 3; ++i) {
            double dt = 16;
            root->update(dt);
        }
        EXPECT_FALSE(watched);
        // With the controller marked, only it goes and its parent stays under the root. With the
        // parent marked, the root ends up empty.
        EXPECT_EQ(root->getChildren().empty(), !k.markController);
    }
    // The last function holds a reference to a variable of the finished loop, so it must not be
    // called any more.
    hook.action = nullptr;
}

// --- the planet cross-fade ----------------------------------------------------------------------

class CrossFadePlanetTest : public AnimationControllerTest {
  protected:
    // A screen of that name holding, two levels down, a stopped "show_scene" controller.
    std::unique_ptr<Layout> screen(const std::string& name) {
        host.addFile("groups.xml", R"(<Layout><Widget name="pane"><Widget name="deep">
            <AnimController name="show_scene" autoPlay="0"><EfxRotate from="0" to="100" duration="1"/>
            </AnimController></Widget></Widget></Layout>)");
        auto layout = std::make_unique<Layout>();
        // The name is what the cross-fade looks at; the same content under another name is left
        // alone.
        layout->setName(name);
        layout->setXml("groups.xml");
        layout->refresh();
        return layout;
    }
    static AnimationController* scene(Layout& layout) {
        // Searches the whole tree, since the controller sits two levels below the layout. Gives
        // null when the widget found is not a controller.
        return dynamic_cast<AnimationController*>(layout.findChild("show_scene", true));
    }
};

TEST_F(CrossFadePlanetTest, IsMadeByNameAndLastsATenthOfASecond) {
    std::unique_ptr<LayoutSwitchAnimation> made(
        ObjectFactory::instance()->create<LayoutSwitchAnimation>("crossfade_planet"));
    ASSERT_NE(dynamic_cast<LayoutSwitchAnimationCrossFadePlanet*>(made.get()), nullptr);
    EXPECT_DOUBLE_EQ(made->getDuration(), 100.0);
    EXPECT_DOUBLE_EQ(made->getDelay(), 0.0);
}

TEST_F(CrossFadePlanetTest, RestartsTheGroupsScenesAnimationOnceOnItsFirstStep) {
    auto from = std::make_unique<Layout>();
    auto to = screen("Groups");
    AnimationController* show = scene(*to);
    ASSERT_NE(show, nullptr);
    frame(show, 0);
    // Auto-play is off, so the playing state seen later can only come from the fade.
    ASSERT_EQ(show->getState(), AnimationController::kStopped);

    LayoutSwitchAnimationCrossFadePlanet fade;
    fade.setFrom(from.get());
    fade.setTo(to.get());
    double dt = 0;
    // Even a step of zero length counts as the first one and starts the scene.
    fade.update(dt);
    EXPECT_TRUE(fade.isStarted());
    EXPECT_EQ(show->getState(), AnimationController::kPlaying);
    frame(show, 300);
    dt = 40;
    fade.update(dt);  // later steps leave the scene running
    // Still 300, so the second step did not rewind the scene. A restart on each step would show 0
    // here.
    EXPECT_DOUBLE_EQ(show->getAction()->getElapsed(), 300.0);
    // 40 of 100 ms have passed, so the outgoing screen is at 0.6 and the incoming one at 0.4. The
    // tolerance of 1/255 leaves room for alpha being rounded to a whole step.
    EXPECT_NEAR(from->getAlpha(), 0.6f, 1.0f / 255);
    EXPECT_NEAR(to->getAlpha(), 0.4f, 1.0f / 255);

    dt = 60;
    fade.update(dt);
    EXPECT_TRUE(fade.isFinished());
    EXPECT_FALSE(fade.isStarted());
    // Both screens are back at full alpha when the fade ends, including the outgoing one, so it is
    // not left invisible for its next use.
    EXPECT_FLOAT_EQ(from->getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(to->getAlpha(), 1.0f);

    // Run again, it restarts the scene again.
    fade.restart();
    dt = 0;
    fade.update(dt);
    // The scene was still playing at 300 ms, so reaching 0 means the fade rewinds it even when it
    // is already running.
    EXPECT_DOUBLE_EQ(show->getAction()->getElapsed(), 0.0);
}

TEST_F(CrossFadePlanetTest, IntoAnyOtherScreenItOnlyFades) {
    auto to = screen("Shop");
    AnimationController* show = scene(*to);
    ASSERT_NE(show, nullptr);
    LayoutSwitchAnimationCrossFadePlanet fade;
    // Only the incoming screen is set, so the fade has to cope with an outgoing one that is null.
    fade.setTo(to.get());  // no outgoing screen
    double dt = 50;
    fade.update(dt);
    EXPECT_EQ(show->getState(), AnimationController::kStopped);
    EXPECT_NEAR(to->getAlpha(), 0.5f, 1.0f / 255);

    // A widget of that name that is no controller is passed over too.
    auto groups = std::make_unique<Layout>();
    groups->setName("Groups");
    groups->addChild(new Widget("show_scene"));
    // Marked as owned so that the layout deletes the widget, which was made with new.
    groups->getChildren().front()->setOwned(true);
    LayoutSwitchAnimationCrossFadePlanet other;
    other.setTo(groups.get());
    // One step covers the whole 100 ms, so the start, with its search for the scene, and the end
    // fall into the same update.
    dt = 100;
    other.update(dt);
    EXPECT_TRUE(other.isFinished());
}

}  // namespace
