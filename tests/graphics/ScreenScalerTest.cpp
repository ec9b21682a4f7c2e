/*
 * Checks how a design area is fitted into a window and how clip rectangles, scaled rectangles and
 * the colour reach GL. Most tests go through the fixture's fit(), which writes the window and
 * design sizes into the shared scaler and runs update(); conversions and clips then work from the
 * stored scale and offsets. What is sent to GL is read back from a recording backend, so many
 * expected values are arguments of recorded calls.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include <cmath>

#include "GraphicsTestSupport.h"
#include "RecordingGlBackend.h"
#include "graphics/ScreenScaler.h"
#include "kit/ClipState.h"

namespace {

class ScreenScalerTest : public ::testing::Test {
  protected:
    // The scaler is one shared instance, so sizes set by one test would reach the next.
    // ZeroSizesLeaveTheFitUntouched depends on starting with scale 1 and no design size.
    void SetUp() override { resetDrawingLayer(); }
    void TearDown() override { resetDrawingLayer(); }

    static ScreenScaler& fit(uint32_t sw, uint32_t sh, uint32_t dw, uint32_t dh, float content = 1.0f,
                             uint32_t alignment = 0x22) {
        ScreenScaler& s = ScreenScaler::instance();
        s.screenWidth = sw;
        s.screenHeight = sh;
        s.designWidth = dw;
        s.designHeight = dh;
        s.contentScale = content;
        s.alignment = alignment;
        // The fields above are only inputs: fitScale and the offsets are worked out here, so this
        // has to follow the last assignment.
        s.update();
        return s;
    }

    // As a fixture member it exists before SetUp() and until after TearDown(), so both resets run
    // while it is alive.
    RecordingGlBackend gl;
};

struct FitCase {
    uint32_t sw, sh, dw, dh;
    float content;
    uint32_t alignment;
    float fit;
    uint32_t offsetX, offsetY;
};

// The smaller size ratio wins, divided by the content scale: 1280/1024 is 1.25 and 720/768 is
// 0.9375, so the design covers 960 x 720 and 320 columns are spare. Centred, the offset is 160; at
// width 1281 half the rest is 160.5 and the fraction is dropped. The high digit of the alignment
// places the picture vertically: with 400 spare rows, 0x12 gives 0, 0x22 gives 200 and 0x32 gives
// 400.
TEST_F(ScreenScalerTest, FitScaleAndLetterboxOffsets) {
    const FitCase cases[] = {
        {1280, 720, 1024, 768, 1.0f, 0x22, 0.9375f, 160, 0},
        {1281, 720, 1024, 768, 1.0f, 0x22, 0.9375f, 160, 0},
        {1366, 768, 1024, 768, 1.0f, 0x22, 1.0f, 171, 0},
        {1024, 768, 1024, 768, 2.0f, 0x22, 0.5f, 0, 0},
        {1920, 1080, 1366, 768, 1.0f, 0x22, 1920.0f / 1366.0f, 0, 0},
        {1280, 720, 1024, 768, 1.0f, 0x11, 0.9375f, 0, 0},
        {1280, 720, 1024, 768, 1.0f, 0x33, 0.9375f, 320, 0},
        {800, 1000, 800, 600, 1.0f, 0x22, 1.0f, 0, 200},
        {800, 1000, 800, 600, 1.0f, 0x12, 1.0f, 0, 0},
        {800, 1000, 800, 600, 1.0f, 0x32, 1.0f, 0, 400},
    };
    for (const FitCase& c : cases) {
        ScreenScaler& s = fit(c.sw, c.sh, c.dw, c.dh, c.content, c.alignment);
        SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " on " << c.dw << "x" << c.dh << " align "
                                        << std::hex << c.alignment);
        EXPECT_FLOAT_EQ(s.fitScale, c.fit);
        EXPECT_EQ(s.offsetX, c.offsetX);
        EXPECT_EQ(s.offsetY, c.offsetY);
    }
}

TEST_F(ScreenScalerTest, ZeroSizesLeaveTheFitUntouched) {
    ScreenScaler& s = ScreenScaler::instance();
    s.screenWidth = 1280;
    s.screenHeight = 720;
    s.update();  // no design size yet
    EXPECT_EQ(s.fitScale, 1.0f);
    EXPECT_EQ(s.offsetX, 0u);

    fit(1280, 720, 1024, 768);
    // A minimised window reports 0 x 0: the last fit stays, so conversions stay finite.
    fit(0, 0, 1024, 768);
    EXPECT_FLOAT_EQ(s.fitScale, 0.9375f);
    EXPECT_EQ(s.offsetX, 160u);
    ofPoint p = s.screenToDesignPoint({10.0f, 10.0f});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(ScreenScalerTest, ConversionsBetweenWindowAndDesign) {
    ScreenScaler& s = fit(1280, 720, 1024, 768);
    // The offset comes off before the division: (640 - 160) / 0.9375 = 512 and 360 / 0.9375 = 384.
    // The z of 5 is dropped.
    ofPoint p = s.screenToDesignPoint({640.0f, 360.0f, 5.0f});
    EXPECT_FLOAT_EQ(p.x, 512.0f);
    EXPECT_FLOAT_EQ(p.y, 384.0f);
    EXPECT_EQ(p.z, 0.0f);

    ofRectangle r = s.designToScreenRect({0, 0, 100, 100});
    EXPECT_EQ(r, ofRectangle(160.0f, 0.0f, 93.75f, 93.75f));
    ofRectangle back = s.screenToDesignRect(r);
    EXPECT_FLOAT_EQ(back.x, 0.0f);
    EXPECT_FLOAT_EQ(back.width, 100.0f);

    // The fit scale is 0.5 here, but conversions multiply it by the content scale of 2, so design
    // and window coordinates agree.
    fit(1024, 768, 1024, 768, 2.0f);
    EXPECT_EQ(s.designToScreenRect({10, 20, 30, 40}), ofRectangle(10, 20, 30, 40));
}

TEST_F(ScreenScalerTest, ClipRectangleSetsTheFlippedScissorBox) {
    ScreenScaler& s = fit(1280, 720, 1024, 768);
    pushClipState();
    s.pushClipRect({0, 0, 100, 100});
    ofRectangle current;
    ASSERT_TRUE(getClipRect(current));
    EXPECT_EQ(current, ofRectangle(160.0f, 0.0f, 93.75f, 93.75f));
    auto scissors = gl.calls("scissor");
    ASSERT_EQ(scissors.size(), 1u);
    // GL counts rows from the bottom: 720 - (0 + 93.75) = 626.25. Position and size both lose
    // their fraction, giving 626 and 93.
    EXPECT_EQ(scissors[0].args, (std::vector<double>{160, 626, 93, 93}));
    EXPECT_EQ(gl.calls("enable").back().args[0], GL_SCISSOR_TEST);

    // The state saved before the clip had none active, so restoring it must switch the scissor
    // test off.
    popClipState();
    EXPECT_FALSE(getClipRect(current));
    EXPECT_EQ(gl.calls("disable").back().args[0], GL_SCISSOR_TEST);
}

// Rectangles that come out of degenerate transforms (a zero scale gives not-a-number corners)
// still give GL a box it accepts: no size below 0 and no coordinate from an unreadable number.
TEST_F(ScreenScalerTest, UnreadableOrNegativeClipRectanglesGiveAValidBox) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        ofRectangle rect;
        std::vector<double> box;
    };
    // The window height is 100. In the second row y is flipped with the height as given, 100 - (20
    // - 40) = 120, and only the size is raised to 0. In the third, 1e20 is far beyond an int and
    // is held at 1073741824.
    const Case cases[] = {
        {{nan, nan, nan, nan}, {0, 0, 0, 0}},
        {{10, 20, -30, -40}, {10, 120, 0, 0}},
        {{1e20f, 0, 1e20f, 50}, {1073741824, 50, 1073741824, 50}},
    };
    for (const Case& c : cases) {
        // Forgetting earlier calls lets each row expect exactly one scissor call.
        gl.reset();
        setClipRect(100.0f, c.rect);
        auto scissors = gl.calls("scissor");
        ASSERT_EQ(scissors.size(), 1u);
        EXPECT_EQ(scissors[0].args, c.box) << c.rect.x << " " << c.rect.width;
    }
    clearClipRect();
}

TEST_F(ScreenScalerTest, NestedClipsIntersect) {
    struct Case {
        ofRectangle inner;
        ofRectangle expected;
    };
    const Case cases[] = {
        {{50, 50, 100, 100}, {50, 50, 50, 50}},
        {{200, 200, 10, 10}, {0, 0, 0, 0}},     // disjoint
        {{100, 20, 30, 30}, {100, 20, 0, 30}},  // touching along the right edge
        {{20, 100, 30, 30}, {20, 100, 30, 0}},  // touching along the bottom edge
    };
    // Scale 1 without offsets keeps design and window numbers equal, so the table can be compared
    // directly.
    ScreenScaler& s = fit(1024, 768, 1024, 768);
    for (const Case& c : cases) {
        pushClipState();
        s.pushClipRect({0, 0, 100, 100});
        // Saves the outer clip, which the inner one is cut against: 50 to 150 within 0 to 100
        // leaves 50 to 100.
        pushClipState();
        s.pushClipRect(c.inner);
        ofRectangle current;
        ASSERT_TRUE(getClipRect(current));
        EXPECT_EQ(current, c.expected);
        popClipState();
        ASSERT_TRUE(getClipRect(current));
        EXPECT_EQ(current, ofRectangle(0, 0, 100, 100));  // the outer clip is applied again
        popClipState();
        EXPECT_FALSE(getClipRect(current));
    }
}

TEST_F(ScreenScalerTest, PopOnAnEmptyStackChangesNothing) {
    setClipRect(100.0f, {1, 2, 3, 4});
    // Drops the calls made by setting the clip, so the count below belongs to the pop alone.
    gl.reset();
    popClipState();
    EXPECT_EQ(gl.callCount(), 0u);
    EXPECT_TRUE(currentClipState().active);
}

TEST_F(ScreenScalerTest, ScaledRectangleIsDrawnInContentUnits) {
    ScreenScaler::instance().contentScale = 2.0f;
    // Position and size are both doubled: x runs from 20 to 20 + 60 = 80 and y from 40 to 40 + 80
    // = 120. Each corner carries a z of 0.
    drawScaledRect(10, 20, 30, 40);
    auto draws = gl.draws();
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].vertexSize, 3);
    // Strip corners: (x, y), (x + w, y), (x, y + h), (x + w, y + h).
    EXPECT_EQ(draws[0].positions, (std::vector<float>{20, 40, 0, 80, 40, 0, 20, 120, 0, 80, 120, 0}));
}

TEST_F(ScreenScalerTest, StyleStackRestoresTheColour) {
    ofSetColor(10, 20, 30, 40);
    ofPushStyle();
    ofSetColor(255, 0, 0);
    ofSetRectMode(OF_RECTMODE_CENTER);
    ofPopStyle();
    EXPECT_EQ(ofGetStyle().color, (ofColor{10, 20, 30, 40}));
    EXPECT_EQ(ofGetStyle().rectMode, OF_RECTMODE_CORNER);
    // The last colour GL receives must be the restored one, not the red set in between; otherwise
    // drawing would disagree with the stored style.
    auto colours = gl.calls("color4f");
    ASSERT_FALSE(colours.empty());
    EXPECT_FLOAT_EQ(float(colours.back().args[0]), 10 / 255.0f);
}

}  // namespace
