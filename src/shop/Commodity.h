#pragma once

#include <cstdint>
#include <string>

#include "foundation/ObjectFactory.h"
#include "game/GameFlowServices.h"

class Commodities;
class TiXmlElement;

// A virtual good: made by name through the object factory and found by that name in the one
// registry. Its amount is not kept here but in two unsigned counters of the configuration store,
// free units (given away) and bought units (paid for); free units are spent first. Every change
// posts "commodity_cgf_changed" with the good as sender and its name text as payload.
//
// Grants and spends run on the main thread: called on another thread they are handed over to the
// registry's mailbox and run at its next update. A good that belongs to no registry holds nothing.
class Commodity : public im::FactoryObject, public FlowCommodity {
  public:
    // The state codes of effect.
    static constexpr int32_t kIdle = 0;     // can be bought
    static constexpr int32_t kInForce = 1;  // can be sold back
    static constexpr int32_t kOwned = 2;    // nothing more to buy

    ~Commodity() override = default;

    uint32_t count() override = 0;
    void add(uint32_t n, bool bought) override = 0;
    void use(uint32_t n) override = 0;
    // What one more purchase means now: the state code, the share of the mana price (factor) and
    // the units one purchase grants when the amount field is 0 (hours for the timed goods).
    virtual int32_t effect(float& factor, uint32_t& defaultAmount) = 0;
    // Per-frame work; nothing in the base.
    virtual void update() {}
    // Whether the good waits to recharge.
    virtual bool canRecharge() const { return false; }
    virtual uint32_t freeCount() const = 0;
    virtual uint32_t boughtCount() const = 0;

    // The attributes of a "Commodity" element of the commodity file.
    void readDescription(const TiXmlElement* element);
    // The mana price: the configuration's value under the key the price field names.
    uint32_t getPrice() const;

    // Called by the registry when it takes the good in, before the description is read.
    void attach(Commodities* registry);
    Commodities* registry() const { return registry_; }

    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getIcon() const { return icon_; }
    const std::string& getIconBig() const { return iconBig_; }
    const std::string& getShortDesc() const { return shortDesc_; }
    const std::string& getLongDesc() const { return longDesc_; }
    const std::string& getTitle() const { return title_; }
    const std::string& getPriceKey() const { return price_; }
    int32_t getAmount() const { return amount_; }

  protected:
    // After attach: work that needs the store (the refusal normalises its counters).
    virtual void onAttached() {}
    // Posts "commodity_cgf_changed" for this good.
    void postChanged();
    // Calendar seconds of the running frame; 0 without a registry.
    int64_t now() const;
    Config* config() const;
    // True when the call must be handed to the main thread (it then is).
    bool handedOver(uint32_t n, bool bought, bool isUse);

  private:
    Commodities* registry_ = nullptr;
    std::string name_;
    std::string icon_;
    std::string shortDesc_;
    std::string longDesc_;
    std::string title_;
    std::string price_;
    int32_t amount_ = 0;
    std::string iconBig_;
};

// A good counted in two configuration keys, the bought key being the free key followed by "_buy".
class CommodityInConfig : public Commodity {
  public:
    CommodityInConfig() = default;
    explicit CommodityInConfig(const std::string& freeKey);

    // Free plus bought, held at 4294967295.
    uint32_t count() override;
    // Adds to the bought counter (flag set) or the free one, held at 4294967295; an event when n > 0.
    void add(uint32_t n, bool bought) override;
    // Spends free units first; asking for more than is held empties both. Always an event.
    void use(uint32_t n) override;
    uint32_t freeCount() const override;
    uint32_t boughtCount() const override;

    const std::string& freeKey() const { return freeKey_; }
    const std::string& boughtKey() const { return boughtKey_; }

  protected:
    // Stores the value under one key and posts the event.
    void setCounter(uint32_t value, bool bought);
    // The counting part of add, without the hand-over and the event; true when it changed a value.
    bool addCounted(uint32_t n, bool bought);

  private:
    std::string freeKey_;
    std::string boughtKey_;
};

// Goods that only count.
class CommodityCounted : public CommodityInConfig {
  public:
    using CommodityInConfig::CommodityInConfig;
    int32_t effect(float& factor, uint32_t& defaultAmount) override;
};

class CommodityMana : public CommodityInConfig {
  public:
    CommodityMana() : CommodityInConfig("initgame_params_mana") {}
    // Then "blink_mana", also for n = 0.
    void add(uint32_t n, bool bought) override;
    // "mana_subtracted", the spend unless mana is unlimited, "event_mana_depleted" at or below the
    // threshold.
    void use(uint32_t n) override;
    int32_t effect(float& factor, uint32_t& defaultAmount) override;
};

class CommodityKey : public CommodityCounted {
  public:
    CommodityKey() : CommodityCounted("initgame_params_key") {}
};

class CommodityUndo : public CommodityCounted {
  public:
    CommodityUndo() : CommodityCounted("initgame_params_undo") {}
};

// The repetition refusal: in force is the mark bought 2147483647 with free 0, off is both 0.
class CommodityDisableRepetitions : public CommodityInConfig {
  public:
    static constexpr uint32_t kMark = 2147483647u;

    CommodityDisableRepetitions() : CommodityInConfig("initgame_params_disable_repetitions") {}
    uint32_t count() override;
    // n > 0 puts it in force, n = 0 switches it off.
    void add(uint32_t n, bool bought) override;
    // n > 0 switches it off.
    void use(uint32_t n) override;
    int32_t effect(float& factor, uint32_t& defaultAmount) override;

  protected:
    // A stored value later than now puts it in force, anything else off.
    void onAttached() override;
};

// The timed goods: either counter holds an expiry time in seconds since 1970.
class CommodityFrame : public CommodityInConfig {
  public:
    using CommodityInConfig::CommodityInConfig;
    // 1 while the expiry is not before now.
    uint32_t count() override;
    // Extends the expiry by n hours (from now when it has passed).
    void add(uint32_t n, bool bought) override;
    // n > 0 ends it.
    void use(uint32_t n) override;
    int32_t effect(float& factor, uint32_t& defaultAmount) override;
    // The larger of the two counters.
    uint32_t expiry() const;
};

class CommodityFrameDotted : public CommodityFrame {
  public:
    CommodityFrameDotted() : CommodityFrame("initgame_params_nonpaired") {}
};

class CommodityFrameGray : public CommodityFrame {
  public:
    CommodityFrameGray() : CommodityFrame("initgame_params_final") {}
};

class CommodityLuck : public CommodityFrame {
  public:
    CommodityLuck() : CommodityFrame("initgame_params_luck") {}
    int32_t effect(float& factor, uint32_t& defaultAmount) override;
};

class BonusPack;

// The random bonus pack: no counter; a grant draws a pack and hands it to the reward box.
class CommodityBonuspack : public Commodity {
  public:
    uint32_t count() override { return 0; }
    void add(uint32_t n, bool bought) override;
    void use(uint32_t) override {}
    int32_t effect(float& factor, uint32_t& defaultAmount) override;
    uint32_t freeCount() const override { return 0; }
    uint32_t boughtCount() const override { return 0; }
    // The pack drawn last, looked up again by name; null when none was drawn or it has gone.
    const BonusPack* lastPack() const;

  private:
    std::string lastPack_;
};
