#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

class Config;

// How a store writes a price: the text before the number, the text after it and the decimal
// separator ("," "." ":", or empty when the price has no decimals).
struct PriceFormat {
    std::string prefix;
    std::string suffix;
    std::string separator;

    // The currency key: prefix followed by suffix.
    std::string key() const { return prefix + suffix; }
};

// The store's price text split into its format. A separator counts as decimal only when at most two
// digits follow it.
PriceFormat parsePriceFormat(const std::string& text);
// The region code of the currency rules (the last rule that matches decides); empty when none does.
std::string priceRegionCode(const PriceFormat& format);
// The amount written in the format: whole units grouped by three digits (" " for a currency whose
// suffix holds "р", "," otherwise), then the separator and two decimals when the format has one.
std::string formatAmount(const PriceFormat& format, uint32_t amount);
// A mana price from the configuration: a negative text is 0 (logged), never a huge unsigned amount.
uint32_t readPriceSetting(const Config& config, const std::string& key);

// The price localization: region codes mapped to folders by "prices.xml" of its folder, each folder
// holding a "prices.xml" list of the price points the store uses in that currency. Lists are read
// on first use per currency and kept; a list never found is looked for again next time.
//
//   <Regions default="en">  <Region code="en" folder="usd"/> ...  </Regions>
//   <Prices> <Price>0.99</Price> ... </Prices>
class PriceLocalization {
  public:
    using Reader = std::function<bool(const std::string& path, std::string& text)>;

    PriceLocalization(std::string folder, Reader reader);

    // The folder of the currency's list (the region's folder, else the default region's); empty
    // when no rule matches or not even the default is listed. Reads the region list on first use.
    std::string priceTableFolder(const PriceFormat& format);
    // Reads a list file and keeps it under the currency key when it holds any price.
    void loadPriceTable(const std::string& path, const std::string& key);
    // Snaps the amount to the smallest listed price not below it (a listed price stays itself);
    // an amount above every price stays. Switches the format between decimals and whole units when
    // the list counts the other way.
    uint32_t localizeAmount(PriceFormat& format, uint32_t amount);
    // "---" for 0, else the localized amount written in the format.
    std::string formatPrice(PriceFormat& format, uint32_t amount);

    // The code in upper case when the list names it, else the default code.
    std::string normalizeRegion(const std::string& code);
    // How many times the region list was read (once).
    int regionLoads() const { return regionLoads_; }
    // The price points of a currency key; null while none is loaded.
    const std::map<uint32_t, std::string>* table(const std::string& key) const;

  private:
    void loadRegions();

    std::string folder_;
    Reader reader_;
    bool regionsLoaded_ = false;
    int regionLoads_ = 0;
    std::string defaultRegion_;
    std::map<std::string, std::string> regions_;  // upper-case code to folder
    std::map<std::string, std::map<uint32_t, std::string>> tables_;
};

// The program's price localization: the data set "price_localization", read through the interface host.
PriceLocalization& priceLocalization();
