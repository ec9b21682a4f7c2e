// The match game's board: the move search on a full resting board, writing and reading its saved
// state, frame updates of play without a window, and frames of play updated and drawn with the
// bundled element pictures (that one needs a display: run under scripts/with-xvfb).
#include "../support/GlWindow.h"
// The window header brings GLEW, which must come before the other OpenGL headers.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "game/Game.h"
#include "game/GameServices.h"
#include "game/LogicEpisode.h"
#include "minigames/bejoined/FieldActions.h"
#include "minigames/bejoined/LayoutMatchDirect.h"
#include "graphics/RecordingGlBackend.h"
#include "gl/ElementPicturesHost.h"
#include "kit/QuadBatch.h"
#include "kit/ofGraphics.h"

namespace {

class MemoryFiles : public SaveFileStore {
  public:
    bool loadFile(const std::string&, std::string& text) override {
        text.clear();
        return false;
    }
    bool saveFile(const std::string&, const std::string&) override { return true; }
    bool fileExists(const std::string&) override { return false; }
    std::string setAside(const std::string&) override { return {}; }
};

class Clock : public GameHost {
  public:
    int64_t now() override { return 1700000000; }
    std::string version() override { return "bench"; }
    bool isPaidEdition() override { return true; }
};

class BenchBoard : public za_directmatch::LayoutMatchDirect {
  public:
    Game* currentGame() const override { return game_; }
    void playSound(const std::string&) override {}
    uint32_t milliseconds() const override { return 1000; }
    Game* game_ = nullptr;
};

// The four start elements and twelve more; every pair of the sixteen reacts into one of them, so
// a full board has moves everywhere and every result chains with its neighbours.
struct World {
    World() : episode("bejoined") {
        std::vector<std::string> names{"Fire", "Water", "Earth", "Air"};
        for (const char* more : {"Gust", "Void", "Hiss", "Drizzle", "Haze", "Squall", "Frostbloom", "Thunderhum",
                                 "Sleet", "Fogbank", "Prismfall", "Gravel"})
            names.push_back(more);
        for (const std::string& name : names) {
            LogicElementInfo info;
            info.name = name;
            info.group = "g";
            episode.elements.elements[name] = info;
        }
        episode.elements.groups["g"].name = "g";
        for (size_t i = 0; i < 4; ++i) episode.startNames.insert(names[i]);
        for (size_t i = 0; i < names.size(); ++i) {
            for (size_t j = i; j < names.size(); ++j) {
                ReactionResult result;
                result.insert(names[(i * 7 + j * 3) % names.size()]);
                episode.reactions.insert(LogicReactionInfo(ReactionSource(names[i], names[j]), result));
            }
        }
        services.files = &files;
        services.host = &clock;
        services.settings = &settings;
        game.setServices(services);
        game.init(&episode);
        game.saveFileName = "/bench/bejoined.xml";
        game.reset(0);
    }

    // A board with every cell resting, from a fixed seed.
    std::unique_ptr<BenchBoard> fullBoard() {
        auto board = std::make_unique<BenchBoard>();
        board->game_ = &game;
        board->board.resize(6, 7);
        board->falling.resize(6, 7);
        board->scratch.resize(6, 7);
        board->buildElementTables();
        board->buildLevels();
        board->newGame();
        for (const LogicElementInfo* info : others()) board->openedElements.push_back(info->name);
        board->setOpenedElements();
        for (auto& [name, step] : board->tutorial.steps) step.done = true;
        board->started = true;
        zentriSeed(11);
        board->refill();
        while (board->anyFalling()) {
            double ms = 1000.0 / 60.0;
            board->update(ms);
        }
        return board;
    }

    // The twelve elements beside the start set.
    std::vector<const LogicElementInfo*> others() const {
        std::vector<const LogicElementInfo*> found;
        for (const auto& [name, info] : episode.elements.elements)
            if (!episode.startNames.count(name)) found.push_back(&info);
        return found;
    }

    LogicEpisode episode;
    MemoryFiles files;
    Clock clock;
    MemoryGameSettings settings;
    GameServices services;
    Game game;
};

World& world() {
    static World instance;
    return instance;
}

void BM_MoveSearchOnAFullBoard(benchmark::State& state) {
    auto board = world().fullBoard();
    size_t moves = 0;
    for (auto _ : state) {
        moves = board->findPossibleMoves().size();
        benchmark::DoNotOptimize(moves);
    }
    state.counters["moves"] = static_cast<double>(moves);
}
BENCHMARK(BM_MoveSearchOnAFullBoard);

void BM_SaveState(benchmark::State& state) {
    auto board = world().fullBoard();
    for (auto _ : state) {
        std::string text = board->stateText();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_SaveState);

void BM_LoadState(benchmark::State& state) {
    auto board = world().fullBoard();
    world().game.setProperty("userData", board->stateText());
    for (auto _ : state) {
        state.PauseTiming();
        auto other = std::make_unique<BenchBoard>();
        other->game_ = &world().game;
        other->board.resize(6, 7);
        other->falling.resize(6, 7);
        other->scratch.resize(6, 7);
        other->buildElementTables();
        other->buildLevels();
        state.ResumeTiming();
        benchmark::DoNotOptimize(other->loadState());
        state.PauseTiming();
        other.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadState);

// One frame of play: the pair (2,3) and (3,3) is swapped whenever the board rests, so frames run a
// bounce, or a reaction with its chain, refill and falls.
void BM_FrameWhileSwapping(benchmark::State& state) {
    auto board = world().fullBoard();
    int frames = 0;
    for (auto _ : state) {
        if (board->noActionsRunning()) {
            state.PauseTiming();
            board->trySwap({2, 3}, {3, 3});
            state.ResumeTiming();
        }
        double ms = 1000.0 / 60.0;
        board->update(ms);
        ++frames;
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_FrameWhileSwapping);

}  // namespace

// A window of the board's design size with an OpenGL 2.1 context; false without a display. Shared
// by the benchmarks of both games (the window is made once).
bool makeWindow() {
    static int made = -1;
    if (made >= 0) return made == 1;
    made = 0;
    if (!openGlWindow("bench_minigames", 576, 725)) return false;
    ofSetupScreen(576, 725);
    made = 1;
    return true;
}

namespace {

// As BM_FrameWhileSwapping, each frame drawn too with the bundled pictures on the software renderer
// and finished: CPU time is the main thread's. Counters: the sprites on the board and the GL draw
// calls of one frame in the middle of a chain.
void BM_FrameWhileSwappingDrawn(benchmark::State& state) {
    if (!makeWindow()) {
        state.SkipWithError("needs a display (scripts/with-xvfb)");
        return;
    }
    ElementHost host;
    auto board = world().fullBoard();
    ofEnableAlphaBlending();
    auto frame = [&] {
        if (board->noActionsRunning()) board->trySwap({2, 3}, {3, 3});
        double ms = 1000.0 / 60.0;
        board->update(ms);
        glClear(GL_COLOR_BUFFER_BIT);
        board->drawSelf();
        flushQuadBatch();
    };
    for (auto _ : state) {
        frame();
        glFinish();
        glutSwapBuffers();
    }
    // One frame recorded a few frames into a swap: what it asks of GL.
    for (int i = 0; i < 8; ++i) frame();
    RecordingGlBackend recorder;
    GlBackend* previous = ofSetGlBackend(&recorder);
    frame();
    ofSetGlBackend(previous);
    int sprites = 0;
    board->forEachSprite([&](za_directmatch::RenderedMatch2Element*) { ++sprites; });
    state.counters["sprites"] = sprites;
    state.counters["draw_calls"] = static_cast<double>(recorder.calls("drawArrays").size());
}
BENCHMARK(BM_FrameWhileSwappingDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
