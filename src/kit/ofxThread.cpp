/*
 * Runs a body on one std::thread, with an atomic flag that asks it to end and a mutex that is
 * either waited for or only tried.
 */
#include "kit/ofxThread.h"

ofxThread::~ofxThread() {
    waitForThread(true);
}

void ofxThread::startThread(bool blocking, bool verbose) {
    if (thread_.joinable()) return;
    blocking_ = blocking;
    verbose_ = verbose;
    running_.store(true, std::memory_order_release);
    thread_ = std::thread([this] { threadedFunction(); });
}

void ofxThread::stopThread() {
    running_.store(false, std::memory_order_release);
}

void ofxThread::waitForThread(bool stop) {
    if (stop) stopThread();
    // A body that calls this itself is not joined, because a thread cannot wait for its own end.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

bool ofxThread::lock() {
    if (blocking_) {
        mutex_.lock();
        return true;
    }
    return mutex_.try_lock();
}

void ofxThread::unlock() {
    mutex_.unlock();
}
