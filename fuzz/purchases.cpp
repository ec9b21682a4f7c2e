// "purchases.xml" over any bytes: loaded, every record processed, saved; no purchase is granted
// twice, also when the saved file is loaded again.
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

namespace {

class CountingBox : public RewardBox {
  public:
    // Counts calls, not packs: an extra pack adds its goods but leaves the count at one more,
    // which the mana check at the end would notice.
    void showBonus(const BonusPack& pack, const BonusPack* extra, const std::string&) override {
        pack.grant(false);
        if (extra != nullptr) extra->grant(true);
        ++shown;
    }
    int shown = 0;
};

}  // namespace

// The readable records waiting at status 1 are counted first, then two managers in turn load,
// update and save the same in-memory file. The number of boxes shown is finally held against that
// count and against the mana owned.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ObjectFactory::registerCommodities();
    // This map plays the disk. It lives outside the start loop, so the second manager loads
    // whatever the first one wrote.
    std::map<std::string, std::string> files{{"purchases.xml", std::string(reinterpret_cast<const char*>(data), size)}};
    fuzzsupport::MemoryConfigFiles configFiles;
    Config config;
    config.setFiles(&configFiles);
    config.setUserFilePath([] { return std::string("config.txt"); });
    config.setDefaultString("inapp1", "{ \"id\":\"mana200\", \"what\": \"mana200\" }");
    ShopServices shop;
    shop.config = &config;
    Commodities goods(shop);
    goods.loadText("<Commodities><Commodity name=\"mana\"/><BonusPack name=\"mana200\"><Commodity name=\"mana\" amount=\"200\"/></BonusPack></Commodities>");
    CountingBox box;
    fuzzsupport::OnePriceStore store;
    InAppServices services;
    services.config = &config;
    services.store = &store;
    services.goods = &goods;
    services.rewardBox = &box;
    services.readFile = [&files](const std::string& path, std::string& text) {
        if (!files.count(path)) return false;
        text = files[path];
        return true;
    };
    services.writeFile = [&files](const std::string& path, const std::string& text) {
        files[path] = text;
        return true;
    };
    size_t waiting = 0;
    // Read before any manager exists, since a manager may rewrite the file and change the statuses
    // being counted.
    std::map<std::string, InAppPurchase> read;
    // A damaged file keeps the records still whole, as the manager does.
    if (!InAppManager::readPurchases(files["purchases.xml"], read)) {
        // Drops anything the failed read left behind, so the count rests on the salvaged records
        // alone.
        read.clear();
        InAppManager::salvagePurchases(files["purchases.xml"], read);
    }
    // Just records with status 1 and the one known pack's name count as waiting; other names can
    // add no permitted box.
    for (const auto& [key, purchase] : read) waiting += purchase.status == 1 && purchase.name == "mana200" ? 1 : 0;
    for (int start = 0; start < 2; ++start) {
        InAppManager manager(services);
        manager.setup("purchases.xml");
        for (int frame = 0; frame < 3; ++frame) manager.update();
        for (const auto& [key, purchase] : manager.pendingPurchases())
            if (purchase.status == 1) std::abort();  // every readable record at 1 moved on
    }
    // An upper bound over both starts together: with one record waiting, a box from each start
    // makes 2 > 1 and aborts.
    if (static_cast<size_t>(box.shown) > waiting) std::abort();
    // Every box must have added exactly one pack of 200 mana: two boxes need 400. An extra mana200
    // pack in a single box would give 400 against 200 and abort.
    if (goods.find("mana")->count() != static_cast<uint32_t>(box.shown) * 200u) std::abort();
    return 0;
}
