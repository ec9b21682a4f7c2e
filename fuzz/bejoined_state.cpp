// The match game's saved state over any bytes: the text is the "userData" of the game "bejoined"
// over the bundled package, the board starts from it and plays 300 frames of swap attempts on
// cells from a seeded generator. Nothing may crash or hang and the score never goes down; a state
// that loads saves a text that loads back to the same text.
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
#include "minigames/bejoined/LayoutMatchDirect.h"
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

class FuzzBoard : public za_directmatch::LayoutMatchDirect {
  public:
    Game* currentGame() const override { return game_; }
    void playSound(const std::string&) override {}
    uint32_t milliseconds() const override { return ms; }
    Game* game_ = nullptr;
    uint32_t ms = 1000;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct World {
    World() : episode("bejoined", [](const std::string& path, std::string& text) {
                  text = readFile(!path.empty() && path[0] != '/' ? "/" + path : path);
                  return !text.empty();
              }) {
        episode.load(std::string(ZENTRI_DATA_DIR) + "/packages/minigames/bejoined.xml");
        services.files = &files;
        services.host = &clock;
        services.settings = &settings;
        game.setServices(services);
        game.init(&episode);
        game.saveFileName = "/fuzz/bejoined.xml";
        game.reset(0);
        // The bundled package must load, else every input would only test the refusal.
        check(game.findElement("Fire") != nullptr);
    }
    LogicEpisode episode;
    MemoryFiles files;
    Clock clock;
    MemoryGameSettings settings;
    GameServices services;
    Game game;
};

// A board over the game with its grids and tables, not started.
std::unique_ptr<FuzzBoard> tableBoard(Game* game) {
    auto board = std::make_unique<FuzzBoard>();
    board->game_ = game;
    board->board.resize(board->width, board->height);
    board->falling.resize(board->width, board->height);
    board->scratch.resize(board->width, board->height);
    board->buildElementTables();
    board->buildLevels();
    return board;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    const std::string input(reinterpret_cast<const char*>(data), size);
    Game& game = world.game;

    // Load, save, load again: the same text.
    game.setProperty("userData", input);
    zentriSeed(7);
    auto first = tableBoard(&game);
    if (first->loadState()) {
        first->started = true;
        const std::string once = first->stateText();
        game.setProperty("userData", once);
        auto second = tableBoard(&game);
        check(second->loadState());
        check(second->stateText() == once);
    }

    // Play from the input.
    game.setProperty("userData", input);
    FuzzBoard board;
    board.game_ = &game;
    board.startGame();
    int32_t lastScore = board.score;
    std::minstd_rand draw(static_cast<uint32_t>(size) + 1u);
    for (int frame = 0; frame < 300; ++frame) {
        if (draw() % 4 == 0) {
            const za_directmatch::Cell a{static_cast<int32_t>(draw() % 8) - 1, static_cast<int32_t>(draw() % 9) - 1};
            const za_directmatch::Cell offset = board.neighbourOffsets[draw() % 4];
            board.trySwap(a, {a.x + offset.x, a.y + offset.y});
        }
        board.ms += 16;
        double dt = 1000.0 / 60.0;
        board.update(dt);
        if (board.state == 2) board.onLevelUpClosed(2);
        // The score never goes down, not even at the top of its range.
        check(board.score >= lastScore && board.score >= 0);
        lastScore = board.score;
    }
    board.saveState();
    return 0;
}
