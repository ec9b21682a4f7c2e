/*
 * Fits the design canvas into the window and converts points and rectangles between the two.
 * update() derives one fit scale and the two letterbox offsets from the sizes, content scale and
 * alignment held in the shared instance, and the conversions and the clip code then read them. It
 * has to run again after any of those inputs changes, or the conversions keep using the old fit.
 */
#include "graphics/ScreenScaler.h"

#include <algorithm>

#include "kit/ClipState.h"
#include "kit/ofGraphics.h"

ScreenScaler& ScreenScaler::instance() {
    static ScreenScaler* scaler = new ScreenScaler();
    return *scaler;
}

void ScreenScaler::update() {
    if (designWidth == 0 || designHeight == 0) return;
    // A window of no size (minimised) would give a fit of 0 and divisions by 0 in the conversions.
    if (screenWidth == 0 || screenHeight == 0) return;
    const float ratioX = static_cast<float>(screenWidth) / static_cast<float>(designWidth);
    const float ratioY = static_cast<float>(screenHeight) / static_cast<float>(designHeight);
    // The smaller ratio keeps the whole canvas visible. An 800 x 600 window over a 400 x 400
    // design has ratios 2 and 1.5; at content scale 2 the fit is 0.75, and 0.75 x 2 gives 1.5
    // pixels per design unit.
    fitScale = std::min(ratioX, ratioY) / contentScale;
    const auto scaledWidth = static_cast<int64_t>(static_cast<float>(designWidth) * fitScale * contentScale);
    const auto scaledHeight =
        static_cast<int64_t>(static_cast<float>(designHeight) * fitScale * contentScale);

    // In that example the canvas covers 600 x 600, which leaves 200 pixels across and none down;
    // centred, offsetX is 100. The clamp keeps a negative remainder from wrapping in the unsigned
    // offsets.
    const int64_t spareX = std::max<int64_t>(0, static_cast<int64_t>(screenWidth) - scaledWidth);
    const int64_t spareY = std::max<int64_t>(0, static_cast<int64_t>(screenHeight) - scaledHeight);
    switch (alignment & 0x0F) {
        case 1:
            offsetX = 0;
            break;
        case 3:
            offsetX = static_cast<uint32_t>(spareX);
            break;
        default:
            offsetX = static_cast<uint32_t>(spareX / 2);
            break;
    }
    switch (alignment & 0xF0) {
        case 0x10:
            offsetY = 0;
            break;
        case 0x30:
            offsetY = static_cast<uint32_t>(spareY);
            break;
        default:
            offsetY = static_cast<uint32_t>(spareY / 2);
            break;
    }
}

ofPoint ScreenScaler::screenToDesignPoint(const ofPoint& p) const {
    return {(p.x - static_cast<float>(offsetX)) / fitScale / contentScale,
            (p.y - static_cast<float>(offsetY)) / fitScale / contentScale, 0.0f};
}

ofRectangle ScreenScaler::designToScreenRect(const ofRectangle& r) const {
    const float s = fitScale * contentScale;
    return {r.x * s + static_cast<float>(offsetX), r.y * s + static_cast<float>(offsetY), r.width * s,
            r.height * s};
}

ofRectangle ScreenScaler::screenToDesignRect(const ofRectangle& r) const {
    return {(r.x - static_cast<float>(offsetX)) / fitScale / contentScale,
            (r.y - static_cast<float>(offsetY)) / fitScale / contentScale, r.width / fitScale / contentScale,
            r.height / fitScale / contentScale};
}

// Intersects in window pixels, because the current clip is held in them; with no clip set, the
// converted rectangle is used whole.
void ScreenScaler::pushClipRect(const ofRectangle& designRect) const {
    ofRectangle r = designToScreenRect(designRect);
    ofRectangle c;
    if (getClipRect(c)) {
        const float left = std::max(c.x, r.x);
        const float top = std::max(c.y, r.y);
        const float right = std::min(c.x + c.width, r.x + r.width);
        const float bottom = std::min(c.y + c.height, r.y + r.height);
        // Rectangles that only touch give a clip of zero width or height; disjoint ones give a
        // default rectangle instead of negative sizes.
        r = (right >= left && bottom >= top) ? ofRectangle(left, top, right - left, bottom - top)
                                             : ofRectangle();
    }
    setClipRect(static_cast<float>(screenHeight), r);
}

void drawScaledRect(float x, float y, float width, float height) {
    const float s = ScreenScaler::instance().contentScale;
    ofRect(x * s, y * s, width * s, height * s);
}
