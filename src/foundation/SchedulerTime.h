#pragma once

#include <map>
#include <mutex>

#include "foundation/InFlightCalls.h"

// Called back by the interval timers. Destroying a listener does not stop its timer: its owner
// calls SchedulerTime::unschedule before it goes away.
class TimerListener {
  public:
    // `firedAt`: the milliseconds accumulated on the timer when it fired.
    virtual void onTimer(double* firedAt) = 0;

  protected:
    ~TimerListener() = default;
};

// Interval timers, one per listener, advanced once per frame by `update` on the main thread. Any
// thread may schedule and unschedule; listeners are called with the scheduler's lock released, and
// `unschedule` returns only when no other thread is still inside the listener's `onTimer`.
class SchedulerTime {
  public:
    SchedulerTime() = default;
    SchedulerTime(const SchedulerTime&) = delete;
    SchedulerTime& operator=(const SchedulerTime&) = delete;
    virtual ~SchedulerTime();

    // Repeat 0 and 1 fire once, n > 1 fires n times, a negative count fires for ever. A listener that
    // already has a timer keeps it unchanged.
    void schedule(TimerListener* listener, float seconds, int repeat);
    void unschedule(TimerListener* listener);
    bool find(TimerListener* listener);
    // Advances every timer by the time step in milliseconds; a timer fires at most once per update.
    void update(const double* dt);

  private:
    struct Timer {
        double elapsed = 0.0;
        double interval = 0.0;
        int repeat = 0;
        TimerListener* listener = nullptr;
    };

    std::mutex mutex_;
    std::map<TimerListener*, Timer> timers_;
    InFlightCalls calls_;
};
