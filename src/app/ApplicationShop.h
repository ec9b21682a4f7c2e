#pragma once

#include <string>

#include "app/ApplicationServices.h"
#include "shop/Shop.h"

class Application;

// The shop service of the running game: the goods and their packs. The purchases, offers and video
// adverts come with their own issues; until then those calls do nothing.
class ApplicationShop : public ShopService {
  public:
    explicit ApplicationShop(Application& app) : app_(app) {}

    void loadCommodities(const std::string& path) override;
    void loadBonusPacks() override { shop_.goods().loadBonusPacks(); }
    void createInApp(const std::string&) override {}
    // The bonus checker starts with the game; the automatic offers come with their own issue.
    void startOffers() override { shop_.rewardBox().start(); }
    void loadVideoAds(const std::string&) override {}
    void buy(const std::string&) override {}
    void retrievePurchases() override {}
    void markStarterKitBought() override {}
    FlowGoods* goods() override { return &shop_; }
    void update() override { shop_.update(); }

    Shop& shop() { return shop_; }

  private:
    Application& app_;
    Shop shop_;
};
