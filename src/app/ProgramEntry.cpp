#include "app/ProgramEntry.h"

// clang-format off
#include <GL/glew.h>
// clang-format on
#include <FreeImage.h>
#include <X11/Xlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/AppGlutWindow.h"
#include "app/DataFolder.h"
#include "app/LinuxZAApp.h"
#include "graphics/ScreenScaler.h"
#include "kit/ofAppRunner.h"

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
        const float shrunk = sw * 0.8999999761581421f;
        height = static_cast<float>(768.0 * static_cast<double>(shrunk) / static_cast<double>(width));
        width = shrunk;
    }
}

bool readScreenSize(uint32_t& width, uint32_t& height) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const int screen = DefaultScreen(display);
    width = static_cast<uint32_t>(DisplayWidth(display, screen));
    height = static_cast<uint32_t>(DisplayHeight(display, screen));
    XCloseDisplay(display);
    return true;
}

ProgramTestHooks ProgramTestHooks::fromEnvironment() {
    ProgramTestHooks hooks;
    if (const char* frames = std::getenv("ZENTRI_TEST_FRAMES")) hooks.frameLimit = std::atoi(frames);
    if (const char* path = std::getenv("ZENTRI_TEST_SCREENSHOT")) hooks.screenshotPath = path;
    return hooks;
}

bool saveFrameAsPng(int width, int height, const std::string& path) {
    if (width <= 0 || height <= 0) return false;
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up, as FreeImage keeps them.
    FIBITMAP* bitmap =
        FreeImage_ConvertFromRawBits(pixels.data(), width, height, width * 4, 32, FI_RGBA_RED_MASK,
                                     FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, FALSE);
    if (!bitmap) return false;
    const bool saved = FreeImage_Save(FIF_PNG, bitmap, path.c_str(), PNG_DEFAULT) != 0;
    FreeImage_Unload(bitmap);
    return saved;
}

int processThreadCount() {
    std::error_code ec;
    int count = 0;
    for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end;
         it.increment(ec)) {
        ++count;
    }
    return count;
}

int runProgram() {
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
    if (base != current) std::filesystem::current_path(base, ec);

    StartupSettings settings;
    AppGlutWindow window;
    auto* app = new LinuxZAApp();
    chooseWindowSize(screenWidth, screenHeight, settings.width, settings.height);
    settings.windowMode = 0;
    const int width = static_cast<int>(settings.width);
    const int height = static_cast<int>(settings.height);
    ofSetupOpenGL(&window, width, height, settings.windowMode);
    window.setSettings(app->core().getConfig());
    app->windowWidth = width;
    app->windowHeight = height;
    announceScreenSize(ScreenScaler::instance(), width, height);
    app->gameType = 4;

    const ProgramTestHooks hooks = ProgramTestHooks::fromEnvironment();
    if (hooks.active()) {
        window.setFrameObserver([&window, &hooks](int frame) {
            if (frame == hooks.screenshotFrame() && !hooks.screenshotPath.empty()) {
                const ofPoint size = window.getWindowSize();
                if (!saveFrameAsPng(static_cast<int>(size.x), static_cast<int>(size.y),
                                    hooks.screenshotPath)) {
                    std::fprintf(stderr, "screenshot not written: %s\n", hooks.screenshotPath.c_str());
                }
            }
            if (hooks.frameLimit > 0 && frame >= hooks.frameLimit) window.leaveMainLoop();
        });
    }

    ofRunApp(app);

    if (hooks.active()) {
        std::printf("threads at exit: %d\n", processThreadCount());
        std::fflush(stdout);
    }
    return 0;
}
