/*
 * Turns a JSON request into a purchase in two stages. onRequest() prices the good, remembers its
 * name and quantity and opens either a buy box or a bank box; the tag given to the box tells
 * onDialogResult() which one was answered. Only a confirmed buy box moves mana and goods. Both
 * stages price through requestCost(), so the same rounding applies to the price shown and the
 * price charged.
 */
#include "shop/MiniShop.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "foundation/CommandDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "foundation/XmlValues.h"
#include "kit/ofUtils.h"
#include "shop/Commodity.h"
#include "shop/CommodityWidgets.h"
#include "ui/UiHost.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/layouts/Layout.h"

namespace {

constexpr char kSlotMachine[] = "SlotMachine";

// A whole number of a JSON member: integers as they are, floating-point numbers truncated toward
// zero; 0 for any other kind. Kept within 0 .. 2^32 - 1.
uint32_t quantityOf(const JsonNode& node) {
    if (node.isNull()) return 0;
    double value = 0.0;
    if (node.node()->kind == JsonKind::Int) value = node.node()->value.intValue;
    else if (node.node()->kind == JsonKind::Float) value = std::trunc(node.node()->value.floatValue);
    // Written as a negated test so that NaN also ends as 0, along with negatives. The upper bound
    // is checked before the cast, since converting an out-of-range double to an unsigned integer
    // is undefined.
    if (!(value > 0.0)) return 0;
    return value >= 4294967295.0 ? UINT32_MAX : static_cast<uint32_t>(value);
}

}  // namespace

MiniShop::~MiniShop() {
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
}

void MiniShop::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    eventName_ = getXmlString(element, "event", "");
}

void MiniShop::refresh() {
    Widget::refresh();
    if (!eventName_.empty()) EventDispatcher::instance()->addListener(eventName_, this);
}

bool MiniShop::onEvent(Event* event) {
    if (event == nullptr || eventName_.empty() || event->name != eventName_) return false;
    // Only a JSON event carries a request.
    auto* json = dynamic_cast<JEvent*>(event);
    if (json != nullptr && json->document() != nullptr) onRequest(*json->document());
    return false;
}

bool MiniShop::requestCost(uint32_t unitPrice, int32_t amountField, uint32_t quantity, uint32_t& cost) {
    if (quantity == 0) {
        cost = unitPrice;
        return true;
    }
    if (amountField <= 0) return false;
    // The division truncates before multiplying: a price of 100 for 3 units makes 33 each, so 6
    // units cost 198, not 200. The product is formed in 64 bits and capped, so a huge quantity
    // cannot wrap to a small cost.
    const uint64_t perUnit = unitPrice / static_cast<uint32_t>(amountField);
    const uint64_t total = perUnit * quantity;
    cost = total > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(total);
    return true;
}

void MiniShop::onRequest(const JsonDocument& request) {
    if (request.isEmpty() || request.root()->kind != JsonKind::Object) return;
    const std::string name = request.find("commodity").asString();
    Commodity* good = findGood(name);
    Commodity* mana = findGood("mana");
    if (good == nullptr || mana == nullptr) return;
    const uint32_t quantity = quantityOf(request.find("qty"));
    uint32_t cost = 0;
    if (!requestCost(good->getPrice(), good->getAmount(), quantity, cost)) {
        ofLog(OF_LOG_ERROR, "mini shop: refused a request for %s: the good has no amount to price a quantity by",
              name.c_str());
        return;
    }
    // Stored only once the request has been priced, so a refused one leaves the previous values
    // alone. The dialog's answer reads them later.
    goodName_ = name;
    quantity_ = quantity;
    const JsonNode msg = request.find("msg");
    const std::string message = msg.isNull() ? good->getLongDesc() : msg.asString();
    UiHost& host = uiHost();
    // Both sides are compared as doubles, so differing integer types cannot skew the result. A
    // balance equal to the cost is enough.
    if (static_cast<double>(cost) <= static_cast<double>(mana->count())) {
        box_ = host.showMessageBox(this, kBuyTag, message, "SHOP_SCR_BUY", "MESSAGEBOX_CANCEL");
        if (box_ != nullptr) box_->setPrice(std::to_string(cost));
    } else if (host.queryDevice("hasInAppSupport") == "true") {
        box_ = host.showMessageBox(this, kBankTag, "ENOUGH_MANA", "MESSAGEBOX_YES", "MESSAGEBOX_NO");
    } else {
        box_ = host.showMessageBox(this, kBankTag, "SHOP_NO_MANA", "MESSAGEBOX_YES", "");
    }
}

void MiniShop::onDialogResult(Dialog* dialog, DialogTag tag) {
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    if (box == nullptr || box->getResult() != JMessageBox::kLeft) return;
    if (tag == kBankTag) {
        CommandDispatcher::instance()->send(Command("show_bank", {"crossfade"}, ""));
        return;
    }
    if (tag != kBuyTag) return;
    // The goods are looked up again by name and the cost worked out anew, because time has passed
    // since the box opened; no pointer or price is carried over from the request.
    Commodity* good = findGood(goodName_);
    Commodity* mana = findGood("mana");
    if (good == nullptr || mana == nullptr) return;
    uint32_t cost = 0;
    if (!requestCost(good->getPrice(), good->getAmount(), quantity_, cost)) return;
    // Quantity 0 means one whole pack, so the good's own amount is granted; a negative amount
    // counts as 0 instead of wrapping to a huge number.
    const uint32_t amount = quantity_ != 0 ? quantity_ : static_cast<uint32_t>(std::max(good->getAmount(), 0));
    mana->use(cost);
    good->add(amount, false);
    Layout* current = uiHost().getCurrentLayout();
    if (current != nullptr && current->getRegistryName() == kSlotMachine && goodName_ == "luck") {
        const std::string json =
            "{\"money\":" + std::to_string(good->getPrice()) + ",\"operation\":\"-\"}";
        JEvent money(event_names::kESmChangedMoney, json, this);
        EventDispatcher::instance()->dispatch(&money);
    }
}
