#pragma once

#include <string>

#include "ui/widgets/JImage.h"

class IPlanetControl;

// What the element appearance needs of a layer picture.
class PlanetGraphics {
  public:
    virtual ~PlanetGraphics() = default;
    virtual void onShowHook() {}
    virtual void onHideHook() {}
    virtual void show() = 0;
    virtual void hide() = 0;
    // A second copy of the picture; the caller owns and places it.
    virtual class PlanetImage* createOverlay(const std::string& kind) = 0;
};

// The picture of one planet layer, named by the layer.
class PlanetImage : public JImage, public PlanetGraphics {
  public:
    explicit PlanetImage(const std::string& name) : JImage(name) {}
    void show() override { setVisible(true); }
    void hide() override { setVisible(false); }
    PlanetImage* createOverlay(const std::string& kind) override;
    // The colour kept in "color" when the layer was built; opaque white when missing.
    uint32_t builtColor() const;
};

// The planet, "Planet" in the planet screen: a child "root" with one picture per layer of
// "/planet/planet.xml", scaled by "/planet/planet_meta.xml", and the clouds turning about it.
class PlanetWidget : public Widget {
  public:
    PlanetWidget();

    void load(const std::string& file, const TiXmlElement* element) override;
    void loadPendingXml(WidgetQueue& queue, bool deferred) override;
    void refresh() override;

    // "/planet/images" + the path's last segment (with its slash) + ".png"; a path without a slash
    // is taken whole as its last segment.
    static std::string layerImagePath(const std::string& path);
    void buildLayers();
    void setupClouds();

  private:
    bool flag(const std::string& name) const;
};

// A background layer that follows the planet's offset and a share of its turns.
class PlanetParallax {
  public:
    virtual ~PlanetParallax() = default;

    void init(Widget* layerWidget);
    void update(double dtMs);
    void rotateBy(float degrees, double durationMs, bool decaying);

    IPlanetControl* control = nullptr;
    Widget* layer = nullptr;
    float offsetFactor = 1.0f;
    float rotateFactor = 1.0f;
    float targetAngle = 0.0f;
    float startAngle = 0.0f;
    float speed = 0.0f;
    float progress = 0.0f;
    float duration = 0.0f;
    bool decaying = false;
};
