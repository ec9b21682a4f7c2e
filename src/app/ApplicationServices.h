#pragma once

#include <string>

#include "menus/BannerService.h"
#include "menus/PromoService.h"
#include "online/GameServerClient.h"
#include "online/StatisticsService.h"
#include "screens/SocialService.h"

class FlowGoods;
class Widget;

// The services of the running game that the Application calls but does not make itself: the game
// server, the shop, social networks, notifications, statistics, the banners and the catalogue of
// the maker's other games and cloud saves. Each is a small interface; a service that is
// not plugged in (null) is absent, and the Application skips what it would have asked of it. The
// interfaces that a lower floor also names live there.

// Goods, purchases, offers and video adverts.
class ShopService {
  public:
    virtual ~ShopService() = default;
    // The goods of the data file.
    virtual void loadCommodities(const std::string& path) = 0;
    // Rebuilds the bonus packs from the configuration keys that begin with "bonus_pack_".
    virtual void loadBonusPacks() = 0;
    // The purchase manager with its pending purchases (kept in the file of that name in the active
    // player's folder) and its products.
    virtual void createInApp(const std::string& purchaseFile) = 0;
    // The automatic actions, the timed offers and the bonus checker start.
    virtual void startOffers() = 0;
    virtual void loadVideoAds(const std::string& path) = 0;
    virtual void buy(const std::string& productId) = 0;
    // Asks the store for the player's earlier purchases.
    virtual void retrievePurchases() = 0;
    virtual void markStarterKitBought() = 0;
    // The goods as the game flow, the screens and the save converters find them; null when none.
    virtual FlowGoods* goods() { return nullptr; }
    // Per frame on the main thread: the work other threads handed over, the hints' recharge.
    virtual void update() {}
};

// The shop's automatic offers, as the main menu asks them.
class AutoOffersService {
  public:
    virtual ~AutoOffersService() = default;
    // Starts the low-mana offer when it is due; true when it was.
    virtual bool checkLowManaOffer() = 0;
};

// The in-game notification log, push notifications and the local reminders.
class NotificationService {
  public:
    virtual ~NotificationService() = default;
    // The notification log with its save.
    virtual void createLog() = 0;
    // The push-notification manager, on devices that have push notifications.
    virtual void createRemote() = 0;
    // Asks the player to confirm switching the bonus notifications on or off; nothing without a
    // push-notification manager.
    virtual void confirmSetBonuses(bool on, const std::string& text) = 0;
    // The reminders of the data file.
    virtual void loadReminders(const std::string& path) = 0;
    virtual void scheduleReminders() = 0;
    // Cancels the scheduled reminders and marks them to be scheduled again at the next focus loss.
    virtual void cancelReminders() = 0;
};

// Cloud saves: made once at the start of the game.
class CloudService {
  public:
    virtual ~CloudService() = default;
    virtual void create() = 0;
};

struct ApplicationServices {
    GameServerClient* server = nullptr;
    ShopService* shop = nullptr;
    AutoOffersService* offers = nullptr;
    SocialService* social = nullptr;
    NotificationService* notifications = nullptr;
    StatisticsService* statistics = nullptr;
    BannerService* banners = nullptr;
    PromoService* promo = nullptr;
    CloudService* cloud = nullptr;
};
