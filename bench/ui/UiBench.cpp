// The interface core on a screen of 500 widgets (rows included from a file, cells anchored in each
// row, leaves anchored in each cell: three levels below the screen): loading cold and from the
// parse cache, one frame of update and draw through a backend that draws nothing, and hit tests.
// Heap allocations per operation are counted.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "kit/NullGlBackend.h"
#include "ui/layouts/Layout.h"

#include "../support/AllocationCounter.h"
#include "UiBenchSupport.h"

namespace {

constexpr int kRows = 20;
constexpr int kCellsPerRow = 4;
constexpr int kLeavesPerCell = 5;

class Fixture {
  public:
    Fixture() {
        host.files["rows/row.xml"] = benchRowFile(kCellsPerRow, kLeavesPerCell);
        host.files["screen.xml"] = benchScreenFile(kRows, "rows/row.xml");
    }

    Layout* loadScreen() {
        auto* screen = new Layout();
        screen->setXml("screen.xml");
        screen->refresh();
        double dt = 16.0;
        screen->update(dt);
        return screen;
    }

    BenchHost host;
};

void BM_LoadCold(benchmark::State& state) {
    Fixture fixture;
    AllocationMeter meter;
    size_t widgets = 0;
    for (auto _ : state) {
        Widget::clearXmlCache();
        Layout* screen = fixture.loadScreen();
        widgets = countWidgets(screen);
        delete screen;
    }
    meter.report(state);
    state.counters["widgets"] = static_cast<double>(widgets);
}
BENCHMARK(BM_LoadCold)->Unit(benchmark::kMillisecond);

void BM_LoadCached(benchmark::State& state) {
    Fixture fixture;
    delete fixture.loadScreen();
    AllocationMeter meter;
    for (auto _ : state) delete fixture.loadScreen();
    meter.report(state);
}
BENCHMARK(BM_LoadCached)->Unit(benchmark::kMillisecond);

void BM_UpdateAndDraw(benchmark::State& state) {
    Fixture fixture;
    NullGlBackend gl;
    Layout* screen = fixture.loadScreen();
    screen->activate();
    double dt = 16.0;
    screen->update(dt);
    screen->draw();
    AllocationMeter meter;
    for (auto _ : state) {
        double step = 16.0;
        screen->update(step);
        screen->draw();
    }
    meter.report(state);
    state.counters["gl_calls/frame"] = static_cast<double>(gl.calls) / static_cast<double>(state.iterations() + 1);
    delete screen;
}
BENCHMARK(BM_UpdateAndDraw)->Unit(benchmark::kMicrosecond);

// Each iteration presses and releases at one of 10,000 points spread over the screen.
void BM_HitTest(benchmark::State& state) {
    Fixture fixture;
    Layout* screen = fixture.loadScreen();
    std::vector<ofPoint> points;
    for (int i = 0; i < 10000; ++i)
        points.emplace_back(static_cast<float>((i * 7919) % 1366), static_cast<float>((i * 104729) % 768));
    size_t next = 0;
    AllocationMeter meter;
    for (auto _ : state) {
        const ofPoint& p = points[next];
        next = (next + 1) % points.size();
        fixture.host.pointer = p;
        benchmark::DoNotOptimize(screen->touchDown(p));
        screen->touchUp(p);
        benchmark::DoNotOptimize(screen->hover(p));
    }
    meter.report(state);
    delete screen;
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
