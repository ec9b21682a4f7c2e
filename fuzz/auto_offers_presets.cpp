// "data/auto_offers_presets.xml" over any bytes: every offer is started and asked for; a discount
// stays within -100 .. 0 and no time left is negative.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/Config.h"
#include "foundation/ObjectFactory.h"
#include "shop/AutoOffers.h"
#include "shop/Commodities.h"
#include "shop/Commodity.h"

// Serves the input as the preset data and goes through all offers twice, checking the shop
// discount and the remaining time in each round. The clock is captured by reference and jumps
// ahead after a round, so the second one meets offers whose start lies far in the past.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ObjectFactory::registerCommodities();
    const std::string input(reinterpret_cast<const char*>(data), size);
    Config config;
    for (const char* flag : {"auto_offers_enabled", "inapp_mulx2_bonuses_enabled", "auto_shop_discount_bonuses_enabled"})
        config.setBool(flag, true);
    config.setString("inapp4_x2", "{\"id\":\"mana3000_x2\",\"what\":\"mana3000\"}");
    ShopServices shop;
    shop.config = &config;
    Commodities goods(shop);
    // The pack "o" carries -300 for hint1, far below the -100 permitted further down, so a preset
    // naming it puts that limit to the test.
    goods.loadText("<Commodities><Commodity name=\"mana\"/><Commodity name=\"hint1\" price=\"p\"/>"
                   "<BonusPack name=\"o\"><Commodity name=\"hint1\" amount=\"-300\"/></BonusPack></Commodities>");
    int64_t now = 1700000000;
    AutoOffersServices services;
    services.config = &config;
    services.goods = &goods;
    services.clock = [&now] { return now; };
    services.readData = [&input](const std::string&, std::string& text) {
        text = input;
        return true;
    };
    AutoOffers offers(services);
    offers.start();
    for (int round = 0; round < 2; ++round) {
        // The loop walks the preset map itself, so startOffer must not add or remove presets.
        for (const auto& [name, preset] : offers.presets()) offers.startOffer(name, true);
        offers.startLowManaOffers();
        SaleOffer sale;
        (void)offers.takeSaleOffer(false, sale);
        (void)offers.takeSaleOffer(true, sale);
        const int discount = offers.getShopDiscount(goods.find("hint1"));
        // Zero means no discount; a raw -300 let through from the pack would abort here.
        if (discount < -100 || discount > 0) std::abort();
        if (offers.getX2OfferTimeLeft() < 0) std::abort();
        (void)offers.getOfferKind("inapp4");
        // 400 days are 34560000 seconds.
        now += 86400LL * 400;
    }
    return 0;
}
