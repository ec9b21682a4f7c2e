/*
 * Samples a Catmull-Rom spline directly, then drives a widget along one with an effector. The
 * curve runs through its control points in the order they were added, and the parameter 0..1 is
 * shared equally among the segments, whatever their lengths. The effector passes its progress on
 * as that parameter, so equal times go to equal numbers of segments.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ui/effects/CatmullRomSpline.h"
#include "ui/effects/EffectorWidgetMove.h"

namespace {

CatmullRomSpline splineThrough(const std::vector<ofPoint>& points) {
    CatmullRomSpline spline;
    for (const ofPoint& p : points) spline.add(p);
    return spline;
}

TEST(CatmullRomSplineTest, PassesThroughEachControlPointAtTheSegmentBoundaries) {
    const std::vector<std::vector<ofPoint>> sets = {
        {{0, 0}, {100, 0}},
        {{0, 0}, {100, 0}, {100, 100}},
        {{-20, 5}, {40, 90}, {75, -30}, {10, 10}, {300, 200}},
    };
    for (const auto& points : sets) {
        const CatmullRomSpline spline = splineThrough(points);
        // n points make n - 1 segments, so point k sits at k / (n - 1): with three points at 0,
        // 0.5 and 1.
        const float segments = static_cast<float>(points.size() - 1);
        for (std::size_t k = 0; k < points.size(); ++k) {
            const ofPoint p = spline.sample(static_cast<float>(k) / segments);
            EXPECT_NEAR(p.x, points[k].x, 1e-3) << points.size() << " points, k " << k;
            EXPECT_NEAR(p.y, points[k].y, 1e-3) << points.size() << " points, k " << k;
        }
    }
}

TEST(CatmullRomSplineTest, EvenlySpacedPointsOnALineGiveEvenStepsInside) {
    // Inner segments of evenly spaced collinear points are straight and evenly paced.
    const CatmullRomSpline spline = splineThrough({{0, 0}, {10, 20}, {20, 40}, {30, 60}});
    // Four points make three segments, and 0.5 * 3 = 1.5 is the middle of the second, between (10,
    // 20) and (20, 40).
    const ofPoint middle = spline.sample(0.5f);
    EXPECT_NEAR(middle.x, 15.0f, 1e-4);
    EXPECT_NEAR(middle.y, 30.0f, 1e-4);
}

TEST(CatmullRomSplineTest, TheEndTangentsComeFromTheDoubledEndPoints) {
    // First segment of (0, 0), (10, 0), (20, 0) with (0, 0) counted twice, at u = 0.5:
    // 0.5 * (10 * 0.5 + (4 * 10 - 20) * 0.25 + (20 - 3 * 10) * 0.125) = 4.375. A mirrored end
    // point would give the straight 5.
    const CatmullRomSpline spline = splineThrough({{0, 0}, {10, 0}, {20, 0}});
    // Two segments here, so 0.25 is u = 0.5 in the first; 0.75 is its mirror image in the second.
    EXPECT_NEAR(spline.sample(0.25f).x, 4.375f, 1e-4);
    EXPECT_NEAR(spline.sample(0.75f).x, 20.0f - 4.375f, 1e-4);
}

TEST(CatmullRomSplineTest, ParametersOutsideTheRangeAndShortListsStayOnThePoints) {
    const CatmullRomSpline spline = splineThrough({{5, 6}, {50, 60}, {7, 8}});
    // The parameter is held to 0..1, so the curve is not extended beyond its end points.
    EXPECT_EQ(spline.sample(-1.0f), ofPoint(5, 6));
    EXPECT_EQ(spline.sample(2.0f), ofPoint(7, 8));
    // A single point is returned whatever the parameter, without its z of 9; an empty spline gives
    // a default point.
    EXPECT_EQ(splineThrough({{3, 4, 9}}).sample(0.4f), ofPoint(3, 4));
    EXPECT_EQ(CatmullRomSpline().sample(0.5f), ofPoint());
}

class EffectorWidgetSplineMoveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        widget_.setRect({30, 40, 10, 10});
        // Three points and 200 ms give 100 ms for each segment.
        for (const ofPoint& p : {ofPoint(0, 0), ofPoint(100, 0), ofPoint(100, 100)}) move_.addControlPoint(p);
        move_.setDuration(200);
        move_.setTarget(&widget_);
    }
    void step(double dtMs) { move_.update(dtMs); }

    Widget widget_;
    EffectorWidgetSplineMove move_;
};

TEST_F(EffectorWidgetSplineMoveTest, TheTargetFollowsTheCurveThroughThePoints) {
    // A step of no time still applies ratio 0, which takes the widget from (30, 40) to the first
    // point.
    step(0);
    EXPECT_EQ(widget_.getPosition(), ofPoint(0, 0));
    step(100);
    EXPECT_NEAR(widget_.getPosition().x, 100.0f, 1e-3);
    EXPECT_NEAR(widget_.getPosition().y, 0.0f, 1e-3);
    EXPECT_FALSE(move_.isFinished());
    step(100);
    EXPECT_NEAR(widget_.getPosition().x, 100.0f, 1e-3);
    EXPECT_NEAR(widget_.getPosition().y, 100.0f, 1e-3);
    EXPECT_TRUE(move_.isFinished());
}

TEST_F(EffectorWidgetSplineMoveTest, ItEndsOnTheEasedValueNotOnTheTime) {
    // Only a tenth of the duration passes, so the finish below cannot come from the clock.
    step(20);
    move_.finish();  // the end value ends it, although its time has not run out
    EXPECT_TRUE(move_.isFinished());
    EXPECT_NEAR(widget_.getPosition().y, 100.0f, 1e-3);
}

}  // namespace
