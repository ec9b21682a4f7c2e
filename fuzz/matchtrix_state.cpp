// The falling-blocks game's saved state over any bytes: the text is the "userData" of the game
// "matchtrix" over the bundled package (start elements from "main_game_1"); the game continues
// from it and plays 500 frames of drags, drops, taps and swaps from a seeded generator, answering
// its boxes. Nothing may crash or hang; a state that loads saves a text that loads back to the same
// text.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "foundation/Random.h"
#include "game/Game.h"
#include "game/GameServices.h"
#include "game/LogicEpisode.h"
#include "minigames/matchtrix/MatchTrixGame.h"
#include "support/MemorySaveFiles.h"

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

using MemoryFiles = fuzzsupport::KeptFiles;

class Clock : public GameHost {
  public:
    int64_t now() override { return 1700000000; }
    std::string version() override { return "fuzz"; }
    bool isPaidEdition() override { return true; }
};

class FuzzGame : public za_matchtrix::MatchTrixGame {
  public:
    FuzzGame() { headless = true; }
    Game* currentGame() const override { return game_; }
    LogicEpisode* startEpisode() const override { return start_; }
    void playSound(const std::string&) override {}
    Game* game_ = nullptr;
    LogicEpisode* start_ = nullptr;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool readData(const std::string& path, std::string& text) {
    text = readFile(!path.empty() && path[0] != '/' ? "/" + path : path);
    return !text.empty();
}

struct World {
    World() : episode("matchtrix", readData), start("main_game_1", readData) {
        episode.load(std::string(ZENTRI_DATA_DIR) + "/packages/minigames/matchtrix.xml");
        start.load(std::string(ZENTRI_DATA_DIR) + "/packages/main_game_1.xml");
        services.files = &files;
        services.host = &clock;
        services.settings = &settings;
        game.setServices(services);
        game.init(&episode);
        game.saveFileName = "/fuzz/matchtrix.xml";
        game.reset(0);
        // The bundled package must load, else every input would only test the refusal.
        check(game.findElement("Fire") != nullptr && !start.startNames.empty());
    }
    LogicEpisode episode;
    LogicEpisode start;
    MemoryFiles files;
    Clock clock;
    MemoryGameSettings settings;
    GameServices services;
    Game game;
};

// The game's tables and its help step, not started.
std::unique_ptr<FuzzGame> tableGame(World& world) {
    auto g = std::make_unique<FuzzGame>();
    g->game_ = &world.game;
    g->start_ = &world.start;
    g->rebuildElementData();
    g->tutorial.initFromAnchors("{}", false);
    return g;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    const std::string input(reinterpret_cast<const char*>(data), size);
    Game& game = world.game;

    // Load, save, load again: the same text.
    game.setProperty("userData", input);
    zentriSeed(7);
    auto first = tableGame(world);
    if (first->loadState()) {
        const std::string once = first->stateText();
        game.setProperty("userData", once);
        auto second = tableGame(world);
        check(second->loadState());
        check(second->stateText() == once);
    }

    // Play from the input.
    game.setProperty("userData", input);
    FuzzGame play;
    play.game_ = &game;
    play.start_ = &world.start;
    check(play.startSession());
    std::minstd_rand draw(static_cast<uint32_t>(size) + 1u);
    const auto any = [&](int lo, int hi) { return lo + static_cast<int>(draw() % static_cast<uint32_t>(hi - lo + 1)); };
    for (int frame = 0; frame < 500; ++frame) {
        switch (draw() % 8) {
            case 0:
                play.press(any(-50, 400), any(-50, 500));
                break;
            case 1:
                play.moveTouch(any(-50, 400), any(-50, 500));
                break;
            case 2:
                play.release(any(-50, 400), any(-50, 500));
                break;
            case 3:
                if (play.falling != nullptr) {
                    // A drop: one long stroke from the element.
                    const int x = static_cast<int>(play.falling->getCenter().x);
                    const int y = static_cast<int>(play.falling->getCenter().y);
                    play.press(x, y);
                    play.moveTouch(x, y + 60);
                    play.release(x, y + 60);
                }
                break;
            case 4:
                play.swapWithNext();
                break;
            default:
                break;
        }
        double dt = draw() % 16 == 0 ? 400.0 : 1000.0 / 60.0;
        play.update(dt);
        if (play.boxState == 1) play.onBoxAnswered(za_matchtrix::MatchTrixGame::kLevelUpBox);
        if (play.boxState == 2) play.onBoxAnswered(za_matchtrix::MatchTrixGame::kGameEndBox);
    }
    play.saveAndClose();
    return 0;
}
