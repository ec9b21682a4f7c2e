// One frame of element pictures at 1366 x 768 on Mesa's software renderer: 200 pictures (frame,
// the element's cell of its sheet, its name) drawn through the image cache, scaled images and a
// scaled font, then swapped (BM_Frame/1; BM_Frame/0 leaves the swap out) and finished. Per frame it reports
// wall time, the main thread's CPU (the benchmark's CPU column), the whole process's CPU (the renderer's
// threads included), GL draw calls and texture binds counted at the GL seam, and the name font's glyph pages;
// BM_WidgetFrame draws the same through the widgets (JImage, Label); textures counts those the draws read;
// then resident memory with every sample picture of both image sets loaded, and the loader thread's time from
// request to texture beside a synchronous load. Run: scripts/with-xvfb build/release/bench/bench_draw
#include <GL/glew.h>
// GLEW must come before the other OpenGL headers.
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>
#include <tinyxml.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../support/ForwardingGl.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "graphics/FontManager.h"
#include "graphics/GlyphMap.h"
#include "graphics/ImageLoaderThread.h"
#include "graphics/ImageManager.h"
#include "graphics/LayeredImage.h"
#include "graphics/ScalingFont.h"
#include "graphics/ScalingImage.h"
#include "graphics/ScreenScaler.h"
#include "kit/GlBackend.h"
#include "kit/QuadBatch.h"
#include "kit/ofGraphics.h"
#include "platform/FileAccess.h"
#include "ui/UiHost.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/Widget.h"

namespace {

constexpr int kWidth = 1366;
constexpr int kHeight = 768;
constexpr int kPictures = 200;
constexpr int kColumns = 20;
const char* const kFullSet = "1366x768";
const char* const kHalfSet = "683x384";

// Passes every call on to the backend it wraps, counting draw calls, texture binds and uploads.
class CountingBackend final : public ForwardingGl {
  public:
    explicit CountingBackend(GlBackend& inner) : ForwardingGl(inner) {}

    long drawCalls = 0;
    long binds = 0;
    long uploads = 0;
    // Textures that draw calls read, since the last clear.
    std::set<GLuint> drawnTextures;

    void bindTexture(GLenum target, GLuint name) override {
        if (name != 0) ++binds;
        bound_ = name;
        inner_.bindTexture(target, name);
    }
    void texImage2D(GLenum t, GLint i, GLsizei w, GLsizei h, GLenum f, GLenum ty, const void* d) override {
        ++uploads;
        inner_.texImage2D(t, i, w, h, f, ty, d);
    }
    void texSubImage2D(GLenum t, GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum ty,
                       const void* d) override {
        ++uploads;
        inner_.texSubImage2D(t, x, y, w, h, f, ty, d);
    }
    void drawArrays(GLenum mode, GLint first, GLsizei count) override {
        ++drawCalls;
        if (bound_ != 0) drawnTextures.insert(bound_);
        inner_.drawArrays(mode, first, count);
    }

  private:
    GLuint bound_ = 0;
};

// "resolution", the chain entry's folder, the name: what the Application answers.
class BenchPaths : public ResolutionPaths {
  public:
    std::string getResolutionPath(const std::string& name, int key) override {
        return "resolution/" + manager->getResolutionInfo(key).folder + "/" + name;
    }
    ImageManager* manager = nullptr;
};

// An image manager over the two sample image sets.
struct Images {
    Images() : manager(&paths) {
        paths.manager = &manager;
        manager.setResolutionInfo(0, {kFullSet, 1.0f});
        manager.setResolutionInfo(1, {kHalfSet, 2.0f});
    }
    BenchPaths paths;
    ImageManager manager;
};

double seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0.0;
}

// Picture names (below the set's folder, without ".png") of every PNG of an image set.
std::vector<std::string> picturesOf(const std::string& set) {
    std::vector<std::string> names;
    const std::filesystem::path root = std::filesystem::path("resolution") / set;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".png") continue;
        std::string name = std::filesystem::relative(entry.path(), root).replace_extension().string();
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct Cell {
    ScalingImage* sheet = nullptr;
    ofRectangle rect;
    std::string name;
    float nameX = 0.0f;
};

// What the element screens hold: the element cells of "elements/elements.xml" (the first sheet in
// path order keeps a name, as the element picture manager does), a frame picture and the name font.
struct Scene {
    Images images;
    ScalingFont font;
    ScalingImage* frame = nullptr;
    std::vector<Cell> cells;
    std::vector<ScalingImage*> held;

    bool load() {
        GlyphMap* map = GlyphMap::create("");
        font.setGlyphMap(map);
        map->release();
        font.loadFont("fonts/DejaVuSans.ttf", 10.0f, false);
        font.setLineHeight(13.0f);
        if (!font.isLoaded()) return fail("the name font does not load");

        const std::string description = "elements/elements.xml";
        TiXmlDocument document;
        const FileTextReader reader = [](const std::string& path, std::string& text) {
            return fileaccess::readWhole(path, text);
        };
        if (!loadXmlDocument(&document, images.paths.getResolutionPath(description, 0), reader))
            return fail("no element descriptions");
        std::vector<Cell> elements;
        std::set<std::string> seen;
        for (const auto& [path, layers] : readLayeredImage(document)) {
            ScalingImage* sheet = images.manager.getImage(normalizePath(description, path));
            if (sheet == nullptr) return fail("a sheet does not load: " + path);
            held.push_back(sheet);
            for (const auto& [name, layer] : layers) {
                if (!seen.insert(name).second) continue;
                Cell cell;
                cell.sheet = sheet;
                cell.rect = layer.rect;
                cell.name = name;
                cell.nameX = std::max(0.0f, (58.0f - font.stringWidth(name)) / 2.0f);
                elements.push_back(cell);
            }
        }
        if (elements.empty()) return fail("no elements");
        for (int k = 0; k < kPictures; ++k) cells.push_back(elements[k % elements.size()]);
        frame = images.manager.getImage("elements/border_solid.png");
        if (frame == nullptr) return fail("no frame picture");
        held.push_back(frame);
        return true;
    }

    static bool fail(const std::string& why) {
        std::fprintf(stderr, "bench_draw: %s\n", why.c_str());
        return false;
    }

    // Frames at half size, 20 to a row, ten rows.
    void drawFrame(bool swap = true) {
        glClearColor(0.18f, 0.3f, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ofSetupScreen(kWidth, kHeight);
        ofEnableAlphaBlending();
        for (int k = 0; k < kPictures; ++k) {
            const Cell& cell = cells[k];
            const float x = 3.0f + static_cast<float>(k % kColumns) * 68.0f;
            const float y = 4.0f + static_cast<float>(k / kColumns) * 76.0f;
            ofSetColor(255, 255, 255);
            frame->draw(x, y, 58.0f, 73.0f);
            cell.sheet->drawScaledSubsection(x + 5.0f, y + 3.0f, 48.0f, 48.0f, cell.rect.x, cell.rect.y,
                                             cell.rect.width, cell.rect.height);
            ofSetColor(36, 19, 2);
            font.drawString(cell.name, x + cell.nameX, y + 53.0f);
        }
        flushQuadBatch();
        if (swap) glutSwapBuffers();
        glFinish();
    }
};

// The same frame through the widgets: a frame and a cell picture (JImage) and a name (Label) per
// element, in three layers (all frames, then all cells, then all names) as a grid screen stacks
// them, so pictures of one texture follow each other.
class FontHost : public UiHost {
  public:
    FontManager* getFontManager() const override { return fonts; }
    FontManager* fonts = nullptr;
};

struct WidgetScene {
    explicit WidgetScene(Scene& scene) {
        GlyphMap* map = GlyphMap::create("");
        fonts.createFont("name", "fonts/DejaVuSans.ttf", 10.0f, 13, false, map);
        map->release();
        host.fonts = &fonts;
        previous = setUiHost(&host);
        Widget* layers[3] = {new Widget(), new Widget(), new Widget()};
        for (Widget* layer : layers) root.addChild(layer);
        for (int k = 0; k < kPictures; ++k) {
            const Cell& cell = scene.cells[k];
            const float x = 3.0f + static_cast<float>(k % kColumns) * 68.0f;
            const float y = 4.0f + static_cast<float>(k / kColumns) * 76.0f;
            auto* frame = new JImage();
            frame->setImageData(ImageFrame(scene.frame));
            frame->setRect({x, y, 58.0f, 73.0f});
            layers[0]->addChild(frame);
            auto* picture = new JImage();
            picture->setImageData(ImageFrame(cell.sheet, cell.rect));
            picture->setRect({x + 5.0f, y + 3.0f, 48.0f, 48.0f});
            layers[1]->addChild(picture);
            auto* name = new Label();
            name->setFontName("name");
            name->setText(false, cell.name);
            name->setColor(0xff241302u);
            name->setRect({x + cell.nameX, y + 53.0f, 58.0f, 16.0f});
            layers[2]->addChild(name);
        }
    }
    ~WidgetScene() { setUiHost(previous); }

    void drawFrame(bool swap = true) {
        glClearColor(0.18f, 0.3f, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ofSetupScreen(kWidth, kHeight);
        ofEnableAlphaBlending();
        root.draw();
        flushQuadBatch();
        if (swap) glutSwapBuffers();
        glFinish();
    }

    FontManager fonts;
    FontHost host;
    UiHost* previous = nullptr;
    Widget root;
};

Scene* gScene = nullptr;
WidgetScene* gWidgets = nullptr;
CountingBackend* gCounter = nullptr;
double gRssBefore = 0.0;
double gRssLoaded = 0.0;
size_t gPicturesLoaded = 0;

template <typename Frames>
void measureFrames(benchmark::State& state, Frames& scene) {
    scene.drawFrame();  // textures and glyphs settle
    gCounter->drawnTextures.clear();
    const long draws = gCounter->drawCalls;
    const long binds = gCounter->binds;
    const long uploads = gCounter->uploads;
    const double process = seconds(CLOCK_PROCESS_CPUTIME_ID);
    const bool swap = state.range(0) != 0;
    for (auto _ : state) scene.drawFrame(swap);
    const double frames = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = static_cast<double>(gCounter->drawCalls - draws) / frames;
    state.counters["binds"] = static_cast<double>(gCounter->binds - binds) / frames;
    state.counters["uploads"] = static_cast<double>(gCounter->uploads - uploads) / frames;
    state.counters["process_cpu_ms"] = (seconds(CLOCK_PROCESS_CPUTIME_ID) - process) * 1000.0 / frames;
    state.counters["textures"] = static_cast<double>(gCounter->drawnTextures.size());
    state.counters["glyph_pages"] = static_cast<double>(gScene->font.getAtlasPageCount());
    state.counters["rss_mb"] = gRssLoaded;
}

void BM_Frame(benchmark::State& state) {
    measureFrames(state, *gScene);
}
// Argument 1: the whole frame with the buffer swap; 0: drawing and finishing only.
BENCHMARK(BM_Frame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The same frame drawn through the widget tree.
void BM_WidgetFrame(benchmark::State& state) {
    measureFrames(state, *gWidgets);
}
BENCHMARK(BM_WidgetFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Loads of one sheet after another, each dropped from the cache first: through the loader thread
// (request, wait for the decode, getImage makes the texture) or synchronously on this thread.
void loadTimes(benchmark::State& state, bool background) {
    Images images;
    const std::vector<std::string> names = picturesOf(kFullSet);
    size_t next = 0;
    for (auto _ : state) {
        const std::string& name = names[next++ % names.size()];
        const std::string key = images.manager.cacheKeyOf(name, false, 0);
        const auto start = std::chrono::steady_clock::now();
        if (background) {
            images.manager.getLoader()->requestLoad(name, 0);
            for (;;) {
                const auto record = images.manager.findRecord(key);
                if (record && record->state != ImageManager::kLoading) break;
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        }
        ScalingImage* image = images.manager.getImage(name);
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        if (image == nullptr) {
            state.SkipWithError(("no picture " + name).c_str());
            break;
        }
        images.manager.releaseImage(name);
        images.manager.purgeUnused();
    }
}

void BM_LoaderRequestToTexture(benchmark::State& state) {
    loadTimes(state, true);
}
void BM_SynchronousLoad(benchmark::State& state) {
    loadTimes(state, false);
}
BENCHMARK(BM_LoaderRequestToTexture)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);
BENCHMARK(BM_SynchronousLoad)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

// Every picture of both image sets into the scene's cache (the half-size set from key 1 on).
size_t loadEverything(Scene& scene) {
    size_t count = 0;
    const std::pair<const char*, int> sets[] = {{kFullSet, 0}, {kHalfSet, 1}};
    for (const auto& [set, key] : sets) {
        for (const std::string& name : picturesOf(set)) {
            if (scene.images.manager.getImage(name, false, false, key) != nullptr) ++count;
        }
    }
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "bench_draw: no display; run it with scripts/with-xvfb\n");
        return 1;
    }
    if (chdir(ZENTRI_DATA_DIR) != 0) {
        std::perror("bench_draw: " ZENTRI_DATA_DIR);
        return 1;
    }
    int glutArgc = 1;
    char name[] = "bench_draw";
    char* glutArgv[] = {name, nullptr};
    glutInit(&glutArgc, glutArgv);
    glutInitContextVersion(2, 1);
    glutInitContextProfile(GLUT_COMPATIBILITY_PROFILE);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
    glutInitWindowSize(kWidth, kHeight);
    glutCreateWindow("bench_draw");
    glewInit();
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    ScreenScaler& scaler = ScreenScaler::instance();
    scaler.designWidth = scaler.screenWidth = kWidth;
    scaler.designHeight = scaler.screenHeight = kHeight;
    scaler.contentScale = 1.0f;
    scaler.update();

    CountingBackend counter(ofGetGlBackend());
    GlBackend* previous = ofSetGlBackend(&counter);
    gCounter = &counter;
    int status = 0;
    {
        gRssBefore = residentMegabytes();
        auto scene = std::make_unique<Scene>();
        gScene = scene.get();
        if (!scene->load()) {
            status = 1;
        } else {
            gPicturesLoaded = loadEverything(*scene);
            scene->drawFrame();
            WidgetScene widgets(*scene);
            gWidgets = &widgets;
            gRssLoaded = residentMegabytes();
            benchmark::RunSpecifiedBenchmarks();
            gWidgets = nullptr;
            std::printf(
                "\npictures loaded: %zu (both image sets); resident memory %.1f MB (%.1f MB before the "
                "pictures and fonts)\n",
                gPicturesLoaded, gRssLoaded, gRssBefore);
            std::printf(
                "goals: frame under 8 ms on the software renderer, main-thread CPU under 3 ms, draw calls at "
                "most 4 x textures, resident memory under 256 MB\n");
        }
        gScene = nullptr;
    }
    ofSetGlBackend(previous);
    benchmark::Shutdown();
    return status;
}
