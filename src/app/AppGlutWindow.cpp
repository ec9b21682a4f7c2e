/*
 * Lets the kit's window switch first, then reads back the mode it ended in, stores that and
 * announces it.
 */
#include "app/AppGlutWindow.h"

#include "foundation/Config.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"

void AppGlutWindow::setFullscreen(bool fullscreen) {
    ofAppGlutWindow::setFullscreen(fullscreen);
    storeWindowMode();
}

void AppGlutWindow::toggleFullscreen() {
    ofAppGlutWindow::toggleFullscreen();
    storeWindowMode();
}

bool AppGlutWindow::isFullscreenWindow() const {
    return getWindowMode() != kWindow;
}

void AppGlutWindow::storeWindowMode() {
    int mode = getWindowMode();
    // The settings may be null; the change is announced all the same.
    if (settings) settings->setBool("Windowed", mode == kWindow);
    EventDispatcher::instance()->post(event_names::kEChangeWindowMode, nullptr, &mode);
}
