#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/ofAppGlutWindow.h"
#include "kit/ofAppRunner.h"
#include "kit/ofBaseApp.h"
#include "platform/desktop/SteamDevice.h"
#include "ui/widgets/EditWidget.h"

// X11 last: its macros clash with names above.
#include <GL/glew.h>
#include <GL/glx.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// What the window saw, kept beyond the application's life.
struct FieldRecord {
    std::vector<int> pressed;
    std::vector<int> released;
    std::string textAfterCopy;
    int selectionStartAfterCopy = -1;
    int selectionLengthAfterCopy = -1;
    std::string clipboardAfterCopy;
    std::string textAfterPaste;
    int cursorAfterPaste = -1;
};

// One text field filling the window, fed with the window's keys and clicks.
class FieldApp : public ofBaseApp {
  public:
    explicit FieldApp(FieldRecord& record) : record(record) {}

    void setup() override {
        field.setRect(ofRectangle(0.0f, 0.0f, 400.0f, 120.0f));
        field.refresh();
    }
    void update() override {
        double dt = 1000.0 / 60.0;
        field.update(dt);
    }
    void keyPressed(int key) override {
        record.pressed.push_back(key);
        field.keyPressed(key);
    }
    void keyReleased(int key) override {
        record.released.push_back(key);
        field.keyReleased(key);
    }
    void mousePressed(int x, int y, int) override {
        field.touchDown(ofPoint(static_cast<float>(x), static_cast<float>(y)));
    }
    void mouseReleased(int x, int y, int) override {
        field.touchUp(ofPoint(static_cast<float>(x), static_cast<float>(y)));
    }

    FieldRecord& record;
    EditWidget field;
};

bool run(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

// Standard output of a command.
std::string output(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

bool contains(const std::vector<int>& keys, int key) {
    for (int k : keys)
        if (k == key) return true;
    return false;
}

TEST(EditFieldWindow, TypingSelectingCopyingAndPastingThroughTheDesktop) {
    ASSERT_TRUE(run("command -v xdotool >/dev/null && command -v xclip >/dev/null"))
        << "xdotool and xclip are needed (scripts/install-deps installs them)";
    SteamDevice device;  // its clipboard is the X11 clipboard of this display
    Device* previousDevice = gDevice;
    gDevice = &device;

    // The clipboard's owner as the desktop sees it, through a connection of the test's own.
    Display* desktop = XOpenDisplay(nullptr);
    ASSERT_NE(desktop, nullptr);
    const Atom clipboard = XInternAtom(desktop, "CLIPBOARD", False);
    const auto clipboardOwner = [&] { return XGetSelectionOwner(desktop, clipboard); };

    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 400, 120, 0);
    FieldRecord record;
    FieldApp* app = new FieldApp(record);
    bool commandsRan = true;
    // Each step waits for what the one before it brings, the whole run at most a minute: the
    // copy for the field's clipboard to be served, the other program's text for that program to
    // own the clipboard, the paste for the field's text to change.
    enum class Step { Start, Copied, OtherCopied, Pasted };
    Step step = Step::Start;
    Window ownCopy = None;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    window.setFrameObserver([&](int frame) {
        const std::string id = std::to_string(static_cast<unsigned long>(glXGetCurrentDrawable()));
        const bool late = std::chrono::steady_clock::now() > limit;
        // The pointer stays over the window: without a window manager the keys go where it is.
        if (frame == 3) commandsRan &= run("xdotool mousemove --window " + id + " 30 30 click 1");
        if (frame == 8) {
            commandsRan &= run("xdotool type --delay 15 'Ada Lo'");
            commandsRan &= run("xdotool key --delay 15 shift+Left shift+Left ctrl+c");
        }
        if (frame > 8 && step == Step::Start) {
            record.clipboardAfterCopy = output("xclip -selection clipboard -o 2>/dev/null");
            if (record.clipboardAfterCopy.empty() && !late) return;
            record.textAfterCopy = app->field.getText();
            record.selectionStartAfterCopy = app->field.getSelectionStart();
            record.selectionLengthAfterCopy = app->field.getSelectionLength();
            ownCopy = clipboardOwner();
            // Another program puts text with a tab and a line break on the clipboard.
            commandsRan &= run("printf -- '-\\tK\\n' | xclip -selection clipboard -i -loops 1");
            step = Step::Copied;
        } else if (step == Step::Copied) {
            const Window owner = clipboardOwner();
            if ((owner == None || owner == ownCopy) && !late) return;
            commandsRan &= run("xdotool key --delay 15 End ctrl+v");
            step = Step::OtherCopied;
        } else if (step == Step::OtherCopied) {
            if (app->field.getText() == record.textAfterCopy && !late) return;
            // A frame more for the keys' releases.
            step = Step::Pasted;
        } else if (step == Step::Pasted) {
            record.textAfterPaste = app->field.getText();
            record.cursorAfterPaste = app->field.getCursor();
            window.leaveMainLoop();
        }
    });
    ofRunApp(app);
    ofSetupOpenGL(nullptr, 0, 0, 0);
    gDevice = previousDevice;
    XCloseDisplay(desktop);

    EXPECT_TRUE(commandsRan);
    EXPECT_NE(ownCopy, None) << "the copy never reached the desktop's clipboard";
    EXPECT_EQ(record.textAfterCopy, "Ada Lo") << "the click selected the default text; typing replaced it";
    EXPECT_EQ(record.selectionStartAfterCopy, 4);
    EXPECT_EQ(record.selectionLengthAfterCopy, 2);
    EXPECT_EQ(record.clipboardAfterCopy, "Lo");
    EXPECT_EQ(record.textAfterPaste, "Ada Lo-K") << "the tab and the line break are not pasted";
    EXPECT_EQ(record.cursorAfterPaste, 8);

    // Shift and Control came as modifier press and release codes, Ctrl+C and Ctrl+V as 3 and 22.
    for (int key : {ofBaseApp::kKeyLeftShift, ofBaseApp::kKeyLeftControl, EditWidget::kKeyCopy,
                    EditWidget::kKeyPaste, EditWidget::kKeyLeft, EditWidget::kKeyEnd}) {
        EXPECT_TRUE(contains(record.pressed, key)) << "pressed " << key;
        EXPECT_TRUE(contains(record.released, key)) << "released " << key;
    }
}

// Keys faster than the window reads them: while the test holds the display, a letter goes down,
// up and down again, and Backspace three times so, before the window sees the first release. The
// desktop's state then shows the key down at that release, as for a held key, yet every press was
// a press of its own and reaches the field.
TEST(EditFieldWindow, APressRightAfterTheReleaseOfTheSameKeyIsNoRepeat) {
    Display* input = XOpenDisplay(nullptr);
    ASSERT_NE(input, nullptr);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(input, &eventBase, &errorBase, &major, &minor)) << "no XTest";
    auto key = [input](KeySym sym, bool down) {
        XTestFakeKeyEvent(input, XKeysymToKeycode(input, sym), down ? True : False, CurrentTime);
    };
    auto tap = [&](KeySym sym) {
        key(sym, true);
        key(sym, false);
    };
    // Down, up and down again (count presses) while the display is held; the last release later.
    auto burst = [&](KeySym sym, int presses) {
        XGrabServer(input);
        for (int i = 0; i < presses; ++i) {
            if (i > 0) key(sym, false);
            key(sym, true);
        }
        XSync(input, False);
        XUngrabServer(input);
        XSync(input, False);
    };
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 400, 120, 0);
    FieldRecord record;
    FieldApp* app = new FieldApp(record);
    bool commandsRan = true;
    std::string typed;
    std::string afterBackspaces;
    window.setFrameObserver([&](int frame) {
        const std::string id = std::to_string(static_cast<unsigned long>(glXGetCurrentDrawable()));
        if (frame == 3) commandsRan &= run("xdotool mousemove --window " + id + " 30 30 click 1");
        if (frame == 8) {
            tap(XK_h);
            tap(XK_a);
            burst(XK_n, 2);
        }
        if (frame == 12) {
            key(XK_n, false);
            tap(XK_a);
            XSync(input, False);
        }
        if (frame == 18) {
            typed = app->field.getText();
            burst(XK_BackSpace, 3);
        }
        if (frame == 22) {
            key(XK_BackSpace, false);
            XSync(input, False);
        }
        if (frame == 30) {
            afterBackspaces = app->field.getText();
            window.leaveMainLoop();
        }
    });
    ofRunApp(app);
    ofSetupOpenGL(nullptr, 0, 0, 0);
    XCloseDisplay(input);

    EXPECT_TRUE(commandsRan);
    EXPECT_EQ(typed, "hanna");
    EXPECT_EQ(afterBackspaces, "ha");
}

}  // namespace
