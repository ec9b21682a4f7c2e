#include <gtest/gtest.h>

#include <algorithm>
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

// For a driver without textures of every size the storage is rounded up to powers of two: the
// picture sits in its top-left corner, drawn through the fractions it covers, with its last column
// and row repeated beside it so that filtering at its edge blends in nothing undefined.
TEST(TextureTest, PowerOfTwoStorageHoldsThePictureInItsCorner) {
    struct Case {
        bool round;
        double storageWidth, storageHeight;
        size_t uploads;
    };
    const Case cases[] = {{false, 5, 3, 1}, {true, 8, 4, 3}};
    // Five by three RGB pixels, each byte its own index.
    std::vector<unsigned char> picture(5 * 3 * 3);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<unsigned char>(i);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.round);
        RecordingGlBackend gl;
        ofSetTexturesPowerOfTwo(c.round);
        ofTexture texture;
        ASSERT_EQ(texture.allocate(5, 3, GL_RGB), ofTexture::kAllocated);
        ofSetTexturesPowerOfTwo(false);
        texture.loadData(picture.data(), 5, 3, GL_RGB);
        EXPECT_EQ(gl.calls("texImage2D").at(0).args,
                  (std::vector<double>{GL_TEXTURE_2D, GL_RGB, c.storageWidth, c.storageHeight, GL_RGB}));
        EXPECT_EQ(texture.getWidth(), 5.0f);
        EXPECT_EQ(texture.getHeight(), 3.0f);

        const std::vector<RecordingGlBackend::Upload> uploads = gl.uploads();
        ASSERT_EQ(uploads.size(), c.uploads);
        EXPECT_EQ(uploads[0].bytes, picture);
        if (c.round) {
            // The column at x 5 repeats column 4; the row at y 3 repeats row 2 and its last pixel.
            EXPECT_EQ(uploads[1].x, 5);
            EXPECT_EQ(uploads[1].bytes, (std::vector<unsigned char>{12, 13, 14, 27, 28, 29, 42, 43, 44}));
            EXPECT_EQ(uploads[2].y, 3);
            EXPECT_EQ(uploads[2].width, 6);
            std::vector<unsigned char> row(picture.begin() + 30, picture.end());
            row.insert(row.end(), {42, 43, 44});
            EXPECT_EQ(uploads[2].bytes, row);
        }

        // The whole picture is drawn from the part of the storage it covers.
        texture.draw(0, 0, 50, 30);
        const auto draws = gl.draws();
        ASSERT_EQ(draws.size(), 1u);
        float maxS = 0.0f;
        float maxT = 0.0f;
        for (size_t i = 0; i + 1 < draws[0].texCoords.size(); i += 2) {
            maxS = std::max(maxS, draws[0].texCoords[i]);
            maxT = std::max(maxT, draws[0].texCoords[i + 1]);
        }
        EXPECT_FLOAT_EQ(maxS, static_cast<float>(5.0 / c.storageWidth));
        EXPECT_FLOAT_EQ(maxT, static_cast<float>(3.0 / c.storageHeight));
    }
}

}  // namespace
