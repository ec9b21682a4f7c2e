/*
 * Builds the shop tiles for real-money products, their bonus countdown and the starter kit offer,
 * reading all state from the run's current purchase manager. A tile rebuilds itself from
 * configuration and store records on refresh and again on each update event, so it keeps no prices
 * between rebuilds. Buying goes through a confirmation: the command handler stores the pending
 * purchase as JSON text and opens a message box, and the box's result sends the real command.
 * Countdowns run from the per-frame update. The manager can be null before a game starts, so code
 * that needs it checks first.
 */
#include "shop/InAppWidgets.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>

#include "foundation/Config.h"
#include "foundation/DurationText.h"
#include "foundation/JsonDocument.h"
#include "foundation/Localization.h"
#include "platform/Device.h"
#include "shop/BonusPack.h"
#include "shop/BonusPackWidgets.h"
#include "shop/Commodities.h"
#include "shop/InAppManager.h"
#include "shop/Prices.h"
#include "ui/UiHost.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/Label.h"

namespace {

constexpr char kConfirmCommand[] = "msg_box_buy_inapp";
constexpr char kUpdateEvent[] = "e_update_inapp_widget";
constexpr char kBuyEvent[] = "event_inapp_buy";
constexpr char kOfflinePrice[] = "BANK_PRICE_OFFLINE";

std::string localised(const std::string& key) {
    return gLocalization != nullptr ? gLocalization->getText(key) : key;
}

// The bonus pack named by a JSON member; null when there is none.
const BonusPack* packOf(Commodities& goods, const JsonDocument& json, const char* member) {
    // An empty name is answered with null without a lookup, so a missing member such as "bonus"
    // simply means no pack.
    const std::string name = json.find(member).asString();
    return name.empty() ? nullptr : goods.findBonusPack(name);
}

// The first percent-s of the format replaced by the text, once; any other "%" stays as written.
std::string substituteOnce(const std::string& format, const std::string& text) {
    const size_t at = format.find("%s");
    if (at == std::string::npos) return format;
    return format.substr(0, at) + text + format.substr(at + 2);
}

}  // namespace

// --- the old price -------------------------------------------------------------------------------

int32_t scaledPrice(const InAppStoreRecord* base, const InAppStoreRecord* item) {
    // What the item would cost at the base product's rate, judged by the first good in each pack.
    // A base of 200 units at 100 and an item of 1000 units give 1000 * 100 / 200 = 500. The result
    // 0 means there is nothing to compare, and the caller then shows no old price.
    InAppManager* manager = currentInAppManager();
    if (base == nullptr || item == nullptr || manager == nullptr || manager->goods() == nullptr) return 0;
    const BonusPack* basePack = manager->goods()->findBonusPack(base->id);
    const BonusPack* itemPack = manager->goods()->findBonusPack(item->id);
    if (basePack == nullptr || basePack->items.empty() || itemPack == nullptr || itemPack->items.empty()) return 0;
    const int64_t b = basePack->items.front().amount;
    const int64_t a = itemPack->items.front().amount;
    const int64_t d = digitsToInt(base->price);
    if (b <= 0) return 0;
    // The product is formed in 64 bits before the division, which keeps the precision, and the
    // result is capped on the way down to 32 bits.
    const int64_t scaled = a * d / b;
    return scaled > INT32_MAX ? INT32_MAX : static_cast<int32_t>(scaled);
}

// --- the tile ------------------------------------------------------------------------------------

InAppWidget::~InAppWidget() {
    // Both dispatchers hold plain pointers to the tile, so it has to leave them before it is gone.
    EventDispatcher::instance()->removeListenerFromAll(this);
    CommandDispatcher::instance()->removeHandler(kConfirmCommand, this);
}

void InAppWidget::load(const std::string& file, const TiXmlElement* element) {
    // A purchase left waiting from an earlier load must not be confirmed on the newly loaded tile.
    pending_.clear();
    Widget::load(file, element);
    InAppManager* manager = currentInAppManager();
    defaultProductId_ = manager != nullptr ? manager->defaultProductId() : std::string("mana200");
}

void InAppWidget::refresh() {
    Widget::refresh();
    // The confirm command has one handler slot, so the tile refreshed last is the one that answers
    // it.
    CommandDispatcher::instance()->handlerSlot(kConfirmCommand) = this;
    rebuild();
    EventDispatcher::instance()->addListener(kUpdateEvent, this);
}

bool InAppWidget::onEvent(Event* event) {
    if (event != nullptr && std::string_view(event->name) == kUpdateEvent) rebuild();
    return false;
}

// Shortens a store price to fit the tile. "RUB 99,00" loses the currency code and the blanks
// around it, becomes "99,00p.", and then drops the empty fraction to give "99p.".
std::string InAppWidget::shortPrice(const std::string& price) {
    std::string text = price;
    const size_t rub = text.find("RUB");
    if (rub != std::string::npos) {
        text.erase(rub, 3);
        const size_t first = text.find_first_not_of(" \t");
        const size_t last = text.find_last_not_of(" \t");
        text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
        text += "p.";
    }
    const std::string rouble = "\xd1\x80\xd1\x83\xd0\xb1.";
    // The strict size test leaves a text that is nothing but the suffix as it is, since no amount
    // stands before it.
    if (text.size() > rouble.size() && text.compare(text.size() - rouble.size(), rouble.size(), rouble) == 0)
        text = text.substr(0, text.size() - rouble.size()) + "p.";
    size_t zeros = text.find(",00");
    if (zeros == std::string::npos) zeros = text.find(".00");
    if (zeros != std::string::npos) {
        const size_t after = zeros + 3;
        // Only a fraction of exactly two zeros is cut. In "1,000" the ",00" is followed by another
        // digit, so it is a thousands group and stays.
        if (after >= text.size() || text[after] < '0' || text[after] > '9') text.erase(zeros, 3);
    }
    return text;
}

void InAppWidget::setPriceLabel(Label* label, const std::string& price) {
    if (label != nullptr) label->setText(false, shortPrice(price));
}

// How much cheaper one unit of the good is in product B than in base product A, in percent, with
// the amounts of the "bonus" packs counted in. With A at 100 for 100 units and B at 400 for 500
// units, q is 400 * 100 * 100 / 500 = 8000 and the result is 100 - 8000 / 100 = 20. A dearer B
// gives a negative number, which the caller treats as no sale.
int32_t InAppWidget::salePercent(const std::string& keyA, const JsonDocument& jsonB, const std::string& idB,
                                 const std::string& good) {
    InAppManager* manager = currentInAppManager();
    if (manager == nullptr || manager->goods() == nullptr || manager->config() == nullptr) return 0;
    Commodities& goods = *manager->goods();
    JsonDocument jsonA(manager->config()->getString(keyA));
    const BonusPack* packA = packOf(goods, jsonA, "what");
    const BonusPack* packB = packOf(goods, jsonB, "what");
    if (packA == nullptr || packB == nullptr) return 0;
    const BonusPack* bonusA = packOf(goods, jsonA, "bonus");
    const BonusPack* bonusB = packOf(goods, jsonB, "bonus");
    const int64_t manaA = packA->getAmount(good) + (bonusA != nullptr ? bonusA->getAmount(good) : 0);
    const int64_t manaB = packB->getAmount(good) + (bonusB != nullptr ? bonusB->getAmount(good) : 0);
    // The base's price is found by its store id (its "id"), as the product's is.
    const std::string idA = jsonA.find("id").asString();
    int64_t priceA = 0;
    int64_t priceB = 0;
    for (const InAppStoreRecord& record : manager->storeRecords()) {
        // When both ids are the same, only the base price is filled and the other stays 0, so the
        // base product never shows a sale against itself.
        if (record.id == idA) priceA = digitsToInt(record.price);
        else if (record.id == idB) priceB = digitsToInt(record.price);
    }
    // Guards both divisions below and also covers prices the store has not delivered yet.
    if (priceA <= 0 || priceB <= 0 || manaA <= 0 || manaB <= 0) return 0;
    const int64_t q = priceB * manaA * 100 / manaB;
    return static_cast<int32_t>(100 - q / priceA);
}

// The widget's name doubles as the product's configuration key. Each part of the tile is looked up
// by name and skipped when the layout lacks it, so one function serves different layouts.
void InAppWidget::rebuild() {
    InAppManager* manager = currentInAppManager();
    if (manager == nullptr || manager->config() == nullptr) return;
    Config& config = *manager->config();
    const std::string key = getName();
    // The doubled display needs both the configuration switch and a running offer of kind 2 for
    // this key; otherwise the tile shows the ordinary bonus pack.
    const bool x2 = config.getBool("inapp_mulx2_bonuses_enabled") && manager->offers().getOfferKind(key) == 2;
    JsonDocument json1(config.getString(key));
    JsonDocument json2(config.getString(manager->keyVariant(key)));
    std::string storeId;
    std::string saleText;
    const BonusPack* activePack = nullptr;
    if (!json1.isEmpty() && json1.root()->kind == JsonKind::Object) {
        storeId = json1.find("id").asString();
        const int32_t pct = salePercent("inapp1", json1, storeId, "mana");
        if (pct > 0) saleText = substituteOnce(localised("SHOP_BONUS_SALE_PERCENTS"), std::to_string(pct));
        if (const InAppProduct* product = manager->findProductByKey(key)) {
            const InAppManager::ProductBonus bonus = manager->getProductBonus(*product);
            // An end time of 0 marks a bonus without a deadline, so it counts as active; any other
            // end time must still lie ahead of the frame's clock.
            if (bonus.pack != nullptr && (bonus.endTime == 0 || bonus.endTime > manager->frameTime()))
                activePack = bonus.pack;
            if (auto* timer = dynamic_cast<InappTimer*>(findChild("timer", true))) {
                timer->endTime = bonus.pack != nullptr ? bonus.endTime : 0;
                // Zero differs from the time left on any active countdown, so the next tick is
                // sure to write the label again.
                timer->remaining = 0;
                timer->showIfActive();
            }
        } else if (auto* timer = dynamic_cast<InappTimer*>(findChild("timer", true))) {
            timer->endTime = 0;
            timer->showIfActive();
        }
    }
    // Without a readable configuration object or an "id" in it, the key itself serves as the store
    // id.
    if (storeId.empty()) storeId = key;

    auto* price = dynamic_cast<Label*>(findChild("price", true));
    bool showOld = false;
    bool ready = false;
    {
        // The store may hold this lock while it fills in prices, so the tile only tries it and
        // does not stall the frame. If the lock is busy, the placeholder is shown until a later
        // update event rebuilds the tile. The mutex is recursive, so this thread may lock it again
        // while holding it.
        std::unique_lock<std::recursive_mutex> hold = manager->tryLockProducts();
        ready = hold.owns_lock() && !manager->isStoreEmpty();
        InAppStoreRecord record;
        if (ready && manager->findStoreRecord(storeId, record)) {
            setPriceLabel(price, record.price);
            InAppStoreRecord base;
            // An old price only beside a price of the store's to compare it with.
            if (!record.price.empty() && !defaultProductId_.empty() &&
                manager->findStoreRecord(defaultProductId_, base)) {
                const int32_t old = scaledPrice(&base, &record);
                // The crossed-out price appears only when it is higher than the real one. An item
                // that costs 400 where the base rate gives 500 shows 500 as the old price, written
                // in the format of the store's own price.
                if (old > digitsToInt(record.price) && old > 0) {
                    showOld = true;
                    PriceFormat format = parsePriceFormat(record.price);
                    setPriceLabel(dynamic_cast<Label*>(findChild("old_price", true)),
                                  priceLocalization().formatPrice(format, static_cast<uint32_t>(old)));
                }
            }
        } else if (price != nullptr) {
            price->setText(true, manager->hasStore() ? "---" : kOfflinePrice);
        }
    }
    // Offline the button says that prices need the connection, and buys nothing.
    if (auto* buy = dynamic_cast<JButton*>(findChild("buy_btn", true))) buy->setEnabled(manager->hasStore());
    for (const char* name : {"old_price", "cross_out"})
        if (Widget* child = findChild(name, true)) child->setVisible(showOld && ready);

    if (auto* manna = dynamic_cast<Label*>(findChild("manna", true))) {
        if (manager->goods() != nullptr) {
            if (const BonusPack* pack = packOf(*manager->goods(), json1, "what")) {
                char text[32];
                std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(pack->getAmount("mana")));
                manna->setText(false, text);
            }
        }
    }
    if (Widget* abox = findChild("abox", true)) {
        if (x2) {
            const BonusPack* plain = manager->goods() ? packOf(*manager->goods(), json1, "what") : nullptr;
            const BonusPack* doubled = manager->goods() ? packOf(*manager->goods(), json2, "what") : nullptr;
            if (plain != nullptr && doubled != nullptr) {
                InAppStoreRecord record;
                const bool shown = manager->findStoreRecord(json2.find("id").asString(), record);
                // Passes on only the extra amount: a plain pack of 200 and a doubled one of 400
                // give 200.
                showDoubleMana(abox, shown, doubled->getAmount("mana") - plain->getAmount("mana"));
            }
        } else {
            // The pack is null here when no bonus runs or its time has passed.
            fillBonusPackWidget(abox, activePack, true);
        }
    }
    if (!saleText.empty()) {
        if (auto* text = dynamic_cast<Label*>(findChild("text_star", true))) text->setText(false, saleText);
    } else if (Widget* stars = findChild("stars", true)) {
        // Gone for the tile's life: a later sale shows no badge.
        if (Widget* holder = stars->getParent()) holder->removeChild(stars);
    }
    if (Widget* bought = findChild("bought_btn", true)) {
        // Once unlimited mana is owned, the buy buttons give way to the bought mark.
        const bool unlimited = config.getBool("mana_unlimited_purchased");
        for (const char* name : {"buy_btn", "buy_btn_invisible"})
            if (Widget* button = findChild(name, true)) button->setVisible(!unlimited);
        bought->setVisible(unlimited);
    }
}

// The first parameter is the message text; the rest are JSON members written with single quotes.
// "'cmd_buy':'x'" and "'param_buy':'y'" become {"cmd_buy":"x","param_buy":"y"}. Every apostrophe
// is turned into a double quote, so a value cannot contain one. Nothing is bought here; the text
// waits for the dialog's answer.
bool InAppWidget::handleCommand(const std::string& cmd, const std::vector<std::string>& params) {
    if (cmd != kConfirmCommand) return false;
    pending_ = "{";
    for (size_t i = 1; i < params.size(); ++i) {
        std::string member = params[i];
        for (char& c : member)
            if (c == '\'') c = '"';
        pending_ += member;
        if (i + 1 < params.size()) pending_ += ",";
    }
    pending_ += "}";
    uiHost().showMessageBox(this, 0, params.empty() ? std::string() : params[0], "SHOP_SCR_BUY", "DISMISS");
    return true;
}

void InAppWidget::onDialogResult(Dialog* dialog, DialogTag) {
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    // Any result but the left button, or a dialog of another type, leaves the purchase unsent.
    if (box == nullptr || box->getResult() != JMessageBox::kLeft) return;
    JsonDocument json(pending_);
    const std::string cmd = json.find("cmd_buy").asString();
    // A command that came without members leaves "{}" pending, and this is where it ends.
    if (cmd.empty()) return;
    CommandDispatcher::instance()->send(
        Command(cmd, {json.find("param_buy").asString(), json.find("param_type").asString()}, ""));
}

// --- the bonus countdown -------------------------------------------------------------------------

bool InappTimer::isActive() {
    return endTime != 0 && endTime > uiHost().getCurrentTime();
}

void InappTimer::tick(double&) {
    const int64_t now = uiHost().getCurrentTime();
    const int64_t left = endTime > now ? endTime - now : 0;
    // Called each frame, but the label is formatted and set only when the number of seconds left
    // has changed.
    if (left == remaining) return;
    remaining = left;
    if (time_ != nullptr) time_->setText(false, formatDuration(time_->getTextColor(), left, false, localised));
}

void InappTimer::refresh() {
    Widget::refresh();
    if (isActive()) showIfActive();
    else hideIfVisible();
    // The label is looked up anew on each refresh, and tick tolerates its absence.
    time_ = dynamic_cast<Label*>(findChild("time", true));
}

void InappTimer::update(double& dt) {
    // An expired countdown hides itself here, without waiting for the tile to be rebuilt.
    Widget::update(dt);
    if (isActive()) tick(dt);
    else hideIfVisible();
}

// --- the starter kit -----------------------------------------------------------------------------

StarterKitControl::~StarterKitControl() {
    EventDispatcher::instance()->removeListenerFromAll(this);
}

void StarterKitControl::refresh() {
    Widget::refresh();
    updateOffer();
    EventDispatcher::instance()->addListener(kBuyEvent, this);
}

bool StarterKitControl::onEvent(Event* event) {
    if (event != nullptr && std::string_view(event->name) == kBuyEvent) updateOffer();
    return false;
}

// The kit and the other children exclude each other: while the offer is available the kit is shown
// and its siblings are held hidden, and otherwise the reverse. It runs again after each purchase
// event, since a purchase can end the offer.
void StarterKitControl::updateOffer() {
    Widget* kit = findChild("inappStarterKit", true);
    if (kit == nullptr) return;
    InAppManager* manager = currentInAppManager();
    const bool available = manager != nullptr && manager->isStarterKitOfferAvailable();
    kit->setVisible(available);
    for (Widget* child : getChildren())
        if (child != kit) child->setConditionVisible(!available);
    // The visible children may have changed, so listeners for the scroll view's content are told.
    EventDispatcher::instance()->sendEvent("event_scrollview_content_changed", this, nullptr);
}

// Seconds since the stored first-run time, by the device's wall clock and not the manager's frame
// clock. It turns negative when the clock is set back before the first run.
int64_t StarterKitTimer::elapsed() const {
    InAppManager* manager = currentInAppManager();
    if (manager == nullptr || manager->config() == nullptr) return 0;
    return static_cast<int64_t>(std::time(nullptr)) -
           static_cast<int64_t>(manager->config()->getUInt("notify_first_run_time"));
}

void StarterKitTimer::refresh() {
    Widget::refresh();
    time_ = dynamic_cast<Label*>(findChild("time", true));
    // Stopped and hidden first, so that start alone decides whether the countdown shows.
    running_ = false;
    if (time_ != nullptr) time_->setVisible(false);
    start();
}

void StarterKitTimer::start() {
    InAppManager* manager = currentInAppManager();
    const int64_t timeout =
        manager != nullptr && manager->config() != nullptr ? manager->config()->getUInt("social_net_starter_kit_timeout") : 0;
    const int64_t since = elapsed();
    // A negative elapsed time still counts as running. Whether the kit was already bought is not
    // asked here; the first tick does that and stops the timer.
    running_ = manager != nullptr && (since < 0 || since <= timeout);
    if (time_ != nullptr) time_->setVisible(running_);
}

void StarterKitTimer::tick() {
    InAppManager* manager = currentInAppManager();
    if (manager == nullptr || manager->config() == nullptr) return;
    const int64_t timeout = manager->config()->getUInt("social_net_starter_kit_timeout");
    const int64_t since = elapsed();
    // Past the timeout or after the purchase the timer stops itself, and it stays stopped until
    // the next refresh. With a timeout of 86400 and 3600 seconds elapsed it goes on and shows
    // 82800 seconds left.
    if (since > timeout || manager->config()->getBool("social_net_starter_kit_bought")) {
        running_ = false;
        if (time_ != nullptr) time_->setVisible(false);
        return;
    }
    if (time_ != nullptr) time_->setText(false, formatDuration(time_->getTextColor(), timeout - since, true, localised));
}

void StarterKitTimer::update(double& dt) {
    Widget::update(dt);
    if (running_) tick();
}
