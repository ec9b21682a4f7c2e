#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <Poco/Net/Context.h>

#include "online/RequestWatch.h"

namespace Poco {
class URI;
namespace Net {
class HTTPClientSession;
class HTTPResponse;
}
}  // namespace Poco

class ofxHttpEventListener;

// One queued request: GET with the fields in the query, or POST with them as a form body.
struct ofxHttpForm {
    std::vector<std::string> ids;
    std::vector<std::string> values;
    int method = 0;  // 0 not set (sent as GET), 1 GET, 2 POST
    std::string action;  // the full address
    std::string name;
    ofxHttpEventListener* listener = nullptr;  // not owned; may be null
    // An answer body longer than this fails the request as unanswered.
    size_t bodyLimit = 1u << 20;

    void addField(const std::string& id, const std::string& value) {
        ids.push_back(id);
        values.push_back(value);
    }
};

// The outcome of a request.
struct ofxHttpResponse {
    int status = 0;
    std::string reason;
    std::string body;
    std::string contentType;
    std::string url;
    std::chrono::system_clock::time_point timestamp;
};

// Told the outcome of a request, on the worker thread.
class ofxHttpEventListener {
  public:
    virtual ~ofxHttpEventListener() = default;
    virtual void onResponse(const ofxHttpResponse& /*response*/) {}
    virtual void onError(const ofxHttpResponse& response) = 0;
};

// Sets up TLS once for the process: a certificate that fails the checks is refused, never asked about.
void initializeHttpTls();

// Time-outs and trust of the transport.
struct HttpSettings {
    std::string caFile;  // further trusted authorities (PEM), besides the system's store
    std::chrono::milliseconds connectTimeout{10000};
    std::chrono::milliseconds queueTimeout{90000};    // the queued requests' wait for an answer
    std::chrono::milliseconds requestSilence{5000};   // the generic requests' longest silence
    // The longest a whole request may take, however its answer trickles in: a queued request
    // (game server, statistics, social calls, pictures), a generic one (cloud, microblog), one of
    // the payment clients (web store, offer wall).
    std::chrono::milliseconds queueDeadline{90000};
    std::chrono::milliseconds requestDeadline{60000};
    std::chrono::milliseconds xmlHttpDeadline{30000};
};

// The one HTTP client of the game's own requests. A worker thread sends the queued records and the
// generic requests one at a time, in the order they came, and tells their listeners. https goes
// through TLS with the peer's certificate and name checked; plain http only to loopback addresses.
// Nothing is retried here. A request open past its deadline fails as unanswered and the next one
// goes. The worker is joined when the client stops or goes.
class ofxHttpUtils {
  public:
    static constexpr size_t kCommandBodyLimit = 1u << 20;
    static constexpr size_t kPictureBodyLimit = 16u << 20;
    // Makes the session of one request; tests give their own.
    using Connector = std::function<std::unique_ptr<Poco::Net::HTTPClientSession>(const Poco::URI&)>;

    explicit ofxHttpUtils(HttpSettings settings = {});
    ~ofxHttpUtils();
    ofxHttpUtils(const ofxHttpUtils&) = delete;
    ofxHttpUtils& operator=(const ofxHttpUtils&) = delete;

    void addForm(ofxHttpForm form);
    void addUrl(const std::string& url, ofxHttpEventListener* listener, size_t bodyLimit = kCommandBodyLimit);
    // A request with its own method (1 GET, 2 POST, 4 HEAD, 8 PUT, 16 DELETE), headers and body to
    // scheme://host[:port]path; the path (from "/", printable ASCII without blanks) goes on the
    // request line as it is. Statuses 200 to 299 reach onResponse, others onError; no answer is
    // reported to onError as status 418.
    void sendRequest(int method, const std::string& host, const std::string& path,
                     const std::map<std::string, std::string>& headers, const std::string& body,
                     ofxHttpEventListener* listener, const std::string& scheme = "http",
                     size_t bodyLimit = kPictureBodyLimit);
    void setVerbose(bool verbose);
    void setConnector(Connector connector);
    // Drops the listener from the waiting requests and waits until no call of it runs.
    void removeListener(ofxHttpEventListener* listener);
    // Ends the request in flight, drops the waiting ones and joins the worker. Idempotent.
    void stop();
    // Waits until every request queued so far was told; false when that takes longer than limit.
    bool waitIdle(std::chrono::milliseconds limit);

    // The address of a queued GET: the action, then "?" and the fields joined by "&" as they are.
    static std::string buildGetUrl(const ofxHttpForm& form);
    // 127.0.0.0/8 and ::1 written as addresses.
    static bool isLoopbackHost(const std::string& host);
    // The text with the values of "sig", "access_token", "token", "client_secret", "oauth_*" and
    // "code" parameters replaced by "***".
    static std::string maskSecrets(const std::string& text);
    // The whole body of an answer whose head was read, as the worker reads it; throws a
    // std::runtime_error once it passes the limit or falls short of its announced length.
    static std::string readBody(std::istream& in, const Poco::Net::HTTPResponse& response, size_t limit);

  private:
    struct Job {
        bool generic = false;
        ofxHttpForm form;
        std::string method;
        std::map<std::string, std::string> headers;
        std::string body;
    };
    void startLocked();
    void workerLoop();
    void runQueued(const Job& job);
    void runGeneric(const Job& job);
    // The session of the watched request; a session of the tests' connector is watched once connected.
    std::unique_ptr<Poco::Net::HTTPClientSession> openSession(const Poco::URI& uri, uint64_t watched,
                                                              std::chrono::milliseconds silence);

    HttpSettings settings_;
    Connector connector_;
    Poco::Net::Context::Ptr tlsContext_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    ofxHttpEventListener* inFlightListener_ = nullptr;
    RequestWatch watch_;
    size_t busy_ = 0;  // queued plus in flight
    bool stopping_ = false;
    bool verbose_ = false;
    std::thread worker_;
};
