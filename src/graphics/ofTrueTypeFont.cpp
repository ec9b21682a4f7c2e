/*
 * Rasterizes a font's glyphs into atlas pages and uses the resulting records to draw, measure and
 * compose UTF-8 text. Loading walks the glyph map once, filling the kerning table, one record per
 * glyph index and the pages, and uploads each page when it is full or the walk ends. Drawing and
 * measuring share one pen walk: decode a code point, look up its glyph index, add kerning, place
 * the glyph box, advance. Records hold raster pixels, which the raster scale divides into font
 * units. After a texture loss the whole font is loaded again from its file, so the file name, size
 * and line height are kept.
 */
#include "graphics/ofTrueTypeFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "kit/GlBackend.h"
#include "kit/QuadBatch.h"
#include "kit/ofGraphics.h"
#include "kit/ofUtils.h"

namespace {

constexpr uint32_t kSpace = 0x20;
constexpr uint32_t kLineFeed = 0x0A;
constexpr uint32_t kSpaceStandIn = 0x74;  // "t"
constexpr int kBorder = 2;
// The pair loop in loadFont grows with the square of the glyph count: 499 code points already mean
// 249,001 kerning queries. Maps of 500 glyphs or more therefore load without kerning.
constexpr int kNoKerningFrom = 500;
constexpr int kMaxAtlasSide = 1024;
constexpr float kLineHeightFactor = 1.43f;

// Truncation toward zero that saturates instead of overflowing.
int truncToInt(float value) {
    // Only NaN differs from itself. Converting NaN or an out-of-range float to int is undefined,
    // so these cases are settled before the cast; 2147483520 is the largest float below 2^31.
    if (!(value == value)) return 0;
    if (value >= 2147483520.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// One atlas page being filled: side × side luminance-alpha pairs.
struct AtlasPage {
    explicit AtlasPage(int count, int glyphSize)
        : side(ofFontAtlasSide(count, glyphSize)), pixels(static_cast<size_t>(side) * side * 2, 0) {}

    // Must stay declared before pixels: members are initialised in declaration order, and pixels
    // takes its size from side.
    int side;
    std::vector<unsigned char> pixels;
};

// A failed allocation still returns a texture object, which loadFont stores like any other, so the
// page numbers in the records keep matching positions in atlas_.
ofTexture makeAtlasTexture(const AtlasPage& page) {
    ofTexture texture;
    if (texture.allocate(page.side, page.side, GL_LUMINANCE_ALPHA) != ofTexture::kAllocated) {
        ofLog(OF_LOG_ERROR, "ofTrueTypeFont: no texture for an atlas page of %d pixels", page.side);
        return texture;
    }
    texture.setTextureWrap(GL_CLAMP, GL_CLAMP);
    texture.setTextureMinMagFilter(GL_LINEAR, GL_LINEAR);
    // Modulation multiplies the texels by the current colour. As the glyph cells are white, the
    // text takes that colour and the coverage only scales its alpha.
    ofGetGlBackend().texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    texture.loadData(page.pixels.data(), page.side, page.side, GL_LUMINANCE_ALPHA);
    return texture;
}

// Coverage of column c in row r of a rendered bitmap (8-bit grey, or 1-bit for bitmap strikes).
unsigned char coverageAt(const FT_Bitmap& bitmap, unsigned row, unsigned column) {
    const int pitch = bitmap.pitch;
    const unsigned stride = static_cast<unsigned>(pitch < 0 ? -pitch : pitch);
    // A negative pitch stores the bottom row first.
    const unsigned storedRow = pitch < 0 ? bitmap.rows - 1 - row : row;
    const unsigned char* line = bitmap.buffer + static_cast<size_t>(storedRow) * stride;
    // One bit per pixel, leftmost in the highest bit: column 10 is in byte 1 under the mask 0x80
    // >> 2 = 0x20. The result is widened to 0 or 255 to match grey bitmaps.
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
        return (line[column >> 3] & (0x80 >> (column & 7))) ? 255 : 0;
    return line[column];
}

}  // namespace

// For 100 glyphs of size 20 the area is 100 x 200 = 20000; 128 x 128 = 16384 is too small, so the
// side is 256. The estimate may be short, in which case loadFont opens further pages. The 64-bit
// arithmetic keeps large counts from overflowing.
int ofFontAtlasSide(int count, int glyphSize) {
    const int64_t area = static_cast<int64_t>(count) * ((static_cast<int64_t>(glyphSize) * glyphSize) / 2);
    int64_t side = 16;
    do {
        side *= 2;
    } while (side * side <= area && side < kMaxAtlasSide);
    return static_cast<int>(side);
}

void FontKerningTable::reset() {
    entries_.clear();
    entries_.shrink_to_fit();
    entries_.reserve(1024);
}

// Appends without ordering, so sort() has to run after the last add and before the first find.
void FontKerningTable::add(uint32_t left, uint32_t right, int32_t value) {
    entries_.push_back({keyOf(left, right), value});
}

void FontKerningTable::sort() {
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
}

// The binary search relies on sorted entries. "A" (0x41) before "V" (0x56) has the key 0x00410056.
// Code points above 0xFFFF share the key of their low 16 bits, so U+10041 finds the pairs of
// U+0041.
int32_t FontKerningTable::find(uint32_t left, uint32_t right) const {
    const uint32_t key = keyOf(left, right);
    auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                               [](const Entry& entry, uint32_t k) { return entry.key < k; });
    return it != entries_.end() && it->key == key ? it->value : 0;
}

ofTrueTypeFont::ofTrueTypeFont() {
    glyphMap_ = GlyphMap::getDefault();
    glyphMap_->retain();
}

ofTrueTypeFont::~ofTrueTypeFont() {
    unloadTextures();
    freeRecords();
    if (glyphMap_ != nullptr) glyphMap_->release();
}

// Retaining the new map before releasing the old one keeps the map alive when both are the same
// object. Records already loaded are not rebuilt: they stay indexed by the earlier map's glyph
// indices until the next load.
void ofTrueTypeFont::setGlyphMap(GlyphMap* map) {
    if (map != nullptr) map->retain();
    if (glyphMap_ != nullptr) glyphMap_->release();
    glyphMap_ = map;
}

// Empties atlas_ and atlasSides_ together, since a record's atlasPage indexes both.
void ofTrueTypeFont::deleteValidTextures() {
    for (ofTexture& texture : atlas_) {
        if (texture.isValid()) {
            texture.clear();
        } else {
            // The name went with its context (or was deleted elsewhere): forget it, delete nothing.
            texture.getTextureData() = ofTextureData{};
        }
    }
    atlas_.clear();
    atlasSides_.clear();
}

// Keeps the glyph metrics, which freeRecords drops separately. The textures are released even when
// the font is not marked loaded.
void ofTrueTypeFont::unloadTextures() {
    if (loaded_) {
        for (FontGlyphRecord& record : records_) record.image.reset();
        keepGlyphImages_ = false;
        loaded_ = false;
    }
    deleteValidTextures();
}

void ofTrueTypeFont::freeRecords() {
    records_.clear();
    records_.shrink_to_fit();
}

// Centres the ascent and descent within the line: the baseline is (line height + ascender +
// descender) / 2, rounded to a whole pixel. FreeType gives the two metrics in 1/64 pixel, hence
// the factor 64 and the divisor 128. With line height 28.6, ascender 1216 and descender -320,
// 2726.4 / 128 = 21.3 gives 21 pixels.
void ofTrueTypeFont::updateBaseline() {
    baseline_ =
        std::floor((lineHeight_ * 64.0f + static_cast<float>(ascender_) + static_cast<float>(descender_)) /
                       128.0f +
                   0.5f) /
        rasterScale_;
}

// Takes font units and stores raster pixels. The baseline depends on the line height and has to
// follow it, which moves every glyph box.
void ofTrueTypeFont::setLineHeight(float height) {
    lineHeight_ = rasterScale_ * height;
    updateBaseline();
}

void ofTrueTypeFont::loadScaled(const std::string& fileName, float size, bool keepGlyphImages) {
    loadFont(fileName, size * rasterScale_, keepGlyphImages);
    fileName_ = fileName;
}

void ofTrueTypeFont::loadFont(const std::string& fileName, float size, bool keepGlyphImages) {
    fileName_ = fileName;
    // This is the size actually rasterized, with the raster scale already in it when the call
    // comes from loadScaled. That is why reload goes through loadFont: loadScaled would apply the
    // scale twice.
    fontSize_ = size;
    kerning_.reset();
    if (loaded_) {
        unloadTextures();
        freeRecords();
    }
    // Stored after the unload, which drops the flag with the images it frees.
    keepGlyphImages_ = keepGlyphImages;
    const std::string path = ofToDataPath(fileName);
    loaded_ = false;
    antialiased_ = true;

    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        ofLog(OF_LOG_ERROR, " PROBLEM WITH FT lib");
        return;
    }
    FT_Face face = nullptr;
    // FreeType takes the size in 1/64 point, so 12.5 becomes 800. At 72 dots per inch a point is
    // one pixel, which makes size a pixel size.
    const FT_F26Dot6 charSize = static_cast<FT_F26Dot6>(truncToInt(size * 64.0f));
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0 ||
        FT_Set_Char_Size(face, charSize, charSize, 72, 72) != 0) {
        ofLog(OF_LOG_ERROR, "%s: error reading font", "ofTrueTypeFont::loadFont");
        // The face exists here if only the size call failed. It has to be released before the
        // library that owns it.
        if (face != nullptr) FT_Done_Face(face);
        FT_Done_FreeType(library);
        return;
    }
    ascender_ = static_cast<int32_t>(face->size->metrics.ascender);
    descender_ = static_cast<int32_t>(face->size->metrics.descender);
    lineHeight_ = size * kLineHeightFactor;
    updateBaseline();

    glyphCount_ = static_cast<int>(glyphMap_ != nullptr ? glyphMap_->glyphCount() : 1);
    records_.clear();
    // Indexed by glyph index, not by loading order. An index the map's iteration doesn't reach
    // keeps a default record with atlasPage -1, which drawGlyph skips.
    records_.resize(static_cast<size_t>(glyphCount_));
    const bool withKerning = glyphCount_ < kNoKerningFrom;

    // The map's code points in ascending order with their glyph indices.
    struct Entry {
        uint32_t codePoint;
        uint32_t index;
        FT_UInt faceGlyph;
    };
    std::vector<Entry> entries;
    for (GlyphMap::Iterator it(glyphMap_); it.valid(); it.next()) {
        // The face's own glyph index is looked up once here because the kerning loop needs it for
        // every pair.
        entries.push_back({it.codePoint(), it.glyphIndex(), FT_Get_Char_Index(face, it.codePoint())});
    }

    AtlasPage page(glyphCount_, truncToInt(size));
    int pageNumber = 0;
    // The pen starts one texel in, and the fit tests below stop two short of the side, so no cell
    // touches the page edge.
    int penX = 1;
    int penY = 1;
    int rowHeight = 0;
    size_t placed = 0;
    border_ = kBorder;

    for (const Entry& entry : entries) {
        if (withKerning) {
            for (const Entry& right : entries) {
                FT_Vector delta{0, 0};
                FT_Get_Kerning(face, entry.faceGlyph, right.faceGlyph, FT_KERNING_DEFAULT, &delta);
                // Pairs without kerning are left out, as find returns 0 for them anyway. Offsets
                // come in 1/64 pixel, so -64 is stored as -1.
                if (delta.x != 0)
                    kerning_.add(entry.codePoint, right.codePoint, static_cast<int32_t>(delta.x >> 6));
            }
        }
        const uint32_t drawn = entry.codePoint == kSpace ? kSpaceStandIn : entry.codePoint;
        const FT_UInt faceGlyph =
            entry.codePoint == kSpace ? FT_Get_Char_Index(face, drawn) : entry.faceGlyph;
        if (FT_Load_Glyph(face, faceGlyph, FT_LOAD_DEFAULT) != 0) {
            ofLog(OF_LOG_ERROR, "error with FT_Load_Glyph %i", static_cast<int>(entry.index));
        }
        // The face has a single glyph slot that the next load overwrites, so metrics and bitmap
        // have to be copied out within this pass.
        FT_GlyphSlot slot = face->glyph;
        FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL);
        const FT_Bitmap& bitmap = slot->bitmap;
        const int bitmapWidth = static_cast<int>(bitmap.width);
        const int bitmapRows = static_cast<int>(bitmap.rows);
        // Two transparent pixels on each side keep linear filtering from picking up the
        // neighbouring glyph.
        const int cellWidth = bitmapWidth + 2 * kBorder;
        const int cellHeight = bitmapRows + 2 * kBorder;

        // On a page of side 128 the limit is 126: with the pen at 110 an 18 wide cell would end at
        // 128, so it starts a new row, below the tallest cell of the row just ended.
        if (penX + cellWidth > page.side - 2) {
            penX = 1;
            penY += rowHeight;
            rowHeight = 0;
        }
        // The full page is uploaded before its pixels are replaced. pageNumber rises with each
        // push, so it is the index the page being filled will have in atlas_.
        if (penY + cellHeight > page.side - 2) {
            atlas_.push_back(makeAtlasTexture(page));
            atlasSides_.push_back(page.side);
            ++pageNumber;
            // This glyph is not yet counted in placed. With 300 entries and 200 placed, the new
            // page is sized for 101 glyphs, using the line height as the nominal size.
            page = AtlasPage(static_cast<int>(entries.size() - placed) + 1, truncToInt(lineHeight_));
            penX = 1;
            penY = 1;
        }
        ++placed;

        FontGlyphRecord& record = records_[entry.index];
        record.codePoint = drawn;
        record.top = slot->bitmap_top;
        record.width = bitmapWidth;
        // The advance is in 1/64 pixel as well: 704 becomes 11.
        record.advance = static_cast<int32_t>(slot->advance.x >> 6);
        record.height = bitmapRows;
        record.left = slot->bitmap_left;

        if (penX + cellWidth > page.side - 2 || penY + cellHeight > page.side - 2) {
            // Even a fresh page cannot hold the cell: the glyph keeps its metrics but is not drawn.
            ofLog(OF_LOG_WARNING,
                  "ofTrueTypeFont: glyph %u (%d x %d) does not fit an atlas page of %d; skipped",
                  static_cast<unsigned>(entry.codePoint), cellWidth, cellHeight, page.side);
            record.atlasPage = -1;
            continue;
        }
        const float side = static_cast<float>(page.side);
        // Texture coordinates are fractions of this page's side, as pages may differ in size: a
        // cell 16 wide on a side of 256 spans 0.0625.
        record.textureWidth = static_cast<float>(cellWidth) / side;
        record.textureHeight = static_cast<float>(cellHeight) / side;
        record.textureX = static_cast<float>(penX) / side;
        record.textureY = static_cast<float>(penY) / side;
        record.atlasPage = pageNumber;

        // The cell: white, transparent but for the bitmap's coverage inside the border.
        std::vector<unsigned char> cell(static_cast<size_t>(cellWidth) * cellHeight * 2);
        for (size_t p = 0; p < cell.size(); p += 2) {
            cell[p] = 255;
            cell[p + 1] = 0;
        }
        for (int r = 0; r < bitmapRows; ++r) {
            for (int c = 0; c < bitmapWidth; ++c) {
                // Each pixel is a luminance and alpha pair, and only the alpha byte is written. In
                // a cell 14 wide the bitmap's first pixel lands at (2 x 14 + 2) x 2 + 1 = 61.
                cell[(static_cast<size_t>(r + kBorder) * cellWidth + (c + kBorder)) * 2 + 1] =
                    coverageAt(bitmap, static_cast<unsigned>(r), static_cast<unsigned>(c));
            }
        }
        if (keepGlyphImages_) {
            record.image = std::make_unique<PixelBuffer>(cellWidth, cellHeight);
            for (size_t p = 0; p < static_cast<size_t>(cellWidth) * cellHeight; ++p) {
                // Packs the coverage into the top byte over white: 128 gives 0x80FFFFFF, which
                // blit can then tint.
                record.image->data[p] = (static_cast<uint32_t>(cell[p * 2 + 1]) << 24) | 0x00FFFFFFu;
            }
        }
        // Copied row by row because a page row is longer than a cell row; the factor 2 is the
        // bytes per pixel.
        for (int r = 0; r < cellHeight; ++r) {
            std::memcpy(&page.pixels[(static_cast<size_t>(penY + r) * page.side + penX) * 2],
                        &cell[static_cast<size_t>(r) * cellWidth * 2], static_cast<size_t>(cellWidth) * 2);
        }
        penX += cellWidth;
        rowHeight = std::max(rowHeight, cellHeight);
    }
    // The last page is still only in memory at this point. An empty map also gets its one page
    // here, so atlas_ is not empty after a completed load.
    atlas_.push_back(makeAtlasTexture(page));
    atlasSides_.push_back(page.side);
    // getKerning searches by halves, so the table must be ordered before the first text is
    // measured or drawn.
    kerning_.sort();

    FT_Done_Face(face);
    FT_Done_FreeType(library);
    // Set only once everything is in place; the error returns above leave it false, and drawString
    // then logs and stops.
    loaded_ = true;
}

// The flag and the line height are read before loading because loadFont overwrites both, setting
// the line height back to 1.43 times the size. The images, textures and records are dropped here
// and loaded_ is cleared, so loadFont skips its own unload.
void ofTrueTypeFont::reload() {
    const bool keep = keepGlyphImages_;
    for (FontGlyphRecord& record : records_) record.image.reset();
    deleteValidTextures();
    freeRecords();
    loaded_ = false;
    boundTexture_ = -1;
    const float lineHeight = getLineHeight();
    ofLog(OF_LOG_ERROR, "Reloading font: loading %s of size %f", fileName_.c_str(),
          static_cast<double>(fontSize_));
    loadFont(fileName_, fontSize_, keep);
    setLineHeight(lineHeight);
}

bool ofTrueTypeFont::texturesValid() const {
    if (atlas_.empty()) return false;
    for (const ofTexture& texture : atlas_) {
        if (!texture.isValid()) return false;
    }
    return true;
}

// Index 0 means that the map has no glyph for a code point, so record 0 is never used. The bounds
// test also covers a font without records and a map that has changed since loading.
bool ofTrueTypeFont::hasGlyph(uint32_t glyphIndex) const {
    return glyphIndex != 0 && glyphIndex < records_.size();
}

const FontGlyphRecord* ofTrueTypeFont::getGlyphRecord(uint32_t glyphIndex) const {
    return hasGlyph(glyphIndex) ? &records_[glyphIndex] : nullptr;
}

// The table holds raster pixels: an entry of -2 at raster scale 2 gives -1 font unit. Callers
// truncate the result before adding it to the pen.
float ofTrueTypeFont::getKerning(uint32_t left, uint32_t right) const {
    return static_cast<float>(kerning_.find(left, right)) / rasterScale_;
}

// top counts upwards from the baseline while y grows downwards, hence the subtraction: baseline 21
// and top 14 put the box at y = 7. The box covers the bare bitmap without the cell's border.
ofRectangle ofTrueTypeFont::getGlyphRect(uint32_t glyphIndex) const {
    if (!hasGlyph(glyphIndex)) return {0.0f, baseline_, 0.0f, 0.0f};
    const FontGlyphRecord& record = records_[glyphIndex];
    const float s = rasterScale_;
    return {static_cast<float>(record.left) / s, baseline_ - static_cast<float>(record.top) / s,
            static_cast<float>(record.width) / s, static_cast<float>(record.height) / s};
}

void ofTrueTypeFont::logNotAllocated(int line) const {
    ofLog(OF_LOG_ERROR, "Error : font not allocated -- line %d in %s", line, __FILE__);
}

void ofTrueTypeFont::drawString(std::string_view text, float x, float y) {
    // Checked before loaded_, because a font can count as loaded while its textures are gone, and
    // the reload decides whether loaded_ still holds.
    if (!texturesValid()) reload();
    if (!loaded_) {
        logNotAllocated(__LINE__);
        return;
    }
    // Under the ordinary alpha blending the glyphs join the shared batch of textured quads, so
    // texts and pictures of one texture go out together; otherwise the font sets its blending for
    // its own draws.
    sharedBatch_ = ofGetStyle().blendMode == OF_BLENDMODE_ALPHA;
    GlBackend& gl = ofGetGlBackend();
    // Sends out the quads queued earlier, so this text is drawn after them and its blending
    // doesn't apply to them.
    if (!sharedBatch_) flushQuadBatch();
    boundTexture_ = -1;
    uint32_t previous = 0;
    // The quads include the transparent border, so the pen starts one border further left to put
    // the visible glyph at x.
    const float startX = x - getBorder();
    float penX = startX;
    float penY = y;

    if (!sharedBatch_) {
        gl.pushAttrib(GL_COLOR_BUFFER_BIT);
        gl.enable(GL_BLEND);
        gl.blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl.enable(GL_TEXTURE_2D);
    }
    while (!text.empty()) {
        uint32_t cp = 0;
        text.remove_prefix(decodeUtf8(text, cp));
        if (cp == kLineFeed) {
            penY += lineHeight_;
            penX = startX;
        } else {
            const uint32_t index = glyphMap_ != nullptr ? glyphMap_->glyphIndex(cp) : 0;
            if (hasGlyph(index)) {
                // Kerning moves both this glyph and the pen after it, in whole units: -1.5 is cut
                // to -1. A code point without a glyph draws nothing and leaves the pen where it
                // is.
                const float k = std::trunc(getKerning(previous, cp));
                if (cp != kSpace) drawGlyph(index, penX + k, penY);
                penX += static_cast<float>(records_[index].advance) / rasterScale_ + k;
            }
        }
        previous = cp;
    }
    boundTexture_ = -1;
    if (sharedBatch_) return;
    // The last quads are still queued and have to be drawn before the texture unit is switched off
    // and the saved blending returns.
    flushQuads();
    gl.disable(GL_TEXTURE_2D);
    gl.popAttrib();
}

void ofTrueTypeFont::drawGlyph(uint32_t glyphIndex, float px, float py) {
    const FontGlyphRecord& record = records_[glyphIndex];
    // A glyph that fitted no page has metrics but no cell; the pen in drawString still advances
    // past it.
    if (record.atlasPage < 0 || static_cast<size_t>(record.atlasPage) >= atlas_.size()) return;
    const ofTexture& texture = atlas_[static_cast<size_t>(record.atlasPage)];
    if (!texture.isValid()) return;
    const int name = static_cast<int>(texture.getTextureData().textureID);
    const float s = rasterScale_;
    const ofRectangle r = getGlyphRect(glyphIndex);
    // The quad has to span the whole cell, which is the bitmap plus a border on both sides: 4
    // raster pixels in all at a border of 2.
    const float e = 2.0f * static_cast<float>(border_) / s;
    // Snaps the corners to whole raster pixels to keep the glyphs sharp. At raster scale 2 a left
    // edge of 10.3 becomes ceil(20.6) / 2 = 10.5.
    const float x1 = std::ceil(s * (px + r.x)) / s;
    const float y1 = std::ceil(s * (py + r.y)) / s;
    const float x2 = std::ceil(s * (px + r.x + r.width + e)) / s;
    const float y2 = std::ceil(s * (py + r.y + r.height + e)) / s;
    const float s1 = record.textureX;
    const float t1 = record.textureY;
    const float s2 = record.textureX + record.textureWidth;
    const float t2 = record.textureY + record.textureHeight;
    if (sharedBatch_) {
        queueTexturedQuad(GL_TEXTURE_2D, static_cast<GLuint>(name), x1, y1, x2, y2, 0.0f, s1, t1, s2, t2);
        return;
    }
    // A draw call uses a single bound texture, so quads waiting for the previous page go out
    // before the new one is bound.
    if (name != boundTexture_) {
        flushQuads();
        ofGetGlBackend().bindTexture(GL_TEXTURE_2D, static_cast<GLuint>(name));
        boundTexture_ = name;
    }

    if (!quads_) quads_ = std::make_unique<QuadVertex[]>(kQuadCapacity * 6);
    if (queuedQuads_ >= kQuadCapacity - 1) flushQuads();
    QuadVertex* v = &quads_[static_cast<size_t>(queuedQuads_) * 6];
    // Two triangles sharing the diagonal from top right to bottom left, as the array is drawn
    // without indices.
    v[0] = {x2, y2, s2, t2};
    v[1] = {x2, y1, s2, t1};
    v[2] = {x1, y2, s1, t2};
    v[3] = {x2, y1, s2, t1};
    v[4] = {x1, y1, s1, t1};
    v[5] = {x1, y2, s1, t2};
    ++queuedQuads_;
}

// Draws with the texture drawGlyph bound last. The early return also covers the time before quads_
// is allocated.
void ofTrueTypeFont::flushQuads() {
    if (queuedQuads_ == 0) return;
    GlBackend& gl = ofGetGlBackend();
    gl.enableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.enableClientState(GL_VERTEX_ARRAY);
    gl.texCoordPointer(2, GL_FLOAT, sizeof(QuadVertex), &quads_[0].s);
    gl.vertexPointer(2, GL_FLOAT, sizeof(QuadVertex), &quads_[0].x);
    gl.drawArrays(GL_TRIANGLES, 0, queuedQuads_ * 6);
    gl.disableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.disableClientState(GL_VERTEX_ARRAY);
    queuedQuads_ = 0;
}

ofRectangle ofTrueTypeFont::getStringBoundingBox(std::string_view text, float x, float y, bool includeBorder,
                                                 float lineHeightOverride) {
    const float line = lineHeightOverride != 0.0f ? lineHeightOverride : std::trunc(lineHeight_);
    const float e = includeBorder ? 2.0f * static_cast<float>(border_) / rasterScale_ : 0.0f;
    if (text.empty()) return {x, y, 0.0f, 0.0f};
    // The box starts as the point (x, y) and only grows, so it contains that point even when the
    // glyphs lie to its right.
    float minX = x;
    float maxX = x;
    float minY = y;
    float maxY = y;
    float ox = 0.0f;
    float oy = 0.0f;
    uint32_t previous = 0;
    while (!text.empty()) {
        uint32_t cp = 0;
        text.remove_prefix(decodeUtf8(text, cp));
        if (cp == kLineFeed) {
            oy += line;
            ox = 0.0f;
        } else {
            const uint32_t index = glyphMap_ != nullptr ? glyphMap_->glyphIndex(cp) : 0;
            if (hasGlyph(index)) {
                const float k = std::trunc(getKerning(previous, cp));
                const ofRectangle r = getGlyphRect(index);
                const float left = x + ox + r.x;
                const float right = left + r.width + e;
                const float top = y + oy + r.y;
                // The bottom is that of the line, not of the glyph, so "a" and "g" measure equally
                // high. Only glyphs extend the box: a trailing line feed adds no height.
                const float bottom = y + oy + line + e;
                minX = std::min(minX, left);
                minY = std::min(minY, top);
                maxX = std::max(maxX, right);
                maxY = std::max(maxY, bottom);
                ox += static_cast<float>(records_[index].advance) / rasterScale_ + k;
            }
        }
        previous = cp;
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

float ofTrueTypeFont::stringWidth(std::string_view text, bool includeBorder) {
    return getStringBoundingBox(text, 0.0f, 0.0f, includeBorder, 0.0f).width;
}

float ofTrueTypeFont::stringHeight(std::string_view text, bool includeBorder, float lineHeightOverride) {
    return getStringBoundingBox(text, 0.0f, 0.0f, includeBorder, lineHeightOverride).height;
}

float ofTrueTypeFont::getCharWidth(std::string_view current, std::string_view previous, bool useGlyphBox,
                                   bool includeBorder) {
    uint32_t cp = 0;
    uint32_t before = 0;
    decodeUtf8(current, cp);
    decodeUtf8(previous, before);
    const uint32_t index = glyphMap_ != nullptr ? glyphMap_->glyphIndex(cp) : 0;
    if (cp == kLineFeed || !hasGlyph(index)) return 1.0f;
    if (useGlyphBox) {
        const ofRectangle r = getGlyphRect(index);
        // Measured from the pen, so the left bearing counts: left 1 and width 9 give 10 at raster
        // scale 1.
        return r.x + r.width + (includeBorder ? 2.0f * static_cast<float>(border_) / rasterScale_ : 0.0f);
    }
    return static_cast<float>(records_[index].advance) / rasterScale_ + std::trunc(getKerning(before, cp));
}

void ofTrueTypeFont::drawStringToImage(PixelBuffer* target, std::string_view text, float x, float y,
                                       uint32_t colour) {
    if (target == nullptr) {
        ofSetColorARGB(colour);
        drawString(text, x, y);
        return;
    }
    if (!loaded_) {
        logNotAllocated(__LINE__);
        return;
    }
    // Composing needs the per-glyph images, which exist only if the font was loaded with
    // keepGlyphImages; otherwise the target stays unchanged.
    if (!keepGlyphImages_) return;
    const float border = getBorder();
    float ox = 0.0f;
    float oy = 0.0f;
    uint32_t previous = 0;
    while (!text.empty()) {
        uint32_t cp = 0;
        text.remove_prefix(decodeUtf8(text, cp));
        if (cp == kLineFeed) {
            oy += lineHeight_;
            ox = 0.0f;
        } else {
            const uint32_t index = glyphMap_ != nullptr ? glyphMap_->glyphIndex(cp) : 0;
            if (hasGlyph(index)) {
                const FontGlyphRecord& record = records_[index];
                if (cp != kSpace) {
                    const float k = std::trunc(getKerning(previous, cp));
                    const ofRectangle r = getGlyphRect(index);
                    if (record.image) {
                        // The kept image is the padded cell, so its corner lies one border left of
                        // and above the bitmap. The position is cut to whole pixels because blit
                        // takes integers.
                        target->blit(truncToInt(x + ox + r.x - border + k), truncToInt(y + oy + r.y - border),
                                     *record.image, nullptr, colour);
                    }
                    ox += static_cast<float>(record.advance) + k;
                } else {
                    ox += static_cast<float>(record.width);
                }
            }
        }
        previous = cp;
    }
}
