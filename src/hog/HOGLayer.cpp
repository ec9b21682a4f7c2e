/*
 * Loads the layers of a scene, decides whether a tap hits their picture and puts the hint effect
 * on them. HOGImageLayer::load only resolves paths and prepares the renderer child; the mask is
 * built later by loadMask, which needs the linked object to be set by then. touchDown takes the
 * tap into the renderer's coordinates, tests rectangle and mask, then dispatches the click, while
 * findHitPoint searches the same shape for a point to tap. restorePosition depends on the
 * properties that load has stored.
 */
#include "hog/HOGLayer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/EventDispatcher.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "graphics/ScalingImage.h"
#include "hog/HOGHost.h"
#include "hog/HOGObject.h"
#include <tinyxml.h>
#include "ui/effects/AnimationController.h"
#include "ui/widgets/JImage.h"

namespace {

constexpr char kClickedItem[] = "e_clicked_item";
constexpr char kTapPoint[] = "tap_global_pos";
constexpr int kRendererZ = 1100;
constexpr int kHintZ = 1500;
constexpr char kHintName[] = "efx_hog_hint";
constexpr char kHintFile[] = "/hog/efx_hint.xml";
constexpr char kHintBaseName[] = "efx_hint_base";
constexpr char kHintBaseFile[] = "/hog/efx_hint_base.xml";

// Seven decimals after a whole number: 12 becomes "12.0000000", which propertyInt reads back as 12
// because atoi stops at the dot.
std::string fixed7(int value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7f", static_cast<double>(value));
    return text;
}

int propertyInt(const StringProperties& bag, const std::string& name) {
    const auto found = bag.getProperties().find(name);
    return found != bag.getProperties().end() ? std::atoi(found->second.c_str()) : 0;
}

}  // namespace

// --- mask -------------------------------------------------------------------------------------

HOGImageMask::HOGImageMask(const unsigned char* pixels, size_t byteCount, int bitsPerPixel, int width,
                           int height, float pixelsPerUnitX, float pixelsPerUnitY) {
    // The product is taken in 64 bits, so large sizes cannot overflow before the limit is checked.
    // Returning early leaves width and height 0, so hitTest rejects every point before it reads
    // the empty bit array.
    const int64_t count = static_cast<int64_t>(width) * static_cast<int64_t>(height);
    if (width <= 0 || height <= 0 || count > kMaxPixels) return;
    width_ = width;
    height_ = height;
    // A scale that is NaN, infinite or not positive is dropped and the factor stays 1.
    if (std::isfinite(pixelsPerUnitX) && pixelsPerUnitX > 0.0f) unitsToPixelsX_ = pixelsPerUnitX;
    if (std::isfinite(pixelsPerUnitY) && pixelsPerUnitY > 0.0f) unitsToPixelsY_ = pixelsPerUnitY;
    // The extra byte covers a last partial group: 9 pixels need 2 bytes. When the count divides by
    // 8 it is merely spare.
    bits_.assign(static_cast<size_t>(count / 8 + 1), 0);
    if (bitsPerPixel != 32 || pixels == nullptr) return;
    const size_t available = byteCount / 4;
    const size_t last = std::min(static_cast<size_t>(count), available);
    for (size_t i = 0; i < last; ++i) {
        // The fourth byte of a pixel is its alpha. Pixel 10 goes to byte 1, bit 2, the same layout
        // that hitTest reads.
        if (pixels[i * 4 + 3] != 0) bits_[i / 8] |= static_cast<uint8_t>(1u << (i % 8));
    }
}

// The factors turn design units into pixels: 200 pixels shown 100 units wide give 2. The mask
// keeps its own bits and no pointer to the image, so the image may be released straight
// afterwards.
std::unique_ptr<HOGImageMask> HOGImageMask::fromImage(ScalingImage* image) {
    if (image == nullptr) return nullptr;
    ofPixels& pixels = image->getPixelsRef();
    if (pixels.getPixels() == nullptr) return nullptr;
    const float unitsWide = image->getWidth();
    const float unitsHigh = image->getHeight();
    const float scaleX = unitsWide > 0.0f ? static_cast<float>(pixels.width) / unitsWide : 1.0f;
    const float scaleY = unitsHigh > 0.0f ? static_cast<float>(pixels.height) / unitsHigh : 1.0f;
    return std::make_unique<HOGImageMask>(pixels.getPixels(), pixels.size(), pixels.bytesPerPixel * 8,
                                          static_cast<int>(pixels.width), static_cast<int>(pixels.height),
                                          scaleX, scaleY);
}

bool HOGImageMask::hitTest(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    const size_t i = static_cast<size_t>(width_) * static_cast<size_t>(y) + static_cast<size_t>(x);
    return (bits_[i / 8] >> (i % 8)) & 1u;
}

bool HOGImageMask::hitTestUnits(float x, float y) const {
    const float px = x * unitsToPixelsX_;
    const float py = y * unitsToPixelsY_;
    // Points outside the int range miss (and must not be converted).
    if (!(px > -1.0f && py > -1.0f && px < static_cast<float>(width_) && py < static_cast<float>(height_)))
        return false;
    return hitTest(static_cast<int>(px), static_cast<int>(py));
}

// --- paths ------------------------------------------------------------------------------------

std::string resolveLayerPath(const std::string& basePath, const std::string& relativePath) {
    if (basePath.empty() || relativePath.empty()) return std::string();
    std::string relative = relativePath;
    if (relative.rfind("./", 0) == 0) relative.erase(0, 2);
    // A path of just "./" names no picture and gives an empty result.
    if (relative.empty()) return std::string();
    std::string path = normalizePath(basePath, relative);
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot counts as an extension only after the last slash: "art.v2/tree" gets ".png",
    // "art/tree.jpg" stays as it is.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) path += ".png";
    return path;
}

// --- HOGLayer ---------------------------------------------------------------------------------

HOGLayer::HOGLayer() = default;

HOGLayer::~HOGLayer() = default;

void HOGLayer::load(const TiXmlElement* element, const std::string& /*basePath*/) {
    if (element == nullptr) return;
    setName(getXmlString(element, "name", ""));
    setVisible(getXmlInt(element, "visible", 1) != 0);
}

void HOGLayer::setVisible(bool visible) {
    // An unchanged value stops here, so onVisibilityChanged runs only on a real change. Bit 0 of
    // the flags follows the visibility.
    if (isVisible() == visible) return;
    Widget::setVisible(visible);
    if (visible)
        flags_ |= 1u;
    else
        flags_ &= ~1u;
    onVisibilityChanged(true);
}

void HOGLayer::saveState(TiXmlElement* element) {
    if (element != nullptr) element->SetAttribute("id", getName());
}

// --- HOGImageLayer ----------------------------------------------------------------------------

HOGImageLayer::HOGImageLayer() {
    setBounds(ofRectangle(0.0f, 0.0f, -1.0f, -1.0f));
}

HOGImageLayer::~HOGImageLayer() = default;

void HOGImageLayer::load(const TiXmlElement* element, const std::string& basePath) {
    if (element == nullptr) return;
    HOGLayer::load(element, basePath);
    transparent_ = getXmlInt(element, "transparent", 0) != 0;
    const std::string path = getXmlString(element, "path", "");
    maskPath_.clear();
    // A transparent layer keeps an empty mask path, which makes loadMask do nothing. Otherwise the
    // picture itself serves as the mask when no "mask" is given.
    if (!transparent_) {
        maskPath_ = resolveLayerPath(basePath, getXmlString(element, "mask", ""));
        if (maskPath_.empty()) maskPath_ = resolveLayerPath(basePath, path);
    }
    // Created once, so loading the layer again reuses the same child and only changes its image.
    if (renderer_ == nullptr) {
        renderer_ = new JImage("renderer");
        renderer_->setOwned(true);
        addChild(renderer_, kRendererZ, true);
    }
    renderer_->setImageName(resolveLayerPath(basePath, path));
    // The layer's answer to a hint, loaded on the next refresh.
    renderer_->setXml(kHintBaseFile);
    const int x = getXmlInt(element, "x", 0);
    const int y = getXmlInt(element, "y", 0);
    setPosition(ofPoint(static_cast<float>(x), static_cast<float>(y), 0.0f));
    // The place from the file is kept as properties because the layer may be moved later;
    // restorePosition reads them back.
    setProperty("pos_x", fixed7(x));
    setProperty("pos_y", fixed7(y));
    byRect_ = getXmlInt(element, "by_rect", 0) != 0;
    const std::string fly = getXmlString(element, "fly", "");
    if (!fly.empty()) {
        // This image is held by the layer's pointer and is not added as a child, so it is
        // refreshed and activated here by hand.
        flyImage_ = std::make_unique<JImage>("fly_obj");
        flyImage_->setOwned(false);
        flyImage_->setImageName(fly);
        flyImage_->refresh();
        flyImage_->activate();
    }
    setBounds(ofRectangle(0.0f, 0.0f, 0.0f, 0.0f));
}

bool HOGImageLayer::touchDown(const ofPoint& p) {
    // Children come first: a tap that one of them takes never reaches the picture.
    if (Widget::touchDown(p)) return true;
    if (transparent_ || renderer_ == nullptr) return false;
    const ofPoint local = toLocal(p);
    // Undoing the renderer's own transform gives the point in the picture's coordinates, even when
    // the renderer is moved or scaled inside the layer.
    const ofPoint q = WidgetTransform::transformPoint(
        WidgetTransform::inverse(renderer_->getTransform().getMatrix()), local);
    const ofRectangle& shown = renderer_->getRect();
    const ofRectangle& bounds = renderer_->getBounds();
    // Bounds win over the shown rectangle, axis by axis, when their size is positive; their origin
    // then becomes the left or top edge.
    const float width = bounds.width > 0.0f ? bounds.width : shown.width;
    const float height = bounds.height > 0.0f ? bounds.height : shown.height;
    const float left = bounds.width > 0.0f ? bounds.x : 0.0f;
    const float top = bounds.height > 0.0f ? bounds.y : 0.0f;
    if (!(q.x >= left && q.y >= top && q.x <= left + width && q.y <= top + height)) return false;
    if (!byRect_) {
        // The mask is the renderer's picture: its point in picture units, scaled to pixels.
        if (mask_ == nullptr || !mask_->hitTestUnits(q.x - left, q.y - top)) return false;
    }
    const ofPoint screen = WidgetTransform::transformPoint(getGlobalTransform(), local);
    // The screen point is stored on the layer before the dispatch, since the event itself carries
    // only the layer as its sender.
    setPoint(this, kTapPoint, screen);
    Event event(kClickedItem, this);
    EventDispatcher::instance()->dispatch(&event);
    return true;
}

// Samples the centres of grid squares: a step of 4 tries 2, 6, 10 and so on along both axes.
// Squared distances are enough to compare. The result passes through the renderer's transform, the
// reverse of what touchDown does, and point is left untouched when nothing hits.
bool HOGImageLayer::findHitPoint(ofPoint& point, float step) const {
    if (transparent_ || renderer_ == nullptr || step <= 0.0f) return false;
    const ofRectangle& shown = renderer_->getRect();
    const ofRectangle& bounds = renderer_->getBounds();
    const float width = bounds.width > 0.0f ? bounds.width : shown.width;
    const float height = bounds.height > 0.0f ? bounds.height : shown.height;
    const float left = bounds.width > 0.0f ? bounds.x : 0.0f;
    const float top = bounds.height > 0.0f ? bounds.y : 0.0f;
    if (!byRect_ && mask_ == nullptr) return false;
    const float cx = width * 0.5f;
    const float cy = height * 0.5f;
    // A negative best means no hit so far, as a squared distance cannot be below 0.
    float best = -1.0f;
    ofPoint found;
    for (float y = step * 0.5f; y < height; y += step) {
        for (float x = step * 0.5f; x < width; x += step) {
            if (!byRect_ && !mask_->hitTestUnits(x, y)) continue;
            const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            // On equal distances the earlier sample stays, the upper one first and then the one
            // further left.
            if (best >= 0.0f && d >= best) continue;
            best = d;
            found = {left + x, top + y, 0.0f};
        }
    }
    if (best < 0.0f) return false;
    point = WidgetTransform::transformPoint(const_cast<JImage*>(renderer_)->getTransform().getMatrix(), found);
    return true;
}

void HOGImageLayer::loadOwnResources(bool deferred) {
    HOGLayer::loadOwnResources(deferred);
    // A deferred load leaves the mask unbuilt.
    if (!deferred) loadMask();
}

void HOGImageLayer::unloadOwnResources() {
    releaseMask();
    HOGLayer::unloadOwnResources();
}

void HOGImageLayer::loadMask() {
    HOGObject* object = getLinkedObject();
    // Pixels are fetched only for a layer whose object can be tapped. Each early return leaves the
    // present mask as it is.
    if (object == nullptr || !object->hasClicker() || maskPath_.empty()) return;
    HOGHost& host = hogHost();
    ScalingImage* image = host.takeImage(maskPath_);
    if (image == nullptr) return;
    mask_ = HOGImageMask::fromImage(image);
    // The image is only borrowed: once taken it is given back under the same path, also when
    // fromImage returned null.
    host.giveBackImage(maskPath_);
}

void HOGImageLayer::restorePosition() {
    setPosition(ofPoint(static_cast<float>(propertyInt(*this, "pos_x")),
                        static_cast<float>(propertyInt(*this, "pos_y")), 0.0f));
    // The scale is reset together with the place, so changes made to either are undone.
    setScale(1.0f);
}

// --- the hint ---------------------------------------------------------------------------------

bool hasHintEffect(const Widget* widget) {
    return widget != nullptr && const_cast<Widget*>(widget)->findChild(kHintName, true) != nullptr;
}

void attachHintEffect(Widget* widget) {
    auto* layer = dynamic_cast<HOGImageLayer*>(widget);
    // The search goes through all levels because the hint hangs below the renderer, not directly
    // below the layer.
    if (layer == nullptr || hasHintEffect(layer)) return;
    auto* renderer = dynamic_cast<JImage*>(layer->findChild("renderer", true));
    if (renderer == nullptr) return;
    auto* hint = new JImage(kHintName);
    hint->setOwned(true);
    hint->setAdditiveBlending(true);
    hint->setImageName(renderer->getImageName());
    Widget::loadXmlFile(hint, kHintFile);
    hint->refresh();
    hint->activate();
    // The base animation is optional: without it the hint is still added.
    if (auto* base = dynamic_cast<AnimationController*>(layer->findChild(kHintBaseName, true)))
        base->play(true);
    renderer->addChild(hint, kHintZ, true);
}
