/*
 * Tests two timed effects, a flash that fades over an area and a flight that moves two elements
 * along curves to the middle of an area. Each effect is advanced by hand with step, so elapsed
 * time is exact, and is then judged by its own state, by the elements it moves or by the calls a
 * recording GL backend collected. The flight's curves depend on the shared random generator, which
 * has to be seeded before the effect is constructed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/RecordingGlBackend.h"
#include "kit/ofGraphics.h"
#include "ui/UiTestSupport.h"
#include "ui/effects/EffectorGroup.h"
#include "ui/effects/ElementsReactionEffector.h"

namespace {

// The local copy gives update a variable of its own, so callers can pass plain numbers.
void step(Effector& e, double ms) {
    double dt = ms;
    e.update(dt);
}

// Evaluates the point once, and the do-while makes the macro a single statement that also works in
// an unbraced if. Being a macro, it reports failures at the line of the test.
#define EXPECT_POINT_NEAR(actual, ex, ey) \
    do {                                  \
        const ofPoint p_ = (actual);      \
        EXPECT_NEAR(p_.x, (ex), 1e-3);    \
        EXPECT_NEAR(p_.y, (ey), 1e-3);    \
    } while (false)

class ReactionEffectorTest : public ::testing::Test {
  protected:
    // Resetting before and after each test keeps drawing state from leaking in from an earlier
    // test or out to a later one.
    void SetUp() override { resetDrawingLayer(); }
    void TearDown() override { resetDrawingLayer(); }

    // The alpha (0 to 255) of the colour in force at each draw since the last reset, and the last
    // colour set at all.
    std::vector<int> alphasAtDraws() const {
        std::vector<int> out;
        // The call names give the order but no arguments, so the n-th "color4f" name is paired
        // with the n-th entry of this list.
        const std::vector<RecordingGlBackend::Call> colours = gl.calls("color4f");
        size_t next = 0;
        // A draw made before any colour is set yields a negative number, which cannot be mistaken
        // for a real alpha.
        double alpha = -1;
        for (const std::string& name : gl.callNames()) {
            if (name == "color4f") alpha = colours[next++].args[3];
            // Adding 0.5 rounds to the nearest step, so 127 / 255 comes back as 127 despite
            // floating-point error.
            if (name == "drawArrays") out.push_back(static_cast<int>(alpha * 255.0 + 0.5));
        }
        return out;
    }

    RecordingGlBackend gl;
};

// Counts the times its own picture was drawn.
class Element : public Widget {
  public:
    explicit Element(const ofRectangle& rect) { setRect(rect); }
    void drawSelf() override { ++drawn; }
    int drawn = 0;
};

TEST_F(ReactionEffectorTest, FlashFadesFromOpaqueToClear) {
    ScalerScope scaler{1024, 768};
    struct Case {
        double stepMs;
        int alpha;
        bool finished;
    };
    // A 1000 ms flash at 0, 0.5 and 1.
    const Case cases[] = {{0, 255, false}, {500, 127, false}, {500, 0, true}};
    // One flash serves all the rows, so the steps add up to 0, 500 and 1000 ms. Half of 255 is
    // 127.5 and the expected 127 shows that the flash drops the fraction, since the helper would
    // have rounded it up to 128.
    FlashEffector flash(1000, {0, 0, 100, 100});
    for (const Case& c : cases) {
        step(flash, c.stepMs);
        gl.reset();
        flash.draw();
        EXPECT_EQ(alphasAtDraws(), std::vector<int>{c.alpha}) << flash.getLevel();
        EXPECT_EQ(flash.isFinished(), c.finished) << flash.getLevel();
        // Drawing leaves opaque white behind.
        const std::vector<RecordingGlBackend::Call> colours = gl.calls("color4f");
        ASSERT_FALSE(colours.empty());
        EXPECT_EQ(colours.back().args, (std::vector<double>{1, 1, 1, 1}));
    }
}

TEST_F(ReactionEffectorTest, OnlyAnAreaOfFourNegativeValuesBecomesTheScreen) {
    // A 2048 x 1536 window shows the 1024 x 768 design area at twice its size.
    ScalerScope scaler{1024, 768, 2048, 1536};
    struct Case {
        ofRectangle area;
        ofRectangle expected;
    };
    // A single value of zero or more keeps the area as given, even when the other three are
    // negative. The replacement is the 1024 x 768 design size and not the window's 2048 x 1536,
    // and the vertices below are in the same units.
    const Case cases[] = {
        {{-1, -1, -1, -1}, {0, 0, 1024, 768}}, {{-5, -2, -3, -8}, {0, 0, 1024, 768}},
        {{0, 0, 100, 100}, {0, 0, 100, 100}},  {{-1, -1, 100, -1}, {-1, -1, 100, -1}},
        {{-1, -1, -1, 0}, {-1, -1, -1, 0}},    {{10, -1, -1, -1}, {10, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        FlashEffector flash(500, c.area);
        step(flash, 100);
        EXPECT_EQ(flash.getArea(), c.expected)
            << c.area.x << " " << c.area.y << " " << c.area.width << " " << c.area.height;
        gl.reset();
        flash.draw();
        const std::vector<RecordingGlBackend::Draw> draws = gl.draws();
        ASSERT_EQ(draws.size(), 1u);
        ASSERT_EQ(draws[0].positions.size(), 12u);
        EXPECT_FLOAT_EQ(draws[0].positions[0], c.expected.x);
        EXPECT_FLOAT_EQ(draws[0].positions[1], c.expected.y);
        EXPECT_FLOAT_EQ(draws[0].positions[9], c.expected.x + c.expected.width);
        EXPECT_FLOAT_EQ(draws[0].positions[10], c.expected.y + c.expected.height);
    }
}

TEST_F(ReactionEffectorTest, ElementsFlyFromTheirCentresToTheMiddleOfTheArea) {
    const ofRectangle area(100, 100, 200, 100);
    // The swing points are random, so several seeds check that they stay inside the area.
    for (unsigned seed : {1u, 99u, 31337u}) {
        SCOPED_TRACE(seed);
        zentriSeed(seed);
        Element first({10, 20, 40, 40});
        Element second({300, 400, 60, 20});
        ElementsReactionEffector flight(800, &first, &second, area);
        EXPECT_EQ(flight.getDelay(), 0.0);
        EXPECT_EQ(flight.getEasing(), &easingLinear);

        const CatmullRomSpline* paths[] = {&flight.getFirstPath(), &flight.getSecondPath()};
        // Centres of the two rectangles: 10 + 40 / 2 = 30 and 20 + 40 / 2 = 40 for the first, 300
        // + 30 and 400 + 10 for the second.
        const ofPoint centres[] = {{30, 40, 0}, {330, 410, 0}};
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(paths[i]->size(), 3u);
            EXPECT_EQ(paths[i]->sample(0), centres[i]);
            // The middle of the area: 100 + 200 / 2 = 200 and 100 + 100 / 2 = 150.
            EXPECT_POINT_NEAR(paths[i]->sample(1), 200, 150);
            // The curve swings through a point inside the area half-way.
            const ofPoint swing = paths[i]->sample(0.5f);
            EXPECT_GE(swing.x, 100);
            EXPECT_LT(swing.x, 300);
            EXPECT_GE(swing.y, 100);
            EXPECT_LT(swing.y, 200);
        }
        // Each element gets a swing point of its own, so the two do not share a curve.
        EXPECT_FALSE(flight.getFirstPath().sample(0.5f) == flight.getSecondPath().sample(0.5f));

        step(flight, 0);
        EXPECT_EQ(first.getPosition(), centres[0]);
        EXPECT_EQ(second.getPosition(), centres[1]);
        // With linear easing and no delay, 400 of 800 ms is exactly half-way along the path.
        step(flight, 400);
        EXPECT_EQ(first.getPosition(), flight.getFirstPath().sample(0.5f));
        EXPECT_FALSE(flight.isFinished());
        step(flight, 400);
        EXPECT_POINT_NEAR(first.getPosition(), 200, 150);
        EXPECT_POINT_NEAR(second.getPosition(), 200, 150);
        EXPECT_TRUE(flight.isFinished());
    }

    // The same seed draws the same swing points.
    Element a({0, 0, 10, 10});
    zentriSeed(5);
    ElementsReactionEffector once(100, &a, &a, area);
    // Seeding again is essential: the first construction has already used up random numbers, so
    // the second would otherwise get other swing points.
    zentriSeed(5);
    ElementsReactionEffector twice(100, &a, &a, area);
    EXPECT_EQ(once.getSecondPath().sample(0.5f), twice.getSecondPath().sample(0.5f));
}

TEST_F(ReactionEffectorTest, TheFlightDrawsBothElementsThroughItsGroup) {
    Element first({0, 0, 10, 10});
    Element second({50, 0, 10, 10});
    EffectorGroup group;
    auto* flight = new ElementsReactionEffector(500, &first, &second, {0, 0, 100, 100});
    group.add(flight, true);
    // Drawn without any update first: the elements appear even before the flight has moved them.
    group.draw();
    EXPECT_EQ(first.drawn, 1);
    EXPECT_EQ(second.drawn, 1);

    // A missing element is skipped.
    Element only({0, 0, 10, 10});
    ElementsReactionEffector half(500, &only, nullptr, {0, 0, 100, 100});
    // The whole 500 ms in one step takes the remaining element straight to the middle, (50, 50);
    // both update and draw must cope with the null second element.
    step(half, 500);
    half.draw();
    EXPECT_EQ(only.drawn, 1);
    EXPECT_POINT_NEAR(only.getPosition(), 50, 50);
    EXPECT_TRUE(half.isFinished());
}

}  // namespace
