#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/skeleton/TextureAtlas.h"

namespace skel {

class Animation;

// A bone as the skeleton file sets it up. Positions and angles are in the file's convention: y
// upwards, degrees counter-clockwise.
struct BoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone, -1 for a root
    float length = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    bool inheritScale = true;
    bool inheritRotation = true;
};

struct SlotData {
    std::string name;
    int bone = 0;
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    std::string attachment;  // shown in the setup pose; empty for none
    bool additive = false;
};

enum class AttachmentType { Region = 0, RegionSequence = 1, BoundingBox = 2 };

// What a slot shows. Regions and region sequences are pictures of the atlas; a bounding box is a
// polygon (pairs of bone-space coordinates) that is never drawn.
struct Attachment {
    AttachmentType type = AttachmentType::Region;
    std::string name;  // the key in its skin
    std::string path;  // the atlas region's name
    float x = 0.0f;
    float y = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0.0f;
    float width = 32.0f;
    float height = 32.0f;
    // Pictures: the corners bottom-left, top-left, top-right, bottom-right (x, y pairs) in bone
    // space and their texture coordinates.
    float offsets[8] = {};
    float uvs[8] = {};
    const AtlasRegion* region = nullptr;
    const AtlasPage* page = nullptr;
    std::vector<float> vertices;
};

// Attachments by slot and name.
class Skin {
  public:
    Skin(std::string name, size_t slotCount) : name_(std::move(name)), bySlot_(slotCount) {}
    const std::string& getName() const { return name_; }
    // A later attachment of the same slot and name replaces the earlier one.
    void add(int slot, std::unique_ptr<Attachment> attachment);
    const Attachment* find(int slot, std::string_view name) const;

  private:
    std::string name_;
    std::vector<std::vector<std::unique_ptr<Attachment>>> bySlot_;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

// Everything a skeleton file holds. Bones come parents first; indices refer into these lists.
class SkeletonData {
  public:
    // Reads the skeleton JSON with its regions taken from the atlas, which must outlive the data.
    // Null, with error set, when the text is not valid or names something it does not hold.
    static std::unique_ptr<SkeletonData> read(std::string_view json, const TextureAtlas& atlas,
                                              std::string& error);
    ~SkeletonData();

    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    const Animation* findAnimation(std::string_view name) const;
    const EventData* findEvent(std::string_view name) const;
    // The skin "default", or null.
    const Skin* getDefaultSkin() const { return defaultSkin_; }

    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::unique_ptr<Skin>> skins;
    std::vector<std::unique_ptr<EventData>> events;
    std::vector<std::unique_ptr<Animation>> animations;

  private:
    const Skin* defaultSkin_ = nullptr;
};

}  // namespace skel
