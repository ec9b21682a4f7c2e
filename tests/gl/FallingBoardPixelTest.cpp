#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ElementPicturesHost.h"
#include "GlTestSupport.h"
#include "graphics/ScalingImage.h"
#include "minigames/common/ElementWidget.h"
#include "minigames/matchtrix/MatchTrixGame.h"
#include "minigames/matchtrix/Tutorial.h"

namespace {

using za_matchtrix::RenderedFallingElement;

int distance(const std::array<int, 4>& a, const std::array<int, 4>& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

class FallingBoardPixelTest : public GlTest {};

const std::array<int, 4> kBackdrop{64, 128, 192, 255};

void clearToBackdrop() {
    glClearColor(64 / 255.0f, 128 / 255.0f, 192 / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ofEnableAlphaBlending();
}

// A board of 40 element sprites, the falling element in one more cell and one cell empty, drawn at
// 0.4 of its size so that it fits the test window: every sprite leaves ink at its cell's centre,
// the empty cell and the area beside the board keep the backdrop.
TEST_F(FallingBoardPixelTest, EverySpriteAndTheFallingElementAreDrawnOnTheirCells) {
    ElementHost host;
    za_matchtrix::MatchTrixGame game;
    const char* cycle[] = {"Fire", "Water", "Earth", "Air"};
    for (const char* name : cycle) game.elements[name].info.name = name;
    game.initBoard();
    const za_matchtrix::Cell empty{1, 4};
    const za_matchtrix::Cell fallingAt{3, 2};
    const auto sprite = [&](int r, int c) {
        auto* s = new RenderedFallingElement(game.findElement(cycle[(r + c) % 4]));
        s->getPicture()->setShowName(false);
        s->getPicture()->setRect(ofRectangle(0, 0, 48, 48));
        s->setCenter(game.cellCenter(r, c));
        return s;
    };
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 6; ++c)
            if (!(za_matchtrix::Cell{r, c} == empty) && !(za_matchtrix::Cell{r, c} == fallingAt))
                game.board.at(r, c).occupant = sprite(r, c);
    game.falling = sprite(fallingAt.row, fallingAt.col);

    clearToBackdrop();
    constexpr float kScale = 0.4f;
    ofPushMatrix();
    ofScale(kScale, kScale, 1.0f);
    game.drawSelf();
    ofPopMatrix();

    const auto at = [&](const ofPoint& p) { return pixel(int(p.x * kScale), int(p.y * kScale)); };
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 6; ++c) {
            const int d = distance(at(game.cellCenter(r, c)), kBackdrop);
            if (za_matchtrix::Cell{r, c} == empty)
                EXPECT_LE(d, 3) << "the empty cell";
            else
                EXPECT_GT(d, 30) << "cell " << r << "," << c;
        }
    }
    EXPECT_LE(distance(pixel(int(340 * kScale), int(200 * kScale)), kBackdrop), 3) << "right of the board";
}

// A help frame with its arrow up at an anchor: the arrow's amber above the cream box, the brown
// text inside the box, the backdrop around.
TEST_F(FallingBoardPixelTest, HelpFrameDrawsBoxArrowAndTextWhereItsGeometrySays) {
    ElementHost host;
    const std::string font =
        std::filesystem::relative(std::filesystem::path(ZENTRI_DATA_DIR) / "fonts" / "DejaVuSans.ttf").string();
    GlyphMap* glyphs = GlyphMap::create("");
    host.fonts.createFont("font", font, 16.0f, 21, false, glyphs);
    glyphs->release();
    za_matchtrix::TutFrameRender render;
    ASSERT_NE(render.frame, nullptr);
    ASSERT_NE(render.arrows[2], nullptr);
    const std::string text = "Drop it";
    const za_matchtrix::FrameRect anchor{100, 10, 30, 30};

    clearToBackdrop();
    render.draw(text, anchor, 0.5f, 2);

    const ofRectangle measured = host.fonts.findFont("font")->getStringBoundingBox(text, 0, 0);
    const auto g = za_matchtrix::frameGeometry(anchor, 0.5f, 2, render.arrows[2]->getWidth(),
                                               render.arrows[2]->getHeight(), render.frame->getWidth(),
                                               render.frame->getHeight(), measured.width, measured.height);
    ASSERT_LT(g.box.y + g.box.height, 192.0);
    // The arrow's middle: amber.
    const auto arrow = pixel(int(g.arrowX + render.arrows[2]->getWidth() / 2), int(g.arrowY + render.arrows[2]->getHeight() / 2));
    EXPECT_TRUE(near(arrow, {242, 184, 75}, 40)) << arrow[0] << "," << arrow[1] << "," << arrow[2];
    // Inside the box near its lower left corner: cream.
    const auto cream = pixel(int(g.box.x + 10), int(g.box.y + g.box.height - 10));
    EXPECT_TRUE(near(cream, {246, 241, 231}, 12)) << cream[0] << "," << cream[1] << "," << cream[2];
    // Along the text's middle line some ink is the text's brown.
    int darkest = 255;
    for (int x = int(g.textX); x < int(g.textX + measured.width); ++x)
        darkest = std::min(darkest, pixel(x, int(g.textY + measured.height / 2))[1]);
    EXPECT_LT(darkest, 150);
    // Left of the box and above the arrow: the backdrop.
    EXPECT_LE(distance(pixel(int(g.box.x) - 6, int(g.box.y + g.box.height / 2)), kBackdrop), 3);
    EXPECT_LE(distance(pixel(int(g.box.x + 4), 4), kBackdrop), 3);
}

}  // namespace
