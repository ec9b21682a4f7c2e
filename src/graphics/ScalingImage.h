#pragma once

#include <string>

#include "kit/ofImage.h"
#include "kit/ofRectangle.h"

// The image every picture of the program is: sizes, positions and source rectangles in design
// units. totalScale turns pixels into content units (shrink factor x file variant factor x scale of
// the resolution folder); the design size is the pixel size x totalScale / contentScale.
class ScalingImage : public ofImage {
  public:
    ScalingImage() = default;
    ~ScalingImage() override = default;

    void draw(float x, float y, float width, float height) override;
    void draw(float x, float y) override;
    float getHeight() override;
    float getWidth() override;
    // Loads with the image's shrinkScale.
    int loadImage(const std::string& fileName, bool freePixels) override;
    void reload() override;

    // Decodes and shrinks by shrinkScale without making a texture (the background loader's part).
    int decodeImage(const std::string& fileName);

    // Draws the source rectangle (sx, sy, sw, sh) of the image at (x, y, width, height), all in design
    // units; z passes through unscaled.
    void drawScaledSubsection(float x, float y, float width, float height, float sx, float sy, float sw,
                              float sh);
    void drawScaledSubsection(float x, float y, float z, float width, float height, float sx, float sy,
                              float sw, float sh);

    float shrinkScale = 1.0f;
    float fileScale = 1.0f;
    float totalScale = 1.0f;
};
