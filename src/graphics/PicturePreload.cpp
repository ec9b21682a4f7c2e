/*
 * Spreads the loading of a set of pictures over several frames. A request appends names to a list
 * and queues them on the loader thread; each upload call then takes the next names in list order
 * and keeps one cache reference for every picture it gets. The list only grows and next_ marks how
 * far it has been worked through. The mutex guards the list, next_ and the cache pointer, while
 * the held names and the waiting state belong to the drawing thread.
 */
#include "graphics/PicturePreload.h"

#include <chrono>
#include <thread>

#include "graphics/ImageLoaderThread.h"
#include "graphics/ImageManager.h"

uint64_t PicturePreload::now() const {
    if (clock_) return clock_();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

void PicturePreload::request(ImageManager* images, const std::vector<std::string>& names) {
    if (images == nullptr || names.empty()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        images_ = images;
        names_.insert(names_.end(), names.begin(), names.end());
    }
    // The loader serves the newest request first.
    for (auto name = names.rbegin(); name != names.rend(); ++name) images->getLoader()->requestLoad(*name);
}

ImageManager::Decoding PicturePreload::waitForDecoding(ImageManager& images, const std::string& name,
                                                       uint32_t waitMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    // The state is asked for before the clock is checked, so a wait of 0 still gives a current
    // answer.
    ImageManager::Decoding decoding = images.decodingOf(name);
    while (decoding != ImageManager::Decoding::kDone && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        decoding = images.decodingOf(name);
    }
    return decoding;
}

bool PicturePreload::upload(size_t maxUploads, uint32_t waitMs) {
    ImageManager* images = nullptr;
    std::vector<std::string> due;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        images = images_;
        // Copied so that the lock is not held while pictures are waited for and uploaded. Names
        // requested meanwhile are left for the next call.
        due.assign(names_.begin() + static_cast<std::ptrdiff_t>(next_), names_.end());
    }
    size_t done = 0;
    for (const std::string& name : due) {
        if (done >= maxUploads) break;
        ImageManager::Decoding decoding = images->decodingOf(name);
        if (decoding == ImageManager::Decoding::kAbsent) {
            // Purged before it was taken (a focus loss): asked for again, first.
            images->getLoader()->requestLoad(name);
        }
        if (decoding != ImageManager::Decoding::kDone) decoding = waitForDecoding(*images, name, waitMs);
        if (decoding != ImageManager::Decoding::kDone) {
            // A picture the loader has not reached in time is loaded here after all.
            const uint64_t time = now();
            // The time of the first miss is kept across calls. With a miss at 10000, a call at
            // 11499 still stops here, and one at 11500 goes on to getImage, which loads the
            // picture itself.
            if (!waiting_) {
                waiting_ = true;
                waitingSince_ = time;
            }
            if (time - waitingSince_ < kPatienceMs) break;
        }
        // Cleared so that the next picture gets its full patience.
        waiting_ = false;
        // A picture that cannot be had leaves no reference to give back, but still counts as done;
        // otherwise it would block the names behind it.
        if (images->getImage(name) != nullptr) held_.push_back(name);
        ++done;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    next_ += done;
    // Compared with the current list, so names added during this call make the result false.
    return next_ == names_.size();
}

void PicturePreload::release() {
    ImageManager* images = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        images = images_;
    }
    // A name requested twice was taken twice and stands in the list twice, so the references
    // balance.
    for (const std::string& name : held_) images->releaseImage(name);
    held_.clear();
}

size_t PicturePreload::uploadedCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Includes names for which the cache had no picture.
    return next_;
}

size_t PicturePreload::requestedCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return names_.size();
}
