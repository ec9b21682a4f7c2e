// The "shop_bonus_N" values over any bytes (one line each), waiting for their check, through the
// bonus checker with every network connected and every check answering yes: nothing crashes, each
// bonus is granted at most once and ends "completed", the others stay "check", and the states
// hold only the three stored words.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/Config.h"
#include "foundation/EventNames.h"
#include "foundation/JsonDocument.h"
#include "foundation/ObjectFactory.h"
#include "shop/BonusChecker.h"
#include "shop/BonusPack.h"
#include "shop/Commodities.h"

namespace {

class YesSocial : public BonusSocial {
  public:
    bool isConnected(const std::string&) override { return true; }
    // The answer arrives before startCheck() returns, so the checker has to cope with a check that
    // finishes while it is still being started.
    bool startCheck(const std::string&, const std::string&, const std::string&,
                    std::function<void(bool, const std::string&)> done) override {
        done(false, "true");
        return true;
    }
};

class YesHandler : public BonusHandler {
  public:
    explicit YesHandler(Commodities& goods) : goods_(goods) {}
    void init(const JsonDocument&) override {}
    // Answers 0 inside the call as well, so no check through this handler is left open between
    // passes.
    void check(const std::string&, std::function<void(int32_t)> done) override { done(0); }
    const BonusPack* getBonusPack() const override { return goods_.findBonusPack("pack"); }
    std::string getMessageKey() const override { return "SHOP_BONUS_MESSAGEBOX_SUBSCRIBE"; }

  private:
    // Held by reference, so the commodities must outlive every handler; the main function declares
    // them before the checker that receives the handlers.
    Commodities& goods_;
};

}  // namespace

// Each input line becomes one stored bonus in state "check". The checker is then started and
// driven by events for three passes, and its own count of shown bonuses is compared with the
// states left in the store.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ObjectFactory::registerWidgets();
    ObjectFactory::registerCommodities();
    Config store;
    ShopServices shop;
    shop.config = &store;
    shop.clock = [] { return int64_t{1700000000}; };
    Commodities goods(shop);
    goods.loadText("<Commodities><Commodity name=\"mana\"/><BonusPack name=\"pack\"><Commodity name=\"mana\" "
                   "amount=\"10\"/></BonusPack></Commodities>");
    YesSocial social;
    int64_t now = 1700000000;
    BonusCheckerServices services;
    services.config = &store;
    services.goods = &goods;
    // Reads the local variable by reference, so raising it in the loop moves the checker's time,
    // while the shop's clock above stands still.
    services.frameClock = [&now] { return now; };
    services.social = &social;
    services.createHandler = [&goods](const std::string&) { return std::make_unique<YesHandler>(goods); };
    BonusChecker checker(services);

    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    std::vector<std::string> keys;
    // Numbering starts at 1 and stops at 16 bonuses, so the first line lands in "shop_bonus_1" and
    // its state in "shop_bonus_1_state". An empty line still makes a bonus with an empty value.
    while (std::getline(lines, line) && keys.size() < 16) {
        const std::string key = "shop_bonus_" + std::to_string(keys.size() + 1);
        store.setString(key, line);
        store.setString(key + "_state", "check");
        keys.push_back(key);
    }
    checker.start();
    char forced[] = "bonus_subscribe";
    // Each pass moves time by one, sends both events and starts the checker again, so a bonus
    // already granted gets repeated chances to be granted twice.
    for (int pass = 0; pass < 3; ++pass) {
        now += 1;
        EventDispatcher::instance()->sendEvent(event_names::kEventElementReaction, nullptr, nullptr);
        EventDispatcher::instance()->sendEvent(event_names::kEventForceCheckBonus, nullptr, forced);
        checker.start();
    }
    if (checker.getShownCount() > static_cast<int>(keys.size())) std::abort();
    int completed = 0;
    for (const std::string& key : keys) {
        const std::string state = store.getString(key + "_state");
        if (state != "check" && state != "completed") std::abort();
        if (state == "completed") ++completed;
    }
    // Equality catches both directions: with three lines and two bonuses shown, exactly two states
    // must read "completed". A grant left unrecorded or a completion without a grant breaks it.
    if (completed != checker.getShownCount()) std::abort();
    // The checker may still hold only bonuses whose stored state is "check"; a completed one must
    // have left its map.
    for (const auto& [key, state] : checker.getStates()) {
        if (store.getString(key + "_state") != "check") std::abort();
        if (state != BonusChecker::kIdle && state != BonusChecker::kChecking) std::abort();
    }
    return 0;
}
