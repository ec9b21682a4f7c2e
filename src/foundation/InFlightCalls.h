#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

// Bookkeeping of the callbacks that registries (event bus, commands, timers, reload) are running
// right now, one frame per running walk. A registry links a frame while it walks its snapshot and
// sets `current` to the object it is about to call. An object that leaves the registry waits, with
// the registry's lock released, until no other thread is inside one of its callbacks, so that its
// owner may destroy it as soon as the removal returns. Calls on the remover's own thread are never
// waited for (they are further up its own stack).
//
// All members except `current` are guarded by the owning registry's lock.
class InFlightCalls {
  public:
    struct Frame {
        std::thread::id thread = std::this_thread::get_id();
        std::atomic<const void*> current{nullptr};
        Frame* prev = nullptr;
        Frame* next = nullptr;
    };

    void link(Frame& frame) {
        frame.prev = nullptr;
        frame.next = head_;
        if (head_) {
            head_->prev = &frame;
        }
        head_ = &frame;
    }

    void unlink(Frame& frame) {
        if (frame.prev) {
            frame.prev->next = frame.next;
        } else {
            head_ = frame.next;
        }
        if (frame.next) {
            frame.next->prev = frame.prev;
        }
        frame.prev = frame.next = nullptr;
    }

    bool empty() const { return head_ == nullptr; }
    Frame* first() const { return head_; }

    // True when a frame of another thread is calling `target`.
    bool busyElsewhere(const void* target) const {
        const std::thread::id self = std::this_thread::get_id();
        for (const Frame* f = head_; f; f = f->next) {
            if (f->thread != self && f->current.load(std::memory_order_seq_cst) == target) {
                return true;
            }
        }
        return false;
    }

    // Blocks until no other thread is calling `target`; `lock` is held on entry and on return.
    template <class Lock>
    void waitUntilIdle(Lock& lock, const void* target) const {
        for (int round = 0; busyElsewhere(target); ++round) {
            lock.unlock();
            if (round < 64) {
                std::this_thread::yield();
            } else {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            lock.lock();
        }
    }

  private:
    Frame* head_ = nullptr;
};
