#pragma once

#include <map>
#include <mutex>
#include <string>

#include "online/HttpUtils.h"

// Synchronous requests of the payment clients, on the caller's thread: any method of the four, own
// headers and body, the answer's status, reason, content type and body. Every received answer,
// whatever its status, goes to onResponse; a request that gets no answer goes to onError with
// status -1 and one of the four reasons below; so does one still open at its deadline (the
// settings' xmlHttpDeadline). https is verified as on the queued path; plain http reaches only
// loopback addresses. Several threads may send through one client at once.
class XmlHttpClient {
  public:
    static constexpr char kCannotCreate[] = "Can't create XmlRequest";
    static constexpr char kCannotOpen[] = "Can't Connect";
    static constexpr char kCannotSend[] = "Can't connect";
    static constexpr char kCannotReceive[] = "Can't receive data";

    explicit XmlHttpClient(HttpSettings settings = {}, size_t bodyLimit = ofxHttpUtils::kCommandBodyLimit);
    XmlHttpClient(const XmlHttpClient&) = delete;
    XmlHttpClient& operator=(const XmlHttpClient&) = delete;

    // Method codes 1 GET, 2 POST, 8 PUT, 16 DELETE; another code throws std::invalid_argument
    // ("Unsupported method") before anything is sent. A non-empty body without a "Content-Type"
    // header is sent as "application/octet_stream".
    void send(ofxHttpEventListener* listener, int method, const std::string& url,
              const std::map<std::string, std::string>& headers, const std::string& body);
    // Ends every request in flight at once and refuses the later ones (kCannotCreate). Any thread.
    void abort();
    void setConnector(ofxHttpUtils::Connector connector);

  private:
    HttpSettings settings_;
    size_t bodyLimit_;
    ofxHttpUtils::Connector connector_;
    Poco::Net::Context::Ptr tlsContext_;
    std::mutex lock_;
    bool aborted_ = false;
    // Every request in flight, on every thread that sends through this client.
    RequestWatch watch_;
};

// The response's header lines split at CR LF: "HTTP/" lines skipped, each other line split at its
// first ":" with the value from the second character after it; a later name replaces an earlier one.
std::map<std::string, std::string> parseResponseHeaders(const std::string& text);
