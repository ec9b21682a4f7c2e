#pragma once

// A headless world for picture widgets: a scratch folder holding the pictures, an image manager
// over it (one resolution folder "A" at scale 1.0), a recording GL backend and a host that hands
// the manager out. Widgets come from XML through the object factory.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/ObjectFactory.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/ImageManager.h"
#include "graphics/ImageManagerSupport.h"
#include "graphics/RecordingGlBackend.h"
#include "kit/ofRectangle.h"
#include "ui/UiTestSupport.h"
#include "ui/WidgetFromXml.h"
#include "ui/widgets/Widget.h"

// What one textured quad drew: where (in the units the widget draws in) and which part of the
// picture, in picture pixels (a negative size is mirrored).
struct QuadDraw {
    ofRectangle target;
    ofRectangle source;
};

inline bool sameRect(const ofRectangle& a, const ofRectangle& b) {
    constexpr float kEps = 1e-3f;
    return std::abs(a.x - b.x) < kEps && std::abs(a.y - b.y) < kEps && std::abs(a.width - b.width) < kEps &&
           std::abs(a.height - b.height) < kEps;
}

inline std::string rectText(const ofRectangle& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " +
           std::to_string(r.height) + ")";
}

#define EXPECT_RECT(actual, expected) \
    EXPECT_PRED2(sameRect, actual, expected) << rectText(actual) << " vs " << rectText(expected)

class ImageWidgetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetDrawingLayer();
        ObjectFactory::registerWidgets();
        manager = std::make_unique<ImageManager>(&paths);
        paths.manager = manager.get();
        manager->setResolutionInfo(0, {"A", 1.0f});
        host.imageManager = manager.get();
    }
    void TearDown() override {
        host.imageManager = nullptr;
        manager.reset();
        resetDrawingLayer();
    }

    // A picture of the image set, by the name widgets ask for (such as "ui/panel.png").
    static void picture(const std::string& name, int width, int height) {
        writeSolidPng("resolution/A/" + name, width, height);
    }

    // The widget of one element, made by its tag and loaded as though read from file.
    template <class T>
    std::unique_ptr<T> make(const std::string& xml, const std::string& file = "screens/main.xml") {
        return widgetFromXml<T>(xml, file);
    }

    // The references held on a picture name; 0 when the cache has no record of it.
    uint32_t refs(const std::string& name) {
        auto record = manager->findRecord(manager->cacheKeyOf(name, false, 0));
        return record ? record->refCount : 0u;
    }

    // The quads drawn since the last reset, for a picture of width by height pixels.
    std::vector<QuadDraw> quads(float width, float height) const {
        std::vector<QuadDraw> out;
        for (const RecordingGlBackend::Draw& d : gl.draws()) {
            // One quad as a strip of four, or quads of one texture merged as two triangles each,
            // both starting top left, top right, bottom left.
            const size_t perQuad = d.mode == GL_TRIANGLES ? 6 : 4;
            const size_t vs = static_cast<size_t>(d.vertexSize);
            if (vs < 2 || d.positions.size() < perQuad * vs || d.texCoords.size() < perQuad * 2) continue;
            for (size_t q = 0; (q + 1) * perQuad * vs <= d.positions.size(); ++q) {
                const float* p = &d.positions[q * perQuad * vs];
                const float* t = &d.texCoords[q * perQuad * 2];
                out.push_back({ofRectangle(p[0], p[1], p[vs] - p[0], p[2 * vs + 1] - p[1]),
                               ofRectangle(t[0] * width, t[1] * height, (t[2] - t[0]) * width,
                                           (t[5] - t[1]) * height)});
            }
        }
        return out;
    }

    // The draw colour (red, green, blue, alpha from 0 to 1) in force at the first draw; empty
    // when nothing was drawn.
    // The colour the first draw drew in: its colour array when it had one, else the colour in force.
    std::vector<double> colourAtFirstDraw() const {
        const std::vector<RecordingGlBackend::Draw> draws = gl.draws();
        if (!draws.empty() && draws[0].colours.size() >= 4) {
            std::vector<double> first;
            for (int i = 0; i < 4; ++i) first.push_back(draws[0].colours[static_cast<size_t>(i)] / 255.0);
            return first;
        }
        const std::vector<RecordingGlBackend::Call> colours = gl.calls("color4f");
        size_t next = 0;
        std::vector<double> current;
        for (const std::string& name : gl.callNames()) {
            if (name == "color4f") current = colours[next++].args;
            if (name == "drawArrays") return current;
        }
        return {};
    }

    ScratchDir dir;
    RecordingGlBackend gl;
    TestResolutionPaths paths;
    std::unique_ptr<ImageManager> manager;
    FakeUiHost host;
};
