// The frame loop of the window runner: frames per second and CPU per frame of an empty frame, paced
// at 60 frames a second and unpaced; the cost of a frame of a full window that stands still (updated,
// not drawn), that changes in a small part, and that is drawn every frame; and the time from the
// program's start to its first frame.
// Needs a display: run it under scripts/with-xvfb.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "kit/GlBackend.h"
#include "kit/ofAppGlutWindow.h"
#include "kit/ofAppRunner.h"
#include "kit/ofBaseApp.h"

extern char** environ;

namespace {

double cpuSeconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

class EmptyApp : public ofBaseApp {
  public:
    explicit EmptyApp(float rate) : rate(rate) {}
    void setup() override { ofSetFrameRate(rate); }

  private:
    float rate;
};

// A window filled by a backdrop and a grid of 400 coloured squares; in Moving, one small square moves
// a pixel each frame.
class SceneApp : public ofBaseApp {
  public:
    enum Motion { Still, Moving };
    explicit SceneApp(Motion motion) : motion(motion) {}
    void setup() override { ofSetFrameRate(0.0f); }
    void update() override {
        if (motion == Moving) shift = (shift + 1) % 200;
    }
    void draw() override {
        GlBackend& gl = ofGetGlBackend();
        std::vector<float> positions;
        std::vector<unsigned char> colours;
        const auto square = [&](float x, float y, float w, float h, unsigned char shade) {
            const float corners[] = {x, y, x + w, y, x, y + h, x + w, y, x + w, y + h, x, y + h};
            positions.insert(positions.end(), corners, corners + 12);
            for (int i = 0; i < 6; ++i) colours.insert(colours.end(), {shade, shade, 200, 255});
        };
        square(0, 0, 1366, 768, 40);
        for (int row = 0; row < 20; ++row)
            for (int column = 0; column < 20; ++column)
                square(20.0f + column * 66.0f, 10.0f + row * 37.0f, 50, 28, static_cast<unsigned char>(row * 10));
        const auto still = static_cast<GLsizei>(positions.size() / 2);
        square(600.0f + static_cast<float>(shift), 380, 24, 24, 255);
        gl.enableClientState(GL_VERTEX_ARRAY);
        gl.enableClientState(GL_COLOR_ARRAY);
        gl.vertexPointer(2, GL_FLOAT, 0, positions.data());
        gl.colorPointer(4, GL_UNSIGNED_BYTE, 0, colours.data());
        gl.drawArrays(GL_TRIANGLES, 0, still);
        gl.drawArrays(GL_TRIANGLES, still, 6);
        gl.disableClientState(GL_COLOR_ARRAY);
        gl.disableClientState(GL_VERTEX_ARRAY);
    }

  private:
    Motion motion;
    int shift = 0;
};

struct FrameRun {
    double wall = 0.0;
    double processCpu = 0.0;
    double mainCpu = 0.0;
};

// One window that runs `frames` frames of an empty application, measured from frame 1. The run
// happens in a child process: each run starts GLUT afresh, as the program does.
bool runFramesOnce(float rate, int frames, FrameRun& run, int scene = -1, bool everyFrame = false) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        close(fds[0]);
        FrameRun result;
        ofAppGlutWindow window;
        window.setDrawEveryFrame(everyFrame);
        if (scene >= 0) {
            ofSetupOpenGL(&window, 1366, 768, 0);
        } else {
            ofSetupOpenGL(&window, 1024, 768, 0);
        }
        std::chrono::steady_clock::time_point start;
        double processStart = 0.0;
        double mainStart = 0.0;
        window.setFrameObserver([&](int frame) {
            if (frame == 1) {
                start = std::chrono::steady_clock::now();
                processStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
                mainStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            }
            if (frame == frames + 1) {
                result.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                result.processCpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processStart;
                result.mainCpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainStart;
                window.leaveMainLoop();
            }
        });
        if (scene >= 0) {
            ofRunApp(new SceneApp(static_cast<SceneApp::Motion>(scene)));
        } else {
            ofRunApp(new EmptyApp(rate));
        }
        const bool ok = write(fds[1], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
        _exit(ok ? 0 : 1);
    }
    close(fds[1]);
    const bool ok = read(fds[0], &run, sizeof run) == static_cast<ssize_t>(sizeof run);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void runFrames(benchmark::State& state, float rate, int frames, int scene = -1, bool everyFrame = false) {
    FrameRun total;
    int measured = 0;
    for (auto _ : state) {
        FrameRun run;
        if (!runFramesOnce(rate, frames, run, scene, everyFrame)) {
            state.SkipWithError("the frame loop did not run");
            return;
        }
        total.wall += run.wall;
        total.processCpu += run.processCpu;
        total.mainCpu += run.mainCpu;
        measured += frames;
    }
    state.counters["fps"] = measured / total.wall;
    state.counters["cpu_ms_per_frame"] = total.processCpu * 1000.0 / measured;
    state.counters["main_thread_cpu_ms_per_frame"] = total.mainCpu * 1000.0 / measured;
}

void BM_EmptyFramePaced60(benchmark::State& state) {
    runFrames(state, 60.0f, 120);
}
BENCHMARK(BM_EmptyFramePaced60)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EmptyFrameUnpaced(benchmark::State& state) {
    runFrames(state, 0.0f, 600);
}
BENCHMARK(BM_EmptyFrameUnpaced)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// A full 1366 x 768 window, unpaced: a frame that changes nothing is updated and recorded but not
// drawn; one where a small square moved is drawn around it; drawn every frame, each is drawn whole.
void BM_StillFrame(benchmark::State& state) {
    runFrames(state, 0.0f, 300, SceneApp::Still);
}
BENCHMARK(BM_StillFrame)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SmallChangeFrame(benchmark::State& state) {
    runFrames(state, 0.0f, 300, SceneApp::Moving);
}
BENCHMARK(BM_SmallChangeFrame)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawnFrame(benchmark::State& state) {
    runFrames(state, 0.0f, 300, SceneApp::Still, true);
}
BENCHMARK(BM_DrawnFrame)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs the program once with the extra environment entries, its standard output written to
// outPath (or dropped when empty) and its errors dropped; true when it ended with code 0.
bool runProgramOnce(const std::vector<std::string>& extra, const std::string& outPath, std::string& error) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.insert(env.end(), extra.begin(), extra.end());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = ZENTRI_GAME_BINARY;
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.empty() ? "/dev/null" : outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!spawned) {
        error = "the program could not be started";
        return false;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "the program did not end cleanly";
        return false;
    }
    return true;
}

// The program from its start until it ended after its first frame: an upper bound of the time to
// the first frame (it includes the shut-down).
void BM_ProgramStartToFirstFrame(benchmark::State& state) {
    const std::string scratch =
        std::filesystem::temp_directory_path().string() + "/zentri-bench-" + std::to_string(getpid());
    std::string error;
    for (auto _ : state) {
        if (!runProgramOnce({"ZENTRI_TEST_FRAMES=1", "XDG_DATA_HOME=" + scratch}, "", error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    std::filesystem::remove_all(scratch);
}
BENCHMARK(BM_ProgramStartToFirstFrame)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// The program from its start to the first frame of the splash and to the first frame of the first
// screen after it (the main menu), then 120 frames of that screen: the program reports the times
// since its start (also when the game's start finished), the longest frame before the screen (the
// longest of the runs) and the CPU per frame on the screen.
void BM_ProgramStartToFirstScreen(benchmark::State& state) {
    const std::string scratch =
        std::filesystem::temp_directory_path().string() + "/zentri-bench-screen-" + std::to_string(getpid());
    const std::string out = scratch + ".out";
    double firstFrame = 0.0, firstScreen = 0.0, started = 0.0, longest = 0.0, screenCpu = 0.0, mainCpu = 0.0;
    int runs = 0;
    std::string error;
    for (auto _ : state) {
        if (!runProgramOnce({"ZENTRI_TEST_AFTER_SPLASH=120", "XDG_DATA_HOME=" + scratch}, out, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        std::FILE* file = std::fopen(out.c_str(), "r");
        char line[256];
        while (file != nullptr && std::fgets(line, sizeof line, file) != nullptr) {
            double value = 0.0;
            if (std::sscanf(line, "first frame: %lf", &value) == 1) firstFrame += value;
            if (std::sscanf(line, "first screen frame: %lf", &value) == 1) firstScreen += value;
            if (std::sscanf(line, "game started: %lf", &value) == 1) started += value;
            if (std::sscanf(line, "longest frame before the first screen: %lf", &value) == 1) longest = std::max(longest, value);
            if (std::sscanf(line, "screen cpu per frame: %lf", &value) == 1) screenCpu += value;
            if (std::sscanf(line, "screen main thread cpu per frame: %lf", &value) == 1) mainCpu += value;
        }
        if (file != nullptr) std::fclose(file);
        ++runs;
    }
    if (runs > 0) {
        state.counters["first_frame_ms"] = firstFrame / runs;
        state.counters["first_screen_ms"] = firstScreen / runs;
        state.counters["game_started_ms"] = started / runs;
        state.counters["longest_frame_before_screen_ms"] = longest;
        state.counters["screen_cpu_ms_per_frame"] = screenCpu / runs;
        state.counters["screen_main_thread_cpu_ms_per_frame"] = mainCpu / runs;
    }
    std::filesystem::remove(out);
    std::filesystem::remove_all(scratch);
}
BENCHMARK(BM_ProgramStartToFirstScreen)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
