/*
 * Builds the goods named in the commodity XML through the object factory and keeps them in one
 * name-ordered map, with the bonus packs in a second. Loading runs in a fixed order, goods, packs
 * of the file, packs of the configuration, so a configuration pack replaces a file pack of the
 * same name. Access to the pack map goes through the recursive pack lock, while the goods map has
 * no lock of its own.
 */
#include "shop/Commodities.h"

#include <tinyxml.h>

#include <vector>

#include "foundation/Config.h"
#include "foundation/JsonDocument.h"
#include "foundation/ObjectFactory.h"
#include "foundation/Random.h"
#include "foundation/XmlValues.h"
#include "kit/ofUtils.h"

namespace {

constexpr char kBonusPackPrefix[] = "bonus_pack_";
constexpr char kRandomPack[] = "bonuspack";
constexpr int32_t kLastDay = 5;

}  // namespace

Commodities::Commodities(ShopServices services)
    : services_(std::move(services)), mainThread_(std::this_thread::get_id()) {}

Commodities::~Commodities() {
    deleteAll();
    std::lock_guard<std::recursive_mutex> guard(packLock_);
    packs_.clear();
}

std::unique_ptr<Commodity> Commodities::createCommodity(const std::string& name) {
    return std::unique_ptr<Commodity>(ObjectFactory::instance()->create<Commodity>(name));
}

void Commodities::deleteAll() {
    goods_.clear();
}

void Commodities::load(const std::string& path,
                       const std::function<bool(const std::string&, std::string&)>& reader) {
    std::string text;
    // A failed read still continues into loadText with empty text, so the configuration packs load
    // even without a commodity file.
    if (!reader || !reader(path, text)) {
        ofLog(OF_LOG_ERROR, "goods: cannot read %s", path.c_str());
        text.clear();
    }
    loadText(text);
}

void Commodities::loadText(const std::string& text) {
    TiXmlDocument document;
    const TiXmlElement* root = nullptr;
    if (!text.empty() && parseXmlDocument(&document, text)) root = document.RootElement();
    if (root != nullptr && std::string(root->Value()) == "Commodities") {
        for (const TiXmlElement* element = root->FirstChildElement("Commodity"); element != nullptr;
             element = element->NextSiblingElement("Commodity")) {
            const std::string name = getXmlString(element, "name");
            // The first element of a name wins here; for the packs below, the last one stored
            // wins.
            if (name.empty() || goods_.count(name) != 0) continue;
            std::unique_ptr<Commodity> good = createCommodity(name);
            if (!good) continue;
            good->attach(this);
            good->readDescription(element);
            good->setName(name);
            goods_.emplace(name, std::move(good));
        }
        for (const TiXmlElement* element = root->FirstChildElement("BonusPack"); element != nullptr;
             element = element->NextSiblingElement("BonusPack")) {
            auto pack = std::make_unique<BonusPack>();
            pack->readXml(element, *this);
            storePack(std::move(pack));
        }
    }
    loadBonusPacks();
}

Commodity* Commodities::find(const std::string& name) const {
    const auto found = goods_.find(name);
    return found != goods_.end() ? found->second.get() : nullptr;
}

void Commodities::update() {
    // Work handed over while this runs waits for the next update.
    for (size_t pending = mailbox_.size(); pending > 0; --pending) {
        std::optional<std::function<void()>> work = mailbox_.take();
        if (!work) break;
        (*work)();
    }
    for (auto& entry : goods_) entry.second->update();
}

std::string Commodities::countsToJson() const {
    JsonDocument document("{}");
    for (const auto& entry : goods_)
        document.getOrAdd(entry.first, JsonKind::Int).setInt(static_cast<int32_t>(entry.second->count()));
    return document.toString();
}

// --- bonus packs ------------------------------------------------------------------------------------

void Commodities::storePack(std::unique_ptr<BonusPack> pack) {
    std::lock_guard<std::recursive_mutex> guard(packLock_);
    // Storing over an existing name destroys the earlier pack, so pointers to it that were handed
    // out before end here.
    const std::string name = pack->name;
    packs_[name] = std::move(pack);
}

const BonusPack* Commodities::findBonusPack(const std::string& name) {
    {
        std::lock_guard<std::recursive_mutex> guard(packLock_);
        const auto found = packs_.find(name);
        if (found != packs_.end()) return found->second.get();
    }
    return name == kRandomPack ? pickRandomBonusPack(kLastDay, true) : nullptr;
}

const BonusPack* Commodities::pickRandomBonusPack(int32_t day, bool excludeMana) {
    std::lock_guard<std::recursive_mutex> guard(packLock_);
    std::vector<const BonusPack*> taking;
    float total = 0.0f;
    for (const auto& entry : packs_) {
        const BonusPack& pack = *entry.second;
        // Asked for day 7, this takes packs marked 5 and packs marked exactly 7; asked for day 3,
        // only those marked 3.
        const bool dayMatches = pack.day == day || (pack.day == kLastDay && day >= kLastDay);
        if (!dayMatches) continue;
        if (excludeMana && pack.name.find("mana") != std::string::npos) continue;
        taking.push_back(&pack);
        total += static_cast<float>(pack.chance);
    }
    // The negated form refuses a NaN total too. It also returns for an empty list, which the
    // back() at the end relies on.
    if (!(total > 0.0f)) return nullptr;
    const float r = services_.random ? services_.random() : static_cast<float>(zentriRand()) / 32768.0f;
    float share = 0.0f;
    for (const BonusPack* pack : taking) {
        // Chances 1 and 3 give running shares 0.25 and 1.0: r = 0.2 picks the first pack, r = 0.25
        // the second, because the comparison is strict. If rounding leaves the final share at or
        // below r, the last pack is taken.
        share += static_cast<float>(pack->chance) / total;
        if (share > r) return pack;
    }
    return taking.back();
}

const BonusPack* Commodities::addBonusPackFromJson(const std::string& json) {
    auto pack = std::make_unique<BonusPack>();
    pack->readJson(json, *this);
    // Moving the unique_ptr does not move the pack, so this pointer holds until the name is stored
    // again or removed.
    const BonusPack* stored = pack.get();
    storePack(std::move(pack));
    return stored;
}

void Commodities::removeBonusPack(const std::string& name) {
    std::lock_guard<std::recursive_mutex> guard(packLock_);
    packs_.erase(name);
}

void Commodities::loadBonusPacks() {
    Config* store = services_.config;
    if (store == nullptr) return;
    // Held over the whole loop, so other threads wait for the full set. storePack locks again on
    // this thread, which only a recursive mutex permits.
    std::lock_guard<std::recursive_mutex> guard(packLock_);
    std::vector<std::string> keys;
    store->listKeys(kBonusPackPrefix, keys);
    // Packs go in under their own name, not the configuration key, and those already in the map
    // stay unless replaced.
    for (const std::string& key : keys) addBonusPackFromJson(store->getString(key));
}

size_t Commodities::bonusPackCount() const {
    std::lock_guard<std::recursive_mutex> guard(packLock_);
    return packs_.size();
}
