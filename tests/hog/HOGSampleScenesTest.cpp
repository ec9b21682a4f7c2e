// The bundled scenes in every image set of the main shape: each object's picture decoded at the set's
// density becomes its mask, and a tap at each object's opaque point hits that object and no other.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "HOGFixtures.h"
#include "hog/HOGGameMng.h"
#include "hog/HOGLayer.h"
#include "hog/HOGObject.h"
#include "kit/ofImage.h"
#include "ui/widgets/JImage.h"

namespace {

using hogtest::EventLog;

// The bundled data folder, its layer and object files in the half-size set.
class DataHost : public hogtest::FakeHost {
  public:
    std::string resolutionPath(const std::string& name) const override {
        return "/root/data/resolution/683x384/" + name;
    }
    bool readTextFile(const std::string& path, std::string& text) override {
        if (path.rfind("/root/data/", 0) != 0) return false;
        std::ifstream in(std::string(ZENTRI_DATA_DIR) + "/" + path.substr(11), std::ios::binary);
        if (!in) return false;
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
    }
};

struct ImageSet {
    const char* folder;
    float density;
};

class SampleData : public ::testing::Test {
  protected:
    void SetUp() override {
        ObjectFactory::registerWidgets();
        setHOGHost(&host);
    }
    void TearDown() override { setHOGHost(nullptr); }
    DataHost host;
};

class HOGSampleScenes : public SampleData, public ::testing::WithParamInterface<ImageSet> {};

// The picture of a layer in an image set.
void decodeLayer(HOGImageLayer& layer, const char* folder, ofImage& picture) {
    std::string name = layer.getRenderer()->getImageName();
    while (!name.empty() && name.front() == '/') name.erase(0, 1);
    // The kit takes data paths relative to the working folder.
    const std::string file =
        std::filesystem::relative(std::filesystem::path(ZENTRI_DATA_DIR) / "resolution" / folder / name).string();
    ASSERT_EQ(picture.decodePixels(file), OF_IMAGE_LOADED) << file;
}

// The game's layers in a scene, each with its picture from the set as its size and, when it takes
// taps, as its mask.
void buildScene(HOGGame& game, const ImageSet& set, Widget& scene, std::vector<HOGImageLayer*>& layers) {
    scene.setBounds(ofRectangle(-1, -1, 1368, 770));
    for (HOGLayer* layer : game.getLayers()) {
        auto* image = dynamic_cast<HOGImageLayer*>(layer);
        ASSERT_NE(image, nullptr);
        layers.push_back(image);
        ofImage picture;
        ASSERT_NO_FATAL_FAILURE(decodeLayer(*image, set.folder, picture));
        ofPixels& pixels = picture.getPixelsRef();
        image->getRenderer()->setRect(ofRectangle(0, 0, pixels.width / set.density, pixels.height / set.density));
        if (!image->getMaskPath().empty()) {
            EXPECT_EQ(pixels.bytesPerPixel, 4) << image->getName();
            image->setMask(std::make_unique<HOGImageMask>(pixels.getPixels(), pixels.size(), pixels.bytesPerPixel * 8,
                                                          pixels.width, pixels.height, set.density, set.density));
        }
        scene.addChild(layer, std::stoi(getString(*layer, "zOrder", "0")), true);
    }
}

bool isObjectLayer(const HOGImageLayer& layer) {
    return layer.getLinkedObject() != nullptr && layer.getLinkedObject()->hasClicker();
}

TEST_P(HOGSampleScenes, ATapOnEachObjectsOpaquePointFindsThatObject) {
    const ImageSet set = GetParam();
    HOGGameMng manager;
    ASSERT_EQ(manager.getGames().size(), 2u);
    for (const auto& [id, game] : manager.getGames()) {
        SCOPED_TRACE(id);
        EXPECT_GE(game->getTappableObjects().size(), 12u);
        Widget scene;
        std::vector<HOGImageLayer*> layers;
        ASSERT_NO_FATAL_FAILURE(buildScene(*game, set, scene, layers));
        int objects = 0;
        for (size_t i = 0; i < layers.size(); ++i) {
            HOGImageLayer* layer = layers[i];
            if (!isObjectLayer(*layer)) continue;
            ++objects;
            SCOPED_TRACE(layer->getName());
            const ofPoint origin = layer->getPosition();
            // A point well inside the object's shape as the design-size picture draws it: an opaque
            // pixel of the 1366 x 768 set whose neighbours within 3 pixels are opaque too.
            bool found = false;
            ofPoint tap;
            ofImage design;
            ASSERT_NO_FATAL_FAILURE(decodeLayer(*layer, "1366x768", design));
            const ofPixels& truth = design.getPixelsRef();
            auto opaque = [&truth](int x, int y) {
                if (x < 0 || y < 0 || x >= static_cast<int>(truth.width) || y >= static_cast<int>(truth.height)) return false;
                return truth.getPixels()[(static_cast<size_t>(y) * truth.width + x) * 4 + 3] != 0;
            };
            for (int y = 3; y + 3 < static_cast<int>(truth.height) && !found; ++y) {
                for (int x = 3; x + 3 < static_cast<int>(truth.width) && !found; ++x) {
                    found = true;
                    for (int dy = -3; dy <= 3 && found; ++dy)
                        for (int dx = -3; dx <= 3 && found; ++dx) found = opaque(x + dx, y + dy);
                    if (found) tap = ofPoint(origin.x + x + 0.5f, origin.y + y + 0.5f, 0);
                }
            }
            ASSERT_TRUE(found);
            EventLog log({"e_clicked_item"});
            EXPECT_TRUE(scene.touchDown(tap));
            ASSERT_EQ(log.seen.size(), 1u);
            EXPECT_EQ(log.seen[0].second, layer) << tap.x << "," << tap.y;
            // A corner outside the picture's opaque shape goes to no object (unless it fills its box).
            if (!layer->isByRect() && !layer->getMask()->hitTestUnits(0.2f, 0.2f)) {
                EventLog corner({"e_clicked_item"});
                scene.touchDown(ofPoint(origin.x + 0.2f, origin.y + 0.2f, 0));
                for (const auto& [name, sender] : corner.seen) EXPECT_NE(sender, layer);
            }
        }
        EXPECT_GE(objects, 12);
        for (HOGLayer* layer : game->getLayers()) scene.removeChild(layer);
    }
}

// Each object sits partly behind what the layers above it draw (the scene's front pieces, another
// object), yet keeps most of its shape in view, and a tap on a part in view finds it. Counted on the
// design-size pictures, a pixel solid at half opacity or more.
TEST_F(SampleData, EachObjectIsPartlyCoveredAndATapOnItsVisiblePartFindsIt) {
    const ImageSet set{"1366x768", 1.0f};
    HOGGameMng manager;
    ASSERT_EQ(manager.getGames().size(), 2u);
    for (const auto& [id, game] : manager.getGames()) {
        SCOPED_TRACE(id);
        Widget scene;
        std::vector<HOGImageLayer*> layers;
        ASSERT_NO_FATAL_FAILURE(buildScene(*game, set, scene, layers));
        std::vector<ofImage> pictures(layers.size());
        for (size_t i = 0; i < layers.size(); ++i) ASSERT_NO_FATAL_FAILURE(decodeLayer(*layers[i], set.folder, pictures[i]));
        // Whether layer i draws solid at the scene point (x, y).
        auto solid = [&](size_t i, int x, int y) {
            const ofPixels& p = pictures[i].getPixelsRef();
            x -= static_cast<int>(layers[i]->getPosition().x);
            y -= static_cast<int>(layers[i]->getPosition().y);
            if (x < 0 || y < 0 || x >= static_cast<int>(p.width) || y >= static_cast<int>(p.height)) return false;
            return p.getPixels()[(static_cast<size_t>(y) * p.width + x) * 4 + 3] >= 128;
        };
        std::vector<int> zOrders;
        for (HOGImageLayer* layer : layers) zOrders.push_back(std::stoi(getString(*layer, "zOrder", "0")));
        int objects = 0;
        for (size_t i = 0; i < layers.size(); ++i) {
            if (!isObjectLayer(*layers[i])) continue;
            ++objects;
            SCOPED_TRACE(layers[i]->getName());
            std::vector<size_t> above;
            for (size_t j = 0; j < layers.size(); ++j)
                if (zOrders[j] > zOrders[i]) above.push_back(j);
            auto inView = [&](int x, int y) {
                if (!solid(i, x, y)) return false;
                for (size_t j : above)
                    if (solid(j, x, y)) return false;
                return true;
            };
            const ofPixels& own = pictures[i].getPixelsRef();
            const int left = static_cast<int>(layers[i]->getPosition().x);
            const int top = static_cast<int>(layers[i]->getPosition().y);
            long area = 0;
            long shown = 0;
            std::optional<ofPoint> tap;
            for (int y = top; y < top + static_cast<int>(own.height); ++y) {
                for (int x = left; x < left + static_cast<int>(own.width); ++x) {
                    if (!solid(i, x, y)) continue;
                    ++area;
                    if (!inView(x, y)) continue;
                    ++shown;
                    // A point in view whose neighbours within 2 pixels are in view too.
                    bool inside = !tap;
                    for (int dy = -2; dy <= 2 && inside; ++dy)
                        for (int dx = -2; dx <= 2 && inside; ++dx) inside = inView(x + dx, y + dy);
                    if (inside) tap = ofPoint(x + 0.5f, y + 0.5f, 0);
                }
            }
            ASSERT_GT(area, 0);
            const double share = static_cast<double>(shown) / static_cast<double>(area);
            EXPECT_GE(share, 0.5) << "too much of it is covered";
            EXPECT_LE(share, 0.85) << "too little of it is covered";
            ASSERT_TRUE(tap.has_value());
            EventLog log({"e_clicked_item"});
            EXPECT_TRUE(scene.touchDown(*tap));
            ASSERT_EQ(log.seen.size(), 1u);
            EXPECT_EQ(log.seen[0].second, layers[i]) << tap->x << "," << tap->y;
        }
        EXPECT_GE(objects, 12);
        for (HOGLayer* layer : game->getLayers()) scene.removeChild(layer);
    }
}

INSTANTIATE_TEST_SUITE_P(ImageSets, HOGSampleScenes,
                         ::testing::Values(ImageSet{"683x384", 0.5f}, ImageSet{"1366x768", 1.0f},
                                           ImageSet{"2732x1536", 2.0f}),
                         [](const ::testing::TestParamInfo<ImageSet>& info) {
                             return std::string("set_") + info.param.folder;
                         });

}  // namespace
