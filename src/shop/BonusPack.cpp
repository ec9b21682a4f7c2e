/*
 * Reads a pack from XML or JSON, writes it back as JSON and hands its goods out. Both readers pass
 * their entries through addItem, which alone sorts them into items, discounts or nothing, so the
 * later methods can rely on that split. Reading overwrites the plain fields but appends to the two
 * lists, so a pack is meant to be read once, into a fresh object. The pack keeps pointers to goods
 * found in the registry, not copies, so those goods must outlive it.
 */
#include "shop/BonusPack.h"

#include <tinyxml.h>

#include "foundation/JsonDocument.h"
#include "foundation/XmlValues.h"
#include "kit/ofUtils.h"
#include "shop/Commodities.h"

namespace {

// True only for the boolean true; absent members give the default.
bool jsonFlag(const JsonNode& node, bool absent) {
    // A present value of another kind counts as false, not as the default: "showAmount": 1 hides
    // the amount, while leaving the member out shows it.
    if (node.isNull()) return absent;
    return node.node()->kind == JsonKind::Bool && node.asBool();
}

}  // namespace

// The order of the tests matters. Mana of -1 has to be caught before the test for negative
// amounts, or it would become a price change and getAmount("mana") would give 0 instead of -1.
void BonusPack::addItem(const Commodities& goods, const std::string& good, int32_t amount, bool showAmount) {
    Commodity* commodity = goods.find(good);
    if (commodity == nullptr) return;
    // Mana of -1 is an unknown amount: an item the widgets show as "?", which grants nothing.
    if (amount == -1 && good == "mana") {
        items.push_back({commodity, amount, showAmount});
        return;
    }
    if (amount < 0) {
        discounts.push_back({commodity, amount, false});
        return;
    }
    if (amount == 0) return;
    items.push_back({commodity, amount, showAmount});
}

void BonusPack::readXml(const TiXmlElement* element, const Commodities& goods) {
    if (element == nullptr) return;
    name = getXmlString(element, "name");
    stat = getXmlString(element, "stat");
    header = getXmlString(element, "header");
    day = getXmlInt(element, "day", 0);
    chance = getXmlInt(element, "chance", 0);
    consumable = getXmlInt(element, "consumable", 1) != 0;
    needApply = getXmlInt(element, "needApply", 1) != 0;
    text = getXmlString(element, "text");
    for (const TiXmlElement* item = element->FirstChildElement("Commodity"); item != nullptr;
         item = item->NextSiblingElement("Commodity")) {
        // An entry without a name is skipped; one without an amount reads as 0 and is dropped by
        // addItem.
        if (item->Attribute("name") == nullptr) continue;
        addItem(goods, getXmlString(item, "name"), getXmlInt(item, "amount", 0),
                getXmlInt(item, "show_amount", 1) != 0);
    }
}

void BonusPack::readJson(const std::string& json, const Commodities& goods) {
    JsonDocument document(json);
    const JsonNode root = document.rootNode();
    if (root.isNull() || root.node()->kind != JsonKind::Object) return;
    name = root.find("name").asString();
    stat = root.find("stat").asString();
    header = root.find("header").asString();
    text = root.find("text").asString();
    day = root.find("day").asInt();
    chance = root.find("chance").asInt();
    consumable = jsonFlag(root.find("consumable"), true);
    needApply = jsonFlag(root.find("needApply"), true);
    const JsonNode list = root.find("items");
    if (list.isNull() || list.node()->kind != JsonKind::Array) return;
    for (JsonNodeData* child = list.node()->firstChild; child != nullptr; child = child->next) {
        const JsonNode item(child, &document);
        if (child->kind != JsonKind::Object) continue;
        const JsonNode good = item.find("name");
        if (good.isNull()) continue;
        addItem(goods, good.asString(), item.find("amount").asInt(), jsonFlag(item.find("showAmount"), true));
    }
}

std::string BonusPack::toJson() const {
    JsonDocument document("{}");
    document.getOrAdd("name", JsonKind::String).setString(name);
    document.getOrAdd("stat", JsonKind::String).setString(stat);
    document.getOrAdd("header", JsonKind::String).setString(header);
    document.getOrAdd("day", JsonKind::Int).setInt(day);
    document.getOrAdd("chance", JsonKind::Int).setInt(chance);
    document.getOrAdd("needApply", JsonKind::Bool).setBool(needApply);
    document.getOrAdd("text", JsonKind::String).setString(text);
    const JsonNode list = document.getOrAdd("items", JsonKind::Array);
    // Only items are written, so price changes in discounts are lost when a pack goes through
    // toJson and readJson. Each commodity must be non-null here, which holds for entries made by
    // addItem.
    for (const BonusPackItem& item : items) {
        const JsonNode entry = list.getOrAdd("", JsonKind::Object);
        entry.getOrAdd("name", JsonKind::String).setString(item.commodity->getName());
        entry.getOrAdd("amount", JsonKind::Int).setInt(item.amount);
        entry.getOrAdd("showAmount", JsonKind::Bool).setBool(item.showAmount);
    }
    return document.toString();
}

// The test for amounts above 0 keeps unknown mana out: -1 cast to uint32_t would add 4294967295.
void BonusPack::grant(bool bought) const {
    for (const BonusPackItem& item : items)
        if (item.commodity != nullptr && item.amount > 0) item.commodity->add(static_cast<uint32_t>(item.amount), bought);
}

// Repeated goods are not summed: entries of 5 and 10 for one good give 5.
int32_t BonusPack::getAmount(const std::string& good) const {
    for (const BonusPackItem& item : items)
        if (item.commodity != nullptr && item.commodity->getName() == good) return item.amount;
    return 0;
}

// With -20 and 5 listed for one good this gives -20, while getAmount gives 5.
int32_t BonusPack::getDiscount(const std::string& good) const {
    for (const BonusPackItem& item : discounts)
        if (item.commodity != nullptr && item.commodity->getName() == good) return item.amount;
    return getAmount(good);
}
