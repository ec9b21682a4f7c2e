#pragma once

#include <atomic>
#include <thread>

// A worker thread that runs threadedFunction once. The owner waits for it with waitForThread; the
// destructor waits too, so a thread never outlives its object (a derived class whose body uses its
// own members waits in its own destructor).
class ofxThread {
  public:
    ofxThread() = default;
    virtual ~ofxThread();
    ofxThread(const ofxThread&) = delete;
    ofxThread& operator=(const ofxThread&) = delete;

    // Starts the body on a new thread; does nothing when one was started and not yet waited for. The
    // flags are kept for the body to read.
    void startThread(bool blocking = true, bool verbose = false);
    // Asks the body to end: isThreadRunning turns false.
    void stopThread();
    // Waits until the body has ended; with stop, asks it to end first.
    void waitForThread(bool stop = false);
    bool isThreadRunning() const { return threadRunning.load(); }

  protected:
    virtual void threadedFunction() {}

    std::atomic<bool> threadRunning{false};
    bool blocking = true;
    bool verbose = false;

  private:
    std::thread thread;
};
