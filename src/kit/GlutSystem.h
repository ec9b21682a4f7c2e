#pragma once

#include <cstdint>
#include <string>

#include "kit/ofPoint.h"

// Every call the GLUT window runner makes of GLUT, GL, X11 and the clock. The runner's logic stays
// free of them, so that it runs against a recording stand-in in tests.
class GlutSystem {
  public:
    virtual ~GlutSystem() = default;

    // --- start-up ---------------------------------------------------------------------------------
    virtual void init(const char* programName) = 0;
    // An empty display string selects double buffering with alpha and depth.
    virtual void initDisplay(const std::string& displayString) = 0;
    virtual bool gameModePossible(const std::string& modeString) = 0;
    virtual void enterGameMode() = 0;
    // A window of that client size that the user cannot resize or maximise, with the graphics
    // defaults applied.
    virtual void createWindow(int width, int height) = 0;
    // Routes GLUT's callbacks to the current window runner; the desktop's key repeats are ignored.
    virtual void registerCallbacks() = 0;
    virtual void mainLoop() = 0;
    virtual void leaveMainLoop() = 0;

    // --- the window -------------------------------------------------------------------------------
    virtual ofPoint windowPosition() = 0;
    virtual ofPoint windowSize() = 0;
    virtual ofPoint screenSize() = 0;
    virtual void setCursor(int cursor) = 0;
    virtual void positionWindow(int x, int y) = 0;
    // Leaves full screen first; the window keeps the new size fixed.
    virtual void reshapeWindow(int width, int height) = 0;
    virtual void enterFullscreen() = 0;
    virtual void setWindowTitle(const std::string& title) = 0;
    // Names the window to the desktop: its class (both parts of WM_CLASS) and the process that
    // owns it (_NET_WM_PID).
    virtual void setWindowClass(const std::string& name) = 0;
    virtual void iconifyWindow() = 0;
    virtual void showWindow() = 0;
    // Whether the desktop gives the window the keyboard focus; a desktop without a window
    // manager counts as giving it.
    virtual bool hasInputFocus() = 0;

    // --- drawing ------------------------------------------------------------------------------------
    virtual void postRedisplay() = 0;
    virtual void swapBuffers() = 0;
    virtual void flush() = 0;
    virtual void viewport(int width, int height) = 0;
    virtual void drawToFrontBuffer() = 0;
    virtual void clear(const float rgba[4]) = 0;
    // Projection with the origin top left, y downward, one unit per pixel.
    virtual void setupScreen(int width, int height) = 0;

    // --- clock ----------------------------------------------------------------------------------------
    virtual uint32_t elapsedMillis() = 0;
    virtual float elapsedSeconds() = 0;
    virtual void sleepMillis(int milliseconds) = 0;
    // A steady clock in microseconds, and a sleep until it reads at least the given time.
    virtual uint64_t elapsedMicros() = 0;
    virtual void sleepUntilMicros(uint64_t micros) = 0;
    // Asks the driver to hold each swap until the display shows the next picture (GLX swap
    // control); false when it has no such control.
    virtual bool waitForDisplayOnSwap() { return false; }
    // How many swaps ago the back buffer's picture was shown (GLX buffer age): 1 when it holds the
    // picture on screen now; 0 when unknown.
    virtual int backBufferAge() { return 0; }
    // Shows a rectangle of the back buffer (GL's pixels, origin bottom left) without a swap, so that
    // the back buffer keeps its picture (GLX_MESA_copy_sub_buffer); only where canCopyToScreen.
    // False when the copy failed.
    virtual bool canCopyToScreen() { return false; }
    virtual bool copyToScreen(int /*x*/, int /*y*/, int /*width*/, int /*height*/) { return false; }
};

// The system of the real program: freeglut on X11 with OpenGL through GLEW.
GlutSystem* freeglutSystem();
