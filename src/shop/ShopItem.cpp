/*
 * Sells one good of the shop for mana. load reads texts, price, discount and quantity from the
 * layout element, the good and the configuration; refresh then finds the good, the mana and the
 * buttons by name. From there update calls updateState on each frame, which turns one amounts
 * reading into the visible button and the price labels. A click opens a message box with this item
 * as its delegate, and onDialogResult takes a new reading to decide between buy and sell. The good
 * and button pointers are borrowed and stay null until refresh has run, so the methods test them
 * first.
 */
#include "shop/ShopItem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/CommandDispatcher.h"
#include "foundation/Config.h"
#include "foundation/EventNames.h"
#include "foundation/JsonDocument.h"
#include "foundation/Localization.h"
#include "foundation/SimpleMessageQueue.h"
#include "foundation/TextTemplate.h"
#include "foundation/XmlValues.h"
#include "graphics/ImageLoaderThread.h"
#include "graphics/ImageManager.h"
#include "shop/BonusPack.h"
#include "shop/Commodities.h"
#include "shop/Commodity.h"
#include "shop/CommodityWidgets.h"
#include "shop/InAppManager.h"
#include "sound/SoundManager.h"
#include "ui/UiHost.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/effects/ActionLeaves.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ParticleWidget.h"

namespace {

constexpr char kDiscountsKey[] = "price_shop_discounts";
constexpr char kUnlimitedKey[] = "mana_unlimited_purchased";
constexpr char kDiscountState[] = "discount";
constexpr double kBlinkMs = 700.0;
constexpr double kParticleMs = 100.0;
constexpr int kParticleZ = 2010;

Config* config() {
    return uiHost().getConfigStore();
}

// With no configuration store the mana counts as limited, so a purchase has to be paid for.
bool unlimitedMana() {
    Config* store = config();
    return store != nullptr && store->getBool(kUnlimitedKey);
}

// Without a localization table the key itself is returned, so the caller gets text it can show.
std::string localised(const std::string& key) {
    return gLocalization != nullptr ? gLocalization->getText(key) : key;
}

// Does nothing when the layout has no such child or the child is not a Label, so a layout may
// leave out labels. The root itself must not be null. Pass isKey as true for a localization key
// and false for finished text such as a number.
void setLabel(Widget* root, const char* name, bool isKey, const std::string& text) {
    if (auto* label = dynamic_cast<Label*>(root->findChild(name, true))) label->setText(isKey, text);
}

void show(Widget* widget, bool visible) {
    if (widget != nullptr) widget->setVisible(visible);
}

// Five blinks over the effect's time.
float blinkCurve(float t) {
    // The absolute value folds the sine's negative halves up: the curve peaks at t = 0.1, 0.3,
    // 0.5, 0.7 and 0.9 and is 0 at both ends and between the peaks.
    return static_cast<float>(std::fabs(std::sin(5.0 * std::numbers::pi * t)));
}

template <typename T>
void post(const char* name, const void* sender, T* payload) {
    EventDispatcher::instance()->post(name, sender, payload);
}

}  // namespace

ShopItem::~ShopItem() = default;

// The text is an object from good name to percentage: with {"hint1": -25} the good "hint1" gives
// -25. A fraction loses its decimals towards zero, so -12.7 gives -12. A positive value is clamped
// to 0, so an entry can't raise a price, and a string or other kind counts as no discount.
int32_t ShopItem::configuredDiscount(const std::string& json, const std::string& good) {
    if (json.empty()) return 0;
    JsonDocument document(json);
    if (document.root() == nullptr || document.root()->kind != JsonKind::Object) return 0;
    const JsonNode entry = document.find(good);
    if (entry.isNull()) return 0;
    double value = 0.0;
    if (entry.node()->kind == JsonKind::Int) value = entry.node()->value.intValue;
    else if (entry.node()->kind == JsonKind::Float) value = std::trunc(entry.node()->value.floatValue);
    else return 0;
    // A non-finite value has to go before the cast, because converting it to an integer is
    // undefined.
    if (!std::isfinite(value)) return 0;
    return static_cast<int32_t>(std::clamp(value, -100.0, 0.0));
}

// Adds the negative share to the price and drops the fraction: 150 at -25 gives -37.5 + 150 =
// 112.5, so 112, and -100 gives 0. The price passes through float, so above 16777216 a discounted
// price may be rounded to the nearest float; with discount 0 it is returned untouched.
uint32_t ShopItem::discountedPrice(uint32_t price, int32_t discount) {
    const int32_t d = std::clamp(discount, -100, 0);
    if (d == 0) return price;
    const double p = static_cast<float>(price);
    const double q = static_cast<double>(d) / 100.0;
    const double product = q * p;
    const double sum = product + p;
    if (!(sum > 0.0)) return 0;
    if (sum >= 4294967295.0) return UINT32_MAX;
    return static_cast<uint32_t>(sum);
}

uint32_t ShopItem::scaled(uint32_t price, float factor) {
    const double value = static_cast<double>(price) * static_cast<double>(factor);
    // Written as a negated comparison so that a NaN product ends here too. 75 x 0.5 is 37.5 and
    // returns 37; anything past the unsigned range is held at its maximum, as the cast would be
    // undefined there.
    if (!(value > 0.0)) return 0;
    if (value >= 4294967295.0) return UINT32_MAX;
    return static_cast<uint32_t>(value);
}

// The good is looked up first because it supplies the defaults for attributes the element leaves
// out. An item whose good is unknown still loads, with empty texts, price 0 and the element's own
// quantity.
void ShopItem::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    goodName_ = getXmlString(element, "commodity", goodName_);
    Commodity* good = findGood(goodName_);

    image_ = getXmlString(element, "image", good != nullptr ? good->getIcon() : image_);
    // A bare file name is taken from the shop's folder: "hint.png" becomes "/shop/hint.png". A
    // name with a slash or backslash is already a path and stays as it is.
    if (!image_.empty() && image_.find('/') == std::string::npos && image_.find('\\') == std::string::npos)
        image_ = "/shop/" + image_;

    // The title has no default from the good: without the attribute the label keeps what the
    // layout gave it.
    const std::string title = getXmlString(element, "title", "");
    if (!title.empty()) setLabel(this, "title", true, title);
    const std::string desc = getXmlString(element, "desc", good != nullptr ? good->getShortDesc() : "");
    if (!desc.empty()) setLabel(this, "description", true, desc);

    Config* store = config();
    // The attribute holds the name of a configuration key, not a number. A missing store or an
    // empty key gives price 0.
    const std::string priceKey = getXmlString(element, "price", good != nullptr ? good->getPriceKey() : "");
    price_ = store != nullptr && !priceKey.empty() ? store->getUInt(priceKey) : 0;

    InAppManager* manager = currentInAppManager();
    const int32_t offer = manager != nullptr ? std::clamp(manager->offers().getShopDiscount(goodName_), -100, 0) : 0;
    const int32_t configured = configuredDiscount(store != nullptr ? store->getString(kDiscountsKey) : "", goodName_);
    // Both discounts are 0 or negative, so the minimum is the deeper one and they are not added
    // up: -20 configured and -30 on offer give -30.
    const int32_t d = std::min(configured, offer);
    if (d != 0) {
        fullPrice_ = price_;
        price_ = discountedPrice(price_, d);
    } else {
        // A full price of 0 means "no discount" to updateState, so it must be reset when an item
        // is loaded again without one.
        fullPrice_ = 0;
    }

    // The quantity comes from the first source that has one: the bonus pack named like the good,
    // then the "qty" attribute, then the good's own amount. If all give 0, the label is left alone
    // and amounts uses the default amount reported by the good's effect.
    quantity_ = 0;
    if (good != nullptr && good->registry() != nullptr)
        if (const BonusPack* pack = good->registry()->findBonusPack(goodName_)) quantity_ = pack->getAmount(goodName_);
    if (quantity_ == 0) quantity_ = getXmlInt(element, "qty", good != nullptr ? good->getAmount() : 0);
    if (quantity_ != 0) setLabel(this, "qty", false, formatTemplate("+%d", {quantity_}));

    buyMessage_ = getXmlString(element, "buy_message", "");
    sellMessage_ = getXmlString(element, "sell_message", "");
    boughtMessage_ = getXmlString(element, "bought_message", "");
    longDesc_ = getXmlString(element, "longdesc", good != nullptr ? good->getLongDesc() : "");
    buySound_ = getXmlString(element, "sfx_buy", "hint_buy");
}

// Looks up good, mana and buttons again and makes this item the buttons' delegate; without that
// call a button's clicks would not reach buttonClicked.
void ShopItem::refresh() {
    Widget::refresh();
    good_ = findGood(goodName_);
    mana_ = findGood("mana");
    if (good_ != nullptr) {
        buyButton_ = dynamic_cast<JButton*>(findChild("buy", true));
        sellButton_ = dynamic_cast<JButton*>(findChild("sell", true));
        timerButton_ = dynamic_cast<JButton*>(findChild("timer", true));
        disabledButton_ = dynamic_cast<JButton*>(findChild("disabled", true));
        iconButton_ = dynamic_cast<JButton*>(findChild("icon", true));
        glow_ = dynamic_cast<JImage*>(findChild("glow", true));
        for (JButton* button : {buyButton_, sellButton_, timerButton_, disabledButton_, iconButton_})
            if (button != nullptr) button->setDelegate(this);
    }
    // Must come before the message is read, since showInfo chooses its box by which button is
    // visible.
    updateState();
    if (good_ == nullptr) return;
    SimpleMessageQueue& board = uiHost().getMessageBoard();
    // Another part of the program can ask for the info box by leaving {"cmd": "show_icon"} under
    // the item's slot, for example "shop_item_hint1". The message is popped whatever its command
    // is.
    const std::string slot = kMessagePrefix + goodName_;
    if (!board.hasMessage(slot)) return;
    JsonDocument message(board.popMessage(slot));
    if (message.find("cmd").asString() == "show_icon") showInfo();
}

// Sets the same picture on both widgets; null takes it off them again before unloadOwnResources
// releases it.
void ShopItem::showPicture(ScalingImage* picture) {
    // The button keeps a picture set from code as its normal look; the copy shows it as it is.
    if (auto* icon = dynamic_cast<JButton*>(findChild("icon", true))) icon->setImage(picture);
    if (auto* copy = dynamic_cast<JImage*>(findChild("anim_icon", true))) copy->setImage(picture);
}

void ShopItem::loadOwnResources(bool deferred) {
    ImageManager* images = uiHost().getImageManager();
    // The test of picture_ keeps repeated loads down to one getImage, matched by the one
    // releaseImage in unloadOwnResources.
    if (images == nullptr || image_.empty() || picture_ != nullptr) return;
    if (deferred) {
        // A deferred load only queues the file. picture_ stays null, so a later call that is not
        // deferred still fetches the picture and shows it.
        if (ImageLoaderThread* loader = images->getLoader()) loader->requestLoad(image_);
        return;
    }
    picture_ = images->getImage(image_);
    showPicture(picture_);
}

void ShopItem::unloadOwnResources() {
    if (picture_ == nullptr) return;
    // The widgets let go of the picture before it is released, so neither is left drawing an image
    // that may be gone.
    showPicture(nullptr);
    if (ImageManager* images = uiHost().getImageManager()) images->releaseImage(image_);
    picture_ = nullptr;
}

void ShopItem::update(double& dt) {
    Widget::update(dt);
    updateState();
    // The effects get a copy of the step, so whatever they do to it doesn't reach the caller's dt.
    double step = dt;
    effects_.update(step);
}

// Takes one consistent reading of the good: its state, the price factor of that state, the cost,
// the amount granted and whether the mana suffices. With price 200 and a factor of 0.5 the cost is
// 100. Without a good the state stays -1, which matches no State value.
ShopItem::Amounts ShopItem::amounts() const {
    Amounts a;
    if (good_ == nullptr) return a;
    uint32_t defaultAmount = 0;
    a.state = good_->effect(a.factor, defaultAmount);
    a.cost = scaled(price_, a.factor);
    a.amount = quantity_ > 0 ? static_cast<uint32_t>(quantity_) : defaultAmount;
    a.enough = (mana_ != nullptr && mana_->count() >= price_) || unlimitedMana();
    return a;
}

// Shows one state button and hides the others. A buyable good gets "buy" when the mana suffices
// and "disabled" when it doesn't; a state outside the enum shows none of them.
void ShopItem::updateState() {
    if (good_ == nullptr || mana_ == nullptr) return;
    const Amounts a = amounts();
    show(buyButton_, a.state == kBuyable && a.enough);
    show(sellButton_, a.state == kInForce);
    show(timerButton_, a.state == kOwned);
    show(disabledButton_, (a.state == kBuyable && !a.enough) || a.state == kUnavailable);

    JButton* current = nullptr;
    switch (a.state) {
        case kBuyable: current = a.enough ? buyButton_ : disabledButton_; break;
        case kInForce: current = sellButton_; break;
        case kOwned: current = timerButton_; break;
        case kUnavailable: current = disabledButton_; break;
        default: break;
    }
    // Reached with an unknown state or a layout lacking the button; the price labels then keep
    // their last look.
    if (current == nullptr) return;

    // For a good in force the cost is what selling it pays back, so the plain price label is used
    // even while a discount runs.
    const bool showDiscount = fullPrice_ != 0 && a.state != kInForce;
    Widget* discount = findChild("discount", true);
    show(discount, showDiscount);
    auto* price = dynamic_cast<Label*>(findChild("price", true));
    show(price, fullPrice_ == 0 || a.state == kInForce);
    if (showDiscount) {
        // updateState runs on each frame, so this event repeats for as long as the discount is
        // shown, and listeners have to cope with that.
        post(event_names::kEShopDiscount, this, &goodName_);
        // A button without a picture for the discount state keeps its present state.
        if (current->findStateImage(kDiscountState) != nullptr) current->setState(kDiscountState);
        if (discount != nullptr) {
            setLabel(discount, "d_price", false, std::to_string(scaled(price_, a.factor)));
            setLabel(discount, "d_old_price", false, std::to_string(scaled(fullPrice_, a.factor)));
        }
    } else {
        current->setState("");
        if (price != nullptr) price->setText(false, std::to_string(scaled(price_, a.factor)));
    }
    show(glow_, a.state == kInForce || a.state == kOwned);
}

std::string ShopItem::buyMessage() const {
    if (good_ == nullptr) return buyMessage_;
    const std::string title = localised(good_->getTitle());
    const std::string message = localised(buyMessage_);
    // With either text empty the raw key is returned in place of a half-filled sentence. Otherwise
    // "Buy %s?" and the title "Hint" give "Buy Hint?".
    if (title.empty() || message.empty()) return buyMessage_;
    return formatTemplate(message, {title});
}

void ShopItem::showBox(const std::string& message, const std::string& first, const std::string& second,
                       bool withPrice) {
    // An empty message means no box at all, so an item without a "sell_message" shows nothing when
    // "sell" is clicked.
    if (message.empty() || good_ == nullptr) return;
    JMessageBox* box = uiHost().showMessageBox(this, 0, message, first, second);
    if (box != nullptr && withPrice) box->setPrice(std::to_string(amounts().cost));
}

// Offers the same action as the visible button, so a yes here ends in onDialogResult just like a
// click on "buy" or "sell".
void ShopItem::showInfo() {
    const std::string text = boughtMessage_.empty() ? longDesc_ : boughtMessage_;
    if (buyButton_ != nullptr && buyButton_->isVisible()) showBox(text, "SHOP_SCR_BUY", "DISMISS", true);
    else if (sellButton_ != nullptr && sellButton_->isVisible()) showBox(text, "SHOP_SCR_SELL", "DISMISS", true);
    else showBox(text, "DISMISS", "", false);
}

void ShopItem::buttonClicked(JButton* button) {
    if (button == nullptr) return;
    const std::string& name = button->getName();
    if (name == "buy") {
        const std::string message = buyMessage();
        post(event_names::kEventShopItemClick, this, &goodName_);
        showBox(message, "MESSAGEBOX_YES", "MESSAGEBOX_NO", true);
    } else if (name == "sell") {
        showBox(sellMessage_, "MESSAGEBOX_YES", "MESSAGEBOX_NO", true);
    } else if (name == "timer") {
        showBox(boughtMessage_.empty() ? std::string("SHOP_ALREADY_BOUGHT") : boughtMessage_, "DISMISS", "", false);
    } else if (name == "disabled") {
        // A good that is unavailable gives no answer to the click. One that only lacks mana offers
        // "MESSAGEBOX_MORE" where purchases are supported; that answer leads through
        // onDialogResult to buy, which opens the bank.
        if (good_ == nullptr || amounts().state == kUnavailable) return;
        if (uiHost().queryDevice("hasInAppSupport") == "true")
            showBox("SHOP_NO_MANA", "MESSAGEBOX_MORE", "MESSAGEBOX_CANCEL", false);
        else
            showBox("SHOP_NO_MANA", "MESSAGEBOX_CANCEL", "", false);
    } else if (name == "icon") {
        showInfo();
    }
}

void ShopItem::onDialogResult(Dialog* dialog, DialogTag) {
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    if (box == nullptr || box->getResult() != JMessageBox::kLeft || good_ == nullptr || mana_ == nullptr) return;
    // The reading is taken anew because mana and state may have changed while the box was open.
    // The state found now decides what happens, not the box that was shown.
    const Amounts a = amounts();
    if (a.state == kBuyable) buy(a);
    else if (a.state == kInForce) sell(a);
}

void ShopItem::buy(const Amounts& a) {
    // Nothing has been spent or granted yet, so a player sent to the bank can simply start the
    // purchase again.
    if (a.cost > mana_->count() && !unlimitedMana()) {
        CommandDispatcher::instance()->send(Command("show_bank", {"crossfade"}, ""));
        return;
    }
    // Both counts are taken before the payment because use decides how the cost is split between
    // free and bought mana; the statistic gets the split from the differences.
    const uint32_t freeBefore = mana_->freeCount();
    const uint32_t boughtBefore = mana_->boughtCount();
    mana_->use(a.cost);
    good_->add(a.amount, true);
    updateState();
    playBuyEffect();
    post(event_names::kEventShopItemBuy, this, good_);
    const uint32_t freeAfter = mana_->freeCount();
    const uint32_t boughtAfter = mana_->boughtCount();
    // With 30 free and 20 bought mana spent on "hint1" the text reads
    // "hint1&free_mana=30&paid_mana=20&unlimited_mana=0". The comparisons keep an unsigned
    // difference from wrapping if a count has grown meanwhile.
    statistic_ = goodName_ + "&free_mana=" + std::to_string(freeBefore >= freeAfter ? freeBefore - freeAfter : 0) +
                 "&paid_mana=" + std::to_string(boughtBefore >= boughtAfter ? boughtBefore - boughtAfter : 0) +
                 "&unlimited_mana=" + (unlimitedMana() ? "1" : "0");
    post(event_names::kEventShopItemBuyStatistic, this, &statistic_);
    std::string name = getName();
    post(event_names::kEventShopItemAnim, this, &name);
    SoundManager* sounds = uiHost().getSoundManager();
    if (sounds != nullptr && sounds->soundOn && !buySound_.empty()) sounds->playSound(buySound_);
}

// The caller's reading dates from when the good was in force, so a.cost carries that state's
// factor. Don't read amounts again after use, as the state and factor may have changed by then.
void ShopItem::sell(const Amounts& a) {
    // A good in force goes back whole: what it holds, not the hours or units one purchase grants,
    // so the refund the box offered is always paid and the good ends.
    const uint32_t held = good_->count();
    if (held == 0) return;
    good_->use(held);
    mana_->add(a.cost, false);
    post(event_names::kEventShopItemSold, this, good_);
    std::string name = getName();
    post(event_names::kEventShopItemAnim, this, &name);
}

void ShopItem::playBuyEffect() {
    // A second purchase during the blink starts it afresh; two colour effects on one button would
    // overwrite each other.
    effects_.removeAll();
    if (iconButton_ == nullptr) return;
    const uint32_t colour = iconButton_->getColor();
    // Both ends share the icon's lower three bytes and differ in the top one, 0 and 255;
    // blinkCurve moves between them.
    auto blink = std::make_unique<ActionColor>(colour & 0x00FFFFFFu, colour | 0xFF000000u);
    blink->setDuration(kBlinkMs);
    blink->setEasing(&blinkCurve);
    blink->setTarget(iconButton_);
    effects_.add(blink.release(), true);

    Widget* parent = iconButton_->getParent();
    if (parent == nullptr) return;
    auto* particle = new ParticleWidget("buy_particle");
    particle->setFile(kParticleFile);
    particle->lifetime = kParticleMs;
    particle->remaining = kParticleMs;
    particle->setOwned(true);
    const ofPoint at = iconButton_->getPosition();
    particle->setPositionXY(at.x, at.y);
    // The particle becomes a sibling of the icon, so the icon's position can be used for it
    // unchanged.
    parent->addChild(particle, kParticleZ, true);
    particle->refresh();
    particle->activate();
    // Moves the particle from the icon's corner position to its centre. With an automatic centre
    // and bounds of 80 x 60 the offset is 40, 30; otherwise the transform's own centre is used.
    const WidgetTransform& transform = iconButton_->getTransform();
    const ofRectangle& bounds = iconButton_->getBounds();
    const ofPoint centre = transform.hasAutomaticCenter()
                               ? ofPoint{bounds.width * 0.5f, bounds.height * 0.5f, 0.0f}
                               : transform.getCenter();
    particle->setPositionXY(at.x + centre.x, at.y + centre.y);
}
