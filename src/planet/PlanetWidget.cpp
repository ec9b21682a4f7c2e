/*
 * Builds the planet from its layer list and keeps the pictures in step with the elements of the
 * planet model. Loading creates "root" with one picture per layer and stores each picture's
 * pointer in the element of the same name; refresh later uses these pointers to set visibility.
 * Centring and cloud setup happen once, guarded by the properties "init" and "init_cloud". The
 * parallax part works apart from this: on each update it places a background layer from the
 * mover's offset and advances a turn begun by rotateBy.
 */
#include "planet/PlanetWidget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <tinyxml.h>

#include "foundation/PlaneGeometry.h"
#include "foundation/Random.h"
#include "foundation/XmlValues.h"
#include "planet/PlanetControl.h"
#include "planet/PlanetHost.h"
#include "planet/PlanetLogic.h"

namespace {

constexpr char kMetaFile[] = "/planet/planet_meta.xml";
constexpr char kLayersFile[] = "/planet/planet.xml";
constexpr char kCloudAnimation[] = "/planet/cloud_ani.xml";
constexpr char kRoot[] = "root";

bool readLayers(TiXmlDocument& document) {
    PlanetHost& host = planetHost();
    std::string text;
    if (!host.readTextFile(host.resolutionPath(kLayersFile), text)) return false;
    document.Parse(text.c_str());
    return !document.Error();
}

// Missing, malformed and non-finite values all give the fallback, so no NaN reaches a position or
// scale.
float floatAttribute(const TiXmlElement* element, const char* name, float fallback) {
    double value = fallback;
    if (element->QueryDoubleAttribute(name, &value) != TIXML_SUCCESS || !std::isfinite(value)) return fallback;
    return static_cast<float>(value);
}

// Zero also stands for a missing or malformed value; buildLayers relies on this to tell whether a
// layer has a size.
int intAttribute(const TiXmlElement* element, const char* name) {
    int value = 0;
    if (element->QueryIntAttribute(name, &value) != TIXML_SUCCESS) return 0;
    return value;
}

// An opened element stays hidden as long as its showTime is 0.
bool visibleOnPlanet(const PlanetElement& element) {
    return element.opened && element.showTime != 0;
}

float clampFactor(const Widget& layer, const std::string& name) {
    if (!layer.hasProperty(name)) return 1.0f;
    // Text without a number reads as 0, unlike a missing property, which gives 1; "2.5" is cut to
    // 1.
    const float value = static_cast<float>(std::atof(const_cast<Widget&>(layer).getProperty(name).c_str()));
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

// Takes over just the name and the image name; position, size and colour are left to the caller.
PlanetImage* PlanetImage::createOverlay(const std::string&) {
    auto* copy = new PlanetImage(getName());
    copy->setImageName(getImageName());
    return copy;
}

uint32_t PlanetImage::builtColor() const {
    if (!hasProperty("color")) return 0xFFFFFFFFu;
    // buildLayers stores the colour as a signed decimal, so opaque white is kept as "-1" and the
    // casts turn it back into 0xFFFFFFFF.
    const std::string& text = const_cast<PlanetImage*>(this)->getProperty("color");
    return static_cast<uint32_t>(static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10)));
}

PlanetWidget::PlanetWidget() : Widget("Planet") {}

std::string PlanetWidget::layerImagePath(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string last = slash == std::string::npos ? "/" + path : path.substr(slash);
    return "/planet/images" + last + ".png";
}

bool PlanetWidget::flag(const std::string& name) const {
    if (!hasProperty(name)) return false;
    return std::atoi(const_cast<PlanetWidget*>(this)->getProperty(name).c_str()) != 0;
}

void PlanetWidget::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    // A repeated load finds the existing root and does not build the layers twice.
    if (findChild(kRoot, true) == nullptr) buildLayers();
}

void PlanetWidget::buildLayers() {
    PlanetHost& host = planetHost();
    float scale = 1.0f;
    std::string meta;
    if (host.readTextFile(host.resolutionPath(kMetaFile), meta) && !meta.empty()) {
        TiXmlDocument document;
        document.Parse(meta.c_str());
        if (const TiXmlElement* root = document.Error() ? nullptr : document.RootElement()) scale = floatAttribute(root, "scale", 1.0f);
    }
    TiXmlDocument document;
    // Without a readable layer list no root is made, and refresh then skips its centring without
    // setting "init".
    if (!readLayers(document)) return;
    auto* root = new Widget(kRoot);
    root->setOwned(true);
    root->setScale(scale);
    addChild(root, 0, true);
    const float contentScale = host.contentScale();
    PlanetLogic* logic = &planetModel();
    for (const TiXmlElement* layer = document.FirstChildElement("Layer"); layer != nullptr;
         layer = layer->NextSiblingElement("Layer")) {
        const char* path = layer->Attribute("path");
        const char* name = layer->Attribute("name");
        auto* image = new PlanetImage(name != nullptr ? name : "");
        image->setOwned(true);
        image->setImageName(layerImagePath(path != nullptr ? path : ""));
        ofPoint position(floatAttribute(layer, "x", 0.0f), floatAttribute(layer, "y", 0.0f));
        // Layer positions are divided by the content scale, so x = 300 at scale 2 becomes 150;
        // width and height are used as they stand. A zero scale skips the division.
        if (contentScale != 0.0f) position = {position.x / contentScale, position.y / contentScale, 0.0f};
        const int width = intAttribute(layer, "width");
        const int height = intAttribute(layer, "height");
        // Both sizes are needed; with either one missing the picture is only positioned.
        if (width != 0 && height != 0)
            image->setRect({position.x, position.y, static_cast<float>(width), static_cast<float>(height)});
        else
            image->setPosition(position);
        // Kept now so that builtColor can still return this colour after the picture's own colour
        // has changed.
        image->setProperty("color", std::to_string(static_cast<int32_t>(image->getColor())));
        root->addChild(image, 0, true);
        // A nameless layer stays in the picture but is tied to no element, so refresh never
        // changes its visibility.
        if (name == nullptr || *name == '\0') continue;
        std::string lower = name;
        // The model is searched in lower case. The cast matters because tolower is undefined for
        // negative char values.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (PlanetElement* element = logic->findElement(lower)) {
            if (!visibleOnPlanet(*element)) image->setVisible(false);
            element->image = image;
        }
    }
}

void PlanetWidget::loadPendingXml(WidgetQueue& queue, bool deferred) {
    Widget::loadPendingXml(queue, deferred);
    if (!deferred) return;
    TiXmlDocument document;
    if (!readLayers(document)) return;
    for (const TiXmlElement* layer = document.FirstChildElement("Layer"); layer != nullptr;
         layer = layer->NextSiblingElement("Layer")) {
        const char* path = layer->Attribute("path");
        // Uses the same path rule as buildLayers, so the images requested ahead are the ones the
        // pictures will name.
        planetHost().requestImage(layerImagePath(path != nullptr ? path : ""), intAttribute(layer, "prior"));
    }
}

void PlanetWidget::refresh() {
    Widget::refresh();
    setupClouds();
    for (const auto& [name, element] : planetModel().elements()) {
        // Repeated on every refresh, unlike the centring below, because elements can be opened or
        // shown in between.
        if (element->image != nullptr) element->image->setVisible(visibleOnPlanet(*element));
    }
    Widget* root = findChild(kRoot, false);
    if (root == nullptr || flag("init")) return;
    // The box is scaled in place, so a second pass would shrink it again: at scale 0.5 a width of
    // 800 becomes 400, then 200.
    setProperty("init", "1");
    ofRectangle box = getBounds();
    const float rootScale = root->getTransform().getScale().x;
    box.width *= rootScale;
    box.height *= rootScale;
    const float cx = box.x + box.width / 2.0f;
    const float cy = box.y + box.height / 2.0f;
    setCenter(cx, cy);
    setBounds(box);
    const ofRectangle& inner = root->getBounds();
    // Puts the centre of root's own bounds on the planet's centre: with centres at (400, 300) and
    // (200, 150), root goes to (-200, -150).
    root->setPosition({cx - (inner.x + inner.width / 2.0f), cy - (inner.y + inner.height / 2.0f), 0.0f});
}

// refresh calls this before it scales the bounds, so the clouds are centred on the unscaled box.
void PlanetWidget::setupClouds() {
    if (flag("init_cloud")) return;
    setProperty("init_cloud", "1");
    const ofRectangle& box = getBounds();
    const float cx = box.x + box.width / 2.0f;
    const float cy = box.y + box.height / 2.0f;
    for (int n = 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "cloud_%02d", n);
        auto* cloud = dynamic_cast<JImage*>(findChild(name, true));
        // Numbering must run without gaps from cloud_01: with 01, 02 and 04 present, 04 is not set
        // up.
        if (cloud == nullptr) break;
        const ofPoint at = cloud->getPosition();
        // Subtracting the cloud's position expresses the planet's centre relative to the cloud, so
        // it turns about the planet and not about itself.
        cloud->setCenter(cx - at.x, cy - at.y);
        float angle = static_cast<float>(zentriRand()) / kZentriRandMax * 360.0f;
        normalizeAngle(angle);
        cloud->setRotation(angle);
        cloud->setXml(kCloudAnimation);
        cloud->refresh();
    }
}

// --- parallax -------------------------------------------------------------------------------------

void PlanetParallax::init(Widget* layerWidget) {
    layer = layerWidget;
    if (layer == nullptr) return;
    layer->setRotation(45.0f);
    offsetFactor = clampFactor(*layer, "offset_factor");
    rotateFactor = clampFactor(*layer, "rotate_factor");
}

void PlanetParallax::rotateBy(float degrees, double durationMs, bool decayingTurn) {
    if (control == nullptr || layer == nullptr || !std::isfinite(degrees)) return;
    float start = layer->getTransform().getRotation();
    normalizeAngle(start);
    layer->setRotation(start);
    startAngle = start;
    decaying = decayingTurn;
    // The target is not normalised, which keeps the direction and whole turns: from 30 with factor
    // 0.5, a turn of 720 aims at 390.
    targetAngle = startAngle + rotateFactor * degrees;
    progress = 0.0f;
    duration = static_cast<float>(durationMs / 1000.0);
    // A turn without duration jumps to its end, and zero speed tells update that nothing is
    // running. This also avoids dividing by zero below.
    if (duration <= 0.0f) {
        float end = targetAngle;
        normalizeAngle(end);
        layer->setRotation(end);
        speed = 0.0f;
        return;
    }
    // Speed is the share of the turn per second: 500 ms gives 2.
    speed = 1.0f / duration;
}

void PlanetParallax::update(double dtMs) {
    if (control == nullptr || layer == nullptr) return;
    auto* planet = control->getTarget();
    PlanetMover* mover = control->getMover();
    if (planet != nullptr && mover != nullptr) {
        const ofPoint design = planetHost().designSize();
        const ofRectangle& bounds = layer->getBounds();
        const float hw = (bounds.width - design.x) / 2.0f;
        const float hh = (bounds.height - design.y) / 2.0f;
        const ofPoint c = mover->centre();
        const ofRectangle& around = planet->getParent() != nullptr ? planet->getParent()->getBounds() : ofRectangle();
        const ofPoint o(c.x - (around.x + around.width / 2.0f), c.y - (around.y + around.height / 2.0f));
        const float radius = mover->maxOffset();
        // The offset as a share of the mover's radius, capped at 1; a zero radius leaves the layer
        // at rest.
        const auto share = [radius](float v) { return radius > 0.0f ? std::clamp(std::fabs(v) / radius, 0.0f, 1.0f) : 0.0f; };
        const auto sign = [](float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); };
        // At rest the layer is centred at -hw. With a width of 1400 on a design of 1000, hw is
        // 200; an offset of 50 in a radius of 100 at factor 0.5 gives 0.5 * 200 * 0.5 - 200 =
        // -150.
        layer->setPosition({sign(o.x) * share(o.x) * hw * offsetFactor - hw, sign(o.y) * share(o.y) * hh * offsetFactor - hh, 0.0f});
    }
    // Following the offset goes on without a turn; just the rotation stops here.
    if (speed <= 0.0f) return;
    const float angle = stepPlanetTurn(startAngle, targetAngle, decaying, duration, static_cast<float>(dtMs / 1000.0),
                                       progress, speed);
    if (angle != layer->getTransform().getRotation()) layer->setRotation(angle);
}
