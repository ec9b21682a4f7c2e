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

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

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
class CountingGl final : public GlBackend {
  public:
    CountingGl() : gl(ofGetGlBackend()) { previous = ofSetGlBackend(this); }
    ~CountingGl() override { ofSetGlBackend(previous == this ? nullptr : previous); }

    long draws = 0;

    void enable(GLenum cap) override { gl.enable(cap); }
    void disable(GLenum cap) override { gl.disable(cap); }
    void scissor(GLint x, GLint y, GLsizei w, GLsizei h) override { gl.scissor(x, y, w, h); }
    void flush() override { gl.flush(); }
    GLenum getError() override { return gl.getError(); }
    void color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) override { gl.color4f(r, g, b, a); }
    void blendFunc(GLenum s, GLenum d) override { gl.blendFunc(s, d); }
    void pushAttrib(GLbitfield mask) override { gl.pushAttrib(mask); }
    void popAttrib() override { gl.popAttrib(); }
    void matrixMode(GLenum mode) override { gl.matrixMode(mode); }
    void loadIdentity() override { gl.loadIdentity(); }
    void pushMatrix() override { gl.pushMatrix(); }
    void popMatrix() override { gl.popMatrix(); }
    void translatef(GLfloat x, GLfloat y, GLfloat z) override { gl.translatef(x, y, z); }
    void scalef(GLfloat x, GLfloat y, GLfloat z) override { gl.scalef(x, y, z); }
    void rotatef(GLfloat d, GLfloat x, GLfloat y, GLfloat z) override { gl.rotatef(d, x, y, z); }
    void multMatrixf(const GLfloat* m) override { gl.multMatrixf(m); }
    void ortho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) override {
        gl.ortho(l, r, b, t, n, f);
    }
    void viewport(GLint x, GLint y, GLsizei w, GLsizei h) override { gl.viewport(x, y, w, h); }
    GLuint genTexture() override { return gl.genTexture(); }
    void deleteTexture(GLuint name) override { gl.deleteTexture(name); }
    GLboolean isTexture(GLuint name) override { return gl.isTexture(name); }
    void bindTexture(GLenum target, GLuint name) override { gl.bindTexture(target, name); }
    void texParameteri(GLenum t, GLenum n, GLint v) override { gl.texParameteri(t, n, v); }
    void texEnvi(GLenum t, GLenum n, GLint v) override { gl.texEnvi(t, n, v); }
    void pixelStorei(GLenum n, GLint v) override { gl.pixelStorei(n, v); }
    void texImage2D(GLenum t, GLint i, GLsizei w, GLsizei h, GLenum f, GLenum ty, const void* d) override {
        gl.texImage2D(t, i, w, h, f, ty, d);
    }
    void texSubImage2D(GLenum t, GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum ty,
                       const void* d) override {
        gl.texSubImage2D(t, x, y, w, h, f, ty, d);
    }
    void enableClientState(GLenum a) override { gl.enableClientState(a); }
    void disableClientState(GLenum a) override { gl.disableClientState(a); }
    void vertexPointer(GLint s, GLenum t, GLsizei st, const void* p) override {
        gl.vertexPointer(s, t, st, p);
    }
    void texCoordPointer(GLint s, GLenum t, GLsizei st, const void* p) override {
        gl.texCoordPointer(s, t, st, p);
    }
    void colorPointer(GLint s, GLenum t, GLsizei st, const void* p) override { gl.colorPointer(s, t, st, p); }
    void drawArrays(GLenum mode, GLint first, GLsizei count) override {
        ++draws;
        gl.drawArrays(mode, first, count);
    }

  private:
    GlBackend& gl;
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
