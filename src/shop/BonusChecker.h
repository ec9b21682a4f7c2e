#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "foundation/ObjectFactory.h"
#include "shop/ShopServices.h"
#include "ui/dialogs/Dialog.h"

class BonusPack;
class Commodities;
class Config;
class JsonDocument;
class ShopBonusMessageBox;

// What the checker asks of the social networks. Answers may arrive on any thread.
class BonusSocial {
  public:
    virtual ~BonusSocial() = default;
    virtual bool isConnected(const std::string& network) = 0;
    // Starts a check ("check_like", "check_follow") of the link on the network; done gets whether
    // it failed and the answer ("true" when the page is found or the account followed). False
    // when nothing was started (done is then never called).
    virtual bool startCheck(const std::string& network, const std::string& action, const std::string& link,
                            std::function<void(bool failed, const std::string& value)> done) = 0;
};

// A kind of free bonus run by code of its own, made by its registered class name: it says whether
// the bonus is listed and how, what its button does, and whether the bonus was earned.
class BonusHandler : public im::FactoryObject {
  public:
    ~BonusHandler() override = default;
    // The bonus's JSON value.
    virtual void init(const JsonDocument& /*bonus*/) {}
    virtual bool isAvailable() { return true; }
    // Verifies the bonus of that key; done gets 0 (granted), a positive number (failed) or a
    // negative one (undecided). Done may be called on any thread. Unless overridden: -1 at once.
    virtual void check(const std::string& key, std::function<void(int32_t result)> done) {
        (void)key;
        if (done) done(-1);
    }
    virtual const BonusPack* getBonusPack() const { return nullptr; }
    virtual std::string getButtonKey() const { return "custom"; }
    virtual std::string getDescriptionKey() const { return "custom"; }
    virtual std::string getIconKind() const { return "custom"; }
    virtual std::string getMessageKey() const { return "custom"; }
    // The bonus's button was pressed; key is its configuration key.
    virtual void activate(const std::string& /*key*/) {}
};

// The handler registered under the class name; null for an unknown name or another class.
std::unique_ptr<BonusHandler> createBonusHandler(const std::string& className);

struct BonusCheckerServices {
    Config* config = nullptr;
    // The packs, and the hand-over of work to the main thread.
    Commodities* goods = nullptr;
    // Seconds since 1970 of the running frame, and of the system clock at the moment.
    std::function<int64_t()> frameClock;
    std::function<int64_t()> systemClock;
    // The opened elements of the main games.
    std::function<uint32_t()> mainOpenedElements;
    // Null: no network is connected and no check starts.
    BonusSocial* social = nullptr;
    // The handler of a class name; none when empty or unknown.
    std::function<std::unique_ptr<BonusHandler>(const std::string&)> createHandler;
    // The link of the page named by a bonus ("facebook", "twitter" or a link as it stands).
    std::function<std::string(const std::string&)> socialLink;
    // Shows the invitation to connect that network; empty: no invitation is shown.
    std::function<void(const std::string&)> showConnectBox;
    bool facebookSupported = true;
};

// Writes a shop bonus's stored state: 0 empty with a last use of 0, 1 "check", 2 "completed" (with
// the last use set to now when stamp is set); other numbers write nothing.
void setShopBonusState(Config& config, const std::string& key, int state, bool stamp, int64_t now);

// Verifies the free bonuses whose condition is checked later (a liked page, a followed account, a
// custom check), grants the connect rewards, keeps the daily-bonus stamps and shows the connect
// invitations. It is also the one reward box of the program: showBonus shows a pack and grants
// it in the same step, on the main thread.
class Layout;

class BonusChecker : public EventListener, public DialogDelegate, public RewardBox {
  public:
    // A check under way: a social request, or a custom handler (which is not asked again meanwhile).
    enum CheckState { kIdle = 0, kChecking = 1, kCustomRunning = 2 };

    explicit BonusChecker(BonusCheckerServices services = {});
    ~BonusChecker() override;
    BonusChecker(const BonusChecker&) = delete;
    BonusChecker& operator=(const BonusChecker&) = delete;

    // The checker made first in the process while it lives; null otherwise.
    static BonusChecker* instance();

    void setServices(BonusCheckerServices services) { services_ = std::move(services); }
    void setSocial(BonusSocial* social) { services_.social = social; }
    // Loads the bonuses waiting for a check and listens to the events it handles.
    void start();
    bool onEvent(Event* event) override;

    // Shows the box of the packs (either may be null) with the text key, grants its goods when
    // the pack asks for it, and tells the listener (may be null) when the box shows and answers.
    // Called on another thread, the packs are copied and the work is done on the main thread.
    void showBonus(const BonusPack* purchased, const BonusPack* bonus, const std::string& textKey,
                   DialogDelegate* listener);
    void showBonus(const BonusPack& freePack, const BonusPack* boughtPack, const std::string& textKey) override;
    void showPurchase(const BonusPack& bought, const BonusPack* bonus, const std::string& textKey) override;

    void onDialogShow(Dialog* dialog, DialogTag tag) override;
    void onDialogResult(Dialog* dialog, DialogTag tag) override;

    // How many boxes were shown, and those not answered yet.
    int getShownCount() const { return shown_; }
    size_t getOpenBoxCount() const;
    ShopBonusMessageBox* getLastBox() const;
    // The keys waiting for a check with their states.
    std::map<std::string, int> getStates() const;

    bool shouldOfferFacebookConnect() const;

  private:
    struct Entry {
        std::unique_ptr<JsonDocument> json;
        int state = kIdle;
    };
    struct Box {
        std::unique_ptr<ShopBonusMessageBox> box;
        DialogDelegate* listener = nullptr;
        bool closed = false;
    };

    void loadStates();
    void checkPass(const std::string* forced);
    // True when a social request was started.
    bool checkBonus(const std::string& key, Entry& entry);
    void onSocialCheckResult(const std::string& key, bool failed, const std::string& value);
    void onCustomCheckResult(const std::string& key, int32_t result);
    void grantBonus(const std::string& key, const BonusHandler* handler);
    void updateListening();
    void eraseRemoved();
    void advanceDailyBonus();
    void onLayoutChanged(const Layout* layout);
    void onConnected(const std::string& network);
    void showAndGrant(const BonusPack* purchased, const BonusPack* bonus, const std::string& textKey,
                      DialogDelegate* listener);
    // Runs the work on the main thread, now when this is it; dropped once the checker is gone.
    void onMainThread(std::function<void()> work);
    int64_t frameNow() const;
    int64_t systemNow() const;

    BonusCheckerServices services_;
    int64_t loadedAt_ = 0;
    std::map<std::string, Entry> bonuses_;
    std::vector<std::string> removals_;
    std::vector<Box> boxes_;
    std::map<std::string, std::unique_ptr<BonusHandler>> handlers_;
    bool listeningToLayouts_ = false;
    bool facebookBoxShown_ = false;
    int shown_ = 0;
    std::shared_ptr<BonusChecker*> alive_;
};
