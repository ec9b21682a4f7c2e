#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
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
        (static_cast<Owner*>(this)->*step)();
    }

    // Runs queued steps until the budget (milliseconds, 0: no limit) has passed; the budget is
    // tested before each step, so at least one runs and the one that crosses it finishes. Steps that
    // a step pushes run in the same call when the budget allows. True when steps remain.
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
            (static_cast<Owner*>(this)->*next)();
            {
                std::lock_guard<std::mutex> lock(mutex_);
                steps_.pop_front();
            }
            current = now();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        return !steps_.empty();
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
};
