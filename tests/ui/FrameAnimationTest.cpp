/*
 * Plays small frame animations and checks which frame shows, which events go out and which
 * textures are held. A test puts an XML file on the fake host, loads a SWFAnim that names it, and
 * moves time on by calling update in fixed steps, while EventRecorder collects what the widget
 * posts. Parsed files are cached by path, so the loops that write "a.ani" again clear the cache
 * between cases; otherwise the earlier frames would come back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "foundation/JsonDocument.h"
#include "ui/ImageWidgetSupport.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/SWFAnim.h"

namespace {

// Records the events of the names it listens to.
class EventRecorder : public EventListener {
  public:
    // Holds copies of the name and the payload text, so that it can be read after the event is
    // gone. The sender is only compared, never dereferenced.
    struct Seen {
        std::string name;
        const void* sender;
        std::string payload;
    };
    explicit EventRecorder(const std::vector<std::string>& names) {
        for (const std::string& n : names) EventDispatcher::instance()->addListener(n, this);
    }
    // The dispatcher outlives the test, so the recorder has to take itself out before it is
    // destroyed.
    ~EventRecorder() override { EventDispatcher::instance()->removeListenerFromAll(this); }
    bool onEvent(Event* event) override {
        // The cast is unchecked: it requires that an event heard here carries either a
        // JsonDocument or null in userData. Null is recorded as "-", which tells it apart from a
        // document.
        const auto* doc = static_cast<const JsonDocument*>(event->userData);
        seen.push_back({std::string(event->name), event->sender, doc != nullptr ? doc->toString() : "-"});
        return false;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Seen& s : seen) out.push_back(s.name);
        return out;
    }
    std::vector<Seen> seen;
};

class FrameAnimationTest : public ImageWidgetTest {
  protected:
    // An animation file of count frames named "f0", "f1", ... with one node each; fps is the "FPS"
    // element's text (none when empty).
    void animation(const std::string& name, int count, const std::string& fps) {
        std::string xml = "<Anim><Frames>";
        for (int i = 0; i < count; ++i)
            xml +=
                "<Frame id=\"f" + std::to_string(i) + "\"><Node name=\"n\" matrix=\"1 0 0 1 0 0\"/></Frame>";
        xml += "</Frames>";
        // The text goes in unchanged, so a test can give a rate such as "nan" or "-12". Empty text
        // leaves the element out altogether, a case of its own.
        if (!fps.empty()) xml += "<FPS>" + fps + "</FPS>";
        host.addFile(name, xml + "</Anim>");
    }

    std::unique_ptr<SWFAnim> widget(const std::string& inner,
                                    const std::string& attributes = "ani=\"/a.ani\"") {
        auto made = make<SWFAnim>("<SWFAnim " + attributes + ">" + inner + "</SWFAnim>");
        // The refresh is what marks an auto-playing widget as started. The check for null leaves
        // it to the test to report a failed load.
        if (made != nullptr) made->refresh();
        return made;
    }

    // The index of the one visible frame child; -1 when none or several are visible.
    static int visibleFrame(const SWFAnim& a) {
        int found = -1;
        for (size_t i = 0; i < a.getFrames().size(); ++i) {
            if (!a.getFrames()[i]->isVisible()) continue;
            // A second visible frame ends the search, since showing two frames is as wrong as
            // showing none.
            if (found >= 0) return -1;
            found = static_cast<int>(i);
        }
        return found;
    }

    static void step(Widget& w, double ms) {
        double dt = ms;
        w.update(dt);
    }
};

TEST_F(FrameAnimationTest, BuildsOneHiddenChildPerFrameAndShowsTheFirst) {
    animation("a.ani", 3, "");
    auto a = widget("");
    ASSERT_NE(a, nullptr);
    // Asks the factory directly, with the name in lower case, to show that it is registered and
    // that case does not matter.
    std::unique_ptr<Widget> byName(ObjectFactory::instance()->create<Widget>("swfanim"));
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(typeid(*byName), typeid(SWFAnim));
    ASSERT_EQ(a->getFrames().size(), 3u);
    EXPECT_EQ(a->getChildren().size(), 3u);
    EXPECT_EQ(a->getFrames()[2]->getName(), "f2");
    EXPECT_TRUE(a->getFrames()[2]->isOwned());
    EXPECT_EQ(visibleFrame(*a), 0);
    EXPECT_FLOAT_EQ(a->getFrameRate(), 30.0f);
    // The duration is in seconds: 3 frames at the default 30 a second last 0.1.
    EXPECT_FLOAT_EQ(a->getDuration(), 0.1f);
}

TEST_F(FrameAnimationTest, FramesFollowTheElapsedTimeAndLoop) {
    struct Case {
        const char* fps;
        int frames;
        double stepMs;
        std::vector<std::pair<double, int>> track;  // elapsed ms, visible frame
    };
    // At 10 frames a second a frame lasts 100 ms and the ten of them 1000, so 1050 ms is 50 ms
    // into the second pass and shows frame 0, and 2350 ms leaves 350, which is frame 3. At 30 a
    // second a frame lasts about 33.3 ms and five last 166.7, so 110 ms is frame 3 and 170 ms is
    // frame 0 again.
    const Case cases[] = {
        {"10", 10, 50, {{50, 0}, {150, 1}, {950, 9}, {1050, 0}, {2350, 3}}},
        {"4", 4, 125, {{125, 0}, {375, 1}, {875, 3}, {1125, 0}}},
        // Samples sit inside frames: the frame time is single precision. A rate that cannot time a
        // frame counts as 30 a second.
        {"0", 5, 10, {{30, 0}, {40, 1}, {110, 3}, {170, 0}}},
        {"-12", 5, 10, {{40, 1}, {110, 3}, {170, 0}}},
        {"nan", 5, 10, {{40, 1}, {110, 3}}},
        {"inf", 5, 10, {{40, 1}, {110, 3}}},
        {"", 5, 10, {{40, 1}, {110, 3}}},
    };
    for (const Case& c : cases) {
        animation("a.ani", c.frames, c.fps);
        auto a = widget("");
        ASSERT_NE(a, nullptr);
        double elapsed = 0;
        for (const auto& [at, frame] : c.track) {
            // The small margin keeps a rounding error in the summed time from causing one step too
            // many.
            while (elapsed < at - 1e-9) {
                step(*a, c.stepMs);
                elapsed += c.stepMs;
            }
            EXPECT_EQ(visibleFrame(*a), frame) << "fps " << c.fps << " at " << at << " ms";
            // Checked apart from the visible child, because the index could move on without the
            // children following it.
            EXPECT_EQ(a->getCurrentFrame(), static_cast<uint32_t>(frame)) << "fps " << c.fps;
        }
        // The next case writes the same path; without this it would play the frames and rate
        // parsed for the previous one.
        Widget::clearXmlCache();
    }
}

TEST_F(FrameAnimationTest, EventsFireOnceAtTheirFractionsDuringTheFirstPass) {
    animation("a.ani", 4, "4");  // a frame every 250 ms; fractions 0, 0.25, 0.5, 0.75
    // Also listens for names that must not come, such as "end", "above" and the empty one: their
    // absence from the list means something only if the recorder would have heard them.
    EventRecorder recorder({"start", "middle", "end", "above", "unset", "again", ""});
    // Here percent is a fraction of the pass and not hundredths. An event goes out at the first
    // frame whose fraction reaches it, so 0.4 waits for 0.5. Four frames stop at 0.75, so 1 and
    // 1.5 are never reached. Without a percent the event counts as 0 and fires along with "start".
    auto a = widget(R"(<Event id="start" percent="0"/>)"
                    R"(<Event id="middle" percent="0.4">{"step": 2}</Event>)"
                    R"(<Event id="end" percent="1"/>)"
                    R"(<Event id="above" percent="1.5"/>)"
                    R"(<Event id="unset"/>)"
                    R"(<Event percent="0.5"/>)"
                    R"(<Event id="again" percent="0.75" once="1"/>)");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->getEvents().size(), 6u) << "the event without an id is dropped";

    struct Row {
        double elapsed;
        std::vector<std::string> seen;
    };
    // At 250 ms the fraction is 0.25, still below 0.4, so nothing new is seen; 500 ms brings 0.5
    // and "middle", and 750 ms brings "again".
    const Row rows[] = {
        {100, {"start", "unset"}},
        {250, {"start", "unset"}},
        {500, {"start", "unset", "middle"}},
        {750, {"start", "unset", "middle", "again"}},
        {3000, {"start", "unset", "middle", "again"}},  // later passes fire nothing
    };
    double elapsed = 0;
    for (const Row& r : rows) {
        while (elapsed < r.elapsed) {
            step(*a, 50);
            elapsed += 50;
        }
        EXPECT_EQ(recorder.names(), r.seen) << "at " << r.elapsed << " ms";
    }
    ASSERT_EQ(recorder.seen.size(), 4u);
    EXPECT_EQ(recorder.seen[0].sender, a.get());
    EXPECT_EQ(recorder.seen[0].payload, "-") << "no text, no payload";
    // Looks for the member's name alone, so the check does not depend on how toString lays out the
    // text.
    EXPECT_NE(recorder.seen[2].payload.find("step"), std::string::npos) << recorder.seen[2].payload;
    // After three passes the mark still stands at the last frame's fraction, 3 / 4; it does not go
    // back to 0 when the animation loops.
    EXPECT_FLOAT_EQ(a->getEventMark(), 0.75f);
    for (const auto& e : a->getEvents()) EXPECT_LE(e->firedCount, 1u) << e->id;
}

TEST_F(FrameAnimationTest, AZeroFrameRateStillTimesFractions) {
    animation("a.ani", 2, "0");
    EventRecorder recorder({"half"});
    auto a = widget(R"(<Event id="half" percent="0.5"/>)");
    ASSERT_NE(a, nullptr);
    // A rate of 0 is played at 30 a second, so the second of the two frames, with fraction 0.5,
    // begins at 33.3 ms. Four steps reach 40 ms, just past it.
    for (int i = 0; i < 4; ++i) step(*a, 10);
    EXPECT_EQ(recorder.names(), std::vector<std::string>{"half"});
}

TEST_F(FrameAnimationTest, NodesTakeTheirPlaceRotationScaleAndColourFromTheFile) {
    struct Case {
        const char* matrix;
        float x, y, rotation, scaleX, scaleY;
    };
    // The six numbers are the x axis, the y axis and the place. Rotation is the direction of the x
    // axis: (0, 1) gives 90 degrees and (-1, 0) gives 180. Scale is the length of each axis, so it
    // stays 1 for "-1 0 0 -1" and is 2 and 3 for "2 0 0 3". Commas, semicolons and spaces all
    // separate numbers. With a number missing the whole matrix is dropped, so the 7 does not
    // become a place.
    const Case cases[] = {
        {"1 0 0 1 10 20", 10, 20, 0, 1, 1},
        {"1,0;0 1 ,4 5", 4, 5, 0, 1, 1},
        {"1 0 0 1 7", 0, 0, 0, 1, 1},  // five numbers: the identity
        {"", 0, 0, 0, 1, 1},
        {"-1 0 0 -1 0 0", 0, 0, 180, 1, 1},
        {"0 1 -1 0 3 0", 3, 0, 90, 1, 1},
        {"2 0 0 3 0 0", 0, 0, 0, 2, 3},
    };
    for (const Case& c : cases) {
        host.addFile("a.ani",
                     std::string("<A><Frames><Frame id=\"f\"><Node name=\"n\" color=\"80FF0000\" matrix=\"") +
                         c.matrix + "\"/></Frame></Frames></A>");
        auto a = widget("");
        ASSERT_NE(a, nullptr);
        ASSERT_EQ(a->getFrames().size(), 1u);
        ASSERT_EQ(a->getFrames()[0]->getChildren().size(), 1u);
        auto* node = dynamic_cast<JImage*>(a->getFrames()[0]->getChildren()[0]);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getName(), "n");
        EXPECT_EQ(node->getColor(), 0x80FF0000u);
        EXPECT_FLOAT_EQ(node->getPosition().x, c.x) << c.matrix;
        EXPECT_FLOAT_EQ(node->getPosition().y, c.y) << c.matrix;
        EXPECT_NEAR(node->getTransform().getRotation(), c.rotation, 1e-3) << c.matrix;
        EXPECT_FLOAT_EQ(node->getTransform().getScale().x, c.scaleX) << c.matrix;
        EXPECT_FLOAT_EQ(node->getTransform().getScale().y, c.scaleY) << c.matrix;
        // With the centre at the origin, rotation and scale leave the place read from the file
        // where it is.
        EXPECT_EQ(node->getTransform().getCenter(), ofPoint(0, 0, 0));
        Widget::clearXmlCache();
    }
}

TEST_F(FrameAnimationTest, NestedNodesAndSharedTexturesHeldOnce) {
    picture("anims/body.png", 8, 6);
    host.addFile("a.ani", R"(<A><Frames>
        <Frame id="f0"><Node name="body" texture="anims/body.png"><Node name="arm" texture="anims/body.png"/></Node></Frame>
        <Frame id="f1"><Node name="body" texture="anims/body.png"/><Node name="ghost" texture="missing.png" color="FF00FF00"/></Frame>
    </Frames></A>)");
    {
        // The widget lives only inside this block, so that the count after it shows whether
        // destruction gave the texture back.
        auto a = make<SWFAnim>(R"(<SWFAnim ani="/a.ani"/>)", "main.xml");
        ASSERT_NE(a, nullptr);
        ASSERT_EQ(a->getFrames().size(), 2u);
        Widget* body = a->getFrames()[0]->findChild("body", false);
        ASSERT_NE(body, nullptr);
        auto* arm = dynamic_cast<JImage*>(body->findChild("arm", false));
        ASSERT_NE(arm, nullptr) << "a nested node is a child of its node";
        ASSERT_NE(arm->getImage(), nullptr);
        EXPECT_EQ(arm->getImage(), dynamic_cast<JImage*>(body)->getImage());
        // The file states no size for the node; the width is that of the 8 by 6 picture.
        EXPECT_FLOAT_EQ(arm->getRect().width, 8);
        // Three nodes use the same picture and a fourth asks for a missing one. One entry remains,
        // so uses are merged and a failed load is not listed.
        EXPECT_EQ(a->getTextures().size(), 1u);
        EXPECT_EQ(refs("/anims/body.png"), 1u) << "one reference for every use";
        auto* ghost = dynamic_cast<JImage*>(a->getFrames()[1]->findChild("ghost", false));
        ASSERT_NE(ghost, nullptr);
        // A missing texture costs the node only its image: the node is still built and keeps its
        // colour.
        EXPECT_EQ(ghost->getImage(), nullptr);
        EXPECT_EQ(ghost->getColor(), 0xFF00FF00u);
    }
    EXPECT_EQ(refs("/anims/body.png"), 0u) << "given back at destruction";
}

TEST_F(FrameAnimationTest, MissingOrBrokenFilesLeaveTheWidgetEmptyWithALogLine) {
    struct Case {
        const char* name;
        const char* text;  // null: no such file
    };
    const Case cases[] = {
        {"missing", nullptr},
        {"damaged", "<A><Frames><Frame id=\"f\"><Node"},
        {"no frames list", "<A><FPS>10</FPS></A>"},
        {"empty frames list", "<A><Frames/></A>"},
        {"binary", "\x01\x02\xff"},
    };
    for (const Case& c : cases) {
        // Both the files and their parsed copies have to go, or a case could be served what the
        // case before it left behind.
        host.files.clear();
        Widget::clearXmlCache();
        if (c.text != nullptr) host.addFile("a.ani", c.text);
        // The event is set at fraction 0, which a working animation posts early in its first pass.
        // Hearing nothing therefore shows that update stops before it comes to the events.
        EventRecorder recorder({"e"});
        testing::internal::CaptureStdout();
        auto a = widget(R"(<Event id="e" percent="0"/>)");
        const std::string log = testing::internal::GetCapturedStdout();
        ASSERT_NE(a, nullptr);
        EXPECT_NE(log.find("a.ani"), std::string::npos) << c.name << ": " << log;
        EXPECT_TRUE(a->getFrames().empty()) << c.name;
        EXPECT_TRUE(a->getChildren().empty()) << c.name;
        step(*a, 100);
        // Compared exactly, since the elapsed time must not have moved at all.
        EXPECT_EQ(a->getElapsed(), 0.0) << c.name << ": update does nothing";
        EXPECT_TRUE(recorder.seen.empty()) << c.name;
    }
}

TEST_F(FrameAnimationTest, TheFileIsParsedOncePerPath) {
    animation("a.ani", 2, "");
    auto first = widget("");
    auto second = widget("");
    // The second widget is built from the parsed copy of the first, so the host sees one read, yet
    // it still has both of its frames.
    EXPECT_EQ(host.readCount("a.ani"), 1);
    EXPECT_EQ(second->getFrames().size(), 2u);
}

TEST_F(FrameAnimationTest, AutoPlayIsReadAndMarksTheStartAtRefresh) {
    animation("a.ani", 2, "");
    auto plain = widget("");
    // The given attributes replace the helper's default text, so the path has to be repeated here.
    auto off = widget("", R"(ani="/a.ani" autoPlay="0")");
    EXPECT_TRUE(plain->isAutoPlay());
    EXPECT_TRUE(plain->isStarted());
    EXPECT_FALSE(off->isAutoPlay());
    EXPECT_FALSE(off->isStarted());
    // 40 ms is past the 33.3 ms of the first frame, so the second one is due although the widget
    // was never marked as started.
    step(*off, 40);
    EXPECT_EQ(off->getCurrentFrame(), 1u) << "playback does not wait for the start";
}

}  // namespace
