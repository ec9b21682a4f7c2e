// Keyframe animations played on a screen's widgets: each kind of key over a sequence of frames,
// sub-steps, the latest-key rule, one-shot keys, targets that are missing or go away, starting by
// activation and by event, skeleton commands, and what loading keeps.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "foundation/ObjectFactory.h"
#include "foundation/XmlValues.h"
#include "kit/ofUtils.h"
#include "ui/UiTestSupport.h"
#include "ui/effects/JAniFrame.h"
#include "ui/effects/JAnimPlayer.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/SkeletonWidget.h"

namespace {

// One log for the whole test program, because the factory creates the probe keys from XML and the
// tests never hold them; fresh() empties it.
std::vector<std::string>& probeLog() {
    static std::vector<std::string> log;
    return log;
}

// A key that writes "label@fraction" to the probe log each time it is applied.
class ProbeFrame : public JAniFrame {
  public:
    void load(const TiXmlElement* element) override {
        JAniFrame::load(element);
        label_ = getXmlString(element, "label");
    }
    // Ignores the widget, so it logs even for a target that found none. The fraction counts
    // thousandths of the way to the next key: with keys at 0 and 1 s, a step ending at 40 ms logs
    // 40.0.
    void apply(Widget*, double fraction1000, const JAniFrame*) override {
        probeLog().push_back(stringFormat("%s@%.1f", label_.c_str(), fraction1000));
    }

  private:
    std::string label_;
};

// A skeleton that writes the commands it gets to its log.
class ProbeSkeleton : public SkeletonWidget {
  public:
    explicit ProbeSkeleton(const std::string& name) : SkeletonWidget(name) {}
    // Replaces the base call instead of adding to it, while setFlip below passes its values on as
    // well. An empty name leaves two spaces in the log, as in "play  once".
    void setAnimation(const std::string& name, bool loop) override {
        log.push_back("play " + name + (loop ? " loop" : " once"));
    }
    void setFlip(bool x, bool y) override {
        SkeletonWidget::setFlip(x, y);
        log.push_back(std::string("flip ") + (x ? "h" : "-") + (y ? "v" : "-"));
    }
    std::vector<std::string> log;
};

// Records the events of one name: "n=" and the JSON payload's member "n", or "(no JSON)".
class Recorder : public EventListener {
  public:
    explicit Recorder(const std::string& name) { EventDispatcher::instance()->addListener(name, this); }
    bool onEvent(Event* event) override {
        const auto* json = dynamic_cast<const JEvent*>(event);
        payloads.push_back(json != nullptr && json->document() != nullptr
                               ? "n=" + jsonValueToText(json->document()->find("n"), "")
                               : std::string("(no JSON)"));
        return false;
    }
    std::vector<std::string> payloads;
};

void postJson(const std::string& name, const std::string& json) {
    // The event lives only as long as this call; the listeners run inside dispatch, so tests check
    // the outcome right after it.
    JEvent event(name, json);
    EventDispatcher::instance()->dispatch(&event);
}

// A screen "Main" holding panel > box, a skeleton "hero", a plain widget "plain", and the player
// under test.
class KeyframeAnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ObjectFactory::registerWidgets();
        // Without this name in the factory the ProbeFrame elements in the test XML would be
        // skipped as unknown.
        ObjectFactory::instance()->registerClass<ProbeFrame>("ProbeFrame");
        fresh();
    }
    // Withdraws the pointer before the screen is deleted, since the host is declared first and so
    // outlives it.
    void TearDown() override { host.currentLayout = nullptr; }

    // A new screen, shown, with nothing played yet.
    void fresh() {
        probeLog().clear();
        // The old screen and the player in it are deleted by the assignment below, so both
        // pointers to them are dropped beforehand.
        host.currentLayout = nullptr;
        player = nullptr;
        screen = std::make_unique<Layout>();
        screen->setName("Main");
        panel = adopt(screen.get(), new Widget("panel"));
        box = adopt(panel, new Widget("box"));
        // Tests read the position 10 20 as the sign that no key has moved the box.
        box->setRect({10, 20, 50, 50});
        hero = adopt(screen.get(), new ProbeSkeleton("hero"));
        plain = adopt(screen.get(), new Widget("plain"));
        host.currentLayout = screen.get();
    }

    template <class W>
    static W* adopt(Widget* parent, W* child) {
        // Marked as owned, the child is deleted by its parent, so the raw pointers in the fixture
        // are for looking only and end with the screen or with a removal.
        child->setOwned(true);
        parent->addChild(child);
        return child;
    }

    // Loads the player from XML, puts it on the screen and activates it.
    JAnimPlayer* load(const std::string& xml) {
        TiXmlDocument document;
        EXPECT_TRUE(parseXmlDocument(&document, xml)) << xml;
        player = ObjectFactory::instance()->create<JAnimPlayer>("AnimPlayer");
        EXPECT_NE(player, nullptr);
        // The parsed document ends with this function, so the player may keep no pointer into it.
        // Activation comes last, once the player is on the screen, as it starts the auto
        // animation.
        player->load("screens/main.xml", document.RootElement());
        adopt(screen.get(), player);
        player->activate();
        return player;
    }
    // A player whose "auto" animation has one target with the given path and keys.
    JAnimPlayer* loadTarget(const std::string& path, const std::string& keys) {
        return load(R"(<AnimPlayer name="player" auto="a" event="kf_start"><Anim name="a"><Target name=")" +
                    path + "\">" + keys + "</Target></Anim></AnimPlayer>");
    }
    // Frames until the animation's time reaches timeMs.
    void runTo(double timeMs) {
        // A failure here leaves only this helper. The times a test passes must rise, since the
        // frame is the difference to the present time: from 250 to 500 it lasts 250 ms.
        ASSERT_NE(player->getCurrent(), nullptr);
        double dt = timeMs - player->getCurrent()->getTime();
        screen->update(dt);
    }
    void frame(double dt) { screen->update(dt); }

    FakeUiHost host;
    ScalerScope scaler{800, 600};
    std::unique_ptr<Layout> screen;
    Widget* panel = nullptr;
    Widget* box = nullptr;
    ProbeSkeleton* hero = nullptr;
    Widget* plain = nullptr;
    JAnimPlayer* player = nullptr;
};

// These readers turn a value into text so that one table can hold positions, colours and flags
// alike; %g drops trailing zeros, giving "25 12.5".
std::string positionOf(const Widget& w) {
    return stringFormat("%g %g", w.getPosition().x, w.getPosition().y);
}
std::string scaleOf(const Widget& w) {
    return stringFormat("%g %g", w.getTransform().getScale().x, w.getTransform().getScale().y);
}
std::string colourOf(const Widget& w) {
    return stringFormat("%08X", w.getColor());
}
std::string rotationOf(const Widget& w) {
    return stringFormat("%g", w.getTransform().getRotation());
}
std::string visibilityOf(const Widget& w) {
    return w.isVisible() ? "shown" : "hidden";
}

TEST_F(KeyframeAnimationTest, EachKindOfKeyOverASequenceOfFrames) {
    struct Case {
        const char* label;
        const char* keys;
        std::function<std::string(const Widget&)> read;
        std::vector<std::pair<double, std::string>> steps;  // animation time in ms, expected value
    };
    // Between two keys of one kind the value moves in a straight line, and after the last key it
    // stays. Colours are cut, not rounded, in each channel: half of FF is 127.5 and gives 7F, half
    // of 80 gives 40. Angles run through the numbers as written and only the result is wrapped
    // into a full turn: 350 to 10 goes down by 340, so a quarter of the way is 350 - 85 = 265; -90
    // to 450 is at -90 + 135 = 45 there and ends at 450 - 360 = 90.
    const Case cases[] = {
        {"position",
         R"(<PositionFrame time="0" pos="0 0"/><PositionFrame time="1" pos="100,50"/>)",
         positionOf,
         {{250, "25 12.5"}, {500, "50 25"}, {1000, "100 50"}, {2000, "100 50"}}},
        {"position before its first key",
         R"(<PositionFrame time="0.5" pos="0 0"/><PositionFrame time="1" pos="100 50"/>)",
         positionOf,
         {{250, "10 20"}, {750, "50 25"}}},
        {"scale",
         R"(<ScaleFrame time="0" scale="1 1"/><ScaleFrame time="1" scale="3 2"/>)",
         scaleOf,
         {{500, "2 1.5"}, {1000, "3 2"}, {1500, "3 2"}}},
        {"colour, rising channels",
         R"(<ColorFrame time="0" color="00000000"/><ColorFrame time="1" color="FFFFFFFF"/>)",
         colourOf,
         {{500, "7F7F7F7F"}, {1000, "FFFFFFFF"}}},
        {"colour, mixed channels",
         R"(<ColorFrame time="0" color="80FF0000"/><ColorFrame time="1" color="0000FFFF"/>)",
         colourOf,
         {{500, "407F7F7F"}, {1000, "0000FFFF"}}},
        {"rotation across 0 degrees",
         R"(<RotateFrame time="0" angle="350"/><RotateFrame time="1" angle="10"/>)",
         rotationOf,
         {{250, "265"}, {500, "180"}, {1000, "10"}}},
        {"rotation wrapped",
         R"(<RotateFrame time="0" angle="-90"/><RotateFrame time="1" angle="450"/>)",
         rotationOf,
         {{250, "45"}, {500, "180"}, {1000, "90"}}},
        {"visibility",
         R"(<VisibleFrame time="0.5" visible="0"/>)",
         visibilityOf,
         {{400, "shown"}, {600, "hidden"}, {2000, "hidden"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fresh();
        loadTarget("panel/box", c.keys);
        for (const auto& [time, expected] : c.steps) {
            runTo(time);
            EXPECT_EQ(c.read(*box), expected) << "at " << time << " ms";
        }
    }
}

TEST_F(KeyframeAnimationTest, LongFramesAreReplayedInSubStepsApplyingEveryTarget) {
    // A frame is cut into steps of at most 33.3 ms: 100 becomes three steps, and 40 becomes 33.3
    // and the remaining 6.7. In each step both targets are applied before time moves on, hence a,
    // b, a, b. A frame of 0 ms applies nothing.
    const struct {
        std::vector<double> frames;
        std::vector<std::string> applied;
    } cases[] = {
        {{100}, {"a@33.3", "b@33.3", "a@66.7", "b@66.7", "a@100.0", "b@100.0"}},
        {{40}, {"a@33.3", "b@33.3", "a@40.0", "b@40.0"}},
        {{10, 10}, {"a@10.0", "b@10.0", "a@20.0", "b@20.0"}},
        {{0}, {}},
    };
    const char* keys = R"(<ProbeFrame time="0" label="%s"/><ProbeFrame time="1" label="%s"/>)";
    for (const auto& c : cases) {
        fresh();
        // The second target names no widget, and its probe keys must be applied all the same.
        load(stringFormat(R"(<AnimPlayer auto="a"><Anim name="a"><Target name="box">%s</Target>)"
                          R"(<Target name="nothing">%s</Target></Anim></AnimPlayer>)",
                          stringFormat(keys, "a", "a").c_str(), stringFormat(keys, "b", "b").c_str()));
        for (double dt : c.frames) frame(dt);
        EXPECT_EQ(probeLog(), c.applied);
    }
}

// A key moves towards the next key only when that key is of its own kind, and acts only while it
// is the latest key.
TEST_F(KeyframeAnimationTest, AKeyOfAnotherKindBetweenTwoKeysBreaksTheInterpolation) {
    loadTarget("box", R"(<PositionFrame time="0" pos="0 0"/><ColorFrame time="0.5" color="80808080"/>)"
                      R"(<PositionFrame time="1" pos="100 0"/>)");
    // At 250 the position does not head for 100, because the next key is a colour; without that
    // key it would be 25. At 750 the colour key is the latest, so the position stays until its own
    // key at 1000 takes over.
    const struct {
        double time;
        const char* position;
        const char* colour;
    } steps[] = {
        {250, "0 0", "FFFFFFFF"},
        {750, "0 0", "80808080"},
        {1000, "100 0", "80808080"},
        {1500, "100 0", "80808080"},
    };
    for (const auto& s : steps) {
        runTo(s.time);
        EXPECT_EQ(positionOf(*box), s.position) << "at " << s.time << " ms";
        EXPECT_EQ(colourOf(*box), s.colour) << "at " << s.time << " ms";
    }
}

TEST_F(KeyframeAnimationTest, EventKeysFireOnceUntilTheAnimationIsRestarted) {
    Recorder ping("kf_ping");
    loadTarget("box", R"(<EventFrame time="0.5" id="kf_ping">{"n":3}</EventFrame>)");
    // The key lies at 500 ms: 400 is too early, 600 fires it, and the further 1400 ms must not
    // fire it again although it stays the latest key.
    runTo(400);
    EXPECT_TRUE(ping.payloads.empty());
    runTo(600);
    runTo(2000);
    ASSERT_EQ(ping.payloads.size(), 1u);
    EXPECT_EQ(ping.payloads[0], "n=3");

    postJson("kf_start", R"({"name":"a"})");
    // Starting the same animation by event sets its time back to 0 and arms its keys, which the
    // second ping shows.
    EXPECT_EQ(player->getCurrent()->getTime(), 0.0);
    runTo(1000);
    EXPECT_EQ(ping.payloads.size(), 2u);
}

TEST_F(KeyframeAnimationTest, AKeyThatASubStepJumpsOverNeverFires) {
    Recorder ping("kf_ping");
    // Sub-steps end at 400 and 433.3 ms: the event key is never the latest one.
    loadTarget("box", R"(<EventFrame time="0.41" id="kf_ping"/><PositionFrame time="0.42" pos="1 1"/>)");
    runTo(1000);
    EXPECT_TRUE(ping.payloads.empty());
    EXPECT_EQ(positionOf(*box), "1 1");
}

// Keys that change a widget skip their work without one; event keys still fire.
TEST_F(KeyframeAnimationTest, ATargetWithoutAWidgetStillFiresItsEvents) {
    const struct {
        const char* label;
        const char* path;
        bool noScreen;
        bool deleteTheBox;
    } cases[] = {
        {"unknown name", "ghost", false, false},
        {"unknown second name", "panel/ghost", false, false},
        {"names in the wrong order", "box panel", false, false},
        {"empty path", "", false, false},
        {"no screen shown", "panel/box", true, false},
        {"widget deleted while playing", "panel/box", false, true},
    };
    // Several kinds of key run against the missing widget. The event key is the latest one from
    // 600 to 700 ms, longer than a step of 33.3 ms, so a step is certain to land on it.
    const char* keys =
        R"(<PositionFrame time="0" pos="0 0"/><PositionFrame time="1" pos="100 50"/>)"
        R"(<ColorFrame time="0.1"/><ScaleFrame time="0.2" scale="2 2"/><RotateFrame time="0.3" angle="5"/>)"
        R"(<VisibleFrame time="0.4" visible="0"/><EventFrame time="0.6" id="kf_ping"/>)"
        R"(<PositionFrame time="0.7" pos="5 5"/>)";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fresh();
        Recorder ping("kf_ping");
        // Set after fresh(), which shows the new screen again. Frames still reach the player,
        // since the tests update the screen directly.
        if (c.noScreen) host.currentLayout = nullptr;
        loadTarget(c.path, keys);
        if (c.deleteTheBox) {
            // Makes sure the target was found before the box goes, otherwise the null check at the
            // end would prove nothing.
            ASSERT_EQ(player->getCurrent()->getTargets().at(0)->getTarget(), box);
            runTo(50);
            // The panel owns the box, so removing it deletes it; the pointer is cleared to keep
            // the checks below away from it.
            panel->removeChild(box);
            box = nullptr;
        }
        runTo(1000);
        EXPECT_EQ(ping.payloads.size(), 1u);
        EXPECT_EQ(player->getCurrent()->getTargets().at(0)->getTarget(), nullptr);
        if (box != nullptr) {
            EXPECT_EQ(positionOf(*box), "10 20");
            EXPECT_TRUE(box->isVisible());
        }
    }
}

TEST_F(KeyframeAnimationTest, PathsAreSearchedBelowTheCurrentScreen) {
    // Slashes, commas and blanks all separate names, and repeated ones count as one. A single name
    // is also found deeper down, as "box" inside the panel. The names must follow the tree
    // downwards, so "box/panel" finds nothing, and neither does the screen's own name.
    const struct {
        const char* path;
        const char* found;  // null: none
    } cases[] = {
        {"panel/box", "box"},      {"panel box", "box"},   {"panel,box", "box"},
        {" panel // box ", "box"}, {"box", "box"},         {"hero", "hero"},
        {"panel", "panel"},        {"box/panel", nullptr}, {"Main", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        fresh();
        loadTarget(c.path, "");
        Widget* target = player->getCurrent()->getTargets().at(0)->getTarget();
        if (c.found == nullptr) {
            EXPECT_EQ(target, nullptr);
        } else {
            ASSERT_NE(target, nullptr);
            EXPECT_EQ(target->getName(), c.found);
        }
    }
}

TEST_F(KeyframeAnimationTest, ActivationPlaysTheAutoAnimationFromItsStart) {
    load(R"(<AnimPlayer auto="in" loop="1"><Anim name="in"><Target name="box"><PositionFrame pos="7 8"/>)"
         R"(<EventFrame time="0.1" id="kf_ping"/></Target></Anim><Anim name="out"/></AnimPlayer>)");
    ASSERT_NE(player->getCurrent(), nullptr);
    EXPECT_EQ(player->getCurrent()->getName(), "in");
    EXPECT_TRUE(player->isLooping());
    frame(50);
    EXPECT_EQ(positionOf(*box), "7 8");

    // Activating again starts over, with the one-shot keys armed again.
    Recorder ping("kf_ping");
    // Takes the time from 50 to 150 ms, past the event key at 100, for the first ping; the 200 ms
    // after the restart bring the second.
    frame(100);
    player->activate();
    EXPECT_EQ(player->getCurrent()->getTime(), 0.0);
    frame(200);
    EXPECT_EQ(ping.payloads.size(), 2u);

    // Without an "auto" animation nothing plays.
    fresh();
    load(R"(<AnimPlayer auto="missing"><Anim name="in"><Target name="box"><PositionFrame pos="7 8"/>)"
         R"(</Target></Anim></AnimPlayer>)");
    EXPECT_EQ(player->getCurrent(), nullptr);
    frame(50);
    EXPECT_EQ(positionOf(*box), "10 20");
}

TEST_F(KeyframeAnimationTest, TheStartEventChoosesTheAnimationAndTheLoopFlag) {
    const struct {
        const char* payload;
        const char* current;  // null: none
        bool loop;
    } cases[] = {
        {R"({"name":"out","loop":true})", "out", true},
        {R"({"name":"out","loop":"true"})", "out", false},
        {R"({"name":"out","loop":1})", "out", false},
        {R"({"name":"out"})", "out", false},
        {R"({"name":"missing","loop":true})", nullptr, true},
        {R"({})", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        fresh();
        // The player starts out playing "in" with looping on, so a payload has to replace both.
        // Only the JSON value true sets the loop flag, not "true" or 1, and leaving it out clears
        // it. The flag is taken even when the name finds no animation.
        load(R"(<AnimPlayer event="kf_start" auto="in" loop="1"><Anim name="in"/><Anim name="out">)"
             R"(<Target name="box"><PositionFrame time="0" pos="1 1"/><PositionFrame time="1" pos="101 1"/>)"
             R"(</Target></Anim></AnimPlayer>)");
        // Leaves the animation at 700 ms, so that a time of 0 afterwards shows it was rewound.
        player->findAnim("out")->setTime(700);
        postJson("kf_start", c.payload);
        if (c.current == nullptr) {
            EXPECT_EQ(player->getCurrent(), nullptr);
        } else {
            ASSERT_NE(player->getCurrent(), nullptr);
            EXPECT_EQ(player->getCurrent()->getName(), c.current);
            EXPECT_EQ(player->getCurrent()->getTime(), 0.0);
        }
        EXPECT_EQ(player->isLooping(), c.loop);
    }
}

TEST_F(KeyframeAnimationTest, AnEventNamingNoAnimationStopsPlaying) {
    load(
        R"(<AnimPlayer event="kf_start"><Anim name="go"><Target name="box"><PositionFrame time="0" pos="0 0"/>)"
        R"(<PositionFrame time="1" pos="100 0"/></Target></Anim></AnimPlayer>)");
    EXPECT_EQ(player->getCurrent(), nullptr);
    postJson("kf_start", R"({"name":"go"})");
    runTo(250);
    postJson("kf_start", R"({"name":"stop"})");
    // Had the animation gone on, these 500 ms would bring the box to 75 0 instead of leaving it at
    // 25 0.
    frame(500);
    EXPECT_EQ(positionOf(*box), "25 0");
}

TEST_F(KeyframeAnimationTest, AStartEventWithoutAJsonPayloadIsLoggedAndIgnored) {
    load(
        R"(<AnimPlayer name="player" event="kf_start" auto="in"><Anim name="in"/><Anim name="out"/></AnimPlayer>)");
    std::vector<std::string> texts{"out"};
    Event listPayload("kf_start", nullptr);
    listPayload.setPayload(&texts);
    Event noPayload("kf_start");
    JEvent unreadable("kf_start", "not json");
    for (Event* event : {&listPayload, &noPayload, static_cast<Event*>(&unreadable)}) {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(player->onEvent(event));
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find("kf_start"), std::string::npos) << log;
        ASSERT_NE(player->getCurrent(), nullptr);
        EXPECT_EQ(player->getCurrent()->getName(), "in");
    }
    // An event of another name is not the player's business, whatever it carries.
    Event other("kf_other", nullptr);
    other.setPayload(&texts);
    EXPECT_FALSE(player->onEvent(&other));
    EXPECT_EQ(player->getCurrent()->getName(), "in");
}

TEST_F(KeyframeAnimationTest, SkeletonCommandsReadTheirParameters) {
    // The parameter is split like a target path, at blanks, slashes and commas. For play the first
    // part is the name and the second the loop flag, where "1" and "2" loop while "0" and "yes" do
    // not. For flip the parts are x and y, and a missing one is false. A third part is ignored,
    // and the commands stop and dance do nothing.
    const struct {
        const char* cmd;
        const char* param;
        std::vector<std::string> log;
    } cases[] = {
        {"play", "walk", {"play walk once"}},
        {"play", "walk 1", {"play walk loop"}},
        {"play", "walk/0", {"play walk once"}},
        {"play", "walk,2,x", {"play walk loop"}},
        {"play", "walk,yes", {"play walk once"}},
        {"play", "", {"play  once"}},
        {"flip", "1", {"flip h-"}},
        {"flip", "1,1", {"flip hv"}},
        {"flip", "0 1", {"flip -v"}},
        {"flip", "", {"flip --"}},
        {"stop", "walk", {}},
        {"dance", "walk", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cmd) + " " + c.param);
        fresh();
        loadTarget("hero",
                   stringFormat(R"(<SkeletonFrame time="0.2" cmd="%s" param="%s"/>)", c.cmd, c.param));
        runTo(1000);
        EXPECT_EQ(hero->log, c.log);
    }
}

TEST_F(KeyframeAnimationTest, ASkeletonKeyFiresOnceOnASkeletonAndWaitsArmedOnAnyOtherWidget) {
    for (const bool skeleton : {true, false}) {
        SCOPED_TRACE(skeleton ? "skeleton" : "plain widget");
        fresh();
        loadTarget(skeleton ? "hero" : "plain", R"(<SkeletonFrame time="0.2" cmd="play" param="walk"/>)");
        const auto& frames = player->getCurrent()->getTargets().at(0)->getFrames();
        // The same key object is looked at again after the restart, so starting over has to re-arm
        // the existing keys and not build new ones.
        const auto* key = dynamic_cast<const JSkeletonFrame*>(frames.begin()->second.get());
        ASSERT_NE(key, nullptr);
        runTo(100);
        EXPECT_FALSE(key->hasFired());
        runTo(1000);
        EXPECT_EQ(key->hasFired(), skeleton);
        EXPECT_EQ(hero->log.size(), skeleton ? 1u : 0u);

        postJson("kf_start", R"({"name":"a"})");
        EXPECT_FALSE(key->hasFired());
        runTo(1000);
        EXPECT_EQ(hero->log.size(), skeleton ? 2u : 0u);
    }
}

TEST_F(KeyframeAnimationTest, LoadingKeepsTheFirstOfEachNameAndTimeAndSkipsOtherKinds) {
    // Of this only "a" with two targets and "b" remain. The ColorFrame loses to the earlier key at
    // 0.5, the key with time "nan" is dropped, and Button, Unknown and the Target inside a Target
    // are skipped, as are the key and the Anim directly under an Anim and the Target directly
    // under the player. The second "a" adds nothing, so "hero" is no target.
    load(R"(<AnimPlayer><Anim name="a"><Target name="box"><PositionFrame time="0.5" pos="1 1"/>)"
         R"(<ColorFrame time="0.5"/><Button/><Unknown time="0.2"/><Target time="0.3"/>)"
         R"(<PositionFrame time="nan" pos="3 3"/><ScaleFrame time="0.25"/></Target>)"
         R"(<PositionFrame time="0.1"/><Anim/><Target name="panel"/></Anim>)"
         R"(<Anim name="a"><Target name="hero"/></Anim><Target name="box"/><Anim name="b"/></AnimPlayer>)");
    ASSERT_EQ(player->getAnims().size(), 2u);
    const JAnim* a = player->findAnim("a");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->getTargets().size(), 2u);
    EXPECT_EQ(a->getTargets()[0]->getName(), "box");
    EXPECT_EQ(a->getTargets()[1]->getName(), "panel");
    const auto& frames = a->getTargets()[0]->getFrames();
    ASSERT_EQ(frames.size(), 2u);
    // Keys are stored by time in ms, so 0.25 s is found at 250.0; at() throws when the key is
    // missing, which fails the test.
    EXPECT_NE(dynamic_cast<const JScaleFrame*>(frames.at(250.0).get()), nullptr);
    const auto* position = dynamic_cast<const JPositionFrame*>(frames.at(500.0).get());
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->getPosition(), ofPoint(1, 1, 0));
    EXPECT_NE(player->findAnim("b"), nullptr);
}

TEST_F(KeyframeAnimationTest, KeysWithoutAttributesTakeTheirDefaults) {
    // The seven keys have different times, because two at the same time would leave only the
    // first.
    loadTarget("box", R"(<ColorFrame/><PositionFrame time="1"/><ScaleFrame time="2"/><RotateFrame time="3"/>)"
                      R"(<VisibleFrame time="4"/><EventFrame time="5"/><SkeletonFrame time="6"/>)");
    const auto& frames = player->getCurrent()->getTargets().at(0)->getFrames();
    ASSERT_EQ(frames.size(), 7u);
    // The cast to a reference throws on a key of another class, so these lines check kind and
    // default together. Colour falls back to opaque white, scale to 1 in x and y, and visibility
    // to shown.
    EXPECT_EQ(dynamic_cast<const JColorFrame&>(*frames.at(0.0)).getColor(), 0xFFFFFFFFu);
    EXPECT_EQ(dynamic_cast<const JPositionFrame&>(*frames.at(1000.0)).getPosition(), ofPoint(0, 0, 0));
    EXPECT_EQ(dynamic_cast<const JScaleFrame&>(*frames.at(2000.0)).getScale(), ofPoint(1, 1, 0));
    EXPECT_EQ(dynamic_cast<const JRotateFrame&>(*frames.at(3000.0)).getAngle(), 0.0f);
    EXPECT_TRUE(dynamic_cast<const JVisibleFrame&>(*frames.at(4000.0)).getVisible());
    EXPECT_EQ(dynamic_cast<const JEventFrame&>(*frames.at(5000.0)).getId(), "");
    EXPECT_TRUE(dynamic_cast<const JSkeletonFrame&>(*frames.at(6000.0)).getParams().empty());
}

}  // namespace
