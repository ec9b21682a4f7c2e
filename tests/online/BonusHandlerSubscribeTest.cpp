#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/JsonDocument.h"
#include "online/BonusHandlerSubscribe.h"
#include "online/standins/StandInServer.h"
#include "shop/ShopTestSupport.h"

using shoptest::GoodsWorld;
using standins::Answer;
using standins::StandInServer;

namespace {

struct SubscribeRig {
    GoodsWorld world;
    ofxHttpUtils http;
    Answer answer{200, "1", "text/plain", {}};
    // Guards the answer, which a test may replace while the server is already running. Both are
    // declared before the server, so they still exist while it is being destroyed.
    std::mutex lock;
    StandInServer server{[this](const standins::RecordedRequest&) {
        std::lock_guard<std::mutex> guard(lock);
        return answer;
    }};
    int checkerStarts = 0;
    std::vector<std::string> mails;

    SubscribeRig() {
        // One pack has no stat and the other names its own, so that the handler's default can be
        // told from a value that was given.
        world.goods->loadText(R"(<Commodities><Commodity name="mana" amount="100"/>
            <BonusPack name="subscribe_pack"><Commodity name="mana" amount="40"/></BonusPack>
            <BonusPack name="named_pack" stat="mine"><Commodity name="mana" amount="5"/></BonusPack></Commodities>)");
        SubscribeServices& s = subscribeServices();
        s.http = &http;
        s.config = &world.config;
        s.goods = world.goods.get();
        s.serverBaseUrl = server.baseUrl() + "/zentrialto/stats.php";
        // The space is there on purpose: it has to arrive in the query as ab%20cd.
        s.udid = [] { return std::string("ab cd"); };
        s.sendMail = [this](const std::string& to, const std::string& subject, const std::string& body) {
            mails.push_back(to + "|" + subject + "|" + body);
        };
        s.startChecker = [this] { ++checkerStarts; };
        s.clock = [] { return int64_t(1700000123); };
        ObjectFactory::instance()->registerClass<BonusHandlerSubscribe>("bonus_subscribe");
    }
    ~SubscribeRig() {
        // The client stops first, so it isn't still working when the services it was given are
        // emptied. The services are shared by all tests, and without the reset they would keep
        // pointers into a rig that is gone.
        http.stop();
        subscribeServices() = SubscribeServices();
    }
    // One check through the stand-in; the result.
    int32_t check(const std::string& key) {
        auto handler = createBonusHandler("bonus_subscribe");
        EXPECT_NE(handler, nullptr);
        std::mutex doneLock;
        std::condition_variable changed;
        // 99 is none of the results a check reports, so it marks that no answer has come. After
        // ten seconds without one it is returned as it is and fails the caller's comparison.
        int32_t result = 99;
        handler->check(key, [&](int32_t r) {
            std::lock_guard<std::mutex> guard(doneLock);
            result = r;
            changed.notify_all();
        });
        // The lock is taken only after check has returned, so a callback made during the call
        // can't block on it. The condition is tested before waiting, so an answer that came early
        // isn't missed.
        std::unique_lock<std::mutex> guard(doneLock);
        changed.wait_for(guard, std::chrono::seconds(10), [&] { return result != 99; });
        return result;
    }
};

}  // namespace

// The handler works on a copy of the pack: a missing stat becomes "subscribe" in the copy while
// the shop's own pack keeps its empty one, and a stat already given, "mine", is left alone. Each
// init replaces the pack, so an unknown id leaves null and not the pack from before.
TEST(BonusSubscribe, ShowsItsOwnKeysAndACopyOfItsPack) {
    SubscribeRig rig;
    auto handler = createBonusHandler("bonus_subscribe");
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getBonusPack(), nullptr);
    handler->init(JsonDocument(R"({"type":"custom","class":"bonus_subscribe","id":"subscribe_pack"})"));
    ASSERT_NE(handler->getBonusPack(), nullptr);
    EXPECT_NE(handler->getBonusPack(), rig.world.goods->findBonusPack("subscribe_pack"));
    EXPECT_EQ(handler->getBonusPack()->stat, "subscribe");
    EXPECT_EQ(rig.world.goods->findBonusPack("subscribe_pack")->stat, "");
    handler->init(JsonDocument(R"({"id":"named_pack"})"));
    EXPECT_EQ(handler->getBonusPack()->stat, "mine");
    handler->init(JsonDocument(R"({"id":"no_such_pack"})"));
    EXPECT_EQ(handler->getBonusPack(), nullptr);
    EXPECT_TRUE(handler->isAvailable());
    EXPECT_EQ(handler->getButtonKey() + handler->getDescriptionKey() + handler->getIconKind() + handler->getMessageKey(),
              "SHOP_BONUS_BTN_SUBSCRIBESHOP_BONUS_DESC_SUBSCRIBESUBSCRIBESHOP_BONUS_MESSAGEBOX_SUBSCRIBE");
    EXPECT_EQ(createBonusHandler("no_such_class"), nullptr);
    EXPECT_EQ(createBonusHandler(""), nullptr);
}

// Pressing grants nothing yet. It stores the state under the bonus key plus "_state", starts the
// checker once and sends one mail whose body is the device's id in braces.
TEST(BonusSubscribe, PressingSendsTheMailAndWaitsForTheCheck) {
    SubscribeRig rig;
    rig.world.config.setString(BonusHandlerSubscribe::kRecipientKey, "news@hollin.example");
    auto handler = createBonusHandler("bonus_subscribe");
    handler->activate("shop_bonus_3");
    EXPECT_EQ(rig.world.config.getString("shop_bonus_3_state"), "check");
    EXPECT_EQ(rig.checkerStarts, 1);
    EXPECT_EQ(rig.mails, std::vector<std::string>({"news@hollin.example|Subscribe|{ab cd}"}));
}

// Only status 200 with the body "1" completes the bonus. If it was granted before, the result is
// -1 instead of 0, so the same bonus isn't paid twice, yet the state still becomes completed.
// Every other answer gives 1 and leaves both the state and the flag as they were, as the 404 row
// shows with a flag already set.
TEST(BonusSubscribe, AnswersAsATable) {
    struct Case {
        int status;
        std::string body;
        bool grantedBefore;
        int32_t result;
        std::string state;
        bool grantedAfter;
    };
    const std::vector<Case> cases = {
        {200, "1", false, 0, "completed", true},
        {200, "1", true, -1, "completed", true},
        {200, "0", false, 1, "check", false},   // not confirmed yet: stays waiting
        {200, " 0\n", false, 1, "check", false},
        {200, "", false, 1, "check", false},
        {500, "1", false, 1, "check", false},
        {404, "0", true, 1, "check", true},
    };
    for (const Case& c : cases) {
        SubscribeRig rig;
        rig.world.config.setBool(BonusHandlerSubscribe::kGrantedKey, c.grantedBefore);
        rig.world.config.setString("shop_bonus_3_state", "check");
        {
            // The lock must be released before the check starts, because the server takes it to
            // read the answer.
            std::lock_guard<std::mutex> guard(rig.lock);
            rig.answer = Answer{c.status, c.body, "text/plain", {}};
        }
        EXPECT_EQ(rig.check("shop_bonus_3"), c.result) << c.status << " " << c.body;
        EXPECT_EQ(rig.world.config.getString("shop_bonus_3_state"), c.state) << c.status << " " << c.body;
        EXPECT_EQ(rig.world.config.getBool(BonusHandlerSubscribe::kGrantedKey), c.grantedAfter) << c.body;
        // The time of use comes from the rig's fixed clock and is also written when the bonus had
        // been granted before.
        if (c.state == "completed") EXPECT_EQ(rig.world.config.getUInt("shop_bonus_3_last_use"), 1700000123u);
        const auto requests = rig.server.requests();
        // Exactly one request is made in each row, so an earlier grant doesn't spare the question
        // to the server.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].path, "/zentrialto/stats.php");
        EXPECT_EQ(requests[0].query, "cmd=check_email&udid=ab%20cd");
    }
}

// A connection closed without an answer counts as not confirmed yet: the bonus stays in "check"
// and can be asked about again.
TEST(BonusSubscribe, ATransportFailureIsNotEarned) {
    SubscribeRig rig;
    rig.server.setFailure({standins::Failure::CloseConnection});
    rig.world.config.setString("shop_bonus_3_state", "check");
    EXPECT_EQ(rig.check("shop_bonus_3"), 1);
    EXPECT_EQ(rig.world.config.getString("shop_bonus_3_state"), "check");
}

// The result is read right after the call, so the base class has to call back before check
// returns. Starting from 0, which would mean granted, shows that -1 was really delivered.
TEST(BonusSubscribe, TheBaseHandlerNeverGrants) {
    BonusHandler base;
    int32_t result = 0;
    base.check("k", [&result](int32_t r) { result = r; });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(base.getButtonKey(), "custom");
}
