#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

// The social logins run in the system browser: the game listens once on 127.0.0.1 at a free port,
// opens the network's login page whose redirect (or callback) is that listener, and takes the
// answer from the one request that comes back with the right path and state.

using QueryFields = std::map<std::string, std::string>;

// The fields of a query text, each name and value percent-decoded ("+" read as a blank); a pair
// without "=" gets an empty value; a later field of a name replaces an earlier one.
QueryFields parseQueryFields(const std::string& query);

enum class RedirectVerdict { Accepted, Malformed, WrongMethod, WrongPath, WrongState };

// Judges the head of one HTTP request that reached the listener: only "GET <path>?<query> HTTP/1.x"
// whose path is the expected one and whose "state" field equals the expected state is accepted;
// its fields go to query.
RedirectVerdict judgeRedirectRequest(const std::string& head, const std::string& path, const std::string& state,
                                     QueryFields& query);

// A one-shot HTTP listener on 127.0.0.1. It answers every request that reaches it (from loopback
// only), takes the first accepted one and closes; it gives up after the time-out, a cancel, or too
// many requests. done runs exactly once, on the listener's thread.
class LoopbackRedirectListener {
  public:
    using Done = std::function<void(bool accepted, const QueryFields& query)>;
    static constexpr size_t kMaxRequests = 64;
    static constexpr size_t kMaxHead = 8192;

    LoopbackRedirectListener() = default;
    ~LoopbackRedirectListener();
    LoopbackRedirectListener(const LoopbackRedirectListener&) = delete;
    LoopbackRedirectListener& operator=(const LoopbackRedirectListener&) = delete;

    // False when no port could be had (done is then never called). A listener already running is
    // cancelled and joined first.
    bool start(const std::string& path, const std::string& state, std::chrono::milliseconds timeout, Done done);
    // "http://127.0.0.1:<port><path>"
    std::string redirectUri() const;
    uint16_t port() const { return port_; }
    // Ends the wait; done gets false unless an answer was taken already. Safe on any thread.
    void cancel();
    // Waits for the listener's thread to end; not from done itself.
    void join();
    bool isRunning() const { return running_; }

  private:
    void serve(void* socket, std::string path, std::string state, std::chrono::milliseconds timeout, Done done);

    std::thread thread_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> running_{false};
    uint16_t port_ = 0;
    std::string path_;
};

// The logins of the social handlers. One login at a time (the social queue runs one handler).
class LoginBrowser {
  public:
    // Opens a link in the system browser; true when started.
    using Opener = std::function<bool(const std::string&)>;
    using Done = std::function<void(bool accepted, const QueryFields& query)>;
    // The login page's address for the listener's redirect address and the login's state.
    using AddressBuilder = std::function<std::string(const std::string& redirectUri, const std::string& state)>;
    static constexpr std::chrono::minutes kDefaultTimeout{5};

    explicit LoginBrowser(Opener opener, std::chrono::milliseconds timeout = kDefaultTimeout)
        : opener_(std::move(opener)), timeout_(timeout) {}
    ~LoginBrowser();

    // Starts the listener and opens the page. done runs once: with the redirect's fields, or with
    // false on a cancel, the time-out, or when nothing could be opened (then at once, on this thread).
    void begin(const AddressBuilder& address, Done done);
    // begin in two steps, for a login whose page address needs the redirect address first: listen
    // (false, and done never called, when no port could be had), then open the page.
    bool listen(Done done);
    std::string redirectUri() const { return listener_.redirectUri(); }
    std::string state() const;
    void open(const std::string& link);
    // The wait box's Cancel: done gets false.
    void cancel();
    // Ends the wait without telling done (its owner is going).
    void abandon();
    bool isWaiting() const { return listener_.isRunning(); }
    // Told when a login starts waiting (true) and when it ends (false); the wait box follows it.
    void setWaitObserver(std::function<void(bool)> observer);

    // 128 random bits from the system's source, as 32 lower-case hexadecimal digits.
    static std::string randomToken();
    // The PKCE S256 challenge of a verifier: Base64url of its SHA-256, without padding.
    static std::string pkceChallenge(const std::string& verifier);

  private:
    Opener opener_;
    std::chrono::milliseconds timeout_;
    LoopbackRedirectListener listener_;
    mutable std::mutex lock_;
    std::function<void(bool)> observer_;
    std::string state_;
    uint64_t generation_ = 0;
    uint64_t abandoned_ = 0;
};
