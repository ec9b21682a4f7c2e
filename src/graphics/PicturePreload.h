#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "graphics/ImageManager.h"

// Pictures wanted soon: the image cache's loader thread decodes them ahead, and the drawing thread
// makes their textures a few at a time, so that no frame both decodes and uploads a whole set.
// Each picture uploaded is held (one cache reference) until release(), so that the screens that
// take it later find it ready. The image cache must outlive the preload.
class PicturePreload {
  public:
    using Clock = std::function<uint64_t()>;
    // How long upload() waits for the loader to decode the next picture before loading it itself.
    static constexpr uint64_t kPatienceMs = 1500;

    PicturePreload() = default;
    ~PicturePreload() { release(); }
    PicturePreload(const PicturePreload&) = delete;
    PicturePreload& operator=(const PicturePreload&) = delete;

    // Queues the names on the cache's loader thread, the first of them to be decoded first. Any
    // thread.
    void request(ImageManager* images, const std::vector<std::string>& names);
    // Drawing thread: makes the textures of up to maxUploads decoded pictures, in the order they were
    // asked for; for one not decoded yet it waits up to waitMs (the loader is likely at it), then
    // stops there. True when every picture asked for is uploaded (or cannot be had).
    bool upload(size_t maxUploads, uint32_t waitMs = 0);
    // Drawing thread: gives back the references of the pictures uploaded.
    void release();

    size_t uploadedCount();
    size_t requestedCount();
    // The millisecond clock of the patience (tests give their own).
    void setClock(Clock clock) { clock_ = std::move(clock); }

  private:
    uint64_t now() const;
    ImageManager::Decoding waitForDecoding(ImageManager& images, const std::string& name, uint32_t waitMs);

    std::mutex mutex_;
    ImageManager* images_ = nullptr;
    std::vector<std::string> names_;
    size_t next_ = 0;
    // Drawing thread only.
    bool waiting_ = false;
    uint64_t waitingSince_ = 0;
    std::vector<std::string> held_;
    Clock clock_;
};
