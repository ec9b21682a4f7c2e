/*
 * Steps the image effectors by hand and reads the rotation, position or scale they leave on a
 * target widget. Steps are in milliseconds while speeds are per second, so an expected value comes
 * from speed times step over 1000, or from a sine of the elapsed time. Where isFinished() is
 * checked it stays false, since these effectors have no end of their own. The last test runs all
 * five kinds without a target and with one that is destroyed between two steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "graphics/ScalingImage.h"
#include "ui/ImageWidgetSupport.h"
#include "ui/effects/EffectorImage.h"
#include "ui/widgets/JImage.h"

namespace {

void step(Effector& e, double ms) {
    double dt = ms;
    e.update(dt);
}

float rotationOf(const Widget& w) {
    return w.getTransform().getRotation();
}

TEST(EffectorImageRotateSpeed, TurnsAtItsSpeedAndWrapsIntoOneTurn) {
    struct Case {
        float start;
        float speed;
        double stepMs;
        float expected;
    };
    // The expected angle is start + speed x seconds, brought into the range from 0 up to but not
    // including 360. So 359 + 3 gives 2, 1 - 3 gives 358, 45 + 720 comes back to 45 after two
    // whole turns, and 30 + 450 = 480 gives 120.
    const Case cases[] = {
        {0, 90, 1000.0 / 30.0, 3},    {359, 90, 1000.0 / 30.0, 2}, {10, -90, 1000.0 / 30.0, 7},
        {1, -90, 1000.0 / 30.0, 358}, {0, 90, 1000, 90},           {45, 720, 1000, 45},
        {30, 90, 5000, 120},
    };
    for (const Case& c : cases) {
        Widget target;
        target.setRotation(c.start);
        EffectorImageRotateSpeed spin(&target, c.speed);
        spin.setDelay(10000);  // plays no part
        step(spin, c.stepMs);
        EXPECT_NEAR(rotationOf(target), c.expected, 1e-3) << c.start << " + " << c.speed << " x " << c.stepMs;
        EXPECT_GE(rotationOf(target), 0.0f);
        EXPECT_LT(rotationOf(target), 360.0f);
        EXPECT_FALSE(spin.isFinished());
    }

    // Thirty steps of a thirtieth of a second make a quarter turn.
    Widget target;
    EffectorImageRotateSpeed spin(&target, 90);
    // Each step adds 3 degrees to the angle left by the one before, so this also shows that small
    // steps add up without noticeable drift.
    for (int i = 0; i < 30; ++i) step(spin, 1000.0 / 30.0);
    EXPECT_NEAR(rotationOf(target), 90, 1e-3);
}

TEST(EffectorImageRotateSin, RocksAboutTheStartAngleAndHoldsWhileHidden) {
    struct Case {
        float start;
        float expected[4];  // after 0.5, 1, 1.5 and 2 s
    };
    // The angle is start + 10 x sin(pi x seconds) for a rate of 1, a full swing in two seconds. It
    // rocks about the start angle and not about 0, and is wrapped: 0 - 10 reads 350, and 355 + 10
    // reads 5.
    const Case cases[] = {{0, {10, 0, 350, 0}}, {20, {30, 20, 10, 20}}, {355, {5, 355, 345, 355}}};
    for (const Case& c : cases) {
        Widget target;
        target.setRotation(c.start);
        EffectorImageRotateSin rock(&target, 1, 10, {-1, -1, 0});
        for (int i = 0; i < 4; ++i) {
            step(rock, 500);
            const float angle = rotationOf(target);
            // 0 and 360 are the same angle.
            const float off = std::fmod(std::fabs(angle - c.expected[i]), 360.0f);
            // Takes the shorter way round the circle. An angle of 359.9999 against an expected 0
            // gives off = 359.9999, but 360 - off is only 0.0001.
            EXPECT_LT(std::min(off, 360.0f - off), 1e-3f) << c.start << " step " << i << ": " << angle;
            EXPECT_LT(angle, 360.0f);
        }
        EXPECT_FALSE(rock.isFinished());
    }

    Widget target;
    EffectorImageRotateSin rock(&target, 1, 10, {-1, -1, 0});
    step(rock, 500);
    EXPECT_NEAR(rotationOf(target), 10, 1e-3);
    target.setVisible(false);
    step(rock, 1000);  // at 1.5 s it would be 350
    EXPECT_NEAR(rotationOf(target), 10, 1e-3);
    target.setVisible(true);
    step(rock, 500);  // 2 s
    // Adding 1 moves the comparison away from the seam at 0 and 360: both 0.0001 and 359.9999 end
    // up close to 1.
    EXPECT_NEAR(std::fmod(rotationOf(target) + 1.0f, 360.0f), 1, 1e-3);
}

TEST(EffectorImageRotateSin, APivotWithBothCoordinatesSetBecomesTheCentre) {
    struct Case {
        ofPoint pivot;
        bool moves;
    };
    // A pivot counts as set when neither coordinate is negative, so the corner 0, 0 is a valid
    // one. A single negative coordinate, -1 or another value, leaves the automatic centre in
    // place.
    const Case cases[] = {{{5, 7, 0}, true}, {{0, 0, 0}, true}, {{-1, 7, 0}, false}, {{5, -2, 0}, false}};
    for (const Case& c : cases) {
        Widget target;
        target.setRect({0, 0, 40, 20});
        EffectorImageRotateSin rock(&target, 1, 10, c.pivot);
        step(rock, 100);
        const ofPoint& centre = target.getTransform().getCenter();
        if (c.moves) {
            EXPECT_FLOAT_EQ(centre.x, c.pivot.x);
            EXPECT_FLOAT_EQ(centre.y, c.pivot.y);
            EXPECT_FALSE(target.getTransform().hasAutomaticCenter());
        } else {
            EXPECT_TRUE(target.getTransform().hasAutomaticCenter()) << c.pivot.x << ", " << c.pivot.y;
        }
    }
}

TEST(EffectorImageMoveSpeed, MovesTheCornerAtItsVelocity) {
    Widget target;
    target.setRect({10, 20, 30, 30});
    EffectorImageMoveSpeed move(&target, {100, -50, 0});
    step(move, 500);
    // x is 10 + 100 x 0.5 = 60 and y is 20 - 50 x 0.5 = -5. The next 100 ms add 10 and -5 to that,
    // so the corner may move to negative coordinates.
    EXPECT_FLOAT_EQ(target.getRect().x, 60);
    EXPECT_FLOAT_EQ(target.getRect().y, -5);
    step(move, 100);
    EXPECT_FLOAT_EQ(target.getRect().x, 70);
    EXPECT_FLOAT_EQ(target.getRect().y, -10);
    // The transform's position has to follow the rectangle, not keep the old corner.
    EXPECT_FLOAT_EQ(target.getTransform().getPosition().x, 70);
    EXPECT_FALSE(move.isFinished());
}

class EffectorImageScaleSpeedTest : public ImageWidgetTest {};

TEST_F(EffectorImageScaleSpeedTest, GrowsByTheSpeedOverThePictureWidth) {
    picture("wide.png", 100, 30);
    picture("narrow.png", 25, 30);
    struct Case {
        const char* xml;
        float rate;
    };
    // The rate is the speed divided by the width of the picture: 50 / 100 = 0.5 and 50 / 25 = 2,
    // even though the second widget is 400 wide. A picture that cannot be found, or a widget that
    // shows none, gives 0 and the scale stays at 1.
    const Case cases[] = {
        {R"(<Image image="/wide.png"/>)", 0.5f},
        {R"(<Image image="/narrow.png" width="400" height="10"/>)", 2.0f},  // the picture's width counts
        {R"(<Image image="/none.png" width="100" height="10"/>)", 0.0f},
        {R"(<Widget width="100" height="10"/>)", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        auto target = make<Widget>(c.xml);
        ASSERT_NE(target, nullptr);
        target->refresh();
        EffectorImageScaleSpeed grow(target.get(), 50);
        // The rate is asked for before the first step, so the target needs its picture by the time
        // the effector is built.
        EXPECT_FLOAT_EQ(grow.getRate(), c.rate);
        step(grow, 1000);
        EXPECT_FLOAT_EQ(target->getTransform().getScale().x, 1.0f + c.rate);
        step(grow, 500);
        // Growth is linear in the total time, not compounded: after 1.5 s a rate of 2 gives 1 + 3
        // = 4. Reading x first and y now covers both axes.
        EXPECT_FLOAT_EQ(target->getTransform().getScale().y, 1.0f + 1.5f * c.rate);
        target->unloadResources();
    }

    // A picture without width gives no rate rather than an endless one.
    JImage flat;
    ScalingImage empty;
    flat.setImage(&empty);
    // Makes sure that the zero rate below comes from the picture's width and not from a missing
    // picture.
    ASSERT_NE(flat.getImage(), nullptr);
    EffectorImageScaleSpeed grow(&flat, 50);
    EXPECT_EQ(grow.getRate(), 0.0f);
    step(grow, 1000);
    EXPECT_FLOAT_EQ(flat.getTransform().getScale().x, 1.0f);
}

TEST(EffectorImageScaleSin, PulsesAboutFullSize) {
    Widget target;
    EffectorImageScaleSin pulse(&target, 2, 0.1f);
    // The scale is 1 + 0.1 x sin(2 x pi x seconds), since a rate of 2 makes one full pulse per
    // second. The fifth value shows the pulse starting over.
    const float expected[] = {1.1f, 1.0f, 0.9f, 1.0f, 1.1f};  // every quarter second
    for (float scale : expected) {
        step(pulse, 250);
        EXPECT_NEAR(target.getTransform().getScale().x, scale, 1e-5);
    }

    // The delay holds it at full size.
    Widget late;
    EffectorImageScaleSin delayed(&late, 2, 0.1f);
    delayed.setDelay(1000);
    step(delayed, 500);
    EXPECT_NEAR(late.getTransform().getScale().x, 1.0f, 1e-6);
    step(delayed, 750);
    // The sine starts when the delay ends: 1250 - 1000 = 250 ms, the first peak of the pulse.
    EXPECT_NEAR(late.getTransform().getScale().x, 1.1f, 1e-5);
    EXPECT_FALSE(delayed.isFinished());
}

TEST(EffectorImage, WithoutATargetTheyDoNothing) {
    // Wrapping the constructors in functions of one signature lets effectors with different
    // arguments go through the same checks.
    const std::function<std::unique_ptr<Effector>(Widget*)> makers[] = {
        [](Widget* w) { return std::make_unique<EffectorImageRotateSpeed>(w, 90); },
        [](Widget* w) {
            return std::make_unique<EffectorImageRotateSin>(w, 1, 10, ofPoint{3, 3, 0});
        },
        [](Widget* w) {
            return std::make_unique<EffectorImageMoveSpeed>(w, ofPoint{10, 10, 0});
        },
        [](Widget* w) { return std::make_unique<EffectorImageScaleSpeed>(w, 50); },
        [](Widget* w) { return std::make_unique<EffectorImageScaleSin>(w, 2, 0.1f); },
    };
    for (const auto& makeOne : makers) {
        // Refused at construction.
        std::unique_ptr<Effector> none = makeOne(nullptr);
        step(*none, 100);
        EXPECT_FALSE(none->isFinished());

        // A target destroyed under a running effector is not touched again.
        auto target = std::make_unique<Widget>();
        std::unique_ptr<Effector> orphan = makeOne(target.get());
        // This step runs with the widget alive, so the effector has already worked on it when the
        // widget is destroyed. The step after the reset must notice that the target is gone.
        step(*orphan, 100);
        target.reset();
        step(*orphan, 100);
        EXPECT_FALSE(orphan->isFinished());
    }
}

}  // namespace
