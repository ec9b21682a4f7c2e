#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Poco::Net {
class HTTPServer;
}

namespace standins {

// One request as a stand-in server got it.
struct RecordedRequest {
    std::string method;
    std::string path;
    std::string query;                          // as sent, without the "?"
    std::map<std::string, std::string> params;  // the query's fields, decoded
    std::map<std::string, std::string> headers;
    std::string body;
};

struct Answer {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::map<std::string, std::string> headers = {};  // further header fields ("Location")
};

// How a server fails the requests while it is switched to fail.
struct Failure {
    // SlowTrickle sends the answer's length, then its body a byte at a time; Drip sends no length
    // and ends the body by closing the connection.
    enum Kind { None, Status, Delay, CutBody, OversizedBody, CloseConnection, SlowTrickle, Drip };
    Kind kind = None;
    int status = 500;              // Status
    std::chrono::milliseconds delay{0};  // Delay before the answer; SlowTrickle and Drip between bytes
    size_t size = 0;               // OversizedBody: bytes sent
};

// A certificate and its key, as PEM files.
struct TlsIdentity {
    std::string certificateFile;
    std::string keyFile;
};

// An HTTP server on 127.0.0.1 with a port of the system's choosing, for the length of a test. It
// records every request and answers through its handler, or fails as it was switched to.
class StandInServer {
  public:
    using Handler = std::function<Answer(const RecordedRequest&)>;

    explicit StandInServer(Handler handler, std::optional<TlsIdentity> tls = std::nullopt);
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    uint16_t port() const { return port_; }
    // "http://127.0.0.1:<port>" or "https://..."
    std::string baseUrl() const;
    std::vector<RecordedRequest> requests() const;
    size_t requestCount() const;
    // Waits until count requests arrived; false when limit passes first.
    bool waitForRequests(size_t count, std::chrono::milliseconds limit) const;
    void setFailure(const Failure& failure);
    void setHandler(Handler handler);

    // For the request handlers of the server.
    struct State;

  private:
    std::shared_ptr<State> state_;
    std::unique_ptr<Poco::Net::HTTPServer> server_;
    uint16_t port_ = 0;
    bool tls_ = false;
};

// The query's fields, each name and value percent-decoded ("+" read as a blank).
std::map<std::string, std::string> decodeQuery(const std::string& query);

}  // namespace standins
