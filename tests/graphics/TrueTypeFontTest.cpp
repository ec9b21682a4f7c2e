#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "graphics/FontTestSupport.h"
#include "graphics/ofTrueTypeFont.h"

using fonttest::fontPath;
using fonttest::quadAt;
using fonttest::RecordingGl;
using testing::HasSubstr;

namespace {

TEST(FontAtlasSide, PowersOfTwoFrom32To1024) {
    struct Case {
        int count, glyphSize, side;
    };
    const Case cases[] = {
        {0, 0, 32},    {1, 1, 32},    {1, 32, 32},      {2, 32, 64},  // 2 × 512 = 32²: doubles once more
        {91, 14, 128}, {91, 20, 256}, {4000, 64, 1024}, {1, 5000, 1024},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ofFontAtlasSide(c.count, c.glyphSize), c.side) << c.count << " glyphs of " << c.glyphSize;
    }
}

TEST(FontKerningTable, SortedByUnsignedKeyAndSearched) {
    FontKerningTable table;
    table.reset();
    table.add(0xFF01, 'A', -3);  // key with the top bit set sorts last
    table.add('A', 'V', -2);
    table.add(0x1F600, 'V', 5);  // low 16 bits only
    table.add('T', 'o', -4);
    table.sort();
    EXPECT_EQ(table.find('A', 'V'), -2);
    EXPECT_EQ(table.find('T', 'o'), -4);
    EXPECT_EQ(table.find(0xFF01, 'A'), -3);
    EXPECT_EQ(table.find(0xF600, 'V'), 5);
    EXPECT_EQ(table.find('V', 'A'), 0);
    EXPECT_EQ(table.entries().back().key, FontKerningTable::keyOf(0xFF01, 'A'));
}

class TrueTypeFontTest : public testing::Test {
  protected:
    void load(const std::string& characters, float size = 20.0f, bool keepImages = false) {
        GlyphMap* map = GlyphMap::create(characters);
        font.setGlyphMap(map);
        map->release();
        font.loadFont(fontPath("DejaVuSans.ttf"), size, keepImages);
        ASSERT_TRUE(font.isLoaded());
    }
    uint32_t indexOf(uint32_t cp) { return font.getGlyphMap()->glyphIndex(cp); }
    float advanceOf(uint32_t cp) { return static_cast<float>(font.getGlyphRecord(indexOf(cp))->advance); }

    RecordingGl gl;  // outlives the font, which deletes its textures through it
    ofTrueTypeFont font;
};

TEST_F(TrueTypeFontTest, LoadsMetricsAndALineHeightFromTheSize) {
    load("", 20.0f);
    EXPECT_EQ(font.getGlyphCount(), 91);
    EXPECT_FLOAT_EQ(font.getLineHeight(), 20.0f * 1.43f);
    EXPECT_FLOAT_EQ(font.getBorder(), 2.0f);
    const FontGlyphRecord* h = font.getGlyphRecord(indexOf('H'));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->codePoint, uint32_t('H'));
    EXPECT_GT(h->width, 0);
    EXPECT_GT(h->height, 10);
    EXPECT_EQ(h->top, h->height);  // sits on the baseline
    EXPECT_GT(h->advance, h->width);
    // The space stands in "t"'s glyph.
    const FontGlyphRecord* space = font.getGlyphRecord(indexOf(' '));
    const FontGlyphRecord* t = font.getGlyphRecord(indexOf('t'));
    EXPECT_EQ(space->codePoint, uint32_t('t'));
    EXPECT_EQ(space->advance, t->advance);
    EXPECT_EQ(space->width, t->width);
    // One page of luminance-alpha pairs, sized for 91 glyphs of 20 pixels.
    ASSERT_EQ(font.getAtlasPageCount(), 1u);
    const GLuint page = font.getAtlasPage(0).getTextureData().textureID;
    EXPECT_EQ(gl.sizes[page], std::make_pair(256, 256));
    EXPECT_EQ(gl.formats[page], GL_LUMINANCE_ALPHA);
}

TEST_F(TrueTypeFontTest, BaselineCentresTheFaceInTheLine) {
    load("Hg", 20.0f);
    font.setLineHeight(30.0f);
    const float centred = font.getBaseline();
    font.setLineHeight(50.0f);
    // Ten more pixels of line put the baseline ten pixels lower, rounded to whole pixels.
    EXPECT_FLOAT_EQ(font.getBaseline() - centred, 10.0f);
    EXPECT_EQ(centred, std::floor(centred));
    // The glyph box hangs from the baseline.
    const FontGlyphRecord* h = font.getGlyphRecord(indexOf('H'));
    const ofRectangle r = font.getGlyphRect(indexOf('H'));
    EXPECT_FLOAT_EQ(r.y, font.getBaseline() - static_cast<float>(h->top));
    EXPECT_FLOAT_EQ(r.x, static_cast<float>(h->left));
    EXPECT_FLOAT_EQ(r.height, static_cast<float>(h->height));
}

// Every cell lies inside its page, away from the page's outer 1-pixel rim, and no two overlap; the
// page holds each glyph's coverage inside a 2-pixel transparent border.
TEST_F(TrueTypeFontTest, CellsArePackedInsideThePagesWithoutOverlap) {
    load("", 40.0f);  // 91 glyphs of 40 pixels: 512-pixel pages
    struct Cell {
        int page, x, y, w, h;
    };
    std::vector<Cell> cells;
    for (uint32_t i = 1; i < 91; ++i) {
        const FontGlyphRecord* r = font.getGlyphRecord(i);
        ASSERT_GE(r->atlasPage, 0);
        const float side = static_cast<float>(font.getAtlasSide(static_cast<size_t>(r->atlasPage)));
        Cell c{r->atlasPage, static_cast<int>(std::lround(r->textureX * side)),
               static_cast<int>(std::lround(r->textureY * side)),
               static_cast<int>(std::lround(r->textureWidth * side)),
               static_cast<int>(std::lround(r->textureHeight * side))};
        EXPECT_EQ(c.w, r->width + 4);
        EXPECT_EQ(c.h, r->height + 4);
        EXPECT_GE(c.x, 1);
        EXPECT_GE(c.y, 1);
        EXPECT_LE(c.x + c.w, side - 2);
        EXPECT_LE(c.y + c.h, side - 2);
        for (const Cell& o : cells) {
            const bool apart = o.page != c.page || o.x + o.w <= c.x || c.x + c.w <= o.x || o.y + o.h <= c.y ||
                               c.y + c.h <= o.y;
            EXPECT_TRUE(apart) << "glyph " << i;
        }
        cells.push_back(c);
    }
    // The border of "H"'s cell is transparent and its middle column holds ink.
    const FontGlyphRecord* h = font.getGlyphRecord(indexOf('H'));
    const int side = font.getAtlasSide(static_cast<size_t>(h->atlasPage));
    const std::vector<unsigned char>& pixels =
        gl.pixels[font.getAtlasPage(h->atlasPage).getTextureData().textureID];
    const int x0 = static_cast<int>(std::lround(h->textureX * side));
    const int y0 = static_cast<int>(std::lround(h->textureY * side));
    auto alpha = [&](int x, int y) { return pixels[(static_cast<size_t>(y) * side + x) * 2 + 1]; };
    int ink = 0;
    for (int y = 0; y < h->height + 4; ++y) {
        for (int x = 0; x < h->width + 4; ++x) {
            const bool border = x < 2 || y < 2 || x >= h->width + 2 || y >= h->height + 2;
            if (border) {
                EXPECT_EQ(alpha(x0 + x, y0 + y), 0);
            } else if (alpha(x0 + x, y0 + y) > 200) {
                ++ink;
            }
        }
    }
    EXPECT_GT(ink, h->height * 4);                                      // two stems and a bar
    EXPECT_EQ(pixels[(static_cast<size_t>(y0) * side + x0) * 2], 255);  // white everywhere
}

TEST_F(TrueTypeFontTest, FurtherPagesWhenOneIsFull) {
    std::string many;
    for (uint32_t cp = 0x21; cp < 0x7F; ++cp) many += static_cast<char>(cp);
    for (uint32_t cp = 0xC0; cp < 0x180; ++cp)
        many += std::string{char(0xC0 | (cp >> 6)), char(0x80 | (cp & 0x3F))};
    load(many, 100.0f);
    EXPECT_GT(font.getAtlasPageCount(), 1u);
    for (size_t p = 0; p < font.getAtlasPageCount(); ++p) EXPECT_LE(font.getAtlasSide(p), 1024);
    EXPECT_EQ(gl.live.size(), font.getAtlasPageCount());
}

// A cell larger than any page is skipped with a log line and never written outside the page.
TEST_F(TrueTypeFontTest, GlyphLargerThanAPageIsSkipped) {
    testing::internal::CaptureStdout();
    load("W.", 1200.0f);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_THAT(log, HasSubstr("does not fit an atlas page"));
    const FontGlyphRecord* w = font.getGlyphRecord(indexOf('W'));
    EXPECT_EQ(w->atlasPage, -1);
    EXPECT_GT(w->advance, 1000);  // measured all the same
    const FontGlyphRecord* dot = font.getGlyphRecord(indexOf('.'));
    EXPECT_GE(dot->atlasPage, 0);
    font.drawString("W.", 0, 0);
    EXPECT_EQ(gl.quadCount(), 1u);  // the dot only
}

TEST_F(TrueTypeFontTest, KerningForFewerThan500Glyphs) {
    // 497 characters and the space: 499 glyph records.
    std::string text = "AVTo";
    for (uint32_t cp = 0x100; text.size() < 4 + 2 * 493; ++cp) {
        text += std::string{char(0xC0 | (cp >> 6)), char(0x80 | (cp & 0x3F))};
    }
    load(text, 20.0f);
    ASSERT_EQ(font.getGlyphCount(), 499);
    EXPECT_LT(font.getKerning('A', 'V'), 0.0f);
    EXPECT_LT(font.getKerning('T', 'o'), 0.0f);
    EXPECT_EQ(font.getKerning('V', 'V'), 0.0f);
    // Kerning pulls the pair together.
    EXPECT_FLOAT_EQ(font.getCharWidth("V", "A", false, false),
                    advanceOf('V') + std::trunc(font.getKerning('A', 'V')));
    EXPECT_FLOAT_EQ(font.getCharWidth("V", "", false, false), advanceOf('V'));

    load(text + "\xE2\x82\xAC", 20.0f);  // and the euro sign  // one more: 500 records
    ASSERT_EQ(font.getGlyphCount(), 500);
    EXPECT_EQ(font.getKerningTable().size(), 0u);
    EXPECT_EQ(font.getKerning('A', 'V'), 0.0f);
}

TEST_F(TrueTypeFontTest, BoundingBoxOfLinesAndMissingCharacters) {
    load("abAV", 20.0f);
    font.setLineHeight(30.0f);
    EXPECT_EQ(font.getStringBoundingBox("", 5, 7), ofRectangle(5, 7, 0, 0));

    const ofRectangle a = font.getGlyphRect(indexOf('a'));
    const ofRectangle b = font.getGlyphRect(indexOf('b'));
    const ofRectangle two = font.getStringBoundingBox("a\nb", 10, 100);
    // The box starts at (x, y) or further out, and reaches the second line's bottom.
    EXPECT_FLOAT_EQ(two.y, std::min({100.0f, 100 + a.y, 130 + b.y}));
    EXPECT_FLOAT_EQ(two.y + two.height, 100 + 30 + 30);
    EXPECT_FLOAT_EQ(two.x, 10 + std::min({0.0f, a.x, b.x}));
    EXPECT_FLOAT_EQ(two.x + two.width, 10 + std::max({0.0f, a.x + a.width, b.x + b.width}));
    EXPECT_FLOAT_EQ(font.stringHeight("a\nb", false, 40.0f), 80.0f - std::min({0.0f, a.y, 40 + b.y}));
    EXPECT_FLOAT_EQ(font.stringHeight("a", true), 30.0f + 4.0f - std::min(0.0f, a.y));

    // Width ends at the last glyph's box; a character outside the map is neither measured nor
    // advanced, but it is the previous character of the next one, so "A" and "V" are not kerned
    // (which moves what follows the pair).
    const float kerned = font.stringWidth("AVa");
    const float apart = font.stringWidth("A\xE2\x98\x83Va");  // a snowman between them
    ASSERT_LT(font.getKerning('A', 'V'), 0.0f);
    EXPECT_FLOAT_EQ(apart - kerned, -std::trunc(font.getKerning('A', 'V')));
    const ofRectangle v = font.getGlyphRect(indexOf('V'));
    EXPECT_FLOAT_EQ(font.stringWidth("A\xE2\x98\x83V"),
                    advanceOf('A') + v.x + v.width - std::min(0.0f, font.getGlyphRect(indexOf('A')).x));
}

TEST_F(TrueTypeFontTest, CharWidthOfBoxesLineFeedsAndUnknownCharacters) {
    load("ab", 20.0f);
    const ofRectangle b = font.getGlyphRect(indexOf('b'));
    EXPECT_FLOAT_EQ(font.getCharWidth("b", "a", true, false), b.x + b.width);
    EXPECT_FLOAT_EQ(font.getCharWidth("b", "a", true, true), b.x + b.width + 4.0f);
    EXPECT_FLOAT_EQ(font.getCharWidth("\n", "a", false, false), 1.0f);
    EXPECT_FLOAT_EQ(font.getCharWidth("\xE2\x98\x83", "a", false, false), 1.0f);
    EXPECT_FLOAT_EQ(font.getCharWidth("", "", false, false), 1.0f);          // code point 0 is not in the map
    EXPECT_FLOAT_EQ(font.getCharWidth("\xE2\x98", "", false, false), 1.0f);  // cut, read as 0
}

TEST_F(TrueTypeFontTest, DrawsLinesGlyphByGlyphSkippingSpacesAndUnknowns) {
    load("", 20.0f);  // one page
    font.setLineHeight(30.0f);
    font.drawString("a \xE2\x98\x83\nb", 10.0f, 100.0f);
    ASSERT_EQ(gl.draws.size(), 1u);
    ASSERT_EQ(gl.quadCount(), 2u);  // no quad for the space nor for the snowman
    EXPECT_EQ(gl.attribDepth, 0);
    const ofRectangle a = font.getGlyphRect(indexOf('a'));
    const ofRectangle b = font.getGlyphRect(indexOf('b'));
    const fonttest::QuadCorner qa = quadAt(gl.draws[0], 0);
    const fonttest::QuadCorner qb = quadAt(gl.draws[0], 1);
    // The pen starts one border left of x; the quad covers the cell, border included.
    EXPECT_FLOAT_EQ(qa.x1, std::ceil(10 - 2 + a.x));
    EXPECT_FLOAT_EQ(qa.y1, std::ceil(100 + a.y));
    EXPECT_FLOAT_EQ(qa.x2, std::ceil(10 - 2 + a.x + a.width + 4));
    EXPECT_FLOAT_EQ(qa.y2, std::ceil(100 + a.y + a.height + 4));
    // The second line starts at x again, one line height lower.
    EXPECT_FLOAT_EQ(qb.x1, std::ceil(10 - 2 + b.x));
    EXPECT_FLOAT_EQ(qb.y1, std::ceil(130 + b.y));
    // Texture corners span the cell.
    const FontGlyphRecord* ra = font.getGlyphRecord(indexOf('a'));
    const float* v = gl.draws[0].vertices.data();
    EXPECT_FLOAT_EQ(v[16 + 2], ra->textureX);
    EXPECT_FLOAT_EQ(v[16 + 3], ra->textureY);
    EXPECT_FLOAT_EQ(v[2], ra->textureX + ra->textureWidth);
    EXPECT_FLOAT_EQ(v[3], ra->textureY + ra->textureHeight);

    gl.draws.clear();
    font.drawString("", 0, 0);
    EXPECT_TRUE(gl.draws.empty());
}

TEST_F(TrueTypeFontTest, BatchesOf127Quads) {
    load("", 12.0f);
    gl.binds = 0;
    font.drawString(std::string(300, 'x'), 0, 0);
    ASSERT_EQ(gl.draws.size(), 3u);
    EXPECT_EQ(gl.draws[0].vertices.size(), 127u * 24);
    EXPECT_EQ(gl.draws[1].vertices.size(), 127u * 24);
    EXPECT_EQ(gl.draws[2].vertices.size(), 46u * 24);
    EXPECT_EQ(gl.binds, 1);  // one page, bound once
}

TEST_F(TrueTypeFontTest, LostTexturesReloadKeepingTheLineHeight) {
    load("ab", 20.0f);
    font.setLineHeight(33.0f);
    gl.loseTextures();
    EXPECT_FALSE(font.texturesValid());
    const int deletionsBefore = gl.deletions;
    testing::internal::CaptureStdout();
    font.drawString("ab", 0, 0);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_THAT(log,
                HasSubstr("Reloading font: loading " + fontPath("DejaVuSans.ttf") + " of size 20.000000"));
    EXPECT_THAT(log, HasSubstr("OF_ERROR"));
    EXPECT_EQ(gl.deletions, deletionsBefore);  // lost names are forgotten, not deleted
    EXPECT_TRUE(font.texturesValid());
    EXPECT_FLOAT_EQ(font.getLineHeight(), 33.0f);
    EXPECT_EQ(gl.quadCount(), 2u);
}

TEST_F(TrueTypeFontTest, FailuresAreLoggedAndNothingIsDrawn) {
    testing::internal::CaptureStdout();
    font.loadFont("no/such/font.ttf", 20.0f, false);
    EXPECT_FALSE(font.isLoaded());
    font.drawString("ab", 0, 0);
    PixelBuffer target(8, 8);
    font.drawStringToImage(&target, "ab", 0, 0, 0xFFFFFFFF);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_THAT(log, HasSubstr("ofTrueTypeFont::loadFont: error reading font"));
    EXPECT_THAT(log, HasSubstr("Error : font not allocated -- line"));
    EXPECT_TRUE(gl.draws.empty());
    EXPECT_FLOAT_EQ(font.stringWidth("ab"), 0.0f);
}

TEST_F(TrueTypeFontTest, TextIntoPixelsWithKeptGlyphImages) {
    load("I", 20.0f, true);
    load("I", 20.0f, true);  // loading a loaded font again keeps the images it was asked to keep
    EXPECT_TRUE(font.keepsGlyphImages());
    font.setLineHeight(30.0f);
    PixelBuffer target(40, 80);
    std::fill(target.data, target.data + 40 * 80, 0u);
    font.drawStringToImage(&target, "I\nI", 5, 3, 0xFFFFFFFF);
    // Ink rows and columns of the two letters.
    int minX = 99, maxX = -1, minY = 99, maxY = -1;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 40; ++x) {
            if ((target.data[y * 40 + x] >> 24) != 0) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
    }
    const ofRectangle r = font.getGlyphRect(indexOf('I'));
    // The image's border cancels the pen's border offset: ink starts at the glyph box.
    EXPECT_EQ(minX, 5 + static_cast<int>(r.x));
    EXPECT_EQ(maxX + 1, 5 + static_cast<int>(r.x + r.width));
    EXPECT_EQ(minY, 3 + static_cast<int>(r.y));
    EXPECT_EQ(maxY + 1, 3 + 30 + static_cast<int>(r.y + r.height));

    // Without kept images nothing is composed.
    ofTrueTypeFont plain;
    plain.setGlyphMap(font.getGlyphMap());
    plain.loadFont(fontPath("DejaVuSans.ttf"), 20.0f, false);
    PixelBuffer empty(40, 40);
    std::fill(empty.data, empty.data + 40 * 40, 0u);
    plain.drawStringToImage(&empty, "I", 5, 3, 0xFFFFFFFF);
    EXPECT_EQ(std::count(empty.data, empty.data + 40 * 40, 0u), 40 * 40);
}

}  // namespace
