/*
 * Exercises the skeleton runtime from text to pose: an atlas is parsed, skeleton JSON is read
 * against it, and a skeleton built from that data is posed by animations and turned into world
 * transforms. The fixture holds one small hand-computed skeleton; the track tests add an animation
 * state whose listener records what fires. Posing only changes local values, so world values are
 * compared after updateWorldTransform(). Further tests cover easing and angle wrapping, reading
 * faults, texture ownership, and a bundled figure run against every image set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/skeleton/Animation.h"
#include "graphics/skeleton/AnimationState.h"
#include "graphics/skeleton/Skeleton.h"
#include "graphics/skeleton/SkeletonData.h"
#include "graphics/skeleton/TextureAtlas.h"

using namespace skel;

namespace {

// The region name matters: skeletons read against this atlas look up their attachments by it, and
// a name without a region makes the read fail with "Region not found".
constexpr char kAtlas[] = R"(
page.png
format: RGBA8888
filter: Linear,Linear
repeat: none
box
  rotate: false
  xy: 10, 5
  size: 20, 10
  orig: 20, 10
  offset: 0, 0
  index: -1
)";

// root at (10, 20); arm 30 along it, turned 90 degrees and stretched twice along its length; hand
// 5 along the arm, keeping its own angle. Worked out by hand with y up:
//   arm  at (40, 20), matrix (0 -1 / 2 0)
//   hand at (40, 30), matrix (2 0 / 0 1)
// "swing": the arm turns from 0 to 90 degrees in the first second (linear) and holds; the root
// jumps by (10, -10) at 1 s (stepped key before it).
constexpr char kSkeleton[] = R"({
"bones": [
  {"name": "root", "x": 10, "y": 20},
  {"name": "arm", "parent": "root", "x": 30, "rotation": 90, "scaleX": 2},
  {"name": "hand", "parent": "arm", "x": 5, "inheritRotation": false}
],
"slots": [
  {"name": "front", "bone": "hand", "attachment": "box"},
  {"name": "back", "bone": "root", "color": "ff800040"},
  {"name": "hit", "bone": "root", "attachment": "area"}
],
"skins": {"default": {
  "front": {"box": {"width": 20, "height": 10}, "turned": {"name": "box", "x": 3, "rotation": 90, "width": 20, "height": 10}},
  "back": {"box": {}},
  "hit": {"area": {"type": "boundingbox", "vertices": [0, 0, 4, 0, 4, 4]}}
}},
"events": {"step": {"string": "thud"}, "mark": {"int": 3}},
"animations": {
  "swing": {
    "bones": {
      "arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}, {"time": 2, "angle": 90}]},
      "root": {"translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"}, {"time": 1, "x": 10, "y": -10}]}
    }
  },
  "short": {"bones": {"arm": {"rotate": [{"time": 1, "angle": 350}, {"time": 2, "angle": 10}]}}},
  "grow": {"bones": {"hand": {"scale": [{"time": 0, "x": 2, "y": 0.5}]}}},
  "tint": {"slots": {"front": {
    "color": [{"time": 0, "color": "ff000000"}, {"time": 1, "color": "00ff00ff"}],
    "attachment": [{"time": 0, "name": "turned"}, {"time": 1, "name": null}]
  }}},
  "beat": {"events": [{"time": 0, "name": "step"}, {"time": 0.5, "name": "mark", "int": 7}, {"time": 0.9, "name": "step", "string": "tap"}],
           "bones": {"root": {"translate": [{"time": 1}]}}},
  "long": {"bones": {"root": {"translate": [{"time": 2}]}}},
  "shuffle": {"draworder": [{"time": 0, "offsets": [{"slot": "front", "offset": 2}]},
                            {"time": 1, "offsets": [{"slot": "back", "offset": 5}]},
                            {"time": 2}]}
}
})";

// Gives every page a fixed size and counts the textures it made and took back.
class SizedPages : public AtlasTextureHost {
  public:
    // Region texture coordinates are pixels divided by the page size, so the 100 x 50 set here
    // fixes the expected values, for example 10/100 = 0.1 for the left edge of "box".
    void createPageTexture(AtlasPage& page) override {
        page.width = 100;
        page.height = 50;
        page.texture = this;
        ++made;
    }
    void disposePageTexture(AtlasPage&) override { ++disposed; }
    int made = 0;
    int disposed = 0;
};

class SkeletonRuntimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The y direction is static and shared by all skeletons, so it is set before each test and
        // put back afterwards. Otherwise a test that ends with y down would mirror the next one.
        Skeleton::setYDown(false);
        std::string error;
        atlas = TextureAtlas::parse(kAtlas, "skeletons/", &pages, error);
        // A fatal failure in SetUp() keeps the test body from running, so the tests can use the
        // pointers without checking them.
        ASSERT_TRUE(atlas) << error;
        data = SkeletonData::read(kSkeleton, *atlas, error);
        ASSERT_TRUE(data) << error;
        skeleton = std::make_unique<Skeleton>(*data);
    }
    void TearDown() override { Skeleton::setYDown(false); }

    const Bone& bone(const char* name) const {
        // An index found in the data is used directly on the skeleton, which keeps its bones and
        // slots in the order of the data.
        return skeleton->bones[static_cast<size_t>(data->findBone(name))];
    }
    Slot& slot(const char* name) { return skeleton->slots[static_cast<size_t>(data->findSlot(name))]; }
    // Poses the skeleton with the animation at time and updates the world.
    void pose(const char* animation, float time, bool loop = false) {
        // An animation changes only what it has timelines for, and only from their first key on.
        // Without this reset, values from an earlier pose() in the same test would remain.
        skeleton->setToSetupPose();
        const Animation* found = data->findAnimation(animation);
        // On failure this leaves only pose(), not the calling test, which would go on with world
        // values from before.
        ASSERT_NE(found, nullptr) << animation;
        found->apply(*skeleton, -1.0f, time, loop, nullptr);
        // Bones are posed in local terms; positions and matrices follow only with this call.
        skeleton->updateWorldTransform();
    }

    // Members are destroyed in reverse order, so the order here matters: the atlas gives its page
    // textures back to pages when it goes, and the skeleton goes before the data it was built
    // from.
    SizedPages pages;
    std::unique_ptr<TextureAtlas> atlas;
    std::unique_ptr<SkeletonData> data;
    std::unique_ptr<Skeleton> skeleton;
};

constexpr float kTolerance = 1e-3f;

// A child's position is its parent's matrix applied to its own offset: the arm is at 10 + 30 = 40,
// and the hand's offset of 5 along the arm's first column (0, 2) adds (0, 10), giving (40, 30).
// flipX negates world x with a and b, flipY negates world y with c and d. Y down acts like flipY,
// so the two together cancel, as the fifth row shows.
TEST_F(SkeletonRuntimeTest, WorldTransformsFollowParentsFlipsAndTheYDirection) {
    struct Case {
        bool yDown, flipX, flipY;
        float armX, armY, handX, handY;
        float armA, armB, armC, armD;
    };
    const Case cases[] = {
        {false, false, false, 40, 20, 40, 30, 0, -1, 2, 0},
        {true, false, false, 40, -20, 40, -30, 0, -1, -2, 0},
        {false, true, false, -40, 20, -40, 30, 0, 1, 2, 0},
        {false, false, true, 40, -20, 40, -30, 0, -1, -2, 0},
        {true, false, true, 40, 20, 40, 30, 0, -1, 2, 0},
        {true, true, false, -40, -20, -40, -30, 0, 1, -2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "yDown " << c.yDown << " flipX " << c.flipX << " flipY " << c.flipY);
        Skeleton::setYDown(c.yDown);
        skeleton->flipX = c.flipX;
        skeleton->flipY = c.flipY;
        // The flags have no effect on the bones until the world is updated again.
        skeleton->updateWorldTransform();
        EXPECT_NEAR(bone("arm").worldX, c.armX, kTolerance);
        EXPECT_NEAR(bone("arm").worldY, c.armY, kTolerance);
        EXPECT_NEAR(bone("hand").worldX, c.handX, kTolerance);
        EXPECT_NEAR(bone("hand").worldY, c.handY, kTolerance);
        EXPECT_NEAR(bone("arm").a, c.armA, kTolerance);
        EXPECT_NEAR(bone("arm").b, c.armB, kTolerance);
        EXPECT_NEAR(bone("arm").c, c.armC, kTolerance);
        EXPECT_NEAR(bone("arm").d, c.armD, kTolerance);
    }
}

TEST_F(SkeletonRuntimeTest, InheritedScaleAndRotationCanBeSwitchedOff) {
    // Index 2 is the hand. The skeleton already exists at this point, so its bones must look these
    // switches up in the data at each update rather than keep their own from construction.
    data->bones[2].inheritScale = false;
    data->bones[2].inheritRotation = true;
    skeleton->updateWorldTransform();
    // The hand now turns with the arm (90 degrees) but keeps its own scale 1.
    EXPECT_NEAR(bone("hand").worldRotation, 90.0f, kTolerance);
    // With inheritance on, the arm's stretch would make this 2.
    EXPECT_NEAR(bone("hand").worldScaleX, 1.0f, kTolerance);
    EXPECT_NEAR(bone("hand").a, 0.0f, kTolerance);
    EXPECT_NEAR(bone("hand").b, -1.0f, kTolerance);
    EXPECT_NEAR(bone("hand").c, 1.0f, kTolerance);
}

TEST_F(SkeletonRuntimeTest, RegionCornersArePlacedByTheBone) {
    skeleton->updateWorldTransform();
    float world[8];
    // The 20 x 10 box centred on the hand, stretched twice across: corners BL, TL, TR, BR.
    computeWorldVertices(*slot("front").attachment, 0, 0, bone("hand"), world);
    // The hand's matrix doubles x and keeps y: the bottom left corner (-10, -5) lands at (40 - 20,
    // 30 - 5) = (20, 25), the top right one (10, 5) at (60, 35).
    const float expected[8] = {20, 25, 20, 35, 60, 35, 60, 25};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(world[i], expected[i], kTolerance) << i;
    // Turned a quarter and moved 3 along the hand: BL (-10, -5) -> (5 + 3, -10) -> (56, 20).
    const Attachment* turned = skeleton->getAttachment(data->findSlot("front"), "turned");
    ASSERT_NE(turned, nullptr);
    // The 1 and 2 are added after the bone's matrix, so they are not stretched: (56, 20) becomes
    // (57, 22). Added before it, the 1 would count twice.
    computeWorldVertices(*turned, 1, 2, bone("hand"), world);
    EXPECT_NEAR(world[0], 57.0f, kTolerance);
    EXPECT_NEAR(world[1], 22.0f, kTolerance);
    // Texture coordinates of the region (10, 5, 20 x 10) on a 100 x 50 page.
    const float uvs[8] = {0.1f, 0.3f, 0.1f, 0.1f, 0.3f, 0.1f, 0.3f, 0.3f};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(turned->uvs[i], uvs[i], 1e-6f) << i;
}

TEST_F(SkeletonRuntimeTest, TheHandFollowsTheAnimationAtATableOfTimes) {
    // Arm angle 90 + keyed angle; the hand sits 5 x 2 along the arm from the arm's origin.
    struct Case {
        float time;
        float handX, handY;
    };
    // At 0.5 s the arm stands at 90 + 45 = 135 degrees, so the hand is 10 units away along that
    // diagonal, and each component is 10 times the square root of one half.
    const float h = 5.0f * 2.0f * std::sqrt(0.5f);
    // Just before 1 s the root has not moved, since its stepped key holds until the next. At 1 s
    // it jumps to (20, 10), the arm is at (50, 10) and points to 180 degrees, and the hand lands
    // at (40, 10). Beyond the last key the pose holds, even at 5 s.
    const Case cases[] = {
        {0.0f, 40, 30}, {0.5f, 40 - h, 20 + h}, {0.99f, 30.0016f, 20.1571f},
        {1.0f, 40, 10}, {1.5f, 40, 10},         {5.0f, 40, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        pose("swing", c.time);
        EXPECT_NEAR(bone("hand").worldX, c.handX, kTolerance);
        EXPECT_NEAR(bone("hand").worldY, c.handY, kTolerance);
    }
    // Before its first key a timeline leaves the pose alone.
    pose("short", 0.5f);
    EXPECT_NEAR(bone("arm").rotation, 90.0f, kTolerance);
}

TEST_F(SkeletonRuntimeTest, AnglesTurnTheShortWayAndScaleMultipliesTheSetup) {
    pose("short", 1.5f);  // 350 -> 10 passes through 0, not 180
    // The keyed angle is added to the setup angle of 90. Wrapping the difference lets 360 and 0
    // count as the same result.
    EXPECT_NEAR(wrapDegrees(bone("arm").rotation - 90.0f), 0.0f, kTolerance);
    pose("short", 1.25f);
    // A quarter of the way along the 20 degree turn is 355, which wraps to -5. Going the long way
    // round would give 350 - 85 = 265.
    EXPECT_NEAR(wrapDegrees(bone("arm").rotation - 90.0f), -5.0f, kTolerance);
    pose("grow", 0.0f);
    EXPECT_NEAR(bone("hand").scaleX, 2.0f, kTolerance);
    EXPECT_NEAR(bone("hand").scaleY, 0.5f, kTolerance);
    // The keyed 2 multiplies the hand's setup scale of 1, and the arm's stretch of 2 is inherited
    // on top: 2 x 2 = 4.
    EXPECT_NEAR(bone("hand").worldScaleX, 4.0f, kTolerance);
}

TEST_F(SkeletonRuntimeTest, SlotColourAndAttachmentFollowTheirKeys) {
    // Nothing has been posed yet, so these are setup values. The digits of ff800040 are read in
    // pairs as red, green, blue and alpha: 80 is 128 and 40 is 64.
    EXPECT_NEAR(slot("back").g, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(slot("back").a, 64.0f / 255.0f, 1e-6f);
    pose("tint", 0.5f);
    // Halfway from ff000000 to 00ff00ff red falls to a half while green and alpha rise to a half;
    // blue is 0 at both keys.
    EXPECT_NEAR(slot("front").r, 0.5f, 1e-5f);
    EXPECT_NEAR(slot("front").g, 0.5f, 1e-5f);
    EXPECT_NEAR(slot("front").b, 0.0f, 1e-5f);
    EXPECT_NEAR(slot("front").a, 0.5f, 1e-5f);
    ASSERT_NE(slot("front").attachment, nullptr);
    // The attachment goes by its key in the skin. The "name" inside its entry, "box", only picks
    // the atlas region.
    EXPECT_EQ(slot("front").attachment->name, "turned");
    pose("tint", 1.0f);
    // A key whose name is null empties the slot, so code that draws slots has to expect a null
    // attachment.
    EXPECT_EQ(slot("front").attachment, nullptr);
    skeleton->setSlotsToSetupPose();
    ASSERT_NE(slot("front").attachment, nullptr);
    EXPECT_EQ(slot("front").attachment->name, "box");
    EXPECT_EQ(slot("hit").attachment->type, AttachmentType::BoundingBox);
    // Vertices are stored flat as x, y pairs: three points make six numbers.
    EXPECT_EQ(slot("hit").attachment->vertices.size(), 6u);
}

TEST_F(SkeletonRuntimeTest, DrawOrderKeysMoveSlotsAndDropOffsetsThatLeaveTheList) {
    struct Case {
        float time;
        std::vector<int> order;
    };
    // The setup order is front 0, back 1, hit 2. Moving front by 2 puts it last and the others
    // close up, giving 1, 2, 0. Back moved by 5 would land at 6 in a list of three, so that offset
    // is ignored; the key at 2 s has no offsets and means the setup order.
    const Case cases[] = {{0.5f, {1, 2, 0}}, {1.5f, {0, 1, 2}}, {2.5f, {0, 1, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        pose("shuffle", c.time);
        EXPECT_EQ(skeleton->drawOrder, c.order);
    }
}

TEST(SkeletonCurves, LinearSteppedAndBezierEasing) {
    Curves curves;
    // Keys start out linear after the resize: key 0 gets no curve of its own and must return its
    // input.
    curves.resize(4);
    curves.setStepped(1);
    curves.setBezier(2, 0.0f, 1.0f, 0.0f, 1.0f);    // x = t^3, y = 3t - 3t^2 + t^3
    curves.setBezier(3, 0.25f, 0.1f, 0.75f, 0.9f);  // symmetric about the middle
    struct Case {
        size_t key;
        float p, expected;
    };
    // For key 2, an input of 0.125 means t = 0.5 and so 1.5 - 0.75 + 0.125 = 0.875; 0.001 means t
    // = 0.1 and 0.3 - 0.03 + 0.001 = 0.271. There the curve climbs about 81 times as fast as its
    // input, so the tolerance allows an error of only about 2.5e-6 when solving for x. A stepped
    // key stays at 0 however close the input comes to 1.
    const Case cases[] = {
        {0, 0.3f, 0.3f}, {1, 0.3f, 0.0f}, {1, 0.99f, 0.0f}, {2, 0.125f, 0.875f}, {2, 0.001f, 0.271f},
        {2, 1.0f, 1.0f}, {2, 0.0f, 0.0f}, {3, 0.5f, 0.5f},  {3, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(curves.ease(c.key, c.p), c.expected, 2e-4f) << c.key << " " << c.p;
}

TEST(SkeletonAngles, WrapWithOneStepWhateverTheSize) {
    struct Case {
        float in, out;
    };
    // The range includes -180 but not 180, so both inputs give -180. Whole turns vanish: 720 gives
    // 0.
    const Case cases[] = {{190, -170},  {-190, 170}, {720, 0},        {180, -180},
                          {-180, -180}, {45, 45},    {-1e-7f, -1e-7f}};
    for (const Case& c : cases) EXPECT_NEAR(wrapDegrees(c.in), c.out, 1e-4f) << c.in;
    // Subtracting 360 in a loop would never end here, because 1e30 - 360 is still 1e30 as a float.
    // Infinities and not-a-number must also come out as an angle within the range, or they would
    // spread into every matrix built from them.
    for (float huge : {1e30f, -1e30f, 3.4e38f, INFINITY, -INFINITY, NAN}) {
        const float wrapped = wrapDegrees(huge);
        EXPECT_TRUE(std::isfinite(wrapped)) << huge;
        EXPECT_GE(wrapped, -180.0f) << huge;
        EXPECT_LT(wrapped, 180.0f) << huge;
    }
}

// --- the track ----------------------------------------------------------------------------------

class SkeletonTrackTest : public SkeletonRuntimeTest {
  protected:
    void SetUp() override {
        // The base class builds the skeleton and its data first; this adds only the listener, so a
        // test can start an animation straight away.
        SkeletonRuntimeTest::SetUp();
        state.setListener(
            [this](TrackEventType type, const TrackEntry& entry, const SkeletonEvent* event, int) {
                if (type == TrackEventType::Event)
                    fired.push_back(event->data->name + "@" + std::to_string(event->time));
                if (type == TrackEventType::Start) started.push_back(entry.animation->name);
            });
    }
    // Steps of seconds, applying after each, count times.
    void run(float seconds, int count) {
        for (int i = 0; i < count; ++i) {
            // Moving the time alone neither poses the skeleton nor reports keyed events. Applying
            // after each step covers the stretch just passed, so the step size must not change how
            // often a key fires.
            state.update(seconds);
            state.apply(*skeleton);
        }
    }
    std::map<std::string, int> counts() const {
        std::map<std::string, int> result;
        for (const std::string& e : fired) ++result[e];
        return result;
    }
    const std::string current() const {
        // The track has no current entry when it is empty; the dash stands for that in
        // comparisons.
        return state.getCurrent() != nullptr ? state.getCurrent()->animation->name : std::string("-");
    }

    AnimationState state;
    std::vector<std::string> fired;
    std::vector<std::string> started;
};

TEST_F(SkeletonTrackTest, EachKeyedEventFiresOncePerPass) {
    state.setAnimation(data->findAnimation("beat"), true);
    // Applying at time 0 before any step lets the key at 0 fire for the first time, which makes
    // four with the passes at 1, 2 and 3 s.
    state.apply(*skeleton);
    run(0.25f, 12);  // 3 s of a 1 s loop: the key at 0 is also met at 1, 2 and 3 s
    const std::map<std::string, int> expected{{"step@" + std::to_string(0.0f), 4},
                                              {"mark@" + std::to_string(0.5f), 3},
                                              {"step@" + std::to_string(0.9f), 3}};
    EXPECT_EQ(counts(), expected);

    // The second half counts from nothing. Ten steps of 0.6 s run 5 s past the end, and without a
    // loop no key may fire again.
    fired.clear();
    state.setAnimation(data->findAnimation("beat"), false);
    state.apply(*skeleton);
    run(0.6f, 10);  // played once, then held
    EXPECT_EQ(fired.size(), 3u);
}

TEST_F(SkeletonTrackTest, EventsCarryTheirOwnValuesOrTheDefaults) {
    std::vector<SkeletonEvent> seen;
    state.setListener([&](TrackEventType type, const TrackEntry&, const SkeletonEvent* event, int) {
        if (type == TrackEventType::Event) seen.push_back(*event);
    });
    state.setAnimation(data->findAnimation("beat"), false);
    // One step crosses the whole animation, so all three keys must be reported in time order,
    // including the one exactly at 0.
    run(1.0f, 1);
    ASSERT_EQ(seen.size(), 3u);
    // The first key gives no string and takes the default of "step"; the last one brings its own
    // and overrides it. The number 7 likewise replaces the default 3 of "mark".
    EXPECT_EQ(seen[0].stringValue, "thud");
    EXPECT_EQ(seen[1].intValue, 7);
    EXPECT_EQ(seen[1].stringValue, "");
    EXPECT_EQ(seen[2].stringValue, "tap");
}

TEST_F(SkeletonTrackTest, SetAddWithDelayAndClear) {
    struct Step {
        float seconds;
        const char* current;
        float time;
    };
    struct Case {
        const char* label;
        float delay;
        std::vector<Step> steps;
    };
    // "beat" lasts 1 s, "long" 2 s. A positive delay counts from the start of the entry before,
    // 0 or less from its end.
    const Case cases[] = {
        {"positive", 0.5f, {{0.4f, "beat", 0.4f}, {0.2f, "long", 0.1f}, {1.0f, "long", 1.1f}}},
        {"zero", 0.0f, {{0.9f, "beat", 0.9f}, {0.2f, "long", 0.1f}}},
        {"negative", -0.25f, {{0.7f, "beat", 0.7f}, {0.1f, "long", 0.05f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Setting an animation also discards the looping "long" left by the previous row, so each
        // row starts from time 0.
        state.setAnimation(data->findAnimation("beat"), false);
        state.addAnimation(data->findAnimation("long"), true, c.delay);
        for (const Step& s : c.steps) {
            run(s.seconds, 1);
            EXPECT_EQ(current(), s.current);
            ASSERT_NE(state.getCurrent(), nullptr);
            EXPECT_NEAR(state.getCurrent()->time, s.time, 1e-4f);
        }
    }
    // set replaces the queue; clear empties the track and the pose stays where it was.
    state.setAnimation(data->findAnimation("swing"), false);
    // Had this entry stayed in the queue, it would have taken over at 0.1 s, well before the check
    // at 0.5 s.
    state.addAnimation(data->findAnimation("long"), false, 0.1f);
    state.setAnimation(data->findAnimation("beat"), false);
    run(0.5f, 1);
    EXPECT_EQ(current(), "beat");
    state.setAnimation(data->findAnimation("swing"), false);
    run(0.5f, 1);
    skeleton->updateWorldTransform();
    const float armRotation = bone("arm").rotation;
    state.clearTrack();
    EXPECT_EQ(current(), "-");
    // Stepping and applying an empty track must leave the bones alone, so the arm keeps the angle
    // it had when the track was cleared.
    run(0.5f, 1);
    EXPECT_FLOAT_EQ(bone("arm").rotation, armRotation);
    // An add on an empty track starts at once; a null animation changes nothing.
    state.addAnimation(data->findAnimation("grow"), false, 3.0f);
    EXPECT_EQ(current(), "grow");
    state.setAnimation(nullptr, false);
    EXPECT_EQ(current(), "grow");
}

TEST_F(SkeletonTrackTest, BadStepsCountAsNone) {
    state.setAnimation(data->findAnimation("swing"), false);
    for (float bad : {-1.0f, NAN, INFINITY}) {
        // Added to the time, a not-a-number would stay there for good and make every later
        // comparison with a key false; a negative step would run the track backwards.
        state.update(bad);
        EXPECT_EQ(state.getCurrent()->time, 0.0f) << bad;
    }
}

// --- reading ------------------------------------------------------------------------------------

// A missing number keeps its initial value: it never takes the value of the key read before it.
TEST(SkeletonReading, MissingNumbersKeepTheirInitialValues) {
    std::string error;
    SizedPages pages;
    auto atlas = TextureAtlas::parse(kAtlas, "", &pages, error);
    ASSERT_TRUE(atlas);
    // Each object gives one number of a pair and leaves out the other, so a value carried over
    // from the number just read would show up as y = 5 or scaleY = 3.
    auto data = SkeletonData::read(R"({"bones": [{"name": "b", "x": 5, "rotation": 30}],
        "slots": [{"name": "s", "bone": "b", "color": "zz00zz00"}],
        "skins": {"default": {"s": {"box": {"x": 7, "scaleX": 3}}}}})",
                                   *atlas, error);
    ASSERT_TRUE(data) << error;
    const BoneData& b = data->bones[0];
    EXPECT_EQ(b.x, 5.0f);
    EXPECT_EQ(b.y, 0.0f);
    EXPECT_EQ(b.rotation, 30.0f);
    EXPECT_EQ(b.scaleX, 1.0f);
    EXPECT_EQ(b.scaleY, 1.0f);
    EXPECT_TRUE(b.inheritScale);
    EXPECT_EQ(data->slots[0].r, 1.0f);  // an unreadable colour stays white
    const Attachment* a = data->getDefaultSkin()->find(0, "box");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x, 7.0f);
    EXPECT_EQ(a->y, 0.0f);
    EXPECT_EQ(a->scaleX, 3.0f);
    EXPECT_EQ(a->scaleY, 1.0f);
    // A size missing from the attachment becomes 32 x 32; it is not taken from the region, which
    // is 20 x 10.
    EXPECT_EQ(a->width, 32.0f);
    EXPECT_EQ(a->height, 32.0f);
}

TEST(SkeletonReading, BrokenFilesNameTheirFault) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each row has one fault and names the text the error must begin with. "[1]" is well-formed
    // JSON but not an object at the top level, and it is reported like a syntax error.
    const Case cases[] = {
        {"[1, 2", "Invalid skeleton JSON: "},
        {"[1]", "Invalid skeleton JSON: "},
        {R"({"bones": [{"name": "b", "parent": "nobody"}]})", "Parent bone not found: nobody"},
        {R"({"slots": [{"name": "s", "bone": "x"}]})", "Slot bone not found: x"},
        {R"({"bones": [{"name": "b"}], "slots": [{"name": "s", "bone": "b"}], "skins": {"default": {"s": {"a": {"type": "mesh"}}}}})",
         "Unknown attachment type: mesh"},
        {R"({"bones": [{"name": "b"}], "slots": [{"name": "s", "bone": "b"}], "skins": {"default": {"s": {"gone": {}}}}})",
         "Region not found: gone"},
        {R"({"skins": {"default": {"s": {}}}})", "Slot not found: s"},
        {R"({"animations": {"a": {"bones": {"x": {}}}}})", "Bone not found: x"},
        {R"({"animations": {"a": {"slots": {"x": {}}}}})", "Slot not found: x"},
        {R"({"animations": {"a": {"events": [{"name": "e"}]}}})", "Event not found: e"},
        {R"({"bones": [{"name": "b"}], "animations": {"a": {"bones": {"b": {"shear": []}}}}})",
         "Invalid timeline type for a bone: shear"},
        {R"({"bones": [{"name": "b"}], "slots": [{"name": "s", "bone": "b"}], "animations": {"a": {"slots": {"s": {"ffd": []}}}}})",
         "Invalid timeline type for a slot: ffd"},
    };
    std::string error;
    // An atlas can be parsed without a texture host; reading a skeleton only needs its regions.
    auto atlas = TextureAtlas::parse(kAtlas, "", nullptr, error);
    ASSERT_TRUE(atlas);
    for (const Case& c : cases) {
        // An old message must not satisfy the next row.
        error.clear();
        EXPECT_EQ(SkeletonData::read(c.json, *atlas, error), nullptr) << c.json;
        // Searching backwards from position 0 can only match at the start, so this tests a prefix.
        // What follows it, such as the parser's own detail, is left open.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}

TEST(SkeletonAtlas, ReadsPagesRegionsSplitsAndPads) {
    // The first region has both optional lines, split and pad; the second has split only. The
    // reader must therefore see that the line after split is already orig, and not take its
    // numbers as pads.
    constexpr char text[] =
        "\nfirst.png\nformat: RGBA4444\nfilter: MipMapLinearLinear,Nearest\nrepeat: xy\n"
        "button\n  rotate: true\n  xy: 50, 10\n  size: 20, 10\n  split: 1, 2, 3, 4\n"
        "  pad: 5, 6, 7, 8\n  orig: 24, 12\n  offset: 2, 1\n  index: 3\n"
        "\nsecond.png\nformat: Alpha\nfilter: Linear,Linear\nrepeat: none\n"
        "plain\n  rotate: false\n  xy: 0, 0\n  size: 4, 4\n  split: 1, 1, 1, 1\n"
        "  orig: 4, 4\n  offset: 0, 0\n  index: -1\n";
    SizedPages pages;
    std::string error;
    {
        auto atlas = TextureAtlas::parse(text, "dir/", &pages, error);
        ASSERT_TRUE(atlas) << error;
        ASSERT_EQ(atlas->getPages().size(), 2u);
        const AtlasPage& first = atlas->getPages()[0];
        // The directory is put in front of the page name as it stands, so callers must end it with
        // a slash.
        EXPECT_EQ(first.path, "dir/first.png");
        EXPECT_EQ(first.format, "RGBA4444");
        EXPECT_EQ(first.minFilter, "MipMapLinearLinear");
        EXPECT_EQ(first.magFilter, "Nearest");
        EXPECT_TRUE(first.repeatX && first.repeatY);
        EXPECT_FALSE(atlas->getPages()[1].repeatX);

        const AtlasRegion* button = atlas->findRegion("button");
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->rotate);
        EXPECT_EQ(button->splits[3], 4);
        EXPECT_EQ(button->pads[0], 5);
        EXPECT_EQ(button->originalWidth, 24);
        EXPECT_EQ(button->offsetY, 1);
        EXPECT_EQ(button->index, 3);
        // Turned: it takes 10 x 20 pixels of the 100 x 50 page.
        EXPECT_FLOAT_EQ(button->u2, 0.6f);
        // The edges are (50 + 10) / 100 and (10 + 20) / 50. Without swapping width and height for
        // the turned region they would be 0.7 and 0.4.
        EXPECT_FLOAT_EQ(button->v2, 0.6f);
        const AtlasRegion* plain = atlas->findRegion("plain");
        ASSERT_NE(plain, nullptr);
        // Regions refer to their page by index, and "plain" follows the second page header.
        EXPECT_EQ(plain->page, 1);
        EXPECT_TRUE(plain->hasSplits);
        EXPECT_FALSE(plain->hasPads);
        EXPECT_EQ(plain->originalWidth, 4);
    }
    // The atlas went out of scope with the block above, which is when it gives back each page. The
    // host is declared outside the block because it must still exist then.
    EXPECT_EQ(pages.made, 2);
    EXPECT_EQ(pages.disposed, 2);
}

TEST(SkeletonAtlas, MalformedTextIsRefusedAndItsPagesGiveBack) {
    // In order: an unknown format, a filter with one value, no repeat line, a position with one
    // number, a negative size, and a region that ends before its index.
    const char* cases[] = {
        "\np.png\nformat: RGBA9999\nfilter: Linear,Linear\nrepeat: none\n",
        "\np.png\nformat: RGBA8888\nfilter: Linear\nrepeat: none\n",
        "\np.png\nformat: RGBA8888\nfilter: Linear,Linear\n",
        "\np.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\nr\n rotate: false\n xy: 1\n",
        "\np.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\nr\n rotate: false\n xy: 1, 1\n "
        "size: -4, 4\n"
        " orig: 4, 4\n offset: 0, 0\n index: 0\n",
        "\np.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\nr\n rotate: false\n xy: 1, 1\n "
        "size: 4, 4\n"
        " orig: 4, 4\n offset: 0, 0\n",
    };
    for (const char* text : cases) {
        SizedPages pages;
        std::string error;
        EXPECT_EQ(TextureAtlas::parse(text, "", &pages, error), nullptr) << text;
        EXPECT_FALSE(error.empty());
        // A refused atlas is never returned to the caller, so the parser itself must give back
        // pages it had already created. Comparing the two counters holds whether the fault came
        // before or after a page was made.
        EXPECT_EQ(pages.made, pages.disposed);
    }
}

// --- the bundled figure ---------------------------------------------------------------------------

std::string readWhole(const std::filesystem::path& path) {
    // A file that cannot be opened gives an empty string rather than an error, so callers check
    // the result. Binary mode keeps the bytes unchanged, which the PNG header needs.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sizes each page from its PNG header, as the texture would.
class PngPages : public AtlasTextureHost {
  public:
    void createPageTexture(AtlasPage& page) override {
        const std::string png = readWhole(page.path);
        // Width and height end at byte 24. For a missing or shorter file the page keeps the size
        // it came with.
        if (png.size() < 24) return;
        // PNG stores these numbers with the highest byte first: 0, 0, 1, 0 gives 256. Going
        // through uint8_t stops bytes of 128 and above from turning negative where char is signed.
        const auto word = [&](size_t at) {
            return static_cast<int>(
                (static_cast<uint8_t>(png[at]) << 24) | (static_cast<uint8_t>(png[at + 1]) << 16) |
                (static_cast<uint8_t>(png[at + 2]) << 8) | static_cast<uint8_t>(png[at + 3]));
        };
        // The 8 byte signature and the 8 bytes of chunk length and type come first, so the width
        // starts at 16 and the height at 20.
        page.width = word(16);
        page.height = word(20);
    }
    void disposePageTexture(AtlasPage&) override {}
};

TEST(SkeletonSample, TheFigureReadsInEveryImageSetAndWalksWithItsSteps) {
    const std::filesystem::path data(ZENTRI_DATA_DIR);
    // The skeleton is read from disk once and combined with the atlas of each image set, so every
    // set has to provide all regions the figure uses.
    const std::string json = readWhole(data / "skeletons" / "walker.json");
    ASSERT_FALSE(json.empty());
    int sets = 0;
    for (const auto& set : std::filesystem::directory_iterator(data / "resolution")) {
        const std::filesystem::path atlasPath = set.path() / "skeletons" / "walker.atlas";
        SCOPED_TRACE(atlasPath.string());
        ++sets;
        // Declared before the atlas so that it is destroyed after it, still there when the pages
        // are given back.
        PngPages pages;
        std::string error;
        auto atlas = TextureAtlas::parse(readWhole(atlasPath), (set.path() / "skeletons").string() + "/",
                                         &pages, error);
        ASSERT_TRUE(atlas) << error;
        for (const AtlasRegion& region : atlas->getRegions()) {
            EXPECT_GT(region.width, 0);
            // Coordinates are relative to the size in the PNG itself, so a value above 1 means the
            // atlas describes a region outside its image.
            EXPECT_LE(region.u2, 1.0f) << region.name;
            EXPECT_LE(region.v2, 1.0f) << region.name;
        }
        auto figure = SkeletonData::read(json, *atlas, error);
        ASSERT_TRUE(figure) << error;
        for (const char* name : {"idle", "walk", "wave"})
            EXPECT_NE(figure->findAnimation(name), nullptr) << name;

        Skeleton skeleton(*figure);
        AnimationState state;
        std::vector<std::string> steps;
        state.setListener([&](TrackEventType type, const TrackEntry&, const SkeletonEvent* event, int) {
            if (type == TrackEventType::Event) steps.push_back(event->data->name + ":" + event->stringValue);
        });
        state.setAnimation(figure->findAnimation("walk"), true);
        // Sixty steps of 1/60 s make about one second, in which each of the two steps must be
        // reported once, front before back.
        for (int frame = 0; frame < 60; ++frame) {
            state.update(1.0f / 60.0f);
            state.apply(skeleton);
        }
        EXPECT_EQ(steps, (std::vector<std::string>{"walker_step:front", "walker_step:back"}));
    }
    // Without this count the test would pass with nothing checked if the directory were empty.
    EXPECT_GE(sets, 9);
}

}  // namespace
