#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "foundation/EventDispatcher.h"
#include "foundation/SchedulerTime.h"
#include "shop/InAppManager.h"
#include "ui/dialogs/JMessageBox.h"

class Commodities;
class Commodity;
class Game;
class Config;

// What an offer does while it runs.
enum class AutoOfferKind : int32_t {
    None = -1,
    Discount = 0,         // "discount": lowers shop prices by the pack named like the offer
    DoubledDiscount = 1,  // "inapp_discount_x2": recorded, counted by no query
    DoubledMana = 2,      // "inapp_mana_x2": sells the product's "_x2" entry
};

// The kind of a "bonus_type" text; None for any other text.
AutoOfferKind autoOfferKindOf(const std::string& bonusType);

struct AutoOfferWindow {
    int64_t timeStart = 0;
    int64_t timeEnd = 0;
    bool holds(int64_t now) const { return timeStart <= now && now <= timeEnd; }
};

struct AutoOfferPreset {
    int64_t period = 0;  // seconds; 0 never starts
    bool repeat = false;
    std::string inapp_info_id;
    AutoOfferKind kind = AutoOfferKind::None;
};

// A sale that one of the sale boxes shows: kind 1 a good of the shop at a reduced mana price, kind
// 2 an in-app product with its bonus. For a shop sale the JSON gives the discount under the good's
// name; for a bank sale it is the product's JSON and name is its configuration key.
struct SaleOffer {
    int32_t kind = -1;
    std::string name;
    std::string json;
};

// What the offers take of the running program. Missing parts do nothing.
struct AutoOffersServices {
    Config* config = nullptr;
    Commodities* goods = nullptr;
    SchedulerTime* timers = nullptr;
    // Calendar seconds.
    std::function<int64_t()> clock;
    // The presets file's path and its reader (read-only data).
    std::string presetsPath;
    std::function<bool(const std::string& path, std::string& text)> readData;
    // The save-file operations of the device.
    std::function<bool(const std::string& path, std::string& text)> readSave;
    std::function<bool(const std::string& path, const std::string& text)> writeSave;
    // Moves a save that cannot be read out of the way; the path it went to, empty when it stayed.
    std::function<std::string(const std::string& path)> setAsideSave;
    // The opened elements of the main games.
    std::function<uint32_t()> openedElements;
    // Whether the payload of "event_game_complete" is a game of a quest episode.
    std::function<bool(Game* game)> isQuestGame;
    // Queues the doubled-mana box for a product key.
    std::function<void(const std::string& productKey)> showX2Box;
    // Reloads the purchase manager so that products pick up their "_x2" entries.
    std::function<void()> reloadInApp;
    // Seconds left of the automatic actions.
    std::function<int64_t()> actionTimeLeft;
};

// Timed sales that start on their own at points of the game: opened elements, low or high mana,
// artifacts, a new episode, a completed quest. The presets file defines the offers; configuration
// flags enable the kinds; every offer that started keeps its window in "auto_offers.xml", so an
// offer without repeat runs once per player. A repeating offer starts again only after its window
// has ended, so its box is never queued twice in one window. Main thread only.
class AutoOffers : public EventListener, public TimerListener {
  public:
    static constexpr char kSaveFile[] = "auto_offers.xml";
    static constexpr char kPresetsFile[] = "data/auto_offers_presets.xml";
    static constexpr char kX2BoxLayout[] = "message_box/message_box_inapp_bonus2.xml";
    static constexpr char kLowManaOffer[] = "auto_offer_lt_100_mp";
    static constexpr float kTickSeconds = 5.0f;

    explicit AutoOffers(AutoOffersServices services = {});
    ~AutoOffers() override;
    AutoOffers(const AutoOffers&) = delete;
    AutoOffers& operator=(const AutoOffers&) = delete;

    // The run's offers, for the boxes and widgets; null until a game starts.
    static AutoOffers* current();
    static void setCurrent(AutoOffers* offers);

    AutoOffersServices& services() { return services_; }
    // Reads the flag, the presets and the save; the 5 s timer and the events, once.
    void start();
    void onTimer(double* firedAt) override;
    // Never consumes an event.
    bool onEvent(Event* event) override;

    void startOffer(const std::string& name, bool showBox);
    void startLowManaOffers();
    bool checkLowManaOffer();
    void showOfferBox(const std::string& name);

    std::string getX2ProductKey(const std::string& key) const;
    std::string getX2PackName(const std::string& name) const;
    int getOfferKind(const std::string& productKey) const;
    int64_t getX2OfferTimeLeft() const;
    // -100 .. 0.
    int getShopDiscount(const Commodity* commodity) const;
    bool doWeHaveOffers() const;

    // The next sale a box should show for the shop (bank false) or the bank, once per offer window;
    // false when none is due.
    bool takeSaleOffer(bool bank, SaleOffer& sale);

    void save();
    void load();
    void loadPresets();
    void loadPresetsText(const std::string& text);
    AutoOfferPreset getPreset(const std::string& name) const;
    bool isRunning(const std::string& name) const;

    const std::map<std::string, AutoOfferWindow>& offers() const { return offers_; }
    const std::map<std::string, AutoOfferPreset>& presets() const { return presets_; }
    bool isEnabled() const { return enabled_; }

    static std::string writeSave(const std::map<std::string, AutoOfferWindow>& offers);
    // False, with no offers, when the text is no save of the offers.
    static bool readSave(const std::string& text, std::map<std::string, AutoOfferWindow>& offers);

  private:
    bool readEnabled();
    bool flag(const char* key) const;
    int64_t now() const;
    bool hasX2Product(const AutoOfferPreset& preset) const;
    // Steps 1 to 7 of a start; checkProduct tests the doubled product's text. True when it started.
    bool recordStart(const std::string& name, bool checkProduct);

    AutoOffersServices services_;
    bool enabled_ = false;
    bool started_ = false;
    bool lowManaShown_ = false;
    std::map<std::string, AutoOfferWindow> offers_;
    std::map<std::string, AutoOfferPreset> presets_;
    // The window start of each offer whose sale box was shown.
    std::map<std::string, int64_t> saleShown_;
};

// The purchases' view of the offers and the automatic actions.
class AutoAction;
class ShopOffers : public InAppOffers {
  public:
    ShopOffers(AutoOffers* offers, AutoAction* actions) : offers_(offers), actions_(actions) {}
    void setActions(AutoAction* actions) { actions_ = actions; }
    int getOfferKind(const std::string& key) override;
    int getShopDiscount(const std::string& good) override;
    void onProductPurchased(const std::string& storeId) override;
    bool findAction(const std::string& storeId, std::string& actionId, int64_t& start) override;

  private:
    AutoOffers* offers_;
    AutoAction* actions_;
};

// The box of the doubled-mana offers: while an offer doubles its product, the plain pack's mana
// beside that of the doubled pack and "Bonus 100%"; any button but "close" leads to the bank.
class MessageBoxX2 : public JMessageBox {
  public:
    MessageBoxX2(const std::string& layoutFile, std::string productKey);
    void refresh() override;
    void buttonClicked(JButton* button) override;
    const std::string& getProductKey() const { return productKey_; }

  private:
    std::string productKey_;
};
