#pragma once

#include <string_view>
#include <vector>

#include "graphics/skeleton/SkeletonData.h"

namespace skel {

// A bone's current local pose and its world transform: the 2 x 2 matrix (a b / c d) and the
// position, in the skeleton's output convention (see Skeleton::setYDown).
struct Bone {
    const BoneData* data = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;

    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float worldX = 0.0f;
    float worldY = 0.0f;
    float worldRotation = 0.0f;
    float worldScaleX = 1.0f;
    float worldScaleY = 1.0f;
};

struct Slot {
    const SlotData* data = nullptr;
    int bone = 0;
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    const Attachment* attachment = nullptr;
};

// One posed instance of skeleton data, which must outlive it.
class Skeleton {
  public:
    explicit Skeleton(const SkeletonData& data);

    // With y down (for every skeleton of the process) world positions have y growing downwards:
    // the file's upward y is mirrored.
    static void setYDown(bool down);
    static bool isYDown();

    // World transforms of every bone from its local pose, parents first. The flips mirror the whole
    // skeleton about its origin.
    void updateWorldTransform();
    void setBonesToSetupPose();
    // Setup colours and attachments, and the setup draw order.
    void setSlotsToSetupPose();
    void setToSetupPose() {
        setBonesToSetupPose();
        setSlotsToSetupPose();
    }
    // The default skin's attachment of that slot and name, or null.
    const Attachment* getAttachment(int slot, std::string_view name) const;
    const SkeletonData& getData() const { return data_; }

    std::vector<Bone> bones;
    std::vector<Slot> slots;
    std::vector<int> drawOrder;  // slot indices, back to front
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    bool flipX = false;
    bool flipY = false;
    float time = 0.0f;

  private:
    const SkeletonData& data_;
};

// The four corners of a picture attachment (bottom-left, top-left, top-right, bottom-right of the
// picture) placed by its bone, offset by (x, y): eight floats.
void computeWorldVertices(const Attachment& attachment, float x, float y, const Bone& bone, float* out);

}  // namespace skel
