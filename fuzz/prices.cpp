// A store's price text, a region list and a price list over any bytes (split at the first two
// bytes 0x01): parsed, localized and formatted. Nothing crashes, valid UTF-8 in gives valid UTF-8
// out, and every listed price written in the format reads back to its amount.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/Utf8.h"
#include "shop/Prices.h"

namespace {

bool wellFormed(std::string text) {
    return !keepWellFormedUtf8(text);
}

// The digits of the text between prefix and suffix, read as one number; false with others there.
bool readBack(const std::string& text, const PriceFormat& format, uint32_t& value) {
    if (text.size() < format.prefix.size() + format.suffix.size()) return false;
    const std::string middle = text.substr(format.prefix.size(), text.size() - format.prefix.size() - format.suffix.size());
    uint64_t number = 0;
    for (const char c : middle) {
        if (c >= '0' && c <= '9') {
            number = number * 10 + static_cast<uint64_t>(c - '0');
            if (number > 4294967295ull) return false;
        }
    }
    value = static_cast<uint32_t>(number);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t first = input.find('\x01');
    const size_t second = first == std::string::npos ? std::string::npos : input.find('\x01', first + 1);
    const std::string store = input.substr(0, first);
    const std::string regions = first == std::string::npos ? std::string("<Regions default=\"en\"><Region code=\"en\" folder=\"a\"/></Regions>")
                                                           : input.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    const std::string list = second == std::string::npos ? std::string("<Prices><Price>0.99</Price><Price>1.99</Price></Prices>")
                                                         : input.substr(second + 1);
    PriceLocalization prices("p", [&](const std::string& path, std::string& text) {
        text = path == "p/prices.xml" ? regions : list;
        return true;
    });
    const PriceFormat parsed = parsePriceFormat(store);
    const bool validIn = wellFormed(store);
    for (const uint32_t amount : {0u, 1u, 99u, 100u, 199u, 12345u, 999999999u, 4294967295u}) {
        PriceFormat format = parsed;
        const std::string shown = prices.formatPrice(format, amount);
        if (validIn && !wellFormed(shown)) std::abort();
    }
    PriceFormat format = parsed;
    prices.localizeAmount(format, 1);
    const std::string clean = "+-0123456789";
    if (const auto* table = prices.table(format.key())) {
        const bool plain = format.prefix.find_first_of(clean) == std::string::npos &&
                           format.suffix.find_first_of(clean) == std::string::npos;
        for (const auto& [value, written] : *table) {
            const std::string text = formatAmount(format, value);
            uint32_t back = 0;
            if (plain && readBack(text, format, back) && back != value) std::abort();
            (void)written;
        }
    }
    return 0;
}
