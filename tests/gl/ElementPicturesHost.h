#pragma once

// The bundled image set and fonts through real caches, with the element pictures loaded: what
// element pictures need to draw under the test window.
#include <filesystem>
#include <string>

#include "graphics/FontManager.h"
#include "graphics/GlyphMap.h"
#include "graphics/ImageManager.h"
#include "screens/pictures/ElementImagesManager2.h"
#include "ui/UiHost.h"

namespace {

const std::string kSet = "1366x768";
const std::string kSetRoot =
    std::filesystem::relative(std::filesystem::path(ZENTRI_DATA_DIR) / "resolution").string();

// The bundled image set and fonts through real caches, with the element pictures loaded.
class ElementHost : public UiHost, public ResolutionPaths {
  public:
    ElementHost() : images(this) {
        images.setResolutionInfo(0, {kSet, 1.0f});
        previous_ = setUiHost(this);
        const std::string font =
            std::filesystem::relative(std::filesystem::path(ZENTRI_DATA_DIR) / "fonts" / "DejaVuSans.ttf")
                .string();
        GlyphMap* glyphs = GlyphMap::create("");
        fonts.createFont("small", font, 14.0f, 18, false, glyphs);
        fonts.createFont("verysmall", font, 11.0f, 14, false, glyphs);
        glyphs->release();
        pictures.load("elements/elements.xml");
    }
    ~ElementHost() override { setUiHost(previous_); }
    std::string getResolutionPath(const std::string& name, int) const override {
        return kSetRoot + "/" + kSet + "/" + name;
    }
    std::string getResolutionPath(const std::string& name, int level) override {
        return static_cast<const ElementHost*>(this)->getResolutionPath(name, level);
    }
    ImageManager* getImageManager() const override { return &images; }
    FontManager* getFontManager() const override { return &fonts; }
    ElementImagesManager2* getElementPictures() const override { return &pictures; }

    mutable ImageManager images;
    mutable FontManager fonts;
    mutable ElementImagesManager2 pictures;

  private:
    UiHost* previous_ = nullptr;
};

}  // namespace
