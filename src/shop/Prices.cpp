/*
 * Turns a store's price text into a format and writes amounts back in that format, moved to the
 * price points listed for the currency. formatPrice runs the chain: localizeAmount picks the list
 * by prefix and suffix, snaps the amount and may change the format's separator, then formatAmount
 * writes the result. An amount counts hundredths while the format has a separator and whole units
 * while it has none, so amount and format must travel together. The region list is read at most
 * once, and price lists are kept per currency key.
 */
#include "shop/Prices.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <limits>

#include "foundation/Config.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "kit/ofUtils.h"
#include "ui/UiHost.h"

namespace {

constexpr char kNumberCharacters[] = "+-1234567890";
constexpr char kSeparators[] = ",.:";
constexpr char kRuble[] = "\xD1\x80";  // "р"

bool has(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

bool hasAnyOf(const std::string& text, const char* characters) {
    return text.find_first_of(characters) != std::string::npos;
}

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The decimal digits of the text without its first separator; false when anything else is left.
bool priceValue(std::string text, uint32_t& value) {
    // "0.99" becomes 099 and so 99, the price in hundredths; a list without separators gives whole
    // units.
    const size_t cut = text.find_first_of(kSeparators);
    if (cut != std::string::npos) text.erase(cut, 1);
    // Nine digits at most, so the number fits 32 bits and stoul cannot throw.
    if (text.empty() || text.size() > 9) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    value = static_cast<uint32_t>(std::stoul(text));
    return true;
}

// The whole units in groups of three digits.
std::string grouped(uint32_t whole, const std::string& separator) {
    std::string digits = std::to_string(whole);
    // Works from the right, so earlier insertions do not shift the next place: 1234567 becomes
    // 1234,567 and then 1,234,567.
    for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, separator);
    return digits;
}

}  // namespace

// For "$1,234.56" the number runs from index 1 to 8, the last separator is at 6 and 6 + 3 reaches
// the end at 9, so the dot is the decimal separator. For "$1,234" the comma at 2 gives 5, short of
// 6, and the format has no decimals.
PriceFormat parsePriceFormat(const std::string& text) {
    PriceFormat format;
    const size_t first = text.find_first_of(kNumberCharacters);
    const size_t last = text.find_last_of(kNumberCharacters);
    if (first != std::string::npos) format.prefix = text.substr(0, first);
    format.suffix = last != std::string::npos ? text.substr(last + 1) : text;
    // With a number in the text the search starts at its last character, so a dot in the suffix,
    // as after an abbreviated currency, is not taken for a separator.
    const size_t separator = first != std::string::npos && last != std::string::npos
                                 ? text.find_last_of(kSeparators, last)
                                 : text.find_last_of(kSeparators);
    if (separator != std::string::npos && text.size() >= format.suffix.size() &&
        separator + 3 >= text.size() - format.suffix.size())
        format.separator = text.substr(separator, 1);
    return format;
}

// A later match overwrites an earlier one, so the order matters: "SAR" first matches the "R" rule
// as za and then its own as sa. A format with both a prefix and a suffix matches no rule.
std::string priceRegionCode(const PriceFormat& format) {
    const std::string& prefix = format.prefix;
    const std::string& suffix = format.suffix;
    const bool noPrefix = prefix.empty();
    const bool noSuffix = suffix.empty();
    std::string region;
    if (prefix == "$" && noSuffix) region = "en";
    if (has(prefix, "R") && noSuffix) region = "za";
    if ((noPrefix && has(suffix, kRuble)) || (has(prefix, "RUB") && noSuffix)) region = "ru";
    if (noPrefix && has(suffix, "\xE2\x82\xAC")) region = "de";
    if (has(prefix, "\xC2\xA3") && noSuffix) region = "uk";
    if (has(prefix, "\xC2\xA5") && noSuffix) region = "ja";
    if (has(prefix, "CN\xC2\xA5") && noSuffix) region = "zh-Hans";
    if (has(prefix, "\xE2\x82\xAA") && noSuffix) region = "is";
    if (has(prefix, "AED") && noSuffix) region = "uae";
    if (has(prefix, "SAR") && noSuffix) region = "sa";
    if (has(prefix, "IDR") && noSuffix) region = "id";
    if (has(prefix, "\xE2\x82\xA8") && noSuffix) region = "in";
    if (noPrefix && has(suffix, "TRY")) region = "tr";
    if (has(prefix, "NT$") && noSuffix) region = "tw";
    if (noPrefix && has(suffix, "DKK")) region = "dk";
    if (noPrefix && has(suffix, "kr")) region = "sv";
    if (has(prefix, "NOK") && noSuffix) region = "no";
    if (has(prefix, "CHF") && noSuffix) region = "ch";
    return region;
}

std::string formatAmount(const PriceFormat& format, uint32_t amount) {
    const bool decimals = hasAnyOf(format.separator, kSeparators);
    // With a "." separator 123456 is split into 1234 and 56 and written as 1,234.56; without a
    // separator it is written as 123,456.
    const uint32_t whole = decimals ? amount / 100 : amount;
    const std::string group = has(format.suffix, kRuble) ? " " : format.separator == "," ? "." : ",";
    std::string text = format.prefix + grouped(whole, group);
    if (decimals) {
        const uint32_t cents = amount % 100;
        text += format.separator;
        text += static_cast<char>('0' + cents / 10);
        text += static_cast<char>('0' + cents % 10);
    }
    return text + format.suffix;
}

uint32_t readPriceSetting(const Config& config, const std::string& key) {
    const std::string text = trimString(config.getString(key));
    if (!text.empty() && text[0] == '-') {
        ofLog(OF_LOG_ERROR, "price %s is negative (%s): taken as 0", key.c_str(), text.c_str());
        return 0;
    }
    return config.getUInt(key);
}

// --- the price localization --------------------------------------------------------------------------

PriceLocalization::PriceLocalization(std::string folder, Reader reader)
    : folder_(std::move(folder)), reader_(std::move(reader)) {}

void PriceLocalization::loadRegions() {
    if (regionsLoaded_) return;
    // Set before reading, so a missing or broken list is not tried again and the region map stays
    // empty.
    regionsLoaded_ = true;
    ++regionLoads_;
    std::string text;
    TiXmlDocument document;
    if (!reader_ || !reader_(folder_ + "/prices.xml", text) || !parseXmlDocument(&document, text)) {
        ofLog(OF_LOG_ERROR, "prices: no region list in %s", folder_.c_str());
        return;
    }
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr) return;
    defaultRegion_ = upper(getXmlString(root, "default"));
    for (const TiXmlElement* region = root->FirstChildElement("Region"); region != nullptr;
         region = region->NextSiblingElement("Region")) {
        const std::string code = upper(getXmlString(region, "code"));
        const std::string folder = getXmlString(region, "folder");
        if (!code.empty() && !folder.empty()) regions_[code] = folder;
    }
}

std::string PriceLocalization::normalizeRegion(const std::string& code) {
    loadRegions();
    const std::string asked = upper(code);
    return regions_.count(asked) != 0 ? asked : defaultRegion_;
}

std::string PriceLocalization::priceTableFolder(const PriceFormat& format) {
    const std::string region = priceRegionCode(format);
    // An unknown currency gets no list at all; the default region serves known currencies that the
    // region list leaves out.
    if (region.empty()) return std::string();
    const auto found = regions_.find(normalizeRegion(region));
    if (found == regions_.end()) return std::string();
    return folder_ + "/" + found->second;
}

void PriceLocalization::loadPriceTable(const std::string& path, const std::string& key) {
    std::string text;
    TiXmlDocument document;
    if (!reader_ || !reader_(path, text) || !parseXmlDocument(&document, text)) return;
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr || std::string(root->Value()) != "Prices") return;
    std::map<uint32_t, std::string> table;
    for (const TiXmlElement* price = root->FirstChildElement("Price"); price != nullptr;
         price = price->NextSiblingElement("Price")) {
        const std::string written = getXmlText(price);
        uint32_t value = 0;
        if (priceValue(written, value)) table[value] = written;
    }
    // An empty table is never stored, which lets localizeAmount take the first entry without a
    // check.
    if (!table.empty()) tables_[key] = std::move(table);
}

const std::map<uint32_t, std::string>* PriceLocalization::table(const std::string& key) const {
    const auto found = tables_.find(key);
    return found != tables_.end() ? &found->second : nullptr;
}

uint32_t PriceLocalization::localizeAmount(PriceFormat& format, uint32_t amount) {
    const std::string key = format.key();
    if (table(key) == nullptr) {
        const std::string folder = priceTableFolder(format);
        if (folder.empty()) return amount;
        loadPriceTable(folder + "/prices.xml", key);
    }
    const std::map<uint32_t, std::string>* prices = table(key);
    if (prices == nullptr) return amount;
    const std::string& smallest = prices->begin()->second;
    const bool listInHundredths = hasAnyOf(smallest, ".:");
    // Wider than the amount, as times 100 can pass 32 bits: 50000000 becomes 5000000000 and is
    // capped below.
    uint64_t value = amount;
    if (format.separator.empty() && listInHundredths) {
        // Whole units are turned into the list's hundredths: 5 becomes 500, snaps to 599 when that
        // is the next listed price, and the new separator lets formatAmount write 5.99.
        value *= 100;
        format.separator = has(format.suffix, "kr") ? ":" : ".";
    } else if (hasAnyOf(format.separator, kSeparators) && !listInHundredths) {
        // Hundredths are dropped before snapping: 1250 becomes 12 and goes up to 20 in a list of
        // 10 and 20. The separator is cleared so that formatAmount does not divide again.
        value /= 100;
        format.separator.clear();
    }
    value = std::min<uint64_t>(value, std::numeric_limits<uint32_t>::max());
    const auto snapped = prices->lower_bound(static_cast<uint32_t>(value));
    if (snapped != prices->end()) value = static_cast<uint64_t>(snapped->first);
    return static_cast<uint32_t>(std::min<uint64_t>(value, std::numeric_limits<uint32_t>::max()));
}

std::string PriceLocalization::formatPrice(PriceFormat& format, uint32_t amount) {
    if (amount == 0) return "---";
    // Kept as a step of its own, since it may change the separator that formatAmount reads.
    const uint32_t localized = localizeAmount(format, amount);
    return formatAmount(format, localized);
}

PriceLocalization& priceLocalization() {
    // Built on the first call, which needs the interface host; the folder is fixed from then on.
    static PriceLocalization localization(
        uiHost().getResourcePath("price_localization"),
        [](const std::string& path, std::string& text) { return uiHost().readDataFile(path, text); });
    return localization;
}
