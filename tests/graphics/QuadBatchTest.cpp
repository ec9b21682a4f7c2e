/*
 * Pins down when textured quads may share one GL draw and when they must be drawn apart. The tests
 * draw through ofTexture, which queues quads, and then look at what reached RecordingGlBackend.
 * Reading its draws, calls or names flushes the queue, so no test has to flush by itself, but such
 * a read also ends the batch. SetUp clears the record after allocating the two textures, leaving
 * just the calls of the test body.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "RecordingGlBackend.h"
#include "kit/QuadBatch.h"
#include "kit/ofGraphics.h"
#include "kit/ofTexture.h"

namespace {

class QuadBatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetDrawingLayer();
        ASSERT_EQ(a.allocate(8, 8, GL_RGBA), ofTexture::kAllocated);
        ASSERT_EQ(b.allocate(8, 8, GL_RGBA), ofTexture::kAllocated);
        // Drops the allocation calls from the record; the texture names stay alive in the backend.
        gl.reset();
    }
    void TearDown() override { resetDrawingLayer(); }

    std::vector<GLuint> drawnTextures() const {
        std::vector<GLuint> out;
        for (const auto& d : gl.draws()) out.push_back(d.boundTexture);
        return out;
    }
    GLuint name(const ofTexture& t) const { return t.getTextureData().textureID; }

    // Declared before the textures, so it is installed when they are constructed and still exists
    // when they are destroyed.
    RecordingGlBackend gl;
    ofTexture a;
    ofTexture b;
};

TEST_F(QuadBatchTest, QuadsOfOneTextureInARowAreOneDraw) {
    a.draw(0, 0, 10, 10);
    a.draw(20, 0, 10, 10);
    a.draw(40, 0, 10, 10);
    const auto draws = gl.draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].mode, GLenum(GL_TRIANGLES));
    // Three quads of two triangles each: 3 * 6 vertices.
    EXPECT_EQ(draws[0].count, 18);
    EXPECT_EQ(draws[0].boundTexture, name(a));
    // Skips two quads of 6 vertices with 3 floats each, so index 36 is the x of the thirteenth
    // vertex.
    EXPECT_EQ(draws[0].positions[2 * 6 * 3], 40.0f);  // the third quad's first corner
}

TEST_F(QuadBatchTest, AnotherTextureBetweenKeepsTheOrder) {
    // The quad of b overlaps both quads of a in its corners' reach, from 5 to 15, so joining the
    // two would put one of them on the wrong side of it.
    a.draw(0, 0, 10, 10);
    b.draw(5, 5, 10, 10);
    a.draw(10, 10, 10, 10);
    EXPECT_EQ(drawnTextures(), (std::vector<GLuint>{name(a), name(b), name(a)}));
}

TEST_F(QuadBatchTest, StateChangesBetweenQuadsBreakTheBatch) {
    struct Case {
        const char* what;
        void (*change)();
    };
    const Case cases[] = {
        {"blend mode", [] { ofEnableBlendMode(OF_BLENDMODE_ADD); }},
        {"scissor", [] { setClipRect(100, ofRectangle(0, 0, 50, 50)); }},
        {"a flat fill", [] { ofRect(0, 0, 4, 4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the blend mode or clip set by the case before, so that each case starts from the
        // same state.
        resetDrawingLayer();
        gl.reset();
        a.draw(0, 0, 10, 10);
        c.change();
        a.draw(20, 0, 10, 10);
        size_t textured = 0;
        for (const auto& d : gl.draws()) textured += d.boundTexture == name(a) ? 1 : 0;
        // One draw would mean the quads had been joined across the change, and the first would
        // have been drawn under the wrong state.
        EXPECT_EQ(textured, 2u);
    }
}

// Each quad carries the colour it was queued in, so a colour change keeps the batch and still
// tints each quad as it was asked.
TEST_F(QuadBatchTest, QuadsOfOtherColoursJoinAndKeepTheirColours) {
    resetDrawingLayer();
    gl.reset();
    ofSetColor(255, 255, 255);
    a.draw(0, 0, 10, 10);
    ofSetColor(255, 0, 0, 128);
    a.draw(20, 0, 10, 10);
    const auto draws = gl.draws();
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].colours.size(), 6u * 2u * 4u);  // two quads of two triangles
    const std::vector<unsigned char> white{255, 255, 255, 255};
    const std::vector<unsigned char> red{255, 0, 0, 128};
    // The first vertex belongs to the first quad and the last vertex to the second, so these two
    // ends show both colours.
    EXPECT_EQ(std::vector<unsigned char>(draws[0].colours.begin(), draws[0].colours.begin() + 4), white);
    EXPECT_EQ(std::vector<unsigned char>(draws[0].colours.end() - 4, draws[0].colours.end()), red);
    // After the draw the draw colour is in force again.
    const auto colours = gl.calls("color4f");
    ASSERT_FALSE(colours.empty());
    // Green tells the colours apart: 0 for the red, 1 for the white.
    EXPECT_NEAR(colours.back().args[1], 0.0, 1e-6);
    EXPECT_NEAR(colours.back().args[3], 128.0 / 255.0, 1e-6);
}

TEST_F(QuadBatchTest, QuadsUnderOtherMatricesJoinInTheFirstOnesCoordinates) {
    ofPushMatrix();
    ofTranslate(100, 50);
    a.draw(0, 0, 10, 10);
    ofPushMatrix();
    ofTranslate(30, 0);
    ofScale(2, 2);
    a.draw(1, 2, 10, 10);
    ofPopMatrix();
    ofPopMatrix();
    const auto draws = gl.draws();
    ASSERT_EQ(draws.size(), 1u);
    // The first quad fills p[0] to p[17], so the second begins at 6 * 3 = 18.
    const std::vector<float>& p = draws[0].positions;
    // Under the first quad's matrix (translate 100, 50) the second starts at 30 + 2 * (1, 2).
    EXPECT_FLOAT_EQ(p[6 * 3], 32.0f);
    EXPECT_FLOAT_EQ(p[6 * 3 + 1], 4.0f);
    EXPECT_FLOAT_EQ(p[6 * 3 + 3], 52.0f);  // its top-right corner: 10 wide, doubled
    // Drawn with the first quad's matrix loaded, and the current one restored after.
    const auto names = gl.callNames();
    // Keeps matrix calls and draws alone, so that array and state calls in between do not shift
    // the positions checked below.
    std::vector<std::string> around;
    for (const std::string& n : names)
        if (n == "pushMatrix" || n == "loadIdentity" || n == "multMatrixf" || n == "drawArrays" ||
            n == "popMatrix")
            around.push_back(n);
    EXPECT_EQ(around.back(), "popMatrix");
    EXPECT_EQ(around[around.size() - 2], "drawArrays");
    EXPECT_EQ(around[around.size() - 3], "multMatrixf");
}

TEST_F(QuadBatchTest, AFreedTextureDrawsItsQueuedQuadsFirst) {
    a.draw(0, 0, 10, 10);
    // Taken before the clear, because the queued quad has to be drawn with this name.
    const GLuint freed = name(a);
    a.clear();
    ASSERT_EQ(gl.draws().size(), 1u);
    EXPECT_EQ(gl.draws()[0].boundTexture, freed);
    const auto names = gl.callNames();
    const auto draw = std::find(names.begin(), names.end(), "drawArrays");
    const auto del = std::find(names.begin(), names.end(), "deleteTexture");
    // The count above cannot prove the order, as reading the draws flushes the queue too; the
    // positions in the log can.
    EXPECT_LT(draw, del);
}

}  // namespace
