// The "price_shop_discounts" value over any bytes (after a first line holding the price and the
// running offer's percentage), through a shop item's price rule: nothing crashes, the discount stays
// within -100 .. 0, the price never grows past the full price and never wraps, and the shown prices
// are the item's.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <tinyxml.h>

#include "foundation/Config.h"
#include "foundation/ObjectFactory.h"
#include "shop/Commodities.h"
#include "shop/InAppManager.h"
#include "shop/ShopItem.h"
#include "support/ShopFuzzHosts.h"
#include "ui/UiHost.h"

namespace {

class Offers : public InAppOffers {
  public:
    int getShopDiscount(const std::string&) override { return discount; }
    int discount = 0;
};

using Host = fuzzsupport::GoodsUiHost;

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ObjectFactory::registerWidgets();
    ObjectFactory::registerCommodities();
    const auto [head, discounts] = fuzzsupport::splitFirstLine(std::string(reinterpret_cast<const char*>(data), size));
    const uint32_t price = static_cast<uint32_t>(std::strtoull(head.c_str(), nullptr, 10));
    const size_t space = head.find(' ');
    Offers offers;
    offers.discount = space == std::string::npos ? 0 : std::atoi(head.c_str() + space + 1);

    Config store;
    store.setUInt("price_hint1", price);
    store.setString("price_shop_discounts", discounts);
    ShopServices shop;
    shop.config = &store;
    Commodities goods(shop);
    goods.loadText(R"(<Commodities><Commodity name="mana"/><Commodity name="hint1" price="price_hint1" amount="3"/></Commodities>)");
    Host host;
    host.goods = &goods;
    host.config = &store;
    UiHost* previous = setUiHost(&host);
    InAppServices services;
    services.config = &store;
    services.goods = &goods;
    services.offers = &offers;
    InAppManager manager(services);
    setCurrentInAppManager(&manager);

    const int32_t configured = ShopItem::configuredDiscount(discounts, "hint1");
    check(configured >= -100 && configured <= 0);
    TiXmlDocument document;
    document.Parse(R"(<ShopItem name="hint1" commodity="hint1"><Text name="price"/></ShopItem>)");
    ShopItem item;
    item.load("shop.xml", document.RootElement());
    item.refresh();
    if (item.fullPrice() != 0) {
        check(item.fullPrice() == price);
        check(item.price() <= price);
    } else {
        check(item.price() == price);
    }

    setCurrentInAppManager(nullptr);
    setUiHost(previous);
    return 0;
}
