// The mission target search over a main game of 500 elements and 1,000 reactions (goal: under 1 ms
// a search), and a reaction counted by the mission manager with four missions open.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "foundation/Config.h"
#include "foundation/Random.h"
#include "planet/MissionHost.h"
#include "planet/PlanetMissionMng.h"
#include "planet/PlanetTargetSearchEngine.h"

namespace {

// Elements "E0".. in 20 layers; each reaction of a layer combines two elements of earlier layers.
MissionGraph bigGraph() {
    // Element i draws both sources from indexes below the start of its own layer of 25, so the
    // graph has no cycles and every element can be reached from the four opened ones. For i = 30
    // the bound is (30 / 25) * 25 = 25, so the sources come from E0 to E24.
    MissionGraph graph;
    constexpr int kElements = 500;
    constexpr int kLayers = 20;
    // The fixed seed makes the random draws repeat, so runs search the same graph.
    zentriSeed(11);
    for (int i = 0; i < kElements; ++i) graph.available.push_back("E" + std::to_string(i));
    for (int i = 0; i < 4; ++i) graph.opened.insert(graph.available[i]);
    const int perLayer = kElements / kLayers;
    for (int i = 4; i < kElements; ++i) {
        // In the first layer the product is 0, which would make the remainder below divide by
        // zero; the floor of 4 gives E4 to E24 the opened elements as sources.
        const int earlier = std::max(4, (i / perLayer) * perLayer);
        for (int r = 0; r < 2; ++r) {
            MissionReaction reaction;
            reaction.sources = {graph.available[zentriRand() % earlier], graph.available[zentriRand() % earlier]};
            reaction.results = {graph.available[i]};
            graph.reactions.push_back(reaction);
        }
    }
    return graph;
}

class BenchHost : public NoMissionHost {
  public:
    BenchHost() : graph(bigGraph()) { Config::registerDefaults(settings, ConfigDeviceInfo{}); }
    std::string userFilePath(const std::string& name) const override { return "/user/" + name; }
    std::string resourcePath(const std::string& name) const override { return "/data/" + name; }
    bool writeSave(const std::string&, const std::string&) override { return true; }
    Config* config() override { return &settings; }
    uint32_t now() override { return 1000; }
    std::string currentPackage() override { return "main_game_1"; }
    std::set<std::string> openedElements() override { return graph.opened; }
    // Returns a copy, so a caller also pays for copying 500 names and 992 reactions (two for each
    // of the 496 elements not opened).
    std::optional<MissionGraph> currentGraph() override { return graph; }
    // Names of even length have a layer: E0 to E9 and E100 to E499 do, E10 to E99 do not.
    bool hasPlanetLayer(const std::string& name) override { return name.size() % 2 == 0; }
    bool grantBonusPack(const std::string&) override { return true; }

    Config settings;
    MissionGraph graph;
};

void TargetSearch500(benchmark::State& state) {
    BenchHost host;
    PlanetTargetSearchEngine engine(host);
    const std::vector<std::string> excluded = {"E40", "E41", "E42"};
    size_t found = 0;
    for (auto _ : state) {
        const std::string target = engine.chooseTarget(excluded);
        found += target.empty() ? 0 : 1;
        benchmark::DoNotOptimize(target);
    }
    // Averaged over the iterations: 1 means that every search found a target, 0 that each came
    // back empty.
    state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(TargetSearch500)->Unit(benchmark::kMicrosecond);

void CountedReactionWithFourOpen(benchmark::State& state) {
    BenchHost host;
    setMissionHost(&host);
    PlanetMissionMng missions(&host);
    for (const char* id : {"E100", "E200", "E300", "E400"}) missions.createMission(id, true);
    for (auto _ : state) missions.onMainGameReaction();
    // The host is a local, so the global pointer to it is cleared before it goes out of scope.
    setMissionHost(nullptr);
}
BENCHMARK(CountedReactionWithFourOpen)->Unit(benchmark::kMicrosecond);

void MissionSave(benchmark::State& state) {
    BenchHost host;
    setMissionHost(&host);
    PlanetMissionMng missions(&host);
    for (const char* id : {"E100", "E200", "E300", "E400"}) missions.createMission(id, true);
    // Times only the making of the text; nothing is written here.
    for (auto _ : state) benchmark::DoNotOptimize(missions.saveText());
    setMissionHost(nullptr);
}
BENCHMARK(MissionSave)->Unit(benchmark::kMicrosecond);

}  // namespace
