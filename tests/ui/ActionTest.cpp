/*
 * Builds actions from XML the way the factory does, advances them by hand in milliseconds and
 * checks what they did to a widget, a command handler, a listener or a sound journal. No clock
 * takes part, so a step of 50 is exactly 50 ms and the expected values can be worked out on paper.
 * The fixture enters one Recorder in the dispatchers under the names used in the XML, and the
 * tests compare its log. Leaves come first, then containers, and last the trees that are destroyed
 * or restarted from inside their own update.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/CommandDispatcher.h"
#include "foundation/EventDispatcher.h"
#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "foundation/ObjectFactory.h"
#include "foundation/PlaneGeometry.h"
#include "foundation/Random.h"
#include "foundation/XmlValues.h"
#include "sound/SoundManager.h"
#include "sound/SoundTestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/effects/Action.h"
#include "ui/effects/ActionLeaves.h"
#include "ui/widgets/JButton.h"

namespace {

// An action made by the factory from the root element of xml and loaded.
std::unique_ptr<Effector> actionFrom(const std::string& xml) {
    // The document dies on return, so an action has to take all it needs in loadXml() and may not
    // keep a pointer to an element.
    TiXmlDocument document;
    // ASSERT needs a function that returns void, so a failure is reported here and the caller may
    // get null.
    EXPECT_TRUE(parseXmlDocument(&document, xml)) << xml;
    TiXmlElement* root = document.RootElement();
    if (root == nullptr) return nullptr;
    std::unique_ptr<Effector> action(ObjectFactory::instance()->create<Effector>(root->ValueStr()));
    EXPECT_NE(action, nullptr) << xml;
    if (action != nullptr) action->loadXml(root);
    return action;
}

void step(Effector& action, double dtMs) {
    action.update(dtMs);
}

// Commands of the handler "rec" and the events "ev_list", "ev_json" and "ev_object", as text, with
// what each event carried.
class Recorder : public CommandHandler, public EventListener {
  public:
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override {
        std::string entry = cmd;
        // Command "go" with a, b and c becomes "go:a:b:c".
        for (const std::string& p : params) entry += ":" + p;
        log.push_back(entry);
        // Comes last because the callback may destroy the action that is sending, and cmd and
        // params may go with it; nothing of them is used afterwards.
        if (onCommand) onCommand(cmd);
        return true;
    }
    bool onEvent(Event* event) override {
        std::string entry = "event " + std::string(event->name);
        // The order matters: userData has no type of its own, so whatever is neither a JEvent nor
        // the known object is read as a list of strings. A test that sends an object must set
        // objectPayload first.
        if (const auto* json = dynamic_cast<const JEvent*>(event)) {
            entry += " json k=" + std::to_string(json->document()->find("k").asInt());
        } else if (event->sender != nullptr && event->userData == objectPayload) {
            entry += " object";
        } else if (event->userData != nullptr) {
            for (const std::string& p : *static_cast<const std::vector<std::string>*>(event->userData))
                entry += " " + p;
        }
        senders.push_back(event->sender);
        log.push_back(entry);
        if (onCommand) onCommand(std::string(event->name));
        return false;
    }

    std::vector<std::string> log;
    std::vector<const void*> senders;
    const void* objectPayload = nullptr;
    std::function<void(const std::string&)> onCommand;
};

class ActionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ObjectFactory::registerWidgets();
        ObjectFactory::registerEffectors();
        CommandDispatcher::instance()->handlerSlot("rec") = &recorder;
        for (const char* name : {"ev_list", "ev_json", "ev_object"})
            EventDispatcher::instance()->addListener(name, &recorder);
        target.setRect({0, 0, 20, 10});
    }
    void TearDown() override {
        // The dispatchers outlive the fixture, so a recorder left in them would be a dangling
        // pointer for the next test.
        CommandDispatcher::instance()->removeHandler("rec", &recorder);
        EventDispatcher::instance()->removeListenerFromAll(&recorder);
    }

    // A button, so that the press scale can be read too; none of its own is loaded.
    JButton target;
    Recorder recorder;
    FakeUiHost host;
};

// --- leaves over a sequence of steps ------------------------------------------------------------

struct Expected {
    // Length of this one step, not the time since the start; value and finished are what is read
    // after it.
    double dtMs;
    double value;
    bool finished;
};

struct LeafCase {
    const char* xml;
    // Everything is read as double so that one table serves all leaves; a double holds a 32-bit
    // colour exactly.
    std::function<double(JButton&)> read;
    std::vector<Expected> steps;
};

double rotation(JButton& w) {
    return w.getTransform().getRotation();
}
double scaleX(JButton& w) {
    return w.getTransform().getScale().x;
}
double scaleY(JButton& w) {
    return w.getTransform().getScale().y;
}
double pressScaleX(JButton& w) {
    return w.getPressScale().x;
}
double colour(JButton& w) {
    return w.getColor();
}
double positionX(JButton& w) {
    return w.getPosition().x;
}
double positionY(JButton& w) {
    return w.getPosition().y;
}
double marked(JButton& w) {
    return w.isMarkedForDelete() ? 1.0 : 0.0;
}

// In the rotation rows, 350 to 370 over 200 ms gives 355 after 50 ms and 360, shown as 0, after
// 100. "by" takes precedence over "to": 10 by 90 ends at 100 and not at 500. A delay comes before
// the duration, so with 100 ms of each the angle is still 0 at 100 ms and 45 at 150.
TEST_F(ActionTest, EachLeafFollowsItsStepsAndFinishesAtItsEnd) {
    // Colour channels are cut to whole numbers: half of 255 is 127.5 and gives 7F, three quarters
    // are 191.25 and give BF. In centre mode half the widget's size is taken off the curve point,
    // so the middle of the curve, 50 and 25, puts the corner at 40 and 20. The wait ends at 150
    // ms, its delay plus its duration, and so is still running at 140.
    const LeafCase cases[] = {
        // Rotation passes 359 and goes on from 0.
        {R"(<EfxRotate from="350" to="370" duration="0.2"/>)",
         rotation,
         {{50, 355, false}, {50, 0, false}, {50, 5, false}, {50, 10, true}}},
        {R"(<EfxRotate from="10" to="500" by="90" duration="0.1"/>)",
         rotation,
         {{50, 55, false}, {50, 100, true}}},
        {R"(<EfxRotate from="0" to="90" delay="0.1" duration="0.1"/>)",
         rotation,
         {{50, 0, false}, {50, 0, false}, {50, 45, false}, {50, 90, true}}},
        {R"(<EfxScaleXY from_x="1" to_x="0.5" from_y="2" to_y="1" duration="0.1"/>)",
         scaleX,
         {{0, 1, false}, {50, 0.75, false}, {50, 0.5, true}}},
        {R"(<EfxScaleXY from_x="1" to_x="0.5" from_y="2" to_y="1" duration="0.1"/>)",
         scaleY,
         {{50, 1.5, false}, {50, 1, true}}},
        {R"(<EfxScaleXY to_x="3" duration="0.1" modifier="sindiminish"/>)",
         scaleY,
         {{50, 1, false}, {50, 1, true}}},
        {R"(<EfxButtonScaleXY from_x="1" from_y="1" to_x="0.9" to_y="0.9" duration="0.1" modifier="linear"/>)",
         pressScaleX,
         {{50, 0.95, false}, {50, 0.9, true}}},
        {R"(<EfxButtonScaleXY from_x="1" to_x="0.9" duration="0.1"/>)",
         scaleX,
         {{50, 1, false}, {50, 1, true}}},
        {R"(<EfxColor from="00000000" to="FFFFFFFF" duration="1"/>)",
         colour,
         {{500, 0x7F7F7F7F, false}, {250, 0xBFBFBFBF, false}, {250, 0xFFFFFFFF, true}}},
        {R"(<EfxMoveSpline duration="0.1"><Point coor_x="0" coor_y="0"/><Point coor_x="100" coor_y="50"/></EfxMoveSpline>)",
         positionX,
         {{0, 0, false}, {50, 50, false}, {50, 100, true}}},
        {R"(<EfxMoveSpline duration="0.1"><Point coor_x="0" coor_y="0"/><Point coor_x="100" coor_y="50"/></EfxMoveSpline>)",
         positionY,
         {{50, 25, false}, {50, 50, true}}},
        // Centre mode places the widget's middle (it is 20 x 10) on the curve.
        {R"(<EfxMoveSpline center="1" duration="0.1"><Point coor_x="0" coor_y="0"/><Point coor_x="100" coor_y="50"/></EfxMoveSpline>)",
         positionX,
         {{50, 40, false}, {50, 90, true}}},
        {R"(<EfxMoveSpline center="1" duration="0.1"><Point coor_x="0" coor_y="0"/><Point coor_x="100" coor_y="50"/></EfxMoveSpline>)",
         positionY,
         {{50, 20, false}, {50, 45, true}}},
        {R"(<EfxWait delay="0.05" duration="0.1"/>)",
         rotation,
         {{100, 0, false}, {40, 0, false}, {10, 0, true}}},
        {R"(<EfxMarkedForDelete delay="0.1"/>)", marked, {{50, 0, false}, {50, 1, true}}},
    };
    for (const LeafCase& c : cases) {
        SCOPED_TRACE(c.xml);
        // A fresh widget for each case, so no case sees what an earlier one changed.
        JButton widget;
        widget.setRect({0, 0, 20, 10});
        auto action = actionFrom(c.xml);
        ASSERT_NE(action, nullptr);
        bindEffectorTarget(action.get(), &widget);
        double time = 0;
        for (const Expected& e : c.steps) {
            step(*action, e.dtMs);
            time += e.dtMs;
            // The tolerance takes up rounding in the fractions and still tells apart two colours
            // that differ by one.
            EXPECT_NEAR(c.read(widget), e.value, 1e-3) << "after " << time << " ms";
            EXPECT_EQ(action->isFinished(), e.finished) << "after " << time << " ms";
        }
    }
}

TEST_F(ActionTest, UnloadedLeavesKeepTheirConstructorValues) {
    ActionScale scale;
    EXPECT_EQ(scale.getFrom(), ofPoint(0, 0, 0));
    EXPECT_EQ(scale.getTo(), ofPoint(0, 0, 0));
    ActionRotate rotate;
    EXPECT_EQ(rotate.getFrom(), 0.0f);
    EXPECT_EQ(rotate.getTo(), 0.0f);
    ActionRepeat repeat;
    EXPECT_EQ(repeat.getRepeat(), 1);

    // Loading fills in defaults for missing attributes, and these differ from the constructor's
    // values: the scale starts from 1 and not 0, and the repeat count becomes -1, for ever, and
    // not 1.
    auto loaded = actionFrom(R"(<EfxScaleXY/>)");
    EXPECT_EQ(static_cast<ActionScale*>(loaded.get())->getFrom(), ofPoint(1, 1, 0));
    auto forever = actionFrom(R"(<ActionRepeat/>)");
    EXPECT_EQ(static_cast<ActionRepeat*>(forever.get())->getRepeat(), -1);
}

TEST_F(ActionTest, AWaitRangeDrawsItsDelayOrClearsIt) {
    zentriSeed(7);
    for (int i = 0; i < 20; ++i) {
        // The range is in seconds and the delay in milliseconds. The attribute alone would give
        // 5000, so a value below 2000 shows that the range has replaced it.
        auto wait = actionFrom(R"(<EfxWait range="0, 2" delay="5" duration="0.1"/>)");
        EXPECT_GE(wait->getDelay(), 0.0);
        EXPECT_LT(wait->getDelay(), 2000.0);
    }
    struct Case {
        const char* xml;
        double delay;
    };
    // A range that starts at -1 leaves the delay attribute in force even when its second value is
    // positive, so 0.25 still gives 250. A range from 0 that is not above 0 in sum sets the delay
    // to 0.
    const Case cases[] = {
        {R"(<EfxWait range="0 0" delay="5"/>)", 0.0},
        {R"(<EfxWait range="0;-2" delay="5"/>)", 0.0},  // |0| + -2 is not above 0
        {R"(<EfxWait delay="0.5"/>)", 500.0},           // the default "-1 0" keeps "delay"
        {R"(<EfxWait range="-1 3" delay="0.25"/>)", 250.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(actionFrom(c.xml)->getDelay(), c.delay) << c.xml;

    // The drawn delay is waited out before the duration.
    zentriSeed(7);
    auto wait = actionFrom(R"(<EfxWait range="0 2" duration="0.1"/>)");
    const double delay = wait->getDelay();
    // A delay of 0 would make the steps below prove nothing about the waiting.
    ASSERT_GT(delay, 0.0);
    // Leaves 1 ms of the 100 ms duration, which the next step uses up.
    step(*wait, delay + 99);
    EXPECT_FALSE(wait->isFinished());
    step(*wait, 1);
    EXPECT_TRUE(wait->isFinished());
}

TEST_F(ActionTest, TheRotationRangeIsDrawnOnceAtLoading) {
    zentriSeed(3);
    auto rotate = actionFrom(R"(<EfxRotate from="10, 20" to="0" duration="0.1"/>)");
    const float from = static_cast<ActionRotate*>(rotate.get())->getFrom();
    EXPECT_GE(from, 10.0f);
    EXPECT_LT(from, 20.0f);
    bindEffectorTarget(rotate.get(), &target);
    // A step of 0 applies the start value without moving on. That the widget gets exactly the
    // value read before shows that the range is not drawn a second time.
    step(*rotate, 0);
    EXPECT_FLOAT_EQ(target.getTransform().getRotation(), from);
}

// Without a target, with one of another kind or with one that has gone, a leaf changes no widget
// and still runs its time.
TEST_F(ActionTest, LeavesWithoutAFittingTargetOnlyRunTheirTime) {
    const char* leaves[] = {
        R"(<EfxRotate from="0" to="90" duration="0.1"/>)",
        R"(<EfxScaleXY from_x="1" to_x="2" duration="0.1"/>)",
        R"(<EfxButtonScaleXY from_x="1" to_x="0.5" duration="0.1"/>)",
        R"(<EfxColor from="00000000" to="FFFFFFFF" duration="0.1"/>)",
        R"(<EfxMoveSpline duration="0.1"><Point coor_x="5" coor_y="5"/><Point coor_x="9" coor_y="9"/></EfxMoveSpline>)",
        R"(<EfxMarkedForDelete delay="0.1"/>)",
    };
    enum Binding { kNone, kGone, kOtherKind };
    for (const char* xml : leaves) {
        for (Binding binding : {kNone, kGone, kOtherKind}) {
            SCOPED_TRACE(std::string(xml) + " binding " + std::to_string(binding));
            auto action = actionFrom(xml);
            // Declared after the action and so destroyed before it: the action also has to cope
            // with a bound widget that goes first.
            Widget plain;  // no button: what only buttons have stays put
            plain.setRect({1, 2, 3, 4});
            if (binding == kGone) {
                // The button ends with this block, so the action is bound to a widget that no
                // longer exists when the first step comes.
                auto gone = std::make_unique<JButton>();
                bindEffectorTarget(action.get(), gone.get());
            } else if (binding == kOtherKind) {
                bindEffectorTarget(action.get(), &plain);
            }
            const bool buttonOnly = std::string(xml).find("EfxButtonScaleXY") != std::string::npos;
            step(*action, 50);
            EXPECT_FALSE(action->isFinished());
            // Every leaf in the list takes 100 ms, be it as a duration or as a delay, so two steps
            // of 50 finish each of them.
            step(*action, 50);
            EXPECT_TRUE(action->isFinished());
            if (binding == kOtherKind && !buttonOnly) continue;  // a fitting target: it acted
            EXPECT_EQ(plain.getRect(), ofRectangle(1, 2, 3, 4));
            EXPECT_EQ(plain.getTransform().getScale(), ofPoint(1, 1, 0));
            EXPECT_EQ(plain.getColor(), 0xFFFFFFFFu);
            EXPECT_FALSE(plain.isMarkedForDelete());
        }
    }
}

TEST_F(ActionTest, AReversedScaleRunsFromItsEnd) {
    auto scale = actionFrom(R"(<EfxScaleXY from_x="1" from_y="1" to_x="2" to_y="3" duration="0.1"/>)");
    // Swaps start and end: the step of 0 shows 2 and 3, and after 100 ms both scales are 1.
    static_cast<EffectorWidget*>(scale.get())->reverse();
    bindEffectorTarget(scale.get(), &target);
    step(*scale, 0);
    EXPECT_EQ(target.getTransform().getScale(), ofPoint(2, 3, 0));
    step(*scale, 100);
    EXPECT_EQ(target.getTransform().getScale(), ofPoint(1, 1, 0));
}

// --- commands, events and sounds --------------------------------------------------------------

TEST_F(ActionTest, ACommandIsSentOnceAfterTheDelay) {
    // The param attribute becomes the first parameter and the Param children follow in their
    // order. The tag stays in the command and does not show up among the parameters.
    auto send = actionFrom(R"(<EfxSendCmd handler="rec" cmd="go" param="a" tag="t" delay="0.1">
        <Param value="b"/><Param value="c"/></EfxSendCmd>)");
    const Command& command = static_cast<ActionSendCmd*>(send.get())->getCommand();
    EXPECT_EQ(command.tag, "t");
    step(*send, 50);
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_FALSE(send->isFinished());
    step(*send, 50);
    EXPECT_EQ(recorder.log, std::vector<std::string>{"go:a:b:c"});
    EXPECT_TRUE(send->isFinished());
    // Neither another step nor finish() may send a command that has already gone out.
    step(*send, 50);
    send->finish();
    EXPECT_EQ(recorder.log.size(), 1u);

    // A restart arms the command again, and finish() then sends it at once without waiting out the
    // 100 ms.
    send->restart();
    send->finish();  // sends too, when not sent yet
    EXPECT_EQ(recorder.log.size(), 2u);

    // Without a cmd the action still finishes but sends nothing.
    auto nameless = actionFrom(R"(<EfxSendCmd handler="rec"/>)");
    step(*nameless, 0);
    EXPECT_TRUE(nameless->isFinished());
    EXPECT_EQ(recorder.log.size(), 2u);
}

// Has no content because the recorder recognises it by its address.
struct PayloadObject : Event::UserData {};

TEST_F(ActionTest, EventsCarryJsonTextsOrAnObject) {
    // The element's text wins over param: the event arrives as JSON and x and y are not used.
    auto json = actionFrom(R"(<EfxSendEvent event="ev_json" param="x, y">{"k": 7}</EfxSendEvent>)");
    // The text is split at commas and semicolons, blanks around a piece are cut off and empty
    // pieces are dropped, which leaves "one" and "two".
    auto list = actionFrom(R"(<EfxSendEvent event="ev_list" param="one;, two,"/>)");
    auto object = actionFrom(R"(<EfxSendEvent event="ev_object" param="unused"/>)");
    auto payload = std::make_unique<PayloadObject>();
    // Taken before the move, which leaves payload null; the object itself stays at the same
    // address.
    recorder.objectPayload = payload.get();
    static_cast<ActionSendEvent*>(object.get())->setPayload(std::move(payload));
    auto nameless = actionFrom(R"(<EfxSendEvent param="a"/>)");

    EXPECT_EQ(static_cast<ActionSendEvent*>(list.get())->getParams(),
              (std::vector<std::string>{"one", "two"}));
    // The log follows the order of this list. The nameless action finishes without an event, and
    // the second step must not send any of them again, so three entries are expected.
    for (Effector* action : {json.get(), list.get(), object.get(), nameless.get()}) {
        step(*action, 0);
        EXPECT_TRUE(action->isFinished());
        step(*action, 10);
    }
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"event ev_json json k=7", "event ev_list one two",
                                                      "event ev_object object"}));
    ASSERT_EQ(recorder.senders.size(), 3u);
    EXPECT_EQ(recorder.senders[1], list.get());
    EXPECT_EQ(recorder.senders[2], object.get());
}

TEST_F(ActionTest, SoundsPlayOnlyWhileTheirSwitchIsOn) {
    auto journal = std::make_shared<soundtest::Journal>();
    SoundFactory::install(new soundtest::FakeSoundFactory(journal));
    soundtest::FakeHost soundHost;
    soundHost.files["sounds.xml"] = R"(<Sounds><Sound name="ding" preload="1">ding.wav</Sound>
        <Voice name="hi" preload="1">hi.wav</Voice></Sounds>)";
    auto sounds = std::make_unique<SoundManager>(&soundHost);
    sounds->readConfig("sounds.xml");
    host.soundManager = sounds.get();

    struct Case {
        const char* xml;
        bool soundOn, voiceOn;
        std::vector<std::string> played;
    };
    // A voice depends on voiceOn alone, as the row with soundOn off shows, and a sound on soundOn.
    // Whether it is heard or not, and even without a name, the action finishes in its first step.
    const Case cases[] = {
        {R"(<EfxPlaySound sound="ding"/>)", true, true, {"ding.wav"}},
        {R"(<EfxPlaySound sound="ding"/>)", false, true, {}},
        {R"(<EfxPlaySound sound="hi" voice="1"/>)", true, true, {"hi.wav"}},
        {R"(<EfxPlaySound sound="hi" voice="1"/>)", true, false, {}},
        {R"(<EfxPlaySound sound="hi" voice="1"/>)", false, true, {"hi.wav"}},
        {R"(<EfxPlaySound/>)", true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        sounds->soundOn = c.soundOn;
        sounds->voiceOn = c.voiceOn;
        // The journal keeps growing over all cases, so each one looks only at the entries from
        // here on.
        const size_t before = journal->size(journal->played);
        auto play = actionFrom(c.xml);
        step(*play, 0);
        EXPECT_TRUE(play->isFinished());
        step(*play, 10);
        std::vector<std::string> played;
        {
            // With the lock held the list is read directly; the journal's own size() would lock
            // the same mutex again.
            std::lock_guard<std::mutex> g(journal->lock);
            for (size_t i = before; i < journal->played.size(); ++i) {
                const std::string& path = journal->played[i];
                // Without a slash find_last_of() gives npos, and npos + 1 is 0, so the whole name
                // is kept.
                played.push_back(path.substr(path.find_last_of('/') + 1));
            }
        }
        EXPECT_EQ(played, c.played);
    }
    // Taken down in the reverse order of the setup: the host must not point to a manager that is
    // going, and the manager goes before the factory it was loaded with.
    host.soundManager = nullptr;
    sounds.reset();
    SoundFactory::install(nullptr);
}

// --- containers ---------------------------------------------------------------------------------

TEST_F(ActionTest, AChainStartsEachChildWithTheStepAfterTheOneBeforeFinished) {
    auto chain =
        actionFrom(R"(<ActionChain><EfxWait duration="0.15"/><EfxWait duration="0.15"/></ActionChain>)");
    auto* typed = static_cast<ActionChain*>(chain.get());
    ASSERT_EQ(typed->getChildren().size(), 2u);
    // Two waits of 150 ms under steps of 100: the first ends in step 2 at 200 and the 50 ms left
    // over are not passed on, so the second gets steps 3 and 4 and also ends at 200. A finished
    // chain has its current index one past the last child.
    const struct {
        size_t current;
        bool finished;
    } after[] = {{0, false}, {1, false}, {1, false}, {2, true}};
    for (size_t i = 0; i < std::size(after); ++i) {
        step(*chain, 100);
        EXPECT_EQ(typed->getCurrent(), after[i].current) << "step " << i + 1;
        EXPECT_EQ(chain->isFinished(), after[i].finished) << "step " << i + 1;
    }
    EXPECT_DOUBLE_EQ(typed->getChildren()[1]->getElapsed(), 200.0);  // nothing of step 2

    chain->restart();
    EXPECT_EQ(typed->getCurrent(), 0u);
    EXPECT_FALSE(typed->getChildren()[0]->isFinished());
    EXPECT_FALSE(typed->getChildren()[1]->isFinished());
}

TEST_F(ActionTest, ChainsOfChainsRunTheirLeavesOneAStep) {
    auto chain = actionFrom(R"(<ActionChain>
        <ActionChain><EfxSendCmd handler="rec" cmd="a"/><EfxSendCmd handler="rec" cmd="b"/></ActionChain>
        <Unknown/><ActionChain/>
        <EfxSendCmd handler="rec" cmd="c"/></ActionChain>)");
    // Step 1 sends a, step 2 sends b and ends the inner chain, step 3 goes to the empty chain and
    // step 4 sends c. The unknown element is left out when loading and takes no step.
    const std::vector<std::vector<std::string>> expected = {{"a"}, {"a", "b"}, {"a", "b"}, {"a", "b", "c"}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FALSE(chain->isFinished());
        step(*chain, 16);
        EXPECT_EQ(recorder.log, expected[i]) << "step " << i + 1;
    }
    EXPECT_TRUE(chain->isFinished());  // the empty chain took one step of its own
    chain->finish();
    EXPECT_EQ(recorder.log.size(), 3u);
}

TEST_F(ActionTest, AGroupRunsItsChildrenTogetherWhateverItsOwnDelay) {
    auto group = actionFrom(R"(<ActionGroup delay="1">
        <EfxRotate from="0" to="100" duration="0.1"/><EfxScaleXY from_x="1" to_x="4" duration="0.3"/></ActionGroup>)");
    group->restart();
    // The group passes the target on to its children, which is why both the rotation and the scale
    // act on it.
    static_cast<EffectorWidget*>(group.get())->setTarget(&target);
    step(*group, 50);
    EXPECT_FLOAT_EQ(target.getTransform().getRotation(), 50.0f);
    // Now at 200 ms: the rotation ended at 100, while the scale is two thirds of the way from 1 to
    // 4, at 3, and keeps the group running.
    step(*group, 150);
    EXPECT_FALSE(group->isFinished());
    EXPECT_FLOAT_EQ(target.getTransform().getScale().x, 3.0f);
    step(*group, 100);
    EXPECT_TRUE(group->isFinished());

    group->restart();
    EXPECT_FALSE(group->isFinished());
    for (const auto& child : static_cast<ActionGroup*>(group.get())->getChildren())
        EXPECT_DOUBLE_EQ(child->getElapsed(), 0.0);

    // An empty group is finished before any step, unlike an empty chain, which needs one.
    EXPECT_TRUE(actionFrom("<ActionGroup/>")->isFinished());

    // The children stand at 0 after the restart, so the end values below can only come from
    // finish().
    group->finish();  // every child applies its end
    EXPECT_FLOAT_EQ(target.getTransform().getRotation(), 100.0f);
    EXPECT_FLOAT_EQ(target.getTransform().getScale().x, 4.0f);
}

TEST_F(ActionTest, ARepeatRunsItsChildItsCountOrForEver) {
    struct Case {
        const char* xml;
        int finishedAfterStep;  // -1: never within the steps
    };
    // One step of 100 ms is one run of the child. With a delay of 150 the first step is held back;
    // the second passes the delay and already counts as a full run, so two runs end with step 3. A
    // count of 0 means for ever, just like a missing one.
    const Case cases[] = {
        {R"(<ActionRepeat repeat="3"><EfxWait duration="0.1"/></ActionRepeat>)", 3},
        {R"(<ActionRepeat repeat="1"><EfxWait duration="0.1"/></ActionRepeat>)", 1},
        {R"(<ActionRepeat><EfxWait duration="0.1"/></ActionRepeat>)", -1},
        {R"(<ActionRepeat repeat="0"><EfxWait duration="0.1"/></ActionRepeat>)", -1},
        // The delay holds the child back; the first element that is no action is passed over.
        {R"(<ActionRepeat repeat="2" delay="0.15"><Nothing/><EfxWait duration="0.1"/><EfxWait/></ActionRepeat>)",
         3},
        // With a duration the count no longer ends it.
        {R"(<ActionRepeat repeat="2" duration="0.1"><EfxWait duration="0.1"/></ActionRepeat>)", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        auto repeat = actionFrom(c.xml);
        int finishedAt = -1;
        // Fifty steps without an end are taken as never.
        for (int i = 1; i <= 50 && finishedAt < 0; ++i) {
            step(*repeat, 100);
            if (repeat->isFinished()) finishedAt = i;
        }
        EXPECT_EQ(finishedAt, c.finishedAfterStep);
    }

    auto forever = actionFrom(R"(<ActionRepeat><EfxSendCmd handler="rec" cmd="tick"/></ActionRepeat>)");
    // A child that finishes at once still runs only once a step, so five steps give five ticks.
    for (int i = 0; i < 5; ++i) step(*forever, 16);
    EXPECT_EQ(recorder.log.size(), 5u);
    EXPECT_EQ(static_cast<ActionRepeat*>(forever.get())->getDone(), 5);
}

TEST_F(ActionTest, AFinishedRepeatKeepsItsCountForTheNextRun) {
    auto repeat =
        actionFrom(R"(<ActionRepeat repeat="3"><EfxSendCmd handler="rec" cmd="tick"/></ActionRepeat>)");
    auto* typed = static_cast<ActionRepeat*>(repeat.get());
    // Sends one tick and ends the repeat, but takes nothing off the count of 3.
    repeat->finish();  // before any run
    EXPECT_TRUE(repeat->isFinished());
    repeat->restart();
    EXPECT_FALSE(repeat->isFinished());
    EXPECT_EQ(typed->getRepeat(), 3);
    while (!repeat->isFinished() && recorder.log.size() < 10) step(*repeat, 16);
    // The limit of 10 in the loop only makes a repeat that never ends fail here and not hang.
    EXPECT_EQ(recorder.log.size(), 4u);  // the one finish sent, then three
}

TEST_F(ActionTest, BindingAContainerBindsEveryDescendant) {
    auto tree = actionFrom(R"(<ActionChain><ActionGroup><ActionRepeat repeat="1">
        <EfxRotate from="0" to="30"/></ActionRepeat></ActionGroup><EfxColor from="FF000000" to="FF000000"/>
        <EfxPopup/></ActionChain>)");
    // Only the root is given the target; the checks below look for it at each level, down to the
    // scale part inside the pop-up.
    static_cast<EffectorWidget*>(tree.get())->setTarget(&target);
    auto* chain = static_cast<ActionChain*>(tree.get());
    auto* group = static_cast<ActionGroup*>(chain->getChildren()[0].get());
    auto* repeat = static_cast<ActionRepeat*>(group->getChildren()[0].get());
    auto* rotate = static_cast<ActionRotate*>(repeat->getChild());
    EXPECT_EQ(rotate->getTypedTarget(), &target);
    EXPECT_EQ(static_cast<ActionColor*>(chain->getChildren()[1].get())->getTypedTarget(), &target);
    EXPECT_EQ(static_cast<EffectorWidgetPopup*>(chain->getChildren()[2].get())->getScalePart()->getTarget(),
              &target);
    // The rotation and the colour have no duration and jump to their ends in one step, so three
    // steps take the chain past both.
    for (int i = 0; i < 3; ++i) step(*tree, 16);
    EXPECT_FLOAT_EQ(target.getTransform().getRotation(), 30.0f);
    EXPECT_EQ(target.getColor(), 0xFF000000u);
}

TEST_F(ActionTest, TheHelpersBuildAChainAndARepeat) {
    // The helper makes the chain with its first child in place, and add() appends after it; each
    // command then takes a step of its own.
    auto chain = makeActionChain(actionFrom(R"(<EfxSendCmd handler="rec" cmd="first"/>)"));
    chain->add(actionFrom(R"(<EfxSendCmd handler="rec" cmd="second"/>)"));
    step(*chain, 16);
    step(*chain, 16);
    EXPECT_TRUE(chain->isFinished());
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"first", "second"}));

    auto twice = makeActionRepeat(actionFrom(R"(<EfxSendCmd handler="rec" cmd="again"/>)"), 2);
    // More steps than runs, so that a repeat which went on after its second run would show up in
    // the log.
    for (int i = 0; i < 5; ++i) step(*twice, 16);
    EXPECT_TRUE(twice->isFinished());
    EXPECT_EQ(recorder.log.size(), 4u);
    // Zero and negative counts are both stored as -1, for ever, and the child may be null.
    for (int count : {0, -3}) EXPECT_EQ(makeActionRepeat(nullptr, count)->getRepeat(), -1);

    EXPECT_EQ(getRectPosition(ofRectangle(3, 4, 5, 6)), ofPoint(3, 4, 0));
}

// --- the pop-up ---------------------------------------------------------------------------------

TEST_F(ActionTest, APopupFadesAndGrowsWithItsDurationAndEasingButNotItsDelay) {
    auto popup = actionFrom(R"(<EfxPopup duration="0.3" modifier="bounce" delay="5"/>)");
    auto* typed = static_cast<EffectorWidgetPopup*>(popup.get());
    typed->setTarget(&target);
    // The pop-up hands its duration to both of its parts, but the 5 seconds of delay do not reach
    // the alpha part.
    EXPECT_DOUBLE_EQ(typed->getAlphaPart()->getDuration(), 300.0);
    EXPECT_DOUBLE_EQ(typed->getScalePart()->getDuration(), 300.0);
    EXPECT_EQ(typed->getScalePart()->getEasing(), lookupEasing("bounce"));
    EXPECT_DOUBLE_EQ(typed->getAlphaPart()->getDelay(), 0.0);

    // The step of 0 shows the start: invisible and at half size.
    step(*popup, 0);
    EXPECT_FLOAT_EQ(target.getAlpha(), 0.0f);
    EXPECT_EQ(target.getTransform().getScale(), ofPoint(0.5f, 0.5f, 0.0f));
    step(*popup, 150);
    // Half of the 300 ms have passed. The scale runs from 0.5 to 1, so it stands at 0.5 plus half
    // of what the easing gives for 0.5.
    const float e = lookupEasing("bounce")(0.5f);
    EXPECT_NEAR(target.getTransform().getScale().x, 0.5f + 0.5f * e, 1e-4);
    EXPECT_FALSE(popup->isFinished());
    step(*popup, 150);
    EXPECT_TRUE(popup->isFinished());
    EXPECT_FLOAT_EQ(target.getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(target.getTransform().getScale().x, 1.0f);
    EXPECT_FLOAT_EQ(target.getTransform().getScale().y, 1.0f);

    // Played again after a restart, and backwards once reversed.
    popup->restart();
    // From here the run goes from 1 down: alpha ends at 0 and the scale at 0.5.
    typed->reverse();
    step(*popup, 0);
    EXPECT_FLOAT_EQ(target.getAlpha(), 1.0f);
    step(*popup, 300);
    EXPECT_TRUE(popup->isFinished());
    EXPECT_FLOAT_EQ(target.getAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(target.getTransform().getScale().x, 0.5f);
    EXPECT_FLOAT_EQ(target.getTransform().getScale().y, 0.5f);
}

// --- an owner destroyed from inside its own update ----------------------------------------------

TEST_F(ActionTest, ATreeDestroyedByItsOwnCommandTouchesNothingAfterwards) {
    // The kill comes from a command or an event, inside each kind of container and inside nested
    // ones. Where children follow it, they must not be reached any more.
    const char* trees[] = {
        R"(<ActionChain><EfxSendCmd handler="rec" cmd="kill"/><EfxWait duration="1"/></ActionChain>)",
        R"(<ActionGroup><EfxWait duration="1"/><EfxSendCmd handler="rec" cmd="kill"/><EfxWait/></ActionGroup>)",
        R"(<ActionRepeat><ActionChain><EfxSendCmd handler="rec" cmd="kill"/></ActionChain></ActionRepeat>)",
        R"(<ActionChain><ActionGroup><EfxSendEvent event="ev_list" param="kill"/></ActionGroup></ActionChain>)",
        R"(<ActionGroup><EfxSendEvent event="ev_json">{"k": 1}</EfxSendEvent></ActionGroup>)",
    };
    for (const char* xml : trees) {
        SCOPED_TRACE(xml);
        recorder.log.clear();
        std::unique_ptr<Effector> tree = actionFrom(xml);
        // Destroys the whole tree while its update() is still on the call stack, so no container
        // may touch its own members once the child's update has returned.
        recorder.onCommand = [&](const std::string&) { tree.reset(); };
        // Fetched beforehand because the callback empties tree; it serves only to start the step
        // and is dangling afterwards.
        Effector* running = tree.get();
        step(*running, 16);
        EXPECT_EQ(tree, nullptr);
        // Exactly one entry: the kill was sent and nothing ran after it.
        EXPECT_EQ(recorder.log.size(), 1u);
        // The callback refers to this round's tree, which is about to go out of scope.
        recorder.onCommand = nullptr;
    }
}

// A command that restarts the tree from inside its own update rewinds it rather than advancing it.
TEST_F(ActionTest, ARestartFromInsideTheUpdateRewindsTheChain) {
    auto chain = actionFrom(R"(<ActionChain><EfxWait duration="0.1"/><EfxSendCmd handler="rec" cmd="again"/>
        <EfxWait duration="0.1"/></ActionChain>)");
    auto* typed = static_cast<ActionChain*>(chain.get());
    int restarts = 0;
    recorder.onCommand = [&](const std::string&) {
        // Restarts only the first time; without the counter the chain would rewind at every
        // command and never finish.
        if (restarts++ == 0) chain->restart();
    };
    step(*chain, 100);
    EXPECT_EQ(typed->getCurrent(), 1u);
    // Had the chain moved on after the child returned, the index would be 1 or 2 and not 0.
    step(*chain, 16);  // the command rewinds the chain
    EXPECT_EQ(typed->getCurrent(), 0u);
    EXPECT_FALSE(chain->isFinished());
    // The second run needs one step each for the wait, the command and the last wait, and its
    // command makes the second log entry.
    for (int i = 0; i < 3; ++i) step(*chain, 100);
    EXPECT_TRUE(chain->isFinished());
    EXPECT_EQ(recorder.log.size(), 2u);
    // The callback refers to locals of this test, while the recorder lives on until the fixture is
    // taken down.
    recorder.onCommand = nullptr;
}

}  // namespace
