// The hidden-object model's costs on the first sample game: a tap routed from the top layer down
// through the masks, building the mask of a 1366 x 768 layer, reading a game (description, layers,
// objects and save, no pictures decoded) and writing its save; and a second of the scene screen
// with ten flights and three hints under way, drawn on the window's renderer (run it with
// scripts/with-xvfb) and not drawn.
#include "../support/GlWindow.h"
// The window header brings GLEW, which must come before the other OpenGL headers.
#include <benchmark/benchmark.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Config.h"
#include "foundation/EventDispatcher.h"
#include "foundation/ObjectFactory.h"
#include "hog/HOGGame.h"
#include "hog/HOGHost.h"
#include "hog/HOGLayer.h"
#include "hog/HOGGameMng.h"
#include "hog/HOGObject.h"
#include "hog/HOGRegistration.h"
#include "hog/HOGTaskWidget.h"
#include "foundation/EventNames.h"
#include "graphics/ImageManager.h"
#include "graphics/RecordingGlBackend.h"
#include "graphics/ScreenScaler.h"
#include "kit/QuadBatch.h"
#include "kit/ofGraphics.h"
#include "kit/ofImage.h"
#include "ui/MemoryUiHost.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/ParticleWidget.h"
#include "../../fuzz/support/MemoryFilesHost.h"

namespace {

const std::string kData = ZENTRI_DATA_DIR;

class DataHost : public fuzzsupport::MemoryFilesHost<HOGHost> {
  public:
    std::string resourcePath(const std::string& name) const override {
        return "/root/" + name.substr(name.rfind("data/", 0) == 0 ? 5 : 0);
    }
    std::string resolutionPath(const std::string& name) const override { return "/root/resolution/683x384/" + name; }
    std::string dataRoot() const override { return "/root/"; }
    bool readTextFile(const std::string& path, std::string& text) override {
        if (fuzzsupport::readStored(files, path, text)) return true;
        std::ifstream in(kData + "/" + path.substr(6), std::ios::binary);
        if (!in) return false;
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        files[path] = text;
        return true;
    }
    bool isMainElementOpened(const std::string&) override { return true; }
    void showPlayBox(DialogDelegate*, const std::string&, const std::string&, const std::string&) override {}
    void replaceHistory(const std::vector<std::string>&) override {}
    void changeScreen(const std::string&, const std::string&) override {}
    ScalingImage* takeImage(const std::string&) override { return nullptr; }
    void giveBackImage(const std::string&) override {}
};

struct Fixture {
    Fixture() {
        ObjectFactory::registerWidgets();
        setHOGHost(&host);
        game.reset(HOGGame::createFromFile("/root/hog/hog_game_1/game.xml"));
        game->getTask()->start();
        game->save();
    }
    ~Fixture() { setHOGHost(nullptr); }
    DataHost host;
    std::unique_ptr<HOGGame> game;
};

std::string relativeData(const std::string& name) {
    return std::filesystem::relative(std::filesystem::path(kData) / name).string();
}

// Every layer of the scene with its mask from the 1366 x 768 set, in a scene widget; a tap at the
// object lowest in the stack passes every layer above it.
void TapThroughTheScene(benchmark::State& state) {
    Fixture fixture;
    Widget scene;
    scene.setBounds(ofRectangle(-1, -1, 1368, 770));
    HOGImageLayer* lowest = nullptr;
    for (HOGLayer* layer : fixture.game->getLayers()) {
        auto* image = dynamic_cast<HOGImageLayer*>(layer);
        std::string name = image->getRenderer()->getImageName();
        while (!name.empty() && name.front() == '/') name.erase(0, 1);
        ofImage picture;
        picture.decodePixels(relativeData("resolution/1366x768/" + name));
        ofPixels& pixels = picture.getPixelsRef();
        image->getRenderer()->setRect(ofRectangle(0, 0, static_cast<float>(pixels.width), static_cast<float>(pixels.height)));
        if (!image->getMaskPath().empty()) {
            image->setMask(std::make_unique<HOGImageMask>(pixels.getPixels(), pixels.size(), pixels.bytesPerPixel * 8,
                                                          pixels.width, pixels.height));
            if (lowest == nullptr && !image->isByRect() && !image->isTransparent()) lowest = image;
        }
        scene.addChild(layer, std::stoi(getString(*layer, "zOrder", "0")), true);
    }
    const ofRectangle box = lowest->getRenderer()->getRect();
    const ofPoint tap = lowest->getPosition() + ofPoint(box.width / 2, box.height / 2, 0);
    size_t hits = 0;
    for (auto _ : state) {
        hits += scene.touchDown(tap) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hit"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    for (HOGLayer* layer : fixture.game->getLayers()) scene.removeChild(layer);
}
BENCHMARK(TapThroughTheScene);

void BuildAFullScreenMask(benchmark::State& state) {
    ofImage picture;
    picture.decodePixels(relativeData("resolution/1366x768/hog/hog_game_1/bench.png"));
    ofPixels& pixels = picture.getPixelsRef();
    for (auto _ : state) {
        HOGImageMask mask(pixels.getPixels(), pixels.size(), pixels.bytesPerPixel * 8, pixels.width, pixels.height);
        benchmark::DoNotOptimize(mask.byteCount());
    }
    state.counters["pixels"] = static_cast<double>(pixels.width) * pixels.height;
}
BENCHMARK(BuildAFullScreenMask)->Unit(benchmark::kMillisecond);

void ReadAGame(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        std::unique_ptr<HOGGame> game(HOGGame::createFromFile("/root/hog/hog_game_1/game.xml"));
        game->load();
        benchmark::DoNotOptimize(game->getTask()->isActive());
    }
}
BENCHMARK(ReadAGame)->Unit(benchmark::kMillisecond);

void SaveAGame(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) fixture.game->save();
}
BENCHMARK(SaveAGame)->Unit(benchmark::kMillisecond);

// The screen's layout and item template in memory; every other file (layouts, particle effects,
// pictures) from the bundled data of the 1366 x 768 shape and image set, as the program finds them.
class DrawingHost : public MemoryUiHost, public ResolutionPaths {
  public:
    // The image set by a relative path, as the image reader takes it.
    DrawingHost() : images(this), set_(relativeData("resolution/1366x768")) {
        images.setResolutionInfo(0, {"1366x768", 1.0f});
    }
    std::string getAspectPath(const std::string& name) const override {
        return files.count(name) != 0 ? name : kData + "/aspect/1366x768/" + trimmed(name);
    }
    std::string getResolutionPath(const std::string& name, int) const override {
        return set_ + "/" + trimmed(name);
    }
    std::string getResolutionPath(const std::string& name, int key) override {
        return static_cast<const DrawingHost*>(this)->getResolutionPath(name, key);
    }
    bool readDataFile(const std::string& path, std::string& text) const override {
        return MemoryUiHost::readDataFile(path, text) || UiHost::readDataFile(path, text);
    }
    ImageManager* getImageManager() const override { return drawn ? &images : nullptr; }

    mutable ImageManager images;
    bool drawn = false;

  private:
    std::string set_;
    static std::string trimmed(const std::string& name) {
        const size_t first = name.find_first_not_of('/');
        return first == std::string::npos ? std::string() : name.substr(first);
    }
};

// A window of the screen's size for the drawn frames; false without a display.
bool makeWindow() {
    static int made = -1;
    if (made >= 0) return made == 1;
    made = 0;
    if (!openGlWindow("bench_hog", 1366, 768)) return false;
    ScreenScaler& scaler = ScreenScaler::instance();
    scaler.designWidth = scaler.screenWidth = 1366;
    scaler.designHeight = scaler.screenHeight = 768;
    scaler.contentScale = 1.0f;
    scaler.update();
    ofSetupScreen(1366, 768);
    made = 1;
    return true;
}

size_t loadedParticles(Widget& widget) {
    size_t count = 0;
    if (auto* particle = dynamic_cast<ParticleWidget*>(&widget)) count += particle->getSystem() != nullptr ? 1 : 0;
    for (Widget* child : widget.getChildren()) count += loadedParticles(*child);
    return count;
}

// The first sample scene's thirteen objects on a contours board of twelve cells: ten found (ten
// flights), hints on the other three; each iteration plays 60 frames of 16 ms of that second,
// drawn on the window's renderer and finished when drawn is set. Counters: the flights and hints
// under way, the particle effects loaded at the start of the second, the main thread's processor
// time per frame, and the GL draw calls and texture binds of one drawn frame in the middle of the
// flights.
void runFlightFrames(benchmark::State& state, bool drawn) {
    if (drawn && !makeWindow()) {
        state.SkipWithError("needs a display (scripts/with-xvfb)");
        return;
    }
    DataHost host;
    setHOGHost(&host);
    DrawingHost ui;
    ui.drawn = drawn;
    UiHost* previous = setUiHost(&ui);
    ObjectFactory::registerWidgets();
    registerHOGClasses(ObjectFactory::Group::kWidgets);
    host.files["/root/hog/hog.xml"] = "<Games><Game>data/hog/bench/game.xml</Game></Games>";
    host.files["/root/hog/bench/game.xml"] =
        "<Game id=\"bench\"><Data visual=\"hog/hog_game_1/visual.xml\" logic=\"hog/hog_game_1/logic.xml\"/>"
        "<Scenario id=\"s\" objects=\"13\" of=\"13\" mode=\"2\"/></Game>";
    ui.files["hog.xml"] = R"(<Widget name="hog" width="1366" height="768">
  <HOGWidget name="scene" width="1366" height="600"/>
  <HOGTaskWidget name="task" y="618" width="1366" height="150">
    <PageController name="mode_page" width="1366" height="150">
      <Widget name="mode_2"><HOGContoursBoard name="board" width="1366" height="150">
        <Properties><Property key="max_size">12</Property></Properties></HOGContoursBoard></Widget>
    </PageController>
  </HOGTaskWidget>
  <HOGFlyController name="fly" width="1366" height="768"/>
  <Widget name="toolbar" x="1260"><HOGHintController name="hint"><Button name="btn" width="90" height="90"/></HOGHintController></Widget>
</Widget>)";
    ui.files["hog/template_silhouette_item.xml"] = R"(<Widget width="100" height="100"><Image name="icon"/></Widget>)";
    if (drawn) ofEnableAlphaBlending();
    HOGGameMng* manager = HOGGameMng::instance();
    manager->clearGames();
    manager->readGameList();
    int64_t frames = 0;
    int flights = 0;
    int hints = 0;
    size_t particles = 0;
    HOGTaskWidget* task = nullptr;
    // A fresh hunt on a fresh screen, ten targets found and three hints shown.
    const auto start = [&] {
        auto screen = std::make_unique<Widget>();
        Widget::loadXmlFile(screen.get(), "hog.xml");
        host.saves.clear();
        manager->getCurrentGame()->getTask()->resetStates();
        manager->getCurrentGame()->getTask()->reset();
        screen->refresh();
        screen->activate();
        task = dynamic_cast<HOGTaskWidget*>(screen->findChild("task", true));
        std::vector<HOGItemObject*> targets = manager->getCurrentGame()->getTask()->getTargets();
        for (size_t i = 0; i < 10 && i < targets.size(); ++i) {
            Event clicked(event_names::kEClickedItem, targets[i]->getLayers().front());
            EventDispatcher::instance()->dispatch(&clicked);
        }
        for (int i = 0; i < 3; ++i) task->showHint();
        flights = task->getPendingFlights();
        hints = 0;
        for (Widget* child : screen->getChildren()) hints += dynamic_cast<EfxHint*>(child) != nullptr ? 1 : 0;
        particles = loadedParticles(*screen);
        return screen;
    };
    const auto frame = [&](Widget& screen) {
        double dt = 16.0;
        screen.update(dt);
        if (!drawn) return;
        glClear(GL_COLOR_BUFFER_BIT);
        screen.draw();
        flushQuadBatch();
        glFinish();
        glutSwapBuffers();
    };
    // The main thread's own processor time in the frames (the renderer's threads draw beside it).
    const auto threadCpuMs = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
    };
    double frameCpuMs = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Widget> screen = start();
        state.ResumeTiming();
        const double before = threadCpuMs();
        for (int i = 0; i < 60; ++i) frame(*screen);
        frameCpuMs += threadCpuMs() - before;
        frames += 60;
        state.PauseTiming();
        benchmark::DoNotOptimize(task->getPendingFlights());
        screen->deactivate();
        screen.reset();
        state.ResumeTiming();
    }
    if (drawn) {
        // What one frame in the middle of the flights asks of GL.
        std::unique_ptr<Widget> screen = start();
        for (int i = 0; i < 30; ++i) frame(*screen);
        RecordingGlBackend recorder;
        GlBackend* previous = ofSetGlBackend(&recorder);
        frame(*screen);
        ofSetGlBackend(previous);
        state.counters["draw_calls"] = static_cast<double>(recorder.calls("drawArrays").size());
        state.counters["textures"] = static_cast<double>(recorder.calls("bindTexture").size());
        screen->deactivate();
    }
    state.SetItemsProcessed(frames);
    if (frames > 0) state.counters["main_thread_cpu_ms_per_frame"] = frameCpuMs / static_cast<double>(frames);
    state.counters["flights"] = flights;
    state.counters["hints"] = hints;
    state.counters["particles"] = static_cast<double>(particles);
    manager->clearGames();
    setUiHost(previous);
    setHOGHost(nullptr);
}

void FrameWithFlightsAndHints(benchmark::State& state) {
    runFlightFrames(state, true);
}
BENCHMARK(FrameWithFlightsAndHints)->Unit(benchmark::kMillisecond)->Iterations(3);

void FrameWithFlightsAndHintsNotDrawn(benchmark::State& state) {
    runFlightFrames(state, false);
}
BENCHMARK(FrameWithFlightsAndHintsNotDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
