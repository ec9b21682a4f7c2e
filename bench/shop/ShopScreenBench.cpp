// One frame of the shop screen with 20 items, each choosing its state button every frame (goal:
// under 3 ms of main-thread CPU): update and draw through a backend that draws nothing, with plain
// prices and with every item showing a discount (which posts "e_shop_discount" each frame).
// The pictures are not loaded, so the software renderer's own work is not part of the figure.

#include <benchmark/benchmark.h>
#include <time.h>
#include <tinyxml.h>

#include <memory>
#include <string>

#include "foundation/Config.h"
#include "foundation/ObjectFactory.h"
#include "kit/NullGlBackend.h"
#include "shop/Commodities.h"
#include "shop/LayoutShop.h"
#include "ui/MemoryUiHost.h"

namespace {

// The layout is written as text by item and screen, parsed, and loaded into a LayoutShop whose
// goods come from a registry built over the same names. runFrames prepares configuration, goods,
// host and backend in that order, since each step uses the ones before, and then times update
// followed by draw. The two benchmarks differ in one flag, which fills the discount table. Cost is
// measured twice: by the framework around the whole loop body, and by the thread's CPU clock
// through cpuMs.
constexpr int kItems = 20;
// With 20 items over these ten names, each good appears twice. The length is repeated as the
// modulus in item, and the discount table in runFrames names the same goods, so a change here has
// to be made in both places.
const char* const kGoods[] = {"hint1", "hint2", "hint3", "dotted", "gray", "disable_repetitions", "undo1", "key", "luck",
                              "hog_hint"};

std::string item(int index) {
    const std::string good = kGoods[index % 10];
    // Items are 200 wide and start 216 apart, which leaves a gap of 16. Index 13 takes kGoods[3],
    // is named dotted_13 and starts at 10 + 13 * 216 = 2818. Index 19 starts at 4114, so the row
    // is far wider than the scroll field's 1318.
    const std::string x = std::to_string(10 + index * 216);
    std::string text = "<ShopItem name=\"" + good + "_" + std::to_string(index) + "\" commodity=\"" + good +
                       "\" buy_message=\"BUY %s\" x=\"" + x + "\" y=\"0\" width=\"200\" height=\"300\">\n"
                       "  <Image name=\"back\" x=\"0\" y=\"0\" width=\"200\" height=\"300\"/>\n"
                       "  <Image name=\"glow\" x=\"40\" y=\"6\" width=\"120\" height=\"120\"/>\n"
                       "  <Button name=\"icon\" x=\"52\" y=\"18\" width=\"96\" height=\"96\"/>\n"
                       "  <Image name=\"anim_icon\" x=\"52\" y=\"18\" width=\"96\" height=\"96\"/>\n"
                       "  <Text name=\"title\" x=\"8\" y=\"118\" width=\"184\" height=\"30\"/>\n"
                       "  <Text name=\"description\" x=\"12\" y=\"148\" width=\"176\" height=\"44\"/>\n"
                       "  <Text name=\"qty\" x=\"16\" y=\"196\" width=\"60\" height=\"28\"/>\n"
                       "  <Text name=\"price\" x=\"120\" y=\"196\" width=\"72\" height=\"28\"/>\n"
                       "  <Widget name=\"discount\" x=\"76\" y=\"192\" width=\"124\" height=\"36\">\n"
                       "    <Text name=\"d_old_price\" x=\"0\" y=\"6\" width=\"50\" height=\"24\"/>\n"
                       "    <Text name=\"d_price\" x=\"54\" y=\"4\" width=\"66\" height=\"28\"/>\n"
                       "  </Widget>\n";
    // The four state buttons share one rectangle, as an item shows the one that fits its state.
    for (const char* button : {"buy", "sell", "timer", "disabled"})
        text += std::string("  <Button name=\"") + button + "\" x=\"20\" y=\"238\" width=\"160\" height=\"48\"/>\n";
    return text + "</ShopItem>\n";
}

std::string screen() {
    std::string text = "<LayoutShop name=\"Shop\" width=\"1366\" height=\"768\">\n"
                       "  <Text name=\"mana_amount_label\" x=\"946\" y=\"36\" width=\"240\" height=\"40\"/>\n"
                       "  <PriceTag name=\"mana_amount_tag\" x=\"1186\" y=\"36\" width=\"150\" height=\"40\"/>\n"
                       "  <ScrollView name=\"scroll_field\" x=\"24\" y=\"108\" width=\"1318\" height=\"320\" scroll=\"hor\" "
                       "auto_layout=\"0\">\n";
    // The items must be added before the ScrollView is closed below, or they would become children
    // of the shop itself instead of its scroll field.
    for (int i = 0; i < kItems; ++i) text += item(i);
    text += "  </ScrollView>\n"
            "  <Widget name=\"status_bar\" x=\"300\" y=\"440\" width=\"748\" height=\"120\">\n"
            "    <Image name=\"dotted\" x=\"20\" y=\"36\" width=\"56\" height=\"56\"/>\n"
            "    <Image name=\"gray\" x=\"138\" y=\"36\" width=\"56\" height=\"56\"/>\n"
            "    <Image name=\"disable_repetitions\" x=\"256\" y=\"36\" width=\"56\" height=\"56\"/>\n"
            "    <Image name=\"wah\" x=\"0\" y=\"0\" width=\"90\" height=\"90\"/>\n"
            "  </Widget>\n"
            "</LayoutShop>\n";
    return text;
}

class ShopHost : public MemoryUiHost {
  public:
    FlowCommodity* findCommodity(const std::string& name) const override { return goods->find(name); }
    Config* getConfigStore() const override { return config; }
    Commodities* goods = nullptr;
    Config* config = nullptr;
};

// CPU time used by the calling thread, so waiting and the work of other threads do not count. A
// reading of 2 s and 500,000 ns gives 2000.5 ms; only the difference of two readings is of use.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void runFrames(benchmark::State& state, bool discounted) {
    prepareInterface(1366, 768);
    ObjectFactory::registerCommodities();
    Config config;
    // The table covers all ten goods, so no item falls back to a plain price. Otherwise the key is
    // left unset.
    if (discounted)
        config.setString("price_shop_discounts",
                         R"({"hint1":-30,"hint2":-30,"hint3":-30,"dotted":-30,"gray":-30,"disable_repetitions":-30,)"
                         R"("undo1":-30,"key":-30,"luck":-30,"hog_hint":-30})");
    // Writes keys such as price_hint1, the same names that the price attributes in the list below
    // refer to; the two spellings have to match.
    for (const char* good : kGoods) config.setUInt(std::string("price_") + good, 100);
    ShopServices services;
    services.config = &config;
    services.clock = [] { return int64_t{1700000000}; };
    Commodities goods(services);
    // The list starts with mana because it is not one of kGoods, yet the find call below relies on
    // it being there.
    std::string list = "<Commodities><Commodity name=\"mana\" amount=\"100\"/>";
    for (const char* good : kGoods)
        list += std::string("<Commodity name=\"") + good + "\" price=\"price_" + good + "\" amount=\"3\"/>";
    goods.loadText(list + "</Commodities>");
    // Ten times the price of 100 set for the goods.
    goods.find("mana")->add(1000, false);
    ShopHost host;
    host.goods = &goods;
    host.config = &config;
    // The former host is kept so that it can be put back at the end; the second benchmark then
    // starts from the same state as the first.
    UiHost* previous = setUiHost(&host);
    NullGlBackend gl;
    {
        // The inner block ends the life of the shop and its document while the host, goods and
        // backend are still there for the widgets to use.
        TiXmlDocument document;
        const std::string text = screen();
        document.Parse(text.c_str());
        LayoutShop shop;
        shop.load("shop.xml", document.RootElement());
        shop.refresh();
        // The announcement is made once; the frames after it only post the event.
        config.setBool("price_shop_discounts_announced", true);
        double cpu = 0.0;
        for (auto _ : state) {
            const double start = cpuMs();
            // Set anew for each frame, so every update gets the same step even if the call were to
            // change the variable.
            double dt = 16.0;
            shop.update(dt);
            shop.draw();
            // Sums just the time between the two readings, which leaves the framework's loop
            // handling out of this figure.
            cpu += cpuMs() - start;
        }
        // The mean over the run: 250 ms of CPU over 100 frames gives 2.5, to be held against the
        // goal of 3 ms.
        state.counters["main_thread_cpu_ms_per_frame"] = cpu / static_cast<double>(state.iterations());
        // Spreads the backend's draw count over the frames, so 1,200 draws in 100 frames give 12.
        state.counters["draw_calls_per_frame"] =
            static_cast<double>(gl.draws) / static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
    }
    setUiHost(previous);
}

void BM_ShopFrame20Items(benchmark::State& state) {
    runFrames(state, false);
}

void BM_ShopFrame20ItemsDiscounted(benchmark::State& state) {
    runFrames(state, true);
}

}  // namespace

// The framework's time is shown in microseconds but the CPU counter is in milliseconds, so the 3
// ms goal reads as 3000 in one and 3 in the other.
BENCHMARK(BM_ShopFrame20Items)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShopFrame20ItemsDiscounted)->Unit(benchmark::kMicrosecond);
