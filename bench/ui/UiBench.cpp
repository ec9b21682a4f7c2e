// The interface core on a screen of 500 widgets (rows included from a file, cells anchored in each
// row, leaves anchored in each cell: three levels below the screen): loading cold and from the
// parse cache, one frame of update and draw through a backend that draws nothing, and hit tests.
// Heap allocations per operation are counted.

#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "foundation/ObjectFactory.h"
#include "graphics/ScreenScaler.h"
#include "kit/NullGlBackend.h"
#include "ui/UiHost.h"
#include "ui/layouts/Layout.h"

#include "../support/AllocationCounter.h"

namespace {

constexpr int kRows = 20;
constexpr int kCellsPerRow = 4;
constexpr int kLeavesPerCell = 5;

class MemoryHost : public UiHost {
  public:
    std::string getAspectPath(const std::string& name) const override { return name; }
    bool readDataFile(const std::string& path, std::string& text) const override {
        const auto found = files.find(path);
        text = found != files.end() ? found->second : std::string();
        return found != files.end();
    }
    ofPoint getPointerPosition() const override { return pointer; }

    std::map<std::string, std::string> files;
    ofPoint pointer;
};

std::string rowFile() {
    std::string text = "<Widget width=\"1300\" height=\"36\">\n";
    for (int c = 0; c < kCellsPerRow; ++c) {
        text += "  <Widget name=\"cell" + std::to_string(c) + "\" width=\"300\" height=\"36\" anchor=\"W\">\n";
        for (int l = 0; l < kLeavesPerCell; ++l)
            text += "    <Widget name=\"leaf" + std::to_string(l) +
                    "\" width=\"56\" height=\"30\" anchor=\"" + (l % 2 == 0 ? "W" : "Cs") + "\" color=\"ff80c0ff\"/>\n";
        text += "  </Widget>\n";
    }
    return text + "</Widget>\n";
}

std::string screenFile() {
    std::string text = "<Layout>\n";
    for (int r = 0; r < kRows; ++r)
        text += "  <Widget xml=\"rows/row.xml\" name=\"row" + std::to_string(r) + "\" x=\"30\" y=\"" +
                std::to_string(r * 38) + "\" z=\"" + std::to_string(100 + r % 3) + "\"/>\n";
    return text + "</Layout>\n";
}

class Fixture {
  public:
    Fixture() {
        ObjectFactory::registerWidgets();
        ObjectFactory::registerLayouts();
        ScreenScaler& scaler = ScreenScaler::instance();
        scaler.designWidth = 1366;
        scaler.designHeight = 768;
        scaler.screenWidth = 1366;
        scaler.screenHeight = 768;
        scaler.update();
        host.files["rows/row.xml"] = rowFile();
        host.files["screen.xml"] = screenFile();
        previous_ = setUiHost(&host);
    }
    ~Fixture() {
        Widget::clearXmlCache();
        setUiHost(previous_);
    }

    Layout* loadScreen() {
        auto* screen = new Layout();
        screen->setXml("screen.xml");
        screen->refresh();
        double dt = 16.0;
        screen->update(dt);
        return screen;
    }

    MemoryHost host;

  private:
    UiHost* previous_ = nullptr;
};

size_t countWidgets(const Widget* w) {
    size_t n = 1;
    for (const Widget* child : w->getChildren()) n += countWidgets(child);
    return n;
}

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
