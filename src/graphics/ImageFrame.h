#pragma once

#include "graphics/ScalingImage.h"
#include "kit/ofRectangle.h"

// A picture with the part of it to draw, in the picture's design units. Built from a picture alone
// it covers the whole picture; the empty frame has no picture and the rectangle (0, 0, 0, 0).
struct ImageFrame {
    ImageFrame() = default;
    explicit ImageFrame(ScalingImage* picture)
        : image(picture),
          rect(picture != nullptr ? ofRectangle(0.0f, 0.0f, picture->getWidth(), picture->getHeight())
                                  : ofRectangle()) {}
    ImageFrame(ScalingImage* picture, const ofRectangle& part) : image(picture), rect(part) {}

    ScalingImage* image = nullptr;
    ofRectangle rect;
};
