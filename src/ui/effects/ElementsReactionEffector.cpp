/*
 * Plays two effects: a pair of widgets flying along curves into an area's middle, and a white
 * rectangle fading out. In both, apply stores the state for the eased value and ends on elapsed
 * time, and draw paints from that state.
 */
#include "ui/effects/ElementsReactionEffector.h"

#include "foundation/Random.h"
#include "graphics/ScreenScaler.h"
#include "kit/ofGraphics.h"

namespace {

// A uniform number in [0, extent).
float randomUpTo(float extent) {
    return extent * static_cast<float>(zentriRand()) / static_cast<float>(kZentriRandMax + 1);
}

// The element's rectangle and the area must share one coordinate system, as their points go into
// the same curve. An area of (100, 100, 200, 100) ends it at (200, 150).
void buildPath(CatmullRomSpline& path, const Widget& element, const ofRectangle& area) {
    const ofRectangle& rect = element.getRect();
    path.add({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f, 0.0f});
    path.add({area.x + randomUpTo(area.width), area.y + randomUpTo(area.height), 0.0f});
    path.add({area.x + area.width * 0.5f, area.y + area.height * 0.5f, 0.0f});
}

}  // namespace

// --- ElementsReactionEffector -------------------------------------------------------------------

ElementsReactionEffector::ElementsReactionEffector(double durationMs, Widget* first, Widget* second,
                                                   const ofRectangle& area)
    : Effector(durationMs), first_(first), second_(second) {
    // The paths are fixed here, so moving an element later does not change its curve.
    if (first != nullptr) buildPath(firstPath_, *first, area);
    if (second != nullptr) buildPath(secondPath_, *second, area);
}

void ElementsReactionEffector::apply(float value) {
    // A path is empty only if its element was null at construction, and then this reference is
    // null too, so no empty path is sampled.
    if (Widget* first = first_.get()) first->setPosition(firstPath_.sample(value));
    if (Widget* second = second_.get()) second->setPosition(secondPath_.sample(value));
    if (getElapsedAfterDelay() >= duration_) finished_ = true;
}

void ElementsReactionEffector::draw() {
    if (Widget* first = first_.get()) first->drawSelf();
    if (Widget* second = second_.get()) second->drawSelf();
}

// --- FlashEffector ------------------------------------------------------------------------------

FlashEffector::FlashEffector(double durationMs, const ofRectangle& area)
    : Effector(durationMs), area_(area) {}

void FlashEffector::apply(float value) {
    level_ = value;
    // All four values must be negative, so an area that merely starts left of or above the origin
    // is used as given.
    if (area_.width < 0.0f && area_.height < 0.0f && area_.x < 0.0f && area_.y < 0.0f) {
        const ScreenScaler& scaler = ScreenScaler::instance();
        area_ = scaler.screenToDesignRect(ofRectangle(0.0f, 0.0f, static_cast<float>(scaler.screenWidth),
                                                      static_cast<float>(scaler.screenHeight)));
    }
    if (getElapsedAfterDelay() >= duration_) finished_ = true;
}

void FlashEffector::draw() {
    // Level 0 gives alpha 255, 0.5 gives 127 after truncation, and 1 gives 0.
    ofSetColor(255, 255, 255, static_cast<int>(255.0f - level_ * 255.0f));
    drawScaledRect(area_.x, area_.y, area_.width, area_.height);
    // Puts opaque white back so that later drawing is not tinted by the fade.
    ofSetColor(255, 255, 255, 255);
}
