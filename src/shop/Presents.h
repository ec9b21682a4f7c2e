#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "ui/widgets/Widget.h"

class Commodities;
class Config;
class RewardBox;

// One present of "data/present.xml": given each time its event has come openedNumber times, or
// once while the game gameID is current.
struct PresentInfo {
    std::string infoID;
    std::string gameType;
    int32_t enabled = 1;
    std::string format;
    std::string name;
    std::string title;
    std::string icon;
    std::string rewards;
    int32_t quantity = 0;
    std::string event;
    int32_t openedNumber = 0;
    std::string gameID;

    // "reward_commodity_<rewards>" or "reward_commodity_<rewards>_for_game_<gameID>".
    std::string counterKey() const;
};

// What the presents and the first-visit bonus take of the running program.
struct PresentServices {
    Config* config = nullptr;
    Commodities* goods = nullptr;
    RewardBox* rewardBox = nullptr;
    // Adds the present's entry to the notification log: its format with its title and name.
    std::function<void(const PresentInfo&)> notify;
    // Reads "data/present.xml"; false when it cannot be read.
    std::function<bool(std::string&)> readPresents;
};
PresentServices& presentServices();

// The presents of the run, read on first use.
class PresentManager {
  public:
    static PresentManager& instance();
    // The "present" children of the text's root, in file order; none when it does not parse.
    static std::vector<PresentInfo> parse(const std::string& text);

    const std::vector<PresentInfo>& presents() const { return presents_; }
    void setPresents(std::vector<PresentInfo> presents) { presents_ = std::move(presents); }

  private:
    std::vector<PresentInfo> presents_;
};

// Grants a present when it is due: the goods as free goods, the log entry, the counter stored.
void applyPresent(const PresentInfo& present);

// The invisible widget of the groups screen that listens to the presents' events.
class CommodityPresenter : public Widget, public EventListener {
  public:
    static constexpr char kName[] = "CommodityPresenter";
    ~CommodityPresenter() override;

    // Adds one under the parent (z-order 0) unless one is there already; the one there.
    static CommodityPresenter* create(Widget& parent);

    void refresh() override;
    bool onEvent(Event* event) override;

  private:
    std::set<std::string> subscribed_;
};

// Grants its bonus pack with the reward box the first time its layout shows ("cfg_id" flag,
// "pack_id" pack, "desc" text key).
class FirstVisitBonus : public Widget {
  public:
    void refresh() override;
};
