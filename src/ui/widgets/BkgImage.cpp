/*
 * Computes the rectangle of a background from the picture's size and the window's area in design
 * units. The fit runs at refresh and again for each resize event, for which refresh registers the
 * widget and unloading removes it.
 */
#include "ui/widgets/BkgImage.h"

#include <algorithm>

#include "foundation/EventNames.h"
#include "graphics/ScalingImage.h"
#include "graphics/ScreenScaler.h"

void BkgImage::refresh() {
    DynamicImage::refresh();
    fitToScreen();
    EventDispatcher::instance()->addListener(event_names::kEventScreenResized, this);
}

void BkgImage::unloadResources() {
    if (eventBusAlive.load())
        EventDispatcher::instance()->removeListener(event_names::kEventScreenResized, this);
    DynamicImage::unloadResources();
}

bool BkgImage::onEvent(Event* event) {
    if (event != nullptr && event->name == event_names::kEventScreenResized) fitToScreen();
    return false;
}

void BkgImage::fitToScreen() {
    const ScreenScaler& scaler = ScreenScaler::instance();
    const ofRectangle screen = scaler.screenToDesignRect(ofRectangle(
        0.0f, 0.0f, static_cast<float>(scaler.screenWidth), static_cast<float>(scaler.screenHeight)));
    ScalingImage* image = getImage();
    ofRectangle rect(0.0f, 0.0f, image != nullptr ? image->getWidth() : 0.0f,
                     image != nullptr ? image->getHeight() : 0.0f);
    const ofRectangle& loaded = getLoadedRect();
    // A loaded width of 0 means the XML set none. With the window at x -100 and 1200 wide, a
    // picture of 1024 is stretched to 1200 at -100, while one of 2048 keeps its width and starts
    // at -524, overlapping both sides equally.
    if (loaded.width == 0.0f) {
        rect.width = std::max(rect.width, screen.width);
        rect.x = screen.x + (screen.width - rect.width) * 0.5f;
    }
    if (loaded.height == 0.0f) {
        rect.height = std::max(rect.height, screen.height);
        rect.y = screen.y + (screen.height - rect.height) * 0.5f;
    }
    setRect(rect);
}
