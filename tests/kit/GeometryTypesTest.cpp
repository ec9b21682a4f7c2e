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

TEST(OfRectangle, InsideIncludesTheBorder) {
    ofRectangle r(10, 20, 100, 50);
    EXPECT_TRUE(r.inside(10, 20));
    EXPECT_TRUE(r.inside(110, 70));
    EXPECT_FALSE(r.inside(9.9f, 30));
    EXPECT_FALSE(r.inside(50, 70.1f));
    EXPECT_EQ(r.getCenter(), ofPoint(60, 45));
}
