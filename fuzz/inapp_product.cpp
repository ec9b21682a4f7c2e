// A product key's value over any bytes: products, handlers, grant, bonus and consumability never
// fail, and a purchase of it moves on from status 1.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "foundation/Config.h"
#include "foundation/ObjectFactory.h"
#include "shop/BonusPack.h"
#include "shop/Commodities.h"
#include "shop/InAppManager.h"
#include "shop/ShopServices.h"
#include "support/ShopFuzzHosts.h"

// The bytes become the config value "inapp1", from which the manager sets up its products. Each
// product is queried and given a store result before any purchase was started here, then "x" is
// bought and the manager updated. The services are declared before the manager that points to
// them, so they outlive it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ObjectFactory::registerCommodities();
    std::string value(reinterpret_cast<const char*>(data), size);
    // Line breaks and zero bytes become spaces, so the value stays a single line of unchanged
    // length: "a\nb" turns into "a b".
    for (char& c : value)
        if (c == '\n' || c == '\r' || c == '\0') c = ' ';
    fuzzsupport::MemoryConfigFiles configFiles;
    Config config;
    config.setFiles(&configFiles);
    config.setUserFilePath([] { return std::string("config.txt"); });
    config.setString("inapp1", value);
    ShopServices shop;
    shop.config = &config;
    Commodities goods(shop);
    goods.loadText("<Commodities><Commodity name=\"mana\"/><BonusPack name=\"p\"><Commodity name=\"mana\" amount=\"2\"/></BonusPack></Commodities>");
    fuzzsupport::OnePriceStore store("1.99");
    std::map<std::string, std::string> files;
    InAppServices services;
    services.config = &config;
    services.store = &store;
    services.goods = &goods;
    // A fixed time keeps runs repeatable.
    services.clock = [] { return int64_t{1700000000}; };
    services.writeFile = [&files](const std::string& path, const std::string& text) {
        files[path] = text;
        return true;
    };
    InAppManager manager(services);
    manager.setup("purchases.xml");
    manager.update();
    for (const InAppProduct& product : manager.products()) {
        manager.getProductBonus(product);
        manager.isConsumable(product.id);
        manager.onStorePurchaseResult(product.id, "r", true, "");
    }
    manager.buy("x");
    // The purchase gets three updates to leave status 1; if nothing is pending, the check passes
    // trivially.
    for (int frame = 0; frame < 3; ++frame) manager.update();
    for (const auto& [key, purchase] : manager.pendingPurchases())
        if (purchase.status == 1) std::abort();
    return 0;
}
