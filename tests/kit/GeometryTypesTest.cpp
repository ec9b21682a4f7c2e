/*
 * Checks that the point operators work on x, y and z alike, and that a rectangle holds only points
 * strictly between its edges.
 */
#include <gtest/gtest.h>

#include "kit/ofRectangle.h"

TEST(OfPoint, ArithmeticKeepsAllThreeCoordinates) {
    ofPoint a(1, 2, 3);
    ofPoint b(4, 5, 6);
    EXPECT_EQ(a + b, ofPoint(5, 7, 9));
    EXPECT_EQ(b - a, ofPoint(3, 3, 3));
    EXPECT_EQ(a * 2.0f, ofPoint(2, 4, 6));
    EXPECT_EQ(b / 2.0f, ofPoint(2, 2.5f, 3));
    a += b;
    EXPECT_EQ(a, ofPoint(5, 7, 9));
}

TEST(OfRectangle, InsideIsStrictOnEveryEdge) {
    const ofRectangle square(0, 0, 10, 10);
    struct Case {
        float x, y;
        bool inside;
    };
    const Case cases[] = {{0, 5, false},  {10, 5, false},    {5, 10, false}, {5, 0, false},
                          {0.001f, 5, true}, {9.999f, 9.999f, true}, {5, 5, true},  {-1, 5, false}};
    for (const Case& c : cases) EXPECT_EQ(square.inside(c.x, c.y), c.inside) << c.x << "," << c.y;
    // This corner is off the origin, so it must count: the centre is 10 + 100 / 2 = 60 and 20 + 50
    // / 2 = 45.
    const ofRectangle r(10, 20, 100, 50);
    EXPECT_FALSE(r.inside(10, 20));
    EXPECT_TRUE(r.inside(60, 45));
    EXPECT_EQ(r.getCenter(), ofPoint(60, 45));
}
