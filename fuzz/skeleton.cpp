// Any bytes as a skeleton file over a small atlas (with the region names of the sample figure): read, then
// every animation played on the track (set, queued with a delay, cleared) for a few hundred steps, with the
// picture corners computed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/skeleton/AnimationState.h"
#include "graphics/skeleton/Skeleton.h"
#include "graphics/skeleton/SkeletonData.h"
#include "graphics/skeleton/TextureAtlas.h"

namespace {

// Most regions are upright with index -1. The body differs on purpose in every field that can
// vary: it is rotated, has index 0, a zero original size and an offset of 1, 1.
constexpr char kAtlas[] =
    "\nparts.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
    "head\n  rotate: false\n  xy: 0, 0\n  size: 32, 32\n  orig: 32, 32\n  offset: 0, 0\n"
    "  index: -1\nbody\n  rotate: true\n  xy: 32, 0\n  size: 16, 48\n  orig: 0, 0\n"
    "  offset: 1, 1\n  index: 0\n"
    "torso\n  rotate: false\n  xy: 0, 32\n  size: 20, 32\n  orig: 20, 32\n  offset: 0, 0\n  index: -1\n"
    "limb\n  rotate: false\n  xy: 20, 32\n  size: 8, 24\n  orig: 8, 24\n  offset: 0, 0\n  index: -1\n"
    "head_blink\n  rotate: false\n  xy: 28, 32\n  size: 24, 24\n  orig: 24, 24\n  offset: 0, 0\n  index: -1\n"
    "shadow\n  rotate: false\n  xy: 0, 56\n  size: 32, 8\n  orig: 32, 8\n  offset: 0, 0\n  index: -1\n";

class Pages : public skel::AtlasTextureHost {
  public:
    // No picture is loaded, so the page size is set by hand.
    void createPageTexture(skel::AtlasPage& page) override {
        page.width = 64;
        page.height = 64;
    }
    void disposePageTexture(skel::AtlasPage&) override {}
};

// Keeps the computed values alive.
volatile float gSink = 0.0f;

}  // namespace

// The bytes are read against a fixed atlas, and data the reader rejects ends the run. Otherwise up
// to eight animations are played on one track, each step going through time, pose, bone transforms
// and picture corners in that order.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Static like the atlas, which is given its address and is kept between runs. Being built
    // first, it is also destroyed after the atlas at exit.
    static Pages pages;
    std::string error;
    static const std::unique_ptr<skel::TextureAtlas> atlas =
        skel::TextureAtlas::parse(kAtlas, "", &pages, error);
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::unique_ptr<skel::SkeletonData> skeletonData = skel::SkeletonData::read(text, *atlas, error);
    if (!skeletonData) return 0;

    // This setting belongs to the class and would carry over from the previous input, so it is set
    // on every run: 10 bytes give true, 11 give false.
    skel::Skeleton::setYDown(size % 2 == 0);
    skel::Skeleton skeleton(*skeletonData);
    skel::AnimationState state;
    int heard = 0;
    state.setListener(
        [&](skel::TrackEventType, const skel::TrackEntry&, const skel::SkeletonEvent* event, int) {
            // Some track events come without a skeleton event, hence the null test.
            if (event != nullptr) heard += static_cast<int>(event->stringValue.size());
        });
    float corners[8];
    float sum = 0.0f;
    const auto& animations = skeletonData->animations;
    for (size_t i = 0; i < animations.size() && i < 8; ++i) {
        state.setAnimation(animations[i].get(), i % 2 == 0);
        // The next animation is queued, wrapping round, so a lone animation follows itself. The
        // delay cycles through -0.25, 0 and 0.25 to cover negative, zero and positive values.
        state.addAnimation(animations[(i + 1) % animations.size()].get(), true, (i % 3) * 0.25f - 0.25f);
        // Together the two flips go through all four combinations as i runs from 0 to 3.
        skeleton.flipX = i % 2 == 1;
        skeleton.flipY = i % 4 >= 2;
        // Shares about 300 steps among the animations: one gets 301, eight get 38 each. The
        // divisor cannot be zero, as the outer loop does not run without animations.
        for (int step = 0; step < 300 / static_cast<int>(std::min<size_t>(animations.size(), 8)) + 1;
             ++step) {
            // Steps 0, 7, 14 and so on jump half a second, which can pass several keys at once;
            // the rest are ordinary frames.
            state.update(step % 7 == 0 ? 0.5f : 1.0f / 60.0f);
            state.apply(skeleton);
            skeleton.updateWorldTransform();
            for (const skel::Slot& slot : skeleton.slots) {
                // A bounding box is left out because corners has room for just four points.
                if (slot.attachment == nullptr || slot.attachment->type == skel::AttachmentType::BoundingBox)
                    continue;
                skel::computeWorldVertices(*slot.attachment, 0.0f, 0.0f,
                                           skeleton.bones[static_cast<size_t>(slot.bone)], corners);
                sum += corners[0] + corners[7];
            }
            // at() throws on an index outside the slots, so a bad draw order ends the run instead
            // of reading past the array.
            for (int slot : skeleton.drawOrder) sum += skeleton.slots.at(static_cast<size_t>(slot)).a;
        }
        // After a clear the next animation starts on an empty track; otherwise it replaces one
        // already there.
        if (i % 3 == 2) state.clearTrack();
    }
    skeleton.setToSetupPose();
    gSink = sum + static_cast<float>(heard);
    return 0;
}
