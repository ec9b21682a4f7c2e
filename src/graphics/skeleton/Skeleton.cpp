/*
 * Holds the posed state of a skeleton and turns local bone poses into world matrices. The
 * constructor ties bones and slots to their setup data and resets the pose; after local values
 * change, updateWorldTransform must run before computeWorldVertices can place pictures correctly.
 * The y direction is one setting shared by all skeletons and is read at each update.
 */
#include "graphics/skeleton/Skeleton.h"

#include <atomic>
#include <cmath>

namespace skel {

namespace {

constexpr float kRadians = 3.14159265358979323846f / 180.0f;

std::atomic<bool> yDown{false};

}  // namespace

void Skeleton::setYDown(bool down) {
    yDown = down;
}

bool Skeleton::isYDown() {
    return yDown;
}

Skeleton::Skeleton(const SkeletonData& data) : data_(data) {
    bones.resize(data.bones.size());
    // These pointers lead into the vectors of the data, which must not grow or shrink while the
    // skeleton exists.
    for (size_t i = 0; i < bones.size(); ++i) bones[i].data = &data.bones[i];
    slots.resize(data.slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i].data = &data.slots[i];
        slots[i].bone = data.slots[i].bone;
    }
    setToSetupPose();
}

void Skeleton::updateWorldTransform() {
    // Two mirrorings cancel out: flipY with y down leaves y as it is in the file.
    const bool mirrorY = flipY != yDown.load(std::memory_order_relaxed);
    for (Bone& bone : bones) {
        const BoneData& data = *bone.data;
        if (data.parent < 0) {
            bone.worldX = flipX ? -bone.x : bone.x;
            bone.worldY = mirrorY ? -bone.y : bone.y;
            bone.worldRotation = bone.rotation;
            bone.worldScaleX = bone.scaleX;
            bone.worldScaleY = bone.scaleY;
        } else {
            // Relies on a parent having a lower index than its children, so its matrix is already
            // this pass's.
            const Bone& parent = bones[static_cast<size_t>(data.parent)];
            // The parent's matrix already carries the flips, so only roots negate their position.
            // With flipX, a root at x 10 lands at -10, and an unrotated, unscaled root puts a
            // child at x 5 at -15.
            bone.worldX = bone.x * parent.a + bone.y * parent.b + parent.worldX;
            bone.worldY = bone.x * parent.c + bone.y * parent.d + parent.worldY;
            bone.worldScaleX = data.inheritScale ? parent.worldScaleX * bone.scaleX : bone.scaleX;
            bone.worldScaleY = data.inheritScale ? parent.worldScaleY * bone.scaleY : bone.scaleY;
            bone.worldRotation = data.inheritRotation ? parent.worldRotation + bone.rotation : bone.rotation;
        }
        const float radians = bone.worldRotation * kRadians;
        const float cosine = std::cos(radians);
        const float sine = std::sin(radians);
        bone.a = cosine * bone.worldScaleX;
        bone.b = -sine * bone.worldScaleY;
        bone.c = sine * bone.worldScaleX;
        bone.d = cosine * bone.worldScaleY;
        // The flips touch the matrix only; worldRotation and worldScale stay unmirrored, so
        // children that inherit them don't apply a flip twice.
        if (flipX) {
            bone.a = -bone.a;
            bone.b = -bone.b;
        }
        if (mirrorY) {
            bone.c = -bone.c;
            bone.d = -bone.d;
        }
    }
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& bone : bones) {
        bone.x = bone.data->x;
        bone.y = bone.data->y;
        bone.rotation = bone.data->rotation;
        bone.scaleX = bone.data->scaleX;
        bone.scaleY = bone.data->scaleY;
    }
}

void Skeleton::setSlotsToSetupPose() {
    drawOrder.resize(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        Slot& slot = slots[i];
        const SlotData& data = *slot.data;
        slot.r = data.r;
        slot.g = data.g;
        slot.b = data.b;
        slot.a = data.a;
        slot.attachment =
            data.attachment.empty() ? nullptr : getAttachment(static_cast<int>(i), data.attachment);
        drawOrder[i] = static_cast<int>(i);
    }
}

const Attachment* Skeleton::getAttachment(int slot, std::string_view name) const {
    const Skin* skin = data_.getDefaultSkin();
    return skin != nullptr ? skin->find(slot, name) : nullptr;
}

void computeWorldVertices(const Attachment& attachment, float x, float y, const Bone& bone, float* out) {
    // The offset is added after the bone's matrix, so it is neither rotated nor scaled.
    const float originX = x + bone.worldX;
    const float originY = y + bone.worldY;
    for (int i = 0; i < 8; i += 2) {
        const float px = attachment.offsets[i];
        const float py = attachment.offsets[i + 1];
        out[i] = px * bone.a + py * bone.b + originX;
        out[i + 1] = px * bone.c + py * bone.d + originY;
    }
}

}  // namespace skel
