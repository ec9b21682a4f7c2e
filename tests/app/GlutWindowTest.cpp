#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "FakeGlutSystem.h"
#include "RecordingApp.h"
#include "app/AppGlutWindow.h"
#include "kit/ofAppGlutWindow.h"
#include "kit/ofAppRunner.h"
#include "ui/UiTestSupport.h"
#include "ui/widgets/ScrollView.h"

namespace {

using Log = std::vector<std::string>;

// A window set up over the fake system, running a recording application, its first frame shown.
class GlutWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window.setupOpenGL(800, 600, 0);
        window.startApp(&app);
        app.log->clear();
        app.updates = 0;
    }

    // One idle pass and one display, as GLUT runs them.
    void frame() {
        window.idle();
        window.display();
    }

    FakeGlutSystem system;
    ofAppGlutWindow window{&system};
    RecordingApp app;
};

TEST_F(GlutWindowTest, SetUpRunsSetupAndOneUpdateBeforeTheLoop) {
    FakeGlutSystem other;
    ofAppGlutWindow fresh(&other);
    RecordingApp recorder;
    fresh.setupOpenGL(640, 480, 0);
    fresh.runAppViaInfiniteLoop(&recorder);
    EXPECT_EQ(*recorder.log, (Log{"setup", "update"}));
    EXPECT_EQ(other.calls.back(), "mainLoop");
    EXPECT_EQ(fresh.getWindowSize(), ofPoint(640, 480));
}

TEST_F(GlutWindowTest, AWindowNeverFocusedRunsItsFramesAndRestsOnceItLostTheFocus) {
    // The desktop never focuses the new window: its frames are updated and drawn all the same.
    system.inputFocus = false;
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(app.updates, 5);
    EXPECT_EQ(app.draws, 5);
    EXPECT_TRUE(system.sleeps.empty()) << "no pacing is set, so any sleep is a rest";
    EXPECT_EQ(app.count("focusRegained"), 0);
    EXPECT_EQ(app.count("focusLost"), 0);

    system.inputFocus = true;
    frame();
    EXPECT_EQ(app.count("focusRegained"), 1);
    EXPECT_EQ(app.updates, 6);
    EXPECT_EQ(app.draws, 6);

    // Once it had the focus, losing it rests the loop: nothing is updated or drawn.
    system.inputFocus = false;
    system.sleeps.clear();
    const int swaps = system.swaps;
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(app.count("focusLost"), 1);
    EXPECT_EQ(app.updates, 6);
    EXPECT_EQ(app.draws, 6);
    EXPECT_EQ(system.sleeps, std::vector<int>(5, 100));
    EXPECT_EQ(system.swaps, swaps + 5);  // the resting display only swaps

    system.inputFocus = true;
    frame();
    EXPECT_EQ(app.count("focusRegained"), 2);
    EXPECT_EQ(app.updates, 7);
    EXPECT_EQ(app.draws, 7);
}

// The desktop learns the window's class once the window exists, in a window and in game mode.
TEST(GlutWindowClass, GoesToTheWindowRightAfterItIsMade) {
    for (const auto& [mode, made] : {std::pair{0, "create"}, std::pair{2, "gameMode"}}) {
        FakeGlutSystem system;
        ofAppGlutWindow window(&system);
        window.setWindowClass("zentri-alto");
        window.setupOpenGL(800, 600, mode);
        const auto created = std::find(system.calls.begin(), system.calls.end(), made);
        ASSERT_NE(created, system.calls.end()) << mode;
        ASSERT_NE(created + 1, system.calls.end()) << mode;
        EXPECT_EQ(*(created + 1), "class zentri-alto") << mode;
    }
    FakeGlutSystem system;
    ofAppGlutWindow unnamed(&system);
    unnamed.setupOpenGL(800, 600, 0);
    for (const std::string& call : system.calls) EXPECT_NE(call.rfind("class", 0), 0u) << call;
}

TEST_F(GlutWindowTest, FocusChangesReachTheApplicationOnceEach) {
    window.focusChanged(1);
    window.focusChanged(1);
    window.focusChanged(0);
    window.focusChanged(0);  // a second "lost" calls nothing
    window.focusChanged(1);
    EXPECT_EQ(*app.log, (Log{"focusRegained", "focusLost", "focusRegained"}));
}

TEST_F(GlutWindowTest, AHiddenWindowCountsAsUnfocused) {
    frame();
    window.visibility(0);
    EXPECT_FALSE(window.isFocused());
    frame();
    EXPECT_EQ(app.updates, 1);
    window.visibility(1);
    EXPECT_TRUE(window.isFocused());
}

TEST(GlutWindowPacing, FrameRateGivesWholeMillisecondsPerFrame) {
    struct Case {
        float rate;
        int millis;
    };
    for (const Case c : {Case{60.0f, 16}, Case{30.0f, 33},
                         Case{25.0f, 39} /* 1 / 25 as a float is just below 0.04 */, Case{1.0f, 1000}}) {
        FakeGlutSystem system;
        ofAppGlutWindow window(&system);
        window.setFrameRate(c.rate);
        EXPECT_TRUE(window.isPacing());
        EXPECT_EQ(window.getMillisPerFrame(), c.millis) << c.rate;
        EXPECT_EQ(window.getFrameRate(), c.rate);
    }
    FakeGlutSystem system;
    ofAppGlutWindow window(&system);
    window.setFrameRate(60.0f);
    window.setFrameRate(0.0f);
    EXPECT_FALSE(window.isPacing());
}

TEST(GlutWindowPacing, ThePeriodIsMeasuredInMicroseconds) {
    struct Case {
        float rate;
        int64_t micros;
    };
    for (const Case c : {Case{60.0f, 16667}, Case{30.0f, 33333}, Case{25.0f, 40000}, Case{1.0f, 1000000}}) {
        FakeGlutSystem system;
        ofAppGlutWindow window(&system);
        window.setFrameRate(c.rate);
        EXPECT_EQ(window.getMicrosPerFrame(), c.micros) << c.rate;
    }
}

TEST_F(GlutWindowTest, PacingSleepsToTheNextFrameBoundary) {
    window.setFrameRate(60.0f);
    system.millis = 1000;
    frame();  // the first frame never waits; the grid starts here at 1 000 000 us
    EXPECT_TRUE(system.microSleeps.empty());

    struct Step {
        uint32_t workMicros;  // time spent between two idle passes
        std::vector<int64_t> sleeps;
        uint64_t startsAt;  // the clock when the frame's update runs
    };
    // Boundaries lie 16 667 us apart; a frame more than a period late starts a new grid.
    const Step steps[] = {
        {5000, {11667}, 1016667},       {0, {16667}, 1033334},          {16667, {}, 1050001},
        {17000, {}, 1067001},           {40000, {}, 1107001},           {1000, {15667}, 1123668},
    };
    for (const Step& step : steps) {
        system.microSleeps.clear();
        const uint64_t now = system.elapsedMicros() + step.workMicros;
        system.millis = static_cast<uint32_t>(now / 1000);
        system.extraMicros = static_cast<uint32_t>(now % 1000);
        window.idle();
        EXPECT_EQ(system.microSleeps, step.sleeps) << step.workMicros;
        EXPECT_EQ(system.elapsedMicros(), step.startsAt) << step.workMicros;
        window.display();
    }
    EXPECT_TRUE(system.sleeps.empty()) << "pacing never sleeps whole milliseconds";
}

TEST_F(GlutWindowTest, TheWindowAsksForSwapsThatWaitForTheDisplay) {
    for (const bool control : {false, true}) {
        FakeGlutSystem other;
        other.swapControl = control;
        ofAppGlutWindow fresh(&other);
        fresh.setupOpenGL(640, 480, 0);
        EXPECT_EQ(other.swapWaitRequests, 1);
        EXPECT_EQ(fresh.swapsWaitForDisplay(), control);
    }
}

TEST_F(GlutWindowTest, WithoutPacingFramesNeverSleep) {
    for (int i = 0; i < 4; ++i) {
        system.millis += 1;
        frame();
    }
    EXPECT_TRUE(system.sleeps.empty());
    EXPECT_EQ(app.updates, 4);
}

TEST_F(GlutWindowTest, AClockThatWentBackWaitsAtMostOneFrame) {
    window.setFrameRate(60.0f);
    system.millis = 50000;
    frame();
    for (const uint32_t back : {10u, 49990u}) {
        system.microSleeps.clear();
        system.millis = back;  // the elapsed counter was reset
        frame();
        for (const int64_t sleep : system.microSleeps) EXPECT_LE(sleep, window.getMicrosPerFrame()) << back;
        system.millis += 50;
    }
}

TEST_F(GlutWindowTest, FrameRateIsSmoothedAndLastFrameTimeKept) {
    window.setFrameRate(60.0f);
    system.millis = 1000;
    frame();
    system.millis += 20;
    frame();  // no sleep: 20 ms is longer than the frame period
    EXPECT_NEAR(window.getLastFrameTime(), 0.020, 1e-4);
    // 60 * 0.9 + (1 / 1.0) * 0.1 after the first pass, then the 20 ms pass.
    const float first = 60.0f * 0.9f + 1.0f * 0.1f;
    EXPECT_NEAR(window.getFrameRate(), first * 0.9f + 50.0f * 0.1f, 0.05);
}

TEST_F(GlutWindowTest, PointerEventsBeforeTheFirstFrameAreIgnored) {
    window.button(0, 0, 10, 20);
    window.motion(11, 21);
    window.passiveMotion(12, 22);
    EXPECT_TRUE(app.log->empty());
    frame();
    app.log->clear();
    window.passiveMotion(12, 22);
    EXPECT_EQ(*app.log, (Log{"moved 12 22"}));
    EXPECT_EQ(app.mouseX, 12);
    EXPECT_EQ(app.mouseY, 22);
}

TEST_F(GlutWindowTest, MouseButtonsWheelAndKeysArePassedOnWithTheirCodes) {
    frame();
    app.log->clear();
    window.button(2, 0, 5, 6);
    window.motion(7, 8);
    window.button(2, 1, 9, 10);
    window.wheel(0, 1, 30, 40);
    window.wheel(0, -1, 31, 41);
    window.keyDown('a');
    window.keyUp(13);
    window.specialDown(4);     // F4
    window.specialUp(0x0074);  // left Alt
    EXPECT_EQ(*app.log,
              (Log{"pressed 5 6 2", "dragged 7 8 2", "released 9 10 2", "released", "wheel 30 -64",
                   "wheel 31 64", "keyPressed 97", "keyReleased 13", "keyPressed 260", "keyReleased 372"}));
    EXPECT_EQ(app.mouseX, 9);
    EXPECT_EQ(app.mouseY, 10);
}

TEST_F(GlutWindowTest, TheDragMovesOfOneFrameArriveAsTheLastBeforeTheUpdateOrTheNextInput) {
    struct Case {
        const char* next;  // what follows three moves
        Log expected;
    };
    const Case cases[] = {
        {"frame", {"dragged 3 3 0", "update", "draw"}},
        {"release", {"dragged 3 3 0", "released 9 9 0", "released"}},
        {"wheel", {"dragged 3 3 0", "wheel 9 -64"}},
        {"key", {"dragged 3 3 0", "keyPressed 97"}},
        {"hover", {"dragged 3 3 0", "moved 9 9"}},
    };
    frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        app.log->clear();
        for (int i = 1; i <= 3; ++i) window.motion(i, i);
        EXPECT_TRUE(app.log->empty()) << "held back";
        const std::string next = c.next;
        if (next == "frame") frame();
        if (next == "release") window.button(0, 1, 9, 9);
        if (next == "wheel") window.wheel(0, 1, 9, 9);
        if (next == "key") window.keyDown('a');
        if (next == "hover") window.passiveMotion(9, 9);
        EXPECT_EQ(*app.log, c.expected);
        app.log->clear();
        frame();
        EXPECT_EQ(*app.log, (Log{"update", "draw"})) << "delivered once";
    }
}

// A list under the window; window points are design points and every update is 16 ms.
class ListApp : public ofBaseApp {
  public:
    static constexpr double kFrameMs = 16.0;

    ListApp() {
        view.setScrollAxes(true, false);
        view.setRect(ofRectangle(0.0f, 0.0f, 100.0f, 200.0f));
        // Scrolled into the middle of a long content, so that no end springs back.
        view.getContent()->setRect(ofRectangle(0.0f, -400.0f, 100.0f, 2000.0f));
    }
    void update() override {
        double dt = kFrameMs;
        view.update(dt);
    }
    void mousePressed(int x, int y, int) override { view.touchDown(point(x, y)); }
    void mouseDragged(int x, int y, int) override { view.touchMoved(point(x, y)); }
    void mouseReleased(int x, int y, int) override { view.touchUp(point(x, y)); }

    ScrollView view;

  private:
    static ofPoint point(int x, int y) { return {static_cast<float>(x), static_cast<float>(y), 0.0f}; }
};

// However often the pointer reports within a frame, a flick at one hand speed flings the list
// equally far.
TEST(GlutWindowFling, TheSameHandSpeedFlingsEquallyAtOneOrManyMovesPerFrame) {
    FakeUiHost host;
    constexpr int kPerFrame = 12;  // units the hand moves in one frame, upwards
    constexpr int kFrames = 6;
    struct Fling {
        float speed, position;
    };
    auto flick = [&](int movesPerFrame) {
        FakeGlutSystem system;
        ofAppGlutWindow window(&system);
        window.setupOpenGL(800, 600, 0);
        ListApp list;
        window.startApp(&list);
        window.idle();
        window.display();  // pointer input counts from the first frame on
        window.button(0, 0, 50, 150);
        window.idle();
        int y = 150;
        for (int f = 1; f <= kFrames; ++f) {
            for (int m = 1; m <= movesPerFrame; ++m)
                window.motion(50, y - m * kPerFrame / movesPerFrame);
            y -= kPerFrame;
            if (f == kFrames) break;  // the hand lets go within this frame
            window.idle();
        }
        window.button(0, 1, 50, y);
        const float speed = list.view.getSpeedY();
        for (int f = 0; f < 30; ++f) window.idle();  // the glide
        return Fling{speed, list.view.getContent()->getRect().y};
    };
    const Fling once = flick(1);
    EXPECT_FLOAT_EQ(once.speed, -kPerFrame / (ListApp::kFrameMs / 1000.0));
    for (int moves : {2, 3, 4}) {
        SCOPED_TRACE(std::to_string(moves) + " moves per frame");
        const Fling many = flick(moves);
        EXPECT_FLOAT_EQ(many.speed, once.speed);
        EXPECT_FLOAT_EQ(many.position, once.position);
    }
}

TEST_F(GlutWindowTest, ShiftAndControlArriveAsModifierPressAndReleaseCodes) {
    struct Case {
        int glutKey;
        int code;
    };
    const Case cases[] = {
        {0x0070, 2305},  // left Shift
        {0x0071, 2306},  // right Shift
        {0x0072, 769},   // left Control
        {0x0073, 770},   // right Control
        {0x0074, 372},   // left Alt keeps its code
        {0x0064, 356},   // Left
        {0x006A, 362},   // Home
    };
    frame();
    for (const Case& c : cases) {
        app.log->clear();
        window.specialDown(c.glutKey);
        window.specialUp(c.glutKey);
        EXPECT_EQ(*app.log,
                  (Log{"keyPressed " + std::to_string(c.code), "keyReleased " + std::to_string(c.code)}))
            << "GLUT key " << c.glutKey;
    }
}

TEST_F(GlutWindowTest, ALetterIsReleasedWithTheCodeItWasPressedWith) {
    struct Case {
        const char* what;
        unsigned char pressed;
        unsigned char readAtRelease;
        int released;
    };
    const Case cases[] = {
        {"Ctrl+C with Control let go first", 3, 'c', 3},
        {"Ctrl+V with Control and Shift let go first", 22, 'V', 22},
        {"a capital with Shift let go first", 'A', 'a', 'A'},
        {"a small letter with Shift pressed meanwhile", 'a', 'A', 'a'},
        {"Control pressed while the letter is held", 'c', 3, 'c'},
        {"the same code", 'x', 'x', 'x'},
        {"no letter: as read", '1', '!', '!'},
        {"nothing held: as read", 'q', 'w', 'w'},
    };
    frame();
    for (const Case& c : cases) {
        app.log->clear();
        window.keyDown(c.pressed);
        window.keyUp(c.readAtRelease);
        EXPECT_EQ(app.log->back(), "keyReleased " + std::to_string(c.released)) << c.what;
    }
    // A released key is no longer held: a later release of the other case comes as read.
    app.log->clear();
    window.keyDown('A');
    window.keyUp('a');
    window.keyUp('a');
    EXPECT_EQ(*app.log, (Log{"keyPressed 65", "keyReleased 65", "keyReleased 97"}));
}

// However fast the keys come, each press reaches the application; a press of a key still held is
// the desktop's repeat and is dropped.
TEST_F(GlutWindowTest, EveryPressGoesThroughAndOnlyARepeatOfAHeldKeyIsDropped) {
    struct Step {
        char kind;  // 'd' key down, 'u' key up, 'D' special down, 'U' special up, 'l' focus lost, 'g' regained
        int key;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int presses;
    };
    const Case cases[] = {
        {"a doubled letter typed fast", {{'d', 'n'}, {'u', 'n'}, {'d', 'n'}, {'u', 'n'}}, 2},
        {"three quick Backspaces", {{'d', 8}, {'u', 8}, {'d', 8}, {'u', 8}, {'d', 8}, {'u', 8}}, 3},
        {"a second press before the first release came", {{'d', 'a'}, {'u', 'a'}, {'d', 'a'}, {'d', 'b'}, {'u', 'b'}, {'u', 'a'}}, 3},
        {"a held letter repeated by the desktop", {{'d', 'a'}, {'d', 'a'}, {'d', 'a'}, {'u', 'a'}}, 1},
        {"a held arrow repeated by the desktop", {{'D', 100}, {'D', 100}, {'U', 100}, {'D', 100}, {'U', 100}}, 2},
        {"a key let go while the focus was elsewhere", {{'d', 'a'}, {'l', 0}, {'g', 0}, {'d', 'a'}, {'u', 'a'}}, 2},
    };
    frame();
    for (const Case& c : cases) {
        app.log->clear();
        for (const Step& step : c.steps) {
            switch (step.kind) {
                case 'd': window.keyDown(static_cast<unsigned char>(step.key)); break;
                case 'u': window.keyUp(static_cast<unsigned char>(step.key)); break;
                case 'D': window.specialDown(step.key); break;
                case 'U': window.specialUp(step.key); break;
                case 'l': window.focusChanged(0); break;
                default: window.focusChanged(1); break;
            }
        }
        int presses = 0;
        for (const std::string& entry : *app.log) presses += entry.rfind("keyPressed", 0) == 0 ? 1 : 0;
        EXPECT_EQ(presses, c.presses) << c.what;
    }
}

// The device sets the game aside for the browser and tells the application itself. Without a
// window manager the window keeps its place and the focus: it rests until it goes and comes back,
// the focus comes back from elsewhere, or the player clicks or types in it.
TEST(GlutWindowStepAside, TheWindowTakesInputAgainOnceItComesBack) {
    struct Case {
        const char* what;
        void (*comeBack)(AppGlutWindow&, FakeGlutSystem&);
        const char* first;  // what the application hears right after it regained the focus
    };
    const Case cases[] = {
        {"a click", [](AppGlutWindow& w, FakeGlutSystem&) { w.button(0, 0, 5, 6); }, "pressed 5 6 0"},
        {"a key", [](AppGlutWindow& w, FakeGlutSystem&) { w.keyDown('k'); }, "keyPressed 107"},
        {"an arrow key", [](AppGlutWindow& w, FakeGlutSystem&) { w.specialDown(100); }, "keyPressed 356"},
        {"unmapped and mapped again",
         [](AppGlutWindow& w, FakeGlutSystem&) {
             w.visibility(0);
             w.visibility(1);
         },
         nullptr},
        {"the focus away and back",
         [](AppGlutWindow& w, FakeGlutSystem& s) {
             s.inputFocus = false;
             w.idle();
             s.inputFocus = true;
             w.idle();
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeGlutSystem system;
        AppGlutWindow window(&system);
        RecordingApp app;
        window.setupOpenGL(800, 600, 0);
        window.startApp(&app);
        window.idle();
        window.display();
        ASSERT_TRUE(window.isFocused());
        app.log->clear();
        static_cast<DeviceWindow&>(window).minimizeWindow();
        EXPECT_NE(std::find(system.calls.begin(), system.calls.end(), "iconify"), system.calls.end());
        const int updates = app.updates;
        for (int i = 0; i < 5; ++i) {
            window.idle();
            window.display();
        }
        EXPECT_EQ(app.updates, updates) << "the game went on while set aside";
        EXPECT_EQ(app.count("focusRegained"), 0);
        c.comeBack(window, system);
        ASSERT_FALSE(app.log->empty());
        EXPECT_EQ(app.log->front(), "focusRegained");
        if (c.first != nullptr) {
            ASSERT_GE(app.log->size(), 2u);
            EXPECT_EQ((*app.log)[1], c.first);
        }
        window.idle();
        window.display();
        EXPECT_GT(app.updates, updates) << "no frames after the return";
        EXPECT_EQ(app.count("focusRegained"), 1);
    }
}

TEST_F(GlutWindowTest, ReshapeKeepsTheSizeAndTellsTheApplication) {
    window.reshape(1024, 600);
    EXPECT_EQ(*app.log, (Log{"resized 1024 600"}));
    EXPECT_EQ(window.getWindowSize(), ofPoint(1024, 600));
}

TEST_F(GlutWindowTest, FullScreenAndBackRestoresSizeAndPosition) {
    frame();  // the pending window mode of the set-up is applied in the first frame
    system.calls.clear();
    system.position = ofPoint(120.0f, 80.0f);

    window.setFullscreen(true);
    EXPECT_EQ(window.getWindowMode(), 1);
    frame();
    EXPECT_EQ(system.calls, (std::vector<std::string>{"fullscreen"}));
    EXPECT_EQ(system.size, system.screen);

    system.calls.clear();
    window.toggleFullscreen();
    EXPECT_EQ(window.getWindowMode(), 0);
    frame();
    EXPECT_EQ(system.calls, (std::vector<std::string>{"reshape 800 600", "position 120 80"}));
    frame();  // applied once
    EXPECT_EQ(system.calls.size(), 2u);
}

TEST_F(GlutWindowTest, ModeSwitchesInGameModeChangeNothing) {
    FakeGlutSystem other;
    ofAppGlutWindow game(&other);
    game.setupOpenGL(800, 600, 2);
    EXPECT_EQ(other.gameModeString, "800x600:32@60");
    EXPECT_TRUE(other.contains("gameMode"));
    game.setFullscreen(false);
    game.toggleFullscreen();
    EXPECT_EQ(game.getWindowMode(), 2);
}

TEST_F(GlutWindowTest, CloseWhileFocusedReportsTheFocusLostAndEndsTheFrames) {
    frame();
    app.log->clear();
    window.close();
    EXPECT_EQ(*app.log, (Log{"focusLost"}));
    frame();
    EXPECT_EQ(app.log->size(), 1u);  // nothing updated or drawn after the close
    window.close();                  // GLUT's own shut-down calls it again
    EXPECT_EQ(app.count("focusLost"), 1);
}

TEST_F(GlutWindowTest, CloseWhileUnfocusedEndsAtOnce) {
    // Never focused, and focused once and then left: the close reports nothing and ends the frames.
    for (const bool focusedFirst : {false, true}) {
        FakeGlutSystem other;
        ofAppGlutWindow closing(&other);
        RecordingApp recorder;
        closing.setupOpenGL(800, 600, 0);
        closing.startApp(&recorder);
        other.inputFocus = focusedFirst;
        closing.idle();
        other.inputFocus = false;
        closing.idle();
        recorder.log->clear();
        closing.close();
        closing.idle();
        closing.display();
        EXPECT_TRUE(recorder.log->empty()) << focusedFirst;
    }
}

TEST_F(GlutWindowTest, LeavingTheLoopReportsNoFocusLossAtShutDown) {
    frame();
    app.log->clear();
    window.leaveMainLoop();
    EXPECT_TRUE(system.contains("leave"));
    window.close();
    frame();
    EXPECT_TRUE(app.log->empty());
}

TEST_F(GlutWindowTest, FrameObserverSeesEachFrameAfterItWasDrawn) {
    std::vector<int> frames;
    window.setFrameObserver([&](int n) {
        frames.push_back(n);
        EXPECT_EQ(app.draws, n);
    });
    frame();
    frame();
    EXPECT_EQ(frames, (std::vector<int>{1, 2}));
}

TEST(GlutWindowRunner, KitCallsReachTheCurrentWindow) {
    FakeGlutSystem system;
    {
        ofAppGlutWindow window(&system);
        ofSetupOpenGL(&window, 800, 600, 0);
        EXPECT_EQ(ofGetWindowPtr(), &window);
        ofSetFrameRate(60.0f);
        EXPECT_EQ(window.getMillisPerFrame(), 16);
        ofSetFullscreen(true);
        EXPECT_EQ(window.getWindowMode(), 1);
        ofToggleFullscreen();
        EXPECT_EQ(window.getWindowMode(), 0);
        terminateApp();
        EXPECT_TRUE(system.contains("leave"));
    }
    EXPECT_EQ(ofGetWindowPtr(), nullptr);  // a destroyed window is forgotten
}

TEST(GlutWindowRunner, RunAppDeletesTheApplicationAfterTheLoop) {
    FakeGlutSystem system;
    ofAppGlutWindow window(&system);
    ofSetupOpenGL(&window, 800, 600, 0);
    Log log;
    ofRunApp(new RecordingApp(&log));
    EXPECT_EQ(log, (Log{"setup", "update", "exit", "destroyed"}));
    EXPECT_EQ(ofGetAppPtr(), nullptr);
    ofSetupOpenGL(nullptr, 0, 0, 0);
}

}  // namespace
