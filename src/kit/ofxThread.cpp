#include "kit/ofxThread.h"

ofxThread::~ofxThread() {
    waitForThread(false);
}

void ofxThread::startThread(bool blockingFlag, bool verboseFlag) {
    if (thread.joinable()) return;
    blocking = blockingFlag;
    verbose = verboseFlag;
    threadRunning = true;
    thread = std::thread([this] { threadedFunction(); });
}

void ofxThread::stopThread() {
    threadRunning = false;
}

void ofxThread::waitForThread(bool stop) {
    if (stop) stopThread();
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) thread.join();
}
