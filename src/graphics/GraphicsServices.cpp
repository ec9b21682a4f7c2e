/*
 * Answers the device's graphics requests by passing them to the vertex buffer, image and screen
 * scaler classes, keeping no state of its own; window sizes are converted to whole numbers by
 * dropping any fraction.
 */
#include "graphics/GraphicsServices.h"

#include "graphics/OGLVertexBuffer.h"
#include "graphics/ScreenScaler.h"
#include "kit/ofImage.h"

OGLVertexBuffer* GraphicsServices::newVertexBuffer(int capacity) {
    return capacity > 0 ? new OGLVertexBuffer(static_cast<size_t>(capacity)) : nullptr;
}

int GraphicsServices::loadImage(ofImage& image, const std::string& fileName, bool freePixels) {
    return image.loadImage(fileName, freePixels);
}

int GraphicsServices::screenWidth() const {
    return static_cast<int>(ScreenScaler::instance().screenWidth);
}
int GraphicsServices::screenHeight() const {
    return static_cast<int>(ScreenScaler::instance().screenHeight);
}
