#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The start-up settings that the entry routine keeps for the whole run.
struct StartupSettings {
    float width = 1024.0f;
    float height = 768.0f;
    // 0 window, 1 full screen, 2 game mode; the program always starts with 0.
    int32_t windowMode = 0;
};

// The window size for a primary screen of that many pixels: 1366 x 768 on wide screens, 1024 x 768
// on others, shrunk to nine tenths of the screen's width when the screen is smaller. A screen
// whose size is unknown (zero) gets 1024 x 768.
void chooseWindowSize(uint32_t screenWidth, uint32_t screenHeight, float& width, float& height);
// The primary screen's size in pixels; false when no X11 display can be opened.
bool readScreenSize(uint32_t& width, uint32_t& height);

// Hooks for tests of the whole program, read from the environment:
// ZENTRI_TEST_FRAMES=n ends the program after frame n; ZENTRI_TEST_SCREENSHOT=file writes frame n
// (10 without a limit) as a PNG file. With either set, the number of threads left after the
// shut-down is printed as "threads at exit: n".
// Switches for tests that run the real program, read from the environment:
//   ZENTRI_TEST_FRAMES=n        leave after frame n (a whole number above 0)
//   ZENTRI_TEST_SCREENSHOT=f    write frame 10 (or frame n) to the PNG file f
//   ZENTRI_TEST_SHOTS=n:f,...   write frame n to the PNG file f, for each pair
//   ZENTRI_TEST_AFTER_SPLASH=n  leave n frames after the splash has gone, printing when the first
//                               screen's first frame came and the CPU per frame on that screen
//   ZENTRI_TEST_WINDOW=WxH      open the window W x H pixels instead of the size chosen for the screen
//                               (full screen still covers the whole screen)
//   ZENTRI_TEST_CONTROL=d       every 6 frames write d/state.txt (what the screen shows, see
//                               app/ScreenState.h); when d/shot appears, write the next frame to
//                               the PNG file it names, then remove d/shot
// With any of them set, focus changes and the thread count at exit are printed on standard output.
// A value that cannot be read is reported on standard error and ignored.
struct ProgramTestHooks {
    int frameLimit = 0;
    std::string screenshotPath;
    std::vector<std::pair<int, std::string>> shots;
    int framesAfterSplash = 0;
    int windowWidth = 0;  // 0: the size chosen for the screen
    int windowHeight = 0;
    std::string controlFolder;

    bool active() const {
        return frameLimit > 0 || !screenshotPath.empty() || !shots.empty() || framesAfterSplash > 0 ||
               !controlFolder.empty();
    }
    int screenshotFrame() const { return frameLimit > 0 ? frameLimit : 10; }
    static ProgramTestHooks fromEnvironment();
    // The same from given texts (null: not set); complaints go to errors.
    static ProgramTestHooks fromTexts(const char* frames, const char* screenshot, const char* shots,
                                      std::string& errors, const char* afterSplash = nullptr,
                                      const char* window = nullptr, const char* control = nullptr);
};

// Writes the back buffer (the frame just drawn) as a PNG file; false when it could not be written.
bool saveFrameAsPng(int width, int height, const std::string& path);
// The number of threads of this process.
int processThreadCount();

// The whole program: opens the window sized to the screen, runs the game and ends cleanly.
// Answers the process's exit code; without a display it reports that and answers 1.
int runProgram();
