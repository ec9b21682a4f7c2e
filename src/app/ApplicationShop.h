#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/ApplicationServices.h"
#include "shop/AutoAction.h"
#include "shop/AutoOffers.h"
#include "shop/InAppManager.h"
#include "shop/Shop.h"
#include "shop/VideoAdManager.h"
#include "ui/UiHost.h"

class Application;

// The purchase operations of the run's device, as the purchase manager asks them.
class DeviceInAppStore : public InAppStore {
  public:
    bool hasInApp() override;
    void retrieveStoreItems(std::vector<InAppStoreRecord>& records, std::recursive_mutex& lock,
                            std::function<void()> done) override;
    bool isStoreEmpty() override;
    void buy(const std::string& storeId) override;
    void confirmPurchase(const std::string& name, const std::string& receipt) override;
    void consumePurchase(const std::string& name, const std::string& receipt) override;
    void restorePurchases(std::vector<StorePurchase>& purchases, std::recursive_mutex& lock,
                          std::function<void(bool)> done) override;
};

// The shop service of the running game: the goods and their packs, the purchases, the automatic
// offers and actions, and the video adverts.
class ApplicationShop : public ShopService, public AutoOffersService, public EventListener {
  public:
    explicit ApplicationShop(Application& app) : app_(app) {}
    ~ApplicationShop() override;

    void loadCommodities(const std::string& path) override;
    void loadBonusPacks() override { shop_.goods().loadBonusPacks(); }
    void createInApp(const std::string& purchaseFile) override;
    // The automatic actions, the timed offers and the bonus checker start with the game.
    void startOffers() override;
    bool checkLowManaOffer() override;
    // The sale boxes of the shop and the bank, once per offer window.
    bool onEvent(Event* event) override;
    // The advert list stays empty on a device without video adverts.
    void loadVideoAds(const std::string& path) override;
    void buy(const std::string& productId) override;
    void retrievePurchases() override;
    void markStarterKitBought() override;
    FlowGoods* goods() override { return &shop_; }
    void update() override;

    Shop& shop() { return shop_; }
    InAppManager* inApp() { return inApp_.get(); }
    AutoOffers& offers() { return offers_; }
    AutoAction* actions() { return actions_.get(); }
    bool doWeHaveOffers() const;
    int64_t getX2OfferTimeLeft() const;
    int64_t getActionTimeLeft() const;
    VideoAdManager* videoAds() { return videoAds_.get(); }

    // The interface host's in-app answers.
    bool isStarterKitOfferAvailable() const;
    std::string findInAppStoreId(const std::string& key) const;
    bool hasInAppBonus(const std::string& storeId) const;
    std::vector<InAppBonusPack> getInAppBonusPacks() const;

  private:
    Application& app_;
    Shop shop_;
    DeviceInAppStore store_;
    AutoOffers offers_;
    std::unique_ptr<AutoAction> actions_;
    ShopOffers shopOffers_{&offers_, nullptr};
    std::unique_ptr<InAppManager> inApp_;
    std::unique_ptr<VideoAdManager> videoAds_;
};
