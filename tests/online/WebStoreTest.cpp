/*
 * Runs a web store against two local HTTP servers, one standing for the payment provider and one
 * for the game server, and checks what it requests, opens, saves and reports. A Shop wires them
 * together: the services it hands the store write into the Shop's own fields, which the tests read
 * back. All tests but one start no threads and call sendNextRequest() and pollOnce() themselves,
 * so the results are there when the call returns. Items must be retrieved before a purchase can
 * reach the provider, because an id without a cached item fails at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "online/WebStore.h"
#include "online/standins/GameServerHandler.h"
#include "online/standins/PaymentStandIn.h"
#include "online/standins/StandInServer.h"

using standins::Answer;
using standins::PaymentStandIn;
using standins::RecordedRequest;
using standins::StandInServer;

namespace {

using namespace std::chrono_literals;

const char kCredentials[] = "RHNssZz6XGRutZr=";

// One call of either store callback. purchase is true when it came through the first callback
// given to setAnswers (a bought item) and false through the second (a consumed receipt), so a
// single list keeps the order across both.
struct Report {
    bool purchase;
    std::string receipt;
    std::string productId;
    bool ok;
    std::string message;
    bool operator==(const Report& o) const {
        return purchase == o.purchase && receipt == o.receipt && productId == o.productId && ok == o.ok &&
               message == o.message;
    }
};

// The provider and the game server on this machine, and a web store pointed at them with a clock
// the test moves and a recording opener.
struct Shop {
    // Declaration order matters from here on: merchant takes its handler from payment and server
    // takes one bound to game, so both sources must be built first. Destruction runs backwards, so
    // the store goes first, while the fields its callbacks capture through this are still alive.
    PaymentStandIn payment{kCredentials, "77", "88"};
    StandInServer merchant{payment.merchant()};
    standins::GameServerHandler game{"Dummy0Salt1For2T"};
    StandInServer server{game.handler()};
    // Atomic because the store may read it from its own threads while a test sets it.
    std::atomic<int64_t> clock{1700000000};
    std::map<std::string, std::string> files;
    // The service and answer callbacks take this lock before they touch files, opened, reports or
    // receiptPath, since after start() they can run on the store's threads.
    std::mutex lock;
    std::vector<std::string> opened;
    std::vector<Report> reports;
    std::string receiptPath = "xsollo.xml";
    std::unique_ptr<WebStore> store;

    explicit Shop(const std::string& credentials = kCredentials) {
        // The price is raw JSON text: mana200 gets a bare number and mana450 a quoted string, so
        // both forms pass through the price reading. The third value switches the item off.
        payment.setItems({{"mana200", "4.9"}, {"mana450", "\"1.5\""}, {"hidden", "2", false}});
        game.setReceiptPoll([this](const RecordedRequest& request) { return payment.poll(request); });
        WebStoreSettings settings;
        settings.merchantApiBaseUrl = merchant.baseUrl() + "/merchant/";
        settings.merchantId = "77";
        settings.projectId = "88";
        settings.merchantCredentials = credentials;
        // The token is appended directly to this text, so it has to end with the equals sign.
        settings.payStationUrl = merchant.baseUrl() + "/paystation/?access_token=";
        settings.serverBaseUrl = server.baseUrl() + "/zentrialto/stats.php";
        settings.http.connectTimeout = 2000ms;
        settings.http.requestSilence = 2000ms;
        WebStoreServices services;
        // The space in "web store" is deliberate input for the poll test, which checks that it
        // travels percent-encoded.
        services.identity = [] {
            return std::map<std::string, std::string>{{"udid", "u1"}, {"platform", "PC"}, {"store", "web store"},
                                                      {"version", "2.0"}, {"game_type", "PAID"},
                                                      {"game_id", "ZentriAlto"}};
        };
        services.userId = [] { return std::string("u1.ZentriAlto.PAID"); };
        services.openUrl = [this](const std::string& url) {
            std::lock_guard<std::mutex> guard(lock);
            opened.push_back(url);
        };
        services.clock = [this] { return clock.load(); };
        services.readFile = [this](const std::string& path, std::string& text) {
            std::lock_guard<std::mutex> guard(lock);
            const auto found = files.find(path);
            // A missing file is reported as false with text left untouched, which is what a first
            // run without saved receipts looks like.
            if (found == files.end()) return false;
            text = found->second;
            return true;
        };
        services.writeFile = [this](const std::string& path, const std::string& text) {
            std::lock_guard<std::mutex> guard(lock);
            files[path] = text;
            return true;
        };
        // The path is handed over as a function and not as a fixed string, so a test can switch
        // the player between two calls of the store.
        services.receiptFile = [this] {
            std::lock_guard<std::mutex> guard(lock);
            return receiptPath;
        };
        store = std::make_unique<WebStore>(settings, services);
        store->setAnswers(
            [this](const std::string& r, const std::string& id, bool ok, const std::string& m) {
                std::lock_guard<std::mutex> guard(lock);
                reports.push_back({true, r, id, ok, m});
            },
            [this](const std::string& r, const std::string& id, bool ok, const std::string& m) {
                std::lock_guard<std::mutex> guard(lock);
                reports.push_back({false, r, id, ok, m});
            });
    }
    // Asks for the items of these ids and runs the request.
    std::vector<InAppStoreRecord> retrieve(std::vector<std::string> ids, int* done = nullptr) {
        // Static, so it outlives the request that refers to it; all Shops share it, which does no
        // harm as the requests run one after the other on the caller's thread.
        static std::recursive_mutex recordsLock;
        std::vector<InAppStoreRecord> records;
        // Prices start empty, so a record that is still empty afterwards had no matching item.
        for (const std::string& id : ids) records.push_back({id, ""});
        store->requestProducts(records, recordsLock, [done] {
            if (done) ++*done;
        });
        // Drains the queue on this thread until sendNextRequest() returns false. This must finish
        // before the return, because the queued request refers to the local records and fills them
        // in.
        while (store->sendNextRequest()) {
        }
        return records;
    }
};

}  // namespace

TEST(WebStore, TheItemListIsCachedWithItsPricesAndFillsTheRecords) {
    Shop shop;
    int done = 0;
    // Four ids for four outcomes: a match after lower-casing, a price given as a string, an item
    // that is switched off and an id the provider does not list.
    const auto records = shop.retrieve({"Mana200", "mana450", "hidden", "mana1000"}, &done);
    EXPECT_EQ(done, 1);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].price, "4.90");  // the id lower-cased meets the sku
    EXPECT_EQ(records[1].price, "1.50");
    EXPECT_EQ(records[2].price, "");  // not enabled: not cached
    EXPECT_EQ(records[3].price, "");
    EXPECT_TRUE(shop.store->holdsProductData());
    ASSERT_EQ(shop.store->items().size(), 2u);
    const auto request = shop.merchant.requests().at(0);
    EXPECT_EQ(request.path, "/merchant/projects/88/virtual_items/items");
    // With the cache filled, records are answered at once without a request.
    EXPECT_EQ(shop.retrieve({"mana450"}, &done)[0].price, "1.50");
    // The callback count rose from 1 to 2 while the merchant still counts one request, which shows
    // that the second answer came from the cache.
    EXPECT_EQ(done, 2);
    EXPECT_EQ(shop.merchant.requestCount(), 1u);

    Shop refused("d3Jvbmc6d3Jvbmc=");
    // A refused list request still has to call the callback, or a caller waiting for it would
    // hang; the price stays empty and nothing is cached.
    EXPECT_EQ(refused.retrieve({"mana200"}, &done)[0].price, "");
    EXPECT_EQ(done, 3);
    EXPECT_FALSE(refused.store->holdsProductData());
}

TEST(WebStore, ItemListsOfEveryShapeReadWithoutHarm) {
    struct Case {
        const char* body;
        bool reads;
        std::vector<std::string> skusAndPrices;
    };
    // The price is the one in the item's default currency, so EUR 2.5 wins over USD 1 and becomes
    // "2.50". Only a real false disables an item: the string "no" leaves b in the list. Missing,
    // unreadable and negative prices become "0.00", entries that are not objects are skipped, and
    // a top level that is not an array refuses the whole text.
    const Case cases[] = {
        {"[{\"sku\":\"a\",\"default_currency\":\"EUR\",\"prices\":{\"USD\":1,\"EUR\":2.5}}]", true, {"a=2.50"}},
        {"[{\"sku\":\"a\",\"enabled\":false},{\"sku\":\"b\",\"enabled\":\"no\"}]", true, {"b=0.00"}},
        {"[{\"sku\":\"a\",\"default_currency\":\"USD\",\"prices\":{\"USD\":\"x\"}}, 5, \"s\"]", true, {"a=0.00"}},
        {"[{\"sku\":\"a\",\"default_currency\":\"USD\",\"prices\":{\"USD\":-.0}},{\"sku\":\"b\",\"default_currency\":\"USD\",\"prices\":{\"USD\":-3}}]",
         true, {"a=0.00", "b=0.00"}},
        {"[]", true, {}},
        {"{\"items\":[]}", false, {}},
        {"not json", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        std::vector<StoreItem> items;
        EXPECT_EQ(WebStore::parseItems(c.body, items), c.reads);
        std::vector<std::string> got;
        // Joining sku and price lets one vector comparison check the count, the order and the
        // formatting together.
        for (const StoreItem& item : items) got.push_back(item.sku + "=" + item.price);
        EXPECT_EQ(got, c.skusAndPrices);
    }
    std::string token;
    EXPECT_TRUE(WebStore::parseToken("{\"token\":\"abc\"}", token));
    EXPECT_EQ(token, "abc");
    // A token must be a non-empty string inside an object; a number, a missing name, an array, an
    // empty string and an empty body are all refused.
    for (const char* bad : {"{\"token\":5}", "{}", "[\"token\"]", "{\"token\":\"\"}", ""})
        EXPECT_FALSE(WebStore::parseToken(bad, token)) << bad;
}

TEST(WebStore, APurchaseOpensThePayStationWithItsTokenAndPollsFastForHalfAnHour) {
    Shop shop;
    shop.retrieve({"mana200"});
    EXPECT_EQ(shop.store->pollInterval(), 60000ms);
    // An id without an item fails at once.
    shop.store->buyProduct("mana30000");
    ASSERT_EQ(shop.reports.size(), 1u);
    // The failed purchase still needs a receipt name, made from the clock and the id: 1700000000
    // and mana30000 give "1700000000.mana30000".
    EXPECT_EQ(shop.reports[0], (Report{true, "1700000000.mana30000", "mana30000", false, "Unknown"}));
    shop.store->buyProduct("Mana200");
    // buyProduct() only queues the token request; the page opens once sendNextRequest() has run
    // it.
    EXPECT_EQ(shop.store->queuedRequests(), 1u);
    ASSERT_TRUE(shop.store->sendNextRequest());
    ASSERT_EQ(shop.opened.size(), 1u);
    const auto tokens = shop.payment.issuedTokens();
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(shop.opened[0], shop.merchant.baseUrl() + "/paystation/?access_token=" + tokens[0]);
    EXPECT_EQ(shop.payment.skuOfToken(tokens[0]), "mana200");
    // The item list was the merchant's first request, so the last one is the token request.
    const auto token = shop.merchant.requests().back();
    EXPECT_EQ(token.method, "POST");
    EXPECT_EQ(token.path, "/merchant/merchants/77/token");
    EXPECT_EQ(token.headers.at("Content-Type"), "application/json");
    EXPECT_EQ(token.body, MerchantTokenProvider::tokenRequestBody("u1.ZentriAlto.PAID", "88", "mana200"));
    // The project id is a string in the settings but has to appear as a bare number in the JSON.
    EXPECT_NE(token.body.find("\"project_id\":88,"), std::string::npos);
    EXPECT_NE(token.body.find("{\"sku\":\"mana200\",\"amount\":1.0}"), std::string::npos);
    // The rhythm on the test's clock.
    struct Step {
        int64_t at;  // seconds after the purchase
        const char* receiptAdded;
        std::chrono::milliseconds interval;
    };
    // The fast window includes its last second: 1800 s after the purchase is still fast. A receipt
    // added at 1795 moves the end to 1795 + 10 = 1805, so 1805 is fast and 1806 is back to a
    // minute. The clock steps back from 1800 to 1795, so the rows are not in time order.
    const Step steps[] = {{0, nullptr, 2000ms}, {1800, nullptr, 2000ms}, {1795, "r1", 2000ms},
                          {1805, nullptr, 2000ms}, {1806, nullptr, 60000ms}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at);
        shop.clock = 1700000000 + step.at;
        if (step.receiptAdded) shop.store->addReceipt("mana200", step.receiptAdded);
        EXPECT_EQ(shop.store->pollInterval(), step.interval);
    }
    // A failed token request is a failed purchase, and nothing opens.
    shop.merchant.setFailure(standins::Failure{standins::Failure::Status, 500, 0ms, 0});
    shop.store->buyProduct("mana200");
    shop.store->sendNextRequest();
    EXPECT_EQ(shop.opened.size(), 1u);
    EXPECT_EQ(shop.reports.back().message, "Unknown");
}

TEST(WebStore, ThePollReportsPaidReceiptsAndConsumesApprovedOnes) {
    Shop shop;
    shop.retrieve({"mana200"});
    shop.store->buyProduct("mana200");
    shop.store->sendNextRequest();
    const std::string token = shop.payment.issuedTokens().at(0);
    // The receipt name follows from the token, so the test knows it before the payment is made.
    const std::string receipt = PaymentStandIn::receiptOf(token);
    shop.store->pollOnce();
    EXPECT_TRUE(shop.reports.empty());
    ASSERT_TRUE(shop.payment.markPaid(token));
    // Listed on every poll until the receipt travels back in "list".
    shop.store->pollOnce();
    shop.store->pollOnce();
    ASSERT_EQ(shop.reports.size(), 2u);
    EXPECT_EQ(shop.reports[0], (Report{true, receipt, "mana200", true, ""}));
    // The store does not filter repeats: until addReceipt() is called, each poll reports the same
    // paid receipt again, so the receiver of the callback must cope with duplicates.
    EXPECT_EQ(shop.reports[1], shop.reports[0]);
    shop.store->addReceipt("mana200", receipt);
    EXPECT_EQ(shop.files["xsollo.xml"], "{\"not_approved\":{\"" + receipt + "\":\"mana200\"}}");
    // This poll carries the held receipt, the answer approves it, and the store reports it as
    // consumed, drops it and rewrites the file with an empty object.
    shop.store->pollOnce();
    ASSERT_EQ(shop.reports.size(), 3u);
    EXPECT_EQ(shop.reports[2], (Report{false, receipt, "mana200", true, ""}));
    EXPECT_TRUE(shop.store->receipts().empty());
    EXPECT_EQ(shop.files["xsollo.xml"], "{\"not_approved\":{}}");
    shop.store->pollOnce();
    EXPECT_EQ(shop.reports.size(), 3u);
    // The poll's values went percent-encoded, the list as compact JSON, names in order.
    const auto polls = shop.server.requests();
    // Five polls were sent, and the one before last is the fourth, which carried the receipt; the
    // fifth had nothing left to send.
    const RecordedRequest& carrying = polls.at(polls.size() - 2);
    EXPECT_EQ(carrying.params.at("list"), "{\"" + receipt + "\":\"mana200\"}");
    EXPECT_EQ(carrying.params.at("store"), "web store");
    // Equal positions mean that the first "store=" is the encoded one. Had the space gone out in
    // another form, the left side would be npos.
    EXPECT_EQ(carrying.query.find("store=web%20store"), carrying.query.find("store="));
    EXPECT_LT(carrying.query.find("game_id="), carrying.query.find("list="));
    EXPECT_LT(carrying.query.find("list="), carrying.query.find("udid="));
}

TEST(WebStore, TheReceiptsFollowTheActivePlayersFile) {
    Shop shop;
    // Only the path changes and the store is not told, so it has to ask for the path again
    // whenever it uses the receipts.
    const auto playAs = [&](const std::string& player) {
        std::lock_guard<std::mutex> guard(shop.lock);
        shop.receiptPath = player + "/xsollo.xml";
    };
    const auto lastList = [&] {
        const auto polls = shop.server.requests();
        const auto& params = polls.back().params;
        // A poll without receipts has no "list" parameter at all, which is returned here as an
        // empty string. At least one poll must have been sent before.
        return params.count("list") ? params.at("list") : std::string();
    };
    playAs("default");
    shop.store->loadReceipts();
    // The player is named before the grant is confirmed.
    playAs("Ada");
    shop.store->addReceipt("mana200", "r-ada");
    // count() is used because operator[] would create the very entry whose absence is checked.
    EXPECT_EQ(shop.files.count("default/xsollo.xml"), 0u);
    EXPECT_EQ(shop.files["Ada/xsollo.xml"], "{\"not_approved\":{\"r-ada\":\"mana200\"}}");
    shop.store->pollOnce();
    EXPECT_EQ(lastList(), "{\"r-ada\":\"mana200\"}");
    // Another player carries only their own receipts; back to Ada, hers again.
    playAs("Bob");
    shop.store->pollOnce();
    EXPECT_EQ(lastList(), "");
    shop.store->addReceipt("mana450", "r-bob");
    EXPECT_EQ(shop.files["Bob/xsollo.xml"], "{\"not_approved\":{\"r-bob\":\"mana450\"}}");
    playAs("Ada");
    shop.store->pollOnce();
    EXPECT_EQ(lastList(), "{\"r-ada\":\"mana200\"}");
    EXPECT_EQ(shop.files["Ada/xsollo.xml"], "{\"not_approved\":{\"r-ada\":\"mana200\"}}");
}

TEST(WebStore, PollAnswersOfEveryShapeAreReadOrRefused) {
    struct Case {
        const char* body;
        bool reads;
        size_t listed;
        size_t approved;
    };
    // A "list" that is an array refuses the answer, as does a top-level array. A nested object
    // does not: of the values {"deep":1} and 7, one entry is kept and the answer still reads.
    const Case cases[] = {
        {"{\"list\":{\"a\":\"mana200\",\"b\":\"x\"},\"approved\":{\"c\":\"d\"}}", true, 2, 1},
        {"{}", true, 0, 0},
        {"{\"list\":[1,2]}", false, 0, 0},
        {"{\"list\":{\"a\":{\"deep\":1},\"b\":7}}", true, 1, 0},
        {"[]", false, 0, 0},
        {"", true, 0, 0},  // an empty answer lists nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        std::map<std::string, std::string> listed, approved;
        EXPECT_EQ(WebStore::parsePollAnswer(c.body, listed, approved), c.reads);
        EXPECT_EQ(listed.size(), c.listed);
        EXPECT_EQ(approved.size(), c.approved);
    }
    // Receipts that wait for the server come back after a restart; a held receipt that the server
    // approves is consumed, one it does not hold is ignored.
    Shop shop;
    // The file has to be in place before loadReceipts(), which stands for the restart.
    shop.files["xsollo.xml"] = "{\"not_approved\":{\"old\":\"mana200\"}}";
    shop.store->loadReceipts();
    EXPECT_EQ(shop.store->receipts().at("old"), "mana200");
    shop.game.setReceiptPoll([](const RecordedRequest&) {
        return Answer{200, "{\"approved\":{\"old\":\"mana200\",\"stranger\":\"mana200\"}}"};
    });
    shop.store->pollOnce();
    ASSERT_EQ(shop.reports.size(), 1u);
    EXPECT_EQ(shop.reports[0], (Report{false, "old", "mana200", true, ""}));
}

TEST(WebStore, TheThreadsSendWhatIsQueuedAndStopPromptly) {
    Shop shop;
    shop.store->start();
    int done = 0;
    // The queued request refers to this lock and to records, so both must live until stop() has
    // returned; being declared after shop, they are destroyed before the store.
    std::recursive_mutex lock;
    std::vector<InAppStoreRecord> records{{"mana200", ""}};
    std::atomic<int> finished{0};
    shop.store->requestProducts(records, lock, [&finished] { ++finished; });
    // Waits at most 200 times 20 ms, about 4 s, and leaves early once the callback has run on the
    // store's thread.
    for (int i = 0; i < 200 && finished.load() == 0; ++i) std::this_thread::sleep_for(20ms);
    EXPECT_EQ(finished.load(), 1);
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        EXPECT_EQ(records[0].price, "4.90");
    }
    EXPECT_TRUE(shop.server.waitForRequests(1, 5000ms));
    shop.store->stop();
    // Counted after stop() has returned, so a later increase would mean that a poll outlived it.
    const size_t polls = shop.server.requestCount();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(shop.server.requestCount(), polls);
    (void)done;
}

TEST(WebStore, TheLogOfAFailingStoreHoldsNoCredentialReceiptOrToken) {
    Shop shop;
    // Without cached items the purchases below would fail before sending anything, and no token
    // would exist to look for.
    shop.retrieve({"mana200"});
    shop.store->buyProduct("mana200");
    shop.store->sendNextRequest();
    const std::string token = shop.payment.issuedTokens().at(0);
    shop.store->addReceipt("mana200", "secret-receipt-1");
    // Capturing starts after the successful steps, so the log examined holds the failing requests
    // alone.
    testing::internal::CaptureStdout();
    shop.server.setFailure(standins::Failure{standins::Failure::CloseConnection});
    shop.merchant.setFailure(standins::Failure{standins::Failure::CloseConnection});
    // The poll carries the held receipt in its query, so logging the full address on failure would
    // reveal it.
    shop.store->pollOnce();
    shop.store->buyProduct("mana200");
    shop.store->sendNextRequest();
    shop.merchant.setFailure(standins::Failure{standins::Failure::Status, 401, 0ms, 0});
    Shop empty;
    empty.merchant.setFailure(standins::Failure{standins::Failure::Status, 500, 0ms, 0});
    empty.retrieve({"mana200"});
    const std::string log = testing::internal::GetCapturedStdout();
    // Guards the checks below, which an empty log would pass as well.
    EXPECT_NE(log.find("failed"), std::string::npos) << "the failures were logged";
    for (const std::string& secret : {std::string(kCredentials), std::string("secret-receipt-1"), token})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

// What the game server names in its answer reaches the log with its control characters escaped.
TEST(WebStore, ASkuFromThePollIsLoggedWithItsControlCharactersEscaped) {
    Shop shop;
    shop.game.setReceiptPoll([](const RecordedRequest&) {
        return standins::Answer{200, R"({"list":{"r1":"\u001b]0;owned\u0007\u001b[2Jsku"},"approved":{}})"};
    });
    testing::internal::CaptureStdout();
    shop.store->pollOnce();
    const std::string log = testing::internal::GetCapturedStdout();
    // The byte 0x1B must come out as the four characters \x1B, while printable text such as
    // "]0;owned" stays as it is.
    EXPECT_NE(log.find("\\x1B]0;owned\\x07\\x1B[2Jsku"), std::string::npos) << log;
    EXPECT_EQ(log.find('\x1b'), std::string::npos);
    EXPECT_EQ(log.find('\x07'), std::string::npos);
}
