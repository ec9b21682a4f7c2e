#pragma once

#include <cstdint>
#include <string>

#include "foundation/EventDispatcher.h"
#include "ui/dialogs/Dialog.h"
#include "ui/widgets/Widget.h"

class Commodity;
class JMessageBox;
class JsonDocument;

// Sells one good for mana in place: a request event (named by the "event" attribute) carries the
// good and quantity as JSON; the player confirms in a box with the price, or is offered the bank
// when mana is short.
class MiniShop : public Widget, public EventListener, public DialogDelegate {
  public:
    enum Tag { kBuyTag = 1, kBankTag = 2 };

    ~MiniShop() override;
    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    bool onEvent(Event* event) override;
    void onRequest(const JsonDocument& request);
    void onDialogResult(Dialog* dialog, DialogTag tag) override;

    // The mana a request costs: the good's price for a quantity of 0, else the price per unit of
    // the good's amount times the quantity. False when there is no price per unit (an amount of 0
    // or below with a quantity).
    static bool requestCost(uint32_t unitPrice, int32_t amountField, uint32_t quantity, uint32_t& cost);

    const std::string& eventName() const { return eventName_; }
    const std::string& goodName() const { return goodName_; }
    uint32_t quantity() const { return quantity_; }

  private:
    std::string eventName_;
    std::string goodName_;
    uint32_t quantity_ = 0;
    JMessageBox* box_ = nullptr;
};
