// The commodity file over any bytes, then a sequence of grants, spends, effects and updates over
// every good that loaded: nothing crashes and every count stays within what its good can hold.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/Config.h"
#include "shop/Commodities.h"
#include "shop/CommodityHint.h"
#include "foundation/ObjectFactory.h"

namespace {

// A file with every good when the input brings none of its own.
const char kAllGoods[] = "<Commodities><Commodity name=\"mana\"/><Commodity name=\"hint1\"/><Commodity name=\"hint2\"/>"
                         "<Commodity name=\"hint3\"/><Commodity name=\"dotted\"/><Commodity name=\"gray\"/>"
                         "<Commodity name=\"disable_repetitions\"/><Commodity name=\"undo1\"/>"
                         "<Commodity name=\"ha_fifty_fifty\"/><Commodity name=\"ha_show_group\"/>"
                         "<Commodity name=\"ha_show_ele\"/><Commodity name=\"key\"/><Commodity name=\"luck\"/>"
                         "<Commodity name=\"hog_hint\"/><Commodity name=\"bonuspack\"/></Commodities>";

// Checks the count rule of one good by its type. A CommodityFrame or CommodityDisableRepetitions
// is either held or not, so its count is 0 or 1. For other goods derived from CommodityInConfig
// the count must equal the free and bought parts together. Goods of neither kind pass unchecked.
void check(Commodity& good) {
    const uint32_t count = good.count();
    if (dynamic_cast<CommodityFrame*>(&good) != nullptr || dynamic_cast<CommodityDisableRepetitions*>(&good) != nullptr) {
        if (count > 1) std::abort();
        return;
    }
    if (dynamic_cast<CommodityInConfig*>(&good) == nullptr) return;
    const uint64_t sum = static_cast<uint64_t>(good.freeCount()) + good.boughtCount();
    // The sum is taken in 64 bits because the count must stop at the 32-bit limit instead of
    // wrapping: 4294967295 free and 1 bought must give 4294967295, not 0.
    if (count != (sum > 4294967295ull ? 4294967295u : static_cast<uint32_t>(sum))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ObjectFactory::registerWidgets();
    ObjectFactory::registerCommodities();
    const std::string input(reinterpret_cast<const char*>(data), size);
    // The file up to the first zero byte; the operations after it.
    const size_t cut = input.find('\0');
    const std::string file = cut == std::string::npos ? input : input.substr(0, cut);
    const std::string ops = cut == std::string::npos ? std::string() : input.substr(cut + 1);

    Config store;
    int64_t now = 1700000000;
    ShopServices services;
    services.config = &store;
    // The clock reads now by reference, so the time step below moves the time the shop sees.
    services.clock = [&now] { return now; };
    // A constant instead of a random number, so the same input replays the same way.
    services.random = [] { return 0.5f; };
    ShopNotificationLogStandIn log;
    services.log = &log;
    Commodities goods(services);
    goods.loadText(file);
    if (goods.goods().empty()) goods.loadText(kAllGoods);
    goods.addBonusPackFromJson(R"({"name":"p","day":5,"chance":1,"items":[{"name":"hint1","amount":1}]})");

    std::vector<Commodity*> all;
    for (const auto& entry : goods.goods()) all.push_back(entry.second.get());
    if (all.empty()) return 0;
    // Each operation takes three bytes: the good, the kind and the amount. One or two bytes left
    // at the end are ignored, so 8 bytes run two operations.
    for (size_t i = 0; i + 2 < ops.size(); i += 3) {
        Commodity& good = *all[static_cast<uint8_t>(ops[i]) % all.size()];
        const uint8_t kind = static_cast<uint8_t>(ops[i + 1]);
        uint32_t amount = static_cast<uint8_t>(ops[i + 2]);
        // The largest product, 255 * 16777259 = 4278201045, still fits 32 bits. Kind 0x91 (145)
        // has this bit and 0x10 set and 145 % 5 is 0, so it adds a large amount with the flag
        // true.
        if (kind & 0x80) amount = amount * 16777259u;  // large amounts too
        switch (kind % 5) {
            case 0: good.add(amount, (kind & 0x10) != 0); break;
            case 1: good.use(amount); break;
            case 2: {
                float factor = 0.0f;
                uint32_t units = 0;
                const int32_t state = good.effect(factor, units);
                // The range test is negated as a whole so that a NaN factor fails too.
                if (state < 0 || state > 2 || !(factor >= 0.0f && factor <= 1.0f)) std::abort();
                break;
            }
            // The product is unsigned, so the clock can stand still or go forward but never back.
            case 3: now += amount * 7; goods.update(); break;
            default: (void)goods.countsToJson(); break;
        }
        check(good);
    }
    return 0;
}
