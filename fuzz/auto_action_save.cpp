// "auto_action.xml" over any bytes: loaded at a time, run for a few frames; only actions inside
// their window come back, and a dropped action leaves no pack behind.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/Config.h"
#include "foundation/ObjectFactory.h"
#include "shop/AutoAction.h"
#include "shop/Commodities.h"

// Loads the input as a save, steps a clock by hand through three updates, then loads once more and
// jumps a day ahead. The string behind readSave is also the target of writeSave, so the second
// AutoAction starts from the last text written, or from the input if none was.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ObjectFactory::registerCommodities();
    const std::string input(reinterpret_cast<const char*>(data), size);
    Config config;
    config.setBool("auto_action_enable", true);
    config.setUInt("auto_action_timeout", 7200);
    ShopServices shop;
    shop.config = &config;
    Commodities goods(shop);
    goods.loadText("<Commodities><Commodity name=\"mana\"/></Commodities>");
    int64_t now = 1700000000;
    std::string saved = input;
    AutoActionServices services;
    services.config = &config;
    services.goods = &goods;
    services.clock = [&now] { return now; };
    services.readSave = [&saved](const std::string&, std::string& text) {
        text = saved;
        return true;
    };
    services.writeSave = [&saved](const std::string&, const std::string& text) {
        saved = text;
        return true;
    };
    {
        AutoAction actions(services);
        // Both ends of the window count as inside: at 1700000000 the oldest start allowed is
        // 1699992800.
        for (const auto& action : actions.actions())
            if (action->StartTime > now || now > action->StartTime + 7200) std::abort();
        for (int frame = 0; frame < 3; ++frame) {
            actions.update();
            now += 3600;
        }
        // The clock moved on after the last update, so 3600 is taken off to get the time that
        // update saw. An action started at 1700000000 may still be there, as that update ran
        // exactly 7200 later.
        for (const auto& action : actions.actions())
            if (now - 3600 > action->StartTime + 7200) std::abort();
    }
    AutoAction again(services);
    // A day is far more than the 7200 timeout, so one update must empty the list.
    now += 86400;
    again.update();
    if (!again.actions().empty()) std::abort();
    return 0;
}
