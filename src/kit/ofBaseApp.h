#pragma once

// The application interface of the kit: what the window runner calls. Every operation is empty
// here; the window sets mouseX and mouseY before each mouse callback.
class ofBaseApp {
  public:
    // Codes of the modifier keys' press and release; other special keys come 256 above GLUT's codes.
    static constexpr int kKeyLeftControl = 769;
    static constexpr int kKeyRightControl = 770;
    static constexpr int kKeyLeftShift = 2305;
    static constexpr int kKeyRightShift = 2306;

    virtual ~ofBaseApp() = default;

    virtual void setup() {}
    virtual void update() {}
    virtual void draw() {}
    virtual void exit() {}
    virtual void windowResized(int /*width*/, int /*height*/) {}
    virtual void keyPressed(int /*key*/) {}
    virtual void keyReleased(int /*key*/) {}
    // step is -64 for the wheel turned away from the user, +64 towards.
    virtual void mouseWheel(int /*x*/, int /*step*/) {}
    virtual void mouseMoved(int /*x*/, int /*y*/) {}
    virtual void mouseDragged(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void mousePressed(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void mouseReleased(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void mouseReleased() {}
    virtual void audioReceived(float* /*input*/, int /*bufferSize*/, int /*channels*/) {}
    virtual void audioRequested(float* /*output*/, int /*bufferSize*/, int /*channels*/) {}

    int mouseX = 0;
    int mouseY = 0;
};

// Told when the window gains or loses the focus.
class ofFocusListener {
  public:
    virtual ~ofFocusListener() = default;
    virtual void focusLost() {}
    virtual void focusRegained() {}
};
