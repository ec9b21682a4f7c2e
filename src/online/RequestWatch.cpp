#include "online/RequestWatch.h"

#include <Poco/Net/HTTPClientSession.h>
#include <sys/socket.h>

RequestWatch::~RequestWatch() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        closing_ = true;
        wake_.notify_all();
    }
    if (watcher_.joinable()) watcher_.join();
}

void RequestWatch::cut(Entry& entry, Outcome why) {
    if (entry.outcome == Outcome::Open) entry.outcome = why;
    // Only the system call: the session's own objects (and TLS state) belong to its thread.
    if (entry.session == nullptr) return;
    const poco_socket_t fd = entry.session->socket().impl()->sockfd();
    if (fd != POCO_INVALID_SOCKET) ::shutdown(fd, SHUT_RDWR);
}

uint64_t RequestWatch::begin(std::chrono::milliseconds limit) {
    std::lock_guard<std::mutex> guard(lock_);
    const uint64_t id = next_++;
    Entry& entry = entries_[id];
    entry.deadline = Clock::now() + limit;
    if (cutAll_) entry.outcome = Outcome::Cut;
    if (!watcher_.joinable() && !closing_) watcher_ = std::thread([this] { run(); });
    wake_.notify_all();
    return id;
}

void RequestWatch::connected(uint64_t id, Poco::Net::HTTPClientSession* session) {
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = entries_.find(id);
    if (found == entries_.end()) return;
    Entry& entry = found->second;
    entry.session = session;
    if (cutAll_) cut(entry, Outcome::Cut);
    else if (entry.outcome != Outcome::Open || Clock::now() >= entry.deadline) cut(entry, Outcome::TimedOut);
}

RequestWatch::Outcome RequestWatch::end(uint64_t id) {
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = entries_.find(id);
    if (found == entries_.end()) return Outcome::Open;
    const Outcome outcome = found->second.outcome;
    entries_.erase(found);
    return outcome;
}

void RequestWatch::cutAll() {
    std::lock_guard<std::mutex> guard(lock_);
    cutAll_ = true;
    for (auto& [id, entry] : entries_) cut(entry, Outcome::Cut);
}

bool RequestWatch::cutting() const {
    std::lock_guard<std::mutex> guard(lock_);
    return cutAll_;
}

void RequestWatch::run() {
    std::unique_lock<std::mutex> guard(lock_);
    while (!closing_) {
        const Clock::time_point now = Clock::now();
        Clock::time_point next = Clock::time_point::max();
        for (auto& [id, entry] : entries_) {
            if (entry.outcome != Outcome::Open) continue;
            if (entry.deadline <= now) cut(entry, Outcome::TimedOut);
            else if (entry.deadline < next) next = entry.deadline;
        }
        if (next == Clock::time_point::max()) wake_.wait(guard);
        else wake_.wait_until(guard, next);
    }
}
