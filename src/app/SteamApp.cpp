/*
 * Connects the window's callbacks to an IApplicationCore. setup prepares folders, device, screen
 * size and user folder in that order before it sets the application up, and then starts the splash
 * if there is one. After that each update measures the time since the last one and passes it on,
 * while draw shows either the splash or the application. Pointer positions go through toDesign, so
 * the application receives design coordinates.
 */
#include "app/SteamApp.h"

#include "kit/ofAppGlutWindow.h"

#include <cstdio>

#include <filesystem>
#include <system_error>
#include <utility>

#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "graphics/ScreenScaler.h"
#include "kit/ofAppRunner.h"
#include "kit/ofSoundPlayer.h"
#include "kit/ofUtils.h"
#include "platform/Device.h"
#include "platform/linux/LinuxDevice.h"
#include "sound/LinuxSoundFactory.h"

void announceScreenSize(ScreenScaler& scaler, int width, int height) {
    scaler.screenWidth = static_cast<uint32_t>(width);
    scaler.screenHeight = static_cast<uint32_t>(height);
    scaler.update();
    // The first announcement only clears the flag. The scaler already has the new size by then,
    // but listeners get no event; every later call sends one.
    if (scaler.firstResize) {
        scaler.firstResize = false;
        return;
    }
    EventDispatcher::instance()->sendEvent(event_names::kEventScreenResized, &scaler, nullptr);
}

SteamApp::SteamApp(std::unique_ptr<IApplicationCore> app, ScreenScaler* screen)
    : application(std::move(app)),
      scaler(screen ? screen : &ScreenScaler::instance()),
      clock(ofGetSystemTimeMillis) {}

SteamApp::~SteamApp() = default;

void SteamApp::setClock(Clock c) {
    // An empty function falls back to the system clock, so clock can be called without a test.
    clock = c ? std::move(c) : Clock(ofGetSystemTimeMillis);
}

void SteamApp::setup() {
    ofBackground(0, 0, 0);
    // The data folder is known before the device: the device takes settings of its own from there.
    application->setResourceRoot(ofToDataPath("", true));
    createDevice();
    applicationActive = true;
    announceScreenSize(*scaler, windowWidth, windowHeight);
    // Has to precede the application's set-up, which may already ask for paths in the user folder.
    setupUserFolder();
    application->setup();
    onStoreSetup();
    // Taken after the set-up, so that the first frame time does not include it.
    lastUpdateTime = static_cast<double>(clock());
    SoundFactory::install(new LinuxSoundFactory());
    const std::string problem = application->startProblem();
    if (!problem.empty()) {
        std::fprintf(stderr, "Zentri Alto cannot start: %s.\n", problem.c_str());
        exitStatus = 1;
        // There may be no current window, in which case only the exit status is set. The return
        // below also leaves the splash unstarted.
        if (ofAppGlutWindow* window = ofAppGlutWindow::current()) window->leaveMainLoop();
        return;
    }
    splashShowing = application->beginSplash();
}

int SteamApp::exitStatus = 0;

void SteamApp::setupUserFolder() {
    const std::string id = gDevice ? gDevice->getGameID() : std::string("ZentriAlto");
    const std::string folder = LinuxDevice::findUserFolder(id);
    if (folder == LinuxDevice::fallbackUserFolder()) {
        std::fprintf(stderr,
                     "Zentri Alto cannot use its per-user folder (under $XDG_DATA_HOME or ~/.local/share); "
                     "progress will not be kept after this run (stored in %s).\n",
                     folder.c_str());
        ofLog(OF_LOG_ERROR, "per-user folder unusable: progress is kept in %s for this run only", folder.c_str());
        application->warnProgressNotKept(folder);
    }
    application->setUserFolder(folder);
    // With an error code the call does not throw when the folder cannot be created.
    std::error_code ec;
    std::filesystem::create_directory(application->getUserFilePath(""), ec);
}

void SteamApp::update() {
    serveThreadMessage();
    const double now = static_cast<double>(clock());
    double dt = now - lastUpdateTime;
    if (splashShowing) {
        // The splash gets a copy, so the application below still receives the measured time
        // whatever happens to step. The application is updated during the splash too; only its
        // drawing waits.
        double step = dt;
        splashShowing = application->updateSplash(step);
    }
    application->update(dt);
    ofSoundUpdate();
    lastUpdateTime = now;
}

void SteamApp::draw() {
    if (splashShowing) {
        application->drawSplash();
    } else {
        application->draw();
    }
}

void SteamApp::windowResized(int width, int height) {
    windowWidth = width;
    windowHeight = height;
    announceScreenSize(*scaler, width, height);
}

void SteamApp::keyPressed(int key) {
    application->keyPressed(key);
}

void SteamApp::keyReleased(int key) {
    application->keyReleased(key);
}

ofPoint SteamApp::toDesign(int x, int y) const {
    return scaler->screenToDesignPoint(ofPoint(static_cast<float>(x), static_cast<float>(y), 0.0f));
}

void SteamApp::mouseWheel(int x, int step) {
    // The step is a distance, not a place: it is scaled like one and never moved by the bars.
    ofPoint point = toDesign(x, 0);
    // With fitScale 2 and contentScale 1.5, a step of 120 becomes 40 design units. This replaces
    // the y that toDesign gave.
    point.y = static_cast<float>(step) / scaler->fitScale / scaler->contentScale;
    application->wheel(point);
}

void SteamApp::mouseMoved(int x, int y) {
    // Compared as unsigned numbers, as the scaler holds the screen size.
    const uint32_t maxX = scaler->screenWidth - 65u;
    const uint32_t maxY = scaler->screenHeight - 90u;
    // At a screen width of 1024 maxX is 959, so x = 1000 becomes 959. A negative x turns into a
    // huge unsigned number and ends at 959 as well.
    if (static_cast<uint32_t>(x) > maxX) x = static_cast<int>(maxX);
    if (static_cast<uint32_t>(y) > maxY) y = static_cast<int>(maxY);
    application->hover(toDesign(x, y));
}

void SteamApp::mouseDragged(int x, int y, int /*button*/) {
    application->touchMove(toDesign(x, y));
}

void SteamApp::mousePressed(int x, int y, int button) {
    const ofPoint point = toDesign(x, y);
    // Button 0 acts as a single touch; any other button arrives as a touchesBegan with one point.
    // Releases do not make this distinction and all end in touchUp.
    if (button == 0) {
        application->touchDown(point);
    } else {
        application->touchesBegan({point});
    }
}

void SteamApp::mouseReleased(int x, int y, int /*button*/) {
    application->touchUp(toDesign(x, y));
}

void SteamApp::focusLost() {
    // Focus changes before setup are dropped, as the application is not ready for them.
    if (applicationActive) application->onFocusLost();
}

void SteamApp::focusRegained() {
    if (applicationActive) application->onFocusGained();
}
