#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace skel {

// One page of a texture atlas: an image the regions are cut from.
struct AtlasPage {
    std::string name;  // as the atlas writes it
    std::string path;  // the atlas file's folder followed by the name
    std::string format;
    std::string minFilter;
    std::string magFilter;
    bool repeatX = false;
    bool repeatY = false;
    // The page's size in pixels, from its texture; 0 while it has none.
    int width = 0;
    int height = 0;
    // The host's texture object, or null.
    void* texture = nullptr;
};

// A named rectangle of a page. A rotated region is stored turned a quarter turn clockwise, so it
// takes height x width pixels of the page.
struct AtlasRegion {
    std::string name;
    int page = 0;
    bool rotate = false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool hasSplits = false;
    bool hasPads = false;
    int splits[4] = {0, 0, 0, 0};
    int pads[4] = {0, 0, 0, 0};
    // The untrimmed size and where the trimmed rectangle sits in it (from its bottom-left corner).
    int originalWidth = 0;
    int originalHeight = 0;
    int offsetX = 0;
    int offsetY = 0;
    int index = -1;
    // Texture coordinates (0..1 of the page) of the stored rectangle's corners.
    float u = 0.0f;
    float v = 0.0f;
    float u2 = 0.0f;
    float v2 = 0.0f;
};

// What the atlas asks of its host: a texture for each page as it is read (setting the page's
// texture and size), and its release when the atlas goes.
class AtlasTextureHost {
  public:
    virtual ~AtlasTextureHost() = default;
    virtual void createPageTexture(AtlasPage& page) = 0;
    virtual void disposePageTexture(AtlasPage& page) = 0;
};

// A text atlas: pages, each a blank line, the image name and the lines format, filter and repeat;
// then regions, each its name and the lines rotate, xy, size, an optional split (four numbers)
// with an optional pad (four numbers), orig, offset and index. The word before each colon is not
// read: only the order counts.
class TextureAtlas {
  public:
    // Null, with error set, when the text is malformed. folder is put before every page name.
    static std::unique_ptr<TextureAtlas> parse(std::string_view text, const std::string& folder,
                                               AtlasTextureHost* host, std::string& error);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // The first region of that name, or null.
    const AtlasRegion* findRegion(std::string_view name) const;
    const std::vector<AtlasPage>& getPages() const { return pages_; }
    const std::vector<AtlasRegion>& getRegions() const { return regions_; }

  private:
    TextureAtlas() = default;

    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
    AtlasTextureHost* host_ = nullptr;
};

}  // namespace skel
