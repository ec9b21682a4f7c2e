// Speed of the goods: a grant and a spend with "commodity_cgf_changed" reaching two listening
// widgets (goal: under 2 us per change), the configuration saved after a grant in a store of 500
// keys (goal: under 5 ms), and a price localized and written (goal: under 5 us).

#include <benchmark/benchmark.h>
#include <tinyxml.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "foundation/Config.h"
#include "foundation/ObjectFactory.h"
#include "shop/Commodities.h"
#include "shop/CommodityWidgets.h"
#include "shop/Prices.h"
#include "foundation/ObjectFactory.h"
#include "ui/MemoryUiHost.h"
#include "ui/widgets/Label.h"

namespace {

namespace fs = std::filesystem;

// The grant and save benchmarks build a Goods, which registers the factories, loads a registry of
// two goods and installs its host as the current UI host until its destructor puts the former one
// back. Widgets made by listening need that host, so they are created after the fixture and
// destroyed before it. The save benchmark also gives the configuration a ScratchFiles store, while
// the price benchmark needs just the bundled price tables and readWhole.
bool readWhole(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The store's files in a scratch folder, written as the device writes them (without the cipher).
class ScratchFiles : public ConfigFiles {
  public:
    bool readFile(const std::string& path, std::string& text) override { return readWhole(path, text); }
    bool loadFile(const std::string& path, std::string& text) override { return readWhole(path, text); }
    bool saveFile(const std::string& path, const std::string& text) override {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        // A short text may still sit in the stream's buffer after the insertion. Flushing first
        // lets a failed write show in the stream state that the return value is taken from.
        out.flush();
        return static_cast<bool>(out);
    }
    bool renameFile(const std::string& from, const std::string& to) override {
        std::error_code ec;
        // The overload with an error code turns a failure into false; the other overload would
        // throw through the save.
        fs::rename(from, to, ec);
        return !ec;
    }
};

class GoodsHost : public MemoryUiHost {
  public:
    FlowCommodity* findCommodity(const std::string& name) const override { return goods->find(name); }
    Config* getConfigStore() const override { return config; }
    Commodities* goods = nullptr;
    Config* config = nullptr;
};

struct Goods {
    Goods() {
        ObjectFactory::registerWidgets();
        ObjectFactory::registerCommodities();
        ShopServices services;
        services.config = &config;
        // Time stands still, so nothing that depends on the clock can change between iterations.
        services.clock = [] { return int64_t{1700000000}; };
        registry = std::make_unique<Commodities>(services);
        registry->loadText("<Commodities><Commodity name=\"mana\"/><Commodity name=\"hint1\"/></Commodities>");
        host.goods = registry.get();
        host.config = &config;
        previous = setUiHost(&host);
    }
    // The destructor body runs before the members are destroyed, so the global host pointer has
    // left this host by the time it goes.
    ~Goods() { setUiHost(previous); }
    // Declared before the registry, and so destroyed after it, because the registry was given a
    // raw pointer to it.
    Config config;
    std::unique_ptr<Commodities> registry;
    GoodsHost host;
    UiHost* previous = nullptr;
};

// A widget read from its layout text, refreshed so that it listens.
template <class W>
std::unique_ptr<W> listening(const std::string& xml) {
    // Lives until the return, so the widget must not keep pointers into its elements.
    TiXmlDocument document;
    document.Parse(xml.c_str());
    auto widget = std::make_unique<W>();
    widget->load("bench.xml", document.RootElement());
    widget->refresh();
    return widget;
}

void BM_AddAndUseWithTwoWidgets(benchmark::State& state) {
    Goods goods;
    ObjectFactory::registerWidgets();
    // This widget and the next are not named again, but they have to live through the loop;
    // without them the changes would reach no listener.
    auto mana = listening<ManaWidget>(R"(<ManaWidget><Text name="value" width="100" height="30"/></ManaWidget>)");
    auto count = listening<CommodityQuantity>(
        R"(<CommodityQuantity commodity="mana"><Text name="value" width="100" height="30"/></CommodityQuantity>)");
    Commodity* good = goods.registry->find("mana");
    for (auto _ : state) {
        // The two calls cancel out, so the count does not drift however many iterations run.
        good->add(5, false);
        good->use(5);
    }
    // Two changes an iteration: the time per change is half the time shown.
    state.SetItemsProcessed(state.iterations() * 2);
}

void BM_SaveAfterGrant500Keys(benchmark::State& state) {
    // The process id in the name keeps two runs at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("zentri-bench-shop-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // Declared before goods so that it outlives the configuration that is given its address.
    ScratchFiles files;
    Goods goods;
    goods.config.setFiles(&files);
    goods.config.setUserFilePath([folder] { return (folder / "config.txt").string(); });
    for (int i = 0; i < 500; ++i) goods.config.setString("bench_key_" + std::to_string(i), "value " + std::to_string(i));
    Commodity* good = goods.registry->find("mana");
    for (auto _ : state) {
        // Granting one mana first means that each save follows a real change.
        good->add(1, true);
        if (!goods.config.save()) state.SkipWithError("the save failed");
    }
    fs::remove_all(folder);
}

void BM_LocalizeAndFormatPrice(benchmark::State& state) {
    PriceLocalization prices(std::string(ZENTRI_DATA_DIR) + "/price_localization", readWhole);
    const PriceFormat parsed = parsePriceFormat("$0.99");
    PriceFormat warm = parsed;
    // One call before the timing keeps work done only on first use out of the figure.
    benchmark::DoNotOptimize(prices.formatPrice(warm, 198));
    uint32_t amount = 1;
    for (auto _ : state) {
        // A fresh copy per pass, so that whatever formatPrice does to its argument does not carry
        // over to the next one.
        PriceFormat format = parsed;
        benchmark::DoNotOptimize(prices.formatPrice(format, amount));
        // Varies the price without random numbers: 1 gives 38, then 75, and so on. A value of 9036
        // wraps to 73, so after the first pass the amount stays between 37 and 9036.
        amount = amount % 9000 + 37;
    }
}

}  // namespace

BENCHMARK(BM_AddAndUseWithTwoWidgets);
BENCHMARK(BM_SaveAfterGrant500Keys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocalizeAndFormatPrice);
// Defines the program's main, which also runs the benchmarks registered by other files linked in;
// a second one would clash at link time.
BENCHMARK_MAIN();
