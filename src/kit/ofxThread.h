#pragma once

#include <atomic>
#include <mutex>
#include <thread>

// The kit's worker thread: threadedFunction runs on its own thread and loops while
// isThreadRunning() holds. A derived class must stop and join the thread in its own destructor,
// before its members go; this destructor joins as a last resort.
class ofxThread {
  public:
    ofxThread() = default;
    virtual ~ofxThread();
    ofxThread(const ofxThread&) = delete;
    ofxThread& operator=(const ofxThread&) = delete;

    // blocking: lock() waits for the mutex (otherwise it only tries); verbose is accepted and unused.
    void startThread(bool blocking = true, bool verbose = false);
    // Asks the loop to end; returns at once.
    void stopThread();
    // Asks the loop to end and waits for the thread.
    void waitForThread();
    bool isThreadRunning() const { return running_.load(std::memory_order_acquire); }

    // The thread's own mutex, for data the thread and others share.
    bool lock();
    void unlock();

  protected:
    virtual void threadedFunction() = 0;

    std::mutex mutex_;

  private:
    std::atomic<bool> running_{false};
    bool blocking_ = true;
    std::thread thread_;
};
