// One frame of 50 skeletons of 30 bones each (a branching figure whose every bone carries a picture
// of the sample atlas and turns on a looping animation of linear and Bezier keys), each updated by
// 1/60 s and drawn through its widget on Mesa's software renderer. Per frame it reports the main
// thread's CPU (the benchmark's CPU column) and the vertex buffers' draw calls; BM_FrameWithoutRenderer
// is the same frame over a backend that draws nothing, BM_Update the update part alone. Run:
// scripts/with-xvfb build/release/bench/bench_skeleton
#include <GL/glew.h>
// GLEW must come before the other OpenGL headers.
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "graphics/ImageManager.h"
#include "graphics/OGLVertexBuffer.h"
#include "graphics/ScreenScaler.h"
#include "kit/NullGlBackend.h"
#include "kit/QuadBatch.h"
#include "kit/ofGraphics.h"
#include "platform/FileAccess.h"
#include "ui/UiHost.h"
#include "ui/widgets/SkeletonWidget.h"

namespace {

constexpr int kWidth = 1366;
constexpr int kHeight = 768;
constexpr int kSkeletons = 50;
constexpr int kBones = 30;
const char* const kSet = "1366x768";

long gDrawCalls = 0;

// Counts the batches it draws.
class CountingBuffer : public OGLVertexBuffer {
  public:
    using OGLVertexBuffer::OGLVertexBuffer;
    void flush() override {
        if (getCount() > 0) ++gDrawCalls;
        OGLVertexBuffer::flush();
    }
};

class BenchSkeleton : public SkeletonWidget {
  protected:
    std::unique_ptr<VertexBuffer> createVertexBuffer(int capacity) override {
        return std::make_unique<CountingBuffer>(static_cast<size_t>(capacity));
    }
};

// The data folder with the full-size image set; the skeleton file from memory.
class BenchHost : public UiHost, public ResolutionPaths {
  public:
    BenchHost() : images(this) {
        images.setResolutionInfo(0, {kSet, 1.0f});
        previous_ = setUiHost(this);
    }
    ~BenchHost() override { setUiHost(previous_); }
    std::string getResolutionPath(const std::string& name, int) const override {
        return std::string("resolution/") + kSet + "/" +
               (name.empty() || name[0] != '/' ? name : name.substr(1));
    }
    std::string getResolutionPath(const std::string& name, int level) override {
        return static_cast<const BenchHost*>(this)->getResolutionPath(name, level);
    }
    std::string getResourcePath(const std::string& name) const override { return name; }
    bool readDataFile(const std::string& path, std::string& text) const override {
        if (path == "bench.json") {
            text = skeleton;
            return true;
        }
        return fileaccess::readWhole(path, text);
    }
    ImageManager* getImageManager() const override { return &images; }

    mutable ImageManager images;
    std::string skeleton;

  private:
    UiHost* previous_ = nullptr;
};

// Bone i hangs from bone (i - 1) / 2: a binary tree five levels deep.
std::string benchSkeleton() {
    std::string bones = R"({"name": "b0"})";
    std::string slots;
    std::string skin;
    std::string timelines;
    for (int i = 0; i < kBones; ++i) {
        if (i > 0)
            bones += ",{\"name\": \"b" + std::to_string(i) + "\", \"parent\": \"b" +
                     std::to_string((i - 1) / 2) +
                     "\", \"x\": 20, \"rotation\": " + std::to_string(i % 2 == 0 ? 30 : -30) + "}";
        const std::string n = std::to_string(i);
        slots += std::string(i > 0 ? "," : "") + "{\"name\": \"s" + n + "\", \"bone\": \"b" + n +
                 "\", \"attachment\": \"limb\"}";
        skin += std::string(i > 0 ? "," : "") + "\"s" + n +
                "\": {\"limb\": {\"x\": 10, \"rotation\": 90, \"width\": 8, \"height\": 24}}";
        const char* curve = i % 3 == 0 ? R"(, "curve": [0.25, 0, 0.75, 1])" : "";
        timelines +=
            std::string(i > 0 ? "," : "") + "\"b" + n + "\": {\"rotate\": [{\"time\": 0, \"angle\": 0" +
            curve + "}, {\"time\": 0.5, \"angle\": 20" + curve +
            "}, {\"time\": 1, \"angle\": 0}], \"translate\": [{\"time\": 0}, {\"time\": 1, \"x\": 2}]}";
    }
    return "{\"bones\": [" + bones + "], \"slots\": [" + slots + "], \"skins\": {\"default\": {" + skin +
           "}}, \"animations\": {\"sway\": {\"bones\": {" + timelines + "}}}}";
}

struct Scene {
    BenchHost host;
    std::vector<std::unique_ptr<BenchSkeleton>> skeletons;

    bool load() {
        host.skeleton = benchSkeleton();
        for (int i = 0; i < kSkeletons; ++i) {
            auto widget = std::make_unique<BenchSkeleton>();
            widget->setPaths(host.getResolutionPath("skeletons/walker.atlas", 0), "bench.json");
            widget->setRect(
                {static_cast<float>(80 + (i % 10) * 130), static_cast<float>(120 + (i / 10) * 130), 0, 0});
            widget->refresh();
            if (widget->getSkeleton() == nullptr) return false;
            widget->setAnimation("sway", true);
            // Spread the phases so that the skeletons differ.
            double offset = i * 37.0;
            widget->update(offset);
            skeletons.push_back(std::move(widget));
        }
        return true;
    }
    void update() {
        for (auto& widget : skeletons) {
            double dt = 1000.0 / 60.0;
            widget->update(dt);
        }
    }
    void draw() {
        for (auto& widget : skeletons) widget->draw();
        flushQuadBatch();
    }
};

Scene* gScene = nullptr;

void BM_Frame(benchmark::State& state) {
    glClear(GL_COLOR_BUFFER_BIT);
    const long draws = gDrawCalls;
    long frames = 0;
    for (auto _ : state) {
        gScene->update();
        gScene->draw();
        ++frames;
    }
    glFinish();
    state.counters["draw_calls"] = static_cast<double>(gDrawCalls - draws) / static_cast<double>(frames);
    state.counters["bones"] = kSkeletons * kBones;
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond);

// The same frame with a backend that draws nothing: the skeletons' own work without the renderer's.
void BM_FrameWithoutRenderer(benchmark::State& state) {
    NullGlBackend null;
    for (auto _ : state) {
        gScene->update();
        gScene->draw();
    }
}
BENCHMARK(BM_FrameWithoutRenderer)->Unit(benchmark::kMillisecond);

void BM_Update(benchmark::State& state) {
    for (auto _ : state) gScene->update();
}
BENCHMARK(BM_Update)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "bench_skeleton: no display; run it with scripts/with-xvfb\n");
        return 1;
    }
    if (chdir(ZENTRI_DATA_DIR) != 0) {
        std::perror("bench_skeleton: " ZENTRI_DATA_DIR);
        return 1;
    }
    int glutArgc = 1;
    char name[] = "bench_skeleton";
    char* glutArgv[] = {name, nullptr};
    glutInit(&glutArgc, glutArgv);
    glutInitContextVersion(2, 1);
    glutInitContextProfile(GLUT_COMPATIBILITY_PROFILE);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
    glutInitWindowSize(kWidth, kHeight);
    glutCreateWindow("bench_skeleton");
    glewInit();
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    ScreenScaler& scaler = ScreenScaler::instance();
    scaler.designWidth = scaler.screenWidth = kWidth;
    scaler.designHeight = scaler.screenHeight = kHeight;
    scaler.contentScale = 1.0f;
    scaler.update();
    ofSetupScreen(kWidth, kHeight);

    int status = 0;
    {
        auto scene = std::make_unique<Scene>();
        gScene = scene.get();
        if (!scene->load()) {
            std::fprintf(stderr, "bench_skeleton: the skeletons did not load\n");
            status = 1;
        } else {
            benchmark::RunSpecifiedBenchmarks();
            std::printf("goal: a frame under 1 ms of main-thread CPU\n");
        }
        gScene = nullptr;
    }
    benchmark::Shutdown();
    return status;
}
