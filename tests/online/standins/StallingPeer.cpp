/*
 * Listens on the loopback address and keeps clients waiting. In the Unanswered mode its own filler
 * connections occupy the queue and nothing is accepted. Otherwise a worker thread accepts
 * connections and holds each for a set time, sending single bytes at intervals in the
 * DripHandshake mode. The worker alone owns the accepted sockets; other threads reach it through
 * stopping_ and accepted_.
 */
#include "online/standins/StallingPeer.h"

#include <Poco/Exception.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/SocketAddress.h>
#include <Poco/Net/StreamSocket.h>

#include <vector>

namespace standins {

namespace {

using Clock = std::chrono::steady_clock;

// A handshake record's header announcing 4,096 bytes: a client waits for all of them.
constexpr unsigned char kRecordHead[] = {0x16, 0x03, 0x03, 0x10, 0x00, 0x02};

struct Held {
    Poco::Net::StreamSocket socket;
    Clock::time_point until;
    Clock::time_point nextByte;
    size_t sent = 0;
};

}  // namespace

StallingPeer::StallingPeer(Mode mode, std::chrono::milliseconds dripEvery, std::chrono::milliseconds holdFor)
    : mode_(mode), dripEvery_(dripEvery), holdFor_(holdFor) {
    // Port 0 lets the system choose a free port, which is read back below.
    const Poco::Net::SocketAddress loopback("127.0.0.1", 0);
    // No waiting connection beyond the first is queued: the fillers take the place, and a later
    // connect's opening is dropped until its client gives up.
    listener_ = std::make_unique<Poco::Net::ServerSocket>(loopback, mode == Mode::Unanswered ? 0 : 64);
    port_ = listener_->address().port();
    if (mode == Mode::Unanswered) {
        for (auto& filler : fillers_) {
            filler = std::make_unique<Poco::Net::StreamSocket>();
            // Does not block; an ordinary connect could hang the constructor once the queue is
            // full.
            filler->connectNB(listener_->address());
        }
        // The first filler is queued once its connect completes.
        fillers_[0]->poll(Poco::Timespan(2, 0), Poco::Net::Socket::SELECT_WRITE);
        // No worker starts in this mode, since accepting would free the queue.
        return;
    }
    worker_ = std::thread([this] { run(); });
}

StallingPeer::~StallingPeer() {
    // Set before the join, or run would never end. The worker notices within about 20 ms, the
    // length of its poll.
    stopping_ = true;
    if (worker_.joinable()) worker_.join();
}

std::string StallingPeer::hostAndPort() const {
    return "127.0.0.1:" + std::to_string(port_);
}

// Counts all connections accepted so far, closed ones included. In the Unanswered mode the count
// stays 0, so waiting for one uses up the limit.
bool StallingPeer::waitForConnections(size_t count, std::chrono::milliseconds limit) const {
    const auto end = Clock::now() + limit;
    while (accepted_.load() < count) {
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void StallingPeer::run() {
    std::vector<Held> held;
    while (!stopping_.load()) {
        // This wait also paces the loop, so bytes can't be timed much finer than 20 ms.
        if (listener_->poll(Poco::Timespan(0, 20000), Poco::Net::Socket::SELECT_READ)) {
            Held connection;
            connection.socket = listener_->acceptConnection();
            connection.until = Clock::now() + holdFor_;
            connection.nextByte = Clock::now();
            // Copies of a Poco socket share one connection, so the local one going away does not
            // close it.
            held.push_back(connection);
            ++accepted_;
        }
        const Clock::time_point now = Clock::now();
        for (auto it = held.begin(); it != held.end();) {
            bool keep = now < it->until;
            if (keep && mode_ == Mode::DripHandshake && now >= it->nextByte) {
                // Once the head is sent, zeros follow until the hold time ends.
                const unsigned char byte = it->sent < sizeof kRecordHead ? kRecordHead[it->sent] : 0;
                try {
                    it->socket.sendBytes(&byte, 1);
                    ++it->sent;
                    it->nextByte = now + dripEvery_;
                } catch (const Poco::Exception&) {
                    keep = false;  // the client went
                }
            }
            if (keep) {
                ++it;
            } else {
                it->socket.close();
                it = held.erase(it);
            }
        }
    }
}

}  // namespace standins
