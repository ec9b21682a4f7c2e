#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SocialRig.h"
#include "online/social/TwitterHandler.h"
#include "online/standins/SocialHandlers.h"

using namespace socialtest;
using standins::MicroblogHandler;
using standins::StandInServer;

namespace {

constexpr char kKey[] = "ck20lettersanddigit0";
constexpr char kSecret[] = "cs41lettersanddigitsxxxxxxxxxxxxxxxxxxxx1";

struct MicroblogRig : SocialRig {
    // Has to come before the server, which is built from its handler.
    MicroblogHandler blog{kKey, kSecret, "ZentriAltoGame"};
    StandInServer server{blog.handler()};
    Results results;

    // The server's address is known only once it exists, so the base rig's services are adjusted
    // here and installed again.
    MicroblogRig() {
        SocialServices s = socialServices();
        s.twitterApiUrl = server.baseUrl();
        s.twitterConsumerKey = kKey;
        s.twitterConsumerSecret = kSecret;
        setSocialServices(s);
        config.setString(TwitterHandler::kAccountKey, "https://twitter.example/ZentriAltoGame");
    }
    void send(const std::string& action, const std::string& message = "", const std::string& link = "") {
        SocialRequest request;
        request.assign("twitter", action, message, link);
        sendSocialRequest(SocialRequestQueue::instance(), request, results.callback());
    }
    // Leaves out the query, which can hold tokens that differ between logins.
    std::vector<std::string> paths() const {
        std::vector<std::string> list;
        for (const auto& request : server.requests()) list.push_back(request.method + " " + request.path);
        return list;
    }
};

}  // namespace

TEST(Microblog, ConnectsThroughOAuthAndReportsSuccessOnce) {
    MicroblogRig rig;
    EXPECT_FALSE(isSocialNetworkConnected("twitter"));
    connectSocialNetwork(SocialRequestQueue::instance(), "twitter", rig.results.callback());
    ASSERT_TRUE(rig.results.waitFor(1));
    // The first wait ends at the first result. Letting the queue run dry as well gives a second,
    // unwanted report the chance to show up before the count is checked.
    ASSERT_TRUE(waitForIdleQueue());
    rig.http.waitIdle(std::chrono::seconds(5));
    const auto results = rig.results.all();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].failed);
    EXPECT_EQ(results[0].request.action, "connect");
    EXPECT_EQ(rig.blog.rejected(), 0u);
    // The GET in the middle comes from the rig's browser, which follows the page it is asked to
    // open.
    EXPECT_EQ(rig.paths(), std::vector<std::string>({"POST /oauth/request_token", "GET /oauth/authenticate",
                                                     "POST /oauth/access_token"}));
    ASSERT_EQ(rig.browser.opened().size(), 1u);
    EXPECT_EQ(rig.browser.opened()[0], rig.server.baseUrl() + "/oauth/authenticate?oauth_token=rt1");
    EXPECT_EQ(rig.config.getString(TwitterHandler::kTokenKey).substr(0, 2), "at");
    EXPECT_EQ(rig.config.getString(TwitterHandler::kSecretKey).substr(0, 2), "as");
    EXPECT_EQ(getSocialNetworkUserId("twitter"), "4242");
    EXPECT_EQ(rig.config.getString(TwitterHandler::kUserNameKey), "player");
    EXPECT_TRUE(isSocialNetworkConnected("twitter"));
    // The callback is the loopback listener with the login's state.
    const auto requests = rig.server.requests();
    const auto oauth = MicroblogHandler::parseHeader(requests[0].headers.at("Authorization"));
    // The port is not known in advance, so the callback is checked by its start and its state
    // parameter.
    EXPECT_EQ(oauth.at("oauth_callback").rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_NE(oauth.at("oauth_callback").find("/cb?state="), std::string::npos);
    EXPECT_EQ(requests[0].headers.at("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[2].body.rfind("oauth_verifier=verifier", 0), 0u);
}

TEST(Microblog, AShareLogsInFirstThenPostsAndQueuedPostsAreNotReplays) {
    MicroblogRig rig;
    // There is no login yet, so this request has to go through one before it can post. The second
    // is queued behind it and uses that login.
    rig.send("share", "I made steam", "http://127.0.0.1:1/page");
    rig.send("share", "second post", "l2");
    ASSERT_TRUE(rig.results.waitFor(2));
    ASSERT_TRUE(waitForIdleQueue());
    // Message and link are joined by one space, and the posts keep the order of the requests.
    EXPECT_EQ(rig.blog.statuses(), std::vector<std::string>({"I made steam http://127.0.0.1:1/page", "second post l2"}));
    EXPECT_EQ(rig.blog.rejected(), 0u);
    for (const auto& result : rig.results.all()) EXPECT_FALSE(result.failed);
    const auto requests = rig.server.requests();
    // Spaces are sent as %20, not as a plus sign.
    EXPECT_EQ(requests.back().body, "include_entities=true&status=second%20post%20l2");
}

TEST(Microblog, FollowChecksAndFollowsReadTheirAnswers) {
    MicroblogRig rig;
    // With no callback the login adds no result, so the cases below can count theirs from zero.
    connectSocialNetwork(SocialRequestQueue::instance(), "twitter", nullptr);
    ASSERT_TRUE(waitForIdleQueue());
    struct Case {
        std::string action;
        bool followed;
        std::string value;
    };
    // The last two report "true" although the followed flag is off, so their value does not come
    // from that flag.
    const std::vector<Case> cases = {{"check_follow", true, "true"},
                                     {"check_follow", false, "false"},
                                     {"follow", false, "true"},
                                     {"enable_device_notification", false, "true"}};
    for (size_t i = 0; i < cases.size(); ++i) {
        rig.blog.setFollowed(cases[i].followed);
        rig.send(cases[i].action);
        ASSERT_TRUE(rig.results.waitFor(i + 1));
        const auto result = rig.results.all()[i];
        EXPECT_FALSE(result.failed) << cases[i].action;
        EXPECT_EQ(result.request.value, cases[i].value) << cases[i].action;
    }
    ASSERT_TRUE(waitForIdleQueue());
    EXPECT_EQ(rig.server.requests().back().body, "device=true&screen_name=ZentriAltoGame");
    EXPECT_EQ(rig.blog.rejected(), 0u);
}

TEST(Microblog, FollowAnswersReadTrueOnlyOnTheExpectedMember) {
    // The value is "true" only for a boolean true at relationship.target.followed_by. The string
    // "true", the member at another depth, an empty body, an array or a number all give "false",
    // and none of them counts as a failure.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{\"relationship\":{\"target\":{\"followed_by\":true}}}", "true"},
        {"{\"relationship\":{\"target\":{\"followed_by\":false}}}", "false"},
        {"{\"relationship\":{\"target\":{\"followed_by\":\"true\"}}}", "false"},
        {"{\"followed_by\":true}", "false"},
        {"", "false"},
        {"[1,2]", "false"},
        {"{\"relationship\":7}", "false"},
    };
    for (const auto& [body, value] : cases) {
        Results results;
        auto* handler = new TwitterHandler();  // ends itself: finishing deletes it
        SocialRequest request;
        request.assign("twitter", "check_follow", "", "");
        handler->setRequest(request, results.callback());
        // Finishes within the call, so the result can be read without waiting. The handler is
        // deleted by then and must not be used again.
        handler->onFollowLookup(body);
        ASSERT_EQ(results.all().size(), 1u) << body;
        EXPECT_EQ(results.all()[0].request.value, value) << body;
        EXPECT_FALSE(results.all()[0].failed);
    }
}

TEST(Microblog, AFailedStatusEndsSilentlyAndTheNextRequestRuns) {
    MicroblogRig rig;
    connectSocialNetwork(SocialRequestQueue::instance(), "twitter", nullptr);
    ASSERT_TRUE(waitForIdleQueue());
    // Set after the login has finished, so the 503 meets the share and not the connect.
    rig.server.setFailure({standins::Failure::Status, 503});
    rig.send("share", "lost", "");
    ASSERT_TRUE(waitForIdleQueue());
    // The queue is idle by now, so the lost share cannot profit from the server working again.
    rig.server.setFailure({});
    rig.send("check_follow");
    ASSERT_TRUE(rig.results.waitFor(1));
    ASSERT_TRUE(waitForIdleQueue());
    const auto results = rig.results.all();
    // The share had the same callback, so a count of one shows that it reported nothing.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].request.action, "check_follow");
}

TEST(Microblog, AFailedConnectDisconnectsAndACancelledLoginFreesTheQueue) {
    MicroblogRig rig;
    // With a 401 on each request the login fails at its first step, before a page is opened. The
    // caller gets this back as a "disconnect" that is not marked as failed.
    rig.server.setFailure({standins::Failure::Status, 401});
    connectSocialNetwork(SocialRequestQueue::instance(), "twitter", rig.results.callback());
    ASSERT_TRUE(rig.results.waitFor(1));
    ASSERT_TRUE(waitForIdleQueue());
    EXPECT_EQ(rig.results.all()[0].request.action, "disconnect");
    EXPECT_FALSE(rig.results.all()[0].failed);
    rig.server.setFailure({});

    // The browser now notes the page without following it, so the login stays open until it is
    // cancelled.
    rig.browser.setFollow(false);
    rig.send("share", "after cancel", "");
    // The failed connect opened no page, so the first one belongs to this share. Cancelling sooner
    // could come before the login has begun.
    ASSERT_TRUE(rig.browser.waitForOpened(1, std::chrono::seconds(10)));
    rig.login->cancel();
    ASSERT_TRUE(waitForIdleQueue());
    // The one result is still the earlier disconnect; the cancelled share adds none and posts
    // nothing.
    EXPECT_EQ(rig.results.all().size(), 1u);
    EXPECT_FALSE(isSocialNetworkConnected("twitter"));
    EXPECT_TRUE(rig.blog.statuses().empty());
}
