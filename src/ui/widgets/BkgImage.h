#pragma once

#include <string>

#include "foundation/EventDispatcher.h"
#include "ui/widgets/DynamicImage.h"

// A background that covers the window: at every refresh and on "event_screen_resized" each axis
// without a size in XML grows to at least the window's extent in design units and is centred on
// the window; an axis with a size keeps the picture's extent at 0. The aspect ratio is not kept.
class BkgImage : public DynamicImage, public EventListener {
  public:
    BkgImage() = default;
    explicit BkgImage(const std::string& name) : DynamicImage(name) {}

    // The widget's refresh, then the fit; listens for window resizes from here on.
    void refresh() override;
    // Stops listening, then unloads as every widget does.
    void unloadResources() override;
    // Refits on "event_screen_resized"; never consumes the event.
    bool onEvent(Event* event) override;

    void fitToScreen();
};
