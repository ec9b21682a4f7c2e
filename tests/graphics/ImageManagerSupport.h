#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "graphics/ImageManager.h"
#include "kit/ofUtils.h"

// The Application's part of path making: "resolution", the chain entry's folder, the name. Records
// the names other threads ask for, and can hold such a caller (the loader) on one name until released.
class TestResolutionPaths : public ResolutionPaths {
  public:
    std::string getResolutionPath(const std::string& name, int key) override {
        {
            std::unique_lock<std::mutex> guard(mutex_);
            if (std::this_thread::get_id() != mainThread_) asked_.push_back(name);
            if (name == holdName_ && (holdKey_ < 0 || key == holdKey_) &&
                std::this_thread::get_id() != mainThread_) {
                held_ = true;
                changed_.notify_all();
                changed_.wait(guard, [this] { return !holding_; });
            }
        }
        return "resolution/" + manager->getResolutionInfo(key).folder + "/" + name;
    }

    // Holds another thread that asks for the name (at that key only, when key is 0 or more).
    void holdOn(const std::string& name, int key = -1) {
        std::lock_guard<std::mutex> guard(mutex_);
        holdName_ = name;
        holdKey_ = key;
        holding_ = true;
        held_ = false;
    }
    void waitUntilHeld() {
        std::unique_lock<std::mutex> guard(mutex_);
        changed_.wait(guard, [this] { return held_; });
    }
    void release() {
        std::lock_guard<std::mutex> guard(mutex_);
        holding_ = false;
        holdName_.clear();
        changed_.notify_all();
    }
    // Names asked for by other threads than the test's own (the loader), in order.
    std::vector<std::string> asked() {
        std::lock_guard<std::mutex> guard(mutex_);
        return asked_;
    }

    ImageManager* manager = nullptr;

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> asked_;
    std::thread::id mainThread_ = std::this_thread::get_id();
    std::string holdName_;
    int holdKey_ = -1;
    bool holding_ = false;
    bool held_ = false;
};
