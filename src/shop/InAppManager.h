#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/DeviceServices.h"

class BonusPack;
class Commodities;
class Config;
class RewardBox;

// The store behind the purchases, as the manager sees it (the device's purchase operations).
// Reports come back through the manager's onStore* operations, on any thread.
class InAppStore {
  public:
    virtual ~InAppStore() = default;
    virtual bool hasInApp() = 0;
    // Fills, under the lock, the price of every record whose id the store knows, then calls done.
    virtual void retrieveStoreItems(std::vector<InAppStoreRecord>& records, std::recursive_mutex& lock,
                                    std::function<void()> done) = 0;
    virtual bool isStoreEmpty() = 0;
    virtual void buy(const std::string& storeId) = 0;
    // Tells the store that the purchase was granted.
    virtual void confirmPurchase(const std::string& name, const std::string& receipt) = 0;
    // Asks the store to consume a granted purchase.
    virtual void consumePurchase(const std::string& name, const std::string& receipt) = 0;
    // Appends, under the lock, the purchases the store says the player owns, then calls done with
    // whether that worked. A store without owned purchases adds nothing and reports success.
    virtual void restorePurchases(std::vector<StorePurchase>& /*purchases*/, std::recursive_mutex& /*lock*/,
                                  std::function<void(bool)> done) {
        if (done) done(true);
    }
};

// The timed offers and follow-up actions the purchases look at. Until they come, the default answers
// "no offer running" and "no action".
class InAppOffers {
  public:
    virtual ~InAppOffers() = default;
    // The kind of offer running for a product key; -1 for none.
    virtual int getOfferKind(const std::string& /*key*/) { return -1; }
    // The percentage (0 or negative) by which a running offer lowers the shop price of a good.
    virtual int getShopDiscount(const std::string& /*good*/) { return 0; }
    virtual void onProductPurchased(const std::string& /*storeId*/) {}
    // The follow-up action's bonus pack name (without "_auto") and start time for a store id; false
    // when there is none.
    virtual bool findAction(const std::string& /*storeId*/, std::string& /*actionId*/, int64_t& /*start*/) {
        return false;
    }
};

// What the manager takes of the running program. Missing parts do nothing.
struct InAppServices {
    Config* config = nullptr;
    InAppStore* store = nullptr;
    Commodities* goods = nullptr;
    RewardBox* rewardBox = nullptr;
    InAppOffers* offers = nullptr;  // the default answers when null
    // Calendar seconds of the running frame.
    std::function<int64_t()> clock;
    // The save-file operations of the device.
    std::function<bool(const std::string& path, std::string& text)> readFile;
    std::function<bool(const std::string& path, const std::string& text)> writeFile;
    // Moves a purchases file that cannot be read out of the way; the path it went to, empty when it
    // stayed.
    std::function<std::string(const std::string& path)> setAside;
    // Posts an event with a JSON payload on the main thread ("event_inapp_buy").
    std::function<void(const std::string& name, const std::string& json)> postEvent;
    // Posts a plain event without payload ("update_mana_widget").
    std::function<void(const std::string& name)> postPlainEvent;
    // Shows the one-button error box with the text key.
    std::function<void(const std::string& textKey)> showError;
    // Whether the localization holds a text for the key.
    std::function<bool(const std::string& key)> hasText;
    // A pause point for tests: called with the name of each step boundary of a grant.
    std::function<void(const char* step)> pausePoint;
};

class InAppManager;
// The run's purchase manager, for the offer widgets; null until a game starts.
InAppManager* currentInAppManager();
void setCurrentInAppManager(InAppManager* manager);

struct InAppProduct {
    std::string what;
    std::string key;
    std::string id;
};

struct InAppPurchase {
    std::string name;
    std::string receipt;
    int32_t status = 0;
};

// Grants one product.
class InAppHandler {
  public:
    virtual ~InAppHandler() = default;
    virtual void handle(const std::string& name, const std::string& receipt) = 0;
    virtual bool isConsumable() = 0;
};

// Grants the bonus pack of one product key through the reward box.
class InAppHandlerBonusPack : public InAppHandler {
  public:
    InAppHandlerBonusPack(const InAppServices& services, std::string key) : services_(services), key_(std::move(key)) {}
    void handle(const std::string& name, const std::string& receipt) override;
    bool isConsumable() override;

  private:
    const BonusPack* actionBonus(const std::string& storeId, int64_t now) const;

    const InAppServices& services_;
    std::string key_;
};

// The purchases for real money: products from the "inapp*" configuration keys, their prices from the
// store, the purchases the store reports kept in "purchases.xml", each granted exactly once on the
// main thread in update, then confirmed and consumed. Store reports arrive on any thread and wait in
// a queue that update drains first.
//
// Exactly once: the keys of granted purchases live in the configuration store (a local key beside the
// counters) and are saved in the same configuration save as the pack's goods, before the purchase is
// written with status 2. A status-1 purchase whose key is in that set moves to 2 without a grant.
class InAppManager {
  public:
    // The configuration key of the granted purchase keys (a JSON array of texts).
    static constexpr char kGrantedKey[] = "initgame_params_inapp_granted";

    explicit InAppManager(InAppServices services);
    ~InAppManager();
    InAppManager(const InAppManager&) = delete;
    InAppManager& operator=(const InAppManager&) = delete;

    // Handlers, saved purchases and products, in that order.
    void setup(const std::string& purchaseFile);
    // The path is asked at each read and write: it follows the active player.
    void setup(std::function<std::string()> purchasePath);
    void reload();
    // Per frame on the main thread: the store reports that arrived, the product reload when it is
    // due, then the pending purchases.
    void update();

    void buy(const std::string& storeId);
    const InAppProduct* findProductById(const std::string& id) const;
    const InAppProduct* findProductByKey(const std::string& key) const;
    // A copy of the first store record with the id; false when there is none.
    bool findStoreRecord(const std::string& id, InAppStoreRecord& record) const;
    bool isConsumable(const std::string& id) const;
    struct ProductBonus {
        const BonusPack* pack = nullptr;
        int64_t endTime = 0;
    };
    ProductBonus getProductBonus(const InAppProduct& product) const;
    std::string keyVariant(const std::string& key) const;
    bool isStarterKitOfferAvailable() const;
    std::vector<InAppProduct> products() const;
    std::vector<InAppStoreRecord> storeRecords() const;
    std::string defaultProductId() const;

    // Store reports, from any thread.
    void onStorePurchaseResult(const std::string& name, const std::string& receipt, bool ok,
                               const std::string& message);
    void onStoreConsumeResult(const std::string& name, const std::string& receipt, bool ok,
                              const std::string& message);
    void onStoreItemsRetrieved();
    void onStorePurchasesRestored(bool ok);

    // Asks the store for the purchases the player owns; those not known yet are granted once.
    void restorePurchases();

    // The products' lock, taken if free: the store fills prices while holding it.
    std::unique_lock<std::recursive_mutex> tryLockProducts() const {
        return std::unique_lock<std::recursive_mutex>(productLock_, std::try_to_lock);
    }
    bool isStoreEmpty() const { return services_.store == nullptr || services_.store->isStoreEmpty(); }
    // Whether a store is reached at all (offline there is none, and no price ever comes).
    bool hasStore() const { return services_.store != nullptr && services_.store->hasInApp(); }
    Commodities* goods() const { return services_.goods; }
    Config* config() const { return services_.config; }
    InAppOffers& offers() const { return *services_.offers; }
    int64_t frameTime() const { return now(); }

    // The pending purchases by key, for tests and the benchmark.
    std::map<std::string, InAppPurchase> pendingPurchases() const;
    bool isDirty() const { return dirty_.load(); }
    // When the products are asked for again (calendar seconds); 0 when no reload is due.
    int64_t productReloadTime() const;

    // The key of a purchase: its receipt; an empty receipt gets a key of its own.
    std::string purchaseKey(const std::string& receipt, const std::string& name);
    // The purchases file's text and its reader (status 3 written as 2; statuses outside 0..4 read
    // as 0; a repeated key keeps the first record).
    static std::string writePurchases(const std::map<std::string, InAppPurchase>& purchases);
    static bool readPurchases(const std::string& text, std::map<std::string, InAppPurchase>& purchases);
    // The whole records ("<Purchase .../>", as written one a line) of a file that does not read as a
    // whole, each on its own; how many were read.
    static size_t salvagePurchases(const std::string& text, std::map<std::string, InAppPurchase>& purchases);

  private:
    struct Report {
        enum Kind { Purchase, Consume, Items, Restored } kind = Purchase;
        std::string name;
        std::string receipt;
        bool ok = false;
        std::string message;
    };
    void createHandlers();
    void loadPurchases();
    bool savePurchases();
    void loadProducts();
    void takeReport(const Report& report);
    void onPurchased(const std::string& receipt, const std::string& name);
    void inAppConsumed(const std::string& name, const std::string& receipt);
    void onProductsRetrieved();
    void onPurchasesRestored(bool ok);
    bool processPendingPurchases();
    bool grantPurchase(const std::string& key);
    bool consumePurchase(const std::string& key);
    void removeStartedPurchase(const std::string& name);
    void showErrorFor(const std::string& message);
    int64_t now() const;
    std::string purchasePath() const;
    void pause(const char* step) const;
    std::set<std::string> grantedKeys() const;

    InAppServices services_;
    InAppOffers defaultOffers_;
    std::function<std::string()> purchasePath_;
    std::string purchasesFrom_;  // the file the pending purchases were read from
    std::atomic<bool> dirty_{false};

    mutable std::recursive_mutex productLock_;
    std::vector<InAppProduct> products_;
    std::vector<InAppStoreRecord> records_;
    std::string defaultProductId_ = "mana200";

    // Taken before the purchases' lock, never after it.
    std::recursive_mutex restoreLock_;
    std::vector<StorePurchase> restored_;

    mutable std::mutex startedLock_;
    std::vector<std::string> started_;

    mutable std::mutex purchaseLock_;
    std::map<std::string, InAppPurchase> purchases_;

    std::mutex reportLock_;
    std::vector<Report> reports_;
    uint64_t emptyReceiptSequence_ = 0;

    std::atomic<int64_t> reloadAt_{0};
    std::map<std::string, std::unique_ptr<InAppHandler>> handlers_;
};
