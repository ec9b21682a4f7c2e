// The hidden-object model's costs on the first sample game: a tap routed from the top layer down
// through the masks, building the mask of a 1366 x 768 layer, reading a game (description, layers,
// objects and save, no pictures decoded) and writing its save; and a frame of the scene screen's
// widgets (no drawing) with ten flights and three hints under way.
#include <benchmark/benchmark.h>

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
#include "ui/MemoryUiHost.h"
#include "kit/ofImage.h"
#include "ui/widgets/JImage.h"

namespace {

const std::string kData = ZENTRI_DATA_DIR;

class DataHost : public HOGHost {
  public:
    std::string resourcePath(const std::string& name) const override {
        return "/root/" + name.substr(name.rfind("data/", 0) == 0 ? 5 : 0);
    }
    std::string resolutionPath(const std::string& name) const override { return "/root/resolution/683x384/" + name; }
    std::string dataRoot() const override { return "/root/"; }
    std::string userFilePath(const std::string& name) const override { return "/user/" + name; }
    bool readTextFile(const std::string& path, std::string& text) override {
        const auto cached = files.find(path);
        if (cached != files.end()) {
            text = cached->second;
            return true;
        }
        std::ifstream in(kData + "/" + path.substr(6), std::ios::binary);
        if (!in) return false;
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        files[path] = text;
        return true;
    }
    bool loadSave(const std::string& path, std::string& text) override {
        const auto found = saves.find(path);
        if (found == saves.end()) return false;
        text = found->second;
        return true;
    }
    bool writeSave(const std::string& path, const std::string& text) override {
        saves[path] = text;
        return true;
    }
    Config* config() override { return &settings; }
    bool isMainElementOpened(const std::string&) override { return true; }
    void showPlayBox(DialogDelegate*, const std::string&, const std::string&, const std::string&) override {}
    void replaceHistory(const std::vector<std::string>&) override {}
    void changeScreen(const std::string&, const std::string&) override {}
    ScalingImage* takeImage(const std::string&) override { return nullptr; }
    void giveBackImage(const std::string&) override {}

    std::map<std::string, std::string> files;
    std::map<std::string, std::string> saves;
    Config settings;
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

// Thirteen objects on a contours board of twelve cells: ten found (ten flights), hints on the
// other three; each iteration plays 60 frames of 16 ms of that second.
void FrameWithFlightsAndHints(benchmark::State& state) {
    DataHost host;
    setHOGHost(&host);
    ObjectFactory::registerWidgets();
    registerHOGClasses(ObjectFactory::Group::kWidgets);
    std::string layers;
    std::string objects;
    for (int i = 0; i < 13; ++i) {
        const std::string name = "item_" + std::to_string(i);
        layers += "<Layer name=\"" + name + "\" path=\"./" + name + "\" by_rect=\"1\" x=\"" + std::to_string(60 * i) +
                  "\" y=\"100\"/>";
        objects += "<Object class=\"hog_item\" name=\"" + name + "\"><Clicker/><Contours file=\"c.png\"/></Object>";
    }
    host.files["/root/hog/hog.xml"] = "<Games><Game>data/hog/bench/game.xml</Game></Games>";
    host.files["/root/hog/bench/game.xml"] =
        "<Game id=\"bench\"><Data visual=\"hog/bench/visual.xml\" logic=\"hog/bench/logic.xml\"/>"
        "<Scenario id=\"s\" objects=\"13\" of=\"13\" mode=\"2\"/></Game>";
    host.files["/root/resolution/683x384/hog/bench/visual.xml"] = "<Layers>" + layers + "</Layers>";
    host.files["/root/resolution/683x384/hog/bench/logic.xml"] = "<Objects>" + objects + "</Objects>";
    MemoryUiHost ui;
    UiHost* previous = setUiHost(&ui);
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
    HOGGameMng* manager = HOGGameMng::instance();
    manager->clearGames();
    manager->readGameList();
    int64_t frames = 0;
    int flights = 0;
    int hints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto screen = std::make_unique<Widget>();
        Widget::loadXmlFile(screen.get(), "hog.xml");
        // Each second starts from a fresh hunt: no save to read back.
        host.saves.clear();
        manager->getCurrentGame()->getTask()->resetStates();
        manager->getCurrentGame()->getTask()->reset();
        screen->refresh();
        screen->activate();
        auto* task = dynamic_cast<HOGTaskWidget*>(screen->findChild("task", true));
        std::vector<HOGItemObject*> targets = manager->getCurrentGame()->getTask()->getTargets();
        for (size_t i = 0; i < 10 && i < targets.size(); ++i) {
            Event clicked(event_names::kEClickedItem, targets[i]->getLayers().front());
            EventDispatcher::instance()->dispatch(&clicked);
        }
        for (int i = 0; i < 3; ++i) task->showHint();
        flights = task->getPendingFlights();
        hints = 0;
        for (Widget* child : screen->getChildren()) hints += dynamic_cast<EfxHint*>(child) != nullptr ? 1 : 0;
        state.ResumeTiming();
        for (int frame = 0; frame < 60; ++frame) {
            double dt = 16.0;
            screen->update(dt);
        }
        frames += 60;
        state.PauseTiming();
        benchmark::DoNotOptimize(task->getPendingFlights());
        screen->deactivate();
        screen.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(frames);
    state.counters["flights"] = flights;
    state.counters["hints"] = hints;
    manager->clearGames();
    setUiHost(previous);
    setHOGHost(nullptr);
}
BENCHMARK(FrameWithFlightsAndHints)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
