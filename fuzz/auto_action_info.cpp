// "auto_action_info" JSON over any bytes: every product of a small list is bought in turn; an
// action only ever goes to a product of the list, with a pack of its own.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/Config.h"
#include "foundation/ObjectFactory.h"
#include "shop/AutoAction.h"
#include "shop/BonusPack.h"
#include "shop/Commodities.h"
#include "shop/InAppManager.h"
#include "support/ShopFuzzHosts.h"

// Places the input in the configuration, builds goods and products around it, and reports
// purchases one after another to a single AutoAction, whose resulting actions are checked at the
// end. The parts know each other by pointer or by captured reference, so they are declared with
// the used before the user and destroyed in the opposite order.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ObjectFactory::registerCommodities();
    Config config;
    config.setBool("auto_action_enable", true);
    config.setUInt("auto_action_timeout", 7200);
    config.setUInt("auto_action_bonus_percent", 20);
    config.setString("auto_action_info", std::string(reinterpret_cast<const char*>(data), size));
    config.setString("inapp1", "{\"id\":\"mana200\",\"what\":\"mana200\"}");
    config.setString("inapp2", "{\"id\":\"mana450\",\"what\":\"mana450\"}");
    // This product shares the pack mana200 with the first one, so a product id and its pack name
    // can differ.
    config.setString("inapp3", "{\"id\":\"inappStarterKit\",\"what\":\"mana200\"}");
    ShopServices shop;
    shop.config = &config;
    Commodities goods(shop);
    goods.loadText("<Commodities><Commodity name=\"mana\"/>"
                   "<BonusPack name=\"mana200\"><Commodity name=\"mana\" amount=\"200\"/></BonusPack>"
                   "<BonusPack name=\"mana450\"><Commodity name=\"mana\" amount=\"450\"/></BonusPack></Commodities>");
    fuzzsupport::OnePriceStore store("$1.99");
    InAppServices inApp;
    inApp.config = &config;
    inApp.store = &store;
    inApp.goods = &goods;
    InAppManager manager(inApp);
    manager.setup("purchases.xml");
    manager.update();
    AutoActionServices services;
    services.config = &config;
    services.goods = &goods;
    services.inApp = [&manager] { return &manager; };
    // A constant clock makes the outcome depend on the input alone, so a failing input fails
    // again.
    services.clock = [] { return int64_t{1700000000}; };
    AutoAction actions(services);
    // The list goes past the three configured products: "other" is none of them and still takes
    // the same path.
    for (const char* id : {"mana200", "mana450", "inappStarterKit", "", "other"}) actions.onProductPurchased(id);
    for (const auto& action : actions.actions()) {
        if (manager.findProductById(action->id) == nullptr) std::abort();
        // The pack must be registered in the goods under the name the action gives, and hold at
        // least one item.
        const BonusPack* pack = goods.findBonusPack(action->getBonusPackName());
        if (pack == nullptr || pack->items.empty()) std::abort();
    }
    return 0;
}
