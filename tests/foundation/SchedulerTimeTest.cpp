#include "foundation/SchedulerTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct Ticker : TimerListener {
    void onTimer(double* firedAt) override {
        fired.push_back(*firedAt);
        if (action) {
            action();
        }
    }
    std::vector<double> fired;
    std::function<void()> action;
};

// A timer, the frame steps of the updates, and what it should report.
struct TimerCase {
    float seconds;
    int repeat;
    std::vector<double> steps;
    std::vector<double> expectedFiredAt;
    bool scheduledAfter;
};

TEST(SchedulerTimeTest, FiresByIntervalAndRepeatCount) {
    const TimerCase runs[] = {
        // One shot, 400 ms frames: third update, 1200 ms accumulated, then gone.
        {1.0f, 0, {400, 400, 400, 400, 400}, {1200}, false},
        {1.0f, 1, {1000, 1000}, {1000}, false},
        {1.0f, 3, {1000, 1000, 1000, 1000, 1000}, {1000, 1000, 1000}, false},
        // For ever, one late frame: at most one firing per update until caught up.
        {1.0f, -1, {3500, 0, 0, 0, 0}, {3500, 2500, 1500}, true},
        {1.0f, -7, {1000, 1000}, {1000, 1000}, true},
        // Interval 0 fires at the next update.
        {0.0f, 2, {0, 0, 0}, {0, 0}, false},
    };
    for (const TimerCase& run : runs) {
        SchedulerTime scheduler;
        Ticker ticker;
        scheduler.schedule(&ticker, run.seconds, run.repeat);
        EXPECT_TRUE(scheduler.find(&ticker));
        for (double step : run.steps) {
            scheduler.update(&step);
        }
        EXPECT_EQ(ticker.fired, run.expectedFiredAt) << run.seconds << " s, repeat " << run.repeat;
        EXPECT_EQ(scheduler.find(&ticker), run.scheduledAfter) << run.repeat;
    }
}

TEST(SchedulerTimeTest, SchedulingTwiceKeepsTheFirstTimer) {
    SchedulerTime scheduler;
    Ticker ticker;
    scheduler.schedule(&ticker, 1.0f, -1);
    double step = 600;
    scheduler.update(&step);
    scheduler.schedule(&ticker, 0.1f, 0);
    scheduler.update(&step);
    EXPECT_EQ(ticker.fired, (std::vector<double>{1200}));
    EXPECT_TRUE(scheduler.find(&ticker));
}

TEST(SchedulerTimeTest, UnscheduleStopsTheTimer) {
    SchedulerTime scheduler;
    Ticker ticker;
    scheduler.schedule(&ticker, 0.5f, -1);
    scheduler.unschedule(&ticker);
    scheduler.unschedule(&ticker);
    scheduler.unschedule(nullptr);
    double step = 1000;
    scheduler.update(&step);
    EXPECT_TRUE(ticker.fired.empty());
    EXPECT_FALSE(scheduler.find(&ticker));
}

TEST(SchedulerTimeTest, NullListenerNeverFiresAndIsDropped) {
    SchedulerTime scheduler;
    Ticker ticker;
    scheduler.schedule(nullptr, 0.0f, -1);
    scheduler.schedule(&ticker, 0.0f, 0);
    EXPECT_FALSE(scheduler.find(nullptr));
    double step = 10;
    scheduler.update(&step);
    scheduler.update(&step);
    EXPECT_EQ(ticker.fired.size(), 1u);
}

TEST(SchedulerTimeTest, OneShotRearmingItselfStartsFresh) {
    SchedulerTime scheduler;
    Ticker ticker;
    ticker.action = [&] {
        if (ticker.fired.size() == 1) {
            scheduler.schedule(&ticker, 1.0f, 0);
        }
    };
    scheduler.schedule(&ticker, 1.0f, 0);
    double step = 1500;
    scheduler.update(&step);  // fires with 1500; the new timer is not advanced by this update
    step = 900;
    scheduler.update(&step);  // 900 < 1000: a carried-over 500 would have fired here
    EXPECT_EQ(ticker.fired, (std::vector<double>{1500}));
    step = 100;
    scheduler.update(&step);
    EXPECT_EQ(ticker.fired, (std::vector<double>{1500, 1000}));
    EXPECT_FALSE(scheduler.find(&ticker));
}

TEST(SchedulerTimeTest, ListenerMayChangeOtherTimersWhileTheWalkRuns) {
    // Keys are ordered by address; `low` is visited before `high`.
    Ticker pair[2];
    Ticker& low = pair[0];
    Ticker& high = pair[1];
    double step = 100;
    {
        // Removing a timer ahead: it does not fire in this update.
        SchedulerTime scheduler;
        low.action = [&] { scheduler.unschedule(&high); };
        scheduler.schedule(&low, 0.0f, 0);
        scheduler.schedule(&high, 0.0f, -1);
        scheduler.update(&step);
        EXPECT_EQ(low.fired.size(), 1u);
        EXPECT_TRUE(high.fired.empty());
    }
    low.fired.clear();
    {
        // Adding a timer ahead: it is advanced, and fires, in the same update.
        SchedulerTime scheduler;
        low.action = [&] { scheduler.schedule(&high, 0.0f, 0); };
        scheduler.schedule(&low, 0.0f, 0);
        scheduler.update(&step);
        EXPECT_EQ(low.fired.size(), 1u);
        EXPECT_EQ(high.fired, (std::vector<double>{100}));
    }
    low.fired.clear();
    high.fired.clear();
    {
        // Removing itself, and a timer already passed.
        SchedulerTime scheduler;
        low.action = nullptr;
        high.action = [&] {
            scheduler.unschedule(&high);
            scheduler.unschedule(&low);
        };
        scheduler.schedule(&low, 0.0f, -1);
        scheduler.schedule(&high, 0.0f, -1);
        scheduler.update(&step);
        scheduler.update(&step);
        EXPECT_EQ(low.fired.size(), 1u);
        EXPECT_EQ(high.fired.size(), 1u);
        EXPECT_FALSE(scheduler.find(&low));
    }
}

}  // namespace
