#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "online/HttpUtils.h"

// Keeps every outcome it is told, with the thread that told it.
class RecordingListener : public ofxHttpEventListener {
  public:
    struct Outcome {
        bool error = false;
        ofxHttpResponse response;
        std::thread::id thread;
    };

    void onResponse(const ofxHttpResponse& response) override { keep(false, response); }
    void onError(const ofxHttpResponse& response) override { keep(true, response); }

    bool waitFor(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        std::unique_lock<std::mutex> guard(lock_);
        return arrived_.wait_for(guard, limit, [&] { return outcomes_.size() >= count; });
    }
    std::vector<Outcome> outcomes() {
        std::lock_guard<std::mutex> guard(lock_);
        return outcomes_;
    }

  private:
    // Told under the lock, so that a waiter who then ends the listener finds the worker done with it.
    void keep(bool error, const ofxHttpResponse& response) {
        std::lock_guard<std::mutex> guard(lock_);
        outcomes_.push_back(Outcome{error, response, std::this_thread::get_id()});
        arrived_.notify_all();
    }
    std::mutex lock_;
    std::condition_variable arrived_;
    std::vector<Outcome> outcomes_;
};
