/*
 * Drives the widget effectors one step at a time and checks what they leave on a Widget: its
 * alpha, its rectangle or its visibility. A test builds an effector in code or from a line of XML,
 * binds it with setTarget or the constructor, then advances it through step, whose unit is
 * milliseconds. The fixture's widget starts at (10, 20, 100, 50), and its log collects what the
 * recording delegate hears. The last test runs one reverse check over a table of effectors, each
 * on a widget of its own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "EffectorProbe.h"
#include "foundation/XmlValues.h"
#include "ui/effects/EffectorWidget.h"

namespace {

// One alpha step of the widget's colour byte.
constexpr float kAlphaStep = 1.0f / 255.0f;

void step(Effector& effector, double dtMs) {
    stepEffector(effector, dtMs);
}

template <class T>
std::unique_ptr<T> loadedFrom(const std::string& xml) {
    return effectorFromXml<T>(xml);
}

class EffectorWidgetTest : public ::testing::Test {
  protected:
    void SetUp() override { widget_.setRect({10, 20, 100, 50}); }

    Widget widget_;
    // Declared before the delegate that holds its address: members are destroyed in reverse order,
    // so the log outlives the delegate.
    EffectorLog log_;
    RecordingDelegate delegate_{&log_};
};

TEST_F(EffectorWidgetTest, TheAlphaConstructorTakesSecondsAndBindsTheTarget) {
    // The first number is the delay in seconds and the last the end alpha; the duration and the
    // start alpha are both 0.2.
    EffectorWidgetAlpha fade(&widget_, 0.1f, 0.2f, 0.2f, 0.6f);
    fade.setDelegate(&delegate_);
    EXPECT_EQ(fade.getTarget(), &widget_);
    EXPECT_DOUBLE_EQ(fade.getDelay(), 100.0);
    EXPECT_DOUBLE_EQ(fade.getDuration(), 200.0);

    step(fade, 50);  // the delay runs
    EXPECT_FLOAT_EQ(widget_.getAlpha(), 1.0f);
    // Uses up the delay exactly, so the widget takes the start value with no progress yet. Another
    // 100 of the 200 ms then give 0.2 + 0.5 * (0.6 - 0.2) = 0.4.
    step(fade, 50);
    EXPECT_NEAR(widget_.getAlpha(), 0.2f, kAlphaStep);
    step(fade, 100);
    EXPECT_NEAR(widget_.getAlpha(), 0.4f, kAlphaStep);
    EXPECT_FALSE(fade.isFinished());
    step(fade, 100);
    EXPECT_NEAR(widget_.getAlpha(), 0.6f, kAlphaStep);
    EXPECT_TRUE(fade.isFinished());
    EXPECT_EQ(log_.events, std::vector<std::string>{"delegate "});
}

TEST_F(EffectorWidgetTest, AnUnloadedAlphaFadesFromZeroToOne) {
    EffectorWidgetAlpha fade;
    fade.setTarget(&widget_);
    fade.setDuration(200);
    // A step of zero still applies the start value, which shows the default start of 0 before any
    // time has passed.
    step(fade, 0);
    EXPECT_FLOAT_EQ(widget_.getAlpha(), 0.0f);
    step(fade, 200);
    EXPECT_FLOAT_EQ(widget_.getAlpha(), 1.0f);
}

TEST_F(EffectorWidgetTest, TheAlphaWaveDipsAndThenEndsOnTo) {
    auto wave =
        loadedFrom<EffectorWidgetAlphaAmp>(R"(<EfxAlphaAmp from="1" to="0.2" amp="0.5" duration="0.4"/>)");
    wave->setTarget(&widget_);
    step(*wave, 100);
    // The dip is half a sine wave, amp deep: at 100 of 400 ms it is sin(45 degrees), so alpha is
    // about 0.646. At half time the sine is 1 and alpha is 1 - 0.5.
    EXPECT_NEAR(widget_.getAlpha(), 1.0f - 0.5f * 0.70710678f, kAlphaStep);
    step(*wave, 100);
    EXPECT_NEAR(widget_.getAlpha(), 0.5f, kAlphaStep);
    step(*wave, 199);
    EXPECT_GT(widget_.getAlpha(), 0.95f);  // back near from
    EXPECT_FALSE(wave->isFinished());
    // The end value plays no part in the wave until the run finishes, so this last millisecond
    // makes alpha jump from about 0.996 to 0.2.
    step(*wave, 1);
    EXPECT_NEAR(widget_.getAlpha(), 0.2f, kAlphaStep);
    EXPECT_TRUE(wave->isFinished());
}

TEST_F(EffectorWidgetTest, SetVisibleActsOnceTheDelayHasPassedAndFinishesAtOnce) {
    widget_.setVisible(false);
    EffectorWidgetSetVisible show;  // shows unless loaded otherwise
    show.setTarget(&widget_);
    show.setDelay(100);
    step(show, 60);
    EXPECT_FALSE(widget_.isVisible());
    EXPECT_FALSE(show.isFinished());
    // 60 + 40 reaches the delay exactly, and that is enough: the effector acts and finishes in the
    // same step, having no duration to run.
    step(show, 40);
    EXPECT_TRUE(widget_.isVisible());
    EXPECT_TRUE(show.isFinished());
}

TEST_F(EffectorWidgetTest, TheRectangleMovesAllFourValuesAndEndsOnTo) {
    EffectorWidgetRectangle morph;
    EXPECT_DOUBLE_EQ(morph.getDuration(), 250.0);
    morph.setFrom({0, 0, 10, 10});
    morph.setTo({100, 200, 30, 50});
    morph.setDuration(200);
    morph.setEasing(&easingFullArc);  // 0.5 at half time
    morph.setTarget(&widget_);
    step(morph, 100);
    // With the easing at 0.5 every value is a plain average: x is (0 + 100) / 2 = 50 and width is
    // (10 + 30) / 2 = 20.
    EXPECT_EQ(widget_.getRect(), ofRectangle(50, 100, 20, 30));
    EXPECT_FALSE(morph.isFinished());
    step(morph, 100);
    EXPECT_EQ(widget_.getRect(), ofRectangle(100, 200, 30, 50));
    EXPECT_TRUE(morph.isFinished());
}

TEST_F(EffectorWidgetTest, ScaleGrowsAboutTheMiddleOfTheRectangleCapturedFirst) {
    auto grow = loadedFrom<EffectorWidgetScale>(R"(<EfxScale from="1" to="2" duration="0.2"/>)");
    grow->setTarget(&widget_);
    step(*grow, 100);  // 1.5 times (100, 50) about the middle (60, 45)
    EXPECT_EQ(widget_.getRect(), ofRectangle(-15, 7.5f, 150, 75));
    step(*grow, 100);
    // At twice the size the middle is still (60, 45), so the corner lies at 60 - 100 = -40 and 45
    // - 50 = -5.
    EXPECT_EQ(widget_.getRect(), ofRectangle(-40, -5, 200, 100));
    EXPECT_TRUE(grow->isFinished());

    // The base rectangle survives a restart: the second run scales the first rectangle again.
    grow->restart();
    // Had the second run taken the rectangle it found, 200 wide, as its base, the width here would
    // be 300.
    step(*grow, 100);
    EXPECT_EQ(widget_.getRect(), ofRectangle(-15, 7.5f, 150, 75));
    EXPECT_EQ(grow->getBase(), ofRectangle(10, 20, 100, 50));
}

// After reverse, a run starts at the old end value and ends at the old start value.
TEST_F(EffectorWidgetTest, ReverseSwapsTheStartAndTheEnd) {
    // The probes reduce alpha, width and visibility to a float, so that one table and one loop can
    // check every effector.
    const auto alpha = [](const Widget& w) { return w.getAlpha(); };
    const auto width = [](const Widget& w) { return w.getRect().width; };
    const auto shown = [](const Widget& w) { return w.isVisible() ? 1.0f : 0.0f; };
    const struct {
        const char* label;
        std::function<std::unique_ptr<EffectorWidget>()> make;
        std::function<float(const Widget&)> probe;
        float start;
        float end;
    } cases[] = {
        {"alpha",
         [] { return loadedFrom<EffectorWidgetAlpha>(R"(<EfxAlpha from="0.2" to="0.8" duration="0.2"/>)"); },
         alpha, 0.8f, 0.2f},
        {"alpha wave",
         [] {
             return loadedFrom<EffectorWidgetAlphaAmp>(R"(<EfxAlphaAmp from="1" to="0.2" duration="0.2"/>)");
         },
         alpha, 0.2f, 1.0f},
        {"scale",
         [] { return loadedFrom<EffectorWidgetScale>(R"(<EfxScale from="1" to="2" duration="0.2"/>)"); },
         width, 200.0f, 100.0f},
        {"rectangle",
         [] {
             auto morph = std::make_unique<EffectorWidgetRectangle>();
             morph->setFrom({0, 0, 40, 10});
             morph->setTo({0, 0, 300, 10});
             return morph;
         },
         width, 300.0f, 40.0f},
        {"visible (no start or end)",
         [] { return loadedFrom<EffectorWidgetSetVisible>(R"(<EfxVisible visible="0"/>)"); }, shown, 0.0f,
         0.0f},
    };
    for (const auto& c : cases) {
        Widget target;
        target.setRect({10, 20, 100, 50});
        std::unique_ptr<EffectorWidget> effector = c.make();
        effector->setTarget(&target);
        effector->reverse();
        // Reversing comes before the first step, and a step of zero then shows the new start value
        // without using up time.
        step(*effector, 0);
        EXPECT_NEAR(c.probe(target), c.start, kAlphaStep) << c.label;
        // Steps by the effector's own duration, because not every case sets one: the rectangle
        // keeps its default of 250 ms.
        step(*effector, effector->getDuration());
        EXPECT_NEAR(c.probe(target), c.end, kAlphaStep) << c.label;
        EXPECT_TRUE(effector->isFinished()) << c.label;
    }
}

}  // namespace
