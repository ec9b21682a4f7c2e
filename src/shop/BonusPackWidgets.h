#pragma once

#include <cstdint>
#include <string>

#include "ui/widgets/Widget.h"

class BonusPack;
class Commodity;

// One good with an amount: the good's icon in "img", the amount in "amount".
class CommodityWidget : public Widget {
  public:
    void setCommodity(Commodity* good, int32_t amount) {
        good_ = good;
        amount_ = amount;
    }
    Commodity* getCommodity() const { return good_; }
    int32_t getAmount() const { return amount_; }
    // Shows the icon (from the image manager) and the amount written as an unsigned number.
    void showCommodity();
    // Gives the icon back and forgets the good, then releases as every widget does.
    void unloadResources() override;

  private:
    Commodity* good_ = nullptr;
    int32_t amount_ = 0;
    // The icon this widget holds a reference of; empty when none.
    std::string heldIcon_;
};

// The container that layouts use for a pack: "small" for one item, "big" for several, "x2box".
class BonusPackWidget : public Widget {
  public:
    // The other modes' call: fillBonusPackWidget on this container.
    void showPack(const BonusPack* pack, bool hideWhenEmpty);
};

// The CommodityWidget of that name in the container's subtree, or null.
CommodityWidget* findCommodityWidget(Widget* container, const std::string& name);
// The target's "mana": a CommodityWidget shows mana with the amount, a Label "+amount".
void fillManaChild(Widget* target, int32_t amount);
// Shows the doubled mana: the container by the flag, "x2box" shown, "small" and "big" hidden,
// "+amount" in "x2mana".
void showDoubleMana(Widget* container, bool visible, int32_t amount);
// Shows what the pack gives: its text, its mana and up to two more goods.
void fillBonusPackWidget(Widget* container, const BonusPack* pack, bool hideWhenEmpty);
