/*
 * Checks when a login request made through SteamDevice reaches the social window. On the test's
 * own thread the window opens during the call; from a worker thread the request waits until
 * serveMainThreadMessage is called, which serves one request and returns true, or returns false
 * when none waits. The fixture's social mock is strict, so a window that no test expects is a
 * failure.
 */
#include <thread>

#include "PlatformTestSupport.h"
#include "platform/desktop/SteamDevice.h"

using ::testing::_;
using ::testing::NiceMock;
using ::testing::StrictMock;

namespace {

class SocialLoginConcurrencyTest : public ::testing::Test {
  protected:
    SocialLoginConcurrencyTest() {
        // Appears again as client_id=1234 in the address the first test expects.
        settings.values["social_net_facebook_account_id"] = "1234";
        services.settings = &settings;
        services.social = &social;
        services.window = &window;
    }

    MapSettings settings;
    StrictMock<MockSocial> social;
    NiceMock<MockWindow> window;
    DeviceServices services;
};

TEST_F(SocialLoginConcurrencyTest, OnTheMainThreadTheWindowOpensAtOnce) {
    SteamDevice device(services);
    FakeHandler facebook("facebook");
    FakeHandler twitter("twitter", "https://api.twitter.example/oauth/authorize?oauth_token=t");
    EXPECT_CALL(social, openLoginWindow("Facebook authentication",
                                        "https://www.facebook.com/dialog/oauth?client_id=1234&redirect_uri="
                                        "https://www.hollin.example/games/zentri-alto/",
                                        &facebook));
    EXPECT_CALL(social, openLoginWindow("Twitter authentication", twitter.url, &twitter));
    EXPECT_CALL(window, minimizeWindow()).Times(2);
    device.loginFacebook(&facebook);
    device.loginTwitter(&twitter);
    // Both requests were carried out directly, so none was left waiting.
    EXPECT_FALSE(device.serveMainThreadMessage());
}

TEST_F(SocialLoginConcurrencyTest, UnknownNetworksAreIgnored) {
    SteamDevice device(services);
    FakeHandler other("googleplus");
    EXPECT_CALL(window, minimizeWindow()).Times(0);
    device.loginGooglePlus(&other);
    device.loginFacebook(nullptr);
    EXPECT_FALSE(device.serveMainThreadMessage());
}

TEST_F(SocialLoginConcurrencyTest, FromAWorkerTheMainThreadServesOnePerFrame) {
    SteamDevice device(services);
    FakeHandler facebook("facebook");
    FakeHandler twitter("twitter", "https://api.twitter.example/authorize");
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i) {
            device.loginFacebook(&facebook);
            device.loginTwitter(&twitter);
        }
    });
    // Joining first means all 100 requests (50 rounds of two) are posted before one is served. The
    // window expectations come only afterwards, so a window opened from the worker would already
    // have failed the strict mock.
    worker.join();
    EXPECT_CALL(social, openLoginWindow("Facebook authentication", _, &facebook)).Times(50);
    EXPECT_CALL(social, openLoginWindow("Twitter authentication", twitter.url, &twitter)).Times(50);
    int frames = 0;
    while (device.serveMainThreadMessage()) ++frames;
    EXPECT_EQ(frames, 100);
}

TEST_F(SocialLoginConcurrencyTest, PostingWhileTheMainThreadServes) {
    SteamDevice device(services);
    FakeHandler facebook("facebook");
    EXPECT_CALL(social, openLoginWindow("Facebook authentication", _, &facebook)).Times(200);
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i) device.loginFacebook(&facebook);
        // Set after the last post, so once the loop below sees it, the number of waiting requests
        // can only shrink and the final drain after the join finds the rest.
        finished = true;
    });
    int served = 0;
    while (!finished) {
        if (device.serveMainThreadMessage()) ++served;
    }
    worker.join();
    while (device.serveMainThreadMessage()) ++served;
    EXPECT_EQ(served, 200);
}

}  // namespace
