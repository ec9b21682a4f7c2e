// Bonus-pack JSON over any bytes: each line a pack, added, found, drawn and granted into a scratch
// store; items never carry 0 or less (but for mana of -1, an unknown amount that grants nothing),
// and a grant never lowers a counter.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "foundation/Config.h"
#include "shop/BonusChecker.h"
#include "shop/Commodities.h"
#include "foundation/ObjectFactory.h"

// Hands the whole input to loadBonusPacks as one stored value, then feeds its lines singly to
// addBonusPackFromJson and checks each pack, its lookup and its grant. The random source returns a
// local variable, set first from the input and rewritten before each random pick, so runs repeat
// exactly.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ObjectFactory::registerWidgets();
    ObjectFactory::registerCommodities();
    const std::string input(reinterpret_cast<const char*>(data), size);
    Config store;
    ShopServices services;
    services.config = &store;
    services.clock = [] { return int64_t{1700000000}; };
    // Dividing by 256 keeps the draw below 1: byte 255 gives about 0.996. Empty input has no first
    // byte and uses 0.
    float draw = size > 0 ? static_cast<float>(data[0]) / 256.0f : 0.0f;
    services.random = [&draw] { return draw; };
    BonusChecker box;
    services.rewardBox = &box;
    Commodities goods(services);
    goods.loadText("<Commodities><Commodity name=\"mana\"/><Commodity name=\"hint1\"/><Commodity name=\"hint2\"/>"
                   "<Commodity name=\"dotted\"/><Commodity name=\"key\"/><Commodity name=\"bonuspack\"/></Commodities>");
    store.setString("bonus_pack_9", input);
    goods.loadBonusPacks();

    std::istringstream lines(input);
    std::string line;
    int count = 0;
    // The line is read before the count is tested, so a 65th line is taken in but not processed.
    // Inside the loop the count runs from 1 to 64.
    while (std::getline(lines, line) && count++ < 64) {
        const BonusPack* pack = goods.addBonusPackFromJson(line);
        if (pack == nullptr) std::abort();
        for (const BonusPackItem& item : pack->items) {
            if (item.commodity == nullptr) std::abort();
            const bool unknownMana = item.amount == -1 && item.commodity->getName() == "mana";
            if (item.amount <= 0 && !unknownMana) std::abort();
        }
        // Pointers are compared, so when a name repeats, the lookup must return the pack just
        // handed back.
        if (goods.findBonusPack(pack->name) != pack) std::abort();
        (void)pack->toJson();
        const uint32_t before = goods.find("mana")->count() + goods.find("key")->count();
        pack->grant((count & 1) != 0);
        const uint32_t after = goods.find("mana")->count() + goods.find("key")->count();
        // Counters are 32 bits wide and the sum can wrap: 4294967290 plus 10 becomes 4. A drop is
        // therefore accepted once the sum was 4000000000 or more.
        if (after < before && before < 4000000000u) std::abort();
        for (int day = 0; day < 8; ++day) {
            // Spreads the draws over 0 to 0.99: count 1 gives 0.37 on day 0 and 0.14 on day 7.
            draw = static_cast<float>((count * 37 + day * 11) % 100) / 100.0f;
            (void)goods.pickRandomBonusPack(day, (day & 1) != 0);
        }
    }
    goods.find("bonuspack")->add(1, false);
    // The argument is whatever the last read left, such as the unprocessed 65th line, so removal
    // must cope with a name no pack has.
    goods.removeBonusPack(line);
    return 0;
}
