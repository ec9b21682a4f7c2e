/*
 * Lets tests run the real social handlers and HTTP transport against servers on loopback, with a
 * pretend browser in place of the system one. The rig publishes its members through the global
 * social services, so one rig at a time may exist and tests must not replace its services with
 * ones that outlive it. A login goes from a handler to the browser's opener, which fetches the
 * page on a thread of its own and follows its redirect back to the game. Results, events and
 * opened addresses are recorded under locks, because they can arrive from other threads than the
 * test's.
 */
#pragma once

#include <gtest/gtest.h>

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/StreamCopier.h>
#include <Poco/URI.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Config.h"
#include "foundation/ConfigTestSupport.h"
#include "online/HttpUtils.h"
#include "online/social/LoginBrowser.h"
#include "online/social/SocialRequest.h"

namespace socialtest {

// One GET on loopback: the status, the body and the Location header.
struct Fetched {
    // Stays 0 when the host is not loopback or the exchange failed.
    int status = 0;
    std::string body;
    std::string location;
};

inline Fetched fetch(const std::string& address) {
    Fetched fetched;
    try {
        Poco::URI uri(address);
        if (uri.getHost() != "127.0.0.1") return fetched;  // loopback only
        Poco::Net::HTTPClientSession session(uri.getHost(), uri.getPort());
        session.setTimeout(Poco::Timespan(5, 0));
        // The session does not follow redirects itself, so the Location header can be read below.
        Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_GET, uri.getPathAndQuery(),
                                       Poco::Net::HTTPMessage::HTTP_1_1);
        session.sendRequest(request);
        Poco::Net::HTTPResponse response;
        std::istream& in = session.receiveResponse(response);
        // The body is read before the status is stored, so a connection lost midway leaves the
        // status at 0.
        Poco::StreamCopier::copyToString(in, fetched.body);
        fetched.status = static_cast<int>(response.getStatus());
        if (response.has("Location")) fetched.location = response.get("Location");
    } catch (const Poco::Exception&) {
    }
    return fetched;
}

// The system browser in tests: records every opened address and, when following, fetches it and
// follows one redirect (the login page's answer) to the game's listener.
class RecordingBrowser {
  public:
    // The threads use this object's lock and lists, so they have to end before it does.
    ~RecordingBrowser() { joinAll(); }

    LoginBrowser::Opener opener() {
        return [this](const std::string& link) {
            std::lock_guard<std::mutex> guard(lock_);
            opened_.push_back(link);
            // The page is fetched on a separate thread, so the login code gets its answer at once
            // and is free to serve the redirect. The link is copied because the caller's string
            // may be gone by then.
            if (follow_) threads_.emplace_back([this, link] { play(link); });
            changed_.notify_all();
            return true;
        };
    }
    void setFollow(bool follow) {
        std::lock_guard<std::mutex> guard(lock_);
        follow_ = follow;
    }
    std::vector<std::string> opened() const {
        std::lock_guard<std::mutex> guard(lock_);
        return opened_;
    }
    std::vector<Fetched> redirects() const {
        std::lock_guard<std::mutex> guard(lock_);
        return answers_;
    }
    bool waitForOpened(size_t count, std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> guard(lock_);
        // Counts the addresses opened since the object was made, not since this call, so it
        // returns at once when enough are there already.
        return changed_.wait_for(guard, limit, [&] { return opened_.size() >= count; });
    }
    void joinAll() {
        std::vector<std::thread> threads;
        {
            // The threads are moved out under the lock but joined without it: play() needs the
            // same lock to store its answer, and holding it here would deadlock.
            std::lock_guard<std::mutex> guard(lock_);
            threads.swap(threads_);
        }
        for (auto& thread : threads) thread.join();
    }

  private:
    void play(const std::string& link) {
        const Fetched page = fetch(link);
        if (page.location.empty()) return;
        // A browser keeps the part after # to itself, so /done#part is requested as /done. Without
        // a # find() gives npos and the whole address is used.
        std::string target = page.location.substr(0, page.location.find('#'));
        const Fetched answer = fetch(target);
        // Taken only after both fetches, so slow pages do not hold up opened() or the opener.
        std::lock_guard<std::mutex> guard(lock_);
        answers_.push_back(answer);
    }

    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::string> opened_;
    std::vector<Fetched> answers_;
    std::vector<std::thread> threads_;
    bool follow_ = true;
};

// Records the results of requests.
struct Results {
    struct Result {
        SocialRequest request;
        bool failed;
        std::string message;
    };
    mutable std::mutex lock;
    std::condition_variable changed;
    std::vector<Result> list;

    SocialResultCallback callback() {
        // The lambda refers to this object, which therefore has to outlive the requests it is
        // given to.
        return [this](const SocialRequest& request, bool failed, const std::string& message) {
            std::lock_guard<std::mutex> guard(lock);
            list.push_back({request, failed, message});
            changed.notify_all();
        };
    }
    bool waitFor(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, limit, [&] { return list.size() >= count; });
    }
    std::vector<Result> all() const {
        std::lock_guard<std::mutex> guard(lock);
        // A copy, so the caller can read it while further results arrive.
        return list;
    }
};

// Waits until the social queue has nothing running or waiting.
inline bool waitForIdleQueue(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    // Polls every 5 milliseconds. With a limit of zero it returns false without looking at the
    // queue.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (SocialRequestQueue::instance().isIdle()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// The transport, a configuration store, the browser and the social services pointing at them.
struct SocialRig {
    ofxHttpUtils http;
    MemoryFiles files;
    Config config;
    RecordingBrowser browser;
    // Held by pointer so that the destructor can end it at a chosen point, ahead of the browser
    // whose opener it uses.
    std::unique_ptr<LoginBrowser> login;
    // Guards both events and messages.
    std::mutex eventLock;
    std::vector<std::pair<std::string, std::string>> events;
    std::vector<std::string> messages;

    explicit SocialRig(std::chrono::milliseconds loginTimeout = std::chrono::seconds(20)) {
        // The configuration lives in memory, so tests do not touch a user's real file.
        config.setFiles(&files);
        config.setUserFilePath([] { return std::string("/u/config.txt"); });
        login = std::make_unique<LoginBrowser>(browser.opener(), loginTimeout);
        registerSocialHandlers();
        SocialServices s;
        s.http = &http;
        s.config = &config;
        s.login = login.get();
        s.picturesBaseUrl = "http://127.0.0.1:1/pictures";
        s.openGraphPageUrl = "http://127.0.0.1:1/release/assets/open_graph.php?";
        s.shortGameId = "za";
        s.language = [] { return std::string("EN"); };
        s.shareLink = [] { return std::string("http://127.0.0.1:1/page?post_type=za_linux_paid"); };
        s.postEvent = [this](const std::string& name, const std::string& payload) {
            std::lock_guard<std::mutex> guard(eventLock);
            events.emplace_back(name, payload);
        };
        s.showMessage = [this](const std::string& key) {
            std::lock_guard<std::mutex> guard(eventLock);
            messages.push_back(key);
        };
        // A fixed time keeps whatever is derived from the clock the same in each run.
        s.clock = [] { return int64_t(1700000000); };
        setSocialServices(s);
    }
    ~SocialRig() {
        // The order matters. Cancelling first releases a handler that waits for a login, so the
        // queue can drain; then the transport and the browser threads stop. The services are
        // cleared last but before the members are destroyed, because they hold pointers to them.
        login->cancel();
        waitForIdleQueue();
        http.stop();
        browser.joinAll();
        login.reset();
        setSocialServices(SocialServices());
    }
    std::vector<std::string> eventNames() {
        std::lock_guard<std::mutex> guard(eventLock);
        std::vector<std::string> names;
        for (const auto& event : events) names.push_back(event.first);
        return names;
    }
    std::vector<std::string> shownMessages() {
        std::lock_guard<std::mutex> guard(eventLock);
        return messages;
    }
};

}  // namespace socialtest
