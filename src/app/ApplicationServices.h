#pragma once

#include <string>

class Achievement;
class FlowGoods;
class Widget;

// The services of the running game that the Application calls but does not make itself: the game
// server, the shop, social networks, notifications, statistics, the banners and the catalogue of
// the maker's other games and cloud saves. Each is a small interface; a service that is
// not plugged in (null) is absent, and the Application skips what it would have asked of it.

// The answers of the game server that reach the Application, on the server client's worker thread.
class NetworkingDelegate {
  public:
    virtual ~NetworkingDelegate() = default;
    // The body of a successful "?cmd=get_config" answer.
    virtual void onConfigReceived(std::string text) = 0;
    // The body of a successful "?cmd=start_game" answer: the list of featured banners.
    virtual void onStartGameReceived(std::string text) = 0;
};

// The game server's client. Requests are only queued; answers come later through the delegate.
class GameServerClient {
  public:
    virtual ~GameServerClient() = default;
    virtual void setDelegate(NetworkingDelegate* delegate) = 0;
    virtual void sendStartGame() = 0;
    virtual void requestConfig() = 0;
    // Asks whether a reward is due; a granted reward is shown by the client.
    virtual void requestReward() = 0;
};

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

// Social networks.
class SocialService {
  public:
    virtual ~SocialService() = default;
    // Starts the log-in of that network.
    virtual void connect(const std::string& network) = 0;
    // Whether the player is logged in to that network.
    virtual bool isConnected(const std::string& /*network*/) { return false; }
    // Queues a share post of an element on that network ("facebook", "twitter", "googleplus",
    // "ms_share"): the message, the element's share data (its social text and picture) and the game's
    // share link. False, with nothing posted, when no handler serves the network.
    virtual bool shareElement(const std::string& /*network*/, const std::string& /*message*/,
                              const std::string& /*element*/) {
        return false;
    }
    // Queues the post of a completed achievement on that network; false, with nothing posted, when
    // no handler serves the network.
    virtual bool shareAchievement(const std::string& /*network*/, const Achievement& /*achievement*/) {
        return false;
    }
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

// The statistics manager and its event listener.
class StatisticsService {
  public:
    virtual ~StatisticsService() = default;
    virtual void start() = 0;
    virtual void onFocusLost() = 0;
    virtual void onFocusRegained() = 0;
    // Each frame on the main thread, with the frame's time in milliseconds.
    virtual void update(double /*frameMs*/) {}
};

// The featured banners.
class BannerService {
  public:
    virtual ~BannerService() = default;
    virtual void setBannerFile(const std::string& path) = 0;
    virtual void loadBanners() = 0;
    virtual int bannerCount() = 0;
    virtual void parseBanners(const std::string& text) = 0;
    virtual void saveBanners() = 0;
    virtual void downloadImages() = 0;
};

// The catalogue of the maker's other games and the cross promotion.
class PromoService {
  public:
    virtual ~PromoService() = default;
    virtual void loadUniverse() = 0;
    virtual void downloadUniverseImages() = 0;
    virtual bool isPromoAfterReactionDue() = 0;
    virtual void showPromoAfterReaction() = 0;
    virtual void reportCrossPromoStat(const std::string& statistic, int titleIndex) = 0;
};

// A widget that stands for one of the maker's other titles ("promo_widget" on a screen).
class PromoLinkSource {
  public:
    virtual ~PromoLinkSource() = default;
    virtual int getSiblingTitleIndex() const = 0;
    virtual std::string getStoreLink() const = 0;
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
