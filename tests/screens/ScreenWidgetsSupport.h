#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PicturesTestSupport.h"
#include "foundation/EventDispatcher.h"
#include "graphics/FontManager.h"
#include "graphics/GlyphMap.h"
#include "graphics/RecordingGlBackend.h"
#include "kit/ofRectangle.h"
#include "screens/pictures/ElementImagesManager2.h"
#include "screens/pictures/GroupImagesManager.h"

namespace screens_test {

// The picture host with the Application's picture keepers, fonts and layout set, as the tests set
// them.
class WidgetsHost : public pictures_test::PicturesHost {
  public:
    ElementImagesManager2* getElementPictures() const override { return elements; }
    GroupImagesManager* getGroupPictures() const override { return groups; }
    FontManager* getFontManager() const override { return fonts; }
    bool isLandscapeLayoutSet() const override { return landscape; }

    ElementImagesManager2* elements = nullptr;
    GroupImagesManager* groups = nullptr;
    FontManager* fonts = nullptr;
    bool landscape = false;
};

// Each widget as "name x,y wxh", in the order given.
template <class Widgets>
std::vector<std::string> placedRects(const Widgets& widgets) {
    std::vector<std::string> out;
    for (const auto* widget : widgets) {
        const ofRectangle& r = widget->getRect();
        char line[128];
        std::snprintf(line, sizeof(line), "%s %g,%g %gx%g", widget->getName().c_str(), r.x, r.y, r.width,
                      r.height);
        out.push_back(line);
    }
    return out;
}

// The bundled sans font under a name, with glyphs for plain Latin texts.
inline ScalingFont* addFont(FontManager& fonts, const std::string& name, float size, unsigned lineHeight) {
    GlyphMap* glyphs = GlyphMap::create("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ -");
    const std::string path =
        std::filesystem::relative(std::filesystem::path(ZENTRI_DATA_DIR) / "fonts" / "DejaVuSans.ttf")
            .string();
    ScalingFont* font = fonts.createFont(name, path, size, lineHeight, false, glyphs);
    glyphs->release();
    return font;
}

// The target rectangles of the textured quads drawn since the last reset, in drawing order, in
// the coordinates of the matrix each batch began under.
inline std::vector<ofRectangle> drawnQuads(const RecordingGlBackend& gl) {
    std::vector<ofRectangle> out;
    for (const RecordingGlBackend::Draw& d : gl.draws()) {
        const size_t perQuad = d.mode == GL_TRIANGLES ? 6 : 4;
        const size_t vs = static_cast<size_t>(d.vertexSize);
        if (vs < 2 || d.positions.size() < perQuad * vs) continue;
        for (size_t q = 0; (q + 1) * perQuad * vs <= d.positions.size(); ++q) {
            const float* p = &d.positions[q * perQuad * vs];
            out.emplace_back(p[0], p[1], p[vs] - p[0], p[2 * vs + 1] - p[1]);
        }
    }
    return out;
}

// Events of the names it listens to, with their sender, payload and, for text payloads, the text.
class EventLog : public EventListener {
  public:
    struct Entry {
        std::string name;
        const void* sender;
        void* payload;
        std::string text;
    };

    EventLog(std::initializer_list<const char*> names, std::initializer_list<const char*> textNames = {}) {
        for (const char* name : names) EventDispatcher::instance()->addListener(name, this);
        for (const char* name : textNames) textNames_.push_back(name);
    }
    bool onEvent(Event* event) override {
        Entry entry{std::string(event->name), event->sender, event->userData, {}};
        for (const std::string& name : textNames_)
            if (name == event->name && event->userData != nullptr)
                entry.text = *static_cast<const std::string*>(event->userData);
        entries.push_back(entry);
        return false;
    }
    std::vector<std::string> texts(const std::string& name) const {
        std::vector<std::string> out;
        for (const Entry& e : entries)
            if (e.name == name) out.push_back(e.text);
        return out;
    }
    size_t count(const std::string& name) const {
        size_t n = 0;
        for (const Entry& e : entries) n += e.name == name ? 1 : 0;
        return n;
    }

    std::vector<Entry> entries;

  private:
    std::vector<std::string> textNames_;
};

}  // namespace screens_test
