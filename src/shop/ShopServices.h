#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/ProgressServices.h"
#include "shop/BonusPack.h"

class Config;

// Shows a bonus pack to the player and grants it (BonusChecker is the program's).
class RewardBox {
  public:
    virtual ~RewardBox() = default;
    // Shows the box with the text key and grants its goods: the bought pack (may be null) with the
    // free pack's goods added, as bought goods, when the bought pack's needApply flag is set; with
    // no bought pack, the free pack as free goods when its own flag is set.
    virtual void showBonus(const BonusPack& freePack, const BonusPack* boughtPack, const std::string& textKey) = 0;
    // Shows a purchase: the bought pack with the bonus pack's goods (may be null) added, granted
    // as bought goods when the bought pack's needApply flag is set. The statistics of the box
    // report the bonus pack when there is one, else the bought pack.
    virtual void showPurchase(const BonusPack& bought, const BonusPack* bonus, const std::string& textKey) {
        showBonus(bonus != nullptr ? *bonus : BonusPack(), &bought, textKey);
    }
};

// What the goods take of the running program. Missing parts do nothing: no store holds nothing,
// no clock reads 0, no sound plays, nothing is logged and no box shows.
struct ShopServices {
    Config* config = nullptr;
    // Calendar seconds of the running frame.
    std::function<int64_t()> clock;
    // Plays a sound effect when sound effects are on.
    std::function<void(const std::string&)> playSound;
    NotificationLog* log = nullptr;
    RewardBox* rewardBox = nullptr;
    // A uniform draw in [0, 1) for the random packs; the project generator when empty.
    std::function<float()> random;
};

// Hands the records to the program's notification log once one is set; until then keeps them, in order.
class ShopNotificationLogStandIn : public NotificationLog {
  public:
    void addNotification(const NotificationInfo& info) override {
        NotificationLog* log = ::notificationLog();
        if (log != nullptr && log != this) {
            log->addNotification(info);
        } else {
            records.push_back(info);
        }
    }
    std::vector<NotificationInfo> getNotifications() const override { return records; }
    std::vector<NotificationInfo> records;
};
