/*
 * Runs the program's window on freeglut and turns to GLX and Xlib for size hints, focus, buffer
 * age, partial copies and the swap interval. An event travels from GLUT to a free callback
 * function and from there to the current ofAppGlutWindow. init() and initDisplay() come before a
 * window is made, registerCallbacks() after it, and mainLoop() last. The X11 helpers take the
 * display and window from the current GLX context, so without one they do nothing or answer a
 * fallback.
 */
#include "kit/GlutSystem.h"

// clang-format off
#include <GL/glew.h>
#include <GL/freeglut.h>
#include <GL/glx.h>
// clang-format on
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <time.h>
#include <unistd.h>

#include <cstring>

#include <chrono>
#include <thread>

#include "kit/ofAppGlutWindow.h"
#include "kit/ofGraphics.h"
#include "kit/ofUtils.h"

namespace {

// Whether the GLX extensions of the current display name this one.
bool hasGlxExtension(const char* name) {
    // The display comes from the current context, so before a window exists the answer is false
    // for every name.
    Display* display = glXGetCurrentDisplay();
    if (!display) return false;
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    if (extensions == nullptr) return false;
    const size_t length = std::strlen(name);
    // The names stand in one string with blanks between, so a match counts only as a whole word.
    // Looking for GLX_EXT_swap_control, the start of GLX_EXT_swap_control_tear is passed over
    // because an underscore follows it, and the search goes on one character later.
    for (const char* at = std::strstr(extensions, name); at != nullptr; at = std::strstr(at + 1, name))
        if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    return false;
}

// --- callbacks: GLUT calls free functions, the runner is process-wide ---------------------------

template <typename F>
void withWindow(F&& f) {
    // These GLUT callbacks carry no user pointer, so the window is looked up anew for each event;
    // an event that arrives while there is none is dropped.
    if (ofAppGlutWindow* window = ofAppGlutWindow::current()) f(*window);
}

void onMouse(int button, int state, int x, int y) {
    withWindow([&](ofAppGlutWindow& w) { w.button(button, state, x, y); });
}
void onWheel(int wheel, int direction, int x, int y) {
    withWindow([&](ofAppGlutWindow& w) { w.wheel(wheel, direction, x, y); });
}
void onMotion(int x, int y) {
    withWindow([&](ofAppGlutWindow& w) { w.motion(x, y); });
}
void onPassiveMotion(int x, int y) {
    withWindow([&](ofAppGlutWindow& w) { w.passiveMotion(x, y); });
}
void onIdle() {
    withWindow([](ofAppGlutWindow& w) { w.idle(); });
}
void onDisplay() {
    withWindow([](ofAppGlutWindow& w) { w.display(); });
}
void onKeyDown(unsigned char key, int, int) {
    withWindow([&](ofAppGlutWindow& w) { w.keyDown(key); });
}
void onKeyUp(unsigned char key, int, int) {
    withWindow([&](ofAppGlutWindow& w) { w.keyUp(key); });
}
void onSpecialDown(int key, int, int) {
    withWindow([&](ofAppGlutWindow& w) { w.specialDown(key); });
}
void onSpecialUp(int key, int, int) {
    withWindow([&](ofAppGlutWindow& w) { w.specialUp(key); });
}
void onReshape(int width, int height) {
    withWindow([&](ofAppGlutWindow& w) { w.reshape(width, height); });
}
void onVisibility(int state) {
    withWindow([&](ofAppGlutWindow& w) { w.visibility(state == GLUT_VISIBLE ? 1 : 0); });
}
void onClose() {
    withWindow([](ofAppGlutWindow& w) { w.close(); });
}

// --- X11 ---------------------------------------------------------------------------------------------

Window parentOf(Display* display, Window window) {
    // Answers 0 when the query fails and also when the parent is the root, so a climb through
    // parents ends at the top-level window. The list of children is allocated by Xlib even though
    // only the parent is wanted, and has to be freed.
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    return parent == root ? 0 : parent;
}

// Whether window is inner or one of its ancestors.
bool isWithin(Display* display, Window window, Window inner) {
    // Climbs from window through its parents until it meets inner or runs out. Each step is a
    // round trip to the X server, and the limit of 64 bounds how many one question can cost.
    for (int depth = 0; window && depth < 64; ++depth) {
        if (window == inner) return true;
        window = parentOf(display, window);
    }
    return false;
}

bool windowManagerRunning(Display* display) {
    // True asks only for an atom that already exists: when no client has ever named it, no window
    // manager can have set the property, and the query is spared.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &items, &after, &data);
    // Reading a property that is not set also reports Success, with type None and no items, so the
    // type and the count must be checked too.
    const bool found = status == Success && type == XA_WINDOW && items == 1;
    if (data) XFree(data);
    return found;
}

// Pins the window's size: a window manager then offers no resizing and no maximising. Zero
// releases the pin (full screen).
void pinWindowSize(int width, int height) {
    Display* display = glXGetCurrentDisplay();
    const Window window = glXGetCurrentDrawable();
    if (!display || !window) return;
    XSizeHints* hints = XAllocSizeHints();
    if (!hints) return;
    if (width > 0 && height > 0) {
        // Equal minimum and maximum leave one permitted size, e.g. 800 by 600 for both.
        hints->flags = PMinSize | PMaxSize;
        hints->min_width = hints->max_width = width;
        hints->min_height = hints->max_height = height;
    } else {
        // The hints are replaced as a whole, so writing them with no flags removes the limits set
        // earlier.
        hints->flags = 0;
    }
    XSetWMNormalHints(display, window, hints);
    XFree(hints);
    // Nothing here waits for a reply, so the request is pushed out now instead of staying in
    // Xlib's buffer.
    XFlush(display);
}

// GLUT holds the window itself; the members kept here are only the cached GLX lookups and the
// error flag of copyToScreen().
class FreeglutSystem final : public GlutSystem {
  public:
    void init(const char* programName) override {
        int argc = 1;
        // glutInit takes writable arguments and may change them, so it gets a copy of the name and
        // a null-terminated list. programName must not be null.
        std::string name = programName;
        char* argv[] = {name.data(), nullptr};
        glutInit(&argc, argv);
        // Version and profile apply to windows created afterwards. The compatibility profile keeps
        // the matrix stack and client arrays that the OpenGL backend calls.
        glutInitContextVersion(2, 1);
        glutInitContextProfile(GLUT_COMPATIBILITY_PROFILE);
        // A close by the window manager returns from the main loop, so that the program ends
        // through its own shut-down.
        glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
    }

    void initDisplay(const std::string& displayString) override {
        if (displayString.empty()) {
            glutInitDisplayMode(GLUT_DOUBLE | GLUT_ALPHA | GLUT_DEPTH);
        } else {
            glutInitDisplayString(displayString.c_str());
        }
    }

    bool gameModePossible(const std::string& modeString) override {
        // The question is about the mode string given last, so it is set first. The string stays
        // set and is the one enterGameMode() then uses.
        glutGameModeString(modeString.c_str());
        return glutGameModeGet(GLUT_GAME_MODE_POSSIBLE) != 0;
    }

    void enterGameMode() override {
        glutEnterGameMode();
        // Entering game mode makes a new window with its own context, so the entry points and the
        // drawing state are set up again.
        graphicsDefaults();
    }

    void createWindow(int width, int height) override {
        glutInitWindowSize(width, height);
        glutCreateWindow("");
        // The pin and the defaults both need the context that glutCreateWindow has just made
        // current.
        pinWindowSize(width, height);
        graphicsDefaults();
    }

    void registerCallbacks() override {
        // The interface repeats held keys on its own timing: the desktop's repeats are dropped by
        // the window runner, which sees a repeat as a second press without a release between. GLUT's
        // own dropping reads the keyboard's state of the moment and so also takes a quick second
        // press of the same key for a repeat; it serves only where the desktop cannot leave out
        // the releases of repeats.
        Display* display = glXGetCurrentDisplay();
        // Stays False without a display or when the server lacks the feature. When it is on, a
        // held key arrives as press, press, press, release; otherwise as press, release, press,
        // release.
        Bool detectable = False;
        if (display != nullptr) XkbSetDetectableAutoRepeat(display, True, &detectable);
        glutIgnoreKeyRepeat(detectable ? 0 : 1);
        // GLUT ties these callbacks to the current window, except the idle one, which is global; a
        // window must therefore exist before this runs.
        glutMouseFunc(onMouse);
        glutMouseWheelFunc(onWheel);
        glutMotionFunc(onMotion);
        glutPassiveMotionFunc(onPassiveMotion);
        glutIdleFunc(onIdle);
        glutDisplayFunc(onDisplay);
        glutKeyboardFunc(onKeyDown);
        glutKeyboardUpFunc(onKeyUp);
        glutSpecialFunc(onSpecialDown);
        glutSpecialUpFunc(onSpecialUp);
        glutReshapeFunc(onReshape);
        glutVisibilityFunc(onVisibility);
        glutCloseFunc(onClose);
    }

    // Returns after leaveMainLoop() or after the window is closed, because of the option set in
    // init().
    void mainLoop() override { glutMainLoop(); }
    void leaveMainLoop() override { glutLeaveMainLoop(); }

    ofPoint windowPosition() override {
        return ofPoint(static_cast<float>(glutGet(GLUT_WINDOW_X)),
                       static_cast<float>(glutGet(GLUT_WINDOW_Y)));
    }
    ofPoint windowSize() override {
        return ofPoint(static_cast<float>(glutGet(GLUT_WINDOW_WIDTH)),
                       static_cast<float>(glutGet(GLUT_WINDOW_HEIGHT)));
    }
    ofPoint screenSize() override {
        return ofPoint(static_cast<float>(glutGet(GLUT_SCREEN_WIDTH)),
                       static_cast<float>(glutGet(GLUT_SCREEN_HEIGHT)));
    }
    void setCursor(int cursor) override { glutSetCursor(cursor); }
    void positionWindow(int x, int y) override { glutPositionWindow(x, y); }

    void reshapeWindow(int width, int height) override {
        // Full screen is left first, and the new size is pinned before it is asked for: with the
        // old pin of, say, 800 by 600 in place, a window manager could refuse 1024 by 768.
        if (glutGet(GLUT_FULL_SCREEN)) glutLeaveFullScreen();
        pinWindowSize(width, height);
        glutReshapeWindow(width, height);
    }

    void enterFullscreen() override {
        // The pin goes first, since a window limited to one size may be kept from growing to the
        // screen.
        pinWindowSize(0, 0);
        glutFullScreen();
    }

    void setWindowTitle(const std::string& title) override { glutSetWindowTitle(title.c_str()); }

    void setWindowClass(const std::string& name) override {
        Display* display = glXGetCurrentDisplay();
        const Window window = glXGetCurrentDrawable();
        if (!display || !window) return;
        XClassHint* hint = XAllocClassHint();
        if (hint) {
            // The hint wants writable char pointers. The copies need to live only until
            // XSetClassHint has written the property, and XFree releases the structure, not the
            // strings.
            std::string resName = name;
            std::string resClass = name;
            hint->res_name = resName.data();
            hint->res_class = resClass.data();
            XSetClassHint(display, window, hint);
            XFree(hint);
        }
        const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
        // For format 32 Xlib reads an array of C long, even where a long has 64 bits, so the
        // process id must be widened before its address is passed.
        const long pid = static_cast<long>(::getpid());
        XChangeProperty(display, window, pidAtom, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pid), 1);
        XFlush(display);
    }
    void iconifyWindow() override { glutIconifyWindow(); }
    void showWindow() override {
        glutShowWindow();
        glutPopWindow();
    }

    bool hasInputFocus() override {
        Display* display = glXGetCurrentDisplay();
        const Window ours = glXGetCurrentDrawable();
        // With no window to compare against, the program is taken to have the focus.
        if (!display || !ours) return true;
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        // PointerRoot gives the keys to whatever window is under the pointer, so no single window
        // holds the focus and it counts as ours.
        if (focus == static_cast<Window>(PointerRoot)) return true;
        // Nobody has the focus. Under a window manager that means we lack it too; without one
        // there is no manager to hand it out, so it counts as ours.
        if (focus == None) return !windowManagerRunning(display);
        if (focus == ours) return true;
        // Focus on one of our own windows, or on the frame a window manager put around ours.
        return isWithin(display, focus, ours) || isWithin(display, ours, focus);
    }

    void postRedisplay() override { glutPostRedisplay(); }
    void swapBuffers() override { glutSwapBuffers(); }
    void flush() override { glFlush(); }
    void viewport(int width, int height) override { glViewport(0, 0, width, height); }
    void drawToFrontBuffer() override { glDrawBuffer(GL_FRONT); }

    // The colour is set on every call, so a clear does not depend on one left by other code.
    // glClear keeps to the scissor box while the scissor test is on.
    void clear(const float rgba[4]) override {
        glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    void setupScreen(int width, int height) override { ofSetupScreen(width, height); }

    uint32_t elapsedMillis() override { return ofGetElapsedTimeMillis(); }
    float elapsedSeconds() override { return ofGetElapsedTimef(); }

    void sleepMillis(int milliseconds) override {
        if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

    uint64_t elapsedMicros() override {
        // Uses the same clock as sleepUntilMicros(), so a time read here plus a delay is a valid
        // deadline there. 3 s and 250000000 ns give 3250000.
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
    }

    void sleepUntilMicros(uint64_t micros) override {
        // Splits the deadline into seconds and nanoseconds: 3250000 becomes 3 s and 250000 * 1000
        // = 250000000 ns. The remainder stays below one second, as timespec requires.
        timespec until{};
        until.tv_sec = static_cast<time_t>(micros / 1000000u);
        until.tv_nsec = static_cast<long>((micros % 1000000u) * 1000u);
        // The deadline is absolute, so a sleep broken off by a signal is simply started again
        // without growing longer, and a deadline already past returns at once. The error is the
        // return value, not errno.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
        }
    }

    int backBufferAge() override {
        Display* display = glXGetCurrentDisplay();
        const GLXDrawable drawable = glXGetCurrentDrawable();
        if (!display || !drawable) return 0;
        // The extension is looked up once, and only when a display is there, so an early call does
        // not store a wrong "absent".
        if (bufferAge < 0) bufferAge = hasGlxExtension("GLX_EXT_buffer_age") ? 1 : 0;
        if (bufferAge == 0) return 0;
        // An age of 1 means the back buffer holds the last frame shown, 2 the one before that; 0
        // means its contents cannot be relied on.
        unsigned int age = 0;
        glXQueryDrawable(display, drawable, GLX_BACK_BUFFER_AGE_EXT, &age);
        return static_cast<int>(age);
    }

    bool canCopyToScreen() override {
        // The extension is checked before the pointer is fetched, because glXGetProcAddress can
        // answer a non-null address for a function the display does not support. Once found, the
        // pointer is kept.
        if (copySubBuffer == nullptr && hasGlxExtension("GLX_MESA_copy_sub_buffer"))
            copySubBuffer = reinterpret_cast<CopySubBuffer>(
                glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
        return copySubBuffer != nullptr;
    }

    bool copyToScreen(int x, int y, int width, int height) override {
        Display* display = glXGetCurrentDisplay();
        const GLXDrawable drawable = glXGetCurrentDrawable();
        // The pointer is filled in by canCopyToScreen(), so without that call first the answer is
        // false.
        if (copySubBuffer == nullptr || !display || !drawable) return false;
        // An empty rectangle counts as copied. For others, the extension measures y from the
        // window's bottom edge.
        if (width <= 0 || height <= 0) return true;
        // While the window changes size the back buffer may not match it: the X error that the
        // copy then causes is caught (the default handler would end the program) and the caller
        // swaps instead.
        XSync(display, False);
        // Cleared after the sync above, which lets errors of earlier requests reach the old
        // handler instead of being blamed on this copy.
        copyFailed = false;
        XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) -> int {
            copyFailed = true;
            return 0;
        });
        copySubBuffer(display, drawable, x, y, width, height);
        // X errors arrive later than the call that caused them; this waits for the server, so that
        // an error of the copy comes in while the catching handler is still installed.
        XSync(display, False);
        XSetErrorHandler(previous);
        return !copyFailed;
    }

    bool waitForDisplayOnSwap() override {
        Display* display = glXGetCurrentDisplay();
        const GLXDrawable drawable = glXGetCurrentDrawable();
        if (!display || !drawable) return false;
        // This form acts on the drawable and returns nothing, so true means that the wait was
        // asked for, not that it was confirmed.
        if (hasGlxExtension("GLX_EXT_swap_control")) {
            using SwapIntervalExt = void (*)(Display*, GLXDrawable, int);
            auto set = reinterpret_cast<SwapIntervalExt>(
                glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXSwapIntervalEXT")));
            if (set != nullptr) {
                set(display, drawable, 1);
                return true;
            }
        }
        // The second choice acts on the current context and reports success as 0.
        if (hasGlxExtension("GLX_MESA_swap_control")) {
            using SwapIntervalMesa = int (*)(unsigned int);
            auto set = reinterpret_cast<SwapIntervalMesa>(
                glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXSwapIntervalMESA")));
            if (set != nullptr) return set(1) == 0;
        }
        return false;
    }

  private:
    // Static because the X error handler is a plain function without access to the object.
    static inline bool copyFailed = false;
    using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);
    // -1: not asked yet; 0: extension absent; 1: present.
    int bufferAge = -1;
    CopySubBuffer copySubBuffer = nullptr;
    static void graphicsDefaults() {
        // GLEW loads its entry points from the current context, so this runs only after a window
        // was made. A failure is logged and the set-up goes on.
        const GLenum status = glewInit();
        if (status != GLEW_OK) {
            ofLog(OF_LOG_ERROR, "OpenGL entry points not loaded: %s",
                  reinterpret_cast<const char*>(glewGetErrorString(status)));
        }
        // With the depth test off, later draws cover earlier ones whatever their z.
        glDisable(GL_DEPTH_TEST);
        ofResetDrawingState();
        ofEnableAlphaBlending();
    }
};

}  // namespace

// The one instance is built on first use and belongs to this function: callers must not delete it.
// Building it makes no GLUT call; that starts with init().
GlutSystem* freeglutSystem() {
    static FreeglutSystem system;
    return &system;
}
