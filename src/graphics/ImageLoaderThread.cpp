/*
 * Runs a queue of image names on its own thread and has the image manager decode them one at a
 * time. The queue and the serving flag share one lock, which is let go during a decode so that
 * callers can queue more meanwhile.
 */
#include "graphics/ImageLoaderThread.h"

#include <chrono>

#include "graphics/ImageManager.h"

ImageLoaderThread::ImageLoaderThread(ImageManager* manager) : manager_(manager) {
    startThread(false, false);
}

ImageLoaderThread::~ImageLoaderThread() {
    waitForThread();
}

void ImageLoaderThread::requestLoad(const std::string& name, int key) {
    std::lock_guard<std::mutex> guard(mutex_);
    requests_.push_back(LoadRequest{name, false, false, key});
}

size_t ImageLoaderThread::pendingRequests() {
    std::lock_guard<std::mutex> guard(mutex_);
    return requests_.size();
}

bool ImageLoaderThread::isIdle() {
    std::lock_guard<std::mutex> guard(mutex_);
    return requests_.empty() && !serving_;
}

void ImageLoaderThread::threadedFunction() {
    while (isThreadRunning()) {
        servePending();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Requests queued before the stop are still served.
    servePending();
}

void ImageLoaderThread::servePending() {
    std::unique_lock<std::mutex> guard(mutex_);
    while (!requests_.empty()) {
        // Copied out, because the vector may change once the lock is released.
        LoadRequest request = requests_.back();
        requests_.pop_back();
        // Set under the same lock as the removal, so isIdle cannot see an empty queue while this
        // request is still unserved.
        serving_ = true;
        guard.unlock();
        manager_->loadInBackground(request.name, request.keepPixels, request.fullPath, 0);
        guard.lock();
        serving_ = false;
    }
}
