// Any bytes as a text atlas: parsed with sized pages, every region looked up, and a skeleton that
// names two regions read over it and posed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/skeleton/Skeleton.h"
#include "graphics/skeleton/SkeletonData.h"
#include "graphics/skeleton/TextureAtlas.h"

namespace {

// Parses the input as an atlas against a page host that counts textures, then poses a fixed
// two-bone skeleton whose attachments are looked up in that atlas. The atlas and the skeleton data
// live in an inner block, so both are destroyed before the count is compared with zero. Text that
// does not parse leaves early, without reaching that comparison.
constexpr char kSkeleton[] =
    R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root", "rotation": 30}],
"slots": [{"name": "a", "bone": "root", "attachment": "head"}, {"name": "b", "bone": "arm", "attachment": "body"}],
"skins": {"default": {"a": {"head": {"width": 20}}, "b": {"body": {"type": "regionsequence"}}}}})";

class Pages : public skel::AtlasTextureHost {
  public:
    void createPageTexture(skel::AtlasPage& page) override {
        // Counted before the early return, so a page left without a texture must be disposed of
        // like the others.
        ++made;
        // The name length decides the page: "ab.png" has 6 characters and gets no texture, "a.png"
        // has 5 and becomes 35 wide.
        if (page.name.size() % 3 == 0) return;  // a page without a texture
        page.width = static_cast<int>(page.name.size()) * 7;
        page.height = 64;
        page.texture = this;
    }
    void disposePageTexture(skel::AtlasPage&) override { --made; }
    int made = 0;
};

// Keeps the computed values alive.
volatile float gSink = 0.0f;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Pages pages;
    std::string error;
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        const std::unique_ptr<skel::TextureAtlas> atlas =
            skel::TextureAtlas::parse(text, "folder/", &pages, error);
        if (!atlas) return 0;
        float sum = 0.0f;
        for (const skel::AtlasRegion& region : atlas->getRegions()) {
            // The name comes from the atlas itself, so a match must exist, though with duplicate
            // names it may be another region than the one in hand.
            const skel::AtlasRegion* found = atlas->findRegion(region.name);
            // at() checks the page index, so a region that points outside the page list ends the
            // run with an exception.
            sum += found->u + found->v2 +
                   static_cast<float>(atlas->getPages().at(static_cast<size_t>(found->page)).width);
        }
        const std::unique_ptr<skel::SkeletonData> skeletonData =
            skel::SkeletonData::read(kSkeleton, *atlas, error);
        // The input need not contain the regions the skeleton names, so a null result is accepted
        // here.
        if (skeletonData) {
            skel::Skeleton skeleton(*skeletonData);
            skeleton.updateWorldTransform();
            float corners[8];
            for (const skel::Slot& slot : skeleton.slots)
                if (slot.attachment != nullptr)
                    skel::computeWorldVertices(*slot.attachment, 0.0f, 0.0f,
                                               skeleton.bones[static_cast<size_t>(slot.bone)], corners);
        }
        gSink = sum;
    }
    // Every page texture made was given back.
    if (pages.made != 0) __builtin_trap();
    return 0;
}
