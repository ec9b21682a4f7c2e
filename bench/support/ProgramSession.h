#pragma once
// The real Application on the bundled data (read from the source folder, ZENTRI_SOURCE_DIR) in a
// 1366 x 768 window on Mesa's software renderer: a session with a fresh per-user folder playing the
// main game, its frames (update and draw) timed, and the GL draws counted. Run the programs that use
// it with scripts/with-xvfb.
#include <GL/glew.h>
// GLEW must come before the other OpenGL headers.
#include <GL/freeglut.h>
#include <time.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ForwardingGl.h"
#include "app/Application.h"
#include "app/LinuxZAApp.h"
#include "foundation/CommandDispatcher.h"
#include "game/Game.h"
#include "game/GameFlow.h"
#include "graphics/ScreenScaler.h"
#include "kit/GlBackend.h"
#include "kit/QuadBatch.h"
#include "kit/ofGraphics.h"
#include "platform/Device.h"

namespace bench_program {

namespace fs = std::filesystem;

inline constexpr int kWidth = 1366;
inline constexpr int kHeight = 768;

inline double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

inline double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A line of /proc/self/status ("VmRSS", "VmHWM") in megabytes.
inline double statusMb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::stod(line.substr(prefix.size())) / 1024.0;
    }
    return 0.0;
}

// The OpenGL backend with its draws counted.
class CountingGl final : public ForwardingGl {
  public:
    CountingGl() : ForwardingGl(ofGetGlBackend()) { previous = ofSetGlBackend(this); }
    ~CountingGl() override { ofSetGlBackend(previous == this ? nullptr : previous); }

    long draws = 0;

    void drawArrays(GLenum mode, GLint first, GLsizei count) override {
        ++draws;
        ForwardingGl::drawArrays(mode, first, count);
    }

  private:
    GlBackend* previous = nullptr;
};

inline void ensureWindow() {
    static bool made = false;
    if (made) return;
    made = true;
    int argc = 1;
    char name[] = "zentri_bench";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitContextVersion(2, 1);
    glutInitContextProfile(GLUT_COMPATIBILITY_PROFILE);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
    glutInitWindowSize(kWidth, kHeight);
    glutCreateWindow(name);
    glewInit();
    ScreenScaler::instance().screenWidth = kWidth;
    ScreenScaler::instance().screenHeight = kHeight;
    ScreenScaler::instance().contentScale = 1.0f;
    fs::current_path(ZENTRI_SOURCE_DIR);
}

struct FrameCost {
    double wallMs = 0.0;
    double cpuMs = 0.0;
};

// The frames of a run added up; report writes the per-frame figures (with the draws counted).
struct FrameTally {
    double wallMs = 0.0;
    double cpuMs = 0.0;
    double longestMs = 0.0;
    long frames = 0;

    void add(const FrameCost& cost) {
        wallMs += cost.wallMs;
        cpuMs += cost.cpuMs;
        longestMs = std::max(longestMs, cost.wallMs);
        ++frames;
    }
    void report(benchmark::State& state, const CountingGl& counting) const {
        const double n = static_cast<double>(frames);
        state.counters["main_thread_cpu_ms_per_frame"] = cpuMs / n;
        state.counters["wall_ms_per_frame"] = wallMs / n;
        state.counters["draw_calls_per_frame"] = static_cast<double>(counting.draws) / n;
    }
};

// The program on the bundled data with a fresh per-user folder, playing the main game.
class ProgramSession {
  public:
    explicit ProgramSession(const std::string& name) {
        ensureWindow();
        user = fs::temp_directory_path() / ("zentri-bench-" + name + "-" + std::to_string(getpid()));
        fs::remove_all(user);
        fs::create_directories(user);
        auto core = std::make_unique<Application>();
        app = core.get();
        program = std::make_unique<LinuxZAApp>(std::move(core));
        program->createDevice();
        // A player who has given a name: the first start's name box stays out of the measured frames.
        fs::create_directories(user / "Bench");
        if (gDevice == nullptr ||
            !gDevice->saveFile((user / "profile.json").string(),
                               R"({ "active" : "Bench", "users" : [ "default", "Bench" ] })"))
            return;
        app->setResourceRoot("data/");
        app->setUserFolder(user.string());
        app->setup();
        if (!app->startProblem().empty()) return;
        app->startGame();
        if (!reach("MainMenu")) return;
        CommandDispatcher::instance()->send(Command("play_episode", {"main_game"}, ""));
        frames(30);
        started = currentGame() != nullptr;
    }
    virtual ~ProgramSession() {
        program.reset();
        std::error_code error;
        fs::remove_all(user, error);
    }

    Game* currentGame() const { return app->getGameFlowRef().currentGame(); }

    FrameCost frame() {
        const double wall = nowMs();
        const double cpu = threadCpuMs();
        double dt = 16.0;
        app->update(dt);
        draw();
        return {nowMs() - wall, threadCpuMs() - cpu};
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void draw() {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ofSetupScreen(kWidth, kHeight);
        app->draw();
        flushQuadBatch();
        glFinish();
    }
    bool reach(const std::string& name, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (app->getNavigation().currentName() == name && !app->getNavigation().isBusy()) return true;
            frames(1);
        }
        return false;
    }
    fs::path user;
    std::unique_ptr<LinuxZAApp> program;
    Application* app = nullptr;
    bool started = false;
};

}  // namespace bench_program
