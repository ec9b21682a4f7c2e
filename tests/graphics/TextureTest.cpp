#include <gtest/gtest.h>

#include <vector>

#include "RecordingGlBackend.h"
#include "kit/ofTexture.h"

namespace {

// What a glyph atlas does: one luminance-alpha page, filled a cell at a time.
TEST(TextureTest, AtlasPageIsFilledByParts) {
    RecordingGlBackend gl;
    ofTexture page;
    ASSERT_EQ(page.allocate(16, 8, GL_LUMINANCE_ALPHA), ofTexture::kAllocated);
    auto allocations = gl.calls("texImage2D");
    ASSERT_EQ(allocations.size(), 1u);
    EXPECT_EQ(allocations[0].args,
              (std::vector<double>{GL_TEXTURE_2D, GL_LUMINANCE_ALPHA, 16, 8, GL_LUMINANCE_ALPHA}));

    std::vector<unsigned char> cell(4 * 2 * 2);
    for (size_t i = 0; i < cell.size(); ++i) cell[i] = static_cast<unsigned char>(i);
    page.loadSubData(cell.data(), 3, 5, 4, 2, GL_LUMINANCE_ALPHA);
    // Past the right edge: only the columns inside are sent, rows keep their full length.
    page.loadSubData(cell.data(), 14, 0, 4, 2, GL_LUMINANCE_ALPHA);
    page.loadSubData(cell.data(), 16, 0, 4, 2, GL_LUMINANCE_ALPHA);  // wholly outside: nothing
    auto uploads = gl.uploads();
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[0].x, 3);
    EXPECT_EQ(uploads[0].y, 5);
    EXPECT_EQ(uploads[0].bytes, cell);
    EXPECT_EQ(uploads[1].width, 2);
    EXPECT_EQ(uploads[1].bytes, (std::vector<unsigned char>{0, 1, 2, 3, 8, 9, 10, 11}));
    EXPECT_EQ(page.getWidth(), 16.0f);  // a part does not change the image size

    page.clear();
    EXPECT_FALSE(page.bAllocated());
    EXPECT_EQ(gl.liveTextures(), 0u);
}

TEST(TextureTest, AllocationAnswers) {
    RecordingGlBackend gl;
    ofTexture texture;
    EXPECT_EQ(texture.allocate(0, 4, GL_RGBA), ofTexture::kRefused);
    gl.failNextAllocations({GL_OUT_OF_MEMORY, GL_INVALID_VALUE});
    EXPECT_EQ(texture.allocate(4, 4, GL_RGBA), ofTexture::kOutOfMemory);
    EXPECT_EQ(texture.allocate(4, 4, GL_RGBA), ofTexture::kRefused);
    EXPECT_FALSE(texture.bAllocated());
    EXPECT_EQ(gl.liveTextures(), 0u);
    EXPECT_EQ(texture.allocate(4, 4, GL_ALPHA), ofTexture::kAllocated);
    EXPECT_TRUE(texture.isValid());
    gl.loseAllTextures();
    EXPECT_FALSE(texture.isValid());
}

TEST(TextureTest, AnchorsShiftTheDrawnRectangle) {
    RecordingGlBackend gl;
    ofTexture texture;
    ASSERT_EQ(texture.allocate(10, 10, GL_RGBA), ofTexture::kAllocated);
    texture.setAnchorPercent(0.5f, 0.5f);
    texture.draw(100, 100, 40, 20);
    texture.setAnchorPoint(5, 0);
    texture.draw(100, 100, 40, 20);
    // One texture twice in a row: one draw of two quads, two triangles each.
    auto draws = gl.draws();
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].count, 12);
    const std::vector<float>& p = draws[0].positions;
    EXPECT_EQ(p[0], 80.0f);
    EXPECT_EQ(p[1], 90.0f);
    EXPECT_EQ(p[6 * 3], 95.0f);
    EXPECT_EQ(p[6 * 3 + 1], 100.0f);
}

}  // namespace
