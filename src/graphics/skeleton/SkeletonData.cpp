/*
 * Builds skeleton data from JSON text and a texture atlas, and answers lookups by name.
 * SkeletonData::read parses the text and runs a Reader over the root object; the Reader fills the
 * data section by section, each relying on names stored by earlier ones. Problems it can't accept
 * are thrown as ReadError and turned into an error message with a null result, while many
 * malformed values merely fall back to defaults. Attachments keep pointers into the atlas, so the
 * atlas has to outlive the data.
 */
#include "graphics/skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "foundation/JsonDocument.h"
#include "graphics/skeleton/Animation.h"

namespace skel {

namespace {

constexpr float kRadians = 3.14159265358979323846f / 180.0f;

// Reading stops at the first problem; the message names it.
struct ReadError {
    std::string message;
};

// Unwinds the whole read up to the catch in SkeletonData::read, so callers need no error path of
// their own and can use the looked-up index or pointer right after the check.
[[noreturn]] void fail(const std::string& message) {
    throw ReadError{message};
}

// Children of an object or array node, in document order.
class Children {
  public:
    // A null node gives an empty range, so looping over a missing key runs zero times and optional
    // sections need no test.
    explicit Children(const JsonNode& node) : first_(node.isNull() ? nullptr : node.node()->firstChild) {}
    struct Iterator {
        JsonNodeData* node;
        JsonDocument* document;
        bool operator!=(const Iterator& other) const { return node != other.node; }
        void operator++() { node = node->next; }
        JsonNode operator*() const { return JsonNode(node, document); }
    };
    Iterator begin() const { return {first_, nullptr}; }
    Iterator end() const { return {nullptr, nullptr}; }

  private:
    JsonNodeData* first_;
};

// Tells a list that is present, even an empty one, from a missing key or a plain value.
bool isContainer(const JsonNode& node) {
    return !node.isNull() && (node.node()->kind == JsonKind::Object || node.node()->kind == JsonKind::Array);
}

// A number key; a missing, non-numeric or non-finite one keeps the initial value.
float number(const JsonNode& parent, std::string_view key, float initial) {
    const float value = parent.find(key).getFloat(initial);
    return std::isfinite(value) ? value : initial;
}

// A missing key and a value that isn't a string both give an empty string; callers that must tell
// them apart look at the node itself.
std::string text(const JsonNode& parent, std::string_view key) {
    const JsonNode node = parent.find(key);
    return !node.isNull() && node.node()->kind == JsonKind::String ? node.asString() : std::string();
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "RRGGBBAA" into four channels of 0..1; anything else keeps the initial colour.
void readColor(const JsonNode& parent, std::string_view key, float* rgba) {
    const std::string value = text(parent, key);
    if (value.size() != 8) return;
    // Channels are collected here first, so a bad digit in the last pair can't leave the caller's
    // colour half overwritten.
    float channels[4];
    for (int i = 0; i < 4; ++i) {
        const int high = hexDigit(value[2 * i]);
        const int low = hexDigit(value[2 * i + 1]);
        if (high < 0 || low < 0) return;
        // "80" gives 8 * 16 + 0 = 128, which becomes about 0.502; "FF" gives exactly 1.
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    std::copy_n(channels, 4, rgba);
}

// Frames sorted by time (equal times keep their file order).
std::vector<JsonNode> sortedFrames(const JsonNode& list, std::vector<float>& times) {
    std::vector<JsonNode> frames;
    std::vector<float> read;
    for (JsonNode frame : Children(list)) {
        frames.push_back(frame);
        // A missing or negative time counts as 0, so no frame lies before the start of the
        // animation.
        read.push_back(std::max(number(frame, "time", 0.0f), 0.0f));
    }
    // Indices are sorted instead of the frames, so that frames and times are rearranged alike.
    // Times 2, 0, 1 give the order 1, 2, 0, and both results are then filled in that order.
    std::vector<size_t> order(frames.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t l, size_t r) { return read[l] < read[r]; });
    std::vector<JsonNode> sorted;
    // The caller passes its timeline's own times, which end up parallel to the returned frames:
    // index i means the same key in both.
    times.clear();
    for (size_t i : order) {
        sorted.push_back(frames[i]);
        times.push_back(read[i]);
    }
    return sorted;
}

// Sets how the given key is eased. The curves must already have been resized to the frame count. A
// frame without a curve, with a string other than "stepped" or with fewer than four numbers leaves
// its key as the resize made it.
void readCurve(const JsonNode& frame, size_t key, Curves& curves) {
    const JsonNode curve = frame.find("curve");
    if (curve.isNull()) return;
    if (curve.node()->kind == JsonKind::String) {
        if (curve.asString() == "stepped") curves.setStepped(key);
        return;
    }
    if (curve.node()->kind == JsonKind::Array && curve.size() >= 4)
        curves.setBezier(key, curve.at(0).getFloat(0.0f), curve.at(1).getFloat(0.0f),
                         curve.at(2).getFloat(1.0f), curve.at(3).getFloat(1.0f));
}

// Works out the corners and texture coordinates of a picture relative to its bone. The atlas may
// have trimmed empty borders off the picture, so the drawn rectangle is the packed part, placed
// where it sat in the full picture. Region, size, scale, rotation and position of the attachment
// must be set beforehand.
void computeRegionOffsets(Attachment& a) {
    const AtlasRegion& region = *a.region;
    // The packed size stands in when the atlas gives no original size, which treats the picture as
    // untrimmed.
    const float originalWidth = region.originalWidth > 0 ? static_cast<float>(region.originalWidth)
                                                         : static_cast<float>(region.width);
    const float originalHeight = region.originalHeight > 0 ? static_cast<float>(region.originalHeight)
                                                           : static_cast<float>(region.height);
    // Bone units per atlas pixel, with the attachment's scale included. The test avoids a division
    // by zero when both widths are 0; the corners then collapse onto one vertical line.
    const float regionScaleX = originalWidth > 0.0f ? a.width / originalWidth * a.scaleX : 0.0f;
    const float regionScaleY = originalHeight > 0.0f ? a.height / originalHeight * a.scaleY : 0.0f;
    // The full picture is centred on the attachment's position, and the trimmed border is added
    // from there. Width 100, original width 50, scale 1, offsetX 5 and packed width 40 give a
    // regionScaleX of 2, left = -50 + 10 = -40 and right = -40 + 80 = 40.
    const float left = -a.width / 2.0f * a.scaleX + static_cast<float>(region.offsetX) * regionScaleX;
    const float bottom = -a.height / 2.0f * a.scaleY + static_cast<float>(region.offsetY) * regionScaleY;
    const float right = left + static_cast<float>(region.width) * regionScaleX;
    const float top = bottom + static_cast<float>(region.height) * regionScaleY;
    const float radians = a.rotation * kRadians;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    const float corners[8] = {left, bottom, left, top, right, top, right, bottom};
    for (int i = 0; i < 8; i += 2) {
        // Rotation comes after scaling and before the move to x, y, so the picture turns about its
        // own centre, not about the bone.
        a.offsets[i] = corners[i] * cosine - corners[i + 1] * sine + a.x;
        a.offsets[i + 1] = corners[i] * sine + corners[i + 1] * cosine + a.y;
    }
    const float u = region.u, v = region.v, u2 = region.u2, v2 = region.v2;
    // Corners bottom-left, top-left, top-right, bottom-right; the page's v grows downwards.
    const float straight[8] = {u, v2, u, v, u2, v, u2, v2};
    // For a region stored turned on the page, each corner takes the coordinates that the next
    // corner has in the straight order: bottom-left gets what top-left had, and so on around.
    const float turned[8] = {u, v, u2, v, u2, v2, u, v2};
    std::copy_n(region.rotate ? turned : straight, 8, a.uvs);
}

// Creates one attachment, which the caller owns. The key is the name that slots and timelines look
// up, while an optional "name" in the node redirects only the atlas lookup, so several keys can
// share one picture.
std::unique_ptr<Attachment> readAttachment(const JsonNode& node, const std::string& key,
                                           const TextureAtlas& atlas) {
    auto a = std::make_unique<Attachment>();
    a->name = key;
    const std::string named = text(node, "name");
    a->path = named.empty() ? key : named;
    const std::string type = text(node, "type");
    if (type.empty() || type == "region")
        a->type = AttachmentType::Region;
    else if (type == "regionsequence")
        a->type = AttachmentType::RegionSequence;
    else if (type == "boundingbox")
        a->type = AttachmentType::BoundingBox;
    else
        fail("Unknown attachment type: " + type);

    // A bounding box has no picture, so it returns before the atlas lookup, which would otherwise
    // stop the read.
    if (a->type == AttachmentType::BoundingBox) {
        for (JsonNode v : Children(node.find("vertices"))) {
            // A bad number becomes 0 instead of being left out, since dropping it would shift each
            // later x into a y.
            const float value = v.getFloat(0.0f);
            a->vertices.push_back(std::isfinite(value) ? value : 0.0f);
        }
        // Vertices are x, y pairs; a lone last value is dropped to keep the count even.
        if (a->vertices.size() % 2 != 0) a->vertices.pop_back();
        return a;
    }
    a->x = number(node, "x", 0.0f);
    a->y = number(node, "y", 0.0f);
    a->scaleX = number(node, "scaleX", 1.0f);
    a->scaleY = number(node, "scaleY", 1.0f);
    a->rotation = number(node, "rotation", 0.0f);
    a->width = number(node, "width", 32.0f);
    a->height = number(node, "height", 32.0f);
    // Region and page are kept as pointers, not copies. A picture absent from the atlas fails the
    // entire read.
    a->region = atlas.findRegion(a->path);
    if (a->region == nullptr) fail("Region not found: " + a->path);
    a->page = &atlas.getPages()[static_cast<size_t>(a->region->page)];
    computeRegionOffsets(*a);
    return a;
}

// Walks the JSON tree once and appends what it finds to the data. It holds nothing of its own
// between calls: names are resolved against what data_ contains at that moment, which makes the
// order of the sections part of its correctness.
class Reader {
  public:
    Reader(SkeletonData& data, const TextureAtlas& atlas) : data_(data), atlas_(atlas) {}

    void read(const JsonNode& root) {
        // The order matters: slots name bones, skins are sized by the number of slots, and
        // animations name bones, slots and events. Reading a section too early would make its
        // lookups fail even for a valid file.
        for (JsonNode node : Children(root.find("bones"))) readBone(node);
        for (JsonNode node : Children(root.find("slots"))) readSlot(node);
        for (JsonNode node : Children(root.find("skins"))) readSkin(node);
        for (JsonNode node : Children(root.find("events"))) {
            // Allocated singly, so the address that keyed events store stays valid while the list
            // grows.
            auto event = std::make_unique<EventData>();
            event->name = node.name();
            event->intValue = node.find("int").asInt();
            event->floatValue = number(node, "float", 0.0f);
            event->stringValue = text(node, "string");
            data_.events.push_back(std::move(event));
        }
        for (JsonNode node : Children(root.find("animations"))) readAnimation(node);
    }

  private:
    void readBone(const JsonNode& node) {
        BoneData bone;
        bone.name = text(node, "name");
        const std::string parent = text(node, "parent");
        if (!parent.empty()) {
            // Only bones read so far can be found, and this one is appended at the end, so a
            // parent always has a lower index. That rules out cycles and lets
            // Skeleton::updateWorldTransform work in a single forward pass. A bone listed before
            // its parent is refused.
            bone.parent = data_.findBone(parent);
            if (bone.parent < 0) fail("Parent bone not found: " + parent);
        }
        bone.length = number(node, "length", 0.0f);
        bone.x = number(node, "x", 0.0f);
        bone.y = number(node, "y", 0.0f);
        bone.rotation = number(node, "rotation", 0.0f);
        bone.scaleX = number(node, "scaleX", 1.0f);
        bone.scaleY = number(node, "scaleY", 1.0f);
        bone.inheritScale = node.find("inheritScale").getBool(true);
        bone.inheritRotation = node.find("inheritRotation").getBool(true);
        data_.bones.push_back(std::move(bone));
    }

    void readSlot(const JsonNode& node) {
        SlotData slot;
        slot.name = text(node, "name");
        const std::string bone = text(node, "bone");
        slot.bone = data_.findBone(bone);
        // A slot can't do without a bone, unlike a bone without a parent, so a missing name is an
        // error too unless some bone has an empty name.
        if (slot.bone < 0) fail("Slot bone not found: " + bone);
        // Opaque white, which remains if the colour is missing or malformed.
        float rgba[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        readColor(node, "color", rgba);
        slot.r = rgba[0];
        slot.g = rgba[1];
        slot.b = rgba[2];
        slot.a = rgba[3];
        slot.attachment = text(node, "attachment");
        slot.additive = node.find("additive").getBool(false);
        data_.slots.push_back(std::move(slot));
    }

    void readSkin(const JsonNode& node) {
        // Needs the final slot count: the index from findSlot is below it, which is what Skin::add
        // relies on.
        auto skin = std::make_unique<Skin>(node.name(), data_.slots.size());
        for (JsonNode slotNode : Children(node)) {
            const std::string slotName = slotNode.name();
            const int slot = data_.findSlot(slotName);
            if (slot < 0) fail("Slot not found: " + slotName);
            for (JsonNode attachment : Children(slotNode))
                skin->add(slot, readAttachment(attachment, attachment.name(), atlas_));
        }
        data_.skins.push_back(std::move(skin));
    }

    // Builds the animation completely before handing it to data_. An unknown bone, slot or event
    // name stops the read rather than dropping that timeline.
    void readAnimation(const JsonNode& node) {
        auto animation = std::make_unique<Animation>();
        animation->name = node.name();
        for (JsonNode boneNode : Children(node.find("bones"))) {
            const std::string name = boneNode.name();
            const int bone = data_.findBone(name);
            if (bone < 0) fail("Bone not found: " + name);
            for (JsonNode list : Children(boneNode)) readBoneTimeline(*animation, bone, list);
        }
        for (JsonNode slotNode : Children(node.find("slots"))) {
            const std::string name = slotNode.name();
            const int slot = data_.findSlot(name);
            if (slot < 0) fail("Slot not found: " + name);
            for (JsonNode list : Children(slotNode)) readSlotTimeline(*animation, slot, list);
        }
        const JsonNode events = node.find("events");
        if (isContainer(events)) readEventTimeline(*animation, events);
        const JsonNode drawOrder = node.find("draworder");
        if (isContainer(drawOrder)) readDrawOrderTimeline(*animation, drawOrder);
        // The animation lasts as long as its longest timeline: durations of 1.0 and 1.5 give 1.5.
        // With no timelines it keeps its initial duration.
        for (const auto& timeline : animation->timelines)
            animation->duration = std::max(animation->duration, timeline->getDuration());
        data_.animations.push_back(std::move(animation));
    }

    // Adds one timeline of a bone, chosen by the list's name. An empty list adds nothing, so
    // timelines stored here have at least one frame, but an unknown name is an error.
    void readBoneTimeline(Animation& animation, int bone, const JsonNode& list) {
        const std::string type = list.name();
        if (type == "rotate") {
            auto timeline = std::make_unique<RotateTimeline>();
            timeline->bone = bone;
            const std::vector<JsonNode> frames = sortedFrames(list, timeline->times);
            if (frames.empty()) return;
            // Must precede readCurve, which sets entries by index.
            timeline->curves.resize(frames.size());
            for (size_t i = 0; i < frames.size(); ++i) {
                timeline->angles.push_back(number(frames[i], "angle", 0.0f));
                readCurve(frames[i], i, timeline->curves);
            }
            animation.timelines.push_back(std::move(timeline));
        } else if (type == "translate" || type == "scale") {
            auto timeline = std::make_unique<TranslateTimeline>();
            timeline->bone = bone;
            timeline->scale = type == "scale";
            // The value for a missing coordinate is the neutral one for the kind: 1 for scale,
            // where 0 would collapse the bone, and 0 for translation.
            const float initial = timeline->scale ? 1.0f : 0.0f;
            const std::vector<JsonNode> frames = sortedFrames(list, timeline->times);
            if (frames.empty()) return;
            timeline->curves.resize(frames.size());
            for (size_t i = 0; i < frames.size(); ++i) {
                timeline->xs.push_back(number(frames[i], "x", initial));
                timeline->ys.push_back(number(frames[i], "y", initial));
                readCurve(frames[i], i, timeline->curves);
            }
            animation.timelines.push_back(std::move(timeline));
        } else {
            fail("Invalid timeline type for a bone: " + type);
        }
    }

    // The counterpart of readBoneTimeline for slots: colour keys have curves, attachment keys have
    // none.
    void readSlotTimeline(Animation& animation, int slot, const JsonNode& list) {
        const std::string type = list.name();
        if (type == "color") {
            auto timeline = std::make_unique<ColorTimeline>();
            timeline->slot = slot;
            const std::vector<JsonNode> frames = sortedFrames(list, timeline->times);
            if (frames.empty()) return;
            timeline->curves.resize(frames.size());
            for (size_t i = 0; i < frames.size(); ++i) {
                float rgba[4] = {1.0f, 1.0f, 1.0f, 1.0f};
                readColor(frames[i], "color", rgba);
                // Four floats are stored per frame, even for a malformed colour, so frame i starts
                // at index 4 * i.
                timeline->rgba.insert(timeline->rgba.end(), rgba, rgba + 4);
                readCurve(frames[i], i, timeline->curves);
            }
            animation.timelines.push_back(std::move(timeline));
        } else if (type == "attachment") {
            auto timeline = std::make_unique<AttachmentTimeline>();
            timeline->slot = slot;
            const std::vector<JsonNode> frames = sortedFrames(list, timeline->times);
            if (frames.empty()) return;
            // Names are stored unresolved and unchecked here; a frame without a name stores an
            // empty string, which keeps the names parallel to the times.
            for (const JsonNode& frame : frames) timeline->names.push_back(text(frame, "name"));
            animation.timelines.push_back(std::move(timeline));
        } else {
            fail("Invalid timeline type for a slot: " + type);
        }
    }

    // Each keyed event starts from the values of its definition and may override them one by one,
    // so the definitions have to be read already.
    void readEventTimeline(Animation& animation, const JsonNode& list) {
        auto timeline = std::make_unique<EventTimeline>();
        const std::vector<JsonNode> frames = sortedFrames(list, timeline->times);
        if (frames.empty()) return;
        for (size_t i = 0; i < frames.size(); ++i) {
            const std::string name = text(frames[i], "name");
            const EventData* data = data_.findEvent(name);
            if (data == nullptr) fail("Event not found: " + name);
            SkeletonEvent event;
            event.data = data;
            event.time = timeline->times[i];
            // The presence of the key decides, not its value, so a frame can override a default of
            // 5 with 0.
            const JsonNode intValue = frames[i].find("int");
            event.intValue = intValue.isNull() ? data->intValue : intValue.asInt();
            event.floatValue = number(frames[i], "float", data->floatValue);
            const JsonNode stringValue = frames[i].find("string");
            // A key that is present but not a string gives an empty string, not the default.
            event.stringValue = stringValue.isNull() ? data->stringValue : text(frames[i], "string");
            timeline->events.push_back(std::move(event));
        }
        animation.timelines.push_back(std::move(timeline));
    }

    // Each offset moves a slot that many places from its setup place; an offset that would leave
    // the list or land on a taken place is dropped, and the other slots fill the free places in
    // setup order.
    void readDrawOrderTimeline(Animation& animation, const JsonNode& list) {
        auto timeline = std::make_unique<DrawOrderTimeline>();
        const std::vector<JsonNode> frames = sortedFrames(list, timeline->times);
        if (frames.empty()) return;
        const int count = static_cast<int>(data_.slots.size());
        for (const JsonNode& frame : frames) {
            const JsonNode offsets = frame.find("offsets");
            if (!isContainer(offsets) || offsets.size() == 0) {
                // A frame without offsets still gets an entry, an empty one, so that orders stay
                // parallel to the times.
                timeline->orders.emplace_back();
                continue;
            }
            // order maps a place to its slot, with -1 for a free place; placed maps a slot to
            // whether it has been given a place.
            std::vector<int> order(static_cast<size_t>(count), -1);
            std::vector<bool> placed(static_cast<size_t>(count), false);
            for (JsonNode offset : Children(offsets)) {
                const std::string name = text(offset, "slot");
                const int slot = data_.findSlot(name);
                if (slot < 0) fail("Slot not found: " + name);
                // Added in 64 bits, since an extreme offset could overflow an int before the range
                // check sees it.
                const int64_t target = static_cast<int64_t>(slot) + offset.find("offset").asInt();
                // The first valid offset wins, both for a slot listed twice and for two slots
                // aiming at the same place.
                if (target < 0 || target >= count || placed[static_cast<size_t>(slot)] ||
                    order[static_cast<size_t>(target)] >= 0)
                    continue;
                order[static_cast<size_t>(target)] = slot;
                placed[static_cast<size_t>(slot)] = true;
            }
            // With four slots and slot 0 moved by 2, place 2 holds slot 0. Slots 1, 2 and 3 then
            // take places 0, 1 and 3, giving 1, 2, 0, 3. There are as many free places as unplaced
            // slots, so the search can't run off the end.
            size_t free = 0;
            for (int slot = 0; slot < count; ++slot) {
                if (placed[static_cast<size_t>(slot)]) continue;
                while (order[free] >= 0) ++free;
                order[free] = slot;
            }
            timeline->orders.push_back(std::move(order));
        }
        animation.timelines.push_back(std::move(timeline));
    }

    SkeletonData& data_;
    const TextureAtlas& atlas_;
};

}  // namespace

// Takes ownership. A second attachment of the same name replaces the first at its position and
// destroys it, so pointers from find to the earlier one become invalid. The slot isn't checked and
// must be within the count given to the constructor.
void Skin::add(int slot, std::unique_ptr<Attachment> attachment) {
    auto& list = bySlot_[static_cast<size_t>(slot)];
    for (auto& existing : list) {
        if (existing->name == attachment->name) {
            existing = std::move(attachment);
            return;
        }
    }
    list.push_back(std::move(attachment));
}

const Attachment* Skin::find(int slot, std::string_view name) const {
    // Unlike add, this accepts an index outside the skin, including -1 from a failed findSlot, and
    // answers null.
    if (slot < 0 || static_cast<size_t>(slot) >= bySlot_.size()) return nullptr;
    for (const auto& attachment : bySlot_[static_cast<size_t>(slot)])
        if (attachment->name == name) return attachment.get();
    return nullptr;
}

std::unique_ptr<SkeletonData> SkeletonData::read(std::string_view json, const TextureAtlas& atlas,
                                                 std::string& error) {
    JsonDocument document(json);
    // Text that parses to something other than an object is refused as well; without a reason from
    // the parser the message says "no object".
    if (document.root() == nullptr || document.root()->kind != JsonKind::Object) {
        const char* reason = document.errorDescription();
        error = std::string("Invalid skeleton JSON: ") + (reason != nullptr ? reason : "no object");
        return nullptr;
    }
    auto data = std::make_unique<SkeletonData>();
    try {
        Reader(*data, atlas).read(document.rootNode());
    } catch (const ReadError& e) {
        // The partly filled data is freed on return, so the caller gets either complete data or
        // null with a message. On success the error string is left untouched.
        error = e.message;
        return nullptr;
    }
    for (const auto& skin : data->skins) {
        // The first skin with this name is used. Without one no skin is chosen here, and the file
        // still loads.
        if (skin->getName() == "default") {
            data->defaultSkin_ = skin.get();
            break;
        }
    }
    return data;
}

// Defined here, where Animation.h is included, because destroying the owned animations needs their
// complete type.
SkeletonData::~SkeletonData() = default;

// A linear search that returns the first match, so with duplicate names the later bones can't be
// reached by name. While reading, it sees only the bones appended so far.
int SkeletonData::findBone(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

// The index is also the slot's place in the setup draw order, which readDrawOrderTimeline uses as
// the base for its offsets.
int SkeletonData::findSlot(std::string_view name) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer is borrowed: the data keeps ownership, and an AnimationState playing the animation
// needs the data to stay alive.
const Animation* SkeletonData::findAnimation(std::string_view name) const {
    for (const auto& animation : animations)
        if (animation->name == name) return animation.get();
    return nullptr;
}

// Null for an unknown name; readEventTimeline turns that into a read error.
const EventData* SkeletonData::findEvent(std::string_view name) const {
    for (const auto& event : events)
        if (event->name == name) return event.get();
    return nullptr;
}

}  // namespace skel
