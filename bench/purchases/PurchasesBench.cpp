// Speed of the purchases: a purchase's state change and save on the main thread (report taken,
// grant, the configuration and "purchases.xml" written; goal under 5 ms), a receipt poll answer of
// 50 receipts read (goal under 1 ms), and a frame of the purchase manager while the web store's
// worker waits on a merchant that does not answer, against one while it is idle (goal: the two
// differ by under 0.2 ms).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <Poco/Net/ServerSocket.h>

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/Config.h"
#include "foundation/ObjectFactory.h"
#include "online/WebStore.h"
#include "platform/FileAccess.h"
#include "shop/BonusPack.h"
#include "shop/Commodities.h"
#include "shop/InAppManager.h"
#include "shop/ShopServices.h"

namespace {

namespace fs = std::filesystem;

class DiskFiles : public ConfigFiles {
  public:
    bool readFile(const std::string& path, std::string& text) override { return fileaccess::readWhole(path, text); }
    bool loadFile(const std::string& path, std::string& text) override { return fileaccess::readWhole(path, text); }
    bool saveFile(const std::string& path, const std::string& text) override { return fileaccess::replaceWhole(path, text); }
    bool renameFile(const std::string& from, const std::string& to) override {
        std::error_code ec;
        fs::rename(from, to, ec);
        return !ec;
    }
};

class GrantingBox : public RewardBox {
  public:
    void showBonus(const BonusPack& pack, const BonusPack* extra, const std::string&) override {
        pack.grant(false);
        if (extra != nullptr) extra->grant(true);
    }
};

// A store for the manager that never answers: its items stay unknown.
class QuietStore : public InAppStore {
  public:
    explicit QuietStore(WebStore* web = nullptr) : web_(web) {}
    bool hasInApp() override { return true; }
    void retrieveStoreItems(std::vector<InAppStoreRecord>& records, std::recursive_mutex& lock,
                            std::function<void()> done) override {
        if (web_ != nullptr) web_->requestProducts(records, lock, std::move(done));
        else done();
    }
    bool isStoreEmpty() override { return web_ == nullptr || !web_->holdsProductData(); }
    void buy(const std::string& id) override {
        if (web_ != nullptr) web_->buyProduct(id);
    }
    void confirmPurchase(const std::string&, const std::string&) override {}
    void consumePurchase(const std::string&, const std::string&) override {}

  private:
    WebStore* web_;
};

// A game's configuration with 500 keys, its goods and the purchase manager, in a scratch folder.
struct World {
    explicit World(InAppStore& store) {
        ObjectFactory::registerCommodities();
        folder = fs::temp_directory_path() / ("bench-purchases-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        const std::string configPath = (folder / "config.txt").string();
        config.setFiles(&files);
        config.setUserFilePath([configPath] { return configPath; });
        for (int i = 0; i < 500; ++i) config.setString("key_" + std::to_string(i), "value " + std::to_string(i));
        config.setDefaultString("inapp1", "{ \"id\":\"mana200\", \"what\": \"mana200\" }");
        ShopServices shop;
        shop.config = &config;
        goods = std::make_unique<Commodities>(shop);
        goods->loadText("<Commodities><Commodity name=\"mana\"/><BonusPack name=\"mana200\"><Commodity name=\"mana\" amount=\"200\"/></BonusPack></Commodities>");
        InAppServices services;
        services.config = &config;
        services.store = &store;
        services.goods = goods.get();
        services.rewardBox = &box;
        services.readFile = [](const std::string& path, std::string& text) { return fileaccess::readWhole(path, text); };
        services.writeFile = [](const std::string& path, const std::string& text) { return fileaccess::replaceWhole(path, text); };
        manager = std::make_unique<InAppManager>(services);
        manager->setup((folder / "purchases.xml").string());
    }
    ~World() {
        manager.reset();
        fs::remove_all(folder);
    }
    fs::path folder;
    DiskFiles files;
    Config config;
    std::unique_ptr<Commodities> goods;
    GrantingBox box;
    std::unique_ptr<InAppManager> manager;
};

void BM_PurchaseReportedGrantedAndSaved(benchmark::State& state) {
    QuietStore store;
    World world(store);
    world.manager->update();
    int receipt = 0;
    for (auto _ : state) {
        world.manager->onStorePurchaseResult("mana200", "receipt-" + std::to_string(receipt++), true, "");
        world.manager->update();  // report taken, recorded (status 1, file written)
        world.manager->update();  // granted, configuration saved, status 2 written
    }
    state.counters["purchases_kept"] = static_cast<double>(world.manager->pendingPurchases().size());
}
BENCHMARK(BM_PurchaseReportedGrantedAndSaved)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_PollAnswerOf50Receipts(benchmark::State& state) {
    std::string body = "{\"list\":{";
    for (int i = 0; i < 50; ++i) body += std::string(i ? "," : "") + "\"receipt-tok" + std::to_string(i) + "\":\"mana200\"";
    body += "},\"approved\":{}}";
    for (auto _ : state) {
        std::map<std::string, std::string> listed, approved;
        WebStore::parsePollAnswer(body, listed, approved);
        benchmark::DoNotOptimize(listed);
    }
}
BENCHMARK(BM_PollAnswerOf50Receipts)->Unit(benchmark::kMicrosecond);

// A frame's purchase work: the manager's update and the bank's questions to the store.
void frameWork(World& world, WebStore& web) {
    world.manager->update();
    benchmark::DoNotOptimize(web.holdsProductData());
    InAppStoreRecord record;
    benchmark::DoNotOptimize(world.manager->findStoreRecord("mana200", record));
}

void BM_FrameWhileTheWorkerWaitsOnASlowMerchant(benchmark::State& state) {
    const bool waiting = state.range(0) == 1;
    // Accepts connections and never answers.
    Poco::Net::ServerSocket silent(Poco::Net::SocketAddress("127.0.0.1", 0));
    WebStoreSettings settings;
    settings.merchantApiBaseUrl = "http://127.0.0.1:" + std::to_string(silent.address().port()) + "/merchant/";
    settings.merchantId = "1";
    settings.projectId = "2";
    settings.merchantCredentials = "x";
    settings.payStationUrl = "http://127.0.0.1/pay?access_token=";
    settings.serverBaseUrl = "http://127.0.0.1:1/stats.php";
    settings.http.requestSilence = std::chrono::milliseconds(60000);
    WebStoreServices services;
    services.clock = [] { return int64_t{1700000000}; };
    WebStore web(settings, services);
    QuietStore store(waiting ? &web : nullptr);
    World world(store);
    if (waiting) web.start();  // the item request goes out and hangs
    for (auto _ : state) frameWork(world, web);
    web.stop();
}
BENCHMARK(BM_FrameWhileTheWorkerWaitsOnASlowMerchant)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
