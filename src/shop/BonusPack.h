#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Commodities;
class Commodity;
class TiXmlElement;

// One good of a pack with its amount (always above 0) and whether the amount is shown.
struct BonusPackItem {
    Commodity* commodity = nullptr;
    int32_t amount = 0;
    bool showAmount = true;
};

// A named bundle of goods granted in one step. Packs come from the commodity file ("BonusPack"
// elements), from the configuration keys "bonus_pack_*" and from JSON built at run time. Items that
// name no registered good, or whose amount is 0, are dropped while reading; negative amounts are
// price changes in percent (the discount offers' packs), kept apart and never granted.
class BonusPack {
  public:
    int32_t day = 0;
    int32_t chance = 0;
    std::string name;
    std::string stat;
    std::string header;
    std::vector<BonusPackItem> items;
    std::vector<BonusPackItem> discounts;
    bool consumable = true;
    bool needApply = true;
    std::string text;

    // Fills the pack from a "BonusPack" element; the goods are looked up in the registry.
    void readXml(const TiXmlElement* element, const Commodities& goods);
    // Fills the pack from a JSON object; text that does not parse leaves every field at its default.
    void readJson(const std::string& json, const Commodities& goods);
    // "name", "stat", "header", "day", "chance", "needApply", "text", "items" (name, amount,
    // showAmount); "consumable" is not written.
    std::string toJson() const;
    // Adds every item to its good, to the bought counters when the flag is set.
    void grant(bool bought) const;
    // The amount of the first item of that good; 0 when none.
    int32_t getAmount(const std::string& good) const;
    // The price change of that good: its first negative amount, else getAmount.
    int32_t getDiscount(const std::string& good) const;

  private:
    void addItem(const Commodities& goods, const std::string& good, int32_t amount, bool showAmount);
};
