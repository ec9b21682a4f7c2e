/*
 * Implements the goods as different readings of two unsigned configuration counters: unit counts,
 * an on/off mark or an expiry time. A grant or spend first asks handedOver whether it runs on the
 * wrong thread; if so, the same call is queued and replayed later, otherwise it takes effect at
 * once. Store and clock are both reached through the registry, so a good must be attached before
 * its counters work. Hints add a third key, a recharge stamp checked by their update, and the
 * random pack passes a drawn pack to the reward box instead of counting.
 */
#include "shop/Commodity.h"

#include <tinyxml.h>

#include <algorithm>
#include <limits>
#include <mutex>

#include "foundation/Config.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/SharedNames.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "kit/ofUtils.h"
#include "shop/Commodities.h"
#include "shop/CommodityHint.h"
#include "shop/Prices.h"

namespace {

constexpr uint32_t kMax = std::numeric_limits<uint32_t>::max();
constexpr char kBoughtSuffix[] = "_buy";
constexpr char kManaUnlimited[] = "mana_unlimited_purchased";
constexpr char kDepletedThreshold[] = "social_net_mana_depleted_threshold";
constexpr uint32_t kSecondsPerHour = 3600;
constexpr int64_t kSecondsPerDay = 86400;

// The limit is tested by subtraction because a + b could wrap: for 4294967290 and 10 the test
// compares 4294967290 with 4294967285 and returns 4294967295.
uint32_t saturatedSum(uint32_t a, uint32_t b) {
    return a > kMax - b ? kMax : a + b;
}

template <typename T>
void post(std::string_view name, const void* sender, T* payload) {
    EventDispatcher::instance()->post(name, sender, payload);
}
// The template cannot deduce T from a bare nullptr, so events without a payload need this
// overload.
void post(std::string_view name, const void* sender, std::nullptr_t) {
    EventDispatcher::instance()->post(name, sender, nullptr);
}

}  // namespace

// --- Commodity ------------------------------------------------------------------------------------

void Commodity::readDescription(const TiXmlElement* element) {
    if (element == nullptr) return;
    name_ = getXmlString(element, "name");
    icon_ = getXmlString(element, "icon");
    shortDesc_ = getXmlString(element, "short_desc");
    longDesc_ = getXmlString(element, "long_desc");
    title_ = getXmlString(element, "title");
    price_ = getXmlString(element, "price");
    const std::string amount = getXmlString(element, "amount", "0");
    amount_ = static_cast<int32_t>(std::strtol(amount.c_str(), nullptr, 10));
    iconBig_ = getXmlString(element, "icon_big");
}

uint32_t Commodity::getPrice() const {
    Config* store = config();
    return store != nullptr && !price_.empty() ? readPriceSetting(*store, price_) : 0;
}

void Commodity::attach(Commodities* registry) {
    registry_ = registry;
    // Has to follow the assignment, because overrides reach the store and the clock through
    // registry_.
    onAttached();
}

void Commodity::postChanged() {
    post(shared_names::kCommodityChanged, static_cast<const Commodity*>(this), &name_);
}

int64_t Commodity::now() const {
    return registry_ != nullptr ? registry_->now() : 0;
}

Config* Commodity::config() const {
    return registry_ != nullptr ? registry_->services().config : nullptr;
}

// True tells the caller to return at once. On replay the thread test answers false, so an override
// and the base method it calls may both ask and the work still runs once.
bool Commodity::handedOver(uint32_t n, bool bought, bool isUse) {
    if (registry_ == nullptr || registry_->isMainThread()) return false;
    // The lambda holds a bare this, so the good must still exist when the mailbox is emptied. The
    // calls inside are virtual and reach the most derived add or use.
    registry_->handOver([this, n, bought, isUse] {
        if (isUse)
            use(n);
        else
            add(n, bought);
    });
    return true;
}

// --- counted in the configuration ------------------------------------------------------------------

CommodityInConfig::CommodityInConfig(const std::string& freeKey)
    : freeKey_(freeKey), boughtKey_(freeKey + kBoughtSuffix) {}

uint32_t CommodityInConfig::freeCount() const {
    Config* store = config();
    return store != nullptr ? store->getUInt(freeKey_) : 0;
}

uint32_t CommodityInConfig::boughtCount() const {
    Config* store = config();
    return store != nullptr ? store->getUInt(boughtKey_) : 0;
}

uint32_t CommodityInConfig::count() {
    return saturatedSum(freeCount(), boughtCount());
}

bool CommodityInConfig::addCounted(uint32_t n, bool bought) {
    Config* store = config();
    // False for n = 0 keeps add from posting an event. A non-null store also proves that
    // registry() is set, so the lock below needs no check.
    if (store == nullptr || n == 0) return false;
    std::lock_guard<std::recursive_mutex> guard(registry()->counterLock());
    const std::string& key = bought ? boughtKey_ : freeKey_;
    store->setUInt(key, saturatedSum(store->getUInt(key), n));
    return true;
}

void CommodityInConfig::add(uint32_t n, bool bought) {
    if (handedOver(n, bought, false)) return;
    if (addCounted(n, bought)) postChanged();
}

void CommodityInConfig::use(uint32_t n) {
    if (handedOver(n, false, true)) return;
    if (Config* store = config()) {
        std::lock_guard<std::recursive_mutex> guard(registry()->counterLock());
        const uint32_t free = store->getUInt(freeKey_);
        const uint32_t bought = store->getUInt(boughtKey_);
        uint32_t newFree = 0;
        uint32_t newBought = 0;
        // With 3 free and 5 bought, spending 4 leaves 0 free and 4 bought. Spending 8 or more
        // fails this test and leaves both new values at 0; passing it keeps the subtractions from
        // wrapping.
        if (n < count()) {
            if (free >= n) {
                newFree = free - n;
                newBought = bought;
            } else {
                newBought = bought - (n - free);
            }
        }
        store->setUInt(boughtKey_, newBought);
        store->setUInt(freeKey_, newFree);
    }
    postChanged();
}

void CommodityInConfig::setCounter(uint32_t value, bool bought) {
    // Overwrites instead of adding, and the event follows even without a store. A caller that sets
    // both counters posts two events.
    if (Config* store = config()) store->setUInt(bought ? boughtKey_ : freeKey_, value);
    postChanged();
}

int32_t CommodityCounted::effect(float& factor, uint32_t& defaultAmount) {
    factor = 1.0f;
    defaultAmount = 1;
    return kIdle;
}

// --- mana -------------------------------------------------------------------------------------------

void CommodityMana::add(uint32_t n, bool bought) {
    if (handedOver(n, bought, false)) return;
    CommodityInConfig::add(n, bought);
    post(event_names::kBlinkMana, static_cast<const Commodity*>(this), nullptr);
}

void CommodityMana::use(uint32_t n) {
    if (handedOver(n, false, true)) return;
    uint32_t spent = n;
    // Goes out before the counters change, so a listener still reads the old count. The payload is
    // the address of a local and is valid only during this call.
    post(event_names::kManaSubtracted, static_cast<const Commodity*>(this), &spent);
    Config* store = config();
    // With unlimited mana the base call is skipped, and its change event with it.
    if (store == nullptr || !store->getBool(kManaUnlimited)) CommodityInConfig::use(n);
    const uint32_t threshold = store != nullptr ? store->getUInt(kDepletedThreshold) : 0;
    // Posted after each spend that ends at or below the threshold, not just on crossing it.
    if (count() <= threshold) post(event_names::kEventManaDepleted, static_cast<const Commodity*>(this), nullptr);
}

int32_t CommodityMana::effect(float& factor, uint32_t& defaultAmount) {
    factor = 1.0f;
    defaultAmount = 1;
    return kOwned;
}

// --- the repetition refusal -------------------------------------------------------------------------

uint32_t CommodityDisableRepetitions::count() {
    // Widened before the sum, since in 32 bits 4294967295 + 2147483648 would wrap to 2147483647
    // and pass for the mark.
    return static_cast<uint64_t>(freeCount()) + boughtCount() == kMark ? 1 : 0;
}

void CommodityDisableRepetitions::onAttached() {
    if (config() == nullptr) return;
    const int64_t current = now();
    // Read as a time, the mark lies in January 2038, so until then a stored mark passes this test
    // and stays in force after a reload.
    const bool inForce = freeCount() > current || boughtCount() > current;
    setCounter(inForce ? kMark : 0, true);
    setCounter(0, false);
}

void CommodityDisableRepetitions::add(uint32_t n, bool bought) {
    if (handedOver(n, bought, false)) return;
    // Here n is a switch, not an amount, and the bought flag does not choose the counter. The free
    // counter is cleared as well because count() wants the sum to equal the mark exactly.
    setCounter(n > 0 ? kMark : 0, true);
    setCounter(0, false);
}

void CommodityDisableRepetitions::use(uint32_t n) {
    if (handedOver(n, false, true)) return;
    if (n == 0) return;
    setCounter(0, true);
    setCounter(0, false);
}

int32_t CommodityDisableRepetitions::effect(float& factor, uint32_t& defaultAmount) {
    if (count() > 0) {
        factor = 0.5f;
        defaultAmount = 1;
        return kInForce;
    }
    factor = 1.0f;
    defaultAmount = kMark;
    return kIdle;
}

// --- the timed goods --------------------------------------------------------------------------------

uint32_t CommodityFrame::expiry() const {
    return std::max(freeCount(), boughtCount());
}

uint32_t CommodityFrame::count() {
    return static_cast<int64_t>(expiry()) >= now() ? 1 : 0;
}

void CommodityFrame::add(uint32_t n, bool bought) {
    if (handedOver(n, bought, false)) return;
    if (registry() == nullptr) return;
    uint32_t value = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(registry()->counterLock());
        const int64_t current = now();
        const int64_t end = expiry();
        // Time is added to what is left: at now = 1000, an expiry of 5000 plus 2 hours becomes
        // 12200, while a past expiry of 500 gives 8200.
        const int64_t base = end >= current ? end : current;
        const int64_t grown = base + static_cast<int64_t>(n) * kSecondsPerHour;
        value = grown > static_cast<int64_t>(kMax) ? kMax : static_cast<uint32_t>(std::max<int64_t>(grown, 0));
    }
    // The other counter keeps its older value, which does no harm to the result because expiry()
    // takes the larger.
    setCounter(value, bought);
}

void CommodityFrame::use(uint32_t n) {
    if (handedOver(n, false, true)) return;
    if (n == 0) return;
    // Both counters must go, or expiry() would fall back on the one left.
    setCounter(0, true);
    setCounter(0, false);
}

int32_t CommodityFrame::effect(float& factor, uint32_t& defaultAmount) {
    if (count() > 0) {
        // The share follows the time left: 12 hours, 43200 seconds, give 0.25, and a day or more
        // is held at 0.5.
        const int64_t left = std::clamp<int64_t>(static_cast<int64_t>(expiry()) - now(), 0, kSecondsPerDay);
        factor = static_cast<float>(static_cast<double>(left) * 0.5 / kSecondsPerDay);
        defaultAmount = 1;
        return kInForce;
    }
    factor = 1.0f;
    defaultAmount = 24;
    return kIdle;
}

int32_t CommodityLuck::effect(float& factor, uint32_t& defaultAmount) {
    factor = 1.0f;
    if (count() > 0) {
        defaultAmount = 1;
        return kOwned;
    }
    defaultAmount = 2;
    return kIdle;
}

// --- hints ------------------------------------------------------------------------------------------

namespace {

// Keeps what follows the last underscore, so "initgame_params_key" would give "key_timeout"; a key
// without an underscore is used whole.
std::string stampKeyOf(const std::string& freeKey) {
    const size_t cut = freeKey.rfind('_');
    return (cut == std::string::npos ? freeKey : freeKey.substr(cut + 1)) + "_timeout";
}

}  // namespace

CommodityHint::CommodityHint(const std::string& freeKey)
    : CommodityInConfig(freeKey), stampKey_(stampKeyOf(freeKey)) {}

int64_t CommodityHint::rechargeStamp() const {
    Config* store = config();
    return store != nullptr ? store->getUInt(stampKey_) : 0;
}

void CommodityHint::add(uint32_t n, bool bought) {
    if (handedOver(n, bought, false)) return;
    // Asked before the units are added, because a hint that recharges only at count 0 would answer
    // false afterwards. Clearing the stamp drops the running wait, so the next one starts in full.
    if (n != 0 && canRecharge()) {
        if (Config* store = config()) store->setUInt(stampKey_, 0);
    }
    CommodityInConfig::add(n, bought);
}

int32_t CommodityHint::effect(float& factor, uint32_t& defaultAmount) {
    factor = 1.0f;
    defaultAmount = 1;
    return kIdle;
}

void CommodityHint::update() {
    if (!canRecharge()) return;
    Config* store = config();
    if (store == nullptr) return;
    const int64_t current = now();
    const int64_t stamp = rechargeStamp();
    // A stamp of 0 means no wait is running. At now = 1000 with an interval of 600, 1600 is
    // stored; an update at 1599 returns below and one at 1600 grants the unit.
    if (stamp == 0) {
        store->setUInt(stampKey_, static_cast<uint32_t>(current + rechargeInterval()));
        return;
    }
    if (stamp > current) return;
    // One unit is granted however long the stamp is overdue. This base add leaves the stamp alone,
    // so it is cleared next; otherwise it would already be due when the hint runs out again.
    CommodityInConfig::add(1, false);
    store->setUInt(stampKey_, 0);
    const ShopServices& services = registry()->services();
    if (services.playSound) services.playSound("hint_recharged");
    std::string icon;
    if (getName() == "hint1") icon = "/hint/hint_1_recharged.png";
    if (getName() == "hint2") icon = "/hint/hint_2_recharged.png";
    if (getName() == "hint3") icon = "/hint/hint_3_recharged.png";
    if (!icon.empty() && services.log != nullptr) {
        NotificationInfo record;
        record.setTime(current);
        record.message = "HINT_RECHARGED";
        record.icon = icon;
        services.log->addNotification(record);
    }
}

bool CommodityHint1::canRecharge() const {
    return const_cast<CommodityHint1*>(this)->count() == 0;
}

bool CommodityHint2::canRecharge() const {
    return const_cast<CommodityHint2*>(this)->count() == 0;
}

// --- the random pack --------------------------------------------------------------------------------

void CommodityBonuspack::add(uint32_t n, bool bought) {
    if (handedOver(n, bought, false)) return;
    Commodities* goods = registry();
    if (goods == nullptr) return;
    // One pack is drawn per call, whatever n is.
    const BonusPack* drawn = goods->pickRandomBonusPack(5, true);
    if (drawn == nullptr) {
        ofLog(OF_LOG_WARNING, "bonuspack: no pack to draw");
        return;
    }
    // Works on a copy, so filling in stat leaves the registry's pack unchanged.
    BonusPack pack = *drawn;
    lastPack_ = pack.name;
    if (pack.stat.empty()) pack.stat = "commodity_random_bonuspack";
    if (RewardBox* box = goods->services().rewardBox) box->showBonus(pack, nullptr, "SHOP_INAPP_SUCCESS_MESSAGE");
}

int32_t CommodityBonuspack::effect(float& factor, uint32_t& defaultAmount) {
    factor = 1.0f;
    defaultAmount = 0;
    return kIdle;
}

const BonusPack* CommodityBonuspack::lastPack() const {
    if (registry() == nullptr || lastPack_.empty()) return nullptr;
    // Only the name was kept, since a pointer would dangle once the pack is replaced or removed;
    // the result may be a newer pack of that name.
    return registry()->findBonusPack(lastPack_);
}
