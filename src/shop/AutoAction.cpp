/*
 * Turns a finished purchase into a timed follow-up offer on another product and keeps such offers
 * across runs. A purchase picks a product, a rule computes its extra mana pack from configuration,
 * and the pack is put into the goods registry while the offer's window lasts. The per-frame update
 * takes expired offers and their packs out again. Starting or expiring an offer passes through one
 * step that recomputes the earliest end, writes the save and notifies, in that order. Loading runs
 * once from the constructor and rebuilds each bonus by the same rule instead of taking the stored
 * one.
 */
#include "shop/AutoAction.h"

#include <tinyxml.h>

#include <algorithm>
#include <charconv>
#include <limits>

#include "foundation/Config.h"
#include "foundation/JsonDocument.h"
#include "foundation/LogText.h"
#include "foundation/XmlValues.h"
#include "kit/ofUtils.h"
#include "shop/BonusPack.h"
#include "shop/Commodities.h"
#include "shop/InAppManager.h"

namespace {

constexpr char kEnableKey[] = "auto_action_enable";
constexpr char kTimeoutKey[] = "auto_action_timeout";
constexpr char kPercentKey[] = "auto_action_bonus_percent";
constexpr char kInfoKey[] = "auto_action_info";
constexpr char kEndsAtKey[] = "social_net_action_ends_at_time";

// std::from_chars neither skips white space nor accepts a plus sign, so both are stepped over
// first. Text after the digits is ignored, so " +12s" gives 12; text without a number, or one
// outside 64 bits, gives 0.
int64_t parseInt64(const std::string& text) {
    size_t from = text.find_first_not_of(" \t\r\n");
    if (from == std::string::npos) return 0;
    if (text[from] == '+') ++from;
    int64_t value = 0;
    const auto result = std::from_chars(text.data() + from, text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0;
}

// start + seconds, saturating at the ends of the range.
int64_t endOf(int64_t start, int64_t seconds) {
    // The test subtracts instead of adding because the sum itself could overflow. It needs seconds
    // to be zero or more, which holds here since they come from an unsigned setting.
    if (start > std::numeric_limits<int64_t>::max() - seconds) return std::numeric_limits<int64_t>::max();
    return start + seconds;
}

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

int64_t AutoAction::ActionData::getEndTime(const Config* config) const {
    return endOf(StartTime, config != nullptr ? static_cast<int64_t>(config->getUInt(kTimeoutKey)) : 0);
}

AutoAction::AutoAction(AutoActionServices services) : services_(std::move(services)) {
    // An absent table becomes an empty object, so actionMap_ is set from here on and
    // actionProductFor can use it without a null check.
    const std::string info = services_.config != nullptr ? services_.config->getString(kInfoKey) : std::string();
    actionMap_ = std::make_unique<JsonDocument>(info.empty() ? std::string("{}") : info);
    load();
}

AutoAction::~AutoAction() {
    save();
}

bool AutoAction::enabled() const {
    return services_.config != nullptr && services_.config->getBool(kEnableKey);
}

int64_t AutoAction::now() const {
    return services_.clock ? services_.clock() : 0;
}

int64_t AutoAction::timeout() const {
    return services_.config != nullptr ? static_cast<int64_t>(services_.config->getUInt(kTimeoutKey)) : 0;
}

// Both ends count: with a start of 1000 and a timeout of 600, second 1600 still holds and 1601
// does not. A clock set back before the start also ends the action. The timeout is read anew each
// time, so a changed setting moves the end of running actions too.
bool AutoAction::holds(const ActionData& action, int64_t t) const {
    return action.StartTime <= t && t <= endOf(action.StartTime, timeout());
}

// 0 stands for no action, so it must not win the minimum. Starts of 1000 and 1500 with a timeout
// of 600 give 1600.
void AutoAction::recomputeEarliestEnd() {
    earliestEnd_ = 0;
    for (const auto& action : actions_) {
        const uint64_t end = static_cast<uint64_t>(std::max<int64_t>(0, endOf(action->StartTime, timeout())));
        if (earliestEnd_ == 0 || end < earliestEnd_) earliestEnd_ = end;
    }
}

// The new state is in place and saved before the notice goes out, so listeners that ask for the
// actions or the earliest end see the current ones.
void AutoAction::changed() {
    recomputeEarliestEnd();
    save();
    if (services_.postChanged) services_.postChanged();
}

void AutoAction::update() {
    if (actions_.empty()) return;
    const int64_t t = now();
    bool removed = false;
    for (auto it = actions_.begin(); it != actions_.end();) {
        if (holds(**it, t)) {
            ++it;
            continue;
        }
        // The pack goes first, since its name is built from the action that the next line
        // destroys.
        if (!(*it)->Bonus.empty() && services_.goods != nullptr) services_.goods->removeBonusPack((*it)->getBonusPackName());
        it = actions_.erase(it);
        removed = true;
    }
    // One notice and one save cover all removals of a frame; a frame that removes nothing writes
    // nothing.
    if (removed) changed();
}

// The result points into actions_, which owns it, and is valid only until that action expires or
// the list is reloaded.
const AutoAction::ActionData* AutoAction::findAction(const std::string& storeId) const {
    for (const auto& action : actions_)
        if (action->id == storeId) return action.get();
    return nullptr;
}

void AutoAction::onProductPurchased(const std::string& storeId) {
    if (!enabled()) return;
    const std::string product = actionProductFor(storeId);
    if (!product.empty()) startAction(product);
}

std::string AutoAction::actionProductFor(const std::string& storeId) const {
    const JsonNode root = actionMap_->rootNode();
    // A table with entries decides alone: the walk over the product list below is not tried, even
    // for a store id the table lacks.
    if (!root.isNull() && root.node()->kind == JsonKind::Object && root.size() > 0) return root.find(storeId).asString();
    if (storeId.empty()) return std::string();
    InAppManager* manager = services_.inApp ? services_.inApp() : nullptr;
    if (manager == nullptr) return std::string();
    const std::vector<InAppProduct> products = manager->products();
    // A product counts only once the store has reported a record with a price for it.
    auto priced = [manager](const InAppProduct& product) {
        InAppStoreRecord record;
        return manager->findStoreRecord(product.id, record) && !record.price.empty();
    };
    // The search begins right after the bought product. An unlisted id leaves the start at the end
    // of the list, so nothing is offered.
    size_t from = products.size();
    for (size_t i = 0; i < products.size(); ++i) {
        if (products[i].id == storeId) {
            from = i + 1;
            break;
        }
    }
    // A starter kit has no place in the order of packs, so its search begins at the first priced
    // product instead.
    if (contains(storeId, "StarterKit")) {
        from = products.size();
        for (size_t i = 0; i < products.size(); ++i) {
            if (priced(products[i])) {
                from = i;
                break;
            }
        }
    }
    for (size_t i = from; i < products.size(); ++i) {
        const InAppProduct& product = products[i];
        if (!priced(product)) continue;
        // A priced product that already has an action or a bonus pack stops the whole search, and
        // it does so before the name checks, so one excluded by name stops it too. With A bought,
        // B unpriced, C priced as "unlimited" and without a bonus, and D a priced "mana" product
        // without one, the answer is D.
        if (findAction(product.id) != nullptr) return std::string();
        if (manager->getProductBonus(product).pack != nullptr) return std::string();
        if (contains(product.id, "unlimited") || contains(product.id, "starterKit")) continue;
        if (contains(product.id, "mana")) return product.id;
    }
    return std::string();
}

void AutoAction::startAction(const std::string& storeId) {
    auto action = std::make_unique<ActionData>();
    action->id = storeId;
    action->StartTime = now();
    // The rule reads the id, so that must be set before. An empty bonus afterwards means the
    // product gets no action, and nothing is registered or saved.
    applyRule(*action);
    if (action->Bonus.empty()) return;
    if (services_.goods != nullptr) services_.goods->addBonusPackFromJson(action->Bonus);
    actions_.push_back(std::move(action));
    changed();
}

void AutoAction::applyRule(ActionData& action) const {
    // The product's configuration key and the bonus the rule gives it; both empty when the store id
    // is no configured product or its pack gives nothing.
    action.infoID.clear();
    action.Bonus.clear();
    const std::string& storeId = action.id;
    InAppManager* manager = services_.inApp ? services_.inApp() : nullptr;
    if (manager != nullptr) {
        // The id leads to a key and the key is looked up once more; infoID stays empty unless both
        // succeed, and without it no bonus is made.
        if (const InAppProduct* product = manager->findProductById(storeId)) {
            if (const InAppProduct* variant = manager->findProductByKey(product->key)) action.infoID = variant->key;
        }
    }
    if (!action.id.empty() && !action.infoID.empty() && services_.goods != nullptr) {
        const BonusPack* pack = services_.goods->findBonusPack(storeId);
        if (pack != nullptr && !pack->items.empty()) {
            // Only the first item of the product's own pack counts. An amount of 255 at 10 percent
            // gives 25.5, cut to 25; an amount of 5 gives 0.5, cut to 0, and therefore no bonus.
            const int64_t first = pack->items.front().amount;
            const int64_t percent = services_.config != nullptr ? services_.config->getUInt(kPercentKey) : 0;
            // The integer part of first / 100 x percent.
            const int64_t amount = static_cast<int64_t>(static_cast<double>(first) / 100.0 * static_cast<double>(percent));
            if (amount > 0) {
                JsonDocument json("{}");
                json.getOrAdd("name", JsonKind::String).setString(action.getBonusPackName());
                const JsonNode items = json.getOrAdd("items", JsonKind::Array);
                const JsonNode item = items.getOrAdd("", JsonKind::Object);
                item.getOrAdd("name", JsonKind::String).setString("mana");
                item.getOrAdd("amount", JsonKind::Int)
                    .setInt(static_cast<int32_t>(std::min<int64_t>(amount, std::numeric_limits<int32_t>::max())));
                action.Bonus = json.toString();
            }
        }
    }
}

int64_t AutoAction::getActionTimeLeft(const InAppManager* manager, const Config* config, int64_t now) {
    int64_t best = 0;
    if (manager != nullptr) {
        for (const InAppProduct& product : manager->products()) {
            const int64_t end = manager->getProductBonus(product).endTime;
            // An end of 0 means the product's bonus has no end and is passed over. Ends of 0, 5000
            // and 4000 at second 3600 leave 400.
            if (end != 0 && (best == 0 || end < best)) best = end;
        }
    }
    if (best == 0) {
        // The configured end is asked for only when no product has an end of its own.
        const int64_t endsAt = config != nullptr ? static_cast<int64_t>(config->getUInt(kEndsAtKey)) : 0;
        if (endsAt == 0 || endsAt <= now) return 0;
        best = endsAt;
    }
    return best - now;
}

int64_t AutoAction::getActionTimeLeft() const {
    return getActionTimeLeft(services_.inApp ? services_.inApp() : nullptr, services_.config, now());
}

std::string AutoAction::writeSave(const std::vector<std::unique_ptr<ActionData>>& actions) {
    TiXmlDocument document;
    auto* root = new TiXmlElement("Actions");
    // TinyXML's LinkEndChild takes ownership, so the document frees the elements made with new
    // here.
    document.LinkEndChild(root);
    for (const auto& action : actions) {
        auto* element = new TiXmlElement("Action");
        element->SetAttribute("id", action->id);
        element->SetAttribute("infoID", action->infoID);
        auto* start = new TiXmlElement("StartTime");
        appendXmlText(start, std::to_string(action->StartTime));
        element->LinkEndChild(start);
        auto* bonus = new TiXmlElement("Bonus");
        appendXmlText(bonus, action->Bonus);
        element->LinkEndChild(bonus);
        root->LinkEndChild(element);
    }
    return printXmlDocument(document);
}

// Only parses; windows and bonuses are checked in load. Text that is no XML leaves the list empty.
void AutoAction::readSave(const std::string& text, std::vector<std::unique_ptr<ActionData>>& actions) {
    actions.clear();
    TiXmlDocument document;
    if (!parseXmlDocument(&document, text) || document.RootElement() == nullptr) return;
    for (const TiXmlElement* element = document.RootElement()->FirstChildElement("Action"); element != nullptr;
         element = element->NextSiblingElement("Action")) {
        auto action = std::make_unique<ActionData>();
        action->id = getXmlString(element, "id");
        action->infoID = getXmlString(element, "infoID");
        action->StartTime = parseInt64(getXmlText(element->FirstChildElement("StartTime")));
        action->Bonus = getXmlText(element->FirstChildElement("Bonus"));
        actions.push_back(std::move(action));
    }
}

void AutoAction::save() {
    // A missing writer is passed over silently; only a write that reports failure is logged.
    if (services_.writeSave && !services_.writeSave(kSaveFile, writeSave(actions_)))
        ofLog(OF_LOG_WARNING, "the automatic actions cannot be saved");
}

void AutoAction::load() {
    actions_.clear();
    std::string text;
    if (!enabled() || !services_.readSave || !services_.readSave(kSaveFile, text)) return;
    std::vector<std::unique_ptr<ActionData>> read;
    readSave(text, read);
    const int64_t t = now();
    for (auto& action : read) {
        // The pack is removed for expired records as well, so none lingers in the registry, and a
        // valid record adds it again below with the rule's contents.
        if (services_.goods != nullptr) services_.goods->removeBonusPack(action->getBonusPackName());
        if (!holds(*action, t)) continue;
        // The file is not trusted: a record is taken only for a configured product, with the
        // bonus the rule gives it.
        const std::string stored = action->Bonus;
        applyRule(*action);
        if (action->Bonus.empty()) {
            ofLog(OF_LOG_WARNING, "a saved follow-up action for %s names no product that has one; it is dropped",
                  escapeForLog(action->id).c_str());
            continue;
        }
        if (stored != action->Bonus) ofLog(OF_LOG_WARNING, "a saved follow-up action's bonus is replaced by its rule's");
        if (services_.goods != nullptr) services_.goods->addBonusPackFromJson(action->Bonus);
        actions_.push_back(std::move(action));
    }
    // Loading neither saves nor posts a notice, unlike the other changes to the list; records
    // dropped here leave the file at the next save.
    recomputeEarliestEnd();
}
