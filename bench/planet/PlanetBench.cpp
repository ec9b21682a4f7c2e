// The planet's costs: a frame of the planet screen's widgets (no drawing) with 60 layers, three
// clouds, both parallax layers and a presentation under way (a backlog of new elements appearing
// 250 ms apart), and writing the planet's save of 60 elements.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../../fuzz/support/PlanetFuzzHost.h"
#include "planet/PlanetLayout.h"
#include "planet/PlanetLogic.h"

namespace {

constexpr int kLayers = 60;

// A main game of 60 elements, four of them opened from the start, all with a layer.
class BenchHost : public PlanetFuzzHost {
  public:
    BenchHost() {
        games[0].allElements.clear();
        games[0].openedElements.clear();
        std::string layers = "<Layer path=\"planet/globe\" name=\"\" width=\"640\" height=\"640\"/>";
        for (int i = 0; i < kLayers; ++i) {
            const std::string name = "e" + std::to_string(i);
            games[0].allElements.insert(name);
            if (i < 4) games[0].openedElements.insert(name);
            layers += "<Layer path=\"planet/" + name + "\" name=\"" + name + "\" x=\"" + std::to_string(20 + (i % 8) * 70) +
                      "\" y=\"" + std::to_string(20 + (i / 8) * 70) + "\" width=\"64\" height=\"64\"/>";
        }
        files["/res/planet/planet.xml"] = layers;
        settings.setBool("showed_intro", true);
    }
    std::set<std::string> startElements() override { return {"e0", "e1", "e2", "e3"}; }
};

std::unique_ptr<PlanetLayout> makeScreen() {
    auto layout = std::make_unique<PlanetLayout>();
    for (const char* name : {"parallax_far", "parallax_near"}) {
        auto* layer = new Widget(name);
        layer->setOwned(true);
        layer->setRect({-117.0f, -416.0f, 1600.0f, 1600.0f});
        layer->setProperty("offset_factor", "0.5");
        layer->setProperty("rotate_factor", "0.3");
        layout->addChild(layer);
    }
    auto* planet = new PlanetWidget();
    planet->setOwned(true);
    planet->setRect({363.0f, 64.0f, 640.0f, 640.0f});
    for (int n = 1; n <= 3; ++n) {
        auto* cloud = new JImage("cloud_0" + std::to_string(n));
        cloud->setOwned(true);
        cloud->setRect({100.0f * n, 120.0f * n, 280.0f, 120.0f});
        planet->addChild(cloud);
    }
    planet->buildLayers();
    layout->addChild(planet);
    return layout;
}

void BM_PlanetFrameWithPresentation(benchmark::State& state) {
    BenchHost host;
    setPlanetHost(&host);
    {
        PlanetLogic model;
        setPlanetModel(&model);
        auto layout = makeScreen();
        // Every element opened: a long backlog keeps the presentation running.
        for (int i = 0; i < kLayers; ++i) host.games[0].openedElements.insert("e" + std::to_string(i));
        layout->refresh();
        int frames = 0;
        for (auto _ : state) {
            double dt = 16.0;
            layout->update(dt);
            if (++frames % 600 == 0) {
                // Present again, so the measured frames always have appearances under way.
                model.restartCinema();
                layout->getShower().restart(false);
            }
        }
        state.counters["appearing"] = static_cast<double>(layout->getShower().runningCount());
        layout.reset();
        setPlanetModel(nullptr);
    }
    setPlanetHost(nullptr);
}
BENCHMARK(BM_PlanetFrameWithPresentation)->Unit(benchmark::kMicrosecond);

void BM_PlanetSave(benchmark::State& state) {
    BenchHost host;
    setPlanetHost(&host);
    {
        PlanetLogic model;
        for (auto _ : state) benchmark::DoNotOptimize(model.save());
        state.counters["bytes"] = static_cast<double>(host.saves["/user/planet_save.xml"].size());
    }
    setPlanetHost(nullptr);
}
BENCHMARK(BM_PlanetSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
