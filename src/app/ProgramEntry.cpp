/*
 * Starts the Linux program and carries it through to its exit status. The start first reads the
 * X11 screen size, finds the data folder and locks the per-user folder, and it can end at each of
 * these steps with a message before any window exists. It then picks a window size, sets up the
 * window and the application, and hands control to the main loop. Hooks read from environment
 * variables can fix the window size, and a frame observer then prints timings, writes screenshots
 * and ends the loop after a given number of frames.
 */
#include "app/ProgramEntry.h"

// clang-format off
#include <GL/glew.h>
// clang-format on
// Before X11's names.
#include "app/Application.h"
#include "graphics/ImageManager.h"

#include <FreeImage.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "app/AppGlutWindow.h"
#include "app/DataFolder.h"
#include "app/LinuxZAApp.h"
#include "app/ScreenState.h"
#include "foundation/OnlineSettings.h"
#include "foundation/StringUtils.h"
#include "graphics/ScreenScaler.h"
#include "kit/ofAppRunner.h"
#include "kit/ofUtils.h"
#include "platform/FileAccess.h"
#include "platform/linux/LinuxDevice.h"
#include "platform/linux/UserFolderLock.h"

void chooseWindowSize(uint32_t screenWidth, uint32_t screenHeight, float& width, float& height) {
    if (screenWidth == 0 || screenHeight == 0) {
        width = 1024.0f;
        height = 768.0f;
        return;
    }
    const float sw = static_cast<float>(screenWidth);
    const float sh = static_cast<float>(screenHeight);
    const float ratio = sw / sh;
    const float d1 = std::fabs(ratio - 1.7786458730697632f);
    const float d2 = std::fabs(ratio - 1.3333333730697632f);
    width = d1 < d2 ? 1366.0f : 1024.0f;
    height = 768.0f;
    if (sw < width || sh < 768.0f) {
        // Nine tenths of the screen's width, with the height following in proportion to keep the
        // chosen shape: 1280x720 first picks 1366, then becomes 1152 by about 647.7.
        const float shrunk = sw * 0.8999999761581421f;
        height = static_cast<float>(768.0 * static_cast<double>(shrunk) / static_cast<double>(width));
        width = shrunk;
    }
}

// Opens a display connection of its own, to the display that DISPLAY names, and closes it before
// returning. On failure both outputs keep their values. The size is that of the whole X screen,
// which can span several monitors: two of 1920x1080 side by side may report 3840x1080.
bool readScreenSize(uint32_t& width, uint32_t& height) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const int screen = DefaultScreen(display);
    width = static_cast<uint32_t>(DisplayWidth(display, screen));
    height = static_cast<uint32_t>(DisplayHeight(display, screen));
    XCloseDisplay(display);
    return true;
}

namespace {

// A whole number above 0, or 0 when the text is not one.
int positiveNumber(const std::string& text) {
    bool ok = false;
    // Blank text, "0" and "-5" all give 0, which the callers treat as not a usable number.
    const int32_t value = parseInt(trimString(text), ok);
    return ok && value > 0 && !trimString(text).empty() ? value : 0;
}

}  // namespace

// Null means the variable is not set and leaves the hook at its default; a text that is set but
// unusable adds a line to errors. One bad text does not stop the others from being read.
ProgramTestHooks ProgramTestHooks::fromTexts(const char* frames, const char* screenshot, const char* shots,
                                             std::string& errors, const char* afterSplash, const char* window,
                                             const char* control) {
    ProgramTestHooks hooks;
    if (control != nullptr) {
        hooks.controlFolder = control;
        if (hooks.controlFolder.empty()) errors += "ZENTRI_TEST_CONTROL names no folder\n";
    }
    if (window != nullptr) {
        const std::string size = window;
        const size_t x = size.find('x');
        // "800x600" splits at index 3 into 800 and 600. Without an 'x' both become 0, and the size
        // is taken only when both halves are good, so a half-set size cannot occur.
        const int w = x == std::string::npos ? 0 : positiveNumber(size.substr(0, x));
        const int h = x == std::string::npos ? 0 : positiveNumber(size.substr(x + 1));
        if (w == 0 || h == 0) {
            errors += "ZENTRI_TEST_WINDOW must be a size WxH, not \"" + size + "\"\n";
        } else {
            hooks.windowWidth = w;
            hooks.windowHeight = h;
        }
    }
    if (afterSplash != nullptr) {
        hooks.framesAfterSplash = positiveNumber(afterSplash);
        if (hooks.framesAfterSplash == 0)
            errors += std::string("ZENTRI_TEST_AFTER_SPLASH must be a whole number above 0, not \"") + afterSplash +
                      "\"\n";
    }
    if (frames != nullptr) {
        hooks.frameLimit = positiveNumber(frames);
        if (hooks.frameLimit == 0)
            errors += std::string("ZENTRI_TEST_FRAMES must be a whole number above 0, not \"") + frames + "\"\n";
    }
    if (screenshot != nullptr) {
        hooks.screenshotPath = screenshot;
        if (hooks.screenshotPath.empty()) errors += "ZENTRI_TEST_SCREENSHOT names no file\n";
    }
    if (shots != nullptr) {
        std::vector<std::string> pairs;
        splitString(pairs, shots, ",", true);
        for (const std::string& pair : pairs) {
            // "1:a.png,30:b.png" gives frame 1 with a.png and frame 30 with b.png. The first colon
            // separates, so a file name may hold further colons, but a comma would start a new
            // entry.
            const size_t colon = pair.find(':');
            const int frame = colon == std::string::npos ? 0 : positiveNumber(pair.substr(0, colon));
            const std::string file = colon == std::string::npos ? std::string() : pair.substr(colon + 1);
            if (frame == 0 || file.empty()) {
                errors += "ZENTRI_TEST_SHOTS entries are frame:file, not \"" + pair + "\"\n";
                // Only this entry is dropped; the good ones around it stay.
                continue;
            }
            hooks.shots.emplace_back(frame, file);
        }
    }
    return hooks;
}

ProgramTestHooks ProgramTestHooks::fromEnvironment() {
    std::string errors;
    ProgramTestHooks hooks = fromTexts(std::getenv("ZENTRI_TEST_FRAMES"), std::getenv("ZENTRI_TEST_SCREENSHOT"),
                                       std::getenv("ZENTRI_TEST_SHOTS"), errors, std::getenv("ZENTRI_TEST_AFTER_SPLASH"),
                                       std::getenv("ZENTRI_TEST_WINDOW"),
                                       std::getenv("ZENTRI_TEST_CONTROL"));
    // Bad settings are reported but do not end the program; it runs with the hooks that could be
    // read.
    if (!errors.empty()) std::fputs(errors.c_str(), stderr);
    return hooks;
}

// Needs the window's GL context to be current and the frame still in the back buffer, since the
// buffer's contents are undefined after a swap.
bool saveFrameAsPng(int width, int height, const std::string& path) {
    if (width <= 0 || height <= 0) return false;
    // Four bytes for each pixel, multiplied as size_t so that a large size does not overflow int;
    // 1366x768 takes 4196352 bytes.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u);
    // Rows of four-byte pixels are already multiples of 4, so GL adds no padding and the row
    // length of width * 4 given to FreeImage below is exact.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    // The window shows colour only; what blending left in the alpha channel is not part of the picture.
    for (size_t alpha = 3; alpha < pixels.size(); alpha += 4) pixels[alpha] = 0xFF;
    // GL rows run bottom-up, as FreeImage keeps them.
    FIBITMAP* bitmap =
        FreeImage_ConvertFromRawBits(pixels.data(), width, height, width * 4, 32, FI_RGBA_RED_MASK,
                                     FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, FALSE);
    if (!bitmap) return false;
    // The format is stated rather than taken from the file name, so a path ending in ".part" is
    // written as PNG too.
    const bool saved = FreeImage_Save(FIF_PNG, bitmap, path.c_str(), PNG_DEFAULT) != 0;
    FreeImage_Unload(bitmap);
    return saved;
}

// Linux lists one entry here for each thread of the process, the main thread included; 0 means the
// folder could not be read.
int processThreadCount() {
    std::error_code ec;
    int count = 0;
    for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end;
         it.increment(ec)) {
        ++count;
    }
    return count;
}

namespace {

double cpuMs(clockid_t clock) {
    // Zeroed first, so a clock that cannot be read gives 0 ms. 1 s and 500000000 ns give 1500 ms.
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

}  // namespace

// Returns 1 when there is no display or no data folder, 0 when another copy holds the user folder,
// and the application's exit status otherwise. The lock comes before the application is created,
// so a second start ends without having touched the saves.
int runProgram() {
    const auto started = std::chrono::steady_clock::now();
    uint32_t screenWidth = 0;
    uint32_t screenHeight = 0;
    if (!readScreenSize(screenWidth, screenHeight)) {
        const char* name = std::getenv("DISPLAY");
        std::fprintf(stderr,
                     "Zentri Alto needs a graphical desktop: the X11 display \"%s\" cannot be opened "
                     "(is DISPLAY set?).\n",
                     name ? name : "");
        return 1;
    }

    // The data folder may lie beside an installed or copied program rather than in the current folder.
    std::error_code ec;
    const std::string current = std::filesystem::current_path(ec).string();
    const std::string base = findDataBase(current, currentProgramPath());
    if (base.empty()) {
        std::fprintf(stderr, "Zentri Alto cannot find its data folder (a folder \"data\" holding \"aspect\"). Looked in:\n");
        for (const std::string& folder : dataBaseCandidates(current, currentProgramPath()))
            std::fprintf(stderr, "  %s\n", folder.c_str());
        return 1;
    }
    // From here on relative paths resolve against the folder that holds the data, wherever the
    // program was started.
    if (base != current) std::filesystem::current_path(base, ec);

    // One running copy per per-user folder, held until this process ends: a second start would
    // write the same saves.
    UserFolderLock folderLock;
    const std::string userFolder = LinuxDevice::findUserFolder(SteamDevice::kGameId);
    switch (folderLock.acquire(userFolder)) {
        case UserFolderLock::Result::HeldElsewhere:
            std::fprintf(stderr,
                         "Zentri Alto is running already for this user (its progress folder %s is in use); "
                         "this start ends and leaves the progress alone.\n",
                         userFolder.c_str());
            return 0;
        // The run goes on without the lock. Another copy may then be writing, so neither the
        // copying of progress nor the removal of temporary files below is done in this case.
        case UserFolderLock::Result::Unavailable:
            std::fprintf(
                stderr,
                "Zentri Alto cannot lock its progress folder %s; a second copy would not be noticed.\n",
                userFolder.c_str());
            break;
        case UserFolderLock::Result::Acquired:
            // A per-user folder that can be read but not written: this run starts from a copy of
            // its progress, and what it writes stays in the fallback.
            if (userFolder == LinuxDevice::fallbackUserFolder() &&
                !LinuxDevice::startFallbackFrom(LinuxDevice::preferredUserFolder(SteamDevice::kGameId)))
                std::fprintf(stderr, "Zentri Alto could not copy its progress into %s.\n", userFolder.c_str());
            // No other copy writes here: what an interrupted save left half-written goes.
            if (const size_t removed = fileaccess::removeLeftoverTemporaries(userFolder))
                ofLog(OF_LOG_WARNING, "removed %zu temporary files of interrupted saves", removed);
            break;
    }

    StartupSettings settings;
    AppGlutWindow window;
    auto* app = new LinuxZAApp();
    app->core().setOnlineSettings(OnlineSettings::load());
    const ProgramTestHooks hooks = ProgramTestHooks::fromEnvironment();
    chooseWindowSize(screenWidth, screenHeight, settings.width, settings.height);
    // Applied after the normal choice so that it wins. The flag is cleared along with it, and both
    // numbers are above 0 because the hook sets them together.
    if (hooks.windowWidth > 0) {
        app->choosesForScreen = false;
        settings.width = static_cast<float>(hooks.windowWidth);
        settings.height = static_cast<float>(hooks.windowHeight);
    }
    settings.windowMode = 0;
    // The cast drops the fraction, so the 647.7 computed for a 1280x720 screen becomes a height of
    // 647.
    const int width = static_cast<int>(settings.width);
    const int height = static_cast<int>(settings.height);
    // The name desktops group the window under and find its .desktop file by.
    window.setWindowClass("zentri-alto");
    ofSetupOpenGL(&window, width, height, settings.windowMode);
    window.setSettings(app->core().getConfig());
    app->windowWidth = width;
    app->windowHeight = height;
    announceScreenSize(ScreenScaler::instance(), width, height);
    app->gameType = 4;

    // The time of the last frame, to tell at exit how long the program took to end after it.
    double lastFrameMs = 0.0;
    // Without active hooks no observer is installed and no timings are printed.
    if (hooks.active()) {
        window.setFocusTrace(true);
        // The values set in the capture list live on from frame to frame, as the lambda is
        // mutable. Those captured by reference are locals of runProgram, which stay alive through
        // ofRunApp. splashEnd is 0 while the splash shows and afterwards holds the number of the
        // first frame without it.
        window.setFrameObserver([&window, &hooks, &lastFrameMs, app, started, splashEnd = 0, splashDrawn = 0, splashPartial = 0, screenCpu = 0.0, mainCpu = 0.0,
                                   lastFrameAt = 0.0, longestBeforeScreen = 0.0, longestAfterFirstFrames = 0.0, startSeen = false, lastThreadCpu = 0.0, busiestBeforeScreen = 0.0, busiestOnScreen = 0.0, busiestScreen = std::string(),
                                   intervals = std::vector<double>()](int frame) mutable {
            const auto sinceStart = [&started] {
                return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            };
            const double now = sinceStart();
            lastFrameMs = now;
            // Frame 1 has no frame before it, so its distance from the program's start is not
            // counted as a frame time.
            if (frame > 1 && splashEnd == 0) longestBeforeScreen = std::max(longestBeforeScreen, now - lastFrameAt);
            // The window's first frames set up its drawing (the renderer compiles as it goes).
            if (frame > 3 && splashEnd == 0) longestAfterFirstFrames = std::max(longestAfterFirstFrames, now - lastFrameAt);
            // splashEnd is set further down in this same call, so the first interval belongs to
            // the frame after it. If the splash ends at frame 40, frames 41 to 140 give 100
            // intervals.
            if (splashEnd > 0) intervals.push_back(now - lastFrameAt);
            lastFrameAt = now;
            // The main thread's own work in the frame, apart from the time others took the processor.
            const double threadCpu = cpuMs(CLOCK_THREAD_CPUTIME_ID);
            double& busiest = splashEnd == 0 ? busiestBeforeScreen : busiestOnScreen;
            // The first frame is left out because its difference from 0 would hold all the
            // start-up work of the thread.
            if (frame > 1 && threadCpu - lastThreadCpu > busiest) {
                busiest = threadCpu - lastThreadCpu;
                auto* core = dynamic_cast<Application*>(&app->core());
                // The name is noted at the moment the record is set, since another screen may be
                // showing by the time of the report.
                if (splashEnd > 0 && core != nullptr) busiestScreen = core->getNavigation().currentName();
            }
            lastThreadCpu = threadCpu;
            if (frame == 1) {
                std::printf("first frame: %.1f ms\n", sinceStart());
                auto* core = dynamic_cast<Application*>(&app->core());
                if (core != nullptr && core->getImageManager() != nullptr)
                    std::printf("image set: %s\n", core->getImageManager()->getResolutionInfo(0).folder.c_str());
            }
            if (!startSeen) {
                // The cast can give null when the core is not an Application; the start time is
                // then simply not printed.
                auto* core = dynamic_cast<Application*>(&app->core());
                if (core != nullptr && core->hasStarted()) {
                    startSeen = true;
                    std::printf("game started: %.1f ms (frame %d)\n", sinceStart(), frame);
                }
            }
            if (splashEnd == 0 && !app->isSplashShowing()) {
                splashEnd = frame;
                // These counters and clocks are starting values; the report below subtracts them,
                // so it covers only the frames after the splash.
                splashDrawn = window.getDrawnFrameCount();
                splashPartial = window.getPartialFrameCount();
                screenCpu = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
                mainCpu = cpuMs(CLOCK_THREAD_CPUTIME_ID);
                std::printf("first screen frame: %.1f ms (frame %d)\n", sinceStart(), frame);
                std::printf("longest frame before the first screen: %.1f ms\n", longestBeforeScreen);
                std::printf("longest frame before the first screen after the first three: %.1f ms\n",
                            longestAfterFirstFrames);
                std::printf("busiest frame before the first screen: %.1f ms of main thread cpu\n", busiestBeforeScreen);
            }
            // An exact match makes the report appear once, on the frame that lies this many after
            // splashEnd: with 40 and 100, on frame 140.
            if (hooks.framesAfterSplash > 0 && splashEnd > 0 && frame - splashEnd == hooks.framesAfterSplash) {
                const double frames = static_cast<double>(hooks.framesAfterSplash);
                // Counts the processor time of all threads; the next figure is for the main thread
                // alone, so the difference is the work of the others.
                std::printf("screen cpu per frame: %.3f ms\n", (cpuMs(CLOCK_PROCESS_CPUTIME_ID) - screenCpu) / frames);
                std::printf("screen main thread cpu per frame: %.3f ms\n", (cpuMs(CLOCK_THREAD_CPUTIME_ID) - mainCpu) / frames);
                std::sort(intervals.begin(), intervals.end());
                // The intervals are sorted by now, so the last is the longest. With 100 of them
                // the p95 index is 95, the 96th smallest; with one it is 0, and it stays below the
                // size.
                if (!intervals.empty())
                    std::printf("screen frame interval: p95 %.1f ms, longest %.1f ms\n",
                                intervals[intervals.size() * 95 / 100], intervals.back());
                std::printf("busiest frame after the first screen: %.1f ms of main thread cpu (on %s)\n", busiestOnScreen,
                            busiestScreen.c_str());
                std::printf("screen frames drawn: %d of %d, %d of them in part\n",
                            window.getDrawnFrameCount() - splashDrawn, hooks.framesAfterSplash,
                            window.getPartialFrameCount() - splashPartial);
                window.leaveMainLoop();
            }
            // Output to a pipe or file is held back in blocks; flushing in each frame lets a
            // reader follow the lines as they come.
            std::fflush(stdout);
            auto shoot = [&window](const std::string& path) {
                // A frame that showed nothing new was not drawn: it is drawn for the picture.
                window.drawSkippedFrame();
                const ofPoint size = window.getWindowSize();
                if (!saveFrameAsPng(static_cast<int>(size.x), static_cast<int>(size.y), path))
                    std::fprintf(stderr, "screenshot not written: %s\n", path.c_str());
            };
            if (frame == hooks.screenshotFrame() && !hooks.screenshotPath.empty()) shoot(hooks.screenshotPath);
            for (const auto& [shotFrame, path] : hooks.shots)
                if (frame == shotFrame) shoot(path);
            if (!hooks.controlFolder.empty() && true) {
                // The control folder works by files: "shot" holds on its first line the path for a
                // picture, and "state.txt" is written from here.
                const std::filesystem::path folder = hooks.controlFolder;
                std::error_code ec;
                const std::filesystem::path request = folder / "shot";
                if (std::filesystem::exists(request, ec)) {
                    std::ifstream file(request);
                    std::string path;
                    std::getline(file, path);
                    file.close();
                    // The request is removed before the picture is taken, so it is served once and
                    // not again in the next frame. A request with an empty first line is dropped
                    // as well.
                    std::filesystem::remove(request, ec);
                    if (!path.empty()) {
                        // Whole or not at all: a reader may be waiting for the file.
                        shoot(path + ".part");
                        // The rename stays within one folder, so the final name appears in a
                        // single step. If the picture was not written there may be nothing to
                        // rename, and the error code keeps that from throwing.
                        std::filesystem::rename(path + ".part", path, ec);
                    }
                }
                // Written on frames 6, 12, 18 and so on rather than in each one.
                if (frame % 6 == 0 && !writeScreenState((folder / "state.txt").string(), app->isSplashShowing()))
                    std::fprintf(stderr, "screen state not written to %s\n", folder.c_str());
            }
            // Compared with >= so that the request to leave is repeated if frames still come after
            // the limit.
            if (hooks.frameLimit > 0 && frame >= hooks.frameLimit) window.leaveMainLoop();
        });
    }

    // Control returns here once the main loop has been left; until then the lock, the window and
    // the hooks above stay in scope.
    ofRunApp(app);

    if (hooks.active()) {
        const double endMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        // lastFrameMs is taken at the start of the observer's call, so the figure includes the
        // rest of that call, such as a screenshot, besides the shutdown itself.
        std::printf("ended after the last frame: %.1f ms\n", endMs - lastFrameMs);
        // The main thread counts too, so 1 means that no background thread is left.
        std::printf("threads at exit: %d\n", processThreadCount());
        std::fflush(stdout);
    }
    // Read only after the loop has ended, so a status set while the application ran is the one
    // returned.
    return SteamApp::exitStatus;
}
