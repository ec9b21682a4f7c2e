/*
 * Drives the in-app purchase manager through purchases, failures, restores, restarts and kills,
 * over real files in a temporary folder, with a fake store, reward box and offers around it. World
 * wires these together; a test reports store answers, runs frames, then compares mana, pending
 * records, the logs kept by the fakes and the saved files. Two files carry state over a restart:
 * the configuration, with the goods and the granted receipts, and the purchases file. A second
 * World over the same folder therefore plays the restarted program. Settings that a case needs are
 * put in place before start() makes the manager.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>

#include "foundation/Config.h"
#include "foundation/ObjectFactory.h"
#include "platform/FileAccess.h"
#include "shop/BonusPack.h"
#include "shop/Commodities.h"
#include "shop/Commodity.h"
#include "shop/InAppManager.h"
#include "shop/ShopServices.h"
#include "ShopTestSupport.h"

namespace {

namespace fs = std::filesystem;

// The amounts differ so that a test can tell from the mana gained which pack was granted: 200, 1
// or 50. The starter kit's bonus holds hints, not mana, so it leaves the mana sums untouched.
const char kGoods[] = R"(<Commodities>
  <Commodity name="mana" icon="shop/icons/mana.png"/>
  <Commodity name="hint1" icon="shop/icons/hint1.png"/>
  <BonusPack name="mana200" stat=""><Commodity name="mana" amount="200"/></BonusPack>
  <BonusPack name="mana_unlimited" stat="unl"><Commodity name="mana" amount="1"/></BonusPack>
  <BonusPack name="starterKit" stat="kit"><Commodity name="mana" amount="50"/></BonusPack>
  <BonusPack name="starterKitBonus" stat="kitbonus"><Commodity name="hint1" amount="3"/></BonusPack>
</Commodities>)";

// The configuration's files on disk, replaced whole as the device does.
class DiskFiles : public ConfigFiles {
  public:
    bool readFile(const std::string& path, std::string& text) override { return fileaccess::readWhole(path, text); }
    bool loadFile(const std::string& path, std::string& text) override { return fileaccess::readWhole(path, text); }
    // With failSave set the disk is not touched and the caller is told of the failure, so goods
    // can be granted in memory while the saved configuration stays as it was.
    bool saveFile(const std::string& path, const std::string& text) override {
        return !failSave && fileaccess::replaceWhole(path, text);
    }
    bool failSave = false;
    bool renameFile(const std::string& from, const std::string& to) override {
        // The error_code overload turns a failed rename into a false answer; the other overload
        // would throw through the configuration.
        std::error_code ec;
        fs::rename(from, to, ec);
        return !ec;
    }
};

// A store that records what it is asked and answers with its prices.
class FakeStore : public shoptest::PricedStore {
  public:
    void retrieveStoreItems(std::vector<InAppStoreRecord>& records, std::recursive_mutex& lock,
                            std::function<void()> done) override {
        ++asked;
        PricedStore::retrieveStoreItems(records, lock, std::move(done));
    }
    void buy(const std::string& id) override { bought.push_back(id); }
    // Logged as name/receipt, so a call with an empty receipt still leaves a visible trace:
    // "mana200/".
    void confirmPurchase(const std::string& name, const std::string& receipt) override {
        confirmed.push_back(name + "/" + receipt);
    }
    void consumePurchase(const std::string& name, const std::string& receipt) override {
        consumed.push_back(name + "/" + receipt);
    }
    // The join makes the whole call synchronous, which keeps the references captured by the thread
    // valid. A caller must not hold the lock across this call: the mutex is recursive for its
    // owning thread alone, so the store's thread would wait for it while the caller waits in join.
    void restorePurchases(std::vector<StorePurchase>& purchases, std::recursive_mutex& lock,
                          std::function<void(bool)> done) override {
        // Filled and answered on a thread of the store's own.
        std::thread([&, done] {
            {
                // The guard's block ends before done is called, so the answer arrives with the
                // lock free, as from a store that has finished filling the list.
                std::lock_guard<std::recursive_mutex> guard(lock);
                purchases.insert(purchases.end(), owned.begin(), owned.end());
            }
            done(restoreWorks);
        }).join();
    }
    std::vector<StorePurchase> owned;
    // When false, the list is still filled and just the answer says no, so a manager that looked
    // at the records without the answer would be caught.
    bool restoreWorks = true;
    int asked = 0;
    std::vector<std::string> bought, confirmed, consumed;
};

// Grants as the program's box does: a purchase's goods with its bonus, as bought goods, when the
// bought pack asks for it.
class CountingBox : public RewardBox {
  public:
    // A bonus shown beside a bought pack goes through showPurchase and counts as bought goods; one
    // shown alone is granted with false, as not bought.
    void showBonus(const BonusPack& freePack, const BonusPack* boughtPack, const std::string& textKey) override {
        if (boughtPack != nullptr) {
            showPurchase(*boughtPack, &freePack, textKey);
            return;
        }
        if (freePack.needApply) freePack.grant(false);
        shown.push_back(freePack.name + " " + textKey);
    }
    void showPurchase(const BonusPack& bought, const BonusPack* bonus, const std::string& textKey) override {
        // Works on a copy, so the pack held by the goods keeps its own items. The bonus items are
        // appended and granted in one call: starterKit with its bonus becomes 50 mana and 3 hints.
        BonusPack merged = bought;
        if (bonus != nullptr) merged.items.insert(merged.items.end(), bonus->items.begin(), bonus->items.end());
        if (merged.needApply) merged.grant(true);
        // Leaves one entry for a purchase and its bonus, such as "starterKit+starterKitBonus
        // SHOP_INAPP_SUCCESS_MESSAGE", so a second showing changes the list's length.
        shown.push_back(bought.name + (bonus != nullptr ? "+" + bonus->name : "") + " " + textKey);
    }
    std::vector<std::string> shown;
};

// Knows one offer and one action at a time. A key or product other than the one set gets -1 or
// false, so an untouched stub means no offers.
class OfferStub : public InAppOffers {
  public:
    // The key compared is the configuration key, such as inapp1, while findAction compares the
    // store id, such as mana200.
    int getOfferKind(const std::string& key) override { return key == offerKey ? offerKind : -1; }
    bool findAction(const std::string& storeId, std::string& actionId, int64_t& start) override {
        if (storeId != actionProduct) return false;
        actionId = storeId;
        start = actionStart;
        return true;
    }
    std::string offerKey;
    int offerKind = -1;
    // The product that carries a follow-up action, and when it began.
    std::string actionProduct;
    int64_t actionStart = 0;
};

// A game's goods, configuration and purchases in a folder; made again over the same folder it is
// a restart.
struct World {
    // Pass false for createFolder when the folder must already be there, as in a restart or a
    // child process.
    explicit World(const fs::path& folder, bool createFolder = true) : folder(folder) {
        ObjectFactory::registerCommodities();
        if (createFolder) fs::create_directories(folder);
        const std::string configPath = (folder / "config.txt").string();
        config.setFiles(&files);
        config.setUserFilePath([configPath] { return configPath; });
        std::string stored;
        // The stored settings are read before the goods are built on them, so counts saved by an
        // earlier World are there again. On a first start the file is missing and the read is
        // skipped.
        if (fileaccess::readWhole(configPath, stored)) config.readFile(stored, true);
        ShopServices shop;
        shop.config = &config;
        // Reads the member at each call, so a test moves time by changing clock. It captures this,
        // as the lambdas in services() do, so a World has to stay where it was built.
        shop.clock = [this] { return clock; };
        goods = std::make_unique<Commodities>(shop);
        goods->loadText(kGoods);
        // Five entries carry an "id" and become the products. Among them inapp7 is not consumable,
        // which ends its road early, and inapp8 names a pack that kGoods does not have.
        config.setDefaultString("inapp1", "{ \"id\":\"mana200\", \"what\": \"mana200\" }");
        config.setDefaultString("inapp7", "{ \"id\":\"mana_unlimited\", \"what\": \"mana_unlimited\", \"consumable\": false }");
        config.setDefaultString("inapp8", "{ \"id\":\"lost_pack\", \"what\": \"nothing_here\" }");
        config.setDefaultString("inappStarterKit",
                                "{ \"id\":\"inappStarterKit\", \"what\": \"starterKit\", \"bonus\" : \"starterKitBonus\" }");
        // The doubled twin of inapp1: its key adds _x2, and so does its store id, so a buy request
        // shows which of the two was chosen.
        config.setDefaultString("inapp1_x2", "{ \"id\":\"mana200_x2\", \"what\": \"mana200\" }");
        // Both timeouts are in seconds, the unit of clock. The window tests use 172800 and 7200 as
        // the last second that still counts.
        config.setDefaultUInt("social_net_starter_kit_timeout", 172800);
        config.setDefaultUInt("auto_action_timeout", 7200);
    }

    // Hands out plain pointers and lambdas into this World, so the manager made from them must not
    // outlive it.
    InAppServices services() {
        InAppServices s;
        s.config = &config;
        s.store = &store;
        s.goods = goods.get();
        s.rewardBox = &box;
        s.offers = &offers;
        s.clock = [this] { return clock; };
        s.readFile = [](const std::string& path, std::string& text) { return fileaccess::readWhole(path, text); };
        s.writeFile = [](const std::string& path, const std::string& text) {
            return fileaccess::replaceWhole(path, text);
        };
        s.setAside = [](const std::string& path) { return fileaccess::setAside(path); };
        s.postEvent = [this](const std::string& name, const std::string& json) { events.push_back(name + " " + json); };
        s.postPlainEvent = [this](const std::string& name) { events.push_back(name); };
        s.showError = [this](const std::string& key) { errors.push_back(key); };
        // Just one message has a text. Another unknown failure message has to fall back to the
        // general error key.
        s.hasText = [](const std::string& key) { return key == "STORE_SAYS_NO"; };
        // SIGKILL cannot be caught and runs no destructors, so the files stay exactly as they were
        // at the named step. Nothing gets a late chance to save.
        s.pausePoint = [this](const char* step) {
            if (pauseAt == step) ::kill(::getpid(), SIGKILL);
        };
        return s;
    }
    InAppManager& start() {
        manager = std::make_unique<InAppManager>(services());
        manager->setup(purchaseFile());
        return *manager;
    }
    // The manager with its file in the folder of the player named then.
    InAppManager& startForPlayer(const std::string* player) {
        // The path is worked out from the pointed-to string at each call. Changing the string
        // moves the manager to another folder, and the string must live as long as the manager
        // does.
        manager = std::make_unique<InAppManager>(services());
        manager->setup([this, player] { return (folder / *player / "purchases.xml").string(); });
        return *manager;
    }
    std::string purchaseFile() const { return (folder / "purchases.xml").string(); }
    uint32_t mana() { return goods->find("mana")->count(); }
    // Answers -1 when no record has this key, which keeps "not recorded" apart from the statuses 0
    // to 4.
    int32_t status(const std::string& key) {
        const auto all = manager->pendingPurchases();
        const auto found = all.find(key);
        return found == all.end() ? -1 : found->second.status;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) manager->update();
    }

    fs::path folder;
    DiskFiles files;
    Config config;
    int64_t clock = 1700000000;
    std::unique_ptr<Commodities> goods;
    FakeStore store;
    CountingBox box;
    OfferStub offers;
    std::vector<std::string> events, errors;
    std::string pauseAt;
    // Declared last and so destroyed first, while the store, box, offers, goods and configuration
    // it points to still exist. Likewise goods goes before config, and config before files.
    std::unique_ptr<InAppManager> manager;
};

class InAppManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep test processes that run side by side in separate
        // folders. A forked child inherits the member, so it works in its parent's folder.
        folder = fs::temp_directory_path() / ("inapp-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that stopped before TearDown may have left behind; an old
        // configuration would bring its granted receipts along.
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

// The life of a purchase as a script of store reports and frames:
// P purchase reported, F frame, C consumption reported, X a failure report "Unknown".
struct Script {
    const char* name;
    const char* storeId;
    const char* receipt;
    const char* steps;
    // The statuses form a ladder: 1 reported, 2 confirmed to the store, 3 consumption asked, 4
    // consumed. A product that is not consumable ends at 2.
    int32_t finalStatus;  // -1: not recorded
    uint32_t manaGained;
    size_t confirms;
    size_t consumes;
    // Counts successful reports, not grants: the script with three reports expects three events
    // but one grant.
    size_t buyEvents;
    const char* box;  // what the reward box was asked to show; empty: nothing
};

// Traced for "PFFCF" on mana200: the report makes a record with status 1, two frames grant it,
// confirm it and ask for consumption, C brings the store's answer, and the record ends at 4 with
// 200 mana gained.
TEST_F(InAppManagerTest, PurchasesMoveThroughTheirStatuses) {
    // In "PCFF" the consumption report comes while the pack is not granted yet. It must not push
    // the record to 4, or the goods would be skipped, so the script ends at 3 with the 200 mana
    // granted.
    const Script scripts[] = {
        {"consumable, whole road", "mana200", "r1", "PFFCF", 4, 200, 1, 1, 1, "mana200 SHOP_INAPP_SUCCESS_MESSAGE"},
        {"reported three times", "mana200", "r1", "PPFPFF", 3, 200, 1, 1, 3, "mana200 SHOP_INAPP_SUCCESS_MESSAGE"},
        {"not consumable stays at 2", "mana_unlimited", "r2", "PFFFF", 2, 1, 1, 0, 1,
         "mana_unlimited SHOP_INAPP_SUCCESS_MESSAGE"},
        {"the bonus goes with the pack", "inappStarterKit", "r8", "PFFCF", 4, 50, 1, 1, 1,
         "starterKit+starterKitBonus SHOP_INAPP_SUCCESS_MESSAGE"},
        {"no handler: recorded, confirmed, consumed, nothing granted", "unknown_id", "r3", "PFFCF", 4, 0, 1, 1, 1, ""},
        {"a pack that does not exist still moves on", "lost_pack", "r4", "PFFCF", 4, 0, 1, 1, 1, ""},
        {"consumption before the grant waits for the grant", "mana200", "r5", "PCFF", 3, 200, 1, 1, 1,
         "mana200 SHOP_INAPP_SUCCESS_MESSAGE"},
        {"a failure records nothing", "mana200", "r6", "XFF", -1, 0, 0, 0, 0, ""},
        {"consumption of nothing pending", "mana200", "r7", "CF", -1, 0, 0, 0, 0, ""},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.name);
        // A fresh folder for each script, since several share the receipt r1 and a granted receipt
        // left in the configuration would block the next grant.
        fs::remove_all(folder);
        World world(folder);
        InAppManager& manager = world.start();
        const uint32_t before = world.mana();
        // The bought count is kept apart from the total because a grant made with false would
        // raise the mana and still be wrong for a purchase.
        const uint32_t boughtBefore = world.goods->find("mana")->boughtCount();
        for (const char* step = script.steps; *step; ++step) {
            switch (*step) {
                case 'P': manager.onStorePurchaseResult(script.storeId, script.receipt, true, ""); break;
                case 'C': manager.onStoreConsumeResult(script.storeId, script.receipt, true, ""); break;
                case 'X': manager.onStorePurchaseResult(script.storeId, script.receipt, false, "Unknown"); break;
                case 'F': world.frames(1); break;
            }
        }
        EXPECT_EQ(world.status(script.receipt), script.finalStatus);
        EXPECT_EQ(world.mana() - before, script.manaGained);
        // Bought mana, all of it.
        EXPECT_EQ(world.goods->find("mana")->boughtCount() - boughtBefore, script.manaGained);
        EXPECT_EQ(world.box.shown, *script.box ? std::vector<std::string>{script.box} : std::vector<std::string>{});
        EXPECT_EQ(world.store.confirmed.size(), script.confirms);
        EXPECT_EQ(world.store.consumed.size(), script.consumes);
        size_t buys = 0;
        // rfind with position 0 is a starts-with test. The space in the prefix keeps out events
        // whose names merely begin the same way.
        for (const std::string& e : world.events) buys += e.rfind("event_inapp_buy ", 0) == 0 ? 1 : 0;
        EXPECT_EQ(buys, script.buyEvents);
        // The file holds what memory holds, 3 written as 2.
        std::map<std::string, InAppPurchase> saved;
        std::string text;
        // Scripts that record nothing are left out, as they need not have a purchases file at all.
        if (script.finalStatus >= 0) {
            ASSERT_TRUE(fileaccess::readWhole(world.purchaseFile(), text));
            ASSERT_TRUE(InAppManager::readPurchases(text, saved));
            // Saving 3 as 2 makes a restarted manager ask for consumption again, because the
            // answer to the earlier request may have been lost with the old process.
            EXPECT_EQ(saved[script.receipt].status, script.finalStatus == 3 ? 2 : script.finalStatus);
        }
    }
}

// Records are keyed by receipt, or by an underscore and the name when the receipt is empty: name b
// without a receipt becomes "_b". Odd statuses turn into 0, which the manager leaves alone, so the
// record is kept but grants nothing.
TEST_F(InAppManagerTest, TheFileReadsAsWrittenAndBadRecordsAreKeptInert) {
    struct Case {
        const char* name;
        const char* text;
        bool reads;
        std::map<std::string, int32_t> statuses;  // key -> status
    };
    const Case cases[] = {
        {"two records", "<Purchases><Purchase name=\"a\" receipt=\"k1\" status=\"2\"/><Purchase name=\"b\" receipt=\"\" status=\"4\"/></Purchases>",
         true, {{"k1", 2}, {"_b", 4}}},
        {"status out of range reads 0", "<Purchases><Purchase name=\"a\" receipt=\"k\" status=\"7\"/><Purchase name=\"a\" receipt=\"j\" status=\"-1\"/></Purchases>",
         true, {{"k", 0}, {"j", 0}}},
        {"missing name skipped, missing status 0", "<Purchases><Purchase receipt=\"k\" status=\"1\"/><Purchase name=\"a\" receipt=\"m\"/></Purchases>",
         true, {{"m", 0}}},
        {"repeated key keeps the first", "<Purchases><Purchase name=\"a\" receipt=\"k\" status=\"1\"/><Purchase name=\"b\" receipt=\"k\" status=\"4\"/></Purchases>",
         true, {{"k", 1}}},
        {"not xml", "\x01\x02garbage<", false, {}},
        {"empty", "", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, InAppPurchase> purchases;
        EXPECT_EQ(InAppManager::readPurchases(c.text, purchases), c.reads);
        std::map<std::string, int32_t> statuses;
        for (const auto& [key, p] : purchases) statuses[key] = p.status;
        EXPECT_EQ(statuses, c.statuses);
        // Written and read again: the same records.
        std::map<std::string, InAppPurchase> again;
        // Holds for the unreadable cases too: their map is empty, and an empty map is written as
        // text that reads back as no records.
        ASSERT_TRUE(InAppManager::readPurchases(InAppManager::writePurchases(purchases), again));
        std::map<std::string, int32_t> againStatuses;
        for (const auto& [key, p] : again) againStatuses[key] = p.status;
        EXPECT_EQ(againStatuses, statuses);
    }
    // Pins the exact bytes, tabs and spaces included, with status 3 going out as 2.
    std::map<std::string, InAppPurchase> one{{"k1", {"mana200", "k1", 3}}};
    EXPECT_EQ(InAppManager::writePurchases(one),
              "<Purchases>\n\t<Purchase name=\"mana200\" receipt=\"k1\" status=\"2\" />\n</Purchases>\n");
}

// Status 1 alone does not say whether the goods were handed out, since the process may have
// stopped between the grant and the next status. The granted set in the configuration decides:
// with the key in it the record moves on to 3 and no mana is added.
TEST_F(InAppManagerTest, AfterARestartEachSavedStatusGoesOnWithoutASecondGrant) {
    struct Case {
        const char* name;
        const char* file;
        bool keyGranted;  // the key is in the configuration's granted set
        uint32_t manaGained;
        int32_t statusAfter;
        size_t consumes;
    };
    const Case cases[] = {
        {"reported, not granted", "<Purchases><Purchase name=\"mana200\" receipt=\"r\" status=\"1\"/></Purchases>", false, 200, 3, 1},
        {"granted, then stopped before 2", "<Purchases><Purchase name=\"mana200\" receipt=\"r\" status=\"1\"/></Purchases>", true, 0, 3, 1},
        {"confirmed: consumption asked again", "<Purchases><Purchase name=\"mana200\" receipt=\"r\" status=\"2\"/></Purchases>", true, 0, 3, 1},
        {"consumed stays", "<Purchases><Purchase name=\"mana200\" receipt=\"r\" status=\"4\"/></Purchases>", true, 0, 4, 0},
        {"status outside 0..4 is never processed", "<Purchases><Purchase name=\"mana200\" receipt=\"r\" status=\"9\"/></Purchases>", false, 0, 0, 0},
        {"unreadable file: nothing pending", "<<<", false, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Written before the World starts, so the manager finds it the way it would find the file
        // of an earlier run.
        ASSERT_TRUE(fileaccess::replaceWhole((folder / "purchases.xml").string(), c.file));
        World world(folder);
        if (c.keyGranted) world.config.setString(InAppManager::kGrantedKey, "[\"r\"]");
        const uint32_t before = world.mana();
        world.start();
        // One frame more than the road from 1 to 3 takes, so a repeated grant or a second
        // consumption request would show up in the counts.
        world.frames(3);
        EXPECT_EQ(world.mana() - before, c.manaGained);
        EXPECT_EQ(world.status("r"), c.statusAfter);
        EXPECT_EQ(world.store.consumed.size(), c.consumes);
    }
}

// A damaged purchases file is set aside, never rewritten over; the records still whole in it keep
// their states, and the granted keys in the settings keep every grant from happening twice, also
// when the store reports the purchases again.
TEST_F(InAppManagerTest, ADamagedFileKeepsItsWholeRecordsAndGrantsNothingTwice) {
    // Each record stands for one case: a is granted but still at 1, b is not granted, c is
    // finished, and d is granted and waits for consumption.
    const std::string whole =
        "<Purchases>\n"
        "\t<Purchase name=\"mana200\" receipt=\"a\" status=\"1\" />\n"
        "\t<Purchase name=\"mana200\" receipt=\"b\" status=\"1\" />\n"
        "\t<Purchase name=\"mana200\" receipt=\"c\" status=\"4\" />\n"
        "\t<Purchase name=\"mana200\" receipt=\"d\" status=\"2\" />\n"
        "</Purchases>\n";
    // A fixed seed gives the same 300 bytes on each run, so a failure can be repeated.
    std::mt19937 random(11);
    std::string noise;
    for (int i = 0; i < 300; ++i) noise += static_cast<char>(random() & 0xFF);
    struct Case {
        const char* name;
        std::string text;
        std::map<std::string, int32_t> statuses;  // after three frames; -1: not known
        // For the cut file this is b alone: a has its key in the granted set and c is finished,
        // which leaves 200.
        uint32_t manaFromFile;
        // After the cut file just e is new, as a and b are still recorded and d is in the granted
        // set: 200. When no record survives, b and e are both granted: 400.
        uint32_t manaFromRestore;  // the store then reports a, b, d and e as owned
    };
    const Case cases[] = {
        // "d" is cut in the middle of its record.
        {"cut", whole.substr(0, whole.find("receipt=\"d\"") + 6), {{"a", 3}, {"b", 3}, {"c", 4}, {"d", -1}}, 200, 200},
        {"random bytes", noise, {{"a", -1}, {"b", -1}, {"c", -1}, {"d", -1}}, 0, 400},
        {"empty", "", {{"a", -1}, {"b", -1}, {"c", -1}, {"d", -1}}, 0, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        ASSERT_TRUE(fileaccess::replaceWhole((folder / "purchases.xml").string(), c.text));
        World world(folder);
        // "a" was granted before its record moved on; "c" and "d" went the whole way.
        world.config.setString(InAppManager::kGrantedKey, "[\"a\",\"c\",\"d\"]");
        const uint32_t before = world.mana();
        world.start();
        world.frames(3);
        std::string aside;
        // Checked after the frames have run, so the copy has also outlived the writing of a new
        // purchases file.
        ASSERT_TRUE(fileaccess::readWhole(world.purchaseFile() + ".damaged", aside));
        EXPECT_EQ(aside, c.text) << "the damaged file is kept as it was";
        EXPECT_EQ(world.mana() - before, c.manaFromFile);
        for (const auto& [key, status] : c.statuses) EXPECT_EQ(world.status(key), status) << key;
        // What is known is on disk again, readable.
        std::string text;
        std::map<std::string, InAppPurchase> saved;
        ASSERT_TRUE(fileaccess::readWhole(world.purchaseFile(), text));
        ASSERT_TRUE(InAppManager::readPurchases(text, saved));
        // The new file must hold the records that were saved from the old one and none for the
        // keys that were lost, so the next start no longer depends on the damaged text.
        for (const auto& [key, status] : c.statuses) EXPECT_EQ(saved.count(key), status < 0 ? 0u : 1u) << key;

        for (const char* receipt : {"a", "b", "d", "e"}) world.store.owned.push_back({"mana200", receipt});
        world.manager->restorePurchases();
        world.frames(3);
        EXPECT_EQ(world.mana() - before, c.manaFromFile + c.manaFromRestore);
        // More frames after the restored purchases are settled must add nothing.
        world.frames(3);
        EXPECT_EQ(world.mana() - before, c.manaFromFile + c.manaFromRestore);
    }
}

// The sums: two reports without receipts give 400, receipt R adds 200, and R under the starter
// kit's name adds nothing, so 600. After the restart one more report without a receipt makes 800,
// which needs a key that differs from those of the two saved ones.
TEST_F(InAppManagerTest, ReportsWithoutReceiptsOrUnderAnotherNameAreNeverDroppedOrGrantedTwice) {
    World world(folder);
    InAppManager& manager = world.start();
    // Two purchases without a receipt are two grants, also across a restart.
    manager.onStorePurchaseResult("mana200", "", true, "");
    manager.onStorePurchaseResult("mana200", "", true, "");
    world.frames(2);
    EXPECT_EQ(world.mana(), 400u);
    // The same receipt under another product is not granted again.
    manager.onStorePurchaseResult("mana200", "R", true, "");
    world.frames(2);
    manager.onStorePurchaseResult("inappStarterKit", "R", true, "");
    world.frames(2);
    EXPECT_EQ(world.mana(), 600u);
    // The name first recorded for a receipt stays, so the later steps still speak to the store
    // about the product that was granted.
    EXPECT_EQ(manager.pendingPurchases().at("R").name, "mana200");
    // The first manager is gone before the second starts, so just one of them works on the
    // purchases file.
    world.manager.reset();
    World again(folder, false);
    again.start();
    again.frames(3);
    EXPECT_EQ(again.mana(), 600u);
    EXPECT_EQ(again.manager->pendingPurchases().size(), 3u);
    again.manager->onStorePurchaseResult("mana200", "", true, "");
    again.frames(2);
    EXPECT_EQ(again.mana(), 800u);
}

// Goods and granted receipts are saved together in the configuration, and the record may leave
// status 1 only after that save has worked. Confirming earlier could settle the purchase with the
// store while a stop loses the goods.
TEST_F(InAppManagerTest, AGrantWaitsAtItsFirstStatusUntilTheGoodsAreSaved) {
    World world(folder);
    world.files.failSave = true;
    InAppManager& manager = world.start();
    manager.onStorePurchaseResult("mana200", "r", true, "");
    // Four frames with a failing save show that the grant in memory is not repeated while the save
    // is tried again.
    world.frames(4);
    EXPECT_EQ(world.mana(), 200u);
    EXPECT_EQ(world.status("r"), 1);
    EXPECT_TRUE(world.store.confirmed.empty());
    // Stopped now, the disk holds neither the goods nor the grant: the next start grants.
    {
        World restarted(folder, false);
        restarted.start();
        restarted.frames(1);
        EXPECT_EQ(restarted.mana(), 200u);
    }
    // The restarted World has saved its own configuration here. Removing it makes sure that the
    // last check reads what the first World saves.
    fs::remove(folder / "config.txt");
    world.files.failSave = false;
    world.frames(2);
    EXPECT_EQ(world.mana(), 200u);
    EXPECT_EQ(world.status("r"), 3);
    // Sees both the goods and the granted receipt, so it keeps 200 and does not grant again.
    World after(folder, false);
    after.start();
    after.frames(2);
    EXPECT_EQ(after.mana(), 200u);
}

TEST_F(InAppManagerTest, RestoredPurchasesNotKnownYetAreGrantedOnce) {
    struct Case {
        const char* label;
        bool works;
        uint32_t manaGained;  // over two restores
        std::vector<std::string> pending;
    };
    const Case cases[] = {
        {"the new ones granted, the known and the granted left alone", true, 200 + 50, {"_mana200", "known", "new", "old"}},
        {"a failed restore adds nothing", false, 0, {"known", "old"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(folder);
        World world(folder);
        InAppManager& manager = world.start();
        // One purchase granted and consumed before, one reported and waiting.
        manager.onStorePurchaseResult("mana200", "old", true, "");
        world.frames(2);
        manager.onStoreConsumeResult("mana200", "old", true, "");
        manager.onStorePurchaseResult("mana_unlimited", "known", true, "");
        world.frames(1);
        // Taken after the frame that grants "known", so its 1 mana is not part of the gain.
        const uint32_t before = world.mana();
        const size_t shownBefore = world.box.shown.size();
        world.store.owned = {{"mana200", "old"}, {"mana_unlimited", "known"}, {"inappStarterKit", "new"},
                             {"mana200", ""}, {"", "nameless"}};
        world.store.restoreWorks = c.works;
        for (int restore = 0; restore < 2; ++restore) {
            manager.restorePurchases();
            world.frames(3);
        }
        EXPECT_EQ(world.mana() - before, c.manaGained);
        EXPECT_EQ(world.box.shown.size() - shownBefore, c.works ? 2u : 0u);
        // The map gives its keys in order, and the underscore sorts before lower-case letters, so
        // "_mana200" comes first in the expected lists.
        std::vector<std::string> keys;
        for (const auto& [key, purchase] : manager.pendingPurchases()) keys.push_back(key);
        EXPECT_EQ(keys, c.pending);
    }
}

// A cancelled or pending purchase shows no error. For already_owned the answer depends on the
// product: a consumable one is consumed so that it can be bought again, and one that is not
// consumable is left alone.
TEST_F(InAppManagerTest, FailureReportsAnswerByTheirMessage) {
    struct Case {
        const char* storeId;
        const char* message;
        std::vector<std::string> errors;
        std::vector<std::string> consumes;
    };
    const Case cases[] = {
        {"mana200", "Unknown", {"SHOP_INAPP_ERROR"}, {}},
        {"mana200", "STORE_SAYS_NO", {"STORE_SAYS_NO"}, {}},
        {"mana200", "inapp_user_cancelled", {}, {}},
        {"mana200", "inapp_pending", {}, {}},
        {"mana200", "already_owned", {}, {"mana200/"}},
        {"mana_unlimited", "already_owned", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.storeId) + " " + c.message);
        fs::remove_all(folder);
        World world(folder);
        world.start().onStorePurchaseResult(c.storeId, "", false, c.message);
        world.frames(1);
        EXPECT_EQ(world.errors, c.errors);
        EXPECT_EQ(world.store.consumed, c.consumes);
        EXPECT_TRUE(world.manager->pendingPurchases().empty());
    }
    World world(folder);
    // A failed consumption goes by the same messages as a failed purchase, even with no such
    // record pending.
    world.start().onStoreConsumeResult("mana200", "r", false, "Unknown");
    world.frames(1);
    EXPECT_EQ(world.errors, std::vector<std::string>{"SHOP_INAPP_ERROR"});
}

TEST_F(InAppManagerTest, ProductsAreAskedAgainEveryTenSecondsWhileTheStoreHasNoItems) {
    World world(folder);
    InAppManager& manager = world.start();
    EXPECT_EQ(manager.products().size(), 5u);  // the keys with an "id"
    // The first request comes from setup, before any frame has run.
    EXPECT_EQ(world.store.asked, 1);
    world.frames(1);
    // The frame that finds the store without items plans the next request 10 seconds ahead. At 9
    // seconds nothing is asked; at exactly 10 the second request goes out.
    EXPECT_EQ(manager.productReloadTime(), world.clock + 10);
    world.clock += 9;
    world.frames(1);
    EXPECT_EQ(world.store.asked, 1);
    world.clock += 1;
    // Set before the frame that asks, because the store answers from these prices. Three of the
    // five products are priced, and that is enough to stop the asking.
    world.store.prices = {{"mana200", "1.99"}, {"mana200_x2", "1.99"}, {"mana_unlimited", "9.99"}};
    world.frames(1);
    EXPECT_EQ(world.store.asked, 2);
    world.frames(1);
    // Zero means that no reload is planned, which is why a further minute brings no third request.
    EXPECT_EQ(manager.productReloadTime(), 0);
    InAppStoreRecord record;
    ASSERT_TRUE(manager.findStoreRecord("mana200", record));
    EXPECT_EQ(record.price, "1.99");
    EXPECT_EQ(manager.defaultProductId(), "mana200");
    world.clock += 60;
    world.frames(1);
    EXPECT_EQ(world.store.asked, 2);
}

TEST_F(InAppManagerTest, BuyingTakesTheDoubledProductWhileItsOfferRuns) {
    struct Case {
        bool doublingOn;
        int offerKind;
        const char* bought;
    };
    // The twin is bought only when the switch is on and the offer is of kind 2. The offer is
    // looked up under inapp1, the key of the product whose store id was passed to buy.
    const Case cases[] = {{false, 2, "mana200"}, {true, 1, "mana200"}, {true, 2, "mana200_x2"}};
    for (const Case& c : cases) {
        fs::remove_all(folder);
        World world(folder);
        world.config.setBool("inapp_mulx2_bonuses_enabled", c.doublingOn);
        world.offers.offerKey = "inapp1";
        world.offers.offerKind = c.offerKind;
        world.start().buy("mana200");
        EXPECT_EQ(world.store.bought, std::vector<std::string>{c.bought});
        // The press time is saved as an unsigned 32-bit number; 1700000000 fits below 4294967296.
        EXPECT_EQ(world.config.getUInt("inapp_pressed"), static_cast<uint32_t>(world.clock));
    }
}

// The kit is offered while clock minus first run is at most 172800, so 172801 closes it. An unset
// first run of 0 gives a difference of 1700000000 and counts as long past.
TEST_F(InAppManagerTest, TheStarterKitIsOfferedInItsWindowUntilBought) {
    struct Case {
        const char* name;
        uint32_t firstRun;
        int64_t clock;
        bool bought;
        int offerOnInapp3;
        bool available;
    };
    const Case cases[] = {
        {"inside the window", 1700000000, 1700000000 + 172800, false, -1, true},
        {"past the window", 1700000000, 1700000000 + 172801, false, -1, false},
        {"first run unset, long after 1970", 0, 1700000000, false, -1, false},
        {"first run in the future", 1800000000, 1700000000, false, -1, true},
        {"bought", 1700000000, 1700000000, true, -1, false},
        {"doubled offer on inapp3", 1700000000, 1700000000, false, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        World world(folder);
        world.config.setUInt("notify_first_run_time", c.firstRun);
        world.config.setBool("social_net_starter_kit_bought", c.bought);
        world.clock = c.clock;
        world.offers.offerKey = "inapp3";
        world.offers.offerKind = c.offerOnInapp3;
        InAppManager& manager = world.start();
        EXPECT_EQ(manager.isStarterKitOfferAvailable(), c.available);
        const InAppProduct* kit = manager.findProductByKey("inappStarterKit");
        ASSERT_NE(kit, nullptr);
        // The bonus on the kit must follow the offer, so the shop never shows one without the
        // other.
        EXPECT_EQ(manager.getProductBonus(*kit).pack != nullptr, c.available);
    }
}

// The action starts at the current clock and its window of 7200 seconds includes the last one.
// Inside it the purchase brings 200 and the action's 40 mana, in one showing; at 7201 the bonus is
// left out.
TEST_F(InAppManagerTest, TheFollowUpActionsBonusShownOnTheTileIsGrantedWithinItsWindowOnly) {
    struct Case {
        const char* name;
        int64_t sinceStart;  // seconds from the action's start to the purchase
        uint32_t mana;
        const char* box;
    };
    const Case cases[] = {
        {"at once", 10, 240, "mana200+mana200_auto SHOP_INAPP_SUCCESS_MESSAGE"},
        {"at the window's end", 7200, 240, "mana200+mana200_auto SHOP_INAPP_SUCCESS_MESSAGE"},
        {"after the window", 7201, 200, "mana200 SHOP_INAPP_SUCCESS_MESSAGE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        World world(folder);
        // Added to the goods by name before the manager starts, since kGoods has no such pack.
        ASSERT_NE(world.goods->addBonusPackFromJson(R"({"name":"mana200_auto","items":[{"name":"mana","amount":40}]})"),
                  nullptr);
        world.offers.actionProduct = "mana200";
        world.offers.actionStart = world.clock;
        InAppManager& manager = world.start();
        const InAppProduct* product = manager.findProductById("mana200");
        ASSERT_NE(product, nullptr);
        // What the tile shows.
        ASSERT_NE(manager.getProductBonus(*product).pack, nullptr);
        // Time moves between showing and buying, so the bonus is judged again at the purchase and
        // not taken from what the tile showed earlier.
        world.clock += c.sinceStart;
        const uint32_t before = world.mana();
        manager.onStorePurchaseResult("mana200", "r1", true, "");
        world.frames(3);
        EXPECT_EQ(world.mana() - before, c.mana);
        EXPECT_EQ(world.box.shown, std::vector<std::string>{c.box});
    }
}

// Each change of player is followed by a frame before anything is reported, so that the manager
// can move to the new player's file first.
TEST_F(InAppManagerTest, ThePurchasesFileFollowsThePlayerAskedAtEachReadAndWrite) {
    World world(folder);
    for (const char* name : {"default", "Ada", "Bob"}) fs::create_directories(folder / name);
    std::string player = "default";
    InAppManager& manager = world.startForPlayer(&player);
    // The player names themselves before the first purchase.
    player = "Ada";
    world.frames(1);
    manager.onStorePurchaseResult("mana200", "r1", true, "");
    world.frames(2);
    EXPECT_TRUE(fs::exists(folder / "Ada" / "purchases.xml"));
    EXPECT_FALSE(fs::exists(folder / "default" / "purchases.xml"));
    // Another player has purchases of their own; coming back finds Ada's again.
    player = "Bob";
    // On this frame Ada's records have to leave memory, or they would be written into Bob's file
    // with his purchase.
    world.frames(1);
    EXPECT_TRUE(manager.pendingPurchases().empty());
    manager.onStorePurchaseResult("mana200", "r2", true, "");
    world.frames(1);
    player = "Ada";
    world.frames(1);
    // Ada's record can come only from her own file here, as the pending list was empty under Bob.
    const auto pending = manager.pendingPurchases();
    EXPECT_EQ(pending.count("r1"), 1u);
    EXPECT_EQ(pending.count("r2"), 0u);
    std::string text;
    std::map<std::string, InAppPurchase> bobs;
    ASSERT_TRUE(fileaccess::readWhole((folder / "Bob" / "purchases.xml").string(), text));
    ASSERT_TRUE(InAppManager::readPurchases(text, bobs));
    EXPECT_EQ(bobs.count("r2"), 1u);
    EXPECT_EQ(bobs.count("r1"), 0u);
}

TEST_F(InAppManagerTest, BonusEndTimesOfAnyNumberReadWithinRange) {
    struct Case {
        const char* end;
        int64_t expected;
    };
    // Near this size a float steps by 128, and 1800000000 is 14062500 * 128, so the remainder is 0
    // and the fraction just disappears. 1e39 is beyond the largest float; turning such a value
    // into int64_t without a range check is undefined, so it has to be held at the limits.
    const Case cases[] = {{"1800000000", 1800000000}, {"1800000000.7", 1800000000 - 1800000000 % 128},
                          {"1e39", INT64_MAX}, {"-1e39", INT64_MIN}, {"\"soon\"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        fs::remove_all(folder);
        World world(folder);
        world.config.setString("inapp1", std::string("{ \"id\":\"mana200\", \"what\": \"mana200\", \"bonus\": \"starterKitBonus\", "
                                                     "\"bonusEndTime\": ") + c.end + " }");
        InAppManager& manager = world.start();
        const InAppProduct* product = manager.findProductByKey("inapp1");
        ASSERT_NE(product, nullptr);
        const InAppManager::ProductBonus bonus = manager.getProductBonus(*product);
        // The pack is there for each of these end times, even the smallest, so the end time can be
        // compared in every case.
        ASSERT_NE(bonus.pack, nullptr);
        EXPECT_EQ(bonus.endTime, c.expected);
    }
}

// Runs one purchase in a child process that is killed at a step boundary or at a moment of the
// parent's choosing, then restarts over the same files until the purchase is done.
class ExactlyOnceTest : public InAppManagerTest {
  protected:
    // In the child: report the purchase and run frames; the pause point may kill it.
    void runChild(const std::string& pauseAt, bool report) {
        // Built over the existing folder. The child leaves through _exit, which skips destructors
        // and exit handlers, so a child that reaches the end does not run the rest of the test
        // program either.
        World world(folder, false);
        world.pauseAt = pauseAt;
        InAppManager& manager = world.start();
        if (report) manager.onStorePurchaseResult("mana200", "receipt-1", true, "");
        for (int i = 0; i < 4; ++i) {
            world.frames(1);
            // Comes after the second frame, when consumption has been asked for, so the child's
            // road also passes the steps consume_asked and consumed.
            if (i == 1) manager.onStoreConsumeResult("mana200", "receipt-1", true, "");
        }
        ::_exit(0);
    }
    pid_t spawn(const std::string& pauseAt, bool report) {
        const pid_t child = ::fork();
        // runChild ends the process and does not return, so the return below is reached by the
        // parent alone.
        if (child == 0) runChild(pauseAt, report);
        return child;
    }
    // Finishes the purchase in-process (the store reports it again, as the poller does) and answers
    // the mana.
    uint32_t finish() {
        World world(folder, false);
        InAppManager& manager = world.start();
        manager.onStorePurchaseResult("mana200", "receipt-1", true, "");
        world.frames(2);
        manager.onStoreConsumeResult("mana200", "receipt-1", true, "");
        world.frames(2);
        EXPECT_EQ(world.status("receipt-1"), 4);
        return world.mana();
    }
};

TEST_F(ExactlyOnceTest, AKillAtAnyStepBoundaryGrantsThePackExactlyOnce) {
    for (const char* step : {"reported", "granted", "config_saved", "confirmed", "consume_asked", "consumed"}) {
        SCOPED_TRACE(step);
        fs::remove_all(folder);
        fs::create_directories(folder);
        const pid_t child = spawn(step, true);
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Without this check a step name that the manager does not reach would let the child
        // finish normally, and the round would show nothing about kills.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child passed the step";
        EXPECT_EQ(finish(), 200u);
    }
}

TEST_F(ExactlyOnceTest, AKillAtRandomMomentsGrantsThePackExactlyOnce) {
    // The delay runs from 0 to 4000 microseconds, so a kill may come before the child has built
    // its World or after it has finished.
    std::mt19937 random(49);
    std::uniform_int_distribution<int> delay(0, 4000);
    int killed = 0;
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        fs::remove_all(folder);
        fs::create_directories(folder);
        const pid_t child = spawn("", true);
        // Must hold before the kill: a failed fork answers -1, and kill with -1 signals every
        // process the user may signal.
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Until this wait the child's id stays taken even if it has already ended, so the kill
        // above cannot hit another process.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        killed += WIFSIGNALED(status) ? 1 : 0;
        EXPECT_EQ(finish(), 200u);
    }
    // Recorded but not checked, because how many children are caught in time depends on the speed
    // of the machine.
    RecordProperty("killed_before_the_end", killed);
}

// The box that records on which thread it shows.
class ThreadCheckingBox : public CountingBox {
  public:
    void showBonus(const BonusPack& a, const BonusPack* b, const std::string& k) override {
        if (std::this_thread::get_id() != main) ++offMain;
        CountingBox::showBonus(a, b, k);
    }
    // Set while the box is built, so the box has to be made on the thread that runs update.
    std::thread::id main = std::this_thread::get_id();
    int offMain = 0;
};

// Threads 0 and 2 report r0 to r24, threads 1 and 3 report r25 to r49. The 100 reports therefore
// carry 50 receipts and must end in 50 grants, 10000 mana.
TEST_F(InAppManagerTest, ReportsFromManyThreadsAreEachGrantedOnceOnTheMainThread) {
    World world(folder);
    ThreadCheckingBox box;
    InAppServices services = world.services();
    services.rewardBox = &box;
    // Made by hand because start() would use the World's own box.
    world.manager = std::make_unique<InAppManager>(services);
    world.manager->setup(world.purchaseFile());
    InAppManager& manager = *world.manager;
    // Starts at 4 rather than counting up, so the frame loop cannot see 0 before the threads have
    // begun.
    std::atomic<int> running{4};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&manager, &running, t] {
            // Every receipt twice, from two threads.
            for (int i = 0; i < 25; ++i)
                manager.onStorePurchaseResult("mana200", "r" + std::to_string((t % 2) * 25 + i), true, "");
            --running;
        });
    }
    // Frames run while reports are still coming in, which is what puts the manager's locking to
    // the test. The limit ends the loop even if a thread hangs or is slow.
    for (int frame = 0; frame < 100000 && running.load() > 0; ++frame) manager.update();
    for (std::thread& thread : threads) thread.join();
    // After the join no more reports can arrive, so these frames settle those that came in after
    // the last update.
    world.frames(3);
    EXPECT_EQ(box.shown.size(), 50u);
    EXPECT_EQ(box.offMain, 0);
    EXPECT_EQ(world.mana(), 50u * 200u);
}

}  // namespace
