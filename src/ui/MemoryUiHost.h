#pragma once

#include <map>
#include <string>

#include "foundation/ObjectFactory.h"
#include "graphics/ScreenScaler.h"
#include "ui/UiHost.h"

// A host whose layout files live in memory under their names (the aspect path of a name is the
// name itself), with a pointer position the owner sets: for running screens without a data folder.
class MemoryUiHost : public UiHost {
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

// Registers the interface's names and gives the screen scaler a design area and a window of the
// same size.
inline void prepareInterface(uint32_t width, uint32_t height) {
    ObjectFactory::registerWidgets();
    ObjectFactory::registerLayouts();
    ObjectFactory::registerLayoutSwitchAnimations();
    ScreenScaler& scaler = ScreenScaler::instance();
    scaler.designWidth = width;
    scaler.designHeight = height;
    scaler.screenWidth = width;
    scaler.screenHeight = height;
    scaler.update();
}
