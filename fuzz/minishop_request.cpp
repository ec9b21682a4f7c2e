// A mini shop's purchase request over any bytes (the request's JSON, after a first line holding the
// mana, the good's price and amount): nothing crashes, a box shows only for a registered good, the
// price shown is what the confirmation charges, and mana never grows.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "foundation/Config.h"
#include "foundation/JEvent.h"
#include "foundation/ObjectFactory.h"
#include "shop/Commodities.h"
#include "shop/MiniShop.h"
#include "support/ShopFuzzHosts.h"
#include "ui/UiHost.h"
#include "ui/dialogs/JMessageBox.h"

namespace {

// Stands in for the UI while one input runs: each box asked for is built from the in-memory
// box.xml and kept here with its tag, so the harness can press its button after the event has
// returned. The vector owns the boxes, so a returned pointer stays valid as more are added.
class Host : public fuzzsupport::GoodsUiHost {
  public:
    JMessageBox* showMessageBox(DialogDelegate* delegate, std::intptr_t tag, const std::string&, const std::string&,
                                const std::string&) override {
        boxes.push_back(std::make_unique<JMessageBox>("box.xml"));
        boxes.back()->refresh();
        lastDelegate = delegate;
        lastTag = tag;
        return boxes.back().get();
    }
    std::vector<std::unique_ptr<JMessageBox>> boxes;
    DialogDelegate* lastDelegate = nullptr;
    std::intptr_t lastTag = 0;
};

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ObjectFactory::registerWidgets();
    ObjectFactory::registerCommodities();
    const auto [head, json] = fuzzsupport::splitFirstLine(std::string(reinterpret_cast<const char*>(data), size));
    // The zeros stand for whatever the scan doesn't reach: a first line "50 20" gives mana 50,
    // price 20 and amount 0.
    unsigned long long mana = 0, price = 0;
    long long amount = 0;
    std::sscanf(head.c_str(), "%llu %llu %lld", &mana, &price, &amount);

    Config store;
    // The cast keeps the low 32 bits, so 4294967297 becomes a price of 1. The good below names
    // this key as its price.
    store.setUInt("price_hint1", static_cast<uint32_t>(price));
    ShopServices shop;
    shop.config = &store;
    Commodities goods(shop);
    goods.loadText("<Commodities><Commodity name=\"mana\"/><Commodity name=\"hint1\" price=\"price_hint1\" amount=\"" +
                   std::to_string(static_cast<int32_t>(amount)) + "\"/></Commodities>");
    goods.find("mana")->add(static_cast<uint32_t>(mana), false);
    Host host;
    host.files["box.xml"] = R"(<Dialog name="box" width="400" height="300">
  <Button name="left" x="20" y="220" width="100" height="50"/>
  <Button name="right" x="280" y="220" width="100" height="50"/>
</Dialog>)";
    host.goods = &goods;
    host.config = &store;
    UiHost* previous = setUiHost(&host);

    TiXmlDocument document;
    document.Parse(R"(<MiniShop name="mini" event="e_request"/>)");
    MiniShop mini;
    mini.load("screen.xml", document.RootElement());
    mini.refresh();
    JEvent event("e_request", json);
    mini.onEvent(&event);
    if (!host.boxes.empty()) {
        check(mini.goodName() == "hint1");
        JMessageBox& box = *host.boxes.back();
        // Read once the box is up, so the checks below measure only what the confirmation takes.
        const uint32_t before = goods.find("mana")->count();
        if (host.lastTag == MiniShop::kBuyTag) {
            const uint64_t shown = std::strtoull(box.getPriceText().c_str(), nullptr, 10);
            // Also keeps the subtraction below from wrapping. With mana 50 and price 20 the box
            // shows 20 and 30 must remain.
            check(shown <= before);
            box.buttonClicked(box.getLeftButton());
            // The harness delivers the answer itself, after the click has set the box's result.
            mini.onDialogResult(&box, host.lastTag);
            check(box.getResult() == JMessageBox::kLeft);
            check(goods.find("mana")->count() == before - shown);
        }
        check(goods.find("mana")->count() <= before);
    }
    // The host is a local object, so the earlier one must be back in place before this function
    // returns.
    setUiHost(previous);
    return 0;
}
