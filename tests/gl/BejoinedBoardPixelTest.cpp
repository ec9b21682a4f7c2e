/*
 * Fills a match board with element sprites, draws it once at reduced scale and reads single pixels
 * back to see where ink landed. Sprites are placed by the board's own cellCenter(), and the same
 * function, times the drawing scale, gives the pixels to read. The background is cleared to a
 * known colour first, since every check is a distance from that colour.
 */
#include <array>
#include <cstdlib>
#include <map>
#include <string>

#include "ElementPicturesHost.h"
#include "GlTestSupport.h"
#include "minigames/bejoined/BoardSprites.h"
#include "minigames/bejoined/LayoutMatchDirect.h"
#include "minigames/common/ElementWidget.h"

namespace {

using za_directmatch::ElementEntry;
using za_directmatch::RenderedMatch2Element;

// Sum of the red, green and blue differences; alpha is ignored. {66, 128, 191} is 3 away from the
// backdrop {64, 128, 192}, just within the limit for untouched ground.
int distance(const std::array<int, 4>& a, const std::array<int, 4>& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

class BejoinedBoardPixelTest : public GlTest {};

// A board of 41 element sprites and one empty cell, drawn at 0.4 of its size so that it fits the
// test window: every sprite leaves ink at its cell's centre, the empty cell and the area beside the
// board keep the backdrop.
TEST_F(BejoinedBoardPixelTest, EverySpriteIsDrawnOnItsCell) {
    ElementHost host;
    std::map<std::string, ElementEntry> entries;
    for (const char* name : {"Fire", "Water", "Earth", "Air"}) entries[name].info.name = name;
    const char* cycle[] = {"Fire", "Water", "Earth", "Air"};

    za_directmatch::LayoutMatchDirect board;
    board.board.resize(6, 7);
    board.falling.resize(6, 7);
    const za_directmatch::Cell empty{2, 3};
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < 7; ++y) {
            if (x == empty.x && y == empty.y) continue;
            // Cells side by side get different elements, as x + y differs by one: (0, 0) is Fire,
            // (1, 0) and (0, 1) are Water.
            auto* sprite = new RenderedMatch2Element(&entries[cycle[(x + y) % 4]]);
            ASSERT_NE(sprite->getPicture(), nullptr);
            // Without the name, the ink at the cell's centre has to come from the picture.
            sprite->getPicture()->setShowName(false);
            sprite->getPicture()->setRect(ofRectangle(0, 0, 48, 48));
            sprite->setCenter(board.cellCenter(x, y));
            board.board.at(x, y).sprite = sprite;
        }
    }

    glClearColor(64 / 255.0f, 128 / 255.0f, 192 / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ofEnableAlphaBlending();
    constexpr float kScale = 0.4f;
    ofPushMatrix();
    ofScale(kScale, kScale, 1.0f);
    board.drawSelf();
    ofPopMatrix();

    const std::array<int, 4> backdrop{64, 128, 192, 255};
    // Board units to window pixels; the factor must be the one given to ofScale above, or the
    // wrong places are read.
    const auto at = [&](const ofPoint& p) { return pixel(int(p.x * kScale), int(p.y * kScale)); };
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < 7; ++y) {
            const int d = distance(at(board.cellCenter(x, y)), backdrop);
            if (x == empty.x && y == empty.y) {
                EXPECT_LE(d, 3) << "the empty cell";
            } else {
                EXPECT_GT(d, 30) << "cell " << x << "," << y;
            }
        }
    }
    // Board point (330, 200) is window pixel (132, 80).
    EXPECT_LE(distance(pixel(int(330 * kScale), int(200 * kScale)), backdrop), 3) << "right of the board";
}

}  // namespace
