#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/ApplicationServices.h"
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

// The shop service of the running game: the goods and their packs, the purchases and the video
// adverts. The offers come with their own issue; until then the purchases ask offers that answer
// "no offer running" and "no action".
class ApplicationShop : public ShopService {
  public:
    explicit ApplicationShop(Application& app) : app_(app) {}
    ~ApplicationShop() override;

    void loadCommodities(const std::string& path) override;
    void loadBonusPacks() override { shop_.goods().loadBonusPacks(); }
    void createInApp(const std::string& purchaseFile) override;
    // The bonus checker starts with the game; the automatic offers come with their own issue.
    void startOffers() override { shop_.rewardBox().start(); }
    // The advert list stays empty on a device without video adverts.
    void loadVideoAds(const std::string& path) override;
    void buy(const std::string& productId) override;
    void retrievePurchases() override;
    void markStarterKitBought() override;
    FlowGoods* goods() override { return &shop_; }
    void update() override;

    Shop& shop() { return shop_; }
    InAppManager* inApp() { return inApp_.get(); }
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
    std::unique_ptr<InAppManager> inApp_;
    std::unique_ptr<VideoAdManager> videoAds_;
};
