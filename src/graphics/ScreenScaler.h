#pragma once

#include <cstdint>

#include "kit/ofPoint.h"
#include "kit/ofRectangle.h"

// Relates the window to the design canvas: a uniform fit scale that shows the whole canvas, the
// letterbox offsets that place it, and conversions between window pixels and design units.
// Design units times contentScale are content units (what is drawn under the frame transform);
// content units times fitScale are window pixels. Main thread.
class ScreenScaler {
  public:
    static ScreenScaler& instance();

    // Recomputes fitScale and the offsets. Nothing changes while the design size or the window size
    // is 0 in either direction.
    void update();

    ofPoint screenToDesignPoint(const ofPoint& p) const;
    ofRectangle designToScreenRect(const ofRectangle& r) const;
    ofRectangle screenToDesignRect(const ofRectangle& r) const;

    // Narrows the current clip to a design rectangle; save the clip first with pushClipState and
    // restore it with popClipState.
    void pushClipRect(const ofRectangle& designRect) const;

    uint32_t screenWidth = 0;
    uint32_t screenHeight = 0;
    uint32_t designWidth = 0;
    uint32_t designHeight = 0;
    float contentScale = 1.0f;
    float fitScale = 1.0f;
    // Low nibble horizontal (1 left, 3 right, else centred); bits 0xF0 vertical (0x10 top,
    // 0x30 bottom, else centred).
    uint32_t alignment = 0x22;
    uint32_t offsetX = 0;
    uint32_t offsetY = 0;
    bool firstResize = true;
};

// A rectangle given in design units, drawn with the kit's rectangle primitive at content scale.
void drawScaledRect(float x, float y, float width, float height);
