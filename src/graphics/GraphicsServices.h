#pragma once

#include "platform/DeviceServices.h"

// What the device asks of the graphics subsystem: vertex buffers, image loading and the window size
// the screen scaler holds.
class GraphicsServices : public DeviceGraphics {
  public:
    // Null for a capacity of 0 or less.
    OGLVertexBuffer* newVertexBuffer(int capacity) override;
    int loadImage(ofImage& image, const std::string& fileName, bool freePixels) override;
    int screenWidth() const override;
    int screenHeight() const override;
};
