#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "SocialRig.h"
#include "online/social/FaceBookHandler.h"
#include "online/social/SocialNetworks.h"
#include "online/social/SocialPosts.h"
#include "online/standins/SocialHandlers.h"

using namespace socialtest;
using standins::FacebookHandler;
using standins::StandInServer;

namespace {

constexpr char kAppId[] = "482916037514268";
constexpr char kSecret[] = "0123456789abcdef0123456789abcdef";

// The server is initialised from the handler of graph, so graph has to stay declared above it.
struct FacebookRig : SocialRig {
    FacebookHandler graph;
    StandInServer server;
    Results results;

    // The client's and the server's secret are set apart, so that a test can give both as empty
    // for a client without one.
    explicit FacebookRig(const std::string& clientSecret = kSecret, const std::string& serverSecret = kSecret)
        : graph(kAppId, serverSecret), server(graph.handler()) {
        // Starts from the services SocialRig has set up and changes only the Facebook entries, so
        // the rest of the rig stays in effect.
        SocialServices s = socialServices();
        s.facebookLoginUrl = server.baseUrl();
        s.facebookGraphUrl = server.baseUrl();
        s.facebookClientSecret = clientSecret;
        setSocialServices(s);
        config.setString(FaceBookHandler::kAppIdKey, kAppId);
        graph.addPage("ZentriAltoGame");
    }
    // A like check reuses these parameters: message carries the page id and link the page's name.
    void send(const std::string& action, const std::string& message = "", const std::string& link = "") {
        SocialRequest request;
        request.assign("facebook", action, message, link);
        sendSocialRequest(SocialRequestQueue::instance(), request, results.callback());
    }
    // Returns false if either the queue or the transport does not go idle in time, so callers
    // should assert on it before reading results.
    bool settle() {
        if (!waitForIdleQueue()) return false;
        return http.waitIdle(std::chrono::seconds(10));
    }
    // Passes no callback, so the collector stays empty and a test's own first result has index 0.
    void connect() {
        connectSocialNetwork(SocialRequestQueue::instance(), "facebook", nullptr);
        ASSERT_TRUE(settle());
        ASSERT_TRUE(isSocialNetworkConnected("facebook"));
    }
    // Gives method and path in order of arrival, such as "GET /me", so a whole exchange can be
    // compared as one list.
    std::vector<std::string> paths() const {
        std::vector<std::string> list;
        for (const auto& request : server.requests()) list.push_back(request.method + " " + request.path);
        return list;
    }
    size_t count(const std::string& event) {
        auto names = eventNames();
        return static_cast<size_t>(std::count(names.begin(), names.end(), event));
    }
};

}  // namespace

TEST(Facebook, ConnectsThroughTheBrowserWithStateAndPkce) {
    FacebookRig rig;
    connectSocialNetwork(SocialRequestQueue::instance(), "facebook", rig.results.callback());
    ASSERT_TRUE(rig.results.waitFor(1));
    ASSERT_TRUE(rig.settle());
    const auto results = rig.results.all();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].failed);
    EXPECT_EQ(results[0].request.action, "connect");
    // The order is the login itself: the browser's dialog, the code exchanged for a token, the
    // user's id, and a second exchange that extends the token.
    EXPECT_EQ(rig.paths(), std::vector<std::string>({"GET /dialog/oauth", "POST /oauth/access_token", "GET /me",
                                                     "POST /oauth/access_token"}));
    const auto requests = rig.server.requests();
    const auto& dialog = requests[0].params;
    EXPECT_EQ(dialog.at("client_id"), kAppId);
    // rfind with position 0 matches only at the start, so this accepts any port after the local
    // address.
    EXPECT_EQ(dialog.at("redirect_uri").rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_EQ(dialog.at("state").size(), 32u);
    EXPECT_EQ(dialog.at("code_challenge_method"), "S256");
    // The secret never travels in the browser's address.
    EXPECT_EQ(rig.browser.opened()[0].find(kSecret), std::string::npos);
    // The listener took the redirect with the fragment left out.
    rig.browser.joinAll();
    ASSERT_EQ(rig.browser.redirects().size(), 1u);
    EXPECT_EQ(rig.browser.redirects()[0].status, 200);
    EXPECT_EQ(rig.config.getString(FaceBookHandler::kTokenKey), rig.graph.lastToken());
    EXPECT_EQ(rig.config.getString(FaceBookHandler::kTokenKey).substr(0, 4), "long");
    EXPECT_EQ(getSocialNetworkUserId("facebook"), "100200300");
    EXPECT_EQ(rig.count("event_social_net_connection_success"), 1u);
    EXPECT_EQ(rig.count("event_social_net_id_received_success"), 1u);
    EXPECT_EQ(rig.count("event_social_net_extension_success"), 1u);
}

TEST(Facebook, APublicClientLogsInWithPkceAlone) {
    FacebookRig rig("", "");
    connectSocialNetwork(SocialRequestQueue::instance(), "facebook", rig.results.callback());
    ASSERT_TRUE(rig.results.waitFor(1));
    ASSERT_TRUE(rig.settle());
    EXPECT_FALSE(rig.results.all()[0].failed);
    // Without a secret the first token is kept and not extended. Request 1, the exchange of the
    // code, must not even name the secret.
    EXPECT_EQ(rig.config.getString(FaceBookHandler::kTokenKey).substr(0, 5), "short");
    EXPECT_EQ(rig.server.requests()[1].body.find("client_secret"), std::string::npos);
}

TEST(Facebook, AShareLogsInFirstThenPostsWithoutFurtherCalls) {
    FacebookRig rig;
    // The rig is not connected here, so the share itself has to bring about the login. The
    // ampersands in message and link would cut the values short if they were not encoded.
    sendSocialRequest(SocialRequestQueue::instance(),
                      SocialRequest::makeSharePost("facebook", "I made steam & more", "http://127.0.0.1:1/p.png",
                                                   "http://127.0.0.1:1/page?x=1"),
                      rig.results.callback());
    ASSERT_TRUE(rig.results.waitFor(1));
    ASSERT_TRUE(rig.settle());
    EXPECT_FALSE(rig.results.all()[0].failed);
    EXPECT_EQ(rig.graph.postedMessages(), std::vector<std::string>({"I made steam & more"}));
    // Taking the last request proves that nothing was sent after the post.
    const auto feed = rig.server.requests().back();
    EXPECT_EQ(feed.path, "/me/feed");
    EXPECT_EQ(feed.params.at("link"), "http://127.0.0.1:1/page?x=1");
    EXPECT_EQ(rig.shownMessages(), std::vector<std::string>({"FACEBOOK_SENT_SUCCESS"}));
    EXPECT_EQ(rig.count("event_check_achievement"), 1u);
}

TEST(Facebook, ARejectedTokenLogsInAgainAndResends) {
    FacebookRig rig;
    rig.connect();
    // Set after the connect, so it is the first try of the share that gets rejected.
    rig.graph.failNextShareWith2500();
    rig.send("share", "again");
    ASSERT_TRUE(rig.results.waitFor(1));
    ASSERT_TRUE(rig.settle());
    EXPECT_FALSE(rig.results.all()[0].failed);
    EXPECT_EQ(rig.graph.postedMessages(), std::vector<std::string>({"again"}));
    // One opening comes from connect() and one from the new login; the message is still posted
    // just once.
    EXPECT_EQ(rig.browser.opened().size(), 2u);
    EXPECT_TRUE(rig.shownMessages() == std::vector<std::string>({"FACEBOOK_SENT_SUCCESS"}));
}

TEST(Facebook, FailedSharesReportAsThePartSays) {
    struct Case {
        int status;
        std::vector<std::string> boxes;
        std::string message;
    };
    // A 403 tells the player through a box, while a 500 is only reported to the caller.
    const std::vector<Case> cases = {{403, {"FACEBOOK_SENT_FAIL"}, "Forbidden"}, {500, {}, "some error"}};
    for (const Case& c : cases) {
        FacebookRig rig;
        rig.connect();
        // Set once the login is through, so the fault meets the share alone.
        rig.server.setFailure({standins::Failure::Status, c.status});
        rig.send("share", "x");
        ASSERT_TRUE(rig.results.waitFor(1));
        ASSERT_TRUE(rig.settle());
        EXPECT_TRUE(rig.results.all()[0].failed) << c.status;
        EXPECT_EQ(rig.results.all()[0].message, c.message) << c.status;
        EXPECT_EQ(rig.shownMessages(), c.boxes) << c.status;
        EXPECT_EQ(rig.count("event_social_net_connection_fail"), 1u) << c.status;
        // The token stays: only a failed login or a disconnect empties it.
        EXPECT_TRUE(isSocialNetworkConnected("facebook"));
    }
}

TEST(Facebook, LikeChecksJudgeTheirAnswers) {
    struct Case {
        std::string pageId, link;
        bool failed;
        std::string value;
    };
    const std::vector<Case> cases = {
        {"", "ZentriAltoGame", false, "true"},
        {"", "NoSuchPage", true, ""},
        {"ZentriAltoGame", "", false, "true"},  // empty link: judged as a page lookup by "username"? see below
        {"Other", "qqq", false, "false"},
    };
    FacebookRig rig;
    rig.connect();
    for (size_t i = 0; i < cases.size(); ++i) {
        rig.send("check_like", cases[i].pageId, cases[i].link);
        // Waiting for i + 1 results before the next request ties result i to case i.
        ASSERT_TRUE(rig.results.waitFor(i + 1));
        const auto result = rig.results.all()[i];
        if (i == 2) {
            // An empty link is contained in every address, so the /me/likes answer is read as a page
            // lookup: it has no "username", so the check fails as an invalid link.
            EXPECT_TRUE(result.failed);
            EXPECT_EQ(result.message, "invalid link");
            continue;
        }
        EXPECT_EQ(result.failed, cases[i].failed) << i;
        EXPECT_EQ(result.request.value, cases[i].value) << i;
    }
    ASSERT_TRUE(rig.settle());
}

TEST(Facebook, OpenGraphAndScoresNeedALoginAndAreDroppedWithout) {
    FacebookRig rig;
    postOpenGraphDiscoverElement("Fire Bird");
    postFacebookScore(42);
    ASSERT_TRUE(rig.settle());
    // Calls made without a login are dropped and not queued: after the connect, only the two new
    // ones follow.
    EXPECT_EQ(rig.server.requestCount(), 0u);
    rig.connect();
    // Marks where the login's requests end, so the two calls can be found at before and before +
    // 1.
    const size_t before = rig.server.requestCount();
    postOpenGraphDiscoverElement("Fire Bird");
    postFacebookScore(42);
    // These calls take no callback, so the server's request count is what the test waits on.
    ASSERT_TRUE(rig.server.waitForRequests(before + 2, std::chrono::seconds(10)));
    ASSERT_TRUE(rig.settle());
    const auto requests = rig.server.requests();
    const auto& action = requests[before];
    EXPECT_EQ(action.path, "/me/zentri-alto:discover_elements");
    // The space in the element's name becomes an underscore: "Fire Bird" is sent as Fire_Bird.
    EXPECT_EQ(action.params.at("element"), "http://127.0.0.1:1/release/assets/open_graph.php?type=element&id=Fire_Bird");
    EXPECT_EQ(requests[before + 1].path, "/me/scores");
    EXPECT_EQ(requests[before + 1].params.at("score"), "42");
}

TEST(Facebook, ACancelledLoginDisconnectsAndFreesTheQueue) {
    FacebookRig rig;
    // The browser opens the address but does not follow it, so the login stays pending and keeps
    // the queue busy until it is cancelled.
    rig.browser.setFollow(false);
    connectSocialNetwork(SocialRequestQueue::instance(), "facebook", rig.results.callback());
    ASSERT_TRUE(rig.browser.waitForOpened(1, std::chrono::seconds(10)));
    EXPECT_FALSE(SocialRequestQueue::instance().isIdle());
    rig.login->cancel();
    ASSERT_TRUE(rig.results.waitFor(1));
    ASSERT_TRUE(rig.settle());
    const auto result = rig.results.all()[0];
    // A cancelled connect comes back as a disconnect that did not fail. Callers have to look at
    // the action, since the failed flag alone looks like success.
    EXPECT_EQ(result.request.action, "disconnect");
    EXPECT_FALSE(result.failed);
    EXPECT_EQ(result.message, "disconnected");
    EXPECT_EQ(rig.config.getUInt(FaceBookHandler::kLastLogoutKey), 1700000000u);
    EXPECT_EQ(rig.count("event_social_net_connection_fail"), 1u);
    EXPECT_EQ(rig.count("event_social_net_id_received_fail"), 1u);

    // The next share goes through.
    rig.browser.setFollow(true);
    rig.send("share", "after cancel");
    ASSERT_TRUE(rig.results.waitFor(2));
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(rig.graph.postedMessages(), std::vector<std::string>({"after cancel"}));
}

TEST(Facebook, AConnectWhileConnectedEndsWithoutACallbackAndDisconnectForgets) {
    FacebookRig rig;
    rig.connect();
    connectSocialNetwork(SocialRequestQueue::instance(), "facebook", rig.results.callback());
    ASSERT_TRUE(rig.settle());
    EXPECT_TRUE(rig.results.all().empty());
    // A new handler can end a connection it did not make, because the connection is not kept in
    // the handler object. Its callback has run by the time disconnect() returns.
    FaceBookHandler handler;
    handler.disconnect(rig.results.callback());
    EXPECT_FALSE(isSocialNetworkConnected("facebook"));
    EXPECT_EQ(getSocialNetworkUserId("facebook"), "");
    ASSERT_EQ(rig.results.all().size(), 1u);
    EXPECT_EQ(rig.results.all()[0].message, "disconnected");
}

TEST(Facebook, TokenAnswersAreReadAsJsonOrForm) {
    // A leading space does not stop an answer from being read as JSON. A token that is a number,
    // is missing or sits in an empty body gives an empty string and no error.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{\"access_token\":\"T1\",\"expires\":5}", "T1"},
        {"access_token=T2&expires=5", "T2"},
        {" {\"access_token\":7}", ""},
        {"{}", ""},
        {"", ""},
        {"expires=5", ""},
    };
    for (const auto& [body, token] : cases) EXPECT_EQ(FaceBookHandler::parseTokenAnswer(body), token) << body;
}

TEST(Facebook, TheGameAsksThroughTheSocialNetworks) {
    FacebookRig rig;
    const std::string base = rig.server.baseUrl();
    // The settings text holds one key and its value per line, parted by a space.
    const OnlineSettings settings = OnlineSettings::fromText("facebook_login_url " + base + "\nfacebook_graph_url " + base +
                                                             "\nfacebook_client_secret " + kSecret +
                                                             "\npictures_base_url http://127.0.0.1:1/pictures\n");
    SocialNetworks networks(settings, socialServices(), rig.browser.opener());
    EXPECT_FALSE(networks.isConnected("facebook"));
    networks.connect("facebook");
    ASSERT_TRUE(rig.settle());
    EXPECT_TRUE(networks.isConnected("facebook"));
    EXPECT_EQ(SocialNetworks::facebookUserId(), "100200300");

    // The callbacks may come from another thread, so the list is guarded both when it is filled
    // and when it is read.
    std::mutex lock;
    std::vector<std::pair<bool, std::string>> answers;
    auto done = [&](bool failed, const std::string& value) {
        std::lock_guard<std::mutex> guard(lock);
        answers.emplace_back(failed, value);
    };
    EXPECT_TRUE(networks.startCheck("facebook", "check_like", "ZentriAltoGame", done));
    EXPECT_TRUE(networks.startCheck("facebook", "check_like", "Elsewhere", done));
    // A check that cannot start returns false and never calls done, which is why only two answers
    // are expected below.
    EXPECT_FALSE(networks.startCheck("googleplus", "check_like", "x", done));
    EXPECT_TRUE(networks.shareElement("facebook", "Look: Fire Bird", "Fire Bird"));
    EXPECT_FALSE(networks.shareElement("ms_share", "x", "y"));
    ASSERT_TRUE(rig.settle());
    std::lock_guard<std::mutex> guard(lock);
    EXPECT_EQ(answers, (std::vector<std::pair<bool, std::string>>{{false, "true"}, {true, ""}}));
    EXPECT_EQ(rig.graph.postedMessages(), std::vector<std::string>({"Look: Fire Bird"}));
    // The picture's name is made from the element's: "Fire Bird" gives fire_bird.png, in lower
    // case and with an underscore.
    EXPECT_EQ(rig.server.requests().back().params.at("picture"), "http://127.0.0.1:1/pictures/za/elements/en/fire_bird.png");
}

namespace {

// Work handed to the main thread, run when the test says.
struct MainThreadQueue {
    std::mutex lock;
    std::vector<std::function<void()>> work;
    std::function<void(std::function<void()>)> post() {
        // The returned function keeps a pointer to this queue, so the queue must outlive whoever
        // holds it. In the tests it is declared before the identity.
        return [this](std::function<void()> w) {
            std::lock_guard<std::mutex> guard(lock);
            work.push_back(std::move(w));
        };
    }
    size_t run() {
        std::vector<std::function<void()>> now;
        {
            std::lock_guard<std::mutex> guard(lock);
            // The list is taken out under the lock and run without it. Work that posts more work
            // therefore does not deadlock; the new item waits for the next run().
            now.swap(work);
        }
        for (auto& w : now) w();
        return now.size();
    }
};

}  // namespace

TEST(FacebookCloudIdentity, LogsInForTheCloudSavesAndLogsOut) {
    FacebookRig rig;
    MainThreadQueue main;
    FacebookCloudIdentity identity(main.post());
    EXPECT_FALSE(identity.isLoggedIn());
    EXPECT_EQ(identity.userId(), "");

    std::vector<bool> answers;
    // The list needs no lock: the callback runs inside main.run() or inside login(), both on this
    // thread.
    identity.login([&](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(rig.settle());
    EXPECT_TRUE(answers.empty());  // only on the main thread
    EXPECT_EQ(main.run(), 1u);
    EXPECT_EQ(answers, std::vector<bool>({true}));
    EXPECT_TRUE(identity.isLoggedIn());
    EXPECT_EQ(identity.userId(), "100200300");

    // Logged in already: no second browser, the answer at once.
    identity.login([&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector<bool>({true, true}));
    EXPECT_EQ(rig.browser.opened().size(), 1u);

    identity.logout();
    EXPECT_FALSE(identity.isLoggedIn());
    EXPECT_EQ(identity.userId(), "");
}

TEST(FacebookCloudIdentity, AFailedLoginIsToldOnTheMainThread) {
    FacebookRig rig;
    // The fault is set before the login starts, so already its first request is refused.
    rig.server.setFailure({standins::Failure::Status, 500});
    MainThreadQueue main;
    FacebookCloudIdentity identity(main.post());
    std::vector<bool> answers;
    identity.login([&](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(rig.settle());
    EXPECT_TRUE(answers.empty());
    // The failure takes the same way as a success: it waits in the queue until the main thread
    // runs it.
    main.run();
    EXPECT_EQ(answers, std::vector<bool>({false}));
    EXPECT_FALSE(identity.isLoggedIn());
}
