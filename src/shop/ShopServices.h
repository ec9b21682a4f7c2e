#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/ProgressServices.h"

class BonusPack;
class Config;

// Shows a bonus pack to the player and grants it. The box of the online services takes this place
// later; until then ShopRewardBoxStandIn grants and shows a plain box.
class RewardBox {
  public:
    virtual ~RewardBox() = default;
    // Grants the free pack (as free goods, when its needApply flag is set) and the bought pack (as
    // bought goods; may be null), then shows the box with the text key.
    virtual void showBonus(const BonusPack& freePack, const BonusPack* boughtPack, const std::string& textKey) = 0;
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

// Until the notification log comes: keeps the records it is given, in order.
class ShopNotificationLogStandIn : public NotificationLog {
  public:
    void addNotification(const NotificationInfo& info) override { records.push_back(info); }
    std::vector<NotificationInfo> getNotifications() const override { return records; }
    std::vector<NotificationInfo> records;
};

// Until the reward box comes: grants the packs and shows the text in the default message box
// with one button.
class ShopRewardBoxStandIn : public RewardBox {
  public:
    void showBonus(const BonusPack& freePack, const BonusPack* boughtPack, const std::string& textKey) override;
    // How many boxes it was asked for.
    int shown = 0;
};
