#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "kit/ofUtils.h"

// Steps (member functions of the owner) that any thread hands to the main thread, which runs them a
// few milliseconds per frame. Owner derives from SetupQueue<Owner>.
template <class Owner>
class SetupQueue {
  public:
    using Step = void (Owner::*)();
    using Clock = std::function<uint32_t()>;

    virtual ~SetupQueue() = default;

    // Queues the step; once the queue is marked finished, runs it at once on the calling thread.
    void push(Step step) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!finished_) {
                steps_.push_back(step);
                return;
            }
        }
        // Run in place, not by step(): it cannot be put off (runAgain answers false).
        std::thread::id self = std::this_thread::get_id();
        const bool inStep = runner_.compare_exchange_strong(self, std::thread::id());
        (static_cast<Owner*>(this)->*step)();
        if (inStep) runner_ = std::this_thread::get_id();
    }

    // Runs queued steps until the budget (milliseconds, 0: no limit) has passed; the budget is
    // tested before each step, so at least one runs and the one that crosses it finishes. Steps that
    // a step pushes run in the same call when the budget allows; a step that asks to run again ends
    // the call. True when steps remain.
    bool step(uint32_t budgetMs) {
        const uint32_t start = now();
        uint32_t current = start;
        for (;;) {
            if (budgetMs != 0 && current - start >= budgetMs) break;
            Step next = nullptr;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (steps_.empty()) break;
                next = steps_.front();
            }
            runner_ = std::this_thread::get_id();
            again_ = false;
            (static_cast<Owner*>(this)->*next)();
            runner_ = std::thread::id();
            if (again_) break;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                steps_.pop_front();
            }
            current = now();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        return !steps_.empty();
    }

    // Called by the step that step() is running: it stays first and runs again in the next call,
    // which ends this one. False (and nothing changes) outside a run of step(), for instance for a
    // step that a finished queue ran at once: that step must then finish its work now.
    bool runAgain() {
        if (runner_.load() != std::this_thread::get_id()) return false;
        again_ = true;
        return true;
    }

    virtual bool isEmpty() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return steps_.empty();
    }

    // The queued steps in the order they will run.
    std::vector<Step> pendingSteps() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::vector<Step>(steps_.begin(), steps_.end());
    }

    void setFinished(bool finished) {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = finished;
    }

    // The millisecond clock of the budget (tests give their own).
    void setClock(Clock clock) { clock_ = std::move(clock); }

  protected:
    uint32_t now() const { return clock_ ? clock_() : ofGetElapsedTimeMillis(); }

  private:
    mutable std::mutex mutex_;
    bool finished_ = false;
    std::deque<Step> steps_;
    Clock clock_;
    // The thread running a step in step(); again_ is that thread's alone.
    std::atomic<std::thread::id> runner_{};
    bool again_ = false;
};
