// Speed of the automatic offers: the 5 s tick over every bundled preset with every trigger met and
// the offers running (goal: under 50 us), and the queries a bank screen asks of its tiles.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "foundation/Config.h"
#include "foundation/ObjectFactory.h"
#include "shop/AutoOffers.h"
#include "shop/Commodities.h"
#include "shop/Commodity.h"

namespace {

// Both benchmarks build their own OffersWorld, which loads the goods, wires AutoOffers to a clock
// moved by hand and starts it. One onTimer call before the timed loop lets the offers begin, so
// the loops measure them while they run. The tick benchmark then advances the clock itself, while
// the query benchmark leaves time still and reads the answers.
bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

struct OffersWorld {
    OffersWorld() {
        ObjectFactory::registerCommodities();
        for (const char* flag : {"auto_offers_enabled", "inapp_mulx2_bonuses_enabled", "auto_shop_discount_bonuses_enabled"})
            config.setBool(flag, true);
        for (int i = 1; i <= 8; ++i)
            config.setString("inapp" + std::to_string(i) + "_x2", "{\"id\":\"mana_x2\",\"what\":\"x2_mana3000\"}");
        ShopServices shop;
        shop.config = &config;
        goods = std::make_unique<Commodities>(shop);
        goods->load(std::string(ZENTRI_DATA_DIR) + "/shop/commodities.xml", readFile);
        AutoOffersServices services;
        services.config = &config;
        services.goods = goods.get();
        // The lambda reads the member now through this at the time of the call, so the world has
        // to stay where it was built; a moved one would leave the clock tied to the old object.
        services.clock = [this] { return now; };
        services.presetsPath = std::string(ZENTRI_DATA_DIR) + "/auto_offers_presets.xml";
        services.readData = readFile;
        // Reports success without writing, which keeps disk time out of the tick.
        services.writeSave = [](const std::string&, const std::string&) { return true; };
        services.openedElements = [] { return 60u; };
        offers = std::make_unique<AutoOffers>(services);
        offers->start();
        Commodity* mana = goods->find("mana");
        // Uses up just the excess over 50: a count of 120 passes 70, and a count of 50 or less is
        // left alone.
        if (mana->count() > 50) mana->use(mana->count() - 50);
    }
    Config config;
    int64_t now = 1700000000;
    std::unique_ptr<Commodities> goods;
    std::unique_ptr<AutoOffers> offers;
};

void BM_OffersTick(benchmark::State& state) {
    OffersWorld world;
    double at = 0;
    world.offers->onTimer(&at);
    // An error set before the loop makes the loop end at once, so a run without offers gives no
    // misleadingly fast figure.
    if (world.offers->offers().size() < 5) state.SkipWithError("the offers did not start");
    for (auto _ : state) {
        world.now += 5;
        world.offers->onTimer(&at);
    }
    state.counters["offers"] = static_cast<double>(world.offers->offers().size());
}
BENCHMARK(BM_OffersTick)->Unit(benchmark::kMicrosecond);

void BM_OffersBankQueries(benchmark::State& state) {
    OffersWorld world;
    double at = 0;
    world.offers->onTimer(&at);
    Commodity* hint = world.goods->find("hint1");
    for (auto _ : state) {
        int sum = 0;
        for (int i = 1; i <= 8; ++i) sum += world.offers->getOfferKind("inapp" + std::to_string(i));
        sum += world.offers->getShopDiscount(hint);
        benchmark::DoNotOptimize(sum + world.offers->getX2OfferTimeLeft());
    }
}
BENCHMARK(BM_OffersBankQueries)->Unit(benchmark::kMicrosecond);

}  // namespace
