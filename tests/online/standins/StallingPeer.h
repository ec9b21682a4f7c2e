#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace Poco::Net {
class ServerSocket;
class StreamSocket;
}  // namespace Poco::Net

namespace standins {

// A TCP peer on 127.0.0.1 with a port of the system's choosing whose connections never get going:
// Silent accepts and says nothing; DripHandshake accepts and sends the head of a TLS handshake
// record a byte every dripEvery, so a client's handshake never ends; Unanswered never accepts and
// keeps its queue of waiting connections full, so a new connect hangs. A connection is closed after
// holdFor; everything ends when the peer goes.
class StallingPeer {
  public:
    enum class Mode { Silent, DripHandshake, Unanswered };

    explicit StallingPeer(Mode mode, std::chrono::milliseconds dripEvery = std::chrono::milliseconds(1000),
                          std::chrono::milliseconds holdFor = std::chrono::milliseconds(30000));
    ~StallingPeer();
    StallingPeer(const StallingPeer&) = delete;
    StallingPeer& operator=(const StallingPeer&) = delete;

    uint16_t port() const { return port_; }
    // "127.0.0.1:<port>"
    std::string hostAndPort() const;
    // Connections accepted so far (none when Unanswered).
    size_t accepted() const { return accepted_.load(); }
    // Waits until count connections were accepted; false when limit passes first.
    bool waitForConnections(size_t count, std::chrono::milliseconds limit) const;

  private:
    void run();

    Mode mode_;
    std::chrono::milliseconds dripEvery_;
    std::chrono::milliseconds holdFor_;
    std::unique_ptr<Poco::Net::ServerSocket> listener_;
    std::unique_ptr<Poco::Net::StreamSocket> fillers_[2];
    uint16_t port_ = 0;
    std::atomic<size_t> accepted_{0};
    std::atomic<bool> stopping_{false};
    std::thread worker_;
};

}  // namespace standins
