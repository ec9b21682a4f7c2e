#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

namespace Poco::Net {
class HTTPClientSession;
}

// Holds every request in flight of one client, on whatever thread it runs, to its total deadline:
// a request still open when its deadline passes has its connection cut, so the blocked read ends.
// cutAll() cuts every request in flight at once and every later one as soon as it connects. The
// watcher thread starts with the first request and is joined when the watch goes.
class RequestWatch {
  public:
    using Clock = std::chrono::steady_clock;
    enum class Outcome { Open, TimedOut, Cut };

    RequestWatch() = default;
    ~RequestWatch();
    RequestWatch(const RequestWatch&) = delete;
    RequestWatch& operator=(const RequestWatch&) = delete;

    // Starts watching one request that must end within limit; the number names it.
    uint64_t begin(std::chrono::milliseconds limit);
    // The request's session is connected: from now on its connection can be cut. A request past
    // its deadline or begun before a cutAll() is cut at once.
    void connected(uint64_t id, Poco::Net::HTTPClientSession* session);
    // Stops watching the request (before its session goes) and tells whether it was cut.
    Outcome end(uint64_t id);
    // Cuts every request in flight and every later one; any thread.
    void cutAll();
    bool cutting() const;

  private:
    struct Entry {
        Clock::time_point deadline;
        Poco::Net::HTTPClientSession* session = nullptr;
        Outcome outcome = Outcome::Open;
    };
    void run();
    static void cut(Entry& entry, Outcome why);

    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::map<uint64_t, Entry> entries_;
    uint64_t next_ = 1;
    bool cutAll_ = false;
    bool closing_ = false;
    std::thread watcher_;
};
