#pragma once

#include <memory>
#include <string>

#include "game/GameFlowServices.h"
#include "shop/BonusChecker.h"
#include "shop/Commodities.h"
#include "shop/ShopServices.h"

// The goods of the running game: the registry with the bonus checker (the reward box) and the
// stand-in of the notification log, as the game flow and the interface reach them.
class Shop : public FlowGoods {
  public:
    // The log stand-in becomes the program's notification log while none is set.
    Shop();
    ~Shop() override;

    // The store, the clock and the sound the goods use; the log and the box are the shop's own. The
    // checker gets the store, the clock and the goods.
    void setServices(ShopServices services);
    // Loads the goods and the packs of the commodity file (read through the interface host).
    void loadCommodities(const std::string& path);
    void update() { goods_.update(); }

    FlowCommodity* find(const std::string& name) override { return goods_.find(name); }
    std::unique_ptr<im::FactoryObject> createUnlockWidget() override;

    Commodities& goods() { return goods_; }
    ShopNotificationLogStandIn& notificationLog() { return log_; }
    BonusChecker& rewardBox() { return checker_; }

  private:
    ShopNotificationLogStandIn log_;
    Commodities goods_;
    // After the goods: its boxes and hand-overs go before the registry.
    BonusChecker checker_;
};
