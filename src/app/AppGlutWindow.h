#pragma once

#include "kit/ofAppGlutWindow.h"
#include "platform/DeviceServices.h"

class Config;

// The game's window: the kit's runner that also stores every change of the window mode ("Windowed"
// in the configuration, announced as "e_change_window_mode"), and the window the device drives.
class AppGlutWindow : public ofAppGlutWindow, public DeviceWindow {
  public:
    explicit AppGlutWindow(GlutSystem* system = nullptr) : ofAppGlutWindow(system) {}

    // Where the window mode is stored; not owned, may be null.
    void setSettings(Config* config) { settings = config; }

    void setFullscreen(bool fullscreen) override;
    void toggleFullscreen() override;

    void setWindowTitle(const std::string& title) override { ofAppGlutWindow::setWindowTitle(title); }
    // The device tells the application of the rest and of the return itself.
    void minimizeWindow() override { stepAside(); }
    void restoreWindow() override { stepBack(); }
    void leaveMainLoop() override { ofAppGlutWindow::leaveMainLoop(); }
    bool isFullscreenWindow() const override;

  private:
    void storeWindowMode();

    Config* settings = nullptr;
};
