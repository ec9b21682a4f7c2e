/*
 * Checks a login that ends with a redirect to a short-lived HTTP listener on this machine. The
 * plain functions that judge a request and split its query come first, then the listener under
 * real requests, then the flow that opens the login page with the listener's address and a state.
 * Results arrive through a callback while the test goes on, so a recorder with a lock and a
 * condition collects them. A test starts the wait, provokes its end and waits for the outcome
 * before it reads the result.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "SocialRig.h"
#include "online/social/LoginBrowser.h"

using socialtest::fetch;

namespace {

// Records the one outcome of a listener.
struct Outcome {
    std::mutex lock;
    std::condition_variable changed;
    int calls = 0;
    bool accepted = false;
    QueryFields query;

    // The callback keeps a pointer to this object, which must live as long as the callback can
    // still run. Calls are counted, not flagged, so that a second one is noticed.
    LoopbackRedirectListener::Done done() {
        return [this](bool ok, const QueryFields& fields) {
            std::lock_guard<std::mutex> guard(lock);
            ++calls;
            accepted = ok;
            query = fields;
            changed.notify_all();
        };
    }
    // Testing the count means an outcome that came before the wait is not missed. False says the
    // limit passed without one, as the test of an abandoned login expects.
    bool wait(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, limit, [this] { return calls > 0; });
    }
};

}  // namespace

// The state is compared as a parsed field, not searched for in the text: xstate=s1 and
// code=state%3Ds1 both give WrongState. The path must match whole, so /cbx fails. A refused
// request leaves the query empty, so its fields do not reach the caller.
TEST(LoginRedirect, OnlyAWellFormedGetOnThePathWithTheStateIsTaken) {
    struct Case {
        std::string head;
        RedirectVerdict verdict;
    };
    const std::vector<Case> cases = {
        {"GET /cb?code=abc&state=s1 HTTP/1.1\r\nHost: x\r\n\r\n", RedirectVerdict::Accepted},
        {"GET /cb?state=s1&code=a%2Bb HTTP/1.0\r\n\r\n", RedirectVerdict::Accepted},
        {"GET /cb?code=abc&state=s2 HTTP/1.1\r\n\r\n", RedirectVerdict::WrongState},
        {"GET /cb?code=abc HTTP/1.1\r\n\r\n", RedirectVerdict::WrongState},
        {"GET /cb?code=abc&xstate=s1 HTTP/1.1\r\n\r\n", RedirectVerdict::WrongState},
        {"GET /cb?code=state%3Ds1 HTTP/1.1\r\n\r\n", RedirectVerdict::WrongState},
        {"GET /other?state=s1 HTTP/1.1\r\n\r\n", RedirectVerdict::WrongPath},
        {"GET /cbx?state=s1 HTTP/1.1\r\n\r\n", RedirectVerdict::WrongPath},
        {"POST /cb?state=s1 HTTP/1.1\r\n\r\n", RedirectVerdict::WrongMethod},
        {"GET /cb?state=s1 HTTP/2.0\r\n\r\n", RedirectVerdict::Malformed},
        {"GET http://evil/cb?state=s1 HTTP/1.1\r\n\r\n", RedirectVerdict::Malformed},
        {"GET /cb?state=s1 HTTP/1.1", RedirectVerdict::Malformed},
        {"GET /cb?state=s\x01 HTTP/1.1\r\n\r\n", RedirectVerdict::Malformed},
        {"", RedirectVerdict::Malformed},
    };
    for (const Case& c : cases) {
        QueryFields query;
        EXPECT_EQ(judgeRedirectRequest(c.head, "/cb", "s1", query), c.verdict) << c.head;
        EXPECT_EQ(query.empty(), c.verdict != RedirectVerdict::Accepted) << c.head;
    }
    QueryFields query;
    ASSERT_EQ(judgeRedirectRequest(cases[1].head, "/cb", "s1", query), RedirectVerdict::Accepted);
    EXPECT_EQ(query.at("code"), "a+b");
    // An empty expected state takes nothing.
    EXPECT_EQ(judgeRedirectRequest("GET /cb?state= HTTP/1.1\r\n\r\n", "/cb", "", query), RedirectVerdict::WrongState);
}

// A repeated name keeps its last value, so a is 2. A name without = gets an empty value, and an
// escape that is cut short or not hexadecimal, such as %4 or %zz, stays as written.
TEST(LoginRedirect, QueriesAreParsedAsQueries) {
    const QueryFields fields = parseQueryFields("a=1&b=x%20y+z&c&=v&d=%zz&a=2&e=%4");
    EXPECT_EQ(fields.at("a"), "2");
    EXPECT_EQ(fields.at("b"), "x y z");
    EXPECT_EQ(fields.at("c"), "");
    EXPECT_EQ(fields.at(""), "v");
    EXPECT_EQ(fields.at("d"), "%zz");
    EXPECT_EQ(fields.at("e"), "%4");
}

TEST(LoopbackListener, AnswersWrongRequestsAndTakesTheFirstRightOneOnly) {
    LoopbackRedirectListener listener;
    Outcome outcome;
    ASSERT_TRUE(listener.start("/cb", "st", std::chrono::seconds(20), outcome.done()));
    const std::string base = "http://127.0.0.1:" + std::to_string(listener.port());
    EXPECT_EQ(listener.redirectUri(), base + "/cb");
    // Neither refusal ends the wait, so a stray request cannot use up the login.
    EXPECT_EQ(fetch(base + "/cb?code=1&state=wrong").status, 400);
    EXPECT_EQ(fetch(base + "/elsewhere?state=st").status, 404);
    EXPECT_EQ(outcome.calls, 0);
    EXPECT_EQ(fetch(base + "/cb?code=right&state=st").status, 200);
    ASSERT_TRUE(outcome.wait());
    listener.join();
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.query.at("code"), "right");
    // Closed after the first answer: a second request finds nobody.
    EXPECT_EQ(fetch(base + "/cb?code=again&state=st").status, 0);
    EXPECT_EQ(outcome.calls, 1);
}

// With cancel the time limit is 60 seconds, more than the 10 that wait() allows, so a pass shows
// that cancel ended the wait and not the clock.
TEST(LoopbackListener, TimeOutAndCancelEndTheWaitWithoutAnswer) {
    for (bool cancel : {false, true}) {
        LoopbackRedirectListener listener;
        Outcome outcome;
        ASSERT_TRUE(listener.start("/cb", "st", cancel ? std::chrono::seconds(60) : std::chrono::milliseconds(100),
                                   outcome.done()));
        if (cancel) listener.cancel();
        ASSERT_TRUE(outcome.wait()) << cancel;
        listener.join();
        EXPECT_FALSE(outcome.accepted);
        EXPECT_TRUE(outcome.query.empty());
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_FALSE(listener.isRunning());
    }
}

TEST(LoopbackListener, TooManyWrongRequestsEndTheWait) {
    LoopbackRedirectListener listener;
    Outcome outcome;
    ASSERT_TRUE(listener.start("/cb", "st", std::chrono::seconds(60), outcome.done()));
    const std::string base = "http://127.0.0.1:" + std::to_string(listener.port());
    // The time limit of 60 seconds is again longer than wait() allows, so the number of refused
    // requests must be what ends it.
    for (size_t i = 0; i < LoopbackRedirectListener::kMaxRequests; ++i) fetch(base + "/cb?state=no");
    ASSERT_TRUE(outcome.wait());
    EXPECT_FALSE(outcome.accepted);
}

TEST(LoginBrowserFlow, OpensThePageWithTheRedirectAndTheState) {
    socialtest::RecordingBrowser browser;
    browser.setFollow(false);
    LoginBrowser login(browser.opener(), std::chrono::seconds(20));
    Outcome outcome;
    std::vector<bool> waits;
    std::mutex waitLock;
    login.setWaitObserver([&](bool waiting) {
        std::lock_guard<std::mutex> guard(waitLock);
        waits.push_back(waiting);
    });
    std::string seenRedirect, seenState;
    login.begin(
        [&](const std::string& redirect, const std::string& state) {
            seenRedirect = redirect;
            seenState = state;
            return "http://127.0.0.1:1/login?r=" + redirect;
        },
        outcome.done());
    // Waiting for the page also ensures that the callback above has set seenRedirect and seenState
    // before they are read.
    ASSERT_TRUE(browser.waitForOpened(1, std::chrono::seconds(5)));
    EXPECT_EQ(browser.opened()[0], "http://127.0.0.1:1/login?r=" + seenRedirect);
    EXPECT_EQ(seenState.size(), 32u);
    EXPECT_EQ(fetch(seenRedirect + "?state=" + seenState + "&code=c").status, 200);
    ASSERT_TRUE(outcome.wait());
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.query.at("code"), "c");
    std::lock_guard<std::mutex> guard(waitLock);
    EXPECT_EQ(waits, std::vector<bool>({true, false}));
}

// cancel() reports a refused outcome, while abandon() reports none. Silence can be observed for a
// limited time at best, here 300 milliseconds, so the first outcome is checked once more after a
// second login has ended.
TEST(LoginBrowserFlow, AnAbandonedLoginTellsNobody) {
    socialtest::RecordingBrowser browser;
    browser.setFollow(false);
    LoginBrowser login(browser.opener(), std::chrono::seconds(20));
    Outcome outcome;
    ASSERT_TRUE(login.listen(outcome.done()));
    login.abandon();
    EXPECT_FALSE(outcome.wait(std::chrono::milliseconds(300)));
    // A new login after it works.
    Outcome second;
    ASSERT_TRUE(login.listen(second.done()));
    login.cancel();
    ASSERT_TRUE(second.wait());
    EXPECT_FALSE(second.accepted);
    EXPECT_EQ(outcome.calls, 0);
}

// A SHA-256 digest has 32 bytes, which base64url without padding writes as 43 characters. The
// hyphen in the expected value would be a + in the ordinary alphabet.
TEST(LoginBrowserFlow, PkceChallengeIsTheBase64UrlOfTheSha256) {
    // RFC 7636, appendix B.
    EXPECT_EQ(LoginBrowser::pkceChallenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
              "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}
