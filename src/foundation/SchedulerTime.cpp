#include "foundation/SchedulerTime.h"

SchedulerTime::~SchedulerTime() = default;

void SchedulerTime::schedule(TimerListener* listener, float seconds, int repeat) {
    std::lock_guard lock(mutex_);
    if (timers_.count(listener) != 0) {
        return;
    }
    Timer timer;
    timer.interval = static_cast<double>(seconds) * 1000.0;
    timer.repeat = repeat < 0 ? -1 : repeat;
    timer.listener = listener;
    timers_.emplace(listener, timer);
}

void SchedulerTime::unschedule(TimerListener* listener) {
    if (!listener) {
        return;
    }
    std::unique_lock lock(mutex_);
    timers_.erase(listener);
    calls_.waitUntilIdle(lock, listener);
}

bool SchedulerTime::find(TimerListener* listener) {
    if (!listener) {
        return false;
    }
    std::lock_guard lock(mutex_);
    return timers_.count(listener) != 0;
}

void SchedulerTime::update(const double* dt) {
    const double step = dt ? *dt : 0.0;
    InFlightCalls::Frame frame;
    std::unique_lock lock(mutex_);
    calls_.link(frame);
    struct End {
        InFlightCalls& calls;
        InFlightCalls::Frame& frame;
        std::unique_lock<std::mutex>& lock;
        ~End() {
            if (!lock.owns_lock()) {
                lock.lock();
            }
            calls.unlink(frame);
        }
    } end{calls_, frame, lock};

    // The walk goes by key: after a call it resumes behind the key it called, so timers that the
    // listener added ahead are visited and those it removed are not.
    auto it = timers_.begin();
    while (it != timers_.end()) {
        Timer& timer = it->second;
        if (!timer.listener) {
            it = timers_.erase(it);
            continue;
        }
        timer.elapsed += step;
        if (timer.elapsed < timer.interval) {
            ++it;
            continue;
        }
        double firedAt = timer.elapsed;
        timer.elapsed -= timer.interval;
        if (timer.repeat > 0) {
            --timer.repeat;
        }
        TimerListener* const key = it->first;
        TimerListener* const listener = timer.listener;
        if (timer.repeat == 0) {
            timers_.erase(it);
        }
        // Published under the lock: an unschedule from another thread either removed the timer
        // before this point or waits until the call has returned.
        frame.current.store(listener, std::memory_order_relaxed);
        lock.unlock();
        listener->onTimer(&firedAt);
        lock.lock();
        frame.current.store(nullptr, std::memory_order_relaxed);
        it = timers_.upper_bound(key);
    }
}
