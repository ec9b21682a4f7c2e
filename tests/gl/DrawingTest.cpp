/*
 * Draws fills, clipped and scaled rectangles, images, a vertex buffer quad and an atlas page, and
 * compares single pixels of the window with the expected colours. Pixel positions count from the
 * top left, like the drawing coordinates. Flat colours and untouched ground are mostly compared
 * with tolerance 0, sampled pictures with the default one of near(). The ScreenScaler is a shared
 * instance, so the tests that use it set its screen and design sizes and call update() before
 * relying on it.
 */
#include "../graphics/ImageManagerSupport.h"
#include "GlTestSupport.h"
#include "graphics/ImageManager.h"
#include "graphics/OGLVertexBuffer.h"
#include "graphics/ScalingImage.h"
#include "graphics/ScreenScaler.h"
#include "kit/ClipState.h"
#include "kit/ofTexture.h"

namespace {

using DrawingTest = GlTest;

const std::array<int, 3> kBlack{0, 0, 0};
const std::array<int, 3> kRed{255, 0, 0};
const std::array<int, 3> kGreen{0, 255, 0};
const std::array<int, 3> kBlue{0, 0, 255};
const std::array<int, 3> kWhite{255, 255, 255};

TEST_F(DrawingTest, FlatFill) {
    ofSetColor(255, 0, 0);
    ofRect(10, 20, 50, 30);
    // The rectangle covers x 10 to 59 and y 20 to 49: the right and bottom edges, 10 + 50 and 20 +
    // 30, are exclusive. Pixels on both sides of the edges catch a shift by one.
    EXPECT_TRUE(near(pixel(10, 20), kRed, 0));
    EXPECT_TRUE(near(pixel(59, 49), kRed, 0));
    EXPECT_TRUE(near(pixel(60, 20), kBlack, 0));
    EXPECT_TRUE(near(pixel(10, 50), kBlack, 0));
    EXPECT_TRUE(near(pixel(9, 19), kBlack, 0));
}

TEST_F(DrawingTest, ClipRectangleLimitsDrawing) {
    ScreenScaler& s = ScreenScaler::instance();
    s.screenWidth = kWindowWidth;
    s.screenHeight = kWindowHeight;
    s.designWidth = kWindowWidth / 2;
    s.designHeight = kWindowHeight / 2;
    s.contentScale = 2.0f;  // one design unit is two pixels, the fit is 1.0
    s.update();
    ASSERT_FLOAT_EQ(s.fitScale, 1.0f);

    // The clip rectangle has no pop of its own here: popClipState() brings back the state saved by
    // this call, so the push must come first.
    pushClipState();
    s.pushClipRect({10, 10, 20, 15});  // window pixels (20, 20) to (60, 50)
    ofSetColor(0, 255, 0);
    // Fills the whole window, so that only the clip can keep pixels black.
    ofRect(0, 0, kWindowWidth, kWindowHeight);
    popClipState();
    ofSetColor(0, 0, 255);
    ofRect(100, 100, 10, 10);  // the clip is gone again

    EXPECT_TRUE(near(pixel(20, 20), kGreen, 0));
    EXPECT_TRUE(near(pixel(59, 49), kGreen, 0));
    EXPECT_TRUE(near(pixel(19, 20), kBlack, 0));
    EXPECT_TRUE(near(pixel(60, 49), kBlack, 0));
    EXPECT_TRUE(near(pixel(20, 50), kBlack, 0));
    EXPECT_TRUE(near(pixel(105, 105), kBlue, 0));
}

TEST_F(DrawingTest, LetterboxFromTheScreenScaler) {
    // A square design in a wide window: bars left and right.
    ScreenScaler& s = ScreenScaler::instance();
    s.screenWidth = kWindowWidth;
    s.screenHeight = kWindowHeight;
    s.designWidth = 100;
    s.designHeight = 100;
    s.update();
    // The 100 by 100 design grows to the window's height of 192, so it covers x 32 to 223 and
    // leaves a bar of 32 pixels on each side.
    ASSERT_EQ(s.offsetX, 32u);
    ASSERT_EQ(s.offsetY, 0u);
    // The frame transform: translate by the offsets, then scale by the fit.
    ofPushMatrix();
    // The offsets are window pixels, so the translation has to come before the scale; the other
    // way round they would be multiplied by the fit.
    ofTranslate(static_cast<float>(s.offsetX), static_cast<float>(s.offsetY));
    ofScale(s.fitScale, s.fitScale);
    drawScaledRect(0, 0, 100, 100);
    ofPopMatrix();

    EXPECT_TRUE(near(pixel(31, 96), kBlack, 0));
    EXPECT_TRUE(near(pixel(32, 0), kWhite, 0));
    EXPECT_TRUE(near(pixel(223, 191), kWhite, 0));
    EXPECT_TRUE(near(pixel(224, 96), kBlack, 0));
    // A touch in the right bar converts to beyond the design's right edge.
    EXPECT_GT(s.screenToDesignPoint({240, 96}).x, 100.0f);
}

// A red, green, blue and half-transparent white quarter each.
Rgba quadrants(int x, int y) {
    if (y < 2) return x < 2 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255};
    return x < 2 ? Rgba{0, 0, 255, 255} : Rgba{255, 255, 255, 128};
}

TEST_F(DrawingTest, TexturedQuadShowsThePictureInItsColours) {
    ScratchDir dir;
    writePng("quad.png", 4, 4, 32, quadrants);
    ScalingImage image;
    ASSERT_EQ(image.loadImage("quad", true), 0);
    ofEnableAlphaBlending();
    // Each of the 4 by 4 texels becomes 16 by 16 pixels. The pixels read below lie at the centres
    // of the corner texels, away from the borders where filtering could mix two quarters.
    image.draw(0, 0, 64, 64);
    ofDisableAlphaBlending();

    EXPECT_TRUE(near(pixel(8, 8), kRed));
    EXPECT_TRUE(near(pixel(56, 8), kGreen));
    EXPECT_TRUE(near(pixel(8, 56), kBlue));
    EXPECT_TRUE(near(pixel(56, 56), {128, 128, 128}));  // half white over black
    EXPECT_TRUE(near(pixel(70, 8), kBlack, 0));
}

TEST_F(DrawingTest, LostTextureIsRemadeAndDrawnAgain) {
    ScratchDir dir;
    writePng("quad.png", 4, 4, 32, quadrants);
    ScalingImage image;
    ASSERT_EQ(image.loadImage("quad", false), 0);
    // The texture is deleted behind the image's back, so the image still holds the old name and
    // has to find out in draw() that it is gone.
    GLuint name = image.getTextureReference().getTextureData().textureID;
    glDeleteTextures(1, &name);  // as when the context was replaced
    image.draw(0, 0, 64, 64);    // reloads, draws nothing
    EXPECT_TRUE(near(pixel(8, 8), kBlack, 0));
    // Only the second draw shows the picture: the call that finds the texture lost spends itself
    // on the reload, so a caller sees one frame without the image.
    image.draw(0, 0, 64, 64);
    EXPECT_TRUE(near(pixel(8, 8), kRed));
}

TEST_F(DrawingTest, CachedImagesDrawThroughTheVertexBuffer) {
    ScratchDir dir;
    writePng("resolution/A/quad.png", 4, 4, 32, quadrants);
    TestResolutionPaths paths;
    ImageManager manager(&paths);
    // The two refer to each other: the manager is built with the paths, so the way back can only
    // be set afterwards, and before the first getImage().
    paths.manager = &manager;
    manager.setResolutionInfo(0, {"A", 1.0f});
    ScalingImage* image = manager.getImage("quad");
    ASSERT_NE(image, nullptr);

    OGLVertexBuffer buffer(12);
    VertexQuad q;
    // Each row is x, y, u, v, in the order top left, top right, bottom left, bottom right. The
    // texture coordinates count texels of the 4 by 4 picture, not fractions from 0 to 1.
    const float corners[4][4] = {{100, 20, 0, 0}, {164, 20, 4, 0}, {100, 84, 0, 4}, {164, 84, 4, 4}};
    for (int i = 0; i < 4; ++i) {
        Vertex& v = q.vertices[i];
        v.x = corners[i][0];
        v.y = corners[i][1];
        v.u = corners[i][2];
        v.v = corners[i][3];
        // The vertex colour multiplies the texture's: red and green pass unchanged, while the blue
        // quarter, times 0, comes out black at (108, 76).
        v.r = 255;
        v.g = 255;
        v.b = 0;  // yellow tint: blue goes
        v.a = 255;
    }
    // The quad holds only a pointer to the image, so the image is released after flush() has drawn
    // with it.
    q.image = image;
    buffer.addQuad(q);
    buffer.flush();
    manager.releaseImage("quad");

    EXPECT_TRUE(near(pixel(108, 28), kRed));
    EXPECT_TRUE(near(pixel(156, 28), kGreen));
    EXPECT_TRUE(near(pixel(108, 76), kBlack));
    EXPECT_TRUE(near(pixel(99, 28), kBlack, 0));
}

// A glyph atlas page: luminance-alpha, filled a cell at a time, drawn in the current colour.
TEST_F(DrawingTest, LuminanceAlphaAtlasDrawsInTheCurrentColour) {
    ofTexture page;
    ASSERT_EQ(page.allocate(8, 8, GL_LUMINANCE_ALPHA), ofTexture::kAllocated);
    // Two bytes a pixel, luminance and alpha. Zeroing the whole page first makes the part outside
    // the cell transparent.
    std::vector<unsigned char> clear(8 * 8 * 2, 0);
    page.loadData(clear.data(), 8, 8, GL_LUMINANCE_ALPHA);
    std::vector<unsigned char> cell(4 * 4 * 2, 255);  // white, opaque
    // Fills columns 4 to 7 of rows 0 to 3. Drawn at 80 by 80, a texel is 10 pixels wide, so the
    // cell covers x 40 to 79 and y 0 to 39, with (60, 20) in its middle.
    page.loadSubData(cell.data(), 4, 0, 4, 4, GL_LUMINANCE_ALPHA);
    // Nearest sampling keeps the cell's edge sharp, so the colours can be compared exactly.
    page.setTextureMinMagFilter(GL_NEAREST, GL_NEAREST);

    ofEnableAlphaBlending();
    ofSetColor(0, 0, 255);
    page.draw(0, 0, 80, 80);
    ofDisableAlphaBlending();
    EXPECT_TRUE(near(pixel(60, 20), kBlue, 0));   // the cell
    EXPECT_TRUE(near(pixel(20, 20), kBlack, 0));  // transparent around it
    EXPECT_TRUE(near(pixel(60, 60), kBlack, 0));
}

}  // namespace
