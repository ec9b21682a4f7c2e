// The hidden-object model's costs on the first sample game: a tap routed from the top layer down
// through the masks, building the mask of a 1366 x 768 layer, reading a game (description, layers,
// objects and save, no pictures decoded) and writing its save.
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
#include "hog/HOGObject.h"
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

}  // namespace
BENCHMARK_MAIN();
