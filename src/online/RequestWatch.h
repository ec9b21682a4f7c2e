#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <Poco/Net/Context.h>

namespace Poco::Net {
class HTTPClientSession;
}

// Holds every request in flight of one client, on whatever thread it runs, to its total deadline,
// from its connect on: a request still open when its deadline passes has its connection cut, so
// the blocked connect, TLS handshake or read ends. cutAll() cuts every request in flight at once
// and every later one as soon as its connect begins. The watcher thread starts with the first
// request and is joined when the watch goes.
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
    // A session to host:port for the request that connects when its request is sent, the connect
    // and (with tls) the TLS handshake watched like the rest of the request: the peer's certificate
    // and name checked against tls, each step of them waiting at most connectTimeout, and the
    // session's reads and writes then at most silence.
    std::unique_ptr<Poco::Net::HTTPClientSession> session(uint64_t id, const std::string& host, uint16_t port,
                                                          const Poco::Net::Context::Ptr& tls,
                                                          std::chrono::milliseconds connectTimeout,
                                                          std::chrono::milliseconds silence);
    // The request's session is connected: from now on its connection can be cut. A request past
    // its deadline or begun before a cutAll() is cut at once.
    void connected(uint64_t id, Poco::Net::HTTPClientSession* session);
    // The same for the socket the request connects with, once its connect has begun.
    void connecting(uint64_t id, int socket);
    // Stops watching the request (before its session goes) and tells whether it was cut.
    Outcome end(uint64_t id);
    // Cuts every request in flight and every later one; any thread.
    void cutAll();
    bool cutting() const;

  private:
    struct Entry {
        Clock::time_point deadline;
        // A duplicate of the request's socket, so a cut never reaches a descriptor that the
        // session closed and the system handed out again; closed at end().
        int socket = -1;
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
