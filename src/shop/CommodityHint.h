#pragma once

#include <cstdint>
#include <string>

#include "game/RechargingHint.h"
#include "shop/Commodity.h"

// A hint good. Those that recharge gain one free hint an interval after their count reached 0:
// the first update with nothing held stamps now + interval under the recharge key (the free key's
// part after its last underscore, followed by "_timeout"), and the first update at or after the
// stamp adds the hint, clears the stamp, plays "hint_recharged" and logs "HINT_RECHARGED".
class CommodityHint : public CommodityInConfig, public RechargingHint {
  public:
    CommodityHint() = default;
    explicit CommodityHint(const std::string& freeKey);

    // A grant to a hint that waits to recharge cancels the recharge first.
    void add(uint32_t n, bool bought) override;
    int32_t effect(float& factor, uint32_t& defaultAmount) override;
    void update() override;
    // The hints that recharge answer whether the count is 0; the others never recharge.
    bool canRecharge() const override { return false; }
    // When the next free hint comes, in seconds since 1970; 0 when none is pending.
    int64_t rechargeStamp() const override;
    // Seconds between two free hints.
    int64_t rechargeInterval() const override { return 60; }

    const std::string& stampKey() const { return stampKey_; }

  private:
    std::string stampKey_;
};

class CommodityHint1 : public CommodityHint {
  public:
    CommodityHint1() : CommodityHint("initgame_params_hint1") {}
    bool canRecharge() const override;
};

class CommodityHint2 : public CommodityHint {
  public:
    CommodityHint2() : CommodityHint("initgame_params_hint2") {}
    bool canRecharge() const override;
    int64_t rechargeInterval() const override { return 600; }
};

class CommodityHint3 : public CommodityHint {
  public:
    CommodityHint3() : CommodityHint("initgame_params_hint3") {}
};

// The hidden-object mode's hint; it never recharges.
class HOGCommodityHint : public CommodityHint {
  public:
    HOGCommodityHint() : CommodityHint("initgame_params_hog_hint") {}
};

// The artifact hints: no recharge, no stamp.
class CommodityArtHintBase : public CommodityHint {
  public:
    using CommodityHint::CommodityHint;
    void update() override {}
    int64_t rechargeStamp() const override { return 0; }
};

class CommodityArtHint1 : public CommodityArtHintBase {
  public:
    CommodityArtHint1() : CommodityArtHintBase("initgame_params_ha_fifty_fifty") {}
};

class CommodityArtHint2 : public CommodityArtHintBase {
  public:
    CommodityArtHint2() : CommodityArtHintBase("initgame_params_ha_show_group") {}
};

class CommodityArtHint3 : public CommodityArtHintBase {
  public:
    CommodityArtHint3() : CommodityArtHintBase("initgame_params_ha_show_ele") {}
};
