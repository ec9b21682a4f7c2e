#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "foundation/Config.h"
#include "foundation/ObjectFactory.h"
#include "online/Trialpay.h"
#include "online/standins/GameServerHandler.h"
#include "online/standins/StandInServer.h"
#include "shop/BonusPack.h"
#include "shop/Commodities.h"
#include "ui/widgets/JButton.h"

using standins::Answer;
using standins::RecordedRequest;
using standins::StandInServer;

namespace {

using namespace std::chrono_literals;

// Grants as the program's box does; notes each box and the thread that showed it.
class RecordingBox : public RewardBox {
  public:
    void showBonus(const BonusPack& freePack, const BonusPack*, const std::string& textKey) override {
        if (freePack.needApply) freePack.grant(false);
        threads.push_back(std::this_thread::get_id());
        texts.push_back(textKey);
    }
    std::vector<std::thread::id> threads;
    std::vector<std::string> texts;
};

// The game server on this machine, the goods given 100 mana, and a poller whose main-thread work
// waits in a queue the test runs.
struct OfferWall {
    explicit OfferWall(StandInServer::Handler handler, const char* goodsXml = kGoods) : server(std::move(handler)) {
        ObjectFactory::registerCommodities();
        ShopServices shop;
        shop.config = &config;
        goods = std::make_unique<Commodities>(shop);
        goods->loadText(goodsXml);
        if (Commodity* mana = goods->find("mana")) {
            mana->add(100, false);
            start = mana->count();
        }
        OfferWallServices services;
        services.identity = [] {
            return std::map<std::string, std::string>{{"udid", "u 1&x"}, {"game_id", "ZentriAlto"},
                                                      {"game_type", "PAID"}, {"platform", "linux"},
                                                      {"store", "web"},      {"version", "2.0"}};
        };
        services.toMainThread = [this](std::function<void()> work) {
            std::lock_guard<std::mutex> guard(lock);
            queued.push_back(std::move(work));
        };
        services.goods = [this] { return goods.get(); };
        services.rewardBox = [this] { return &box; };
        services.pause = [this](std::chrono::milliseconds pause) {
            pauses.push_back({pause, server.requestCount()});
            return pauses.size() >= pauseLimit;
        };
        HttpSettings http;
        http.connectTimeout = 2000ms;
        http.requestSilence = 2000ms;
        poller = std::make_unique<TrialpayMng>(server.baseUrl() + "/zentrialto/stats.php", http, std::move(services));
    }
    // Runs what the poller handed to the main thread; how many there were.
    size_t runMainThread() {
        std::vector<std::function<void()>> work;
        {
            std::lock_guard<std::mutex> guard(lock);
            work.swap(queued);
        }
        for (auto& item : work) item();
        return work.size();
    }
    size_t queuedCount() {
        std::lock_guard<std::mutex> guard(lock);
        return queued.size();
    }
    int64_t mana() { return goods->find("mana")->count(); }

    static constexpr char kGoods[] = R"(<Commodities><Commodity name="mana" amount="100"/><Commodity name="hint1"/></Commodities>)";
    StandInServer server;
    Config config;
    std::unique_ptr<Commodities> goods;
    int64_t start = 0;
    RecordingBox box;
    std::mutex lock;
    std::vector<std::function<void()>> queued;
    struct Pause {
        std::chrono::milliseconds length;
        size_t requestsBefore;
    };
    std::vector<Pause> pauses;
    size_t pauseLimit = 1;
    std::unique_ptr<TrialpayMng> poller;
};

StandInServer::Handler answering(int status, std::string body) {
    return [status, body](const RecordedRequest&) { return Answer{status, body}; };
}

}  // namespace

TEST(OfferWall, AnswersGrantWhatTheyHoldAndNothingElse) {
    struct Case {
        int status;
        const char* body;
        int64_t granted;
    } cases[] = {
        {200, "25", 25}, {200, "0", 0},          {200, "-3", 0},      {200, "abc", 0},       {200, "", 0},
        {200, "12 mana", 12}, {200, "  +7\n", 7}, {500, "40", 0},     {404, "9", 0},         {200, "x5", 0},
        {200, "99999999999999", 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.body) + " with " + std::to_string(c.status));
        OfferWall wall(answering(c.status, c.body));
        wall.poller->pollOnce();
        // Nothing is granted on the poller's side of the hand-over.
        EXPECT_EQ(wall.mana(), wall.start);
        wall.runMainThread();
        EXPECT_EQ(wall.mana(), wall.start + c.granted);
        EXPECT_EQ(wall.box.texts.size(), c.granted > 0 ? 1u : 0u);
        EXPECT_EQ(wall.poller->keptPacks(), c.granted > 0 ? 1u : 0u);
    }
}

TEST(OfferWall, EachDueAnswerShowsItsOwnBox) {
    OfferWall wall(answering(200, "5"));
    wall.poller->pollOnce();
    wall.poller->pollOnce();
    EXPECT_EQ(wall.runMainThread(), 2u);
    EXPECT_EQ(wall.mana(), wall.start + 10);
    ASSERT_EQ(wall.box.texts.size(), 2u);
    EXPECT_EQ(wall.box.texts[0], "SHOP_INAPP_SUCCESS_MESSAGE");
}

TEST(OfferWall, WithoutManaNothingIsGranted) {
    OfferWall wall(answering(200, "25"), R"(<Commodities><Commodity name="hint1"/></Commodities>)");
    wall.poller->pollOnce();
    wall.runMainThread();
    EXPECT_TRUE(wall.box.texts.empty());
    EXPECT_EQ(wall.poller->keptPacks(), 0u);
    EXPECT_EQ(wall.goods->find("hint1")->count(), 0u);
}

TEST(OfferWall, PollAddressListsItsValuesInNameOrderEncoded) {
    OfferWall wall(answering(200, "0"));
    const std::string base = wall.server.baseUrl() + "/zentrialto/stats.php";
    EXPECT_EQ(wall.poller->buildPollUrl(),
              base + "?cmd=get_ads_reward&ads=trialpay&amount=0&game_id=ZentriAlto&game_type=PAID&platform=linux"
                     "&store=web&udid=u%201%26x");
    wall.poller->pollOnce();
    ASSERT_EQ(wall.server.requestCount(), 1u);
    const RecordedRequest request = wall.server.requests()[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.params.at("udid"), "u 1&x");
    EXPECT_EQ(request.params.count("version"), 0u);
}

// The loop asks first and then waits 10 s between polls, until its pause says stop.
TEST(OfferWall, LoopPollsFirstThenEveryTenSeconds) {
    OfferWall wall(answering(200, "0"));
    wall.pauseLimit = 3;
    wall.poller->threadedFunction();
    EXPECT_EQ(wall.server.requestCount(), 3u);
    ASSERT_EQ(wall.pauses.size(), 3u);
    for (size_t i = 0; i < wall.pauses.size(); ++i) {
        EXPECT_EQ(wall.pauses[i].length, 10000ms);
        EXPECT_EQ(wall.pauses[i].requestsBefore, i + 1);
    }
}

// The stand-in answers a credit once; the poller's own thread asks, the test's thread grants.
TEST(OfferWall, CreditArrivesOnceOnTheMainThread) {
    standins::GameServerHandler game("Dummy0Salt1For2T");
    OfferWall wall(game.handler());
    game.creditAdsReward(25);
    wall.pauseLimit = 2;
    std::thread poller([&wall] { wall.poller->threadedFunction(); });
    poller.join();
    ASSERT_EQ(wall.server.requestCount(), 2u);
    EXPECT_EQ(wall.mana(), wall.start);
    EXPECT_EQ(wall.queuedCount(), 1u);
    wall.runMainThread();
    EXPECT_EQ(wall.mana(), wall.start + 25);
    ASSERT_EQ(wall.box.threads.size(), 1u);
    EXPECT_EQ(wall.box.threads[0], std::this_thread::get_id());
}

TEST(OfferWall, StandInControlRequestCredits) {
    standins::GameServerHandler game("Dummy0Salt1For2T");
    RecordedRequest credit;
    credit.params = {{"cmd", "credit_ads_reward"}, {"amount", "30"}};
    EXPECT_EQ(game.answer(credit).status, 200);
    RecordedRequest poll;
    poll.params = {{"cmd", "get_ads_reward"}, {"ads", "trialpay"}};
    EXPECT_EQ(game.answer(poll).body, "30");
    EXPECT_EQ(game.answer(poll).body, "0");
}

TEST(OfferWall, StopEndsTheThreadWhileItWaits) {
    OfferWall wall(answering(200, "0"));
    HttpSettings http;
    OfferWallServices services;
    TrialpayMng poller(wall.server.baseUrl(), http, services);
    poller.start();
    ASSERT_TRUE(wall.server.waitForRequests(1, 5000ms));
    poller.stop();
    EXPECT_EQ(wall.server.requestCount(), 1u);
}

TEST(OfferWall, PageOpensOnlyAsHttpOrHttps) {
    struct Case {
        const char* page;
        const char* address;
    } cases[] = {
        {"https://wall.example.test/dispatch/0123456789abcdef0123456789abcdef",
         "https://wall.example.test/dispatch/0123456789abcdef0123456789abcdef?game_id=G&game_type=PAID&sid=U%3F1"},
        {"http://127.0.0.1:9/dispatch/x", "http://127.0.0.1:9/dispatch/x?game_id=G&game_type=PAID&sid=U%3F1"},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"httpsx://host/", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(Trialpay::offerWallAddress(c.page, "U?1", "G", "PAID"), c.address);
    }
}

TEST(OfferWall, ButtonOpensThePageWithThePlayersId) {
    std::vector<std::string> opened;
    OfferWallPage& page = offerWallPage();
    page.url = "https://wall.example.test/dispatch/abc";
    page.open = [&opened](const std::string& link) { opened.push_back(link); };
    page.identity = [] {
        return std::map<std::string, std::string>{{"udid", "player7"}, {"game_id", "ZentriAlto"}, {"game_type", "FREE"}};
    };
    Trialpay widget;
    auto* button = new JButton();
    button->setName("btn");
    button->setOwned(true);
    widget.addChild(button);
    widget.refresh();
    EXPECT_EQ(button->getDelegate(), &widget);
    widget.buttonClicked(button);
    page = OfferWallPage();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://wall.example.test/dispatch/abc?game_id=ZentriAlto&game_type=FREE&sid=player7");
}

TEST(OfferWall, ButtonShowsOnlyWithAPageToOpen) {
    struct Case {
        const char* page;
        bool shown;
    } cases[] = {{"https://wall.example.test/dispatch/abc", true}, {"", false}, {"file:///etc/passwd", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        offerWallPage().url = c.page;
        Trialpay widget;
        widget.setVisible(!c.shown);
        widget.refresh();
        EXPECT_EQ(widget.isVisible(), c.shown);
    }
    offerWallPage() = OfferWallPage();
}
