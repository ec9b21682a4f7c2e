// The payment provider's item list over any bytes: every price is written as digits, a point and
// two digits.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "online/WebStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<StoreItem> items;
    WebStore::parseItems(std::string(reinterpret_cast<const char*>(data), size), items);
    for (const StoreItem& item : items) {
        const std::string& price = item.price;
        const size_t point = price.find('.');
        if (point == std::string::npos || point == 0 || price.size() != point + 3) std::abort();
        for (size_t i = 0; i < price.size(); ++i)
            if (i != point && !std::isdigit(static_cast<unsigned char>(price[i]))) std::abort();
    }
    return 0;
}
