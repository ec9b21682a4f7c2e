// Screen switches between two screens of 300 widgets through the registry: with "crossfade" between
// preloaded screens (frames from the request until the new screen is current, and the time of a
// frame while the animation runs against a frame of one screen alone), and a cold switch that loads
// the incoming screen from its layout file.

#include <benchmark/benchmark.h>

#include <string>

#include "kit/NullGlBackend.h"
#include "ui/layouts/ChangeWidgetController.h"
#include "ui/layouts/Layout.h"
#include "ui/layouts/LayoutManager.h"
#include "UiBenchSupport.h"

namespace {

constexpr int kRows = 12;  // 12 rows of 25 widgets: 300 below each screen

class Navigation : public ChangeWidgetControllerDelegate {
  public:
    Navigation() {
        host.files["rows/row.xml"] = benchRowFile(4, 5);
        host.files["one.xml"] = benchScreenFile(kRows, "rows/row.xml");
        host.files["two.xml"] = benchScreenFile(kRows, "rows/row.xml");
        registry.addLayoutEntry("Layout", "One", "one.xml");
        registry.addLayoutEntry("Layout", "Two", "two.xml");
        controller.setDelegate(this);
        controller.setPostDidChangeEvent(false);
    }

    void onWidgetWillChange(ChangeWidgetController*, const std::string&) override {}
    void onWidgetDidChange(ChangeWidgetController*, const std::string&) override {}
    Widget* getWidget(ChangeWidgetController*, const std::string& name) override { return registry.getLayout(name); }
    Widget* acquireWidget(ChangeWidgetController*, const std::string& name) override {
        return registry.acquire(name);
    }
    void releaseWidget(ChangeWidgetController*, const std::string& name) override { registry.release(name); }

    // One frame: update and draw.
    void frame() {
        double dt = 16.0;
        controller.update(dt);
        controller.draw();
    }
    // Requests the other screen and runs frames until it is current; the number of frames.
    int switchOver(const std::string& animation) {
        const std::string target = controller.currentName() == "One" ? "Two" : "One";
        controller.changeWidget(target, animation);
        int frames = 0;
        do {
            frame();
            ++frames;
        } while (controller.isBusy());
        return frames;
    }

    BenchHost host;
    NullGlBackend gl;
    LayoutManager registry;
    ChangeWidgetController controller;
};

void BM_FrameOneScreen(benchmark::State& state) {
    Navigation nav;
    nav.switchOver("none");
    for (auto _ : state) nav.frame();
}
BENCHMARK(BM_FrameOneScreen)->Unit(benchmark::kMicrosecond);

// Both screens stay held (preloaded), so each switch finds them loaded.
void BM_CrossfadeBetweenPreloadedScreens(benchmark::State& state) {
    Navigation nav;
    nav.controller.preload("One");
    nav.controller.preload("Two");
    nav.switchOver("none");
    nav.controller.preload("One");
    nav.controller.preload("Two");
    nav.switchOver("none");
    long frames = 0;
    long switches = 0;
    for (auto _ : state) {
        nav.controller.preload(nav.controller.currentName() == "One" ? "Two" : "One");
        frames += nav.switchOver("crossfade");
        ++switches;
    }
    state.counters["frames/switch"] = static_cast<double>(frames) / static_cast<double>(switches);
    state.counters["us/frame"] = benchmark::Counter(static_cast<double>(frames) / 1e6,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CrossfadeBetweenPreloadedScreens)->Unit(benchmark::kMillisecond);

// The incoming screen is created and read from its (already parsed) file by the switch itself.
void BM_ColdSwitch(benchmark::State& state) {
    Navigation nav;
    nav.switchOver("none");
    for (auto _ : state) {
        state.PauseTiming();
        nav.registry.unloadUnused();
        Widget::clearXmlCache();
        state.ResumeTiming();
        benchmark::DoNotOptimize(nav.switchOver("none"));
    }
}
BENCHMARK(BM_ColdSwitch)->Unit(benchmark::kMillisecond);

}  // namespace
