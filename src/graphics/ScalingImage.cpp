/*
 * Draws and measures an image in design units, whatever the pixel size of the loaded file. Sizes
 * are the stored pixels times totalScale, divided by the content scale, and drawing multiplies by
 * the content scale again. The file name is remembered on decoding so that a lost texture can be
 * loaded again.
 */
#include "graphics/ScalingImage.h"

#include "graphics/ScreenScaler.h"

namespace {
float contentScale() {
    return ScreenScaler::instance().contentScale;
}
}  // namespace

void ScalingImage::draw(float x, float y, float w, float h) {
    const float s = contentScale();
    ofImage::draw(x * s, y * s, w * s, h * s);
}

void ScalingImage::draw(float x, float y) {
    draw(x, y, getWidth(), getHeight());
}

float ScalingImage::getHeight() {
    // 100 stored pixels with a totalScale of 2 measure 200 units at content scale 1.
    return static_cast<float>(height) * totalScale / contentScale();
}
float ScalingImage::getWidth() {
    return static_cast<float>(width) * totalScale / contentScale();
}

int ScalingImage::loadImage(const std::string& name, bool free) {
    return loadScaled(name, shrinkScale, free);
}

void ScalingImage::reload() {
    loadImage(fileName, freePixels);
}

int ScalingImage::decodeImage(const std::string& name) {
    fileName = name;
    return decodeScaled(name, shrinkScale);
}

void ScalingImage::drawScaledSubsection(float x, float y, float w, float h, float sx, float sy, float sw,
                                        float sh) {
    drawScaledSubsection(x, y, 0.0f, w, h, sx, sy, sw, sh);
}

void ScalingImage::drawScaledSubsection(float x, float y, float z, float w, float h, float sx, float sy,
                                        float sw, float sh) {
    if (!useTexture) return;
    if (!texture.isValid()) {
        // Nothing is drawn in this call; the reloaded texture serves the next one.
        if (loaded) reload();
        return;
    }
    const float s = contentScale();
    // The source rectangle is in design units too: at content scale 1 and totalScale 2, an sx of
    // 40 is stored pixel 20.
    const float toPixels = s / totalScale;
    texture.drawSubsection(x * s, y * s, z, w * s, h * s, sx * toPixels, sy * toPixels, sw * toPixels,
                           sh * toPixels);
}
