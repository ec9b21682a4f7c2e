/*
 * Takes a skeleton widget from its layout text to the quads it draws, with all files served from
 * memory. Loading hands over paths, scale and scenario; the refresh then reads the files and
 * starts the scenario, and updates move the single bone, whose position shows how much animation
 * time has passed. A scenario is a JSON list of steps and reaches the widget from the layout, by a
 * direct call or as the payload of a bus event. The event dispatcher is shared by all tests, so a
 * listener has to remove itself before it dies.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "foundation/EventDispatcher.h"
#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "foundation/ObjectFactory.h"
#include "foundation/XmlValues.h"
#include "graphics/VertexBuffer.h"
#include "graphics/skeleton/AnimationState.h"
#include "ui/widgets/SkeletonWidget.h"

namespace {

// Both paths must equal what SkeletonHost makes of the names in the layout, or the widget would
// ask for files the host does not hold.
constexpr char kAtlasPath[] = "data/resolution/1366x768/skeletons/walker.atlas";
constexpr char kDataPath[] = "data/skeletons/walker.json";

// The region is called "box" because the attachment "box" of the skeleton finds its picture by
// that name.
constexpr char kAtlas[] =
    "\nwalker.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
    "box\n  rotate: false\n  xy: 0, 0\n  size: 20, 10\n  orig: 20, 10\n  offset: 0, 0\n"
    "  index: -1\n";

// One 20 x 10 picture on the root, shaded half red; a bounding box beside it. "walk" (1 s) moves
// the root 100 to the right and keys "step" with a text at 0.5 s; "jump" (1 s) lifts it 40 and
// keys "mark" without a text at 0.25 s.
constexpr char kSkeleton[] = R"({
"bones": [{"name": "root"}],
"slots": [{"name": "box", "bone": "root", "attachment": "box", "color": "ff8000ff"},
          {"name": "hit", "bone": "root", "attachment": "area"}],
"skins": {"default": {"box": {"box": {"width": 20, "height": 10}},
                      "hit": {"area": {"type": "boundingbox", "vertices": [0, 0, 5, 0, 5, 5]}}}},
"events": {"step": {"string": "thud"}, "mark": {}},
"animations": {
  "walk": {"bones": {"root": {"translate": [{"time": 0, "x": 0}, {"time": 1, "x": 100}]}},
           "events": [{"time": 0.5, "name": "step"}]},
  "jump": {"bones": {"root": {"translate": [{"time": 0, "y": 0}, {"time": 1, "y": 40}]}},
           "events": [{"time": 0.25, "name": "mark"}]}
}})";

class SkeletonHost : public FakeUiHost {
  public:
    SkeletonHost() {
        files[kAtlasPath] = kAtlas;
        files[kDataPath] = kSkeleton;
    }
    std::string getResourcePath(const std::string& name) const override { return "data/" + name; }
    // The number is ignored, so a name leads to the same folder at any resolution.
    std::string getResolutionPath(const std::string& name, int) const override {
        return "data/resolution/1366x768/" + name;
    }
};

// Keeps every quad handed to it.
class RecordingBuffer : public VertexBuffer {
  public:
    // The vector is borrowed, not owned, and has to outlive the buffer.
    explicit RecordingBuffer(std::vector<VertexQuad>* quads) : quads_(quads) {}
    void addTriangle(const VertexTriangle&) override {}
    void addQuad(const VertexQuad& quad) override { quads_->push_back(quad); }
    void flush() override {}

  private:
    std::vector<VertexQuad>* quads_;
};

// Gives the widget a buffer that writes into its own quads, so a test can read what was drawn. The
// quads pile up over several draws until they are cleared.
class RecordingSkeleton : public SkeletonWidget {
  public:
    std::vector<VertexQuad> quads;

  protected:
    std::unique_ptr<VertexBuffer> createVertexBuffer(int) override {
        return std::make_unique<RecordingBuffer>(&quads);
    }
};

// Hears bus events of one name.
class Heard : public EventListener {
  public:
    explicit Heard(const char* name) { EventDispatcher::instance()->addListener(name, this); }
    ~Heard() override { EventDispatcher::instance()->removeListenerFromAll(this); }
    // Returning false leaves the event unconsumed for other listeners.
    bool onEvent(Event* event) override {
        senders.push_back(event->sender);
        // The payload is read as a std::string without a check, so this listener suits only events
        // that carry one.
        payloads.push_back(*static_cast<const std::string*>(event->userData));
        return false;
    }
    std::vector<const void*> senders;
    std::vector<std::string> payloads;
};

class SkeletonWidgetTest : public ::testing::Test {
  protected:
    // A widget loaded from a layout element with these attributes and scenario.
    void load(const std::string& scenario, const std::string& attributes = R"(base_scale="1")") {
        // The scenario becomes the text of an XML element without escaping; its quotes do no harm
        // there, but a "<" or "&" would break the layout.
        const std::string xml = R"(<SkeletonWidget name="hero" atlas="skeletons/walker.atlas" )"
                                R"(data="skeletons/walker.json" )" +
                                attributes + "><Scenario>" + scenario + "</Scenario></SkeletonWidget>";
        TiXmlDocument document;
        // A failed ASSERT leaves load but not the test that called it.
        ASSERT_TRUE(parseXmlDocument(&document, xml)) << xml;
        widget.load("screens/main.xml", document.RootElement());
    }
    void step(double ms) { widget.update(ms); }
    // The skeleton exists only after a successful refresh, so this must not be called earlier.
    float rootX() const { return widget.getSkeleton()->bones[0].x; }
    float rootY() const { return widget.getSkeleton()->bones[0].y; }
    std::string current() const {
        const skel::TrackEntry* entry = widget.getAnimationState()->getCurrent();
        return entry != nullptr ? entry->animation->name : "-";
    }
    // The width of the drawn picture.
    float drawnWidth() {
        // Old quads are dropped first, so the front one belongs to this draw. The result is the
        // distance in x between two opposite corners, or -1 if nothing was drawn.
        widget.quads.clear();
        widget.drawSelf();
        if (widget.quads.empty()) return -1.0f;
        const Vertex* v = widget.quads.front().vertices;
        return v[2].x - v[0].x;
    }

    ScalerScope scaler{1366, 768};
    // Declared before the widget, so the host is there when the widget is made and still there
    // when it is destroyed.
    SkeletonHost host;
    RecordingSkeleton widget;
};

TEST_F(SkeletonWidgetTest, TheFactoryMakesItAndTheLayoutGivesPathsScaleAndScenario) {
    ObjectFactory::registerWidgets();
    std::unique_ptr<Widget> made(ObjectFactory::instance()->create<Widget>("SkeletonWidget"));
    EXPECT_NE(dynamic_cast<SkeletonWidget*>(made.get()), nullptr);

    load(R"([{"id": "play", "ani": "walk"}])", R"(base_scale="2.5")");
    EXPECT_EQ(widget.getAtlasPath(), kAtlasPath);
    EXPECT_EQ(widget.getDataPath(), kDataPath);
    EXPECT_FLOAT_EQ(widget.getBaseScale(), 2.5f);
    ASSERT_NE(widget.getScenario(), nullptr);
    EXPECT_EQ(widget.getScenario()->rootNode().size(), 1);
    EXPECT_EQ(widget.getSkeleton(), nullptr);  // nothing is read before the refresh
    widget.refresh();
    ASSERT_NE(widget.getSkeleton(), nullptr);
    EXPECT_EQ(current(), "walk");
}

TEST_F(SkeletonWidgetTest, AMissingOrBrokenFileLeavesTheWidgetEmptyWithALogLine) {
    struct Case {
        const char* label;
        const char* atlas;  // null: no file
        const char* skeleton;
        const char* logged;
    };
    const Case cases[] = {
        {"no atlas", nullptr, kSkeleton, "cannot read the atlas"},
        {"broken atlas", "\nwalker.png\nformat: RGBA1\nfilter: Linear,Linear\nrepeat: none\n", kSkeleton,
         "Unknown pixel format"},
        {"no skeleton", kAtlas, nullptr, "Unable to read skeleton file"},
        {"empty atlas", "", kSkeleton, "cannot read the atlas"},
        {"empty skeleton", kAtlas, "", "Unable to read skeleton file"},
        {"broken skeleton", kAtlas, "{\"bones\": [{\"name\": \"b\", \"parent\": \"x\"}]}",
         "Parent bone not found"},
        {"not JSON", kAtlas, "{\"bones\": [", "Invalid skeleton JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The host starts with both files and keeps those of the previous case, so both are
        // removed before a case puts in its own.
        host.files.erase(kAtlasPath);
        host.files.erase(kDataPath);
        if (c.atlas != nullptr) host.files[kAtlasPath] = c.atlas;
        if (c.skeleton != nullptr) host.files[kDataPath] = c.skeleton;
        RecordingSkeleton empty;
        empty.setPaths(kAtlasPath, kDataPath);
        testing::internal::CaptureStdout();
        empty.refresh();
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_EQ(empty.getSkeleton(), nullptr);
        EXPECT_EQ(empty.getSkeletonData(), nullptr);
        // With no skeleton loaded, playing, updating and drawing must all pass without effect.
        empty.setAnimation("walk", true);
        double dt = 16.0;
        empty.update(dt);
        empty.drawSelf();
        EXPECT_TRUE(empty.quads.empty());
    }
}

TEST_F(SkeletonWidgetTest, APlayedLoopRunsRoundAndStartsAgainAtEveryRefresh) {
    load(R"([{"id": "play", "ani": "walk", "loop": true}])");
    widget.refresh();
    step(250.0);
    EXPECT_NEAR(rootX(), 25.0f, 1e-3f);
    // The walk covers 100 units in 1 s. At 1250 ms it is 250 ms into its second round, so the root
    // is back at 25.
    step(1000.0);
    EXPECT_NEAR(rootX(), 25.0f, 1e-3f);  // round once more
    EXPECT_EQ(current(), "walk");
    // The refresh starts the scenario over: 100 ms later the root is at 10, where a loop running
    // on would have reached 35.
    widget.refresh();
    step(100.0);
    EXPECT_NEAR(rootX(), 10.0f, 1e-3f);

    // Deactivation drops everything; the next refresh reads again and runs the scenario anew.
    widget.deactivate();
    EXPECT_EQ(widget.getSkeleton(), nullptr);
    EXPECT_FALSE(widget.isActive());
    // Only the difference in reads matters: one more shows that the data was dropped and read
    // again.
    const int reads = host.reads[kDataPath];
    widget.refresh();
    EXPECT_EQ(host.reads[kDataPath], reads + 1);
    ASSERT_NE(widget.getSkeleton(), nullptr);
    step(500.0);
    EXPECT_NEAR(rootX(), 50.0f, 1e-3f);
}

TEST_F(SkeletonWidgetTest, PlayOnceThenAQueuedLoopAfterItsDelay) {
    // The delay counts from the start of the walk, so the jump takes over at 0.5 s, before the
    // walk ends. At 600 ms it has run for 0.1 s and lifted the root 4 of its 40 units.
    load(R"([{"id": "play", "ani": "walk"}, {"id": "add", "ani": "jump", "loop": true, "delay": 0.5}])");
    widget.refresh();
    step(400.0);
    EXPECT_EQ(current(), "walk");
    step(200.0);  // 0.1 s into the jump
    EXPECT_EQ(current(), "jump");
    EXPECT_NEAR(rootY(), 4.0f, 1e-3f);
    step(1000.0);
    EXPECT_EQ(current(), "jump");  // it loops
    EXPECT_NEAR(rootY(), 4.0f, 1e-3f);
    // An unknown name and "clear".
    widget.setAnimation("nothing", false);
    EXPECT_EQ(current(), "jump");
    // The step "clear" ends what is playing; the unknown step "dance" after it is passed over.
    JsonDocument clear(R"([{"id": "clear"}, {"id": "dance"}])");
    widget.runScenario(&clear);
    EXPECT_EQ(current(), "-");
}

TEST_F(SkeletonWidgetTest, FlipMirrorsKeepsTheOtherFlagAndJumpsToTheSetupPose) {
    load(R"([{"id": "play", "ani": "walk", "loop": true}])");
    widget.refresh();
    widget.setFlip(false, true);
    step(500.0);
    EXPECT_NEAR(rootX(), 50.0f, 1e-3f);

    // The step names x alone, so the y flag set above has to survive it.
    JsonDocument flip(R"([{"id": "flip", "x": true}])");
    widget.runScenario(&flip);
    EXPECT_TRUE(widget.isFlipX());
    EXPECT_TRUE(widget.isFlipY());
    EXPECT_TRUE(widget.getSkeleton()->flipX);
    EXPECT_TRUE(widget.getSkeleton()->flipY);
    EXPECT_NEAR(rootX(), 0.0f, 1e-3f);  // setup pose until the next update
    // The flip resets the pose but not the time of the animation: 500 + 100 ms put the root at 60,
    // not at 10.
    step(100.0);
    EXPECT_NEAR(rootX(), 60.0f, 1e-3f);
    // Mirrored both ways (with y down): the world position is negated in x only.
    EXPECT_NEAR(widget.getSkeleton()->bones[0].worldX, -60.0f, 1e-3f);
}

TEST_F(SkeletonWidgetTest, TimeScaleSpeedsTheAnimationButNotTheSkeletonClock) {
    // The second "timeScale" step has no scale and leaves the 2 in place. At double speed 200 ms
    // move the root 40 units, while the skeleton's own time advances by the plain 0.2 s.
    load(
        R"([{"id": "play", "ani": "walk", "loop": true}, {"id": "timeScale", "scale": 2}, {"id": "timeScale"}])");
    widget.refresh();
    EXPECT_FLOAT_EQ(widget.getTimeScale(), 2.0f);
    step(200.0);
    EXPECT_NEAR(rootX(), 40.0f, 1e-3f);
    EXPECT_NEAR(widget.getSkeleton()->time, 0.2f, 1e-6f);
}

TEST_F(SkeletonWidgetTest, DrawsRegionsOnlyScaledByContentScaleOverBaseScale) {
    ScreenScaler::instance().contentScale = 2.0f;
    struct Case {
        const char* baseScale;
        float width;
    };
    // The picture is 20 wide, so with a content scale of 2 a base scale of 4 gives 20 * 2 / 4 =
    // 10. A base scale of 0 is not divided by and leaves the picture at 20.
    const Case cases[] = {{"1", 40.0f}, {"2", 20.0f}, {"0", 20.0f}, {"4", 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baseScale);
        // The layout is read only while nothing is loaded.
        widget.unloadSkeleton();
        load("", std::string("base_scale=\"") + c.baseScale + "\"");
        widget.refresh();
        EXPECT_NEAR(drawnWidth(), c.width, 1e-3f);
        EXPECT_EQ(widget.quads.size(), 1u);  // the bounding box is not drawn
    }
    // Colour: the slot's "ff8000ff" under the skeleton's alpha of one half.
    widget.getSkeleton()->a = 0.5f;
    // Called for the new draw alone; the width is not needed.
    drawnWidth();
    const Vertex& v = widget.quads.front().vertices[0];
    EXPECT_EQ(v.r, 255);
    EXPECT_EQ(v.g, 128);
    EXPECT_EQ(v.b, 0);
    // Half of 255 is 127.5, which is cut to 127 and not rounded up.
    EXPECT_EQ(v.a, 127);
    EXPECT_EQ(widget.quads.front().image, nullptr);  // no image manager, no page image
}

TEST_F(SkeletonWidgetTest, KeyedEventsReachTheBusWithTheWidgetAndTheirText) {
    Heard steps("step");
    Heard marks("mark");
    // A delay of 0 lets the jump wait for the end of the walk, so "step" falls at 0.5 s and "mark"
    // at 1.25 s. The 150 updates make 2.4 s, past the end of both, and since neither loops, one
    // event of each name is expected.
    load(R"([{"id": "play", "ani": "walk"}, {"id": "add", "ani": "jump", "delay": 0}])");
    widget.refresh();
    for (int i = 0; i < 150; ++i) step(16.0);
    ASSERT_EQ(steps.payloads.size(), 1u);
    EXPECT_EQ(steps.payloads[0], "thud");
    EXPECT_EQ(steps.senders[0], static_cast<const void*>(&widget));
    ASSERT_EQ(marks.payloads.size(), 1u);
    EXPECT_EQ(marks.payloads[0], "");
}

TEST_F(SkeletonWidgetTest, AListenedEventRunsItsPayloadAsAScenario) {
    // The scenario is left empty so that whatever plays later can only come from the event.
    load("");
    widget.setListenEvent("hero_command");
    widget.refresh();
    JEvent command("hero_command", R"([{"id": "play", "ani": "jump"}])");
    // The widget acts on the event without consuming it, so dispatch returns false.
    EXPECT_FALSE(EventDispatcher::instance()->dispatch(&command));
    EXPECT_EQ(current(), "jump");
    JEvent other("other_command", R"([{"id": "play", "ani": "walk"}])");
    EventDispatcher::instance()->dispatch(&other);
    EXPECT_EQ(current(), "jump");
}

}  // namespace
