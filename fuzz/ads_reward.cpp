// The game server's "get_ads_reward" answer over any bytes, granted as the poller grants it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/Config.h"
#include "foundation/ObjectFactory.h"
#include "online/Trialpay.h"
#include "shop/Commodities.h"

// Reads the same body twice, once directly through parseAmount and once through the poller's
// onResponse, and holds the change in the mana counter against the parsed amount. Work meant for
// the main thread runs at once inside the callback, so the grant is finished when the counter is
// read again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool registered = [] {
        ObjectFactory::registerCommodities();
        return true;
    }();
    (void)registered;
    const std::string body(reinterpret_cast<const char*>(data), size);
    const int32_t amount = TrialpayMng::parseAmount(body);
    Config config;
    ShopServices shop;
    shop.config = &config;
    Commodities goods{shop};
    goods.loadText(R"(<Commodities><Commodity name="mana" amount="5"/></Commodities>)");
    const uint32_t before = goods.find("mana")->count();
    OfferWallServices services;
    services.toMainThread = [](std::function<void()> work) { work(); };
    services.goods = [&goods] { return &goods; };
    TrialpayMng poller("http://127.0.0.1:9/stats.php", HttpSettings{}, services);
    ofxHttpResponse response;
    response.status = 200;
    response.body = body;
    poller.onResponse(response);
    const uint32_t mana = goods.find("mana")->count();
    // The amount picks the comparison: for 3 the counter must rise, while for 0 or -2 it must stay
    // exactly as it was.
    if (amount <= 0 ? mana != before : mana <= before) std::abort();
    return 0;
}
