/*
 * Sends HTTP requests on the calling thread and hands the outcome to a listener if one is given.
 * `send` checks the address, takes a session from the connector or from `watch_`, writes the
 * request and reads an answer of bounded size. A step that fails inside it throws `StepFailed`,
 * which ends as `onError` with status -1 and a short reason. `watch_` holds the request to its
 * deadline from `begin` to `end`, and `abort` uses it to cut requests under way. `lock_` guards
 * the connector and the stop flag that `send` reads at its start.
 */
#include "online/XmlHttpRequest.h"

#include <Poco/Exception.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/HTTPSClientSession.h>
#include <Poco/Net/SSLManager.h>
#include <Poco/URI.h>

#include <istream>
#include <memory>
#include <stdexcept>

#include "foundation/LogText.h"
#include "kit/ofUtils.h"

namespace {

// Which step failed decides the reason the listener reads.
struct StepFailed : std::runtime_error {
    StepFailed(const char* reason, const std::string& detail) : std::runtime_error(detail), reason(reason) {}
    // Only the pointer is kept, so the text must outlive the exception; the throws here pass
    // constants of `XmlHttpClient`.
    const char* reason;
};

// The address without its query: the payment requests carry receipts and ids there.
std::string withoutQuery(const std::string& url) {
    const size_t query = url.find_first_of("?#");
    // A fragment is hidden like a query: "/a?id=7" and "/a#top" both become "/a?...".
    return query == std::string::npos ? url : url.substr(0, query) + "?...";
}

// The pointer belongs to a static string of Poco and stays valid. An unknown number throws, and
// since `send` calls this before its try block, the exception reaches the caller and the listener
// hears nothing.
const char* methodName(int method) {
    switch (method) {
        case 1: return Poco::Net::HTTPRequest::HTTP_GET.c_str();
        case 2: return Poco::Net::HTTPRequest::HTTP_POST.c_str();
        case 8: return Poco::Net::HTTPRequest::HTTP_PUT.c_str();
        case 16: return Poco::Net::HTTPRequest::HTTP_DELETE.c_str();
        default: throw std::invalid_argument("Unsupported method");
    }
}

// Fails the request as its watch ended it, if it did.
void failIfCut(RequestWatch::Outcome outcome) {
    // Both ends give the listener the same reason; only the logged detail tells them apart.
    switch (outcome) {
        case RequestWatch::Outcome::TimedOut:
            throw StepFailed(XmlHttpClient::kCannotReceive, "the request took longer than its deadline");
        case RequestWatch::Outcome::Cut:
            throw StepFailed(XmlHttpClient::kCannotReceive, "the request was cut at the client's stop");
        case RequestWatch::Outcome::Open:
            break;
    }
}

std::string readAll(std::istream& in, const Poco::Net::HTTPResponse& response, size_t limit) {
    // A declared length over the limit is refused before any of the body is read. The check in the
    // loop covers answers that declare none.
    if (response.hasContentLength() && response.getContentLength64() > static_cast<Poco::Int64>(limit))
        throw StepFailed(XmlHttpClient::kCannotReceive, "the answer is longer than its limit");
    std::string body;
    char piece[1024];
    while (in) {
        // The last read is usually short and sets the fail bit, yet its bytes count: 1500 bytes
        // arrive as 1024 and then 476, after which the loop ends.
        in.read(piece, sizeof piece);
        const std::streamsize got = in.gcount();
        if (got <= 0) break;
        if (body.size() + static_cast<size_t>(got) > limit)
            throw StepFailed(XmlHttpClient::kCannotReceive, "the answer is longer than its limit");
        body.append(piece, static_cast<size_t>(got));
    }
    // `fail()` is also set at a normal end, so only `bad()` counts as an error here. A declared
    // length of 1000 with 600 bytes received is a cut answer.
    if (in.bad() || (response.hasContentLength() &&
                     static_cast<Poco::Int64>(body.size()) != response.getContentLength64()))
        throw StepFailed(XmlHttpClient::kCannotReceive, "the answer was cut");
    return body;
}

}  // namespace

XmlHttpClient::XmlHttpClient(HttpSettings settings, size_t bodyLimit)
    : settings_(std::move(settings)), bodyLimit_(bodyLimit) {}

void XmlHttpClient::setConnector(ofxHttpUtils::Connector connector) {
    std::lock_guard<std::mutex> guard(lock_);
    connector_ = std::move(connector);
}

void XmlHttpClient::abort() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        aborted_ = true;
    }
    // The flag is set first: a later request stops at its `aborted_` check, and one already past
    // that check has called `begin`, so `watch_` knows it.
    watch_.cutAll();
}

void XmlHttpClient::send(ofxHttpEventListener* listener, int method, const std::string& url,
                         const std::map<std::string, std::string>& headers, const std::string& body) {
    const char* name = methodName(method);
    ofxHttpResponse record;
    record.url = url;
    std::unique_ptr<Poco::Net::HTTPClientSession> session;
    // Must stay ahead of the `aborted_` check, or a request could pass the check and miss the cut
    // made by `abort`.
    const uint64_t watched = watch_.begin(settings_.xmlHttpDeadline);
    try {
        ofxHttpUtils::Connector connector;
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (aborted_) throw StepFailed(kCannotCreate, "the client was stopped");
            // Copied under the lock, so a later `setConnector` doesn't touch this request.
            connector = connector_;
        }
        Poco::URI uri;
        try {
            uri = Poco::URI(url);
        } catch (const Poco::Exception&) {
            throw StepFailed(kCannotOpen, "the address does not read");
        }
        const std::string scheme = uri.getScheme();
        // Poco lowers the case of the scheme, so "HTTPS" passes too. These checks come before the
        // connector is used and bind its sessions as well.
        if ((scheme != "http" && scheme != "https") || uri.getHost().empty())
            throw StepFailed(kCannotOpen, "only http and https addresses with a host are served");
        if (scheme == "http" && !ofxHttpUtils::isLoopbackHost(uri.getHost()))
            throw StepFailed(kCannotOpen, "plain http is refused for hosts other than this machine");
        // `Timespan` takes microseconds: 5000 ms become 5000000.
        const Poco::Timespan silence(settings_.requestSilence.count() * 1000);
        if (connector) {
            session = connector(uri);
        } else if (scheme == "http") {
            session = watch_.session(watched, uri.getHost(), uri.getPort(), {}, settings_.connectTimeout,
                                     settings_.requestSilence);
        } else {
            initializeHttpTls();
            try {
                // Built at the first https request and then reused; if building throws, the
                // pointer stays null and the next request tries again. The last argument loads
                // OpenSSL's default authorities besides `caFile`.
                if (tlsContext_.isNull())
                    tlsContext_ = new Poco::Net::Context(Poco::Net::Context::TLS_CLIENT_USE, "", "", settings_.caFile,
                                                         Poco::Net::Context::VERIFY_STRICT, 9, true);
            } catch (const Poco::Exception& failure) {
                throw StepFailed(kCannotCreate, failure.displayText());
            }
            session = watch_.session(watched, uri.getHost(), uri.getPort(), tlsContext_,
                                     settings_.connectTimeout, settings_.requestSilence);
        }
        if (!session) throw StepFailed(kCannotCreate, "no session");
        // The silence limits each single wait for the socket, so a slowly dripping answer can
        // outlast it; the deadline bounds the whole.
        session->setTimeout(Poco::Timespan(settings_.connectTimeout.count() * 1000), silence, silence);
        std::string target = uri.getPathAndQuery();
        if (target.empty()) target = "/";
        Poco::Net::HTTPRequest request(name, target, Poco::Net::HTTPMessage::HTTP_1_1);
        for (const auto& [header, value] : headers) request.set(header, value);
        if (!body.empty()) {
            // The map lookup heeds case, so a caller's own type is kept only under the exact key
            // "Content-Type".
            if (headers.find("Content-Type") == headers.end()) request.setContentType("application/octet_stream");
            request.setContentLength64(static_cast<Poco::Int64>(body.size()));
        }
        // A cut surfaces as a Poco exception, so the watch is asked first. A deadline that passes
        // while connecting is therefore reported as `kCannotReceive`, not `kCannotSend`.
        try {
            std::ostream& out = session->sendRequest(request);
            if (!body.empty()) out << body;
            out.flush();
        } catch (const Poco::Exception& failure) {
            // The connect and the TLS handshake run here, under the deadline.
            failIfCut(watch_.end(watched));
            throw StepFailed(kCannotSend, failure.displayText());
        }
        // A session of the connector is watched from here, the others from their connect on.
        watch_.connected(watched, session.get());
        Poco::Net::HTTPResponse response;
        try {
            std::istream& in = session->receiveResponse(response);
            record.body = readAll(in, response, bodyLimit_);
        } catch (const Poco::Exception& failure) {
            failIfCut(watch_.end(watched));
            throw StepFailed(kCannotReceive, failure.displayText());
        }
        // A cut connection can look like the end of a body without a length.
        failIfCut(watch_.end(watched));
        // Any HTTP status counts as an answer: a 404 or 500 goes to `onResponse`.
        record.status = static_cast<int>(response.getStatus());
        record.reason = response.getReason();
        if (response.has("Content-Type")) record.contentType = response.getContentType();
        record.timestamp = std::chrono::system_clock::now();
        if (listener != nullptr) listener->onResponse(record);
        return;
    } catch (const StepFailed& failure) {
        // When `failIfCut` threw, this is the second `end` for the same request.
        watch_.end(watched);
        ofLog(OF_LOG_WARNING, "request %s %s failed: %s", name, escapeForLog(withoutQuery(url)).c_str(),
              escapeForLog(ofxHttpUtils::maskSecrets(failure.what())).c_str());
        // The body may already be stored when the last `failIfCut` throws; a fresh record keeps a
        // cut body from the listener.
        record = ofxHttpResponse();
        record.status = -1;
        record.reason = failure.reason;
        record.url = url;
    } catch (const std::exception& failure) {
        // Takes what the inner handlers don't, such as an exception from the connector.
        watch_.end(watched);
        ofLog(OF_LOG_WARNING, "request %s %s failed: %s", name, escapeForLog(withoutQuery(url)).c_str(),
              escapeForLog(failure.what()).c_str());
        record = ofxHttpResponse();
        record.status = -1;
        record.reason = kCannotSend;
        record.url = url;
    }
    record.timestamp = std::chrono::system_clock::now();
    if (listener != nullptr) listener->onError(record);
}

std::map<std::string, std::string> parseResponseHeaders(const std::string& text) {
    std::map<std::string, std::string> headers;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        // Status lines are skipped wherever they stand, so several header blocks in one text
        // merge, and a repeated name keeps its last value.
        if (!line.empty() && line.rfind("HTTP/", 0) != 0) {
            // "Server: x" has its colon at 6 and its value from 8; "X:" ends before that point and
            // gives an empty value.
            const size_t colon = line.find(':');
            if (colon != std::string::npos)
                headers[line.substr(0, colon)] = colon + 2 <= line.size() ? line.substr(colon + 2) : std::string();
        }
        if (end == text.size()) break;
        start = end + 2;
    }
    return headers;
}
