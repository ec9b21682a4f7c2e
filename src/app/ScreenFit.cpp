/*
 * Keeps a uniform, centred fit of the design size in the screen; every setter reruns update, and
 * screenToDesignPoint applies its results backwards.
 */
#include "app/ScreenFit.h"

#include <algorithm>

void LocalScreenFit::setScreenSize(uint32_t w, uint32_t h) {
    width = w;
    height = h;
    update();
}

void LocalScreenFit::setDesignSize(uint32_t w, uint32_t h) {
    designWidth = w;
    designHeight = h;
    update();
}

void LocalScreenFit::setContentScale(float scale) {
    // Zero and negative scales are ignored, since update divides by this value.
    if (scale > 0.0f) contentScale = scale;
    update();
}

void LocalScreenFit::update() {
    if (designWidth == 0 || designHeight == 0) return;
    const float scaleX = static_cast<float>(width) / static_cast<float>(designWidth);
    const float scaleY = static_cast<float>(height) / static_cast<float>(designHeight);
    // A 1000x500 screen and a 500x500 design at content scale 1 give scales 2 and 1, so fit is 1,
    // with offsets 250 and 0.
    fit = std::min(scaleX, scaleY) / contentScale;
    const float total = fit * contentScale;
    letterboxX = (static_cast<float>(width) - static_cast<float>(designWidth) * total) / 2.0f;
    letterboxY = (static_cast<float>(height) - static_cast<float>(designHeight) * total) / 2.0f;
}

ofPoint LocalScreenFit::screenToDesignPoint(const ofPoint& point) const {
    if (fit == 0.0f) return point;
    return ofPoint((point.x - letterboxX) / fit / contentScale, (point.y - letterboxY) / fit / contentScale,
                   point.z);
}

bool LocalScreenFit::takeSkipNextResize() {
    const bool was = skipNextResize;
    skipNextResize = false;
    return was;
}

ScreenFit& screenFit() {
    static LocalScreenFit fit;
    return fit;
}
