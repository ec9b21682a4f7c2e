/*
 * Holds each HTTP request to a total deadline by shutting down its socket from another thread. A
 * request is announced with begin(), runs through a session() whose connect() reports the socket
 * to connecting(), and is closed with end(), which returns the outcome. One watcher thread in
 * run() sleeps until the nearest deadline and cuts what is overdue, while cutAll() cuts everything
 * at once. Entries and flags are shared under one mutex.
 */
#include "online/RequestWatch.h"

#include <Poco/Error.h>
#include <Poco/Exception.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPSClientSession.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/SecureStreamSocket.h>
#include <Poco/Net/StreamSocket.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <utility>

namespace {

// A session (Base: plain or TLS) whose connect and handshake run under its request's watch.
template <class Base>
class WatchedSession : public Base {
  public:
    template <class... Args>
    WatchedSession(RequestWatch& watch, uint64_t id, Poco::Net::Context::Ptr tls, Poco::Timespan step,
                   Poco::Timespan silence, Args&&... args)
        : Base(std::forward<Args>(args)...),
          watch_(watch),
          id_(id),
          tls_(std::move(tls)),
          step_(step),
          silence_(silence) {}

  protected:
    void connect(const Poco::Net::SocketAddress& address) override {
        Poco::Net::StreamSocket plain;
        // Connecting without blocking yields a descriptor to watch while the connect is still
        // under way; a blocking connect would give it up only after the wait.
        plain.connectNB(address);
        // Watched once the connect has begun: a cut from now on ends the wait below.
        watch_.connecting(id_, plain.impl()->sockfd());
        if (!plain.poll(step_, Poco::Net::Socket::SELECT_READ | Poco::Net::Socket::SELECT_WRITE |
                                   Poco::Net::Socket::SELECT_ERROR))
            throw Poco::TimeoutException("connect timed out", address.toString());
        // poll() also returns true for a failed connect, so the socket's pending error decides; 0
        // means connected.
        if (const int error = plain.impl()->socketError(); error != 0) {
            if (error == ECONNREFUSED) throw Poco::Net::ConnectionRefusedException(address.toString());
            throw Poco::Net::NetException(Poco::Error::getMessage(error), address.toString(), error);
        }
        plain.setBlocking(true);
        plain.setNoDelay(true);
        // During the handshake each single read or write may wait one step, so a handshake of
        // several waits can outlast a step; the request's deadline bounds the whole.
        plain.setSendTimeout(step_);
        plain.setReceiveTimeout(step_);
        // Copies of a Poco socket share one implementation, so without TLS the timeouts set on
        // plain below also hold for connected.
        Poco::Net::StreamSocket connected = plain;
        if (!tls_.isNull()) connected = Poco::Net::SecureStreamSocket::attach(plain, this->getHost(), tls_);
        // The same descriptor under the TLS layer.
        plain.setSendTimeout(silence_);
        plain.setReceiveTimeout(silence_);
        this->attachSocket(connected);
    }

  private:
    RequestWatch& watch_;
    uint64_t id_;
    Poco::Net::Context::Ptr tls_;
    Poco::Timespan step_;
    Poco::Timespan silence_;
};

}  // namespace

RequestWatch::~RequestWatch() {
    {
        // closing_ is set under the lock so that the watcher cannot miss it between its check and
        // its wait. The lock is released before the join because the watcher needs it to wake, and
        // the descriptors are closed only after the thread that uses them has ended.
        std::lock_guard<std::mutex> guard(lock_);
        closing_ = true;
        wake_.notify_all();
    }
    if (watcher_.joinable()) watcher_.join();
    for (auto& [id, entry] : entries_)
        if (entry.socket >= 0) ::close(entry.socket);
}

void RequestWatch::cut(Entry& entry, Outcome why) {
    // The first reason stays: a request that timed out still reports TimedOut after a later
    // cutAll(). Without a socket only the outcome is noted, and connecting() does the shutdown.
    if (entry.outcome == Outcome::Open) entry.outcome = why;
    // Only the system call: the session's own objects (and TLS state) belong to its thread.
    if (entry.socket >= 0) ::shutdown(entry.socket, SHUT_RDWR);
}

std::unique_ptr<Poco::Net::HTTPClientSession> RequestWatch::session(uint64_t id, const std::string& host,
                                                                    uint16_t port,
                                                                    const Poco::Net::Context::Ptr& tls,
                                                                    std::chrono::milliseconds connectTimeout,
                                                                    std::chrono::milliseconds silence) {
    // Poco::Timespan counts microseconds: 5000 ms become 5000000.
    const Poco::Timespan step(connectTimeout.count() * 1000);
    const Poco::Timespan quiet(silence.count() * 1000);
    if (tls.isNull())
        return std::make_unique<WatchedSession<Poco::Net::HTTPClientSession>>(*this, id, tls, step, quiet,
                                                                              host, port);
    return std::make_unique<WatchedSession<Poco::Net::HTTPSClientSession>>(*this, id, tls, step, quiet, host,
                                                                           port, tls);
}

uint64_t RequestWatch::begin(std::chrono::milliseconds limit) {
    std::lock_guard<std::mutex> guard(lock_);
    const uint64_t id = next_++;
    Entry& entry = entries_[id];
    entry.deadline = Clock::now() + limit;
    if (cutAll_) entry.outcome = Outcome::Cut;
    if (!watcher_.joinable() && !closing_) watcher_ = std::thread([this] { run(); });
    // The watcher may be asleep until a later deadline: with one 30 s away, a new 5 s request
    // needs it to look again.
    wake_.notify_all();
    return id;
}

void RequestWatch::connected(uint64_t id, Poco::Net::HTTPClientSession* session) {
    // For a session made by session() the entry already has its socket, so this only checks again
    // whether to cut.
    connecting(id, session->socket().impl()->sockfd());
}

void RequestWatch::connecting(uint64_t id, int socket) {
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = entries_.find(id);
    if (found == entries_.end()) return;
    Entry& entry = found->second;
    // A watched session's socket is known from its connect on.
    if (entry.socket < 0 && socket >= 0) {
        entry.socket = ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
        if (entry.socket < 0) throw std::runtime_error("the request's connection could not be watched");
    }
    // The deadline may have passed before there was a socket to shut down, so the cut is repeated
    // here now that there is one.
    if (cutAll_) cut(entry, Outcome::Cut);
    else if (entry.outcome != Outcome::Open || Clock::now() >= entry.deadline) cut(entry, Outcome::TimedOut);
}

RequestWatch::Outcome RequestWatch::end(uint64_t id) {
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = entries_.find(id);
    // An unknown or already ended id reads as Open, that is, not cut.
    if (found == entries_.end()) return Outcome::Open;
    const Outcome outcome = found->second.outcome;
    if (found->second.socket >= 0) ::close(found->second.socket);
    entries_.erase(found);
    return outcome;
}

void RequestWatch::cutAll() {
    std::lock_guard<std::mutex> guard(lock_);
    // The flag stays set, so begin() and connecting() also cut requests that are not in the map
    // yet.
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
            // A request already cut is skipped, so it does not set the next wake-up.
            if (entry.outcome != Outcome::Open) continue;
            if (entry.deadline <= now) cut(entry, Outcome::TimedOut);
            else if (entry.deadline < next) next = entry.deadline;
        }
        // Both waits release the lock while asleep. With deadlines 5 s and 9 s away, the first
        // pass sleeps until 5 s, the next cuts that request and sleeps until 9 s.
        if (next == Clock::time_point::max()) wake_.wait(guard);
        else wake_.wait_until(guard, next);
    }
}
