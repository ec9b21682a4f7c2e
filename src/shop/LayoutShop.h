#pragma once

#include <string>

#include "foundation/EventDispatcher.h"
#include "ui/effects/EffectorChain.h"
#include "ui/layouts/Layout.h"

class Label;
class PriceTag;

// The shop screen: keeps the mana read-out current, places it after its caption, flies a bought
// good's icon into the status bar (one flight after another) and announces configured discounts
// once. The items do the buying.
class LayoutShop : public Layout, public EventListener {
  public:
    static constexpr char kAnnouncedKey[] = "price_shop_discounts_announced";
    static constexpr char kDiscountsKey[] = "price_shop_discounts";
    // The sideways bend of a flight to the repetition refusal, in design units.
    static constexpr float kSideOffset = 100.0f;

    ~LayoutShop() override;
    void refresh() override;
    void unloadResources() override;
    void update(double& dt) override;
    void updateLayout() override;
    bool onEvent(Event* event) override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;

    void playItemFlight(const std::string& name);
    // Where the amount goes: 5 units right of the end of a caption's centred text.
    static float amountX(const ofRectangle& caption, float textWidth);

    const EffectorChain& flights() const { return flights_; }
    PriceTag* manaTag() const { return manaTag_; }
    Label* manaCaption() const { return manaCaption_; }

  private:
    Label* manaCaption_ = nullptr;
    PriceTag* manaTag_ = nullptr;
    EffectorChain flights_;
};

// Shows exactly one of its extra panels, chosen by "social_net_additional_commodity".
class AdditionalControll : public Widget {
  public:
    void refresh() override;
    void showExtraPanel();
};
