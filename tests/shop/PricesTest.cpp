// Prices: the store's price text read as a format, the currency rules, the snapping to a region's
// price points and the written form, on the bundled price lists and on lists of the test's own.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "foundation/Config.h"
#include "shop/Prices.h"

namespace {

// The bundled data set.
PriceLocalization bundled() {
    // The loader's contract is the same here and in inMemory(): it returns false when there is no
    // such file, and otherwise replaces the text and returns true.
    return PriceLocalization(std::string(ZENTRI_DATA_DIR) + "/price_localization", [](const std::string& path,
                                                                                        std::string& text) {
        // Opened as binary so that the UTF-8 text arrives byte for byte on every platform.
        FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) return false;
        char buffer[4096];
        size_t read = 0;
        // The loop below appends, so whatever the caller's string held has to go first.
        text.clear();
        while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, read);
        std::fclose(file);
        return true;
    });
}

// A data set in memory.
PriceLocalization inMemory(const std::map<std::string, std::string>& files, int* reads = nullptr) {
    // The map is copied into the loader, so a temporary one will do. The counter is kept as a
    // plain pointer and has to outlive the returned object.
    return PriceLocalization("prices", [files, reads](const std::string& path, std::string& text) {
        // Counted before the lookup, so a read of a missing file counts too; the test of repeated
        // reads depends on that.
        if (reads != nullptr) ++*reads;
        const auto found = files.find(path);
        if (found == files.end()) return false;
        text = found->second;
        return true;
    });
}

// What stands before the digits is the prefix and what stands after them the suffix, spaces
// included. A mark followed by three digits is grouping and gives no separator, as in "1,000";
// followed by two it is the decimal separator, as in "0,99" or "12:50". A text without digits
// becomes all suffix.
TEST(PriceFormatTest, TheStoreTextGivesPrefixSuffixAndDecimalSeparator) {
    struct Case {
        std::string text, prefix, suffix, separator;
    };
    // Some literals are split, as in "\xC2\xA5" "120", because a hex escape takes in all hex
    // digits that follow it; written in one piece, the amount would become part of the escape.
    const Case cases[] = {
        {"$0.99", "$", "", "."},
        {"1,000 \xD1\x80\xD1\x83\xD0\xB1", "", " \xD1\x80\xD1\x83\xD0\xB1", ""},
        {"0,99 \xE2\x82\xAC", "", " \xE2\x82\xAC", ","},
        {"\xC2\xA5" "120", "\xC2\xA5", "", ""},
        {"IDR15,000", "IDR", "", ""},
        {"12:50 kr", "", " kr", ":"},
        {"free", "", "free", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        const PriceFormat format = parsePriceFormat(c.text);
        EXPECT_EQ(format.prefix, c.prefix) << c.text;
        EXPECT_EQ(format.suffix, c.suffix) << c.text;
        EXPECT_EQ(format.separator, c.separator) << c.text;
    }
}

// Prefix and suffix are judged together: "$" alone is "en", but "$" with the suffix " x" has no
// region, and neither has "US$". More specific texts must not stop at a shorter match: the yen
// sign alone is "ja", and with "CN" before it "zh-Hans".
TEST(PriceFormatTest, TheCurrencyRulesChooseTheRegionAndTheLastMatchDecides) {
    struct Case {
        std::string prefix, suffix, region;
    };
    const Case cases[] = {
        {"$", "", "en"},           {"R ", "", "za"},        {"RUB ", "", "ru"},
        {"", " \xD1\x80\xD1\x83\xD0\xB1", "ru"}, {"", " \xE2\x82\xAC", "de"}, {"\xC2\xA3", "", "uk"},
        {"\xC2\xA5", "", "ja"},    {"CN\xC2\xA5", "", "zh-Hans"}, {"\xE2\x82\xAA", "", "is"},
        {"AED ", "", "uae"},       {"SAR", "", "sa"},       {"IDR", "", "id"},
        {"\xE2\x82\xA8", "", "in"}, {"", " TRY", "tr"},     {"NT$", "", "tw"},
        {"", " DKK", "dk"},        {"", " kr", "sv"},       {"NOK ", "", "no"},
        {"CHF ", "", "ch"},        {"US$", "", ""},         {"$", " x", ""},
    };
    // The separator is left empty throughout, so the region is found from the prefix and suffix
    // alone.
    for (const Case& c : cases) EXPECT_EQ(priceRegionCode({c.prefix, c.suffix, ""}), c.region) << c.prefix << c.suffix;
}

// The store's format decides the unit of the amount. With a decimal separator it counts
// hundredths, so 123456 is written 1,234.56 and 5 is padded to 0.05; without one it counts whole
// units. The grouping mark follows the currency: the euro's decimal comma goes with a dot, and the
// rouble groups with a space.
TEST(PriceFormatTest, AmountsAreGroupedEveryThreeDigits) {
    struct Case {
        std::string store;
        uint32_t amount;
        std::string shown;
    };
    const Case cases[] = {
        {"$0.99", 123456, "$1,234.56"},
        {"$0.99", 123456789, "$1,234,567.89"},
        {"$0.99", 5, "$0.05"},
        {"IDR15000", 1234567, "IDR1,234,567"},
        {"33 \xD1\x80\xD1\x83\xD0\xB1", 1234567, "1 234 567 \xD1\x80\xD1\x83\xD0\xB1"},
        {"0,99 \xE2\x82\xAC", 123456, "1.234,56 \xE2\x82\xAC"},
        {"\xC2\xA5" "120", 999, "\xC2\xA5" "999"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatAmount(parsePriceFormat(c.store), c.amount), c.shown) << c.store;
}

// An amount moves up to the nearest listed price that is not below it: 198 becomes 1.99, 199
// stays, and 200 goes on to 2.99. Zero is written as dashes. In the "120.00" yen case, 13000
// hundredths are 130 yen, so the next point is 240, written without decimals as the list has it.
TEST(PriceLocalizationTest, ComputedPricesSnapToTheRegionsPricePoints) {
    // One object serves all the cases, which is what gives the count of region loads after the
    // loop its meaning.
    PriceLocalization prices = bundled();
    struct Case {
        std::string store;
        uint32_t amount;
        std::string shown;
    };
    const Case cases[] = {
        {"$0.99", 0, "---"},
        {"$0.99", 1, "$0.99"},
        {"$0.99", 198, "$1.99"},
        {"$0.99", 199, "$1.99"},  // a listed price stays itself
        {"$0.99", 200, "$2.99"},
        {"$0.99", 300, "$3.99"},
        {"$0.99", 9999, "$99.99"},
        {"$0.99", 10000, "$100.00"},  // above every price: unsnapped
        {"0,99 \xE2\x82\xAC", 250, "2,99 \xE2\x82\xAC"},
        {"\xC2\xA5" "120", 130, "\xC2\xA5" "240"},
        {"\xC2\xA5" "120.00", 13000, "\xC2\xA5" "240"},  // the list counts whole yen
        {"IDR15000", 150000, "IDR299,000"},
        {"IDR15000", 149000, "IDR149,000"},
        {"33 \xD1\x80\xD1\x83\xD0\xB1", 40, "66 \xD1\x80\xD1\x83\xD0\xB1"},
        // The pound's region is not listed: the default region's points serve it.
        {"\xC2\xA3" "0.99", 150, "\xC2\xA3" "1.99"},
    };
    for (const Case& c : cases) {
        // Parsed anew for each case and not const, because formatPrice() may change the separator
        // to suit the region's list.
        PriceFormat format = parsePriceFormat(c.store);
        EXPECT_EQ(prices.formatPrice(format, c.amount), c.shown) << c.store << " " << c.amount;
    }
    EXPECT_EQ(prices.regionLoads(), 1) << "the region list is read once";
}

// The store's text has no decimals, so 10 means ten crowns, or 1000 hundredths in terms of the
// list. The point 9:00 is 900 and too low, 19:00 is the next one up, and the entry "x" is skipped.
// The list's separator is written back into the format.
TEST(PriceLocalizationTest, AListInHundredthsGivesAWholeAmountItsDecimals) {
    int reads = 0;
    PriceLocalization prices = inMemory(
        {{"prices/prices.xml", R"(<Regions default="en"><Region code="sv" folder="sek"/><Region code="en" folder="usd"/></Regions>)"},
         {"prices/sek/prices.xml", "<Prices><Price>9:00</Price><Price>19:00</Price><Price>x</Price></Prices>"}},
        &reads);
    PriceFormat format = parsePriceFormat("10 kr");
    EXPECT_EQ(prices.formatPrice(format, 10), "19:00 kr");
    EXPECT_EQ(format.separator, ":");
    PriceFormat dollars = parsePriceFormat("$1.00");
    EXPECT_EQ(prices.formatPrice(dollars, 150), "$1.50") << "a missing list leaves the amount";
    // Repeated just for the read count: the total goes from 3 to 4, so a list that was not found
    // is looked for again and not remembered as missing.
    prices.formatPrice(dollars, 150);
    EXPECT_EQ(reads, 4) << "regions once, the crowns' list once, the missing dollar list each time";
}

// Read directly as unsigned, "-5" would wrap to 4294967291 and become a huge price. Leading space
// is accepted, and text that is not a number counts as 0.
TEST(PriceLocalizationTest, ANegativePriceSettingIsZeroNotAHugeAmount) {
    Config store;
    store.setString("price_a", "-5");
    store.setString("price_b", " 70");
    store.setString("price_c", "x");
    EXPECT_EQ(readPriceSetting(store, "price_a"), 0u);
    EXPECT_EQ(readPriceSetting(store, "price_b"), 70u);
    EXPECT_EQ(readPriceSetting(store, "price_c"), 0u);
}

}  // namespace
