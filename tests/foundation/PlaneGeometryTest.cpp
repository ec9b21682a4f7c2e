/*
 * Pins down the numeric edge cases of the colour, angle, point and rectangle helpers. Most tests
 * walk a table of inputs and expected results, with the input streamed into the failure message.
 * Colours are compared exactly, while points and angles get a tolerance because they go through
 * float arithmetic.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/PlaneGeometry.h"

namespace {

void expectNear(const ofPoint& actual, const ofPoint& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

}  // namespace

// The fallback 0x12345678 is the result of no valid row, so it marks rejected text. Leading blanks
// and a sign are accepted, trailing characters are not: "-0x10" wraps to 0xFFFFFFF0, whereas "ff "
// is refused whole. Values too large for 32 bits end at 0xFFFFFFFF.
TEST(Color, Parse) {
    const struct {
        const char* text;
        uint32_t expected;
    } cases[] = {
        {"ff0000ff", 0xFF0000FFu}, {"0XFF0000FF", 0xFF0000FFu}, {"  ff", 0x000000FFu},
        {"-1", 0xFFFFFFFFu},       {"-0x10", 0xFFFFFFF0u},      {"123456789", 0xFFFFFFFFu},  // beyond 32 bits
        {"", 0x12345678u},         {"xyz", 0x12345678u},        {"ff0000fg", 0x12345678u},
        {"ff ", 0x12345678u},      {" ", 0x12345678u},          {"0x", 0x12345678u},
        {"+", 0x12345678u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseColor(c.text, 0x12345678u), c.expected) << '"' << c.text << '"';
}

// Each byte is interpolated by itself, without carrying into its neighbour. The factor is not
// clamped: from 0x00 to 0x10 at 2.0 gives 0x20.
TEST(Color, Lerp) {
    const struct {
        uint32_t a, b;
        float t;
        uint32_t expected;
    } cases[] = {
        {0x11223344u, 0xAABBCCDDu, 0.0f, 0x11223344u},
        {0x11223344u, 0xAABBCCDDu, 1.0f, 0xAABBCCDDu},
        {0xFF000000u, 0xFFFFFFFFu, 0.5f, 0xFF7F7F7Fu},
        {0xFFFFFFFFu, 0x00000000u, 0.5f, 0x7F7F7F7Fu},  // 127.5 truncated toward zero
        {0x00000000u, 0x00000010u, 2.0f, 0x00000020u},
        {0x00000000u, 0x000000FFu, 2.0f, 0x000000FEu},  // 510 kept to eight bits
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lerpColor(c.a, c.b, c.t), c.expected) << std::hex << c.a << " " << c.b << " " << c.t;
    }
    // Converting a float this large directly to an integer is undefined in C++, so the function
    // needs a defined path for it; the result is fixed at 0 here.
    EXPECT_EQ(lerpColor(0, 0xFFFFFFFFu, 1e30f), 0u);  // far outside [0, 1]: defined, not relied on
}

TEST(Angle, Normalize) {
    const struct {
        float in, out;
    } cases[] = {
        {0.0f, 0.0f},      {360.0f, 0.0f},   {-30.0f, 330.0f}, {725.0f, 5.0f}, {-360.0f, 0.0f},
        {-725.0f, 355.0f}, {359.5f, 359.5f}, {90.25f, 90.25f}, {-1e-6f, 0.0f}, {1080.0f, 0.0f},
    };
    for (const auto& c : cases) {
        // The function changes its argument in place, so it works on a copy of the constant table
        // entry.
        float a = c.in;
        normalizeAngle(a);
        EXPECT_NEAR(a, c.out, 1e-3f) << c.in;
        EXPECT_GE(a, 0.0f) << c.in;
        // The row -1e-6f guards this bound. Floats near 360 are about 3e-5 apart, so -1e-6f + 360
        // rounds to exactly 360, which must still become 0.
        EXPECT_LT(a, 360.0f) << c.in;
    }
}

TEST(Angle, VectorsAndAngles) {
    expectNear(angleToVector(0.0f), {1.0f, 0.0f, 0.0f}, "0");
    expectNear(angleToVector(90.0f), {0.0f, 1.0f, 0.0f}, "90");
    expectNear(angleToVector(-135.0f), {-std::sqrt(0.5f), -std::sqrt(0.5f), 0.0f}, "-135");

    EXPECT_NEAR(vectorAngle({0.0f, 2.0f}), 90.0f, 1e-4f);
    EXPECT_NEAR(vectorAngle({-1.0f, 0.0f}), 180.0f, 1e-4f);
    // Angles come back signed, -45 rather than 315.
    EXPECT_NEAR(vectorAngle({1.0f, -1.0f}), -45.0f, 1e-4f);
    EXPECT_NEAR(vectorAngle(angleToVector(37.0f)), 37.0f, 1e-4f);

    // The signed angle that turns b onto a.
    EXPECT_NEAR(angleBetween({0.0f, 1.0f}, {1.0f, 0.0f}), 90.0f, 1e-4f);
    // The first vector lies at 0 degrees and the second at 90, so the result is 0 - 90 = -90;
    // swapping the arguments flips the sign.
    EXPECT_NEAR(angleBetween({1.0f, 0.0f}, {0.0f, 1.0f}), -90.0f, 1e-4f);
    EXPECT_NEAR(angleBetween({2.0f, 2.0f}, {3.0f, 3.0f}), 0.0f, 1e-4f);
    // For opposite vectors 180 and -180 are equally right, so the sign is left open.
    EXPECT_NEAR(std::fabs(angleBetween({-1.0f, 0.0f}, {1.0f, 0.0f})), 180.0f, 1e-4f);
}

TEST(Geometry, LerpAndNormalizePoints) {
    // Only x and y are interpolated; z stays 5 from the first point instead of moving towards 99.
    expectNear(lerpPoint({0.0f, 10.0f, 5.0f}, {10.0f, 20.0f, 99.0f}, 0.25f), {2.5f, 12.5f, 5.0f}, "lerp");
    expectNear(lerpPoint({1.0f, 1.0f}, {3.0f, -1.0f}, 1.0f), {3.0f, -1.0f, 0.0f}, "lerp end");
    // The length uses x and y only: sqrt(9 + 16) = 5, giving 0.6 and -0.8, and z is set to 0.
    expectNear(normalizeVector({3.0f, -4.0f, 7.0f}), {0.6f, -0.8f, 0.0f}, "normalize");
    // The length in the plane is 0 here, so an unguarded division 0/0 would give NaN.
    const ofPoint zero = normalizeVector({0.0f, 0.0f, 1.0f});
    EXPECT_FALSE(std::isnan(zero.x) || std::isnan(zero.y));
}

TEST(Geometry, RectsOverlap) {
    const ofRectangle a(0.0f, 0.0f, 10.0f, 10.0f);
    const struct {
        ofRectangle b;
        bool expected;
    } cases[] = {
        {{5.0f, 5.0f, 10.0f, 10.0f}, true},   {{10.0f, 0.0f, 10.0f, 10.0f}, false},
        {{0.0f, 10.0f, 10.0f, 10.0f}, false}, {{-10.0f, -10.0f, 10.0f, 10.0f}, false},
        {{2.0f, 2.0f, 1.0f, 1.0f}, true},     {{9.9f, 9.9f, 1.0f, 1.0f}, true},
        {{20.0f, 2.0f, 5.0f, 5.0f}, false},   {{2.0f, 20.0f, 5.0f, 5.0f}, false},
        {{-5.0f, 3.0f, 30.0f, 1.0f}, true},
    };
    // Rectangles that merely share an edge or corner do not overlap. In the last row a strip
    // crosses the square with no corner of either inside the other, which a test of corners alone
    // would miss.
    for (const auto& c : cases) {
        EXPECT_EQ(rectsOverlap(a, c.b), c.expected)
            << c.b.x << "," << c.b.y << " " << c.b.width << "x" << c.b.height;
        EXPECT_EQ(rectsOverlap(c.b, a), c.expected) << "swapped";
    }
}

TEST(PlaneGeometry, FlipRectMirrorsEachAxisOnItsOwn) {
    const ofRectangle r(10, 20, 30, 40);
    EXPECT_EQ(flipRect(r, false, false), r);
    // The origin moves to the opposite edge and the size turns negative: x = 10 + 30 = 40, width
    // -30. The same area is covered, and a second flip gives 40 - 30 = 10 again.
    EXPECT_EQ(flipRect(r, true, false), ofRectangle(40, 20, -30, 40));
    EXPECT_EQ(flipRect(r, false, true), ofRectangle(10, 60, 30, -40));
    EXPECT_EQ(flipRect(r, true, true), ofRectangle(40, 60, -30, -40));
    EXPECT_EQ(flipRect(flipRect(r, true, true), true, true), r);
}
