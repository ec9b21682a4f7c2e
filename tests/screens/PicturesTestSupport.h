#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/Config.h"
#include "game/GameFlow.h"
#include "game/GameServices.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/ImageManager.h"
#include "graphics/RecordingGlBackend.h"
#include "graphics/ScalingImage.h"
#include "graphics/ScreenScaler.h"
#include "screens/GameUiHost.h"
#include "ui/UiHost.h"

namespace pictures_test {

// The image sets of a test: chain level -> folder below root. Images are named as the game names
// them ("elements/sheet") and found at root/folder/name.
class SetPaths : public ResolutionPaths {
  public:
    std::string getResolutionPath(const std::string& name, int key) override {
        return root + "/" + manager->getResolutionInfo(key).folder + "/" + name;
    }
    std::string root;
    ImageManager* manager = nullptr;
};

// The Application as the picture keepers see it: description files from memory (by resolved path)
// or else from the disk, the image set "root/folder", a real image cache over it, and a game flow
// that the test may set. Installed for its lifetime, with a fresh screen scaler.
class PicturesHost : public GameUiHost {
  public:
    explicit PicturesHost(std::string root = ".", std::vector<ResolutionInfo> chain = {{"set", 1.0f}})
        : saved_(ScreenScaler::instance()) {
        ScreenScaler::instance() = ScreenScaler();
        paths_.root = std::move(root);
        images = std::make_unique<ImageManager>(&paths_);
        paths_.manager = images.get();
        for (size_t i = 0; i < chain.size(); ++i) images->setResolutionInfo(static_cast<int>(i), chain[i]);
        previous_ = setUiHost(this);
    }
    ~PicturesHost() override {
        setUiHost(previous_);
        images.reset();
        ScreenScaler::instance() = saved_;
    }

    std::string getResolutionPath(const std::string& name, int level) const override {
        return paths_.root + "/" + images->getResolutionInfo(level).folder + "/" + name;
    }
    bool readDataFile(const std::string& path, std::string& text) const override {
        const auto found = files.find(path);
        if (found == files.end()) return UiHost::readDataFile(path, text);
        text = found->second;
        return true;
    }
    ImageManager* getImageManager() const override { return images.get(); }
    GameFlow* getGameFlow() const override { return flow; }

    // A description file of the chosen set, by its name in the set.
    void addFile(const std::string& name, const std::string& text) {
        files[getResolutionPath(name, 0)] = text;
    }
    // A picture of the chosen set, by the name the game gives it (".png" added).
    void addPicture(const std::string& name, int width, int height) {
        writeSolidPng(getResolutionPath(name, 0) + ".png", width, height);
    }
    // The references the cache holds on a picture name; none when it never asked for it.
    std::optional<uint32_t> references(const std::string& name) {
        const auto record = images->findRecord(images->cacheKeyOf(name, false, 0));
        if (!record) return std::nullopt;
        return record->refCount;
    }

    std::map<std::string, std::string> files;
    std::unique_ptr<ImageManager> images;
    GameFlow* flow = nullptr;

  private:
    RecordingGlBackend gl_;
    SetPaths paths_;
    ScreenScaler saved_;
    UiHost* previous_ = nullptr;
};

// A game flow whose marks the test switches on through their stored end times.
class MarkedFlow {
  public:
    class Clock : public GameHost {
      public:
        int64_t now() override { return 1'700'000'000; }
        std::string version() override { return "1"; }
        bool isPaidEdition() override { return false; }
    };

    MarkedFlow() {
        GameFlowServices services;
        services.config = &config;
        services.games.host = &clock;
        flow.setServices(services);
    }
    void setMarks(bool final, bool nonPaired) {
        const auto until = static_cast<uint32_t>(clock.now() + 60);
        config.setUInt("initgame_params_final", final ? until : 0);
        config.setUInt("initgame_params_nonpaired", nonPaired ? until : 0);
    }

    Clock clock;
    Config config;
    GameFlow flow;
};

}  // namespace pictures_test

inline void PrintTo(const ofRectangle& r, std::ostream* out) {
    *out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
