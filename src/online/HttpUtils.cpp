/*
 * Runs HTTP requests one at a time on a worker thread and hands the outcome to a listener on that
 * same thread. addForm, addUrl and sendRequest queue a job under lock_, and the first job starts
 * workerLoop, which runs jobs outside the lock through runQueued or runGeneric. Both open a
 * session with openSession under a deadline kept by watch_, read the body within its limit, and
 * turn a failure into a fixed error record. busy_ counts queued jobs plus the one in flight, and
 * wake_ announces changes to the queue, busy_ and the listener in flight. After stop, new requests
 * are dropped.
 */
#include "online/HttpUtils.h"

#include <Poco/Exception.h>
#include <Poco/Net/HTMLForm.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/HTTPSClientSession.h>
#include <Poco/Net/IPAddress.h>
#include <Poco/Net/RejectCertificateHandler.h>
#include <Poco/Net/SSLManager.h>
#include <Poco/URI.h>

#include <cctype>
#include <istream>
#include <stdexcept>
#include <mutex>

#include "foundation/LogText.h"
#include "kit/ofUtils.h"

namespace {

constexpr char kTimeOutReason[] = "time out ";
constexpr char kTeapotReason[] = "I'm a teapot (RFC 2324)";
constexpr char kNoAnswerBody[] = "NULL evhttp_request (maybe that's because of no network connection)";

// A failure the transport reports itself, before or after the library.
struct RequestRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void initializeTls() {
    static std::once_flag once;
    std::call_once(once, [] {
        Poco::Net::initializeSSL();
        // A certificate that fails the checks is refused, never asked about.
        Poco::Net::SSLManager::InvalidCertificateHandlerPtr reject(new Poco::Net::RejectCertificateHandler(false));
        // The empty paths mean no client certificate and no extra authorities; 9 limits the depth
        // of the certificate chain and true loads the system's authorities.
        Poco::Net::Context::Ptr context(new Poco::Net::Context(Poco::Net::Context::TLS_CLIENT_USE, "", "", "",
                                                               Poco::Net::Context::VERIFY_STRICT, 9, true));
        Poco::Net::SSLManager::instance().initializeClient(nullptr, reject, context);
    });
}

}  // namespace

std::string ofxHttpUtils::readBody(std::istream& in, const Poco::Net::HTTPResponse& response, size_t limit) {
    // An announced length above the limit is refused before a byte of the body is read; an answer
    // without a length is held to the limit in the loop below.
    if (response.hasContentLength() && response.getContentLength64() > static_cast<Poco::Int64>(limit))
        throw RequestRefused("the answer is longer than its limit");
    std::string body;
    char buffer[16384];
    while (in) {
        in.read(buffer, sizeof buffer);
        // A short last read sets the stream's fail state, yet its bytes count: a body of 20000
        // bytes comes as 16384 and then 3616.
        const std::streamsize got = in.gcount();
        if (got <= 0) break;
        // Tested before the append, so body never grows past the limit; exactly the limit is still
        // accepted.
        if (body.size() + static_cast<size_t>(got) > limit) throw RequestRefused("the answer is longer than its limit");
        body.append(buffer, static_cast<size_t>(got));
    }
    if (in.bad()) throw RequestRefused("the answer was cut");
    // A body shorter than its announced length was cut.
    if (response.hasContentLength() && static_cast<Poco::Int64>(body.size()) != response.getContentLength64())
        throw RequestRefused("the answer was cut");
    return body;
}

namespace {

// A path the request line can carry as it is: from "/", printable ASCII without blanks.
bool isRequestTarget(const std::string& path) {
    if (path.empty() || path.front() != '/') return false;
    // The cast makes bytes from 0x80 up compare as large numbers where char is signed. Refusing
    // control characters keeps a line break in the path from ending the request line and starting
    // a header.
    for (char c : path)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F) return false;
    return true;
}

// Why a watched request ended early, or null when it was not cut.
const char* cutReason(RequestWatch::Outcome outcome) {
    switch (outcome) {
        case RequestWatch::Outcome::TimedOut: return "the request took longer than its deadline";
        case RequestWatch::Outcome::Cut: return "the request was cut at the client's stop";
        case RequestWatch::Outcome::Open: break;
    }
    return nullptr;
}

// Names match exactly, case included, apart from the prefix: "oauth_nonce" is secret, "codec" is
// not. substr accepts a shorter name and returns all of it.
bool nameIsSecret(std::string_view name) {
    return name == "sig" || name == "access_token" || name == "token" || name == "client_secret" ||
           name == "code" || name.substr(0, 6) == "oauth_";
}

}  // namespace

void initializeHttpTls() {
    initializeTls();
}

ofxHttpUtils::ofxHttpUtils(HttpSettings settings) : settings_(std::move(settings)) {}

ofxHttpUtils::~ofxHttpUtils() {
    stop();
}

void ofxHttpUtils::setVerbose(bool verbose) {
    std::lock_guard<std::mutex> guard(lock_);
    verbose_ = verbose;
}

void ofxHttpUtils::setConnector(Connector connector) {
    std::lock_guard<std::mutex> guard(lock_);
    connector_ = std::move(connector);
}

// The caller holds lock_. The thread is created with the first job and, once stopping_ is set, not
// again.
void ofxHttpUtils::startLocked() {
    if (!worker_.joinable() && !stopping_) worker_ = std::thread([this] { workerLoop(); });
}

void ofxHttpUtils::addForm(ofxHttpForm form) {
    std::lock_guard<std::mutex> guard(lock_);
    if (stopping_) return;
    Job job;
    job.form = std::move(form);
    queue_.push_back(std::move(job));
    ++busy_;
    startLocked();
    // Threads wait on wake_ for different conditions; waking one alone could pick a thread whose
    // condition still fails and leave the worker asleep.
    wake_.notify_all();
}

void ofxHttpUtils::addUrl(const std::string& url, ofxHttpEventListener* listener, size_t bodyLimit) {
    ofxHttpForm form;
    form.action = url;
    form.name = url;
    form.method = 1;
    form.listener = listener;
    form.bodyLimit = bodyLimit;
    addForm(std::move(form));
}

void ofxHttpUtils::sendRequest(int method, const std::string& host, const std::string& path,
                               const std::map<std::string, std::string>& headers, const std::string& body,
                               ofxHttpEventListener* listener, const std::string& scheme, size_t bodyLimit) {
    Job job;
    job.generic = true;
    switch (method) {
        case 1: job.method = Poco::Net::HTTPRequest::HTTP_GET; break;
        case 2: job.method = Poco::Net::HTTPRequest::HTTP_POST; break;
        case 4: job.method = Poco::Net::HTTPRequest::HTTP_HEAD; break;
        case 8: job.method = Poco::Net::HTTPRequest::HTTP_PUT; break;
        case 16: job.method = Poco::Net::HTTPRequest::HTTP_DELETE; break;
        default: break;  // refused on the worker, as an unanswered request
    }
    job.form.action = scheme + "://" + host + path;
    // The name keeps the path as written, because runGeneric cuts it off action again and puts it
    // on the request line.
    job.form.name = path;
    job.form.listener = listener;
    job.form.bodyLimit = bodyLimit;
    job.headers = headers;
    if (job.headers.find("Host") == job.headers.end()) job.headers["Host"] = host;
    if (job.headers.find("Content-Type") == job.headers.end()) job.headers["Content-Type"] = "text/plain";
    job.body = body;
    std::lock_guard<std::mutex> guard(lock_);
    if (stopping_) return;
    queue_.push_back(std::move(job));
    ++busy_;
    startLocked();
    wake_.notify_all();
}

// After a call from another thread returns, the jobs queued before it make no more calls to the
// listener, so it may be destroyed. Its queued jobs still run, unheard; a request in flight for it
// is waited out.
void ofxHttpUtils::removeListener(ofxHttpEventListener* listener) {
    std::unique_lock<std::mutex> guard(lock_);
    for (Job& job : queue_)
        if (job.form.listener == listener) job.form.listener = nullptr;
    // A listener may call this from its own callback. Waiting there would never end, since the
    // worker clears inFlightListener_ after the callback returns.
    if (worker_.joinable() && std::this_thread::get_id() == worker_.get_id()) return;
    wake_.wait(guard, [&] { return inFlightListener_ != listener; });
}

void ofxHttpUtils::stop() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
        // The request in flight ends at once instead of at its time-out.
        watch_.cutAll();
        // Dropped jobs reach no listener. With 2 jobs queued and 1 in flight busy_ goes from 3 to
        // 1, and workerLoop takes off the last one.
        busy_ -= queue_.size();
        queue_.clear();
        wake_.notify_all();
    }
    // Joined outside the block because the worker needs lock_ to finish; a stop from a callback
    // skips the join, as a thread cannot join itself.
    if (worker_.joinable() && std::this_thread::get_id() != worker_.get_id()) worker_.join();
}

bool ofxHttpUtils::waitIdle(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> guard(lock_);
    // False means the limit ran out. busy_ falls after the listener's callback, so true means that
    // callback has returned too.
    return wake_.wait_for(guard, limit, [this] { return busy_ == 0; });
}

void ofxHttpUtils::workerLoop() {
    std::unique_lock<std::mutex> guard(lock_);
    while (true) {
        wake_.wait(guard, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) break;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // Set under the same lock that took the job off the queue, so removeListener finds a
        // listener in one place or the other, with no gap between.
        inFlightListener_ = job.form.listener;
        // Unlocked during the run, so a callback can queue further requests without deadlock.
        guard.unlock();
        if (job.generic) runGeneric(job);
        else runQueued(job);
        guard.lock();
        inFlightListener_ = nullptr;
        --busy_;
        wake_.notify_all();
    }
}

std::unique_ptr<Poco::Net::HTTPClientSession> ofxHttpUtils::openSession(const Poco::URI& uri,
                                                                        uint64_t watched,
                                                                        std::chrono::milliseconds silence) {
    const std::string scheme = uri.getScheme();
    if (scheme != "http" && scheme != "https") throw RequestRefused("only http and https addresses are served");
    if (uri.getHost().empty()) throw RequestRefused("the address names no host");
    // Plain http could be read and changed on the way: only this machine is reached without TLS.
    if (scheme == "http" && !isLoopbackHost(uri.getHost()))
        throw RequestRefused("plain http is refused for hosts other than this machine");
    Connector connector;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Copied under the lock and called without it; the checks above hold for a connector's
        // sessions too.
        connector = connector_;
    }
    if (connector) return connector(uri);
    if (scheme == "http")
        return watch_.session(watched, uri.getHost(), uri.getPort(), {}, settings_.connectTimeout, silence);
    initializeTls();
    if (tlsContext_.isNull()) {
        // The system's store, the settings' authorities, the peer's name checked.
        tlsContext_ = new Poco::Net::Context(Poco::Net::Context::TLS_CLIENT_USE, "", "", settings_.caFile,
                                             Poco::Net::Context::VERIFY_STRICT, 9, true);
    }
    return watch_.session(watched, uri.getHost(), uri.getPort(), tlsContext_, settings_.connectTimeout,
                          silence);
}

std::string ofxHttpUtils::buildGetUrl(const ofxHttpForm& form) {
    std::string url = form.action;
    if (form.ids.empty()) return url;
    url += "?";
    for (size_t i = 0; i < form.ids.size(); ++i) {
        if (i > 0) url += "&";
        // Ids a and b with the single value 1 give "?a=1&b=": an id without a value is sent empty,
        // as runQueued also does for a POST.
        url += form.ids[i] + "=" + (i < form.values.size() ? form.values[i] : std::string());
    }
    return url;
}

void ofxHttpUtils::runQueued(const Job& job) {
    const ofxHttpForm& form = job.form;
    const bool post = form.method == 2;
    const std::string url = post ? form.action : buildGetUrl(form);
    ofxHttpResponse record;
    record.url = url;
    bool verbose;
    {
        std::lock_guard<std::mutex> guard(lock_);
        verbose = verbose_;
    }
    if (verbose)
        ofLog(OF_LOG_VERBOSE, "http %s %s", post ? "POST" : "GET", escapeForLog(maskSecrets(url)).c_str());
    // Outside the try: the watch may reach the session until the request's watch ends.
    std::unique_ptr<Poco::Net::HTTPClientSession> session;
    // Begun before the try, so that the handlers can end the watch and learn whether it cut the
    // request.
    const uint64_t watched = watch_.begin(settings_.queueDeadline);
    try {
        Poco::URI uri(url);
        session = openSession(uri, watched, settings_.queueTimeout);
        // Poco::Timespan counts microseconds: 5000 milliseconds become 5000000. The order is
        // connect, send, receive.
        session->setTimeout(Poco::Timespan(settings_.connectTimeout.count() * 1000),
                            Poco::Timespan(settings_.queueTimeout.count() * 1000),
                            Poco::Timespan(settings_.queueTimeout.count() * 1000));
        std::string target = uri.getPathAndQuery();
        if (target.empty()) target = "/";
        Poco::Net::HTTPRequest request(post ? Poco::Net::HTTPRequest::HTTP_POST : Poco::Net::HTTPRequest::HTTP_GET,
                                       target, Poco::Net::HTTPMessage::HTTP_1_1);
        if (post) {
            Poco::Net::HTMLForm body(Poco::Net::HTMLForm::ENCODING_URL);
            for (size_t i = 0; i < form.ids.size(); ++i)
                body.add(form.ids[i], i < form.values.size() ? form.values[i] : std::string());
            // prepareSubmit writes the form's headers into the request, so it has to come before
            // sendRequest puts them on the wire.
            body.prepareSubmit(request);
            body.write(session->sendRequest(request));
        } else {
            session->sendRequest(request);
        }
        // A session of the connector is watched from here, the others from their connect on.
        watch_.connected(watched, session.get());
        Poco::Net::HTTPResponse response;
        std::istream& in = session->receiveResponse(response);
        record.body = readBody(in, response, form.bodyLimit);
        record.status = static_cast<int>(response.getStatus());
        record.reason = Poco::Net::HTTPResponse::getReasonForStatus(response.getStatus());
        record.contentType = response.getContentType();
        // A cut connection can look like the end of a body without a length.
        if (const char* cut = cutReason(watch_.end(watched))) throw RequestRefused(cut);
        record.timestamp = std::chrono::system_clock::now();
        if (form.listener != nullptr) form.listener->onResponse(record);
        return;
    } catch (const Poco::Exception& failure) {
        // A cut surfaces as an ordinary network error, so the watch's reason, when it has one,
        // replaces the exception's text in the log.
        const char* cut = cutReason(watch_.end(watched));
        ofLog(OF_LOG_WARNING, "http request %s failed: %s", escapeForLog(maskSecrets(url)).c_str(),
              cut != nullptr ? cut : escapeForLog(maskSecrets(failure.displayText())).c_str());
    } catch (const std::exception& failure) {
        const char* cut = cutReason(watch_.end(watched));
        ofLog(OF_LOG_WARNING, "http request %s failed: %s", escapeForLog(maskSecrets(url)).c_str(),
              cut != nullptr ? cut : escapeForLog(failure.what()).c_str());
    }
    // Starts from an empty record, so no part of a half-read answer reaches the listener. Refused
    // addresses, TLS failures and cut bodies share this status and reason with real time-outs.
    record = ofxHttpResponse();
    record.status = 400;
    record.reason = kTimeOutReason;
    record.url = url;
    record.timestamp = std::chrono::system_clock::now();
    if (form.listener != nullptr) form.listener->onError(record);
}

void ofxHttpUtils::runGeneric(const Job& job) {
    const ofxHttpForm& form = job.form;
    ofxHttpResponse record;
    std::unique_ptr<Poco::Net::HTTPClientSession> session;
    const uint64_t watched = watch_.begin(settings_.requestDeadline);
    try {
        // sendRequest leaves the method empty for a number it does not know; the refusal comes
        // here so that the listener hears of it.
        if (job.method.empty()) throw RequestRefused("the method is not served");
        // The path goes on the request line as the caller wrote it (the table store names an
        // entity by its literal "(PartitionKey='...')"); only a text that cannot leave the line is.
        const std::string& target = form.name;
        if (!isRequestTarget(target)) throw RequestRefused("the path is not a request target");
        // action ends with the path, so dropping as many characters as target has leaves the
        // scheme and host: a path of 12 characters takes off the last 12.
        Poco::URI uri(form.action.substr(0, form.action.size() - target.size()));
        session = openSession(uri, watched, settings_.requestSilence);
        session->setTimeout(Poco::Timespan(settings_.connectTimeout.count() * 1000),
                            Poco::Timespan(settings_.requestSilence.count() * 1000),
                            Poco::Timespan(settings_.requestSilence.count() * 1000));
        Poco::Net::HTTPRequest request(job.method, target, Poco::Net::HTTPMessage::HTTP_1_1);
        for (const auto& [name, value] : job.headers) request.set(name, value);
        // A GET or HEAD without a body announces no length.
        const bool bodiless = job.method == Poco::Net::HTTPRequest::HTTP_GET ||
                              job.method == Poco::Net::HTTPRequest::HTTP_HEAD;
        // An empty PUT, POST or DELETE announces length 0. The erase also removes a length the
        // caller's headers set for a bodiless GET.
        if (!job.body.empty() || !bodiless) request.setContentLength64(static_cast<Poco::Int64>(job.body.size()));
        else request.erase(Poco::Net::HTTPMessage::CONTENT_LENGTH);
        session->sendRequest(request) << job.body;
        watch_.connected(watched, session.get());
        Poco::Net::HTTPResponse response;
        std::istream& in = session->receiveResponse(response);
        // An answer to HEAD may announce a length though no body follows, which readBody would
        // report as cut.
        record.body = job.method == Poco::Net::HTTPRequest::HTTP_HEAD ? std::string()
                                                                        : readBody(in, response, form.bodyLimit);
        record.status = static_cast<int>(response.getStatus());
        record.reason = response.getReason();
        record.url = form.name;
        if (const char* cut = cutReason(watch_.end(watched))) throw RequestRefused(cut);
        record.timestamp = std::chrono::system_clock::now();
        if (form.listener != nullptr) {
            // Integer division picks 200 to 299. Another status also arrives whole, with its own
            // number, reason and body, but through onError, whereas runQueued gives it to
            // onResponse.
            if (record.status / 100 == 2) form.listener->onResponse(record);
            else form.listener->onError(record);
        }
        return;
    } catch (const Poco::Exception& failure) {
        const char* cut = cutReason(watch_.end(watched));
        ofLog(OF_LOG_WARNING, "http request %s failed: %s", escapeForLog(maskSecrets(form.action)).c_str(),
              cut != nullptr ? cut : escapeForLog(maskSecrets(failure.displayText())).c_str());
    } catch (const std::exception& failure) {
        const char* cut = cutReason(watch_.end(watched));
        ofLog(OF_LOG_WARNING, "http request %s failed: %s", escapeForLog(maskSecrets(form.action)).c_str(),
              cut != nullptr ? cut : escapeForLog(failure.what()).c_str());
    }
    record = ofxHttpResponse();
    record.status = 418;
    record.reason = kTeapotReason;
    record.url = "127.0.0.1";
    record.body = kNoAnswerBody;
    record.timestamp = std::chrono::system_clock::now();
    if (form.listener != nullptr) form.listener->onError(record);
}

bool ofxHttpUtils::isLoopbackHost(const std::string& host) {
    std::string bare = host;
    // An IPv6 literal may come in brackets: "[::1]" becomes "::1".
    if (bare.size() > 2 && bare.front() == '[' && bare.back() == ']') bare = bare.substr(1, bare.size() - 2);
    Poco::Net::IPAddress address;
    // No name is looked up, so "localhost" fails the parse and counts as another host.
    if (!Poco::Net::IPAddress::tryParse(bare, address)) return false;
    return address.isLoopback();
}

// Hides the values of secret parameters and leaves their names readable: "?id=7&sig=ab&x=1"
// becomes "?id=7&sig=***&x=1".
std::string ofxHttpUtils::maskSecrets(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const bool boundary = i == 0 || text[i - 1] == '?' || text[i - 1] == '&' || text[i - 1] == ' ' ||
                              text[i - 1] == '"' || text[i - 1] == '\'' || text[i - 1] == '\n';
        size_t end = i;
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
        if (boundary && end > i && end < text.size() && text[end] == '=' &&
            nameIsSecret(std::string_view(text).substr(i, end - i))) {
            out.append(text, i, end + 1 - i);
            size_t valueEnd = end + 1;
            // The separator that ends the value is left for the next round, which copies it and
            // takes it as the boundary of the following name.
            while (valueEnd < text.size() && text[valueEnd] != '&' && text[valueEnd] != ' ' &&
                   text[valueEnd] != '#' && text[valueEnd] != '"' && text[valueEnd] != '\'' && text[valueEnd] != '\n')
                ++valueEnd;
            out += "***";
            i = valueEnd;
            continue;
        }
        if (end > i) {
            // The whole word is copied in one go, so no later round starts inside it: "mysig=ab"
            // stays as it is.
            out.append(text, i, end - i);
            i = end;
        } else {
            out.push_back(text[i]);
            ++i;
        }
    }
    return out;
}
