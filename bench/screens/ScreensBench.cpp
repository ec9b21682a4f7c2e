// The landscape game of the real Application on the bundled data, drawn in a 1366 x 768 window on
// Mesa's software renderer:
// - BM_LandscapeGroups: the groups screen with the current game's elements opened before it shows
//   (up to 140; the sample game holds fewer, and its last element stays closed, else the game would
//   end) and its two largest groups open in the panes: main-thread CPU and wall time per frame
//   (update and draw), draw calls per frame, resident memory;
// - BM_ReactionDropToResult: the first pair of the game dragged from the left pane onto the right
//   one, from the drop to the first frame of the result screen: the frames on the way, the longest
//   of them (update and draw) and the drop's own frame; drop_frame_with_1000_save_ms is that frame
//   with the small game's save replaced by the save of a game of 1,000 opened elements;
// - BM_ShopScreen: the shop screen of the bundled data, each of its items choosing its state button
//   every frame: main-thread CPU and wall time per frame (update and draw), draw calls per frame;
// - BM_GameSave: the main thread's cost of a save of a game of 1,000 opened elements through the
//   program's device, and the part of it that makes the save's text.
// Run: scripts/with-xvfb build/release/bench/bench_screens
#include <GL/glew.h>
// GLEW must come before the other OpenGL headers.
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/LinuxZAApp.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/EventDispatcher.h"
#include "game/Game.h"
#include "game/GameFlow.h"
#include "game/GameServices.h"
#include "game/LogicEpisode.h"
#include "graphics/ScreenScaler.h"
#include "kit/GlBackend.h"
#include "kit/QuadBatch.h"
#include "kit/ofGraphics.h"
#include "platform/Device.h"
#include "platform/FileAccess.h"
#include "screens/landscape/GroupLandscapeGameWidget.h"
#include "screens/landscape/GroupLandscapeWidgetElements.h"
#include "screens/landscape/LayoutGroupsLandscape.h"
#include "screens/widgets/ElementImage.h"
#include "shop/ShopItem.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1366;
constexpr int kHeight = 768;
constexpr size_t kOpenedOnScreen = 140;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A line of /proc/self/status ("VmRSS", "VmHWM") in megabytes.
double statusMb(const char* key) {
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

void ensureWindow() {
    static bool made = false;
    if (made) return;
    made = true;
    int argc = 1;
    char name[] = "bench_screens";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitContextVersion(2, 1);
    glutInitContextProfile(GLUT_COMPATIBILITY_PROFILE);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
    glutInitWindowSize(kWidth, kHeight);
    glutCreateWindow("bench_screens");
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
class Session {
  public:
    explicit Session(const std::string& name) {
        ensureWindow();
        user = fs::temp_directory_path() / ("zentri-bench-screens-" + name + "-" + std::to_string(getpid()));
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
    ~Session() {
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
    // Into the game's groups screen; screens the game's actions put first are closed on the way.
    bool showGroups() {
        CommandDispatcher::instance()->send(Command("game_layout", {}, ""));
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (reach("Groups", 120)) return screen() != nullptr;
            CommandDispatcher::instance()->send(Command("back", {}, "cur_layout"));
        }
        return false;
    }
    LayoutGroupsLandscape* screen() const {
        return dynamic_cast<LayoutGroupsLandscape*>(app->getCurrentLayout());
    }
    void openGroup(const std::string& group, const std::string& side) {
        std::vector<std::string> texts{group, side};
        Event open("e_open_group", nullptr, &texts);
        EventDispatcher::instance()->dispatch(&open);
        frames(40);
    }
    ofPoint centreOf(int side, const std::string& element) const {
        BaseGroupLandscapeGameWidget* field = screen() != nullptr ? screen()->getGameWidget() : nullptr;
        BaseGroupLandscapeWidgetElements* pane = field != nullptr ? field->elementsPane(side) : nullptr;
        const BaseElementImage* image = pane != nullptr ? pane->findElementButton(element) : nullptr;
        if (image == nullptr) return {-1, -1};
        ofPoint p(image->getBounds().width / 2, image->getBounds().height / 2);
        for (const Widget* w = image; w != nullptr; w = w->getParent())
            p += ofPoint(w->getRect().x, w->getRect().y);
        return p;
    }

    fs::path user;
    std::unique_ptr<LinuxZAApp> program;
    Application* app = nullptr;
    bool started = false;
};

void BM_LandscapeGroups(benchmark::State& state) {
    Session session("groups");
    Game* game = session.currentGame();
    if (!session.started || game == nullptr || game->episode == nullptr) {
        state.SkipWithError("the main game did not start");
        return;
    }
    // Opened through the game as reactions open them; the last element stays closed, else the
    // game would end.
    const auto& table = game->episode->elements.elements;
    const size_t target = std::min(kOpenedOnScreen, table.size() - 1);
    std::map<std::string, int> perGroup;
    for (const auto& [name, info] : table) {
        if (game->openedMap.size() >= target) break;
        game->openElement(name, 0, false);
    }
    for (const auto& [name, element] : game->openedMap) ++perGroup[element->group];
    game->updateFinalFlags();
    game->save();
    if (!session.showGroups()) {
        state.SkipWithError("the groups screen did not show");
        return;
    }
    // The two largest groups, one in each pane.
    std::vector<std::pair<int, std::string>> groups;
    for (const auto& [group, count] : perGroup) groups.emplace_back(-count, group);
    std::sort(groups.begin(), groups.end());
    session.openGroup(groups.at(0).second, "left");
    session.openGroup(groups.size() > 1 ? groups[1].second : groups[0].second, "right");
    session.frames(60);

    CountingGl counting;
    double wall = 0.0;
    double cpu = 0.0;
    double longest = 0.0;
    long frames = 0;
    for (auto _ : state) {
        const FrameCost cost = session.frame();
        wall += cost.wallMs;
        cpu += cost.cpuMs;
        longest = std::max(longest, cost.wallMs);
        ++frames;
    }
    state.counters["opened"] = static_cast<double>(game->openedMap.size());
    state.counters["main_thread_cpu_ms_per_frame"] = cpu / static_cast<double>(frames);
    state.counters["wall_ms_per_frame"] = wall / static_cast<double>(frames);
    state.counters["longest_frame_ms"] = longest;
    state.counters["draw_calls_per_frame"] =
        static_cast<double>(counting.draws) / static_cast<double>(frames);
    state.counters["rss_mb"] = statusMb("VmRSS");
    state.counters["peak_rss_mb"] = statusMb("VmHWM");
}
BENCHMARK(BM_LandscapeGroups)->Iterations(600)->Unit(benchmark::kMillisecond);

void BM_ShopScreen(benchmark::State& state) {
    Session session("shop");
    if (!session.started) {
        state.SkipWithError("the main game did not start");
        return;
    }
    CommandDispatcher::instance()->send(Command("layout", {"Shop"}, ""));
    if (!session.reach("Shop")) {
        state.SkipWithError("the shop did not show");
        return;
    }
    session.frames(60);
    CountingGl counting;
    double wall = 0.0;
    double cpu = 0.0;
    long frames = 0;
    for (auto _ : state) {
        const FrameCost cost = session.frame();
        wall += cost.wallMs;
        cpu += cost.cpuMs;
        ++frames;
    }
    long items = 0;
    std::vector<const Widget*> open{session.app->getCurrentLayout()};
    while (!open.empty()) {
        const Widget* w = open.back();
        open.pop_back();
        if (dynamic_cast<const ShopItem*>(w) != nullptr) ++items;
        for (const Widget* child : w->getChildren()) open.push_back(child);
    }
    state.counters["items"] = static_cast<double>(items);
    state.counters["main_thread_cpu_ms_per_frame"] = cpu / static_cast<double>(frames);
    state.counters["wall_ms_per_frame"] = wall / static_cast<double>(frames);
    state.counters["draw_calls_per_frame"] = static_cast<double>(counting.draws) / static_cast<double>(frames);
}
BENCHMARK(BM_ShopScreen)->Iterations(600)->Unit(benchmark::kMillisecond);

// A game of 1,000 opened elements of a generated episode, saved to disk on the main thread.
struct BigGame {
    fs::path folder;
    std::unique_ptr<LogicEpisode> episode;
    std::unique_ptr<Game> game;
    DeviceSaveFileStore disk;

    BigGame() {
        folder = fs::temp_directory_path() / ("zentri-bench-save-" + std::to_string(getpid()));
        fs::create_directories(folder);
        std::string elements = "<Elements>\n";
        for (int i = 0; i < 1200; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "e%05d", i);
            elements += "<Element group=\"g" + std::to_string(i % 40) + "\">" + name + "</Element>\n";
        }
        elements += "</Elements>\n";
        std::string reactions = "<Reactions>\n";
        for (int i = 0; i + 2 < 1200; i += 3) {
            char a[16], b[16], r[16];
            std::snprintf(a, sizeof a, "e%05d", i);
            std::snprintf(b, sizeof b, "e%05d", i + 1);
            std::snprintf(r, sizeof r, "e%05d", i + 2);
            reactions += std::string("<Reaction e0=\"") + a + "\" e1=\"" + b + "\" r0=\"" + r + "\"/>\n";
        }
        reactions += "</Reactions>\n";
        fileaccess::replaceWhole((folder / "elements.xml").string(), elements);
        fileaccess::replaceWhole((folder / "reactions.xml").string(), reactions);
        fileaccess::replaceWhole((folder / "episode.xml").string(),
                                 "<Episode version=\"1\"><Elements>elements.xml</Elements><Reactions>"
                                 "reactions.xml</Reactions><Save>save.xml</Save><Start><Element>e00000"
                                 "</Element></Start></Episode>");
        episode = std::make_unique<LogicEpisode>("bench", [](const std::string& path, std::string& text) {
            return fileaccess::readWhole(path, text);
        });
        episode->load((folder / "episode.xml").string());
        game = std::make_unique<Game>();
        GameServices services;
        services.files = &disk;
        game->setServices(services);
        game->init(episode.get());
        game->saveFileName = (folder / "save.xml").string();
        game->reset(0);
        for (int i = 0; game->openedMap.size() < 1000 && i < 1200; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "e%05d", i);
            game->openElement(name, 0, false);
        }
    }
    ~BigGame() {
        game.reset();
        std::error_code error;
        fs::remove_all(folder, error);
    }
};

// Each run is a fresh program at the start of the main game: the first pair of it dragged from
// the left pane onto the right one; the drop and every frame until the result screen has drawn
// its first are timed.
void BM_ReactionDropToResult(benchmark::State& state) {
    double longest = 0.0;
    double longestCpu = 0.0;
    double over = 0.0;
    double frames = 0.0;
    double total = 0.0;
    double dropFrame = 0.0;
    double dropFrameCpu = 0.0;
    double sampleSave = 0.0;
    double bigSave = 0.0;
    int longestAt = 0;
    double longestUpdate = 0.0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Session session("reaction" + std::to_string(runs));
        if (!session.started || !session.showGroups()) {
            state.SkipWithError("the groups screen did not show");
            return;
        }
        session.frames(30);
        session.openGroup("Primal", "left");
        session.openGroup("Primal", "right");
        const ofPoint earth = session.centreOf(0, "Earth");
        const ofPoint fire = session.centreOf(1, "Fire");
        if (earth.x < 0 || fire.x < 0) {
            state.SkipWithError("the pair is not on screen");
            return;
        }
        session.app->touchDown(earth);
        session.frames(2);
        for (int step = 1; step <= 8; ++step) {
            session.app->touchMove(earth + (fire - earth) * (static_cast<float>(step) / 8.0f));
            session.frames(1);
        }
        state.ResumeTiming();
        const double start = nowMs();
        int count = 0;
        bool shown = false;
        for (; count < 2000 && !shown; ++count) {
            const double wall = nowMs();
            const double cpu = threadCpuMs();
            if (count == 0) session.app->touchUp(fire);
            double dt = 16.0;
            session.app->update(dt);
            const double updated = nowMs();
            // The result screen's first frame is the one drawn once it is the current screen.
            shown = session.app->getNavigation().currentName() == "ReactionResult";
            session.draw();
            const double frameMs = nowMs() - wall;
            if (frameMs > longest) {
                longestAt = count;
                longestUpdate = updated - wall;
            }
            longest = std::max(longest, frameMs);
            if (count == 0) {
                dropFrame += frameMs;
                dropFrameCpu += threadCpuMs() - cpu;
            }
            longestCpu = std::max(longestCpu, threadCpuMs() - cpu);
            if (frameMs > kFrameBudgetMs) ++over;
        }
        total += nowMs() - start;
        state.PauseTiming();
        if (!shown) {
            state.SkipWithError("the result screen did not show");
            return;
        }
        frames += count;
        ++runs;
        if (runs == 1) {
            BigGame big;
            const double bigStart = nowMs();
            for (int i = 0; i < 20; ++i) big.game->save();
            bigSave = (nowMs() - bigStart) / 20.0;
        }
        // The drop's frame holds a save of this small game; the figure below puts in its place
        // the save of a game of 1,000 opened elements.
        const double saveStart = nowMs();
        session.currentGame()->save();
        sampleSave += nowMs() - saveStart;
        state.ResumeTiming();
    }
    if (runs == 0) return;
    state.counters["frames"] = frames / runs;
    state.counters["reaction_ms"] = total / runs;
    state.counters["longest_frame_ms"] = longest;
    state.counters["drop_frame_ms"] = dropFrame / runs;
    state.counters["drop_frame_main_cpu_ms"] = dropFrameCpu / runs;
    state.counters["sample_save_ms"] = sampleSave / runs;
    state.counters["drop_frame_with_1000_save_ms"] = dropFrame / runs - sampleSave / runs + bigSave;
    state.counters["longest_frame_index"] = longestAt;
    state.counters["longest_frame_update_ms"] = longestUpdate;
    state.counters["longest_frame_main_cpu_ms"] = longestCpu;
    state.counters["frames_over_16.7ms"] = over;
}
BENCHMARK(BM_ReactionDropToResult)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GameSave(benchmark::State& state) {
    // The program's device enciphers and writes the save, as in the game.
    Session session("save");
    BigGame big;
    double cpu = 0.0;
    long saves = 0;
    for (auto _ : state) {
        const double start = threadCpuMs();
        if (!big.game->save()) state.SkipWithError("the save was not written");
        cpu += threadCpuMs() - start;
        ++saves;
    }
    state.counters["opened"] = static_cast<double>(big.game->openedMap.size());
    state.counters["save_bytes"] = static_cast<double>(big.game->saveText().size());
    state.counters["main_thread_cpu_ms"] = cpu / static_cast<double>(saves);
    // The part of it that makes the save's text.
    const double start = threadCpuMs();
    for (int i = 0; i < 20; ++i) benchmark::DoNotOptimize(big.game->saveText().size());
    state.counters["save_text_cpu_ms"] = (threadCpuMs() - start) / 20.0;
}
BENCHMARK(BM_GameSave)
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
