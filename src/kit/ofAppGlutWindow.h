#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <string>

#include "kit/FrameRecorder.h"
#include "kit/ofPoint.h"

class GlutSystem;
class ofBaseApp;

// The kit's GLUT window runner: the single OpenGL window, its callbacks and the frame loop. Once the
// window has had the focus, the loop only sleeps while it lacks the focus; before that it runs, so
// that a window the desktop never focuses still shows what it draws. The user cannot resize the
// window; a close while focused reports the focus lost first and then ends the loop.
class ofAppGlutWindow {
  public:
    enum { kWindow = 0, kFullscreen = 1, kGameMode = 2 };

    // null: freeglut on the desktop.
    explicit ofAppGlutWindow(GlutSystem* system = nullptr);
    virtual ~ofAppGlutWindow();
    ofAppGlutWindow(const ofAppGlutWindow&) = delete;
    ofAppGlutWindow& operator=(const ofAppGlutWindow&) = delete;

    // The class the desktop knows the window by, given before setupOpenGL; none when empty.
    void setWindowClass(const std::string& name) { windowClass = name; }
    virtual void setupOpenGL(int width, int height, int screenMode);
    virtual void initializeWindow();
    // Set-up and one update of the application, then the GLUT main loop until it is left.
    virtual void runAppViaInfiniteLoop(ofBaseApp* app);
    // The part before the loop: the application's set-up and its first update.
    void startApp(ofBaseApp* app);
    virtual void hideCursor();
    virtual void showCursor();
    virtual void setWindowPosition(int x, int y);
    virtual void setWindowShape(int width, int height);
    virtual int getFrameNum();
    virtual float getFrameRate();
    virtual double getLastFrameTime();
    virtual ofPoint getWindowPosition();
    virtual ofPoint getWindowSize();
    virtual ofPoint getScreenSize();
    // 0 turns pacing off.
    virtual void setFrameRate(float rate);
    virtual void setWindowTitle(const std::string& title);
    virtual int getWindowMode() const;
    virtual void setFullscreen(bool fullscreen);
    virtual void toggleFullscreen();
    virtual void enableSetupScreen();
    virtual void disableSetupScreen();

    // Ends the main loop after the current callback; nothing is updated or drawn afterwards.
    virtual void leaveMainLoop();
    virtual void iconifyWindow();
    virtual void restoreWindow();
    // The owner put the application to rest for another program (a link opened in the browser)
    // and tells it so itself: the window is iconified and counts as without the focus until it
    // comes back: shown again after it went, the focus back from elsewhere, or a click or key in
    // it (without a window manager it never goes).
    void stepAside();
    // The owner woke the application again and tells it so itself: the window is shown and
    // counts as focused.
    void stepBack();

    // Called after the application's draw of each frame, before the buffers are swapped, with the
    // number of that frame (from 1). A frame that showed nothing new was not drawn (wasFrameDrawn);
    // an observer that reads the picture calls drawSkippedFrame first.
    void setFrameObserver(std::function<void(int)> observer);
    // A frame whose drawing is the same as the one before, with no texture changed and no window
    // change, is neither drawn nor shown, and one that changed in part is drawn only there, unless
    // every frame is to be drawn whole (also when ZENTRI_DRAW_EVERY_FRAME is 1 at the window's
    // making).
    void setDrawEveryFrame(bool every) { drawEveryFrame = every; }
    bool drawsEveryFrame() const { return drawEveryFrame; }
    bool wasFrameDrawn() const { return frameDrawn; }
    // Whether the frame drawn was drawn only where it changed.
    bool wasFramePartial() const { return framePartial; }
    int getDrawnFrameCount() const { return drawnFrames; }
    int getPartialFrameCount() const { return partialFrames; }
    // Draws the current frame after all when it was skipped; it is then shown like any drawn one.
    void drawSkippedFrame();
    // Frames start on a grid of this period, measured in microseconds.
    int64_t getMicrosPerFrame() const { return microsPerFrame; }
    // Whether the driver holds swaps until the display's next picture.
    bool swapsWaitForDisplay() const { return swapWaits; }

    bool isFocused() const { return focused; }
    // Focus changes are logged at the verbose level; with tracing on they are also printed on
    // standard output ("focus: visible [n]", "focus: lost [n]") for tests that watch the program.
    void setFocusTrace(bool trace) { focusTrace = trace; }
    int getMillisPerFrame() const { return millisPerFrame; }
    bool isPacing() const { return frameRateSet; }

    // --- GLUT callbacks (the freeglut system routes them here) --------------------------------------
    void idle();
    void display();
    void reshape(int width, int height);
    // A press of a key already held down is the desktop's repeat and is dropped (the interface
    // repeats held keys on its own timing); every other press goes through, however fast.
    void keyDown(unsigned char key);
    // GLUT reads a released key under the modifiers of that moment: a letter pressed with Control
    // or Shift, released after them, is released with the code of its press.
    void keyUp(unsigned char key);
    void specialDown(int key);
    void specialUp(int key);
    void wheel(int wheelNumber, int direction, int x, int y);
    void passiveMotion(int x, int y);
    // The drag moves of one frame reach the application as one, the last, just before the frame's
    // update (or before the next other input), so that each move is one frame apart from the one
    // before it however often the pointer reports.
    void motion(int x, int y);
    void button(int button, int state, int x, int y);
    void visibility(int state);
    void close();

    // 1 focused, 0 lost; repeats are ignored.
    void focusChanged(int state);

    // The kit's current window, whose callbacks GLUT calls; a window forgets itself when it dies.
    static ofAppGlutWindow* current();
    static void setCurrent(ofAppGlutWindow* window);

  private:
    void pollFocus();
    // Input while stepped aside: the player is back.
    void wakeByInput();
    // Whether the loop sleeps: the window lost the focus it had.
    bool isResting() const { return !focused && everFocused; }
    // Hands the drag move held back since the last frame to the application.
    void deliverDrag();
    // The code a key held down was pressed with, for a release read as key; key when none is held.
    unsigned char pressedCodeOf(unsigned char key) const;

    GlutSystem* system;
    ofBaseApp* app = nullptr;

    int windowMode = kWindow;
    bool newScreenMode = true;
    int requestedWidth = 0;
    int requestedHeight = 0;
    int savedX = -1;
    int savedY = -1;
    int windowWidth = 0;
    int windowHeight = 0;
    int frameCount = 0;
    int framesSinceResize = 0;
    int buttonInUse = 0;
    bool dragHeld = false;
    int heldDragX = 0;
    int heldDragY = 0;
    bool frameRateSet = false;
    int millisPerFrame = 0;
    uint32_t previousFrameStart = 0;
    int64_t microsPerFrame = 0;
    uint64_t nextFrameStart = 0;
    bool swapWaits = false;
    bool showsByCopy = false;
    // Whether the back buffer holds the picture on screen (it was shown by a copy, not a swap).
    bool backHoldsPicture = false;
    bool drawEveryFrame = false;
    bool frameDrawn = false;
    bool framePartial = false;
    int drawnFrames = 0;
    int partialFrames = 0;
    // Set by the idle pass that asks for the next display; a display nobody asked for is the
    // desktop's (the window was uncovered) and is drawn.
    bool redisplayAsked = false;
    FrameRecorder recorder;
    float timeNow = 0.0f;
    float timeThen = 0.0f;
    float frameRate = 60.0f;
    double lastFrameTime = 0.0;
    bool setupScreenOn = true;
    std::string displayString;
    std::string windowClass;
    bool focused = false;
    bool everFocused = false;
    int focusChangeCount = 0;
    bool focusTrace = false;
    bool steppedAside = false;

    bool visible = true;
    bool windowOpen = false;
    bool leaving = false;
    std::function<void(int)> frameObserver;
    // The character keys held down, by the code of their press, and the special keys by GLUT's.
    std::bitset<256> heldKeys;
    std::bitset<512> heldSpecialKeys;
};

// Ends the program from inside a callback (Alt+F4): the main loop is left and the program closes
// as after a window close, without a focus notification.
void terminateApp();
