/*
 * Runs an application inside a GLUT window, turning callbacks into application events and pacing
 * its frames. Each idle pass delivers a held drag, checks the focus, waits for the next frame
 * time, updates the application and asks for a redisplay; the display pass then draws and shows
 * the picture. Unless every frame must be drawn, drawing goes through a recorder that may skip the
 * frame or limit it to the changed area. The leaving flag stops further idle and display work, and
 * the count of frames since the last resize decides when a full redraw is forced. setupOpenGL must
 * come before initializeWindow, and both before the main loop.
 */
#include "kit/ofAppGlutWindow.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "kit/GlutSystem.h"
#include "kit/QuadBatch.h"
#include "kit/ofAppRunner.h"
#include "kit/ofBaseApp.h"
#include "kit/TextureChanges.h"
#include "kit/ofTexture.h"
#include "kit/ofUtils.h"

namespace {

// Not owned; the destructor clears it so that it does not outlive its window.
ofAppGlutWindow* g_current = nullptr;

// GLUT's special key codes of the Shift and Control keys (left, right).
constexpr int kGlutShiftLeft = 0x70;
constexpr int kGlutShiftRight = 0x71;
constexpr int kGlutControlLeft = 0x72;
constexpr int kGlutControlRight = 0x73;

// The application's code of a GLUT special key: 256 above GLUT's, except Shift and Control, which
// arrive as modifier press and release codes. The Alt keys keep the 256-above code.
int specialKeyCode(int key) {
    switch (key) {
        case kGlutShiftLeft:
            return ofBaseApp::kKeyLeftShift;
        case kGlutShiftRight:
            return ofBaseApp::kKeyRightShift;
        case kGlutControlLeft:
            return ofBaseApp::kKeyLeftControl;
        case kGlutControlRight:
            return ofBaseApp::kKeyRightControl;
        default:
            return key + 256;
    }
}

constexpr int kCursorNone = 101;
constexpr int kCursorArrow = 1;
constexpr int kUnfocusedSleepMillis = 100;

}  // namespace

// Without a system passed in, the freeglut one is used. Only the exact value "1" of the variable
// turns on drawing every frame.
ofAppGlutWindow::ofAppGlutWindow(GlutSystem* system) : system(system ? system : freeglutSystem()) {
    const char* every = std::getenv("ZENTRI_DRAW_EVERY_FRAME");
    drawEveryFrame = every != nullptr && std::strcmp(every, "1") == 0;
}

ofAppGlutWindow::~ofAppGlutWindow() {
    if (g_current == this) g_current = nullptr;
}

ofAppGlutWindow* ofAppGlutWindow::current() {
    return g_current;
}

void ofAppGlutWindow::setCurrent(ofAppGlutWindow* window) {
    g_current = window;
}

// The order matters: GLUT is initialised before the display mode is chosen, and the window must
// exist before its class, swap control and size are touched.
void ofAppGlutWindow::setupOpenGL(int width, int height, int screenMode) {
    g_current = this;
    system->init("openframeworks");
    system->initDisplay(displayString);
    windowMode = screenMode;
    newScreenMode = true;
    if (windowMode == kGameMode) {
        // A width of 1920 and a height of 1080 give "1920x1080:32@60".
        const std::string mode = stringFormat("%dx%d:%d@%d", width, height, 32, 60);
        if (!system->gameModePossible(mode)) {
            ofLog(OF_LOG_ERROR, "game mode error: selected format (%s) not available \n", mode.c_str());
        }
        system->enterGameMode();
    } else {
        system->createWindow(width, height);
        // Reads back the size the window really got, which display() uses again on return from
        // full screen.
        const ofPoint size = system->windowSize();
        requestedWidth = static_cast<int>(size.x);
        requestedHeight = static_cast<int>(size.y);
    }
    if (!windowClass.empty()) system->setWindowClass(windowClass);
    swapWaits = system->waitForDisplayOnSwap();
    // Without swaps that wait for the display, pictures are shown by copying from the back buffer,
    // which then keeps the picture for frames drawn only where they changed.
    showsByCopy = !swapWaits && system->canCopyToScreen();
    windowOpen = true;
    const ofPoint size = system->windowSize();
    windowWidth = static_cast<int>(size.x);
    windowHeight = static_cast<int>(size.y);
}

void ofAppGlutWindow::initializeWindow() {
    g_current = this;
    system->registerCallbacks();
    framesSinceResize = 0;
}

// The application gets one update straight after setup, before the first idle pass; display() has
// not run yet.
void ofAppGlutWindow::startApp(ofBaseApp* application) {
    app = application;
    if (app) {
        app->setup();
        app->update();
    }
}

void ofAppGlutWindow::runAppViaInfiniteLoop(ofBaseApp* application) {
    startApp(application);
    // The set-up may already have ended the program (the device's quit).
    if (!leaving) system->mainLoop();
    // GLUT is shut down once its loop returns: the window is gone.
    windowOpen = false;
    // From here on late callbacks and leaveMainLoop() do no more work.
    leaving = true;
}

void ofAppGlutWindow::hideCursor() {
    if (windowOpen) system->setCursor(kCursorNone);
}

void ofAppGlutWindow::showCursor() {
    if (windowOpen) system->setCursor(kCursorArrow);
}

void ofAppGlutWindow::setWindowPosition(int x, int y) {
    if (windowOpen) system->positionWindow(x, y);
}

// The size is remembered even without an open window, so a later switch to windowed mode applies
// it.
void ofAppGlutWindow::setWindowShape(int width, int height) {
    if (windowOpen) system->reshapeWindow(width, height);
    requestedWidth = width;
    requestedHeight = height;
}

int ofAppGlutWindow::getFrameNum() {
    return frameCount;
}

float ofAppGlutWindow::getFrameRate() {
    return frameRate;
}

double ofAppGlutWindow::getLastFrameTime() {
    return lastFrameTime;
}

ofPoint ofAppGlutWindow::getWindowPosition() {
    return windowOpen ? system->windowPosition() : ofPoint();
}

ofPoint ofAppGlutWindow::getWindowSize() {
    return ofPoint(static_cast<float>(windowWidth), static_cast<float>(windowHeight));
}

ofPoint ofAppGlutWindow::getScreenSize() {
    return windowOpen ? system->screenSize() : ofPoint();
}

// Zero turns pacing off and keeps the last measured rate. A rate of 60 gives 16 whole milliseconds
// and 16667 microseconds; idle() paces by the microseconds.
void ofAppGlutWindow::setFrameRate(float rate) {
    if (rate == 0.0f) {
        frameRateSet = false;
        return;
    }
    frameRateSet = true;
    const float period = 1.0f / rate;
    millisPerFrame = static_cast<int>(1000.0 * static_cast<double>(period));
    microsPerFrame = static_cast<int64_t>(1000000.0 / static_cast<double>(rate) + 0.5);
    // Rates above two million would round to zero, and the frame grid needs a period of at least
    // one.
    if (microsPerFrame < 1) microsPerFrame = 1;
    // Starting value for the running average that idle() keeps.
    frameRate = rate;
}

void ofAppGlutWindow::setWindowTitle(const std::string& title) {
    if (windowOpen) system->setWindowTitle(title);
}

int ofAppGlutWindow::getWindowMode() const {
    return windowMode;
}

// Only notes the wish; the next display() that draws makes the switch. Asking for the mode already
// set does nothing.
void ofAppGlutWindow::setFullscreen(bool fullscreen) {
    if (windowMode == kGameMode) return;
    if (fullscreen && windowMode != kFullscreen) {
        windowMode = kFullscreen;
        newScreenMode = true;
    } else if (!fullscreen && windowMode != kWindow) {
        windowMode = kWindow;
        newScreenMode = true;
    }
}

void ofAppGlutWindow::toggleFullscreen() {
    if (windowMode == kGameMode) return;
    // Swaps the two modes by their values, so it depends on them being 0 and 1.
    windowMode = 1 - windowMode;
    newScreenMode = true;
}

void ofAppGlutWindow::enableSetupScreen() {
    setupScreenOn = true;
}

void ofAppGlutWindow::disableSetupScreen() {
    setupScreenOn = false;
}

void ofAppGlutWindow::leaveMainLoop() {
    if (leaving) return;
    // Set before the system call, so callbacks arriving during shutdown find it and return.
    leaving = true;
    if (windowOpen) system->leaveMainLoop();
}

void ofAppGlutWindow::iconifyWindow() {
    if (windowOpen) system->iconifyWindow();
}

void ofAppGlutWindow::restoreWindow() {
    if (windowOpen) system->showWindow();
}

void ofAppGlutWindow::setFrameObserver(std::function<void(int)> observer) {
    frameObserver = std::move(observer);
}

// Sets focused directly instead of through focusChanged(), so the application's focus listener is
// not told. Held keys are forgotten because their releases may go to another window.
void ofAppGlutWindow::stepAside() {
    iconifyWindow();
    steppedAside = true;
    focused = false;
    heldKeys.reset();
    heldSpecialKeys.reset();
}

// Also bypasses the listener; the next poll reports a loss if the desktop did not in fact give the
// focus back.
void ofAppGlutWindow::stepBack() {
    restoreWindow();
    steppedAside = false;
    focused = true;
    everFocused = true;
}

// After stepAside() the desktop may still report focus for a while, and acting on that would undo
// the step at once. The first poll without focus ends the wait, and a later one with focus counts
// as regained.
void ofAppGlutWindow::pollFocus() {
    const bool now = visible && system->hasInputFocus();
    if (steppedAside) {
        // Still shown with the focus it had: it waits for a change.
        if (now) return;
        steppedAside = false;
    }
    focusChanged(now ? 1 : 0);
}

// A key or button press shows that the user is at this window, so the wait for a focus change ends
// and the focus is read afresh.
void ofAppGlutWindow::wakeByInput() {
    if (!steppedAside) return;
    steppedAside = false;
    pollFocus();
}

// The drag goes first so that the application's update sees the latest mouse position, even when
// the pass then only rests.
void ofAppGlutWindow::idle() {
    if (leaving) return;
    deliverDrag();
    pollFocus();
    if (isResting()) {
        system->sleepMillis(kUnfocusedSleepMillis);
        return;
    }
    if (frameRateSet) {
        // Frames start a whole period apart on a grid; a frame that starts more than a period late
        // starts a new grid instead of hurrying to catch up. A clock that went back never makes a
        // frame wait longer than one period.
        const uint64_t now = system->elapsedMicros();
        const auto period = static_cast<uint64_t>(microsPerFrame);
        // With a period of 16667 and a next start at 100000: at 95000 it sleeps until 100000; at
        // 105000 it starts at once and the next start stays on the grid at 116667; at 120000 the
        // grid restarts there and the next start is 136667.
        if (frameCount == 0 || now + period < nextFrameStart || now >= nextFrameStart + period) {
            nextFrameStart = now;
        } else if (now < nextFrameStart) {
            system->sleepUntilMicros(nextFrameStart);
        }
        nextFrameStart += period;
    }
    previousFrameStart = system->elapsedMillis();
    timeNow = system->elapsedSeconds();
    const double dt = static_cast<double>(timeNow) - static_cast<double>(timeThen);
    // Skips the division for a zero, tiny or negative step. Otherwise a tenth of the new rate is
    // blended in: 60 with a step of 0.02 s becomes 59.
    if (dt > 0.00001) {
        frameRate = frameRate * 0.9f + static_cast<float>(1.0 / dt) * 0.1f;
    }
    lastFrameTime = dt;
    timeThen = timeNow;
    if (app) app->update();
    // The update may have ended the program, in which case no frame is asked for.
    if (!leaving) {
        redisplayAsked = true;
        system->postRedisplay();
    }
}

// Applies a pending mode change, draws directly or through the recorder, then shows the result by
// copy, swap or flush. A frame the recorder skips is not shown, yet still counts as a frame.
void ofAppGlutWindow::display() {
    if (leaving) return;
    if (isResting()) {
        flushQuadBatch();
        system->swapBuffers();
        // After a swap the back buffer can no longer be counted on to hold the last picture.
        backHoldsPicture = false;
        return;
    }
    // A display that no idle pass asked for is the desktop's: the window was uncovered.
    const bool exposed = !redisplayAsked;
    redisplayAsked = false;
    // Kept separately because newScreenMode is cleared below, while the redraw decision still
    // needs it.
    const bool modeChanged = windowMode != kGameMode && newScreenMode;
    if (windowMode != kGameMode && newScreenMode) {
        if (windowMode == kFullscreen) {
            // The position must be read before full screen replaces it; the return to a window
            // uses it.
            const ofPoint position = system->windowPosition();
            savedX = static_cast<int>(position.x);
            savedY = static_cast<int>(position.y);
            system->enterFullscreen();
        } else if (windowMode == kWindow) {
            system->reshapeWindow(requestedWidth, requestedHeight);
            // At the very first frame no position has been saved yet, so the window stays where it
            // is.
            if (frameCount > 0) system->positionWindow(savedX, savedY);
        }
        newScreenMode = false;
    }
    // A minimised or flattened window may report height 0, which would break a projection that
    // divides by it.
    const int viewHeight = windowHeight < 1 ? 1 : windowHeight;
    const bool clearAuto = ofbClearBg();
    const int frame = frameCount;
    // viewHeight, clearAuto and frame are copied, so a run after this call still sees this frame's
    // values; the members reached through this are read when it runs.
    auto prologue = [this, viewHeight, clearAuto, frame] {
        system->viewport(windowWidth, viewHeight);
        if (!clearAuto) system->drawToFrontBuffer();
        // Without the automatic clear, only frames 0, 1 and 2 start from the background.
        if (clearAuto || frame < 3) system->clear(ofBgColorPtr());
        if (setupScreenOn) system->setupScreen(windowWidth, viewHeight);
    };
    // Without the automatic clear each frame draws over the last one: it is always drawn.
    framePartial = false;
    bool changingWindow = true;
    if (drawEveryFrame || !clearAuto) {
        ofTakeChangedTextures();  // drawn whole anyway
        prologue();
        if (app) app->draw();
        flushQuadBatch();
        frameDrawn = true;
    } else {
        // A texture that changed since the last frame was recorded shows that frame's drawing
        // differently where the frame drew with it; one it did not draw with changes nothing yet.
        const bool force = exposed || modeChanged || frameCount < 3 || framesSinceResize < 3 ||
                           recorder.lastFrameUsedAnyOf(ofTakeChangedTextures());
        changingWindow = modeChanged || frameCount < 3;
        // Must come before the recorder is installed, since it is handed the real backend
        // underneath.
        recorder.begin(ofGetGlBackend(), prologue, windowWidth, viewHeight, setupScreenOn);
        struct {
            int width;
            int height;
            float background[4];
            bool setupScreen;
        } frameKey{};
        // Size, background and set-up flag shape the picture without appearing in the
        // application's own drawing calls, so they are noted beside them.
        frameKey.width = windowWidth;
        frameKey.height = viewHeight;
        std::memcpy(frameKey.background, ofBgColorPtr(), sizeof frameKey.background);
        frameKey.setupScreen = setupScreenOn;
        recorder.note(&frameKey, sizeof frameKey);
        GlBackend* below = ofSetGlBackend(&recorder);
        if (force) recorder.goLive();
        if (app) app->draw();
        // Quads still pending must reach the recorder before end(), or they would be missing from
        // this frame and turn up in a later one.
        flushQuadBatch();
        // Only the pixels that changed are drawn where the back buffer still holds the last picture.
        const bool kept = showsByCopy ? backHoldsPicture && !force : system->backBufferAge() == 1;
        frameDrawn = recorder.end(false, kept);
        framePartial = frameDrawn && recorder.wasPartial();
        ofSetGlBackend(below);
    }
    // Runs after drawing but before showing, with frames numbered from 1. If it calls
    // drawSkippedFrame(), frameDrawn becomes true and the frame is shown below.
    if (frameObserver) frameObserver(frameCount + 1);
    if (frameDrawn) {
        ++drawnFrames;
        if (framePartial) ++partialFrames;
        // A window that changes its size or mode swaps.
        const bool steady = !changingWindow && framesSinceResize >= 3;
        const PixelRect whole{0, 0, windowWidth, viewHeight};
        // The rectangle is held as two corners: (10, 20) to (110, 70) is copied as 100 by 50
        // pixels.
        const PixelRect shown = framePartial ? recorder.lastDamage() : whole;
        if (clearAuto && showsByCopy && !drawEveryFrame && steady &&
            system->copyToScreen(shown.x0, shown.y0, shown.x1 - shown.x0, shown.y1 - shown.y0)) {
            backHoldsPicture = true;
        } else if (clearAuto) {
            // Also reached when the copy failed, so a drawn frame is still shown.
            system->swapBuffers();
            backHoldsPicture = false;
        } else if (framesSinceResize < 3) {
            system->clear(ofBgColorPtr());
        } else if (frameCount < 3 || framesSinceResize < 3) {
            system->swapBuffers();
        } else {
            // Drawing went to the front buffer, so there is nothing to swap.
            system->flush();
        }
    }
    ++framesSinceResize;
    ++frameCount;
}

// Does nothing if the current frame was drawn, so repeated calls draw it once.
void ofAppGlutWindow::drawSkippedFrame() {
    if (frameDrawn) return;
    recorder.drawAgain();
    frameDrawn = true;
}

// The stored size changes before the application is told, so getWindowSize() already answers with
// the new one inside windowResized().
void ofAppGlutWindow::reshape(int width, int height) {
    backHoldsPicture = false;
    windowWidth = width;
    windowHeight = height;
    if (app) app->windowResized(width, height);
    framesSinceResize = 0;
}

// A key already held is a repeat and is dropped until its release. The held drag goes out first to
// keep events in the order they happened.
void ofAppGlutWindow::keyDown(unsigned char key) {
    wakeByInput();
    deliverDrag();
    if (heldKeys.test(key)) return;
    heldKeys.set(key);
    if (app) app->keyPressed(key);
}

// Finds the code a key was pressed with, as Shift or Control may have changed in between. If 'a'
// (97) went down and its release arrives as 1, lower is 97, the forms are 97, 65 and 1, and 97 is
// returned.
unsigned char ofAppGlutWindow::pressedCodeOf(unsigned char key) const {
    if (heldKeys.test(key)) return key;
    // Control codes 1 to 26 are the letters with Control.
    const bool letter = (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z');
    const bool controlLetter = key >= 1 && key <= 26;
    if (!letter && !controlLetter) return key;
    const unsigned char lower =
        letter ? static_cast<unsigned char>(key | 0x20) : static_cast<unsigned char>(key + 0x60);
    const unsigned char forms[] = {lower, static_cast<unsigned char>(lower - 0x20),
                                   static_cast<unsigned char>(lower - 0x60)};
    for (unsigned char form : forms)
        if (heldKeys.test(form)) return form;
    // No form is held, for example after a focus loss cleared the keys: the code is passed on as
    // it came.
    return key;
}

void ofAppGlutWindow::keyUp(unsigned char key) {
    deliverDrag();
    const unsigned char pressed = pressedCodeOf(key);
    heldKeys.reset(pressed);
    if (app) app->keyReleased(pressed);
}

void ofAppGlutWindow::specialDown(int key) {
    wakeByInput();
    deliverDrag();
    // Codes outside the table are still delivered, but without dropping repeats.
    const bool known = key >= 0 && static_cast<size_t>(key) < heldSpecialKeys.size();
    if (known && heldSpecialKeys.test(static_cast<size_t>(key))) return;
    if (known) heldSpecialKeys.set(static_cast<size_t>(key));
    if (app) app->keyPressed(specialKeyCode(key));
}

void ofAppGlutWindow::specialUp(int key) {
    deliverDrag();
    if (key >= 0 && static_cast<size_t>(key) < heldSpecialKeys.size()) heldSpecialKeys.reset(static_cast<size_t>(key));
    if (app) app->keyReleased(specialKeyCode(key));
}

void ofAppGlutWindow::wheel(int /*wheelNumber*/, int direction, int x, int /*y*/) {
    deliverDrag();
    // A positive direction gives -64, any other 64.
    if (app) app->mouseWheel(x, direction > 0 ? -64 : 64);
}

void ofAppGlutWindow::passiveMotion(int x, int y) {
    // Mouse events before the first frame, or without an application, are ignored.
    if (frameCount == 0 || !app) return;
    deliverDrag();
    app->mouseX = x;
    app->mouseY = y;
    app->mouseMoved(x, y);
}

// Keeps only the newest position: three moves between two idle passes become one mouseDragged() at
// the third. Any other event that calls deliverDrag() sends it earlier.
void ofAppGlutWindow::motion(int x, int y) {
    if (frameCount == 0 || !app) return;
    heldDragX = x;
    heldDragY = y;
    dragHeld = true;
}

void ofAppGlutWindow::deliverDrag() {
    if (!dragHeld) return;
    // Cleared before the application is called, so a nested call does not deliver the same drag
    // twice.
    dragHeld = false;
    if (!app) return;
    app->mouseX = heldDragX;
    app->mouseY = heldDragY;
    app->mouseDragged(heldDragX, heldDragY, buttonInUse);
}

// State 0 is a press and 1 a release; a release calls both mouseReleased() forms.
void ofAppGlutWindow::button(int buttonNumber, int state, int x, int y) {
    if (frameCount == 0 || !app) return;
    if (state == 0) wakeByInput();
    deliverDrag();
    app->mouseX = x;
    app->mouseY = y;
    if (state == 0) {
        app->mousePressed(x, y, buttonNumber);
    } else if (state == 1) {
        app->mouseReleased(x, y, buttonNumber);
        app->mouseReleased();
    }
    // Set last, so the drag delivered above still carries the button it was made with.
    buttonInUse = buttonNumber;
}

// pollFocus() counts a window that is not visible as unfocused, whatever the desktop says.
void ofAppGlutWindow::visibility(int state) {
    visible = state == 1;
    pollFocus();
}

void ofAppGlutWindow::close() {
    // Also called when GLUT shuts down after the loop was left; only a close by the user reports
    // the focus lost.
    if (leaving) return;
    // Set before the listener runs, so a call to leaveMainLoop() from there returns at once.
    leaving = true;
    if (focused) focusChanged(0);
}

void ofAppGlutWindow::focusChanged(int state) {
    // Only real changes pass, so polling on every idle pass reports each one once.
    if ((state != 0) == focused) return;
    ofLog(OF_LOG_VERBOSE, "focus: %s [%d]", state == 1 ? "visible" : "lost", focusChangeCount);
    if (focusTrace) {
        std::printf("focus: %s [%d]\n", state == 1 ? "visible" : "lost", focusChangeCount);
        std::fflush(stdout);
    }
    ++focusChangeCount;
    // Keys let go while the focus was elsewhere never report their release.
    if (state == 0) {
        heldKeys.reset();
        heldSpecialKeys.reset();
    }
    // Gives null when there is no application or it does not listen for focus; the state is still
    // updated.
    if (auto* listener = dynamic_cast<ofFocusListener*>(app)) {
        if (state == 1) {
            listener->focusRegained();
        } else {
            listener->focusLost();
        }
    }
    // Changes after the listener call, so code running inside it still sees the old state.
    focused = state != 0;
    if (focused) everFocused = true;
}

// With a current window this only asks the loop to end and returns to the caller; without one the
// process exits here.
void terminateApp() {
    ofLog(OF_LOG_VERBOSE, "GLUT OF app is being terminated!");
    if (ofAppGlutWindow* window = ofAppGlutWindow::current()) {
        window->leaveMainLoop();
    } else {
        std::exit(0);
    }
}
