#pragma once

#include <atomic>
#include <mutex>
#include <thread>

// The kit's worker thread: threadedFunction runs once on its own thread; a looping body checks
// isThreadRunning(). A derived class must stop and join the thread in its own destructor, before
// its members go; this destructor joins as a last resort, so a thread never outlives its object.
class ofxThread {
  public:
    ofxThread() = default;
    virtual ~ofxThread();
    ofxThread(const ofxThread&) = delete;
    ofxThread& operator=(const ofxThread&) = delete;

    // Starts the body on a new thread; does nothing while one started earlier has not been joined.
    // blocking: lock() waits for the mutex (otherwise it only tries); verbose is kept for the body.
    void startThread(bool blocking = true, bool verbose = false);
    // Asks the body to end (isThreadRunning turns false); returns at once.
    void stopThread();
    // Waits until the body has ended; with stop, asks it to end first.
    void waitForThread(bool stop = true);
    bool isThreadRunning() const { return running_.load(std::memory_order_acquire); }

    // The thread's own mutex, for data the thread and others share.
    bool lock();
    void unlock();

  protected:
    virtual void threadedFunction() = 0;

    std::mutex mutex_;
    bool verbose_ = false;

  private:
    std::atomic<bool> running_{false};
    bool blocking_ = true;
    std::thread thread_;
};
