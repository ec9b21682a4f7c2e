// The falling-blocks game: frames of a full board while a row blast plays out (without a window,
// and updated and drawn with the bundled element pictures, which needs a display: run under
// scripts/with-xvfb), the landing reaction whose chain turns a whole board, and the choice of the
// next element.
#include <GL/glew.h>
// GLEW must come before the other OpenGL headers.
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "game/Game.h"
#include "game/GameServices.h"
#include "game/LogicEpisode.h"
#include "gl/ElementPicturesHost.h"
#include "kit/QuadBatch.h"
#include "kit/ofGraphics.h"
#include "minigames/matchtrix/MatchTrixGame.h"

bool makeWindow();

namespace {

class NoFiles : public SaveFileStore {
  public:
    bool loadFile(const std::string&, std::string& text) override {
        text.clear();
        return false;
    }
    bool saveFile(const std::string&, const std::string&) override {
        ++saves;
        return true;
    }
    bool fileExists(const std::string&) override { return false; }
    std::string setAside(const std::string&) override { return {}; }
    int saves = 0;
};

class Clock : public GameHost {
  public:
    int64_t now() override { return 1700000000; }
    std::string version() override { return "bench"; }
    bool isPaidEdition() override { return true; }
};

class BenchGame : public za_matchtrix::MatchTrixGame {
  public:
    BenchGame() { headless = true; }
    Game* currentGame() const override { return game_; }
    LogicEpisode* startEpisode() const override { return start_; }
    void playSound(const std::string&) override {}
    Game* game_ = nullptr;
    LogicEpisode* start_ = nullptr;
};

// Sixteen elements of the bundled pictures; every pair of them reacts except with "Rock" and
// "Water" with itself.
struct World {
    World() : episode("matchtrix"), start("main_game_1") {
        for (const char* name : {"Fire", "Water", "Earth", "Air", "Gust", "Void", "Hiss", "Drizzle", "Haze", "Squall",
                                 "Frostbloom", "Thunderhum", "Sleet", "Fogbank", "Prismfall", "Gravel"})
            names.push_back(name);
        for (const std::string& name : names) {
            LogicElementInfo info;
            info.name = name;
            info.group = "g";
            episode.elements.elements[name] = info;
        }
        episode.elements.groups["g"].name = "g";
        for (size_t i = 0; i < 4; ++i) start.startNames.insert(names[i]);
        for (size_t i = 0; i < names.size(); ++i) {
            for (size_t j = i; j < names.size(); ++j) {
                if (names[i] == "Gravel" || names[j] == "Gravel" || (names[i] == "Water" && names[j] == "Water")) continue;
                ReactionResult result;
                result.insert(names[(i * 7 + j * 3) % (names.size() - 1)]);
                episode.reactions.insert(LogicReactionInfo(ReactionSource(names[i], names[j]), result));
            }
        }
        services.files = &files;
        services.host = &clock;
        services.settings = &settings;
        game.setServices(services);
        game.init(&episode);
        game.saveFileName = "/bench/matchtrix.xml";
        game.reset(0);
    }

    // A started game with every level passed (no level-up box) and the help seen; empty board.
    std::unique_ptr<BenchGame> startedGame() {
        auto g = std::make_unique<BenchGame>();
        g->game_ = &game;
        g->start_ = &start;
        g->startSession();
        g->tutorial.markDone("startup");
        for (auto& level : g->levels) level.done = true;
        delete g->falling;
        g->falling = nullptr;
        g->setFallingPiece(nullptr);
        return g;
    }

    LogicEpisode episode;
    LogicEpisode start;
    std::vector<std::string> names;
    NoFiles files;
    Clock clock;
    MemoryGameSettings settings;
    GameServices services;
    Game game;
};

World& world() {
    static World instance;
    return instance;
}

void place(BenchGame& g, int r, int c, const std::string& name) {
    delete g.board.at(r, c).occupant;
    auto* s = new za_matchtrix::RenderedFallingElement(g.findElement(name));
    s->setCenter(g.cellCenter(r, c));
    g.board.at(r, c).occupant = s;
}

// Every cell taken by elements of the world in turn, Fire landed at the bottom between two Water:
// every steady neighbour reacts, so its row is blasted and the columns above fall.
void blastingBoard(BenchGame& g) {
    g.board.clear();
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 6; ++c) place(g, r, c, world().names[static_cast<size_t>(r * 6 + c) % 15]);
    place(g, 6, 1, "Water");
    place(g, 6, 2, "Fire");
    place(g, 6, 3, "Water");
    place(g, 5, 2, "Water");
    g.reactAt({6, 2});
}

bool settled(BenchGame& g) {
    if (!g.transientA.empty() || !g.transientB.empty()) return false;
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 6; ++c)
            if (g.board.at(r, c).incoming != nullptr || g.board.at(r, c).blockTime > 0.0f) return false;
    return true;
}

void runBlastFrames(benchmark::State& state, bool drawn) {
    ElementHost* host = nullptr;
    std::unique_ptr<ElementHost> owned;
    if (drawn) {
        if (!makeWindow()) {
            state.SkipWithError("needs a display (scripts/with-xvfb)");
            return;
        }
        owned = std::make_unique<ElementHost>();
        host = owned.get();
        ofEnableAlphaBlending();
    }
    auto g = world().startedGame();
    zentriSeed(11);
    blastingBoard(*g);
    int blasts = 1;
    for (auto _ : state) {
        if (settled(*g)) {
            state.PauseTiming();
            blastingBoard(*g);
            ++blasts;
            state.ResumeTiming();
        }
        double ms = 1000.0 / 60.0;
        g->update(ms);
        if (drawn) {
            glClear(GL_COLOR_BUFFER_BIT);
            g->drawSelf();
            flushQuadBatch();
            glFinish();
            glutSwapBuffers();
        }
    }
    (void)host;
    state.counters["blasts"] = blasts;
}

void BM_FallingFrameDuringABlast(benchmark::State& state) {
    runBlastFrames(state, false);
}
BENCHMARK(BM_FallingFrameDuringABlast)->Unit(benchmark::kMicrosecond);

void BM_FallingFrameDuringABlastDrawn(benchmark::State& state) {
    runBlastFrames(state, true);
}
BENCHMARK(BM_FallingFrameDuringABlastDrawn)->Unit(benchmark::kMicrosecond);

// A board of Water but for Fire landed at the bottom beside Gravel (which reacts with nothing):
// two of its three neighbours react, and the chain turns every Water of the board. The landing's
// one save of the game is written outside the timing and counted ("saves" per landing). Goal:
// under 50 us.
void BM_LandingWithAChainOverTheBoard(benchmark::State& state) {
    auto g = world().startedGame();
    int turned = 0;
    int saves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world().game.holdSaves();
        g->board.clear();
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 6; ++c) place(*g, r, c, "Water");
        place(*g, 6, 2, "Fire");
        place(*g, 6, 3, "Gravel");
        g->target.name.clear();
        state.ResumeTiming();
        benchmark::DoNotOptimize(g->reactAt({6, 2}));
        state.PauseTiming();
        const int savesBefore = world().files.saves;
        world().game.releaseSaves();
        saves = world().files.saves - savesBefore;
        turned = 0;
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 6; ++c)
                if (g->board.at(r, c).occupant != nullptr && g->board.at(r, c).occupant->isReplaced()) ++turned;
        for (graphic::Graphic* gr : g->transientA) delete gr;
        g->transientA.clear();
        state.ResumeTiming();
    }
    state.counters["turned"] = turned;
    state.counters["saves"] = saves;
}
BENCHMARK(BM_LandingWithAChainOverTheBoard)->Unit(benchmark::kMicrosecond);

// The next element among fifteen candidates over a board whose lower half is taken.
void BM_ChooseNextElement(benchmark::State& state) {
    auto g = world().startedGame();
    for (int r = 3; r < 7; ++r)
        for (int c = 0; c < 6; ++c) place(*g, r, c, world().names[static_cast<size_t>(r * 6 + c) % 15]);
    const std::vector<std::string> candidates(world().names.begin(), world().names.begin() + 15);
    g->difficulty = 0.5f;
    zentriSeed(3);
    for (auto _ : state) benchmark::DoNotOptimize(g->chooseNextElement(&candidates));
}
BENCHMARK(BM_ChooseNextElement);

}  // namespace
