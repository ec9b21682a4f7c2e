#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/GlyphMap.h"
#include "graphics/PixelBuffer.h"
#include "kit/ofRectangle.h"
#include "kit/ofTexture.h"

// The side of an atlas page for count glyphs of nominal size glyphSize pixels: a power of two from
// 32 to 1024, the smallest past 16 whose area exceeds count × (glyphSize² / 2).
int ofFontAtlasSide(int count, int glyphSize);

// Kerning pairs of one font in whole pixels, keyed by the low 16 bits of the left and right code
// points; sorted once filled and searched by halves.
class FontKerningTable {
  public:
    struct Entry {
        uint32_t key;
        int32_t value;
    };

    static uint32_t keyOf(uint32_t left, uint32_t right) {
        return ((left & 0xFFFFu) << 16) | (right & 0xFFFFu);
    }

    // Empty, room for 1024 entries.
    void reset();
    void add(uint32_t left, uint32_t right, int32_t value);
    void sort();
    // 0 when the pair has no entry.
    int32_t find(uint32_t left, uint32_t right) const;
    size_t size() const { return entries_.size(); }
    const std::vector<Entry>& entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
};

// One rasterized glyph: bitmap metrics in pixels and its padded cell in the atlas.
struct FontGlyphRecord {
    uint32_t codePoint = 0;  // for the space, the "t" whose glyph stands in for it
    int32_t top = 0;         // baseline up to the bitmap's first row
    int32_t width = 0;
    int32_t advance = 0;
    int32_t height = 0;
    int32_t left = 0;
    float textureWidth = 0.0f;  // the padded cell, in fractions of the atlas side
    float textureHeight = 0.0f;
    float textureX = 0.0f;
    float textureY = 0.0f;
    int32_t atlasPage = -1;              // -1: the glyph has no cell (it did not fit a page)
    std::unique_ptr<PixelBuffer> image;  // the padded cell in white with coverage as alpha, when kept
};

// A TrueType font rasterized with FreeType into luminance-alpha atlas textures, for the code points
// of its glyph map. Draws UTF-8 text as batched textured quads, measures it, kerns pairs and can
// compose text into a pixel buffer. Metrics are in font units: pixels ÷ the raster scale. Main
// (drawing) thread only.
class ofTrueTypeFont {
  public:
    static constexpr int kQuadCapacity = 128;

    // Unloaded; takes a reference on the default glyph map.
    ofTrueTypeFont();
    virtual ~ofTrueTypeFont();
    ofTrueTypeFont(const ofTrueTypeFont&) = delete;
    ofTrueTypeFont& operator=(const ofTrueTypeFont&) = delete;

    // Unloads everything and loads the file again at the same size, keeping the line height.
    virtual void reload();

    void setGlyphMap(GlyphMap* map);
    GlyphMap* getGlyphMap() const { return glyphMap_; }
    void setScale(float scale) { rasterScale_ = scale; }
    float getScale() const { return rasterScale_; }

    // Loads face 0 of the file at size pixels; isLoaded tells whether it worked.
    void loadFont(const std::string& fileName, float size, bool keepGlyphImages);
    // loadFont at size × the raster scale, remembering fileName as given.
    void loadScaled(const std::string& fileName, float size, bool keepGlyphImages);
    bool isLoaded() const { return loaded_; }

    // Draws the text with its first line's top-left at (x, y), in the current colour.
    void drawString(std::string_view text, float x, float y);
    // With a target, composes the kept glyph images into it at whole pixels, tinted with colour
    // (0xAARRGGBB); without one, sets the drawing colour and draws to the screen.
    void drawStringToImage(PixelBuffer* target, std::string_view text, float x, float y, uint32_t colour);

    ofRectangle getStringBoundingBox(std::string_view text, float x, float y, bool includeBorder = false,
                                     float lineHeightOverride = 0.0f);
    float stringWidth(std::string_view text, bool includeBorder = false);
    float stringHeight(std::string_view text, bool includeBorder = false, float lineHeightOverride = 0.0f);
    // Width of the character whose UTF-8 sequence current starts with, after previous (an empty view
    // stands for no character): its glyph box, or its advance with kerning.
    float getCharWidth(std::string_view current, std::string_view previous, bool useGlyphBox,
                       bool includeBorder);

    float getLineHeight() const { return lineHeight_ / rasterScale_; }
    void setLineHeight(float height);
    float getKerning(uint32_t left, uint32_t right) const;
    float getBorder() const { return static_cast<float>(border_) / rasterScale_; }
    // The glyph's box relative to the pen at the top of a line.
    ofRectangle getGlyphRect(uint32_t glyphIndex) const;
    // False when there are no atlas textures or one of them is no longer a texture.
    bool texturesValid() const;

    float getFontSize() const { return fontSize_; }
    float getBaseline() const { return baseline_; }
    int getGlyphCount() const { return glyphCount_; }
    const std::string& getFileName() const { return fileName_; }
    bool keepsGlyphImages() const { return keepGlyphImages_; }
    // The record of a glyph index (null for 0 or one out of range).
    const FontGlyphRecord* getGlyphRecord(uint32_t glyphIndex) const;
    const FontKerningTable& getKerningTable() const { return kerning_; }
    size_t getAtlasPageCount() const { return atlas_.size(); }
    const ofTexture& getAtlasPage(size_t page) const { return atlas_[page]; }
    int getAtlasSide(size_t page) const { return atlasSides_[page]; }

  protected:
    void markNotLoaded() { loaded_ = false; }

  private:
    struct QuadVertex {
        float x, y, s, t;
    };

    void unloadTextures();
    void freeRecords();
    void deleteValidTextures();
    void updateBaseline();
    bool hasGlyph(uint32_t glyphIndex) const;
    void drawGlyph(uint32_t glyphIndex, float x, float y);
    void flushQuads();
    void logNotAllocated(int line) const;

    bool loaded_ = false;
    bool antialiased_ = false;
    int glyphCount_ = 0;
    std::unique_ptr<QuadVertex[]> quads_;
    int queuedQuads_ = 0;
    float rasterScale_ = 1.0f;
    float lineHeight_ = 0.0f;
    float baseline_ = 0.0f;
    std::vector<FontGlyphRecord> records_;
    std::vector<ofTexture> atlas_;
    std::vector<int> atlasSides_;
    int boundTexture_ = -1;
    // This string goes through the shared quad batch.
    bool sharedBatch_ = false;
    bool keepGlyphImages_ = false;
    float fontSize_ = 0.0f;
    int border_ = 0;
    int32_t ascender_ = 0;
    int32_t descender_ = 0;
    GlyphMap* glyphMap_ = nullptr;
    FontKerningTable kerning_;
    std::string fileName_;
};
