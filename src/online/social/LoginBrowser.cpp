/*
 * Runs a browser login by waiting on a loopback port for the redirect that carries the answer.
 * LoginBrowser draws a random state, starts the listener and then opens the page; the listener's
 * thread reads each request, has judgeRedirectRequest() check it, and passes the first accepted
 * fields to done. Start must come before the page address is built, as the port is known only
 * then. Each login has a number, and abandon() uses it to silence the logins begun so far. lock_
 * guards the observer, the state and these numbers, and is released before callbacks run or
 * threads are joined.
 */
#include "online/social/LoginBrowser.h"

#include <Poco/Net/NetException.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/SocketAddress.h>
#include <Poco/Net/StreamSocket.h>
#include <Poco/SHA2Engine.h>

#include "foundation/Base64.h"
#include "online/social/OAuth1.h"
#include "kit/ofUtils.h"

namespace {

// Returns -1 for a character that is no hexadecimal digit, which percentDecode() uses as its test.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            // Form encoding writes a blank as "+"; a real plus arrives as "%2B" and is decoded
            // below.
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() &&
                   hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            // Broken escapes are kept as they stand rather than rejected: "%2Fa+b%4" becomes "/a
            // b%4", as the last "%" lacks two digits after it.
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

void sendAll(Poco::Net::StreamSocket& socket, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        // A send may take only part of the text, so the loop goes on from the bytes already sent.
        const int n = socket.sendBytes(text.data() + sent, static_cast<int>(text.size() - sent));
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

// Content-Length counts the bytes of the body, and "Connection: close" matches serve(), which
// closes the client after each answer.
std::string answer(int status, const std::string& reason, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Type: text/plain; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace

QueryFields parseQueryFields(const std::string& query) {
    QueryFields fields;
    size_t pos = 0;
    // With end at the text's size, pos becomes size + 1 and the loop stops; an empty query makes
    // one pass and adds nothing.
    while (pos <= query.size()) {
        size_t end = query.find('&', pos);
        if (end == std::string::npos) end = query.size();
        // Splitting comes before decoding, so an escaped separator stays in its value: "a=1%262&b"
        // gives a = "1&2" and b = "".
        const std::string pair = query.substr(pos, end - pos);
        if (!pair.empty()) {
            // Only the first "=" separates: "a=b=c" gives a = "b=c".
            const size_t eq = pair.find('=');
            if (eq == std::string::npos)
                fields[percentDecode(pair)] = std::string();
            else
                fields[percentDecode(pair.substr(0, eq))] = percentDecode(pair.substr(eq + 1));
        }
        pos = end + 1;
    }
    return fields;
}

RedirectVerdict judgeRedirectRequest(const std::string& head, const std::string& path, const std::string& state,
                                     QueryFields& query) {
    // Cleared first so that a rejected request leaves no fields behind.
    query.clear();
    const size_t lineEnd = head.find("\r\n");
    if (lineEnd == std::string::npos) return RedirectVerdict::Malformed;
    const std::string line = head.substr(0, lineEnd);
    // The outer blanks cut the line: "GET /cb?state=ab HTTP/1.1" gives "GET", "/cb?state=ab" and
    // "HTTP/1.1". "GET /cb" has a single blank and is malformed.
    const size_t firstBlank = line.find(' ');
    const size_t lastBlank = line.rfind(' ');
    if (firstBlank == std::string::npos || lastBlank == firstBlank) return RedirectVerdict::Malformed;
    const std::string method = line.substr(0, firstBlank);
    const std::string target = line.substr(firstBlank + 1, lastBlank - firstBlank - 1);
    const std::string version = line.substr(lastBlank + 1);
    if (version != "HTTP/1.1" && version != "HTTP/1.0") return RedirectVerdict::Malformed;
    // A blank between the outer two ends up in the target, so "GET /a b HTTP/1.1" is turned away
    // here.
    if (target.empty() || target[0] != '/' || target.find(' ') != std::string::npos) return RedirectVerdict::Malformed;
    for (char c : target)
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E)
            return RedirectVerdict::Malformed;
    if (method != "GET") return RedirectVerdict::WrongMethod;
    const size_t mark = target.find('?');
    // Without a "?" mark is npos, and substr then takes the whole target as the path.
    const std::string targetPath = target.substr(0, mark);
    if (targetPath != path) return RedirectVerdict::WrongPath;
    QueryFields fields = parseQueryFields(mark == std::string::npos ? std::string() : target.substr(mark + 1));
    auto found = fields.find("state");
    // An empty expected state matches nothing; otherwise a request with "state=" would pass.
    if (state.empty() || found == fields.end() || found->second != state) return RedirectVerdict::WrongState;
    query = std::move(fields);
    return RedirectVerdict::Accepted;
}

// --- LoopbackRedirectListener -----------------------------------------------------------------------

LoopbackRedirectListener::~LoopbackRedirectListener() {
    // The thread uses this object's members, and destroying a std::thread that is still joinable
    // ends the program, so it is stopped and joined first.
    cancel();
    join();
}

bool LoopbackRedirectListener::start(const std::string& path, const std::string& state,
                                     std::chrono::milliseconds timeout, Done done) {
    // The old thread must be gone before thread_ is assigned again, and before cancelled_ is
    // reset, or it could miss its cancel.
    cancel();
    join();
    auto* socket = new Poco::Net::ServerSocket();
    try {
        // Port 0 lets the system choose a free port, read back below for redirectUri().
        socket->bind(Poco::Net::SocketAddress("127.0.0.1", 0), false);
        socket->listen(8);
    } catch (const Poco::Exception& error) {
        ofLog(OF_LOG_ERROR, "login listener: no port on 127.0.0.1 (%s)", error.displayText().c_str());
        delete socket;
        return false;
    }
    port_ = socket->address().port();
    path_ = path;
    cancelled_ = false;
    // Set before the thread starts, so that the thread's own reset to false can't be overwritten.
    running_ = true;
    // Ownership of the socket passes to serve(), which wraps it in a unique_ptr.
    thread_ = std::thread([this, socket, path, state, timeout, done = std::move(done)]() mutable {
        serve(socket, std::move(path), std::move(state), timeout, std::move(done));
    });
    return true;
}

// Meaningful only after start() returned true, since the port is 0 until then.
std::string LoopbackRedirectListener::redirectUri() const {
    return "http://127.0.0.1:" + std::to_string(port_) + path_;
}

// Only raises a flag. The thread sees it at its next loop test, about 50 ms later while it polls,
// but later if it is busy reading from a client.
void LoopbackRedirectListener::cancel() { cancelled_ = true; }

void LoopbackRedirectListener::join() {
    if (!thread_.joinable()) return;
    // From done itself the thread is about to end: let it go.
    if (thread_.get_id() == std::this_thread::get_id())
        thread_.detach();
    else
        thread_.join();
}

void LoopbackRedirectListener::serve(void* rawSocket, std::string path, std::string state,
                                     std::chrono::milliseconds timeout, Done done) {
    std::unique_ptr<Poco::Net::ServerSocket> server(static_cast<Poco::Net::ServerSocket*>(rawSocket));
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // 50,000 microseconds: the short poll keeps the thread responsive to a cancel and to the
    // deadline.
    const Poco::Timespan step(0, 50 * 1000);
    bool accepted = false;
    QueryFields taken;
    size_t served = 0;
    while (!cancelled_ && !accepted && served < kMaxRequests && std::chrono::steady_clock::now() < deadline) {
        try {
            if (!server->poll(step, Poco::Net::Socket::SELECT_READ)) continue;
            Poco::Net::SocketAddress peer;
            Poco::Net::StreamSocket client = server->acceptConnection(peer);
            // Counted before anything is read, so connections that fail or send nothing also use
            // up kMaxRequests.
            ++served;
            if (!peer.host().isLoopback()) {
                client.close();
                continue;
            }
            // Limits each read and send to two seconds, so a silent connection can't hold the
            // thread for good. A time-out is thrown, logged below, and the wait goes on.
            client.setReceiveTimeout(Poco::Timespan(2, 0));
            client.setSendTimeout(Poco::Timespan(2, 0));
            std::string head;
            char buffer[1024];
            // The limit is tested before each read, so a head can grow to 8191 + 1024 = 9215 bytes
            // at most.
            while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxHead) {
                const int n = client.receiveBytes(buffer, sizeof buffer);
                if (n <= 0) break;
                head.append(buffer, static_cast<size_t>(n));
            }
            QueryFields query;
            const RedirectVerdict verdict = judgeRedirectRequest(head, path, state, query);
            if (verdict == RedirectVerdict::Accepted) {
                sendAll(client, answer(200, "OK", "The game has your answer. You can close this page."));
                taken = std::move(query);
                accepted = true;
            } else if (verdict == RedirectVerdict::WrongPath) {
                sendAll(client, answer(404, "Not Found", "Not found."));
            } else {
                sendAll(client, answer(400, "Bad Request", "This is not the answer the game waits for."));
            }
            client.close();
        } catch (const Poco::Exception& error) {
            ofLog(OF_LOG_WARNING, "login listener: %s", error.displayText().c_str());
        }
    }
    server->close();
    // Cleared before done, so isRunning() is already false inside the callback, and the port is
    // closed as well.
    running_ = false;
    done(accepted, taken);
}

// --- LoginBrowser -----------------------------------------------------------------------------------

LoginBrowser::~LoginBrowser() {
    // lock_ and observer_ are declared after listener_ and so are destroyed before it. The
    // thread's final callback uses both, so it must end here and not in listener_'s own
    // destructor.
    listener_.cancel();
    listener_.join();
}

void LoginBrowser::setWaitObserver(std::function<void(bool)> observer) {
    std::lock_guard<std::mutex> guard(lock_);
    observer_ = std::move(observer);
}

void LoginBrowser::begin(const AddressBuilder& address, Done done) {
    // listen() gets a copy of done, which leaves this one for the failure call below.
    if (!listen(done)) {
        done(false, QueryFields());
        return;
    }
    open(address(redirectUri(), state()));
}

bool LoginBrowser::listen(Done done) {
    uint64_t generation = 0;
    std::string state = randomToken();
    {
        // The lock covers only this block. start() joins a previous listener thread, whose final
        // callback takes the same lock, so holding it there would deadlock.
        std::lock_guard<std::mutex> guard(lock_);
        generation = ++generation_;
        state_ = state;
    }
    auto finished = [this, generation, done = std::move(done)](bool accepted, const QueryFields& query) {
        std::function<void(bool)> observer;
        bool tell = false;
        {
            std::lock_guard<std::mutex> guard(lock_);
            observer = observer_;
            // Logins are numbered from 1. If login 2 is abandoned, abandoned_ is 2 and 2 < 2 keeps
            // it silent; login 3 is told again, as 2 < 3.
            tell = abandoned_ < generation;
        }
        // Told even for an abandoned login, so that whoever shows the wait learns of its end. It
        // runs outside the lock, because the observer may call back into this object.
        if (observer) observer(false);
        if (tell) done(accepted, query);
    };
    return listener_.start("/cb", state, timeout_, finished);
}

std::string LoginBrowser::state() const {
    std::lock_guard<std::mutex> guard(lock_);
    return state_;
}

void LoginBrowser::open(const std::string& link) {
    std::function<void(bool)> observer;
    {
        std::lock_guard<std::mutex> guard(lock_);
        observer = observer_;
    }
    // Told before the browser starts, so that a quick answer can't put the end of the wait ahead
    // of its beginning.
    if (observer) observer(true);
    if (!opener_ || !opener_(link)) {
        ofLog(OF_LOG_ERROR, "login: the browser could not be opened");
        // A missing or failed opener only cancels the wait; done(false) then comes from the
        // listener's thread, not from this call.
        listener_.cancel();
    }
}

void LoginBrowser::abandon() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Marked before the cancel; the other way round the thread could finish in between and
        // still tell done.
        abandoned_ = generation_;
    }
    listener_.cancel();
}

void LoginBrowser::cancel() { listener_.cancel(); }

std::string LoginBrowser::randomToken() { return oauth1::makeNonce(); }

std::string LoginBrowser::pkceChallenge(const std::string& verifier) {
    Poco::SHA2Engine engine(Poco::SHA2Engine::SHA_256);
    engine.update(verifier);
    const Poco::DigestEngine::Digest& digest = engine.digest();
    // The 32 bytes of a SHA-256 give 44 Base64 characters with one "=" at the end, so the
    // challenge has 43.
    std::string text = base64Encode(digest.data(), digest.size());
    for (char& c : text) {
        // "+" and "/" have meanings of their own in addresses; the URL form of Base64 uses "-" and
        // "_" instead.
        if (c == '+') c = '-';
        if (c == '/') c = '_';
    }
    while (!text.empty() && text.back() == '=') text.pop_back();
    return text;
}
