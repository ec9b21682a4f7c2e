/*
 * Draws text with a loaded font and compares the bounding box of the ink in the window with a box
 * worked out from the font's own metrics. inkBox() scans the back buffer for pixels that aren't
 * black, so a test that draws twice clears the window in between. expectedInk() follows the pen
 * through kerning and advances without drawing. The fixture loads the font and fixes its line
 * height, on which the checks for a second line and for a reload rely.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "GlTestSupport.h"
#include "graphics/ofTrueTypeFont.h"

namespace {

// Starts inside out, so the first pixel or glyph sets all four sides through min and max. A box
// nothing was added to keeps right at -1, which is what empty() tests.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right and bottom exclusive
    bool empty() const { return right < 0; }
};

// The box of every pixel that is not black in the back buffer, y counted from the top.
Box inkBox() {
    const std::vector<unsigned char> rgba = readWindowPixels();
    Box box;
    for (int row = 0; row < kWindowHeight; ++row) {
        for (int x = 0; x < kWindowWidth; ++x) {
            const unsigned char* p = &rgba[(static_cast<size_t>(row) * kWindowWidth + x) * 4];
            if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
            // The rows arrive bottom first, so they are turned over to match drawing coordinates:
            // row 0 becomes y = kWindowHeight - 1.
            const int y = kWindowHeight - 1 - row;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x + 1);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box;
}

class FontDrawingTest : public GlTest {
  protected:
    // The base class's SetUp must run first, as loading the font makes textures and needs the GL
    // context.
    void SetUp() override {
        GlTest::SetUp();
        GlyphMap* map = GlyphMap::create("");
        font.setGlyphMap(map);
        // Gives up only this function's reference; the map is still used through
        // font.getGlyphMap() later.
        map->release();
        const std::string path =
            std::filesystem::relative(std::filesystem::path(ZENTRI_DATA_DIR) / "fonts" / "DejaVuSans.ttf")
                .string();
        font.loadFont(path, 24.0f, false);
        ASSERT_TRUE(font.isLoaded());
        // A fixed round value, so that the distance between lines is known and a reload that fell
        // back to another height would show.
        font.setLineHeight(30.0f);
    }

    // Where the metrics put the ink of one line drawn with its top-left at (x, y): pens advance by
    // kerned advances, glyph boxes hang from the baseline, and the atlas cell's 2-pixel border sits
    // above each glyph.
    Box expectedInk(const std::string& text, int x, int y) {
        Box box;
        float pen = static_cast<float>(x);
        uint32_t previous = 0;
        // Takes each byte as one code point and knows no line breaks, so the text must be a single
        // line of ASCII.
        for (char c : text) {
            const uint32_t cp = static_cast<unsigned char>(c);
            const uint32_t index = font.getGlyphMap()->glyphIndex(cp);
            // The kerning is cut to whole pixels before it moves the pen, so the fractions can't
            // add up along the line. The first character is paired with 0.
            const float k = std::trunc(font.getKerning(previous, cp));
            const ofRectangle r = font.getGlyphRect(index);
            // A space moves the pen but leaves no ink, so it must not widen the box.
            if (cp != ' ') {
                box.left = std::min(box.left, static_cast<int>(pen + k + r.x));
                box.right = std::max(box.right, static_cast<int>(pen + k + r.x + r.width));
                box.top = std::min(box.top, static_cast<int>(static_cast<float>(y) + r.y) + 2);
                box.bottom =
                    std::max(box.bottom, static_cast<int>(static_cast<float>(y) + r.y + r.height) + 2);
            }
            // The kerning shifts the glyph and also stays in the pen, so all later glyphs move
            // with it.
            pen += static_cast<float>(font.getGlyphRecord(index)->advance) + k;
            previous = cp;
        }
        return box;
    }

    ofTrueTypeFont font;
};

// One pixel of slack for coverage too faint to show.
void expectBoxNear(const Box& got, const Box& want) {
    EXPECT_NEAR(got.left, want.left, 1);
    EXPECT_NEAR(got.top, want.top, 1);
    EXPECT_NEAR(got.right, want.right, 1);
    EXPECT_NEAR(got.bottom, want.bottom, 1);
}

TEST_F(FontDrawingTest, InkLandsWhereTheMetricsSay) {
    // Pairs such as AV and VA are commonly kerned, so a pen that ignored kerning would end at
    // another right edge.
    const std::string text = "Hello, AVATAR";
    font.drawString(text, 20.0f, 40.0f);
    const Box ink = inkBox();
    ASSERT_FALSE(ink.empty());
    const Box want = expectedInk(text, 20, 40);
    expectBoxNear(ink, want);
    // The ink spans about the measured width and sits below the line's top, above its bottom.
    EXPECT_NEAR(ink.right - ink.left, font.stringWidth(text), 3.0f);
    EXPECT_GE(ink.top, 40);
    // The line starts at 40 and is 30 high; the atlas border may push ink 2 pixels further, to 72.
    EXPECT_LE(ink.bottom, 40 + 30 + 2);
    // Drawn in the current colour.
    ofSetColor(255, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    font.drawString("l", 100.0f, 100.0f);
    const ofRectangle l = font.getGlyphRect(font.getGlyphMap()->glyphIndex('l'));
    // The middle of the l, a plain upright stroke, so the pixel should be well covered; the 2 is
    // the same border as in expectedInk().
    const auto p =
        pixel(100 + static_cast<int>(l.x + l.width / 2), 100 + static_cast<int>(l.y + l.height / 2) + 2);
    EXPECT_GT(p[0], 200);
    EXPECT_EQ(p[1], 0);
}

TEST_F(FontDrawingTest, SecondLineOneLineHeightLower) {
    font.drawString("H\nH", 30.0f, 20.0f);
    const Box both = inkBox();
    glClear(GL_COLOR_BUFFER_BIT);
    font.drawString("H", 30.0f, 20.0f);
    const Box first = inkBox();
    // No slack here: both drawings place the same glyph at the same spot, so only the bottom may
    // differ, by exactly one line height of 30.
    EXPECT_EQ(both.left, first.left);
    EXPECT_EQ(both.right, first.right);
    EXPECT_EQ(both.top, first.top);
    EXPECT_EQ(both.bottom, first.bottom + 30);
}

TEST_F(FontDrawingTest, TexturesDeletedBehindItsBackAreReloaded) {
    font.drawString("Hello", 20.0f, 40.0f);
    const Box before = inkBox();
    std::vector<GLuint> names;
    // The glyphs may be spread over several pages, so the textures of all pages are collected and
    // deleted.
    for (size_t p = 0; p < font.getAtlasPageCount(); ++p)
        names.push_back(font.getAtlasPage(p).getTextureData().textureID);
    glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
    EXPECT_FALSE(font.texturesValid());

    glClear(GL_COLOR_BUFFER_BIT);
    // The reload announces itself on standard output, so capturing has to start before the draw
    // that sets it off.
    testing::internal::CaptureStdout();
    font.drawString("Hello", 20.0f, 40.0f);
    EXPECT_THAT(testing::internal::GetCapturedStdout(), testing::HasSubstr("Reloading font: loading"));
    EXPECT_TRUE(font.texturesValid());
    EXPECT_FLOAT_EQ(font.getLineHeight(), 30.0f);
    // The same call that reloaded the font must also have drawn the text, at exactly the old
    // place.
    const Box after = inkBox();
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom);
}

}  // namespace
