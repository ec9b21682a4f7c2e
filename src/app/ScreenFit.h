#pragma once

#include <cstdint>

#include "kit/ofPoint.h"

// What the application object needs of the screen scaler: the window size as the screen size, the
// fit of the design size into it, and the conversion of window points to design points.
class ScreenFit {
  public:
    virtual ~ScreenFit() = default;

    // Takes the window size as the screen size and recomputes the fit.
    virtual void setScreenSize(uint32_t width, uint32_t height) = 0;
    virtual uint32_t screenWidth() const = 0;
    virtual uint32_t screenHeight() const = 0;
    // (point - letterbox offset) / fit scale / content scale.
    virtual ofPoint screenToDesignPoint(const ofPoint& point) const = 0;
    // True, once, while the flag that skips the next resize notification is set; it is cleared.
    virtual bool takeSkipNextResize() = 0;
    // The sender of "event_screen_resized".
    virtual const void* sender() const = 0;
};

// The fit of a design size into the window, centred both ways: fit scale = min(screen width /
// design width, screen height / design height) / content scale. While the design size is zero
// points pass unchanged.
class LocalScreenFit : public ScreenFit {
  public:
    void setScreenSize(uint32_t width, uint32_t height) override;
    uint32_t screenWidth() const override { return width; }
    uint32_t screenHeight() const override { return height; }
    ofPoint screenToDesignPoint(const ofPoint& point) const override;
    bool takeSkipNextResize() override;
    const void* sender() const override { return this; }

    void setDesignSize(uint32_t designWidth, uint32_t designHeight);
    void setContentScale(float scale);
    float fitScale() const { return fit; }
    float offsetX() const { return letterboxX; }
    float offsetY() const { return letterboxY; }

  private:
    void update();

    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t designWidth = 0;
    uint32_t designHeight = 0;
    float contentScale = 1.0f;
    float fit = 1.0f;
    float letterboxX = 0.0f;
    float letterboxY = 0.0f;
    bool skipNextResize = true;
};

// The process-wide screen fit.
ScreenFit& screenFit();
