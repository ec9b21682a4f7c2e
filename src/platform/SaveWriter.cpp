#include "platform/SaveWriter.h"

#include "kit/ofUtils.h"
#include "platform/FileAccess.h"

SaveWriter::SaveWriter() : thread_([this] { run(); }) {}

SaveWriter::~SaveWriter() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

bool SaveWriter::busyWith(const std::string& path) const {
    if (writing_ && writingPath_ == path) return true;
    for (const auto& [queued, bytes] : queue_) {
        if (queued == path) return true;
    }
    return false;
}

void SaveWriter::write(const std::string& path, std::string bytes) {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [&] { return !busyWith(path); });
    queue_.emplace_back(path, std::move(bytes));
    guard.unlock();
    changed_.notify_all();
}

void SaveWriter::finish() {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [&] { return queue_.empty() && !writing_; });
}

void SaveWriter::finish(const std::string& path) {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [&] { return !busyWith(path); });
}

std::size_t SaveWriter::failures() const {
    std::lock_guard<std::mutex> guard(lock_);
    return failures_;
}

void SaveWriter::run() {
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
        changed_.wait(guard, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        auto [path, bytes] = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        writingPath_ = path;
        guard.unlock();
        const bool written = fileaccess::replaceWhole(path, bytes);
        if (!written) ofLog(OF_LOG_ERROR, "could not write %s; the previous file is kept", path.c_str());
        guard.lock();
        if (!written) ++failures_;
        writing_ = false;
        changed_.notify_all();
    }
}
