/*
 * Moves, zooms and turns a planet widget through its control and reads the result back from the
 * widget's position and transform. The control gives one target to a mover, a scaler and a
 * rotator. A change of zero length takes effect at once, while a timed one advances in
 * updateAll(), which the tests call with simulated milliseconds. The parallax layer is updated
 * separately and follows the planet's offset from the screen centre.
 */
#include <cmath>

#include "planet/PlanetControl.h"
#include "planet/PlanetWidget.h"
#include "planet/PlanetFixtures.h"

namespace planettest {
namespace {

// A planet of 200 x 200 on a 1366 x 768 screen.
class PlanetCameraTest : public PlanetTest {
  protected:
    void SetUp() override {
        PlanetTest::SetUp();
        // This size fixes the centre used in the numbers below: 1366 / 2 = 683 and 768 / 2 = 384.
        screen.setRect({0.0f, 0.0f, 1366.0f, 768.0f});
        planet.setRect({0.0f, 0.0f, 200.0f, 200.0f});
        // The planet needs its parent before attachAll(), which centres it on the screen.
        screen.addChild(&planet);
        control.setTarget(&planet);
        control.attachAll();
    }
    void TearDown() override {
        // The planet is a member declared after the screen and so is destroyed first. Taking it
        // off keeps the screen from holding a pointer to it by then.
        screen.removeChild(&planet);
        PlanetTest::TearDown();
    }
    ofPoint centre() { return control.getMover()->centre(); }
    // Steps whole frames: 500 ms give 50 steps of 10. The small tolerance keeps a rounding error
    // in the sum from adding one more, and a length that is no multiple of the frame is rounded
    // up.
    void run(double ms, double frame = 10.0) {
        for (double t = 0; t < ms - 1e-9; t += frame) control.updateAll(frame);
    }

    Widget screen{"screen"};
    Widget planet{"Planet"};
    PlanetControl control;
};

TEST(PlanetEasing, FormulasOfTheFourKinds) {
    // Kind 3 is a cosine curve: (1 - cos(0.25 * pi)) / 2 = 0.14645. A number outside the four
    // kinds, such as 7, leaves the progress as it is.
    struct Case {
        int easing;
        float progress, expected;
    } cases[] = {{0, 0.25f, 0.25f}, {1, 0.25f, 0.5f},       {2, 0.5f, 0.25f}, {3, 0.5f, 0.5f},
                 {3, 0.25f, 0.14645f}, {7, 0.4f, 0.4f}, {3, 1.0f, 1.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(PlanetMover::ease(c.easing, c.progress), c.expected, 1e-4f) << c.easing << " " << c.progress;
}

TEST(PlanetZoomLevels, ScaleForLevel) {
    // The slope differs on the two sides of 0: 1 + 0.25 * level below it and 1 + 0.75 * level
    // above, so -0.5 gives 0.875 and 0.5 gives 1.375. Levels outside -1 to 1 are clamped.
    struct Case {
        float level, scale;
    } cases[] = {{-1.0f, 0.75f}, {-0.5f, 0.875f}, {0.0f, 1.0f}, {0.5f, 1.375f}, {1.0f, 1.75f}, {3.0f, 1.75f}, {-9.0f, 0.75f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(PlanetScaler::scaleForLevel(c.level), c.scale) << c.level;
}

TEST_F(PlanetCameraTest, AttachingCentresAndZeroLengthMovesJumpAtOnce) {
    EXPECT_FLOAT_EQ(centre().x, 683.0f);
    EXPECT_FLOAT_EQ(centre().y, 384.0f);
    control.getMover()->moveTo({100.0f, 120.0f, 0.0f}, 0.0, PlanetMover::kCosine);
    EXPECT_FLOAT_EQ(centre().x, 100.0f);
    EXPECT_FLOAT_EQ(centre().y, 120.0f);
    EXPECT_FALSE(control.getMover()->isBusy());
}

TEST_F(PlanetCameraTest, ATimedMoveFollowsItsEasingAndEndsOnItsTarget) {
    control.getMover()->moveTo({783.0f, 384.0f, 0.0f}, 1000.0, PlanetMover::kSquare);
    run(500.0);
    // Half of the time squared is 0.25, so a quarter of the 100 units is covered.
    EXPECT_NEAR(centre().x, 683.0f + 100.0f * 0.25f, 0.01f);
    // One frame more than the 500 ms left, so rounding in the summed time cannot leave the move
    // unfinished.
    run(510.0);
    EXPECT_NEAR(centre().x, 783.0f, 0.01f);
    EXPECT_FALSE(control.getMover()->isBusy());
}

TEST_F(PlanetCameraTest, SettlingBringsTheCentreOntoTheAllowedCircle) {
    PlanetMover* mover = control.getMover();
    // R = 0.5 * min(1366 + 80, 768 + 80) * 1 = 424.
    EXPECT_FLOAT_EQ(mover->maxOffset(), 424.0f);
    mover->moveBy({1000.0f, 0.0f, 0.0f}, 0.0);
    EXPECT_FLOAT_EQ(centre().x, 1683.0f) << "a drag may leave the circle";
    mover->settle(0.5f);
    run(600.0);
    // The offset of 1000 shrinks to the radius of 424 along the same direction, so y does not
    // change.
    EXPECT_NEAR(centre().x, 683.0f + 424.0f, 0.01f);
    EXPECT_NEAR(centre().y, 384.0f, 0.01f);
    // The radius grows with the planet's scale: 424 * 1.5 = 636.
    planet.setScale(1.5f);
    EXPECT_FLOAT_EQ(mover->maxOffset(), 636.0f);
}

TEST_F(PlanetCameraTest, APendingSettleStartsAfterTheMoveAndAimsAtTheCircleOfThatMoment) {
    PlanetMover* mover = control.getMover();
    mover->moveTo({683.0f + 900.0f, 384.0f, 0.0f}, 1000.0, PlanetMover::kLinear);
    // A move is still running, so the settle waits as the pending tween instead of replacing it.
    mover->settle(0.5f);
    EXPECT_TRUE(mover->pendingTween().active);
    run(1000.0);
    EXPECT_NEAR(centre().x, 1583.0f, 0.5f);
    EXPECT_TRUE(mover->isBusy());
    run(600.0);
    EXPECT_NEAR(centre().x, 683.0f + 424.0f, 0.01f);
    EXPECT_FALSE(mover->isBusy());
}

TEST_F(PlanetCameraTest, ZoomClampsAndInterpolatesTheScaleInTime) {
    PlanetScaler* scaler = control.getScaler();
    scaler->zoomTo(1.6f, 0.0);
    EXPECT_FLOAT_EQ(scaler->level(), 1.0f);
    EXPECT_FLOAT_EQ(planet.getTransform().getScale().x, 1.75f);
    scaler->zoomTo(-3.0f, 0.0);
    EXPECT_FLOAT_EQ(scaler->level(), -1.0f);
    EXPECT_FLOAT_EQ(planet.getTransform().getScale().x, 0.75f);
    scaler->zoomTo(1.0f, 1000.0);
    run(500.0);
    // Scale and level run side by side: halfway from 0.75 to 1.75 is 1.25, and halfway from -1 to
    // 1 is 0. A resting level of 0 would have scale 1, so the scale is not worked out from the
    // level during the zoom.
    EXPECT_NEAR(planet.getTransform().getScale().x, 1.25f, 1e-4f);
    EXPECT_NEAR(scaler->level(), 0.0f, 1e-4f);
    run(510.0);
    EXPECT_FLOAT_EQ(scaler->level(), 1.0f);
    EXPECT_FALSE(scaler->isBusy());
    EXPECT_NEAR(planet.getTransform().getScale().x, 1.75f, 1e-4f);
}

TEST_F(PlanetCameraTest, TheShortArcFrom350To10PassesThroughZero) {
    planet.setRotation(350.0f);
    control.getRotate()->rotateTo(10.0f, 1000.0, false);
    for (int frame = 0; frame < 101; ++frame) {
        control.updateAll(10.0);
        const float angle = planet.getTransform().getRotation();
        // The short way covers 20 degrees across zero. Any angle between the two bands would mean
        // a turn through the other 340.
        EXPECT_TRUE(angle >= 349.99f || angle <= 10.01f) << angle;
    }
    EXPECT_NEAR(planet.getTransform().getRotation(), 10.0f, 0.01f);
    EXPECT_FALSE(control.getRotate()->isBusy());
}

TEST_F(PlanetCameraTest, ADecayingTurnCanGoBeyondAFullCircle) {
    control.getRotate()->rotateTo(400.0f, 1000.0, true);
    float turned = 0.0f;
    float last = planet.getTransform().getRotation();
    // The frame limit makes a turn that does not end fail the test instead of hanging it.
    for (int frame = 0; frame < 1000 && control.getRotate()->isBusy(); ++frame) {
        control.updateAll(10.0);
        float now = planet.getTransform().getRotation();
        float step = now - last;
        // The angle wraps at 360: from 355 to 5 the difference is -350, and adding 360 gives the
        // real step of 10. This holds as long as a frame turns less than half a circle.
        if (step < -180.0f) step += 360.0f;
        turned += step;
        last = now;
    }
    EXPECT_GT(turned, 360.0f);
    EXPECT_FALSE(control.getRotate()->isBusy());
}

TEST_F(PlanetCameraTest, LongDecayingTurnsEndOnceTheyHaveDiedAway) {
    for (double ms : {1500.0, 3000.0}) {
        control.getRotate()->rotateTo(90.0f, ms, true);
        int frames = 0;
        while (control.getRotate()->isBusy() && frames < 3000) {
            control.updateAll(16.0);
            ++frames;
        }
        EXPECT_FALSE(control.getRotate()->isBusy()) << ms;
        EXPECT_LT(frames, 3000) << ms;
    }
}

TEST_F(PlanetCameraTest, WithoutATargetEveryOperationIsIdle) {
    control.setTarget(nullptr);
    control.getMover()->settle(1.0f);
    control.getMover()->recentre(1.0f);
    control.getRotate()->rotateTo(90.0f, 1000.0, false);
    control.getScaler()->zoomTo(0.5f, 0.0);
    run(100.0);
    EXPECT_FALSE(control.getMover()->isBusy());
    EXPECT_FALSE(control.getRotate()->isBusy());
    // The planet is still on the screen but no longer the target, so the zoom must leave its scale
    // at 1.
    EXPECT_FLOAT_EQ(planet.getTransform().getScale().x, 1.0f);
}

TEST_F(PlanetCameraTest, ParallaxFollowsTheOffsetUpToItsFactor) {
    Widget layer("parallax_far");
    layer.setRect({0.0f, 0.0f, 1566.0f, 968.0f});  // overhang 100 on each side
    layer.setProperty("offset_factor", "0.5");
    layer.setProperty("rotate_factor", "2");
    PlanetParallax parallax;
    parallax.control = &control;
    parallax.init(&layer);
    EXPECT_FLOAT_EQ(parallax.rotateFactor, 1.0f) << "clamped into 0..1";
    EXPECT_FLOAT_EQ(layer.getTransform().getRotation(), 45.0f);
    parallax.update(16.0);
    // With the planet centred, the layer is centred too and sticks out by 100 on each side.
    EXPECT_FLOAT_EQ(layer.getPosition().x, -100.0f);
    EXPECT_FLOAT_EQ(layer.getPosition().y, -100.0f);
    // Far beyond the circle of radius 424. The share of the offset stops at 1, so the layer shifts
    // by 0.5 * 100 = 50 and its edge stays outside the screen.
    control.getMover()->moveBy({5000.0f, 0.0f, 0.0f}, 0.0);
    parallax.update(16.0);
    EXPECT_FLOAT_EQ(layer.getPosition().x, 0.5f * 100.0f - 100.0f);
    EXPECT_FLOAT_EQ(layer.getPosition().y, -100.0f);
    parallax.rotateBy(30.0f, 0.0, false);
    // With the factor clamped to 1, the full 30 degrees are added to the 45 the layer had after
    // init().
    EXPECT_FLOAT_EQ(layer.getTransform().getRotation(), 75.0f);
}

}  // namespace
}  // namespace planettest
