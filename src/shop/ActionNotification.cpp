/*
 * Offers a sale in a message box and carries out the purchase if the player accepts. postSale
 * records the sale in action_ and hands the shop or bank box to the host with this object as its
 * listener; onDialogShow then fills the labels and pictures, and onDialogResult buys. A shop sale
 * is paid in mana here, from the price fillShopSale stored in action_; a bank sale is passed on as
 * a command. The two boxes are made once and reused, so filling one also replaces or hides parts
 * of the previous sale.
 */
#include "shop/ActionNotification.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <limits>

#include "foundation/CommandDispatcher.h"
#include "foundation/Config.h"
#include "foundation/EventNames.h"
#include "foundation/JsonDocument.h"
#include "foundation/XmlValues.h"
#include "graphics/ImageManager.h"
#include "kit/ofUtils.h"
#include "shop/BonusPack.h"
#include "shop/Commodities.h"
#include "shop/Commodity.h"
#include "shop/InAppManager.h"
#include "shop/InAppWidgets.h"
#include "shop/Prices.h"
#include "ui/UiHost.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Label.h"

namespace {

// The pattern has to hold exactly one conversion for a long long. The longest value takes 20
// characters, which fits the 48 with the short patterns used here.
std::string format(const char* pattern, long long value) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

void setLabel(Widget* root, const char* name, const std::string& text) {
    if (root == nullptr) return;
    if (auto* label = dynamic_cast<Label*>(root->findChild(name, true))) label->setText(false, text);
}

void showWidget(Widget* widget, bool visible) {
    if (widget != nullptr) widget->setVisible(visible);
}

Commodities* goodsOf(InAppManager* manager) {
    return manager != nullptr ? manager->goods() : nullptr;
}

Commodity* findGood(const std::string& name) {
    return dynamic_cast<Commodity*>(uiHost().findCommodity(name));
}

}  // namespace

ActionNotification::ActionNotification() {
    setName(kName);
    bankBox_ = std::make_unique<JMessageBox>(kBankLayout);
    shopBox_ = std::make_unique<JMessageBox>(kShopLayout);
    std::string text;
    if (uiHost().readDataFile(uiHost().getResourcePath(kPicturesFile), text)) {
        auto document = std::make_unique<TiXmlDocument>();
        // Kept only when it parsed and has a root element. refresh and productPicture rely on
        // this: a null pointer means no subscription and no product pictures.
        if (parseXmlDocument(document.get(), text) && document->RootElement() != nullptr)
            productPictures_ = std::move(document);
    }
}

ActionNotification::~ActionNotification() {
    EventDispatcher::instance()->removeListenerFromAll(this);
}

ActionNotification* ActionNotification::create(Widget* screen) {
    if (screen == nullptr) return nullptr;
    // One notification per screen: a second call returns the first one. If the name belongs to a
    // widget of another type, nothing is created and the result is null.
    if (auto* existing = dynamic_cast<ActionNotification*>(screen->findChild(kName, true))) return existing;
    if (screen->findChild(kName, true) != nullptr) return nullptr;
    auto* widget = new ActionNotification();
    widget->setOwned(true);
    screen->addChild(widget, 0, true);
    return widget;
}

void ActionNotification::refresh() {
    Widget::refresh();
    showRequested_ = false;
    if (productPictures_) EventDispatcher::instance()->addListener(event_names::kEShowAction, this);
}

void ActionNotification::loadOwnResources(bool deferred) {
    // Show requests are ignored from here until refresh subscribes again.
    EventDispatcher::instance()->removeListenerFromAll(this);
    Widget::loadOwnResources(deferred);
}

bool ActionNotification::onEvent(Event* event) {
    if (event->name == event_names::kEShowAction) showRequested_ = true;
    return false;
}

bool ActionNotification::postSale(int32_t kind, const std::string& name, const std::string& json) {
    // A kind other than 1 and 2 is turned down before action_ is touched, so the sale recorded
    // earlier stays.
    JMessageBox* box = kind == 1 ? shopBox_.get() : kind == 2 ? bankBox_.get() : nullptr;
    if (box == nullptr) return false;
    // action_ must be complete before the box is handed over, since onDialogShow reads it. The
    // price stays 0 until fillShopSale works it out.
    action_.kind = kind;
    action_.name = name;
    action_.json = std::make_unique<JsonDocument>(json);
    action_.price = 0;
    return uiHost().fillMessageBox(box, this, kind, "", kBuyText, kLaterText) != nullptr;
}

void ActionNotification::onDialogShow(Dialog* dialog, DialogTag) {
    if (action_.kind == 1) fillShopSale(dialog);
    else if (action_.kind == 2) fillBankSale(dialog);
}

void ActionNotification::onDialogResult(Dialog* dialog, DialogTag) {
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    // Only the left button buys; with another result the sale ends without effect.
    if (box == nullptr || box->getResult() != JMessageBox::kLeft) return;
    if (action_.kind == 1) {
        buyGood();
    } else if (action_.kind == 2) {
        CommandDispatcher::instance()->send(Command("buy_energy", {action_.name}, ""));
    }
}

void ActionNotification::setPicture(Widget* widget, const std::string& picture) {
    if (widget == nullptr || picture.empty()) return;
    // The box is reused, so the last sale's image has to go first or the pictures would pile up.
    // The new one takes the same name, "img", which lets the next call find it.
    if (Widget* old = widget->findChild("img", true)) {
        if (Widget* parent = old->getParent()) {
            old->setOwned(true);
            parent->removeChild(old);
        }
    }
    auto* image = new JImage("img");
    ImageManager* images = uiHost().getImageManager();
    if (images != nullptr) image->setImage(images->getImage(picture));
    image->setOwned(true);
    image->refresh();
    widget->addChild(image, 0, true);
}

int32_t ActionNotification::scaledPrice(const InAppStoreRecord* base, const InAppStoreRecord* item) {
    // The :: is needed: without it the member would call itself without end.
    return ::scaledPrice(base, item);
}

// The sign of the discount is ignored and anything beyond 100 counts as 100. A price of 80 with
// -25 gives 80 - 20 = 60; 99 with 10 gives 89.1, cut to 89.
uint32_t ActionNotification::discountedPrice(uint32_t price, int32_t discount) {
    const int64_t d = std::min<int64_t>(100, std::llabs(static_cast<long long>(discount)));
    // price - price / 100 x d, truncated toward zero.
    const double off = static_cast<double>(price) / 100.0 * static_cast<double>(d);
    const double result = static_cast<double>(price) - off;
    return result <= 0.0 ? 0u : static_cast<uint32_t>(result);
}

std::string ActionNotification::productPicture(const std::string& productKey) const {
    if (!productPictures_ || productKey.empty()) return std::string();
    // The product key is the element's name under the root. An unknown key gives an empty text,
    // which makes setPicture leave the widget alone.
    const TiXmlElement* product = productPictures_->RootElement()->FirstChildElement(productKey.c_str());
    return product != nullptr ? getXmlText(product->FirstChildElement("icon")) : std::string();
}

void ActionNotification::fillShopSale(Widget* dialog) {
    if (dialog == nullptr || !action_.json || action_.json->isEmpty() || !shopBox_) return;
    Commodity* good = findGood(action_.name);
    if (good == nullptr) return;
    if (Widget* icon = dialog->findChild("icon", true)) {
        setPicture(icon, good->getIconBig());
        if (auto* qty = dynamic_cast<Label*>(icon->findChild("qty", true))) {
            qty->setText(false, format("+%lld", good->getAmount()));
            qty->setVisible(good->getAmount() != 0);
        }
    }
    Config* config = uiHost().getConfigStore();
    const uint32_t price = config != nullptr && !good->getPriceKey().empty() ? readPriceSetting(*config, good->getPriceKey()) : 0;
    const int32_t d = action_.json->find(action_.name).asInt();
    const uint32_t newPrice = discountedPrice(price, d);
    // What the player sees is what a purchase charges.
    action_.price = newPrice;
    // The lower bound keeps std::abs from overflowing on the smallest int32_t, which has no
    // positive counterpart. Both 25 and -25 show as "-25%".
    const int32_t shown = std::min(100, std::abs(std::max(d, -std::numeric_limits<int32_t>::max())));
    setLabel(dialog, "price", format("%lld", price));
    setLabel(dialog, "discount_shadow", format("%lld", newPrice));
    setLabel(dialog, "discount", format("%lld", newPrice));
    setLabel(dialog, "discount_percent_shadow", format("%lld%%", -shown));
    setLabel(dialog, "discount_percent", format("%lld%%", -shown));
}

void ActionNotification::fillBankSale(Widget* dialog) {
    if (dialog == nullptr || !action_.json || action_.json->isEmpty()) return;
    InAppManager* manager = currentInAppManager();
    Commodities* goods = goodsOf(manager);
    Widget* slots[2] = {dialog->findChild("slot_0", true), dialog->findChild("slot_1", true)};
    // Hidden first, so that slots filled for an earlier sale don't show when this pack has fewer
    // items or none.
    for (Widget* slot : slots) showWidget(slot, false);
    if (goods != nullptr) {
        const std::string bonus = action_.json->find("bonus").asString();
        if (const BonusPack* pack = bonus.empty() ? nullptr : goods->findBonusPack(bonus)) {
            for (size_t i = 0; i < pack->items.size() && i < 2; ++i) {
                Widget* slot = slots[i];
                if (slot == nullptr) continue;
                const BonusPackItem& item = pack->items[i];
                slot->setVisible(true);
                if (item.commodity != nullptr) setPicture(slot, item.commodity->getIcon());
                if (auto* qty = dynamic_cast<Label*>(slot->findChild("qty", false))) {
                    qty->setText(false, format("%lld", item.amount));
                    qty->setVisible(item.showAmount);
                }
            }
        }
        // A second pack, named by "what", supplies the mana number from its first item.
        const std::string what = action_.json->find("what").asString();
        const BonusPack* manaPack = what.empty() ? nullptr : goods->findBonusPack(what);
        if (manaPack != nullptr && !manaPack->items.empty())
            setLabel(dialog, "mana", format("%lld", manaPack->items.front().amount));
    }
    // Needs only the picture list, so it comes before the return for a missing manager.
    setPicture(dialog->findChild("bag", true), productPicture(action_.name));
    if (manager == nullptr) return;
    InAppStoreRecord base;
    InAppStoreRecord item;
    const bool hasBase = manager->findStoreRecord(manager->defaultProductId(), base);
    const bool hasItem = manager->findStoreRecord(action_.json->find("id").asString(), item);
    const int32_t scaled = scaledPrice(hasBase ? &base : nullptr, hasItem ? &item : nullptr);
    if (hasItem) {
        PriceFormat priceFormat = parsePriceFormat(item.price);
        setLabel(dialog, "old_price",
                 scaled > 0 ? priceLocalization().formatPrice(priceFormat, static_cast<uint32_t>(scaled)) : std::string("---"));
        setLabel(dialog, "new_price_shadow", item.price);
        setLabel(dialog, "new_price", item.price);
    } else {
        setLabel(dialog, "old_price", "---");
    }
    // Without a usable old price its label and the line are hidden, so the "---" isn't seen.
    showWidget(dialog->findChild("old_price", true), scaled > 0);
    showWidget(dialog->findChild("line", true), scaled > 0);
}

void ActionNotification::buyGood() {
    Commodity* mana = findGood("mana");
    Commodity* good = findGood(action_.name);
    if (mana == nullptr || good == nullptr) return;
    float factor = 1.0f;
    uint32_t defaultAmount = 0;
    good->effect(factor, defaultAmount);
    const double charge = static_cast<double>(action_.price) * static_cast<double>(factor);
    // Tested before anything changes: with 59 mana and a charge of 60, neither count moves. It
    // also keeps a negative value from the cast below.
    if (charge < 0.0 || charge > static_cast<double>(mana->count())) return;
    // Fractions are dropped in the player's favour: 25 at a factor of 0.5 is 12.5 and costs 12.
    const uint32_t cost = static_cast<uint32_t>(charge);
    // A good without a positive amount of its own is added in defaultAmount, which effect may have
    // set.
    const uint32_t amount = good->getAmount() > 0 ? static_cast<uint32_t>(good->getAmount()) : defaultAmount;
    good->add(amount, true);
    mana->use(cost);
}
