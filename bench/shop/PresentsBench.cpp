// Speed of the free goods on the main thread: a reaction's event through the presents' listener
// with the bundled presents, every twentieth granting two hints (goal: under 10 us per event), and
// an offer-wall answer of 25 mana granted through a reward box (goal: under 50 us per grant).

#include <benchmark/benchmark.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Config.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/ObjectFactory.h"
#include "game/Game.h"
#include "game/ProgressServices.h"
#include "online/Trialpay.h"
#include "shop/BonusPack.h"
#include "shop/Commodities.h"
#include "shop/Presents.h"

namespace {

// Both benchmarks build their own Goods, a registry of mana and hint1, and call the listener or
// poller directly instead of running the program. The reaction benchmark publishes its game view
// and services through shared hooks and takes them down before its locals go. The offer-wall
// benchmark plays the main thread itself: work queued by an answer is run and cleared within the
// same iteration.
class MainGame : public Game {
  public:
    std::string getName() override { return "main"; }
};

// Resolves just the name that getCurrentName returns; another name gives null. The game is a
// member, so the pointer handed out is valid only while this object lives.
class OneGameFlow : public GameFlowView {
  public:
    Game* getCurrentGame(const std::string& name) override { return name == "main_game_1" ? &game : nullptr; }
    std::string getCurrentName() override { return "main_game_1"; }
    std::pair<uint32_t, uint32_t> countOpenedElements(const std::string&, bool) override { return {0, 0}; }
    MainGame game;
};

// Grants what it is shown, as the program's box does.
class GrantingBox : public RewardBox {
  public:
    void showBonus(const BonusPack& freePack, const BonusPack*, const std::string&) override {
        if (freePack.needApply) freePack.grant(false);
    }
};

struct Goods {
    Goods() {
        ObjectFactory::registerCommodities();
        ShopServices services;
        services.config = &config;
        registry = std::make_unique<Commodities>(services);
        registry->loadText("<Commodities><Commodity name=\"mana\"/><Commodity name=\"hint1\"/></Commodities>");
    }
    Config config;
    std::unique_ptr<Commodities> registry;
};

void BM_ReactionThroughPresents(benchmark::State& state) {
    Goods goods;
    OneGameFlow flow;
    setGameFlowView(&flow);
    std::ifstream in(std::string(ZENTRI_DATA_DIR) + "/present.xml", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PresentManager::instance().setPresents(PresentManager::parse(text));
    PresentServices& services = presentServices();
    services.config = &goods.config;
    services.goods = goods.registry.get();
    size_t logged = 0;
    // Counts the notices and does nothing else, so their cost in the figure is one increment.
    services.notify = [&logged](const PresentInfo&) { ++logged; };
    CommodityPresenter presenter;
    presenter.refresh();
    for (auto _ : state) {
        Event event(event_names::kEventElementReaction);
        presenter.onEvent(&event);
    }
    // With two hints for every twentieth reaction, 2,000 reactions add 200, so this counter shows
    // whether the presents were really granted.
    state.counters["hints"] = goods.registry->find("hint1")->count();
    state.counters["logged"] = static_cast<double>(logged);
    // The name is a reference, so this clears the shared object itself. It must happen before the
    // return, or the pointers to goods and the lambda over logged would outlive what they refer
    // to.
    services = PresentServices();
    PresentManager::instance().setPresents({});
    setGameFlowView(nullptr);
}

void BM_OfferWallGrant(benchmark::State& state) {
    Goods goods;
    GrantingBox box;
    std::vector<std::function<void()>> mainThread;
    OfferWallServices services;
    // Queues the work without running it; the grant takes place when the timed loop drains the
    // vector.
    services.toMainThread = [&mainThread](std::function<void()> work) { mainThread.push_back(std::move(work)); };
    services.goods = [&goods] { return goods.registry.get(); };
    services.rewardBox = [&box]() -> RewardBox* { return &box; };
    TrialpayMng poller("http://127.0.0.1:9/zentrialto/stats.php", HttpSettings{}, services);
    ofxHttpResponse answer;
    answer.status = 200;
    answer.body = "25";
    for (auto _ : state) {
        poller.onResponse(answer);
        for (auto& work : mainThread) work();
        // Without the clear, earlier work would run again: with one task per answer, the third
        // iteration would run three tasks instead of one.
        mainThread.clear();
    }
    // At 25 mana an answer, 1,000 iterations add 25,000, which confirms that the answers ended in
    // grants.
    state.counters["mana"] = goods.registry->find("mana")->count();
}

}  // namespace

BENCHMARK(BM_ReactionThroughPresents);
BENCHMARK(BM_OfferWallGrant);
