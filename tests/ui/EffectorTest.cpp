/*
 * Steps probe effectors by hand-picked milliseconds and checks which eased ratios they apply, and
 * when they report that they are done. A probe writes what it applies into an EffectorLog under
 * its label, and the delegate writes into the same log, so one event list shows the order of both.
 * Time counts from the first update: the delay is used up first, then the time past it is divided
 * by the duration, clamped and eased. The XML half loads the same probe from an element and checks
 * the units, the defaults and the random duration.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EffectorProbe.h"
#include "foundation/Random.h"
#include "foundation/XmlValues.h"
#include "ui/effects/Effector.h"

namespace {

class EffectorTest : public ::testing::Test {
  protected:
    // The label has to match the one given to the probe's constructor, since the log is looked up
    // by it.
    const std::vector<float>& applied(const std::string& label) { return log_.probes[label].applied; }

    EffectorLog log_;
    // Takes the address of log_, so log_ is declared first and outlives it.
    RecordingDelegate delegate_{&log_};
};

void step(Effector& effector, double dtMs) { effector.update(dtMs); }

TEST_F(EffectorTest, NothingIsAppliedWhileTheDelayRuns) {
    ProbeEffector probe("A", 1000, &log_);
    probe.setDelay(500);
    step(probe, 200);
    step(probe, 200);
    EXPECT_TRUE(applied("A").empty());
    // At 400 ms of a 500 ms delay this reads 0, not -100.
    EXPECT_EQ(probe.getElapsedAfterDelay(), 0.0);
    step(probe, 200);
    ASSERT_EQ(applied("A").size(), 1u);
    // The third step brings the time to 600 ms, 100 past the delay, and 100 / 1000 gives 0.1.
    EXPECT_FLOAT_EQ(applied("A")[0], 0.1f);
    EXPECT_EQ(probe.getElapsed(), 600.0);
    EXPECT_EQ(probe.getElapsedAfterDelay(), 100.0);
}

TEST_F(EffectorTest, TheRatioIsEasedAndClampedToOne) {
    ProbeEffector probe("A", 400, &log_);
    probe.setEasing(&easingSinDiminish);
    step(probe, 200);
    step(probe, 700);  // a late frame
    ASSERT_EQ(applied("A").size(), 2u);
    EXPECT_FLOAT_EQ(applied("A")[0], easingSinDiminish(0.5f));
    // 900 ms of 400 would be a ratio of 2.25; without the clamp the target would be driven past
    // its end value.
    EXPECT_FLOAT_EQ(applied("A")[1], 1.0f);
    EXPECT_TRUE(probe.isFinished());
}

TEST_F(EffectorTest, AZeroDurationAppliesTheEndValueOnceTheDelayHasPassed) {
    for (double delay : {0.0, 100.0}) {
        // A log of its own for each delay, because the exact event list below would otherwise
        // include the previous round.
        EffectorLog log;
        RecordingDelegate delegate(&log);
        ProbeEffector probe("A", 0, &log);
        probe.setDelay(delay);
        probe.setDelegate(&delegate);
        if (delay > 0) {
            step(probe, 60);
            EXPECT_FALSE(log.saw("A apply")) << delay;
            step(probe, 40);  // elapsed reaches the delay exactly
        } else {
            step(probe, 16);
        }
        // With no duration there is nothing to divide by, so the ratio goes straight to 1 and is
        // applied a single time.
        EXPECT_EQ(log.probes["A"].applied, std::vector<float>{1.0f}) << delay;
        EXPECT_TRUE(probe.isFinished()) << delay;
        // The order matters to a delegate: the end value is in place and the effector's own finish
        // step has run before it is told.
        EXPECT_EQ(log.events, (std::vector<std::string>{"A apply", "A finished", "delegate A"})) << delay;
    }
}

TEST_F(EffectorTest, AFinishedEffectorIgnoresUpdatesAndReportsOnce) {
    ProbeEffector probe("A", 100, &log_);
    probe.setDelegate(&delegate_);
    step(probe, 100);
    step(probe, 100);
    step(probe, 100);
    // Time stops counting at the finish; the two later steps would otherwise make it 300.
    EXPECT_EQ(probe.getElapsed(), 100.0);
    EXPECT_EQ(applied("A").size(), 1u);
    EXPECT_EQ(log_.events, (std::vector<std::string>{"A apply", "A finished", "delegate A"}));
}

TEST_F(EffectorTest, RestartRunsTheDelayAndTheDurationAgain) {
    ProbeEffector probe("A", 100, &log_);
    probe.setDelay(50);
    // 200 ms covers the delay of 50 and the duration of 100 in one step.
    step(probe, 200);
    ASSERT_TRUE(probe.isFinished());
    probe.restart();
    EXPECT_FALSE(probe.isFinished());
    EXPECT_EQ(probe.getElapsed(), 0.0);
    step(probe, 40);
    // Still the one value from the first run: 40 ms lies inside the renewed delay.
    EXPECT_EQ(applied("A").size(), 1u);
    step(probe, 60);
    ASSERT_EQ(applied("A").size(), 2u);
    // 40 + 60 is 100 ms, 50 past the delay, and half of the duration.
    EXPECT_FLOAT_EQ(applied("A")[1], 0.5f);
}

TEST_F(EffectorTest, FinishAppliesTheEndValueButATimedEffectorRunsOn) {
    ProbeEffector probe("A", 1000, &log_);
    probe.setEasing(&easingFullArc);
    probe.setDelegate(&delegate_);
    step(probe, 100);
    probe.finish();
    EXPECT_EQ(applied("A"), (std::vector<float>{easingFullArc(0.1f), 1.0f}));
    // finish() leaves the elapsed time alone, so a timed effector is still at 100 of 1000 ms and
    // goes on, with its delegate not yet told.
    EXPECT_FALSE(probe.isFinished());
    EXPECT_EQ(probe.getElapsed(), 100.0);
    EXPECT_FALSE(log_.saw("delegate A"));
}

TEST_F(EffectorTest, FinishEndsAnEffectorThatEndsOnItsValue) {
    // With this flag the probe ends when the applied value reaches 1, so finish() completes it
    // with no update at all.
    ProbeEffector probe("A", 1000, &log_, /*endsAtOne=*/true);
    probe.setDelegate(&delegate_);
    probe.finish();
    EXPECT_TRUE(probe.isFinished());
    EXPECT_EQ(log_.events, (std::vector<std::string>{"A apply", "A finished", "delegate A"}));
    probe.finish();  // already finished: nothing more
    EXPECT_EQ(log_.events.size(), 3u);
}

TEST_F(EffectorTest, WithoutADelegateOrAnEasingItStillRuns) {
    ProbeEffector probe("A", 100, &log_);
    // A null easing leaves the ratio as it is: 25 / 100 arrives as 0.25.
    probe.setEasing(nullptr);
    step(probe, 25);
    step(probe, 75);
    EXPECT_EQ(applied("A"), (std::vector<float>{0.25f, 1.0f}));
    EXPECT_TRUE(log_.saw("A finished"));
}

class EffectorXmlTest : public ::testing::Test {
  protected:
    // The element returned belongs to document_ and must not be used after the document is parsed
    // into again.
    TiXmlElement* parse(const std::string& text) {
        EXPECT_TRUE(parseXmlDocument(&document_, text)) << text;
        return document_.RootElement();
    }

    TiXmlDocument document_;
    EffectorLog log_;
};

TEST_F(EffectorXmlTest, LoadReadsSecondsAsMillisecondsAndTheEasingByName) {
    // The easing name is matched without regard to case, and an unknown, empty or absent one falls
    // back to linear.
    const struct {
        const char* xml;
        double delay;
        double duration;
        EasingFunction easing;
        const char* name;
    } cases[] = {
        {R"(<Efx delay="0.5" duration="1.25" modifier="sinexpand" name="fade"/>)", 500, 1250, &easingSinExpand, "fade"},
        {R"(<Efx duration="0.2" modifier="BOUNCE"/>)", 0, 200, &easingBounce, ""},
        {R"(<Efx modifier="wobble"/>)", 0, 0, &easingLinear, ""},
        {R"(<Efx modifier=""/>)", 0, 0, &easingLinear, ""},
        {R"(<Efx/>)", 0, 0, &easingLinear, ""},
    };
    for (const auto& c : cases) {
        ProbeEffector probe("A", 999, &log_);
        // The values set here differ from the defaults, so a load that skipped an absent attribute
        // would show up as 77, 999 or the pulse easing.
        probe.setDelay(77);
        probe.setEasing(&easingPulse);
        EXPECT_TRUE(probe.loadXml(parse(c.xml))) << c.xml;
        EXPECT_NEAR(probe.getDelay(), c.delay, 1e-3) << c.xml;
        EXPECT_NEAR(probe.getDuration(), c.duration, 1e-3) << c.xml;
        EXPECT_EQ(probe.getEasing(), c.easing) << c.xml;
        EXPECT_EQ(probe.getName(), c.name) << c.xml;
    }
}

TEST_F(EffectorXmlTest, LoadFromNoElementGivesTheDefaults) {
    ProbeEffector probe("A", 999, &log_);
    // A null element counts as a successful load and still resets the 999 ms given at
    // construction.
    EXPECT_TRUE(probe.loadXml(nullptr));
    EXPECT_EQ(probe.getDuration(), 0.0);
    EXPECT_EQ(probe.getEasing(), &easingLinear);
}

TEST_F(EffectorXmlTest, ADurationRangeIsDrawnOnceFromTheProjectGenerator) {
    TiXmlElement* element = parse(R"(<Efx duration="0.5, 1.5" name="A"/>)");
    ProbeEffector probe("A", 0, &log_);
    for (unsigned seed : {1u, 7u, 4242u}) {
        zentriSeed(seed);
        int drawn = zentriRand();
        // The range's low end plus its width times the 15-bit number drawn.
        double expected = (0.5 + 1.0 * drawn / 32768.0) * 1000.0;
        // Seeding again rewinds the generator, so the load draws the same number as above. A draw
        // of 16384, for example, gives 0.5 + 0.5 seconds, or 1000 ms.
        zentriSeed(seed);
        probe.loadXml(element);
        EXPECT_NEAR(probe.getDuration(), expected, 0.01) << seed;
        EXPECT_GE(probe.getDuration(), 500.0);
        // The upper end is excluded: the largest draw, 32767, stays just below 1500.
        EXPECT_LT(probe.getDuration(), 1500.0);
    }
    // Fixed once loaded: running it draws nothing new.
    double duration = probe.getDuration();
    // Moves the generator to another state, so that a second draw during the update would change
    // the duration.
    zentriSeed(3);
    step(probe, 100);
    EXPECT_EQ(probe.getDuration(), duration);
    EXPECT_FLOAT_EQ(log_.probes["A"].applied.back(), static_cast<float>(100.0 / duration));
}

}  // namespace
