/*
 * Drives a real GLUT window on a live X display and checks its full-screen switching, its closing
 * and its focus reports. A test sets up the window, installs a frame observer that acts at chosen
 * frame numbers, and then blocks in ofRunApp until the main loop ends. The observer and the app
 * store what they see in locals of the test, so the expectations come after the run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/ofAppGlutWindow.h"
#include "kit/ofAppRunner.h"
#include "kit/ofBaseApp.h"

// X11 last: its macros clash with names above.
#include <GL/glew.h>
#include <GL/glx.h>

#include "X11TestSupport.h"

namespace {

using Log = std::vector<std::string>;

// Writes its focus changes, exit and destruction into a log that outlives it.
class LoggingApp : public ofBaseApp, public ofFocusListener {
  public:
    explicit LoggingApp(Log& log) : log(log) {}
    ~LoggingApp() override { log.push_back("destroyed"); }
    void exit() override { log.push_back("exit"); }
    void focusLost() override {
        log.push_back("focusLost");
        // The entry is logged before the callback runs, so whatever the callback sets off lands
        // after it. Calling an empty std::function throws, hence the test.
        if (onFocusLost) onFocusLost();
    }
    void focusRegained() override { log.push_back("focusRegained"); }

    Log& log;
    std::function<void()> onFocusLost;
};

int count(const Log& log, const std::string& entry) {
    int n = 0;
    for (const auto& e : log) n += e == entry ? 1 : 0;
    return n;
}

// A second connection to the display, as another program on the desktop.
struct OtherClient {
    OtherClient() : display(XOpenDisplay(nullptr)) {}
    ~OtherClient() {
        if (display) XCloseDisplay(display);
    }
    Display* display;
};

TEST(RealWindow, FullScreenAndBackReturnsToTheSameSizeAndPlace) {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 400, 300, 0);
    ofPoint before;
    ofPoint beforeSize;
    ofPoint fullSize;
    ofPoint after;
    ofPoint afterSize;
    // X window changes are asynchronous, so the steps lie several frames apart: move at 1, measure
    // and enlarge at 6, measure and restore at 14, measure again at 22.
    window.setFrameObserver([&](int frame) {
        if (frame == 1) window.setWindowPosition(120, 80);
        if (frame == 6) {
            before = window.getWindowPosition();
            beforeSize = window.getWindowSize();
            window.setFullscreen(true);
        }
        if (frame == 14) {
            fullSize = window.getWindowSize();
            window.setFullscreen(false);
        }
        if (frame == 22) {
            after = window.getWindowPosition();
            afterSize = window.getWindowSize();
            window.leaveMainLoop();
        }
    });
    Log log;
    ofRunApp(new LoggingApp(log));
    ofSetupOpenGL(nullptr, 0, 0, 0);

    EXPECT_EQ(beforeSize, ofPoint(400, 300));
    EXPECT_EQ(before, ofPoint(120, 80));
    EXPECT_EQ(fullSize, ofPoint(1366, 768));  // the private Xvfb's screen
    EXPECT_EQ(afterSize, beforeSize);
    EXPECT_EQ(after, before);
}

TEST(RealWindow, ACloseWhileFocusedReportsTheFocusLostBeforeTheProgramEnds) {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 320, 240, 0);
    OtherClient desktop;
    ASSERT_NE(desktop.display, nullptr);
    int frames = 0;
    window.setFrameObserver([&](int frame) {
        frames = frame;
        // Window ids are valid across the whole X server, so the second connection can address the
        // drawable current in this frame callback.
        if (frame == 5) sendCloseRequest(desktop.display, glXGetCurrentDrawable());
    });
    Log log;
    ofRunApp(new LoggingApp(log));  // returns: the close ends the main loop, not the process
    ofSetupOpenGL(nullptr, 0, 0, 0);

    // Comparing the whole log checks the order and also rejects a repeated or extra entry.
    EXPECT_EQ(log, (Log{"focusRegained", "focusLost", "exit", "destroyed"}));
    EXPECT_LT(frames, 10);
}

TEST(RealWindow, FocusOnAnotherWindowIsAFocusLoss) {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 320, 240, 0);
    OtherClient desktop;
    ASSERT_NE(desktop.display, nullptr);
    Window other =
        XCreateSimpleWindow(desktop.display, DefaultRootWindow(desktop.display), 500, 400, 50, 50, 0, 0, 0);
    XMapWindow(desktop.display, other);
    // Nothing else flushes this connection, so XSync pushes the mapping out and waits until the
    // server has handled it. Focus can only be set on a viewable window.
    XSync(desktop.display, False);
    int lastFrame = 0;
    window.setFrameObserver([&](int frame) {
        lastFrame = frame;
        if (frame == 3) {
            XSetInputFocus(desktop.display, other, RevertToParent, CurrentTime);
            XSync(desktop.display, False);
        }
        if (frame == 10) window.leaveMainLoop();
    });
    Log log;
    auto* app = new LoggingApp(log);
    app->onFocusLost = [&] {
        // back to the desktop's default: the focus follows the pointer
        XSetInputFocus(desktop.display, PointerRoot, RevertToPointerRoot, CurrentTime);
        XSync(desktop.display, False);
    };
    ofRunApp(app);
    ofSetupOpenGL(nullptr, 0, 0, 0);

    EXPECT_EQ(count(log, "focusLost"), 1);
    // One gain comes at the start, the second after the callback hands the focus back.
    EXPECT_EQ(count(log, "focusRegained"), 2);
    // Ending at exactly frame 10 shows that losing the focus did not stop the loop early.
    EXPECT_EQ(lastFrame, 10);
}

}  // namespace
