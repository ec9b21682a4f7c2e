/*
 * Draws a label whose text is too wide for its box, then checks in the pixels read back that the
 * text wrapped and stayed inside. The frame is reduced to the box around its ink, for the
 * containment checks, and one flag per row, from which the text lines are counted.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "GlTestSupport.h"
#include "graphics/FontManager.h"
#include "graphics/GlyphMap.h"
#include "ui/UiTestSupport.h"
#include "ui/widgets/Label.h"

namespace {

using LabelPixelTest = GlTest;

// Rows of the window with any ink at all, and the box of the ink.
struct Ink {
    std::vector<bool> rows = std::vector<bool>(kWindowHeight, false);
    // Starts inside out, so the first inked pixel sets all four sides; with no ink, right stays
    // -1.
    int left = kWindowWidth, top = kWindowHeight, right = -1, bottom = -1;  // right, bottom exclusive

    // A band starts at an inked row with a blank row above it: ink in rows 20 to 30 and 42 to 52
    // gives 2. Lines whose ink touches count as one.
    int bands() const {
        int count = 0;
        for (int y = 0; y < kWindowHeight; ++y)
            if (rows[y] && (y == 0 || !rows[y - 1])) ++count;
        return count;
    }
};

Ink readInk() {
    const std::vector<unsigned char> rgba = readWindowPixels();
    Ink ink;
    for (int row = 0; row < kWindowHeight; ++row) {
        // GL's row 0 is the bottom one, so it becomes y 191.
        const int y = kWindowHeight - 1 - row;
        for (int x = 0; x < kWindowWidth; ++x) {
            const unsigned char* p = &rgba[(static_cast<size_t>(row) * kWindowWidth + x) * 4];
            // Skips near-black pixels: (7, 7, 7) sums to 21 and is ignored, (8, 8, 8) counts.
            if (p[0] + p[1] + p[2] < 24) continue;
            ink.rows[y] = true;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x + 1);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y + 1);
        }
    }
    return ink;
}

TEST_F(LabelPixelTest, WrappedLinesStayInsideTheBox) {
    FontManager fonts;
    GlyphMap* map = GlyphMap::create("");
    const std::string path =
        std::filesystem::relative(std::filesystem::path(ZENTRI_DATA_DIR) / "fonts" / "DejaVuSans.ttf")
            .string();
    ScalingFont* font = fonts.createFont("body", path, 16.0f, 22, false, map);
    map->release();
    ASSERT_NE(font, nullptr);
    FakeUiHost host;
    host.fontManager = &fonts;

    const std::string text = "amber moss drifts over quiet stone";
    const ofRectangle box{24, 16, 120, 150};
    // On one line the text is wider than the box, and each word fits it.
    ASSERT_GT(font->stringWidth(text), box.width);
    ASSERT_LT(font->stringWidth("drifts"), box.width);

    Label label;
    label.setFontName("body");
    label.setText(false, text);
    label.setRect(box);
    ofEnableAlphaBlending();
    label.draw();

    const Ink ink = readInk();
    ASSERT_GT(ink.right, 0) << "nothing drawn";
    EXPECT_GE(ink.left, static_cast<int>(box.x));
    EXPECT_LE(ink.right, static_cast<int>(box.x + box.width));
    EXPECT_GE(ink.top, static_cast<int>(box.y));
    EXPECT_LE(ink.bottom, static_cast<int>(box.y + box.height));
    // At least two lines, each in a band of its own, one line height apart at most.
    const int lines = static_cast<int>(font->stringWidth(text) / box.width) + 1;
    // Text 2.3 boxes wide gives 3 lines, as no line can hold more than one box width.
    EXPECT_GE(ink.bands(), std::max(2, lines));
    EXPECT_GT(ink.bottom - ink.top, 22);
    // Two bands allow at most 66 pixels from first to last inked row.
    EXPECT_LE(ink.bottom - ink.top, 22 * (ink.bands() + 1));
}

}  // namespace
