/*
 * Runs the named offers that start by themselves from game events and from a timer that watches
 * opened elements and mana. Presets describe each offer, and offers_ keeps the window of each one
 * that has started, also after it is over, so that it can be told whether an offer ever ran. Every
 * start passes through recordStart, which applies the switches and the repeat rule and saves the
 * window. The shop asks for discounts, doubled products and sale boxes, which are worked out from
 * the windows holding at that moment. ShopOffers gives the purchase code a view of this, and
 * MessageBoxX2 shows a doubled-mana product.
 */
#include "shop/AutoOffers.h"

#include <tinyxml.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

#include "foundation/Config.h"
#include "foundation/EventNames.h"
#include "foundation/JsonDocument.h"
#include "foundation/Localization.h"
#include "foundation/XmlValues.h"
#include "kit/ofUtils.h"
#include "shop/AutoAction.h"
#include "shop/BonusPack.h"
#include "shop/Commodities.h"
#include "shop/Commodity.h"
#include "ui/UiHost.h"
#include "ui/widgets/Label.h"

namespace {

constexpr char kEnabledKey[] = "auto_offers_enabled";
constexpr char kX2Key[] = "inapp_mulx2_bonuses_enabled";
constexpr char kDiscountKey[] = "auto_shop_discount_bonuses_enabled";
constexpr char kArtifactEvent[] = "event_artifact_creation";
constexpr char kFirstArtifact[] = "auto_offer_create_i_artifact";
constexpr char kLowManaProduct[] = "inapp4";
constexpr char kX2SaleText[] = "ACTION_X2_SALE";

// Not owned. The destructor clears it only when it still points to the object being destroyed, so
// a successor set earlier stays current.
AutoOffers* g_current = nullptr;

// A decimal attribute as 64 bits; 0 when missing or not a number.
int64_t int64Attribute(const TiXmlElement* element, const char* name) {
    // std::from_chars accepts neither leading spaces nor a plus sign, so both are removed first: "
    // +86400" gives 86400. A number beyond 64 bits gives 0.
    const char* text = element->Attribute(name);
    if (text == nullptr) return 0;
    std::string_view view(text);
    while (!view.empty() && view.front() == ' ') view.remove_prefix(1);
    if (!view.empty() && view.front() == '+') view.remove_prefix(1);
    int64_t value = 0;
    const auto result = std::from_chars(view.data(), view.data() + view.size(), value);
    return result.ec == std::errc() ? value : 0;
}

// Offer names are plain printable ASCII; a record under any other name is dropped at reading, as
// the XML writer cannot give such bytes back as they were.
bool isOfferName(const std::string& name) {
    for (const unsigned char c : name)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

// Seconds to add to a start, saturating at the top of the range.
int64_t endOf(int64_t start, int64_t period) {
    // The check applies to positive periods only, because subtracting a negative one from the
    // maximum would itself overflow.
    if (period > 0 && start > std::numeric_limits<int64_t>::max() - period) return std::numeric_limits<int64_t>::max();
    return start + period;
}

}  // namespace

// The match is exact. A preset of any other type is kept as None: it can still start and record a
// window, but it brings no discount, doubled product or box.
AutoOfferKind autoOfferKindOf(const std::string& bonusType) {
    if (bonusType == "discount") return AutoOfferKind::Discount;
    if (bonusType == "inapp_discount_x2") return AutoOfferKind::DoubledDiscount;
    if (bonusType == "inapp_mana_x2") return AutoOfferKind::DoubledMana;
    return AutoOfferKind::None;
}

AutoOffers::AutoOffers(AutoOffersServices services) : services_(std::move(services)) {}

AutoOffers::~AutoOffers() {
    // start() gave this pointer to the timers and to the event bus, and both must forget it before
    // the object is gone.
    if (services_.timers != nullptr) services_.timers->unschedule(this);
    EventDispatcher::instance()->removeListenerFromAll(this);
    if (g_current == this) g_current = nullptr;
}

AutoOffers* AutoOffers::current() {
    return g_current;
}

void AutoOffers::setCurrent(AutoOffers* offers) {
    g_current = offers;
}

bool AutoOffers::flag(const char* key) const {
    return services_.config != nullptr && services_.config->getBool(key);
}

// The switch is cached here, and most other methods test the cached value. A change in the
// configuration therefore takes effect with the next tick, event or start().
bool AutoOffers::readEnabled() {
    enabled_ = flag(kEnabledKey);
    return enabled_;
}

int64_t AutoOffers::now() const {
    return services_.clock ? services_.clock() : 0;
}

// Can be called again: presets and windows are read anew, while the timer and the listeners are
// registered only once. Both are loaded before the timer is scheduled, so a tick finds them ready.
void AutoOffers::start() {
    readEnabled();
    loadPresets();
    load();
    if (services_.timers != nullptr && !services_.timers->find(this)) services_.timers->schedule(this, kTickSeconds, -1);
    if (!started_) {
        EventDispatcher* bus = EventDispatcher::instance();
        bus->addListener(kArtifactEvent, this);
        bus->addListener(event_names::kEventStepNextEpisode, this);
        bus->addListener(event_names::kEventGameComplete, this);
        started_ = true;
    }
}

void AutoOffers::onTimer(double*) {
    if (!readEnabled()) return;
    const uint32_t opened = services_.openedElements ? services_.openedElements() : 0;
    // These calls repeat on every tick while the condition holds; recordStart turns away an offer
    // that has already run or is still running. At 50 opened elements both offers are tried.
    if (opened >= 32) startOffer("auto_offer_gt_32_elements", true);
    if (opened >= 50) startOffer("auto_offer_gt_50_elements", true);
    Commodity* mana = services_.goods != nullptr ? services_.goods->find("mana") : nullptr;
    if (mana == nullptr) return;
    const uint32_t count = mana->count();
    // Both limits are inclusive: 100 mana starts the low group, 2500 starts the other offer, and
    // 101 to 2499 starts neither.
    if (count <= 100) startLowManaOffers();
    if (count >= 2500) startOffer("auto_offer_gt_2500_mp", true);
}

bool AutoOffers::onEvent(Event* event) {
    if (!readEnabled()) return false;
    if (event->name == kArtifactEvent) {
        // An entry in offers_ outlives its window, so it marks that the first-artifact offer has
        // been given and later creations go to the second one. If the first start was refused, the
        // next creation tries it again.
        if (offers_.count(kFirstArtifact) == 0) startOffer(kFirstArtifact, true);
        else startOffer("auto_offer_create_gt_i_artifact", true);
    } else if (event->name == event_names::kEventStepNextEpisode) {
        startOffer("auto_offer_episode_unlock", true);
    } else if (event->name == event_names::kEventGameComplete) {
        if (services_.isQuestGame && services_.isQuestGame(event->payloadAs<Game>()))
            startOffer("auto_offer_quest_completed", true);
    }
    return false;
}

bool AutoOffers::hasX2Product(const AutoOfferPreset& preset) const {
    // While doubling is switched on, the key asked for is the doubled one, such as "inapp4_x2" for
    // "inapp4". A product without such an entry cannot be sold doubled.
    return services_.config != nullptr && !services_.config->getString(getX2ProductKey(preset.inapp_info_id)).empty();
}

// Returns true only when a new window was written, which callers use to show a box or reload
// products once per start. With checkProduct false a doubled-mana offer may start without a
// configured product of its own, as the low-mana group does.
bool AutoOffers::recordStart(const std::string& name, bool checkProduct) {
    if (!enabled_) return false;
    const AutoOfferPreset preset = getPreset(name);
    // Loading turns a missing, unreadable or negative period into 0, so such a preset never
    // starts.
    if (preset.period <= 0) return false;
    if (preset.kind == AutoOfferKind::Discount && !flag(kDiscountKey)) return false;
    if (preset.kind == AutoOfferKind::DoubledMana) {
        if (!flag(kX2Key)) return false;
        if (checkProduct && !hasX2Product(preset)) return false;
    }
    const int64_t t = now();
    const auto found = offers_.find(name);
    // A repeating offer starts again only once its window is over.
    if (found != offers_.end() && (!preset.repeat || found->second.holds(t))) return false;
    // A start at second 1000 with a period of 600 records 1000 to 1600. It is saved at once, so a
    // restart neither loses the window nor grants a one-time offer again.
    offers_[name] = AutoOfferWindow{t, endOf(t, preset.period)};
    save();
    return true;
}

void AutoOffers::startOffer(const std::string& name, bool showBox) {
    // A refused start ends here. Without that, the calls made on every tick would queue boxes and
    // reload the products again and again.
    if (!recordStart(name, true)) return;
    if (showBox) showOfferBox(name);
    // The doubled kinds change which products are on sale, so the store's products are loaded
    // again after the window is recorded.
    const AutoOfferKind kind = getPreset(name).kind;
    if ((kind == AutoOfferKind::DoubledDiscount || kind == AutoOfferKind::DoubledMana) && services_.reloadInApp)
        services_.reloadInApp();
}

void AutoOffers::startLowManaOffers() {
    const bool started = recordStart(kLowManaOffer, false);
    // The four members are tried on each call, whether or not the group started now, because each
    // has its own window and repeat rule. They show no box themselves.
    for (const char* name :
         {"auto_offer_lt_100_mp3", "auto_offer_lt_100_mp4", "auto_offer_lt_100_mp5", "auto_offer_lt_100_mp6"})
        startOffer(name, false);
    // The group's box comes with the group's own start only, so it is not queued every tick.
    if (started) showOfferBox(kLowManaOffer);
}

// True says that the group's window holds, not that a box appeared: without a showX2Box service
// nothing is shown and the result is still true.
bool AutoOffers::checkLowManaOffer() {
    if (!enabled_ || !isRunning(kLowManaOffer)) return false;
    showOfferBox(kLowManaOffer);
    return true;
}

void AutoOffers::showOfferBox(const std::string& name) {
    if (!enabled_ || !services_.showX2Box) return;
    // The group's box shows one fixed product, whatever its preset names. For other offers only
    // doubled mana has a box here; a discount is shown through takeSaleOffer.
    if (name == kLowManaOffer) {
        services_.showX2Box(kLowManaProduct);
        return;
    }
    const AutoOfferPreset preset = getPreset(name);
    if (preset.kind == AutoOfferKind::DoubledMana) services_.showX2Box(preset.inapp_info_id);
}

// Product keys get a suffix and pack names a prefix: "inapp4" becomes "inapp4_x2", a pack "p"
// becomes "x2_p". With doubling off, both come back unchanged, so a lookup finds the ordinary
// entry.
std::string AutoOffers::getX2ProductKey(const std::string& key) const {
    return enabled_ && flag(kX2Key) ? key + "_x2" : key;
}

std::string AutoOffers::getX2PackName(const std::string& name) const {
    return enabled_ && flag(kX2Key) ? "x2_" + name : name;
}

bool AutoOffers::isRunning(const std::string& name) const {
    const auto found = offers_.find(name);
    return found != offers_.end() && found->second.holds(now());
}

// Takes the plain product key, without the suffix. The answer is 2 for a product doubled right now
// and -1 for everything else, including one whose doubled entry is not configured.
int AutoOffers::getOfferKind(const std::string& productKey) const {
    if (!enabled_) return -1;
    const int64_t t = now();
    for (const auto& [name, window] : offers_) {
        if (!window.holds(t)) continue;
        const AutoOfferPreset preset = getPreset(name);
        if (preset.kind == AutoOfferKind::DoubledMana && preset.inapp_info_id == productKey && hasX2Product(preset))
            return 2;
    }
    return -1;
}

int64_t AutoOffers::getX2OfferTimeLeft() const {
    if (!enabled_ || !flag(kX2Key)) return 0;
    const int64_t t = now();
    int64_t best = 0;
    // A separate flag is kept so that a remaining time of 0 counts as the smallest instead of
    // being taken for no offer. Windows ending at 1600 and 1900 leave 600 at second 1000.
    bool found = false;
    for (const auto& [name, window] : offers_) {
        if (!window.holds(t)) continue;
        const AutoOfferPreset preset = getPreset(name);
        if (preset.kind != AutoOfferKind::DoubledMana || !hasX2Product(preset)) continue;
        const int64_t left = window.timeEnd - t;
        if (!found || left < best) best = left;
        found = true;
    }
    return found ? best : 0;
}

// The result runs from -100 to 0, a reduction being negative. Running offers do not add up; the
// deepest one wins, so -20 and -35 give -35. A positive amount has no effect, and -150 becomes
// -100.
int AutoOffers::getShopDiscount(const Commodity* commodity) const {
    if (!enabled_ || commodity == nullptr || services_.goods == nullptr) return 0;
    const int64_t t = now();
    int32_t result = 0;
    for (const auto& [name, window] : offers_) {
        if (!window.holds(t) || getPreset(name).kind != AutoOfferKind::Discount) continue;
        const BonusPack* pack = services_.goods->findBonusPack(name);
        if (pack != nullptr) result = std::min(result, pack->getDiscount(commodity->getName()));
    }
    return std::max(result, -100);
}

bool AutoOffers::doWeHaveOffers() const {
    if (getX2OfferTimeLeft() > 0) return true;
    // A missing actionTimeLeft service counts as no action.
    return services_.actionTimeLeft && services_.actionTimeLeft() > 0;
}

// Hands out the first fitting running offer in the order of names, and each window only once, so
// repeated calls go through the offers one by one. The argument chooses between doubled products
// and discounts. The sale is written only when the result is true.
bool AutoOffers::takeSaleOffer(bool bank, SaleOffer& sale) {
    if (!enabled_ || services_.config == nullptr) return false;
    const int64_t t = now();
    for (const auto& [name, window] : offers_) {
        if (!window.holds(t)) continue;
        const auto shown = saleShown_.find(name);
        // The start time identifies the window, so a repeating offer that has started again is
        // handed out once more.
        if (shown != saleShown_.end() && shown->second == window.timeStart) continue;
        const AutoOfferPreset preset = getPreset(name);
        if (bank) {
            if (preset.kind != AutoOfferKind::DoubledMana || getOfferKind(preset.inapp_info_id) != 2) continue;
            sale = SaleOffer{2, preset.inapp_info_id, services_.config->getString(getX2ProductKey(preset.inapp_info_id))};
        } else {
            if (preset.kind != AutoOfferKind::Discount || services_.goods == nullptr || !flag(kDiscountKey)) continue;
            const BonusPack* pack = services_.goods->findBonusPack(name);
            if (pack == nullptr) continue;
            // The good with the largest reduction that the shop sells for mana.
            const BonusPackItem* best = nullptr;
            // Amounts are negative percentages, so the smallest is the largest reduction; between
            // equal ones the earlier item stays.
            for (const BonusPackItem& item : pack->discounts) {
                if (item.commodity == nullptr || item.commodity->getPriceKey().empty()) continue;
                if (best == nullptr || item.amount < best->amount) best = &item;
            }
            if (best == nullptr) continue;
            JsonDocument json("{}");
            // The discount shown is the one in force, not this item's own amount. If this pack
            // takes off 30 percent and another running offer takes off 50, the box must say -50 to
            // agree with getShopDiscount.
            json.getOrAdd(best->commodity->getName(), JsonKind::Int).setInt(getShopDiscount(best->commodity));
            sale = SaleOffer{1, best->commodity->getName(), json.toString()};
        }
        // Marked only when a sale is really returned; offers skipped above remain open for a later
        // call.
        saleShown_[name] = window.timeStart;
        return true;
    }
    return false;
}

// Returns a copy, and a default preset for an unknown name, which also covers saved offers that
// the presets no longer contain.
AutoOfferPreset AutoOffers::getPreset(const std::string& name) const {
    const auto found = presets_.find(name);
    return found != presets_.end() ? found->second : AutoOfferPreset{};
}

void AutoOffers::loadPresets() {
    // Cleared before reading, so a failed read leaves no presets instead of the previous ones.
    presets_.clear();
    std::string text;
    if (!services_.readData || !services_.readData(services_.presetsPath, text)) {
        ofLog(OF_LOG_WARNING, "the offer presets %s cannot be read", services_.presetsPath.c_str());
        return;
    }
    loadPresetsText(text);
}

void AutoOffers::loadPresetsText(const std::string& text) {
    presets_.clear();
    TiXmlDocument document;
    if (!parseXmlDocument(&document, text) || document.RootElement() == nullptr) return;
    for (const TiXmlElement* offer = document.RootElement()->FirstChildElement("Offer"); offer != nullptr;
         offer = offer->NextSiblingElement("Offer")) {
        AutoOfferPreset preset;
        preset.period = std::max<int64_t>(0, int64Attribute(offer, "period"));
        preset.repeat = int64Attribute(offer, "repeat") != 0;
        preset.inapp_info_id = getXmlString(offer, "inapp_info_id");
        preset.kind = autoOfferKindOf(getXmlString(offer, "bonus_type"));
        // When two entries share an id, the later one replaces the earlier.
        presets_[getXmlString(offer, "id")] = preset;
    }
}

std::string AutoOffers::writeSave(const std::map<std::string, AutoOfferWindow>& offers) {
    TiXmlDocument document;
    auto* root = new TiXmlElement("AutoOffers");
    document.LinkEndChild(root);
    for (const auto& [name, window] : offers) {
        auto* element = new TiXmlElement("Offer");
        element->SetAttribute("id", name);
        // Times are written as text because TinyXML's integer attributes are of type int and would
        // not hold 64 bits.
        element->SetAttribute("timeStart", std::to_string(window.timeStart));
        element->SetAttribute("timeEnd", std::to_string(window.timeEnd));
        root->LinkEndChild(element);
    }
    return printXmlDocument(document);
}

// False means the text is damaged. A well-formed file without offers gives true and an empty map,
// so load does not set it aside.
bool AutoOffers::readSave(const std::string& text, std::map<std::string, AutoOfferWindow>& offers) {
    offers.clear();
    TiXmlDocument document;
    if (!parseXmlDocument(&document, text) || document.RootElement() == nullptr) return false;
    for (const TiXmlElement* offer = document.RootElement()->FirstChildElement("Offer"); offer != nullptr;
         offer = offer->NextSiblingElement("Offer")) {
        const std::string id = getXmlString(offer, "id");
        if (isOfferName(id)) offers[id] = AutoOfferWindow{int64Attribute(offer, "timeStart"), int64Attribute(offer, "timeEnd")};
    }
    return true;
}

void AutoOffers::save() {
    if (services_.writeSave && !services_.writeSave(kSaveFile, writeSave(offers_)))
        ofLog(OF_LOG_WARNING, "the offers cannot be saved");
}

void AutoOffers::load() {
    std::string text;
    offers_.clear();
    // Three cases end quietly here: no reader, a read that reports failure, and a save that
    // parses. Only text that was read but cannot be parsed goes on.
    if (!services_.readSave || !services_.readSave(kSaveFile, text) || readSave(text, offers_)) return;
    // Kept aside rather than overwritten by the next save.
    const std::string aside = services_.setAsideSave ? services_.setAsideSave(kSaveFile) : std::string();
    ofLog(OF_LOG_WARNING, "the offers' save is damaged; %s, the offers' windows start afresh",
          aside.empty() ? "it could not be moved aside" : ("kept as " + aside).c_str());
}

// --- the purchases' view ---------------------------------------------------------------------------

int ShopOffers::getOfferKind(const std::string& key) {
    return offers_ != nullptr ? offers_->getOfferKind(key) : -1;
}

int ShopOffers::getShopDiscount(const std::string& good) {
    if (offers_ == nullptr || offers_->services().goods == nullptr) return 0;
    return offers_->getShopDiscount(offers_->services().goods->find(good));
}

void ShopOffers::onProductPurchased(const std::string& storeId) {
    if (actions_ != nullptr) actions_->onProductPurchased(storeId);
}

// On false the two output arguments are left untouched.
bool ShopOffers::findAction(const std::string& storeId, std::string& actionId, int64_t& start) {
    const AutoAction::ActionData* action = actions_ != nullptr ? actions_->findAction(storeId) : nullptr;
    if (action == nullptr) return false;
    actionId = action->id;
    start = action->StartTime;
    return true;
}

// --- the doubled-mana box ------------------------------------------------------------------------

MessageBoxX2::MessageBoxX2(const std::string& layoutFile, std::string productKey)
    : JMessageBox(layoutFile), productKey_(std::move(productKey)) {}

void MessageBoxX2::refresh() {
    JMessageBox::refresh();
    setButtonDelegate(this, true);
    AutoOffers* offers = AutoOffers::current();
    // Without a running doubled offer for this product the labels stay as they are; the buttons
    // are connected already.
    if (offers == nullptr || offers->getOfferKind(productKey_) != 2) return;
    Config* config = offers->services().config;
    Commodities* goods = offers->services().goods;
    if (config == nullptr || goods == nullptr) return;
    // The plain product's configuration names its pack under "what". That pack's mana is the old
    // value, and the mana of the pack with the doubled name is the new one.
    JsonDocument json(config->getString(productKey_));
    const std::string what = json.find("what").asString();
    auto manaOf = [goods](const std::string& pack, std::string& text) {
        const BonusPack* found = goods->findBonusPack(pack);
        if (found == nullptr) return false;
        char buffer[32];
        // A negative amount is raised to 0 before the cast, which would otherwise turn it into a
        // huge unsigned number.
        std::snprintf(buffer, sizeof buffer, "%lu", static_cast<unsigned long>(std::max(0, found->getAmount("mana"))));
        text = buffer;
        return true;
    };
    auto setLabel = [this](const char* name, const std::string& text) {
        // A layout without this label, or with another kind of widget under its name, is passed
        // over.
        if (auto* label = dynamic_cast<Label*>(findChild(name, true))) label->setText(false, text);
    };
    std::string text;
    if (manaOf(what, text)) setLabel("old_price", text);
    // Looked up on its own, so a missing doubled pack leaves only the new value's two labels
    // unchanged.
    if (manaOf(offers->getX2PackName(what), text)) {
        setLabel("new_price", text);
        setLabel("new_price_shadow", text);
    }
    const std::string sale = gLocalization != nullptr ? gLocalization->getText(kX2SaleText, true) : std::string();
    setLabel("sale", sale.empty() ? std::string("Bonus 100%") : sale);
}

void MessageBoxX2::buttonClicked(JButton* button) {
    // The button is compared before the base class handles the click, so the result does not
    // depend on what that handling does to the box and its buttons.
    const bool close = button != nullptr && button == getCloseButton();
    const bool known = button != nullptr && (button == getLeftButton() || button == getMiddleButton() ||
                                             button == getRightButton() || close);
    JMessageBox::buttonClicked(button);
    // The left, middle and right buttons all lead to the money shop; closing the box, or a null
    // button, does not.
    if (known && !close) uiHost().changeLayout("ShopMoney", "");
}
