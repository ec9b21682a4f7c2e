#include <gtest/gtest.h>

#include <mutex>

#include "../../fuzz/support/ShopFuzzHosts.h"
#include "foundation/Config.h"
#include "foundation/ObjectFactory.h"
#include "online/WebStore.h"
#include "online/standins/GameServerHandler.h"
#include "online/standins/PaymentStandIn.h"
#include "online/standins/StandInServer.h"
#include "shop/BonusPack.h"
#include "shop/Commodities.h"
#include "shop/Commodity.h"
#include "shop/InAppManager.h"
#include "shop/ShopServices.h"

using standins::PaymentStandIn;
using standins::RecordedRequest;
using standins::StandInServer;

namespace {

using namespace std::chrono_literals;

const char kCredentials[] = "Dummy0Basic1Credentials2For3Test";

// The manager's store calls as the desktop device maps them onto the web store.
class WebStoreAsInAppStore : public InAppStore {
  public:
    explicit WebStoreAsInAppStore(WebStore& store) : store_(store) {}
    bool hasInApp() override { return true; }
    void retrieveStoreItems(std::vector<InAppStoreRecord>& records, std::recursive_mutex& lock,
                            std::function<void()> done) override {
        store_.requestProducts(records, lock, std::move(done));
    }
    bool isStoreEmpty() override { return !store_.holdsProductData(); }
    void buy(const std::string& id) override { store_.buyProduct(id); }
    void confirmPurchase(const std::string& name, const std::string& receipt) override { store_.addReceipt(name, receipt); }
    void consumePurchase(const std::string& name, const std::string& receipt) override { store_.addReceipt(name, receipt); }

  private:
    WebStore& store_;
};

// The configuration's files in memory.
using fuzzsupport::MemoryConfigFiles;

class GrantingBox : public RewardBox {
  public:
    void showBonus(const BonusPack& freePack, const BonusPack* boughtPack, const std::string&) override {
        freePack.grant(false);
        if (boughtPack != nullptr) boughtPack->grant(true);
        ++shown;
    }
    int shown = 0;
};

}  // namespace

// One purchase from the tap to its consumption against the stand-ins, the threads driven step by
// step: the tile's buy, the token and the pay station, the player paying, the poll's report, the
// grant on the next frame, the confirmation travelling back in "list" and the server's approval.
TEST(PurchaseRoad, APaidPurchaseIsGrantedOnceAndConsumed) {
    PaymentStandIn payment(kCredentials, "100001", "200002");
    payment.setItems(PaymentStandIn::sampleItems());
    StandInServer merchant(payment.merchant());
    standins::GameServerHandler game("Dummy0Salt1For2T");
    game.setReceiptPoll([&payment](const RecordedRequest& request) { return payment.poll(request); });
    StandInServer server(game.handler());

    WebStoreSettings settings;
    settings.merchantApiBaseUrl = merchant.baseUrl() + "/merchant/";
    settings.merchantId = "100001";
    settings.projectId = "200002";
    settings.merchantCredentials = kCredentials;
    settings.payStationUrl = merchant.baseUrl() + "/paystation/?access_token=";
    settings.serverBaseUrl = server.baseUrl() + "/zentrialto/stats.php";
    std::map<std::string, std::string> files;
    std::vector<std::string> opened;
    WebStoreServices services;
    services.identity = [] { return std::map<std::string, std::string>{{"udid", "u"}, {"game_id", "ZentriAlto"}}; };
    services.userId = [] { return std::string("u.ZentriAlto.PAID"); };
    services.openUrl = [&opened](const std::string& url) { opened.push_back(url); };
    services.clock = [] { return int64_t{1700000000}; };
    services.readFile = [&files](const std::string& path, std::string& text) {
        if (!files.count(path)) return false;
        text = files[path];
        return true;
    };
    services.writeFile = [&files](const std::string& path, const std::string& text) {
        files[path] = text;
        return true;
    };
    WebStore store(settings, services);
    WebStoreAsInAppStore bridge(store);

    ObjectFactory::registerCommodities();
    MemoryConfigFiles configFiles;
    Config config;
    config.setFiles(&configFiles);
    config.setUserFilePath([] { return std::string("config.txt"); });
    ShopServices shopServices;
    shopServices.config = &config;
    Commodities goods(shopServices);
    goods.loadText(R"(<Commodities><Commodity name="mana"/>
      <BonusPack name="mana450"><Commodity name="mana" amount="450"/></BonusPack></Commodities>)");
    config.setDefaultString("inapp2", "{ \"id\":\"mana450\", \"what\": \"mana450\" }");
    GrantingBox box;
    InAppServices inAppServices;
    inAppServices.config = &config;
    inAppServices.store = &bridge;
    inAppServices.goods = &goods;
    inAppServices.rewardBox = &box;
    inAppServices.clock = [] { return int64_t{1700000000}; };
    inAppServices.readFile = services.readFile;
    inAppServices.writeFile = services.writeFile;
    InAppManager manager(inAppServices);
    store.setAnswers(
        [&manager](const std::string& receipt, const std::string& id, bool ok, const std::string& message) {
            manager.onStorePurchaseResult(id, receipt, ok, message);
        },
        [&manager](const std::string& receipt, const std::string& id, bool ok, const std::string& message) {
            manager.onStoreConsumeResult(id, receipt, ok, message);
        });
    manager.setup("purchases.xml");
    while (store.sendNextRequest()) {
    }
    manager.update();
    InAppStoreRecord record;
    ASSERT_TRUE(manager.findStoreRecord("mana450", record));
    EXPECT_EQ(record.price, "3.99");

    manager.buy("mana450");
    ASSERT_TRUE(store.sendNextRequest());
    ASSERT_EQ(opened.size(), 1u);
    const std::string token = payment.issuedTokens().at(0);
    EXPECT_EQ(opened[0], settings.payStationUrl + token);
    EXPECT_EQ(merchant.requests().back().headers.at("Authorization"), std::string("Basic ") + kCredentials);
    ASSERT_TRUE(payment.markPaid(token));
    const uint32_t before = goods.find("mana")->count();
    const std::string receipt = PaymentStandIn::receiptOf(token);
    // Polls and frames in the order the threads would run them; the pack comes exactly once.
    for (int round = 0; round < 4; ++round) {
        store.pollOnce();
        manager.update();
        manager.update();
    }
    EXPECT_EQ(goods.find("mana")->count() - before, 450u);
    EXPECT_EQ(box.shown, 1);
    EXPECT_EQ(manager.pendingPurchases().at(receipt).status, 4);
    EXPECT_EQ(payment.approvedReceipts(), std::vector<std::string>{receipt});
    EXPECT_TRUE(store.receipts().empty());
    EXPECT_NE(config.getString(InAppManager::kGrantedKey).find(receipt), std::string::npos);
    // No secret in what the game keeps.
    for (const auto& [path, text] : files) EXPECT_EQ(text.find(kCredentials), std::string::npos) << path;
    for (const auto& [path, text] : configFiles.files) EXPECT_EQ(text.find(kCredentials), std::string::npos) << path;
}
