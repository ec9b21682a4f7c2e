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

std::vector<std::string> SaveWriter::failing() const {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<std::string> paths;
    for (const auto& [path, bytes] : failed_) paths.push_back(path);
    return paths;
}

bool SaveWriter::isFailing(const std::string& path) const {
    std::lock_guard<std::mutex> guard(lock_);
    return failed_.count(path) != 0;
}

void SaveWriter::retryFailed() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        for (const auto& [path, bytes] : failed_)
            if (!busyWith(path)) queue_.emplace_back(path, bytes);
    }
    changed_.notify_all();
}

void SaveWriter::forget(const std::string& path) {
    std::lock_guard<std::mutex> guard(lock_);
    const std::string folder = !path.empty() && path.back() == '/' ? path : path + "/";
    for (auto it = failed_.begin(); it != failed_.end();) {
        if (it->first == path || it->first.rfind(folder, 0) == 0) {
            it = failed_.erase(it);
        } else {
            ++it;
        }
    }
}

void SaveWriter::run() {
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
        changed_.wait(guard, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        auto [path, bytes] = std::move(queue_.front());
        const bool wasFailing = failed_.count(path) != 0;
        queue_.pop_front();
        writing_ = true;
        writingPath_ = path;
        guard.unlock();
        const bool written = fileaccess::replaceWhole(path, bytes);
        // A file that keeps failing is logged once, not at every retry.
        if (!written && !wasFailing)
            ofLog(OF_LOG_ERROR, "could not write %s; the previous file is kept", path.c_str());
        guard.lock();
        if (written) {
            failed_.erase(path);
        } else {
            ++failures_;
            failed_[path] = std::move(bytes);
        }
        writing_ = false;
        changed_.notify_all();
    }
}
