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
        gl.reset();
    }
    void TearDown() override { resetDrawingLayer(); }

    std::vector<GLuint> drawnTextures() const {
        std::vector<GLuint> out;
        for (const auto& d : gl.draws()) out.push_back(d.boundTexture);
        return out;
    }
    GLuint name(const ofTexture& t) const { return t.getTextureData().textureID; }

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
    EXPECT_EQ(draws[0].count, 18);
    EXPECT_EQ(draws[0].boundTexture, name(a));
    EXPECT_EQ(draws[0].positions[2 * 6 * 3], 40.0f);  // the third quad's first corner
}

TEST_F(QuadBatchTest, AnotherTextureBetweenKeepsTheOrder) {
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
        {"colour", [] { ofSetColor(255, 0, 0); }},
        {"blend mode", [] { ofEnableBlendMode(OF_BLENDMODE_ADD); }},
        {"scissor", [] { setClipRect(100, ofRectangle(0, 0, 50, 50)); }},
        {"a flat fill", [] { ofRect(0, 0, 4, 4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetDrawingLayer();
        gl.reset();
        a.draw(0, 0, 10, 10);
        c.change();
        a.draw(20, 0, 10, 10);
        size_t textured = 0;
        for (const auto& d : gl.draws()) textured += d.boundTexture == name(a) ? 1 : 0;
        EXPECT_EQ(textured, 2u);
    }
    // The same colour set again changes nothing.
    resetDrawingLayer();
    gl.reset();
    a.draw(0, 0, 10, 10);
    ofSetColor(255, 255, 255);
    a.draw(20, 0, 10, 10);
    EXPECT_EQ(gl.draws().size(), 1u);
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
    const std::vector<float>& p = draws[0].positions;
    // Under the first quad's matrix (translate 100, 50) the second starts at 30 + 2 * (1, 2).
    EXPECT_FLOAT_EQ(p[6 * 3], 32.0f);
    EXPECT_FLOAT_EQ(p[6 * 3 + 1], 4.0f);
    EXPECT_FLOAT_EQ(p[6 * 3 + 3], 52.0f);  // its top-right corner: 10 wide, doubled
    // Drawn with the first quad's matrix loaded, and the current one restored after.
    const auto names = gl.callNames();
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
    const GLuint freed = name(a);
    a.clear();
    ASSERT_EQ(gl.draws().size(), 1u);
    EXPECT_EQ(gl.draws()[0].boundTexture, freed);
    const auto names = gl.callNames();
    const auto draw = std::find(names.begin(), names.end(), "drawArrays");
    const auto del = std::find(names.begin(), names.end(), "deleteTexture");
    EXPECT_LT(draw, del);
}

}  // namespace
