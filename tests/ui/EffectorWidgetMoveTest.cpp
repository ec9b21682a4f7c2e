#include <gtest/gtest.h>

#include "EffectorProbe.h"

#include <memory>
#include <string>

#include "UiTestSupport.h"
#include "foundation/XmlValues.h"
#include "ui/effects/EffectorWidgetMove.h"

namespace {

void step(Effector& effector, double dtMs) {
    stepEffector(effector, dtMs);
}

template <class T>
std::unique_ptr<T> loadedFrom(const std::string& xml) {
    return effectorFromXml<T>(xml);
}

#define EXPECT_AT(widget, px, py)                          \
    do {                                                   \
        EXPECT_NEAR((widget).getPosition().x, (px), 1e-3); \
        EXPECT_NEAR((widget).getPosition().y, (py), 1e-3); \
    } while (false)

class EffectorWidgetMoveTest : public ::testing::Test {
  protected:
    void SetUp() override { widget_.setRect({30, 40, 80, 40}); }

    Widget widget_;
};

TEST_F(EffectorWidgetMoveTest, TheModeLettersAdjustTheEndPointsOnTheFirstApply) {
    // The widget stands at (30, 40); the element gives from (10, 20) and to (100, 50).
    const struct {
        const char* mode;
        ofPoint start;
        ofPoint end;
    } cases[] = {
        {"ft", {10, 20}, {100, 50}},   // as given
        {"t", {30, 40}, {100, 50}},    // from the current place
        {"f", {10, 20}, {30, 40}},     // to the current place
        {"", {30, 40}, {30, 40}},      // both the current place
        {"fto", {10, 20}, {110, 70}},  // to is an offset from `from`
        {"to", {30, 40}, {130, 90}},   // an offset from the current place
        {"o", {30, 40}, {60, 80}},     // the end becomes the current place before the offset is added
        {"ftx", {10, 40}, {100, 40}},  // only x moves
        {"FTX", {10, 40}, {100, 40}},  // read in lower case
        {"x", {30, 40}, {30, 40}},     // nothing moves
        {"tox", {30, 40}, {130, 40}},  // an offset along x only
        {"fty", {30, 20}, {30, 50}},   // only y moves
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("mode \"") + c.mode + "\"");
        Widget target;
        target.setRect({30, 40, 80, 40});
        auto move = loadedFrom<EffectorWidgetMove>(
            std::string(R"(<EfxMove mode=")") + c.mode +
            R"(" from_x="10" from_y="20" to_x="100" to_y="50" duration="0.2"/>)");
        move->setTarget(&target);
        step(*move, 0);
        EXPECT_AT(target, c.start.x, c.start.y);
        step(*move, 100);
        EXPECT_AT(target, (c.start.x + c.end.x) / 2, (c.start.y + c.end.y) / 2);
        EXPECT_FALSE(move->isFinished());
        step(*move, 100);
        EXPECT_AT(target, c.end.x, c.end.y);
        EXPECT_TRUE(move->isFinished());
    }
}

TEST_F(EffectorWidgetMoveTest, RestartCapturesTheStartAgain) {
    auto move = loadedFrom<EffectorWidgetMove>(R"(<EfxMove mode="t" to_x="100" to_y="50" duration="0.2"/>)");
    move->setTarget(&widget_);
    step(*move, 200);
    EXPECT_AT(widget_, 100, 50);

    widget_.setPositionXY(0, 0);
    move->restart();
    step(*move, 0);
    EXPECT_AT(widget_, 0, 0);
    step(*move, 100);
    EXPECT_AT(widget_, 50, 25);
}

TEST_F(EffectorWidgetMoveTest, CreateToAndCreateByStartAtTheCurrentPlace) {
    auto to = EffectorWidgetMove::createTo(&widget_, {130, 90}, 0.1f, 0.2f, &easingFullArc);
    EXPECT_EQ(to->getTarget(), &widget_);
    EXPECT_DOUBLE_EQ(to->getDelay(), 100.0);
    EXPECT_DOUBLE_EQ(to->getDuration(), 200.0);
    step(*to, 100);
    EXPECT_AT(widget_, 30, 40);
    step(*to, 100);  // full arc is 0.5 at half time
    EXPECT_AT(widget_, 80, 65);
    step(*to, 100);
    EXPECT_AT(widget_, 130, 90);
    EXPECT_TRUE(to->isFinished());

    auto by = EffectorWidgetMove::createBy(&widget_, {10, -10}, 0.0f, 0.2f, nullptr);
    EXPECT_EQ(by->getEasing(), &easingLinear);
    step(*by, 50);
    EXPECT_AT(widget_, 132.5f, 87.5f);
    step(*by, 150);
    EXPECT_AT(widget_, 140, 80);
}

TEST_F(EffectorWidgetMoveTest, ReverseSwapsTheTwoPoints) {
    auto move = loadedFrom<EffectorWidgetMove>(
        R"(<EfxMove from_x="10" from_y="20" to_x="100" to_y="50" duration="0.1"/>)");
    move->setTarget(&widget_);
    move->reverse();
    step(*move, 0);
    EXPECT_AT(widget_, 100, 50);
    step(*move, 100);
    EXPECT_AT(widget_, 10, 20);
}

// The slide-ins place `from` just outside one edge of the window and end at the widget's own place.
TEST_F(EffectorWidgetMoveTest, SlideInsStartJustOutsideTheScreenEdge) {
    enum Edge { Left, Top, Bottom };
    const struct {
        const char* label;
        Edge edge;
        uint32_t windowWidth, windowHeight;  // the design is 800 x 600
        ofPoint parentAt;                    // the parent's place in a root at rootAt; none when z is -1
        ofPoint rootAt;
        ofPoint start;
    } cases[] = {
        {"left", Left, 800, 600, {0, 0, -1}, {}, {-80, 100}},
        {"top", Top, 800, 600, {0, 0, -1}, {}, {200, -40}},
        {"bottom", Bottom, 800, 600, {0, 0, -1}, {}, {200, 600}},
        // The screen's corner (0, 0) is (-50, -30) in the parent.
        {"left in a parent", Left, 800, 600, {50, 30}, {}, {-130, 100}},
        {"top in a parent", Top, 800, 600, {50, 30}, {}, {200, -70}},
        {"bottom in a parent", Bottom, 800, 600, {50, 30}, {}, {200, 570}},
        // The root is placed in design coordinates.
        {"left in a moved root", Left, 800, 600, {0, 0}, {10, 0}, {-90, 100}},
        // A wider window shows 100 design units more on each side; a taller one 150 above and below.
        {"left, wide window", Left, 1000, 600, {0, 0, -1}, {}, {-180, 100}},
        {"top, tall window", Top, 800, 900, {0, 0, -1}, {}, {200, -190}},
        {"bottom, tall window", Bottom, 800, 900, {0, 0, -1}, {}, {200, 750}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScalerScope scaler(800, 600, c.windowWidth, c.windowHeight);
        Widget root;
        Widget parent;
        Widget target;
        target.setRect({200, 100, 80, 40});
        if (c.parentAt.z != -1) {
            root.setPositionXY(c.rootAt.x, c.rootAt.y);
            parent.setPositionXY(c.parentAt.x, c.parentAt.y);
            root.addChild(&parent);
            parent.addChild(&target);
        }
        std::unique_ptr<EffectorWidgetMove> move;
        if (c.edge == Left) move = loadedFrom<EffectorWidgetMoveLeft>(R"(<move_left duration="0.2"/>)");
        if (c.edge == Top) move = loadedFrom<EffectorWidgetMoveTop>(R"(<EfxMove duration="0.2"/>)");
        if (c.edge == Bottom) move = loadedFrom<EffectorWidgetMoveBottom>(R"(<move_up duration="0.2"/>)");
        move->setTarget(&target);
        step(*move, 0);
        EXPECT_AT(target, c.start.x, c.start.y);
        step(*move, 200);
        EXPECT_AT(target, 200, 100);
        EXPECT_TRUE(move->isFinished());
    }
}

TEST_F(EffectorWidgetMoveTest, ASlideInReversedSlidesOut) {
    ScalerScope scaler(800, 600);
    EffectorWidgetMoveLeft slide;
    widget_.setRect({200, 100, 80, 40});
    slide.setTarget(&widget_);
    slide.reverse();
    step(slide, 0);
    EXPECT_AT(widget_, 200, 100);
    step(slide, slide.getDuration());
    EXPECT_AT(widget_, -80, 100);
}

TEST_F(EffectorWidgetMoveTest, ASineMoveWithALimitReturnsToItsRestPlaceAndFinishes) {
    // y only: two half swings a second, done once s * 2 passes 1.
    EffectorWidgetMoveSin swing({0, 2}, {0, 5}, {0, 1}, &widget_);
    step(swing, 250);
    EXPECT_AT(widget_, 30, 45);
    EXPECT_FALSE(swing.isFinished());
    step(swing, 250);  // exactly at the limit: not past it
    EXPECT_FALSE(swing.isFinished());
    step(swing, 50);
    EXPECT_AT(widget_, 30, 40);
    EXPECT_TRUE(swing.isFinished());

    widget_.setPositionXY(0, 0);
    step(swing, 100);  // finished: left alone
    EXPECT_AT(widget_, 0, 0);
}

TEST_F(EffectorWidgetMoveTest, ASineMoveKeepsItsRestPlaceAcrossRestart) {
    auto swing = loadedFrom<EffectorWidgetMoveSin>(R"(<EfxMoveSin speed_x="1" amp_x="10"/>)");
    swing->setTarget(&widget_);
    step(*swing, 500);
    EXPECT_AT(widget_, 40, 40);
    swing->restart();
    step(*swing, 0);
    EXPECT_AT(widget_, 30, 40);  // the first rest place, not where it stood at the restart
}

TEST_F(EffectorWidgetMoveTest, ASineRotationMarksTheMatrixOnlyWhenTheAngleChanges) {
    auto rock = loadedFrom<EffectorWidgetRotateSin>(R"(<EfxRotateSin speed="1" amp="10" original="90"/>)");
    rock->setTarget(&widget_);
    step(*rock, 500);
    EXPECT_NEAR(widget_.getTransform().getRotation(), 100.0f, 1e-3);
    widget_.getTransform().getMatrix();
    ASSERT_FALSE(widget_.getTransform().isDirty());
    step(*rock, 0);
    EXPECT_FALSE(widget_.getTransform().isDirty());
    step(*rock, 1000);
    EXPECT_NEAR(widget_.getTransform().getRotation(), 80.0f, 1e-3);
    EXPECT_TRUE(widget_.getTransform().isDirty());
    EXPECT_FALSE(rock->isFinished());
}

}  // namespace
