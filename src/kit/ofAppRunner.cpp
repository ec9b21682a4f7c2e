/*
 * Keeps the running application and the background colour in file-level variables and forwards
 * window requests to the current window. ofSetupOpenGL makes a window current before ofRunApp
 * starts it; with none current, ofRunApp goes straight on to the exit handler, which still deletes
 * the application.
 */
#include "kit/ofAppRunner.h"

#include <cstdlib>
#include <ctime>

#include "kit/ofAppGlutWindow.h"
#include "kit/ofBaseApp.h"
#include "kit/ofSoundPlayer.h"
#include "kit/ofUtils.h"

namespace {

ofBaseApp* g_app = nullptr;
float g_background[4] = {0.0f, 0.0f, 0.0f, 1.0f};
bool g_backgroundAuto = true;

// Clamps before dividing: 300 gives 1.0, -5 gives 0.0 and 51 gives 0.2.
float channel(int value) {
    if (value < 0) value = 0;
    if (value > 255) value = 255;
    return static_cast<float>(value) / 255.0f;
}

}  // namespace

void ofSetupOpenGL(ofAppGlutWindow* window, int width, int height, int screenMode) {
    ofAppGlutWindow::setCurrent(window);
    if (window) window->setupOpenGL(width, height, screenMode);
}

void ofRunApp(ofBaseApp* app) {
    g_app = app;
    if (app) {
        app->mouseX = 0;
        app->mouseY = 0;
    }
    static bool registered = false;
    // One registration serves all runs, since the handler reads g_app when it is called, not when
    // it is registered.
    if (!registered) {
        std::atexit(ofExitHandler);
        registered = true;
    }
    if (ofAppGlutWindow* window = ofAppGlutWindow::current()) window->initializeWindow();
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    ofResetElapsedTimeCounter();
    if (ofAppGlutWindow* window = ofAppGlutWindow::current()) window->runAppViaInfiniteLoop(app);
    ofExitHandler();
}

void ofExitHandler() {
    ofBaseApp* app = g_app;
    // Cleared before exit runs, so a second call, from exit itself or at process end, finds null
    // and cannot delete twice; ofGetAppPtr gives null during exit.
    g_app = nullptr;
    if (!app) return;
    ofSoundShutdown();
    app->exit();
    delete app;
}

ofAppGlutWindow* ofGetWindowPtr() {
    return ofAppGlutWindow::current();
}

ofBaseApp* ofGetAppPtr() {
    return g_app;
}

void ofSetFrameRate(float rate) {
    if (ofAppGlutWindow* window = ofAppGlutWindow::current()) window->setFrameRate(rate);
}

void ofSetFullscreen(bool fullscreen) {
    if (ofAppGlutWindow* window = ofAppGlutWindow::current()) window->setFullscreen(fullscreen);
}

void ofToggleFullscreen() {
    if (ofAppGlutWindow* window = ofAppGlutWindow::current()) window->toggleFullscreen();
}

void ofBackground(int r, int g, int b) {
    g_background[0] = channel(r);
    g_background[1] = channel(g);
    g_background[2] = channel(b);
    g_background[3] = 1.0f;
}

const float* ofBgColorPtr() {
    return g_background;
}

void ofSetBackgroundAuto(bool automatic) {
    g_backgroundAuto = automatic;
}

bool ofbClearBg() {
    return g_backgroundAuto;
}
