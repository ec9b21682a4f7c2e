/*
 * Carries purchases from the store's reports to granted goods and remembers how far each one got.
 * Store callbacks just queue reports; update() drains the queue, files new purchases in a map
 * mirrored to an XML file, and walks that map while dirty_ is set. A purchase goes from status 1
 * (waiting for its grant) to 2 (granted), 3 (consumption asked) and 4 (consumed). The keys of
 * granted purchases are also listed in the configuration and saved together with the goods, so a
 * purchase seen again is recognised. Handlers and products come from the "inapp" configuration
 * entries, so setup() has to come before purchases can be granted.
 */
#include "shop/InAppManager.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "foundation/Config.h"
#include "foundation/JsonDocument.h"
#include "foundation/XmlValues.h"
#include "kit/ofUtils.h"
#include "shop/BonusPack.h"
#include "shop/Commodities.h"
#include "shop/ShopServices.h"

namespace {

// The wait before the store is asked again after an answer that left it empty.
constexpr int64_t kProductReloadSeconds = 10;

// A JSON text with the bytes a configuration line or a JSON string cannot hold escaped.
std::string jsonQuote(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, the bytes of UTF-8 letters are negative and would pass the test
        // for control characters; as unsigned they go through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// "bonusEndTime" as whole seconds; 0 for another kind.
int64_t endTimeOf(const JsonNode& member) {
    if (member.isNull()) return 0;
    if (member.node()->kind == JsonKind::Int) return member.asInt();
    if (member.node()->kind == JsonKind::Float) {
        // Truncated; beyond the range the nearest limit, NaN 0.
        const double value = member.getFloat(0.0f);
        if (std::isnan(value)) return 0;
        // The limits lie just inside the 64-bit range of about 9.223e18, because casting a double
        // beyond that range is undefined.
        if (value >= 9.2e18) return INT64_MAX;
        if (value <= -9.2e18) return INT64_MIN;
        return static_cast<int64_t>(value);
    }
    return 0;
}

}  // namespace

namespace {
// Atomic, so it can be set and read from different threads. It does not own the manager.
std::atomic<InAppManager*> gCurrentInAppManager{nullptr};
}  // namespace

InAppManager* currentInAppManager() {
    return gCurrentInAppManager.load();
}

void setCurrentInAppManager(InAppManager* manager) {
    gCurrentInAppManager = manager;
}

// --- the handler ---------------------------------------------------------------------------------

void InAppHandlerBonusPack::handle(const std::string& name, const std::string&) {
    if (services_.config == nullptr || services_.goods == nullptr) return;
    // Read afresh for each purchase, so the entry's present content decides, not the one seen when
    // the handler was made.
    const std::string value = services_.config->getString(key_);
    if (value.empty()) return;
    JsonDocument json(value);
    const BonusPack* found = services_.goods->findBonusPack(json.find("what").asString());
    if (found == nullptr) {
        ofLog(OF_LOG_WARNING, "the product %s names no bonus pack; nothing is granted", key_.c_str());
        return;
    }
    // A copy, because the default stat and the merged items below must not change the registered
    // pack.
    BonusPack pack = *found;
    if (pack.stat.empty()) pack.stat = "in_app_handler_bonus_base";
    const int64_t now = services_.clock ? services_.clock() : 0;
    const JsonNode endMember = json.find("bonusEndTime");
    // Without an end time the bonus counts as running: now + 100 is always ahead of the test
    // below.
    const int64_t endTime = endMember.isNull() ? now + 100 : endTimeOf(endMember);
    // The product's own bonus while it runs; without one, the follow-up action's, as the tile shows.
    const BonusPack* bonus = services_.goods->findBonusPack(json.find("bonus").asString());
    // An end equal to now still holds: at now 1000 an end of 1000 keeps the bonus and 999 drops
    // it. A product whose own bonus has run out gets none; it does not fall back to the action's.
    if (bonus != nullptr) {
        if (endTime < now) bonus = nullptr;
    } else {
        bonus = actionBonus(name, now);
    }
    std::unique_ptr<BonusPack> extra;
    if (bonus != nullptr) {
        // Copied for the same reason as the main pack, since it may get a default stat.
        extra = std::make_unique<BonusPack>(*bonus);
        if (extra->stat.empty()) extra->stat = "in_app_handler_bonus";
    }
    // The box receives pack and bonus separately and nothing is granted here. Without a box the
    // bonus items join the pack, so both go out in one grant under the pack's stat, provided the
    // pack needs applying.
    if (services_.rewardBox != nullptr) {
        services_.rewardBox->showPurchase(pack, extra.get(), "SHOP_INAPP_SUCCESS_MESSAGE");
    } else if (pack.needApply) {
        if (extra) pack.items.insert(pack.items.end(), extra->items.begin(), extra->items.end());
        pack.grant(true);
    }
    // The flag is set before the event goes out, because the mana widget reads it when it
    // refreshes. It reaches the disk with the configuration save in grantPurchase().
    if (pack.name == "mana_unlimited") {
        services_.config->setBool("mana_unlimited_purchased", true);
        if (services_.postPlainEvent) services_.postPlainEvent("update_mana_widget");
    }
}

const BonusPack* InAppHandlerBonusPack::actionBonus(const std::string& storeId, int64_t now) const {
    // The follow-up action's pack that the product's tile shows, while its window holds.
    std::string action;
    int64_t start = 0;
    // Fills action and start; both mean something only when it answers true.
    if (services_.offers == nullptr || !services_.offers->findAction(storeId, action, start)) return nullptr;
    const int64_t end = start + static_cast<int64_t>(services_.config->getUInt("auto_action_timeout"));
    // Both ends belong to the window: start 1000 with a timeout of 300 holds from 1000 to 1300,
    // and 1301 is too late.
    if (now < start || now > end) return nullptr;
    return services_.goods->findBonusPack(action + "_auto");
}

// A missing configuration, entry or member means consumable. A member that is present must be the
// boolean true; a number or a text counts as not consumable.
bool InAppHandlerBonusPack::isConsumable() {
    if (services_.config == nullptr) return true;
    const std::string value = services_.config->getString(key_);
    if (value.empty()) return true;
    JsonDocument json(value);
    const JsonNode member = json.find("consumable");
    if (member.isNull()) return true;
    return member.node()->kind == JsonKind::Bool && member.asBool();
}

// --- the manager ---------------------------------------------------------------------------------

InAppManager::InAppManager(InAppServices services) : services_(std::move(services)) {
    // Offers are used without a null test in the manager, so there must be an object here. The
    // handlers are made later from services_ and receive it too. The other services may be absent
    // and are tested where used.
    if (services_.offers == nullptr) services_.offers = &defaultOffers_;
}

InAppManager::~InAppManager() = default;

int64_t InAppManager::now() const {
    return services_.clock ? services_.clock() : 0;
}

// Gives the optional hook the name of the step just finished; the calls sit between the saves and
// the messages to the store.
void InAppManager::pause(const char* step) const {
    if (services_.pausePoint) services_.pausePoint(step);
}

void InAppManager::setup(const std::string& purchaseFile) {
    // A fixed path in the form of a function, so update() never sees it change.
    setup([purchaseFile] { return purchaseFile; });
}

void InAppManager::setup(std::function<std::string()> purchasePath) {
    // Kept as a function because update() asks for the path each time and loads the purchases
    // again once the answer differs.
    purchasePath_ = std::move(purchasePath);
    reload();
}

std::string InAppManager::purchasePath() const {
    return purchasePath_ ? purchasePath_() : std::string();
}

// Grants nothing itself: loadPurchases() at most raises dirty_, and the next update() walks the
// purchases with the handlers made here.
void InAppManager::reload() {
    createHandlers();
    loadPurchases();
    loadProducts();
}

void InAppManager::createHandlers() {
    handlers_.clear();
    if (services_.config == nullptr) return;
    std::vector<std::string> keys;
    services_.config->listKeys("inapp", keys);
    for (const std::string& key : keys) {
        JsonDocument json(services_.config->getString(key));
        if (json.root() == nullptr || json.root()->kind != JsonKind::Object) continue;
        // Filed under the store's id while the handler keeps the configuration key: an entry
        // "inapp3" with the id "mana500" is found as "mana500" and reads "inapp3". Of two entries
        // with one id the later replaces the earlier.
        handlers_[json.find("id").asString()] = std::make_unique<InAppHandlerBonusPack>(services_, key);
    }
}

void InAppManager::loadPurchases() {
    std::map<std::string, InAppPurchase> loaded;
    std::string text;
    const std::string path = purchasePath();
    // No reader or no file gives an empty map without an error; only a file that was read and
    // cannot be parsed counts as damaged.
    const bool found = services_.readFile && services_.readFile(path, text);
    bool read = found && readPurchases(text, loaded);
    bool salvaged = false;
    if (found && !read) {
        // The records still whole keep their states; the file itself is kept for a person to look
        // at. What a damaged record held of a grant is guarded by the granted keys in the settings.
        loaded.clear();
        const size_t kept = salvagePurchases(text, loaded);
        // Has to come before savePurchases() below, which writes the salvaged records to this same
        // path.
        const std::string aside = services_.setAside ? services_.setAside(path) : std::string();
        ofLog(OF_LOG_ERROR, "the purchases file %s is damaged; %s, %zu purchases could be read from it",
              path.c_str(), aside.empty() ? "it could not be moved aside" : ("kept as " + aside).c_str(),
              kept);
        // Salvaged records count as read, so those at status 1 or 2 are taken up again by the next
        // walk.
        read = salvaged = true;
    }
    {
        std::lock_guard<std::mutex> guard(purchaseLock_);
        purchases_ = std::move(loaded);
        // Changed under the same lock as the map, so savePurchases() writes the purchases back to
        // the file they came from even when the path has since moved on.
        purchasesFrom_ = path;
        if (read) dirty_ = true;
    }
    // Outside the block above, because savePurchases() takes purchaseLock_ itself and that mutex
    // cannot be locked twice by one thread.
    if (salvaged) savePurchases();
}

namespace {

void readPurchase(const TiXmlElement* element, std::map<std::string, InAppPurchase>& purchases) {
    const char* name = element->Attribute("name");
    if (name == nullptr) return;
    InAppPurchase purchase;
    purchase.name = name;
    const char* receipt = element->Attribute("receipt");
    purchase.receipt = receipt != nullptr ? receipt : "";
    int status = 0;
    // An unreadable or unknown status becomes 0, which the walk neither grants nor consumes.
    if (element->QueryIntAttribute("status", &status) != TIXML_SUCCESS || status < 0 || status > 4) status = 0;
    purchase.status = status;
    // A purchase reported without a receipt was filed under a key of its own.
    const char* key = element->Attribute("key");
    // Must mirror writePurchases(), which leaves the key out when it equals this default: the
    // receipt, or "_mana200" for a purchase of mana200 without one.
    std::string filed = key != nullptr && *key != '\0' ? std::string(key)
                        : !purchase.receipt.empty() ? purchase.receipt
                                                    : "_" + purchase.name;
    // emplace keeps the first record when two have the same key.
    purchases.emplace(std::move(filed), std::move(purchase));
}

}  // namespace

bool InAppManager::readPurchases(const std::string& text, std::map<std::string, InAppPurchase>& purchases) {
    TiXmlDocument document;
    document.Parse(text.c_str());
    const TiXmlElement* root = document.RootElement();
    // An empty text has no root element either and is reported as damaged.
    if (document.Error() || root == nullptr) return false;
    for (const TiXmlElement* element = root->FirstChildElement("Purchase"); element != nullptr;
         element = element->NextSiblingElement("Purchase"))
        readPurchase(element, purchases);
    return true;
}

size_t InAppManager::salvagePurchases(const std::string& text, std::map<std::string, InAppPurchase>& purchases) {
    static const std::string kOpen = "<Purchase ";
    const size_t before = purchases.size();
    // Searches the raw text, since the whole cannot be parsed. Going on from at + 1 means a broken
    // record costs no more than itself.
    for (size_t at = text.find(kOpen); at != std::string::npos; at = text.find(kOpen, at + 1)) {
        // TinyXML writes a "<" inside a value as an entity, so a raw one before the "/>" means
        // another tag has begun. In <Purchase name="a" <Purchase name="b" /> the first is passed
        // over and the second read.
        const size_t end = text.find("/>", at);
        // A record cut short runs into the next one (or the end).
        if (end == std::string::npos || text.find('<', at + 1) < end) continue;
        TiXmlDocument record;
        record.Parse(text.substr(at, end + 2 - at).c_str());
        const TiXmlElement* element = record.RootElement();
        if (!record.Error() && element != nullptr && std::string(element->Value()) == "Purchase")
            readPurchase(element, purchases);
    }
    // Counts the records added, so a repeated key is counted once.
    return purchases.size() - before;
}

std::string InAppManager::writePurchases(const std::map<std::string, InAppPurchase>& purchases) {
    TiXmlDocument document;
    auto* root = new TiXmlElement("Purchases");
    // The document takes ownership of the linked elements and frees them.
    document.LinkEndChild(root);
    for (const auto& [key, purchase] : purchases) {
        auto* element = new TiXmlElement("Purchase");
        element->SetAttribute("name", purchase.name);
        element->SetAttribute("receipt", purchase.receipt);
        // Status 3 lives in memory only. Stored as 2, a consumption still unanswered when the
        // program ends is asked for again in the next run.
        element->SetAttribute("status", purchase.status == 3 ? 2 : purchase.status);
        // Written just for keys that readPurchase() could not work out again, such as
        // "_mana200.1700.0"; a receipt "R1" filed under "R1" needs none.
        if (key != (purchase.receipt.empty() ? "_" + purchase.name : purchase.receipt))
            element->SetAttribute("key", key);
        root->LinkEndChild(element);
    }
    return printXmlDocument(document);
}

bool InAppManager::savePurchases() {
    std::string text;
    std::string path;
    {
        // Text and path are taken together under the lock and written after its release, so a slow
        // disk holds nobody up. The caller must not hold purchaseLock_.
        std::lock_guard<std::mutex> guard(purchaseLock_);
        text = writePurchases(purchases_);
        path = purchasesFrom_;
    }
    const bool saved = services_.writeFile && services_.writeFile(path, text);
    if (!saved) ofLog(OF_LOG_ERROR, "the purchases cannot be saved");
    return saved;
}

void InAppManager::loadProducts() {
    std::vector<std::string> keys;
    if (services_.config != nullptr) services_.config->listKeys("inapp", keys);
    bool ask = false;
    {
        std::lock_guard<std::recursive_mutex> guard(productLock_);
        products_.clear();
        records_.clear();
        // Without a store that sells in the app both lists stay empty and nothing is requested.
        if (services_.store != nullptr && services_.store->hasInApp()) {
            for (const std::string& key : keys) {
                JsonDocument json(services_.config->getString(key));
                if (json.isEmpty() || json.root()->kind != JsonKind::Object) continue;
                const std::string id = json.find("id").asString();
                if (id.empty()) continue;
                // The price starts empty, and onProductsRetrieved() passes over records where it
                // still is.
                records_.push_back(InAppStoreRecord{id, ""});
                products_.push_back(InAppProduct{json.find("what").asString(), key, id});
            }
            ask = true;
        }
        // Stands until a retrieval chooses among the records that have a price.
        defaultProductId_ = "mana200";
    }
    // Cleared so that update() does not send the request again on each pass while this one is out.
    reloadAt_ = 0;
    // Sent after the lock's block has ended. The callback only queues a report, so the answer is
    // handled in a later update() on whatever thread it arrives; the manager must outlive the
    // request.
    if (ask) services_.store->retrieveStoreItems(records_, productLock_, [this] { onStoreItemsRetrieved(); });
}

void InAppManager::onProductsRetrieved() {
    // No store at all counts as an empty one and leads to another try later.
    const bool empty = services_.store == nullptr || services_.store->isStoreEmpty();
    if (!empty) {
        std::lock_guard<std::recursive_mutex> guard(productLock_);
        std::string best;
        for (const InAppStoreRecord& record : records_) {
            if (record.price.empty() || record.id.find("mana") == std::string::npos ||
                record.id.find("mana_") != std::string::npos)
                continue;
            // The length test keeps text order from preferring a longer number: after mana500 and
            // mana200, mana1000 sorts lower but is longer, so mana200 stays.
            if (best.empty() || (record.id < best && record.id.size() <= best.size())) best = record.id;
        }
        // Empty when no record qualifies.
        defaultProductId_ = best;
        reloadAt_ = 0;
        return;
    }
    // Asked again until the store has items.
    if (reloadAt_.load() == 0) reloadAt_ = now() + kProductReloadSeconds;
}

int64_t InAppManager::productReloadTime() const {
    return reloadAt_.load();
}

std::string InAppManager::keyVariant(const std::string& key) const {
    // With the setting on and an offer of kind 2, "inapp3" becomes "inapp3_x2"; otherwise the key
    // comes back as it was.
    if (services_.config != nullptr && services_.config->getBool("inapp_mulx2_bonuses_enabled") &&
        services_.offers->getOfferKind(key) == 2)
        return key + "_x2";
    return key;
}

// The pointer leads into products_ and outlives the lock taken here; it holds until loadProducts()
// builds the list anew.
const InAppProduct* InAppManager::findProductById(const std::string& id) const {
    if (id.empty()) return nullptr;
    std::lock_guard<std::recursive_mutex> guard(productLock_);
    for (const InAppProduct& product : products_)
        if (product.id == id) return &product;
    return nullptr;
}

const InAppProduct* InAppManager::findProductByKey(const std::string& key) const {
    if (key.empty()) return nullptr;
    std::lock_guard<std::recursive_mutex> guard(productLock_);
    const std::string variant = keyVariant(key);
    // The variant is tried over the whole list first, so the order of the entries does not matter;
    // a product without a variant entry is still found by its plain key.
    for (const InAppProduct& product : products_)
        if (product.key == variant) return &product;
    for (const InAppProduct& product : products_)
        if (product.key == key) return &product;
    return nullptr;
}

bool InAppManager::findStoreRecord(const std::string& id, InAppStoreRecord& record) const {
    std::lock_guard<std::recursive_mutex> guard(productLock_);
    for (const InAppStoreRecord& candidate : records_) {
        if (candidate.id == id) {
            // Copied out, so the caller keeps nothing that points into the list.
            record = candidate;
            return true;
        }
    }
    return false;
}

std::vector<InAppProduct> InAppManager::products() const {
    std::lock_guard<std::recursive_mutex> guard(productLock_);
    return products_;
}

std::vector<InAppStoreRecord> InAppManager::storeRecords() const {
    std::lock_guard<std::recursive_mutex> guard(productLock_);
    return records_;
}

std::string InAppManager::defaultProductId() const {
    std::lock_guard<std::recursive_mutex> guard(productLock_);
    return defaultProductId_;
}

bool InAppManager::isConsumable(const std::string& id) const {
    // An id without a handler is not consumable here, whereas a handler whose entry lacks the
    // member says it is.
    const auto handler = handlers_.find(id);
    return handler != handlers_.end() && handler->second->isConsumable();
}

InAppManager::ProductBonus InAppManager::getProductBonus(const InAppProduct& product) const {
    ProductBonus bonus;
    // A starter kit shows its bonus only while its offer is open; outside it the result has no
    // pack.
    if (product.id.find("inappStarterKit") != std::string::npos && !isStarterKitOfferAvailable()) return bonus;
    if (services_.config == nullptr || services_.goods == nullptr) return bonus;
    JsonDocument json(services_.config->getString(product.key));
    // The product's own bonus comes first and is returned even when its end has passed; the end
    // time goes along for the caller to compare.
    if (const BonusPack* pack = services_.goods->findBonusPack(json.find("bonus").asString())) {
        bonus.pack = pack;
        bonus.endTime = endTimeOf(json.find("bonusEndTime"));
        return bonus;
    }
    InAppStoreRecord record;
    std::string action;
    int64_t start = 0;
    // The record serves only as proof that the product is in the store's list; its content is not
    // used.
    if (findStoreRecord(product.id, record) && services_.offers->findAction(product.id, action, start)) {
        bonus.pack = services_.goods->findBonusPack(action + "_auto");
        // A start of 1000 and a timeout of 300 end at 1300, the same last second that
        // actionBonus() accepts.
        if (bonus.pack != nullptr) bonus.endTime = start + services_.config->getUInt("auto_action_timeout");
    }
    return bonus;
}

bool InAppManager::isStarterKitOfferAvailable() const {
    if (services_.config == nullptr) return false;
    if (services_.offers->getOfferKind("inapp3") != -1) return false;
    const int64_t since = now() - static_cast<int64_t>(services_.config->getUInt("notify_first_run_time"));
    // The limit itself still counts: with a timeout of 600 the offer is open 600 seconds after the
    // first run and closed at 601.
    if (since > static_cast<int64_t>(services_.config->getUInt("social_net_starter_kit_timeout"))) return false;
    return !services_.config->getBool("social_net_starter_kit_bought");
}

// --- starting a purchase -------------------------------------------------------------------------

void InAppManager::buy(const std::string& storeId) {
    std::string id = storeId;
    // Goes from id to configuration key and back, so that an active "_x2" variant is bought in
    // place of the product pressed. An id not in the list is passed on unchanged.
    if (const InAppProduct* product = findProductById(storeId)) {
        if (const InAppProduct* variant = findProductByKey(product->key)) id = variant->id;
    }
    {
        std::lock_guard<std::mutex> guard(startedLock_);
        // Noted before the store is asked, so even an immediate answer finds its entry.
        started_.push_back(id);
    }
    if (services_.config != nullptr) services_.config->setUInt("inapp_pressed", static_cast<uint32_t>(now()));
    if (services_.store != nullptr) services_.store->buy(id);
}

void InAppManager::removeStartedPurchase(const std::string& name) {
    bool removed = false;
    {
        std::lock_guard<std::mutex> guard(startedLock_);
        // Removes each entry with this id, so pressing one product several times leads to a single
        // notice to the offers.
        for (auto it = started_.begin(); it != started_.end();) {
            if (*it == name) {
                it = started_.erase(it);
                removed = true;
            } else {
                ++it;
            }
        }
    }
    // Called after the lock is released, so the offers may start another purchase without blocking
    // on it.
    if (removed) services_.offers->onProductPurchased(name);
}

// --- store reports -------------------------------------------------------------------------------

void InAppManager::onStorePurchaseResult(const std::string& name, const std::string& receipt, bool ok,
                                         const std::string& message) {
    // The store's callbacks do no more than queue; the work waits for update(), which keeps it on
    // that thread.
    std::lock_guard<std::mutex> guard(reportLock_);
    reports_.push_back(Report{Report::Purchase, name, receipt, ok, message});
}

void InAppManager::onStoreConsumeResult(const std::string& name, const std::string& receipt, bool ok,
                                        const std::string& message) {
    std::lock_guard<std::mutex> guard(reportLock_);
    reports_.push_back(Report{Report::Consume, name, receipt, ok, message});
}

void InAppManager::onStoreItemsRetrieved() {
    std::lock_guard<std::mutex> guard(reportLock_);
    reports_.push_back(Report{Report::Items, "", "", true, ""});
}

void InAppManager::onStorePurchasesRestored(bool ok) {
    std::lock_guard<std::mutex> guard(reportLock_);
    reports_.push_back(Report{Report::Restored, "", "", ok, ""});
}

void InAppManager::restorePurchases() {
    if (services_.store == nullptr) return;
    {
        std::lock_guard<std::recursive_mutex> guard(restoreLock_);
        // Emptied first, so that entries of an earlier restore are not taken for this one's.
        restored_.clear();
    }
    services_.store->restorePurchases(restored_, restoreLock_, [this](bool ok) { onStorePurchasesRestored(ok); });
}

void InAppManager::onPurchasesRestored(bool ok) {
    if (!ok) return;
    bool added = false;
    const std::set<std::string> granted = grantedKeys();
    {
        // The store fills the list under restoreLock_, so it is held while reading. Code that ever
        // needs both locks must take them in this order.
        std::lock_guard<std::recursive_mutex> restore(restoreLock_);
        std::lock_guard<std::mutex> guard(purchaseLock_);
        for (const StorePurchase& owned : restored_) {
            if (owned.name.empty()) continue;
            // A restored purchase without a receipt keeps one key, so a second restore finds it.
            const std::string key = owned.receipt.empty() ? "_" + owned.name : owned.receipt;
            // Leaves alone what is already on file, at whatever status, and what the configuration
            // lists as granted.
            if (purchases_.count(key) != 0 || granted.count(key) != 0) continue;
            // Status 1 sends a restored purchase through the same grant as a bought one.
            purchases_[key] = InAppPurchase{owned.name, owned.receipt, 1};
            added = true;
        }
    }
    if (!added) return;
    savePurchases();
    dirty_ = true;
}

void InAppManager::showErrorFor(const std::string& message) {
    if (!services_.showError) return;
    // The message is used as a text key only when a text exists for it; an empty or unknown one
    // gives the general error.
    services_.showError(services_.hasText && !message.empty() && services_.hasText(message) ? message
                                                                                           : "SHOP_INAPP_ERROR");
}

void InAppManager::takeReport(const Report& report) {
    if (report.kind == Report::Items) {
        onProductsRetrieved();
        return;
    }
    if (report.kind == Report::Restored) {
        onPurchasesRestored(report.ok);
        return;
    }
    // Purchase and consumption reports both pass here, before the outcome is looked at.
    removeStartedPurchase(report.name);
    if (report.ok) {
        if (report.kind == Report::Purchase) onPurchased(report.receipt, report.name);
        else inAppConsumed(report.name, report.receipt);
        return;
    }
    // Cancelling and waiting for approval are not errors to the player, so no message appears.
    if (report.message == "inapp_user_cancelled" || report.message == "inapp_pending") return;
    if (report.kind == Report::Purchase && report.message == "already_owned") {
        // The store still holds an earlier unit; a consumable one is asked to be consumed, with an
        // empty receipt. Neither case shows an error.
        if (isConsumable(report.name) && services_.store != nullptr) services_.store->consumePurchase(report.name, "");
        return;
    }
    showErrorFor(report.message);
}

std::string InAppManager::purchaseKey(const std::string& receipt, const std::string& name) {
    if (!receipt.empty()) return receipt;
    // Two purchases without a receipt are two purchases: each gets a key of its own.
    const std::set<std::string> granted = grantedKeys();
    std::lock_guard<std::mutex> guard(purchaseLock_);
    while (true) {
        // For mana200 at time 1700 the first key is "_mana200.1700.0". The rising number separates
        // purchases within one second, and the test below rejects a key already on file or
        // granted.
        std::string key = "_" + name + "." + std::to_string(now()) + "." + std::to_string(emptyReceiptSequence_++);
        if (purchases_.count(key) == 0 && granted.count(key) == 0) return key;
    }
}

void InAppManager::onPurchased(const std::string& receipt, const std::string& name) {
    if (services_.postEvent) services_.postEvent("event_inapp_buy", "{\"id\":" + jsonQuote(name) + ",\"ticket\":" + jsonQuote(receipt) + "}");
    // Made before the lock below, which purchaseKey() takes itself.
    const std::string key = purchaseKey(receipt, name);
    {
        std::lock_guard<std::mutex> guard(purchaseLock_);
        const auto pending = purchases_.find(key);
        if (pending != purchases_.end()) {
            if (pending->second.name == name) return;  // a repeated report
            // The same receipt under another name is never granted a second time.
            ofLog(OF_LOG_WARNING, "a purchase was reported again under another product (%s) and is not granted again",
                  name.c_str());
            return;
        }
        // Catches a purchase that is missing from the map, as after a damaged file, but was
        // granted according to the configuration.
        if (grantedKeys().count(key) != 0) {
            ofLog(OF_LOG_WARNING, "a granted purchase of %s was reported again", name.c_str());
            return;
        }
        purchases_[key] = InAppPurchase{name, receipt, 1};
    }
    // Saved at status 1 before the grant is tried, so a run that ends in between finds the
    // purchase waiting.
    savePurchases();
    dirty_ = true;
    pause("reported");
}

void InAppManager::inAppConsumed(const std::string& name, const std::string& receipt) {
    bool found = false;
    {
        std::lock_guard<std::mutex> guard(purchaseLock_);
        // The report carries no key, so the fields are compared. It stops at the first match: two
        // purchases of one product without receipts need two reports.
        for (auto& [key, purchase] : purchases_) {
            // Only a granted purchase can be consumed; one still waiting for its grant keeps waiting.
            if (purchase.name == name && purchase.receipt == receipt && (!receipt.empty() || key[0] == '_') &&
                (purchase.status == 2 || purchase.status == 3)) {
                // The record stays in the map, so a later report with the same receipt is still
                // known to onPurchased().
                purchase.status = 4;
                found = true;
                break;
            }
        }
    }
    if (!found) {
        ofLog(OF_LOG_ERROR, "%s shouldn't be called for unexpected purchases (\"%s\")", "InAppManager::inAppConsumed",
              name.c_str());
        return;
    }
    savePurchases();
    pause("consumed");
}

// --- the main thread's processing ----------------------------------------------------------------

void InAppManager::update() {
    // Another player's folder: their pending purchases replace the ones held.
    if (purchasePath() != purchasesFrom_) loadPurchases();
    // Swapped out so that callbacks can queue while the reports are handled; what they add waits
    // for the next update().
    std::vector<Report> reports;
    {
        std::lock_guard<std::mutex> guard(reportLock_);
        reports.swap(reports_);
    }
    for (const Report& report : reports) takeReport(report);
    const int64_t reloadAt = reloadAt_.load();
    if (reloadAt != 0 && now() >= reloadAt) loadProducts();
    // Stays set until a walk asks for no further one. A consumable at 1 is granted in the first
    // walk, which returns true; the second asks for its consumption, returns false and ends the
    // series.
    if (dirty_.load()) dirty_ = processPendingPurchases();
}

std::set<std::string> InAppManager::grantedKeys() const {
    std::set<std::string> keys;
    if (services_.config == nullptr) return keys;
    JsonDocument json(services_.config->getString(kGrantedKey));
    // An entry that is missing or not an array gives an empty set.
    if (json.root() == nullptr || json.root()->kind != JsonKind::Array) return keys;
    for (JsonNodeData* item = json.root()->firstChild; item != nullptr; item = item->next)
        keys.insert(JsonNode(item, &json).asString());
    return keys;
}

bool InAppManager::processPendingPurchases() {
    // A snapshot, because the steps below take purchaseLock_ themselves and call the store. A
    // purchase granted in this walk still stands at 1 here, so its consumption waits for the next.
    std::vector<std::pair<std::string, int32_t>> walk;
    {
        std::lock_guard<std::mutex> guard(purchaseLock_);
        for (const auto& [key, purchase] : purchases_) walk.emplace_back(key, purchase.status);
    }
    bool changed = false;
    for (const auto& [key, status] : walk) {
        // The call stands before the "or": the other way round, one change would skip the steps of
        // the purchases after it.
        if (status == 1) changed = grantPurchase(key) || changed;
        else if (status == 2) changed = consumePurchase(key) || changed;
    }
    if (changed) savePurchases();
    return changed;
}

// True asks for another walk, both after progress and after a failed save.
bool InAppManager::grantPurchase(const std::string& key) {
    InAppPurchase purchase;
    {
        std::lock_guard<std::mutex> guard(purchaseLock_);
        const auto found = purchases_.find(key);
        // Checked again because the snapshot's status may be out of date.
        if (found == purchases_.end() || found->second.status != 1) return false;
        purchase = found->second;
    }
    std::set<std::string> granted = grantedKeys();
    // A key already listed skips the handler, and the remaining steps are carried through.
    if (granted.count(key) == 0) {
        const auto handler = handlers_.find(purchase.name);
        if (handler != handlers_.end()) handler->second->handle(purchase.name, purchase.receipt);
        else ofLog(OF_LOG_WARNING, "no product handles the purchase of %s; nothing is granted", purchase.name.c_str());
        pause("granted");
        // The goods and the purchase's key reach the disk in one save.
        if (services_.config != nullptr) {
            granted.insert(key);
            std::string list = "[";
            // Writes the whole set again as a JSON array, such as ["R1","R2"].
            for (const std::string& each : granted) list += (list.size() > 1 ? "," : "") + jsonQuote(each);
            services_.config->setString(kGrantedKey, list + "]");
            if (!services_.config->save()) {
                // Kept at 1: the key is in the store, so the next pass does not grant again.
                ofLog(OF_LOG_ERROR, "the granted purchase cannot be saved yet; the next frames try again");
                return true;
            }
        }
        pause("config_saved");
    } else if (services_.config != nullptr && services_.config->isDirty() && !services_.config->save()) {
        // Granted in this run but not on disk yet: status 2 waits for the configuration's save.
        return true;
    }
    {
        // Moves to 2 only after the configuration save, so that status means the goods are stored
        // as well.
        std::lock_guard<std::mutex> guard(purchaseLock_);
        const auto found = purchases_.find(key);
        if (found != purchases_.end()) found->second.status = 2;
    }
    if (!savePurchases()) return true;
    pause("confirmed");
    // The store hears of it last, once the configuration and the purchases file both hold the
    // grant.
    if (services_.store != nullptr) services_.store->confirmPurchase(purchase.name, purchase.receipt);
    return true;
}

bool InAppManager::consumePurchase(const std::string& key) {
    InAppPurchase purchase;
    {
        std::lock_guard<std::mutex> guard(purchaseLock_);
        const auto found = purchases_.find(key);
        if (found == purchases_.end() || found->second.status != 2) return false;
        purchase = found->second;
    }
    const auto handler = handlers_.find(purchase.name);
    // An owned product stays at 2 for good; answering false keeps it from causing walk after walk.
    // A purchase without a handler is treated as consumable.
    if (handler != handlers_.end() && !handler->second->isConsumable()) return false;
    if (services_.store != nullptr) services_.store->consumePurchase(purchase.name, purchase.receipt);
    {
        std::lock_guard<std::mutex> guard(purchaseLock_);
        const auto found = purchases_.find(key);
        // Keeps later walks from asking the store again while its answer is awaited.
        if (found != purchases_.end()) found->second.status = 3;
    }
    pause("consume_asked");
    // Nothing new to save, since 3 is written as 2, and nothing to do before the store reports
    // back.
    return false;
}

std::map<std::string, InAppPurchase> InAppManager::pendingPurchases() const {
    std::lock_guard<std::mutex> guard(purchaseLock_);
    // A copy taken under the lock, so the caller can walk it while purchases go on changing.
    return purchases_;
}
