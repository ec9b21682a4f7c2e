#pragma once

// A match-game board over an episode in memory, stepped frame by frame without a window.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "foundation/Random.h"
#include "game/GameFixtures.h"
#include "minigames/bejoined/BoardSprites.h"
#include "minigames/bejoined/FieldActions.h"
#include "minigames/bejoined/LayoutMatchDirect.h"
#include "ui/UiHost.h"
#include "ui/layouts/Layout.h"

namespace bjtest {

using za_directmatch::Cell;
using za_directmatch::RenderedMatch2Element;

// The stand-in host with a configuration value, a current screen and a recorded message box.
class TestHost : public UiHost {
  public:
    std::string getConfigString(const std::string& key) const override {
        return key == "options_kids_safe" ? kidsSafe : std::string();
    }
    Layout* getCurrentLayout() const override { return layout; }
    int64_t getCurrentTime() const override { return clock; }
    JMessageBox* showMessageBoxFromLayout(const std::string& file, DialogDelegate*, std::intptr_t,
                                          const std::string& message, const std::string& first,
                                          const std::string& second) override {
        boxes.push_back(file + "|" + message + "|" + first + "|" + second);
        return nullptr;
    }

    std::string kidsSafe = "0";
    Layout* layout = nullptr;
    int64_t clock = 1700000123;
    std::vector<std::string> boxes;
};

// The board with its game, sounds and millisecond clock under the test's hand.
class TestBoard : public za_directmatch::LayoutMatchDirect {
  public:
    Game* currentGame() const override { return gameInUse; }
    void playSound(const std::string& name) override { sounds.emplace_back(name, now); }
    uint32_t milliseconds() const override { return clockMs; }

    int soundCount(const std::string& name) const {
        int n = 0;
        for (const auto& [played, at] : sounds) n += played == name ? 1 : 0;
        return n;
    }

    Game* gameInUse = nullptr;
    std::vector<std::pair<std::string, float>> sounds;
    float now = 0.0f;
    uint32_t clockMs = 100000;
};

// Records events of the board by name with their JSON text.
class JsonLog : public EventListener {
  public:
    JsonLog() {
        for (const char* name : {event_names::kEBjOpenElement, event_names::kEBjChangedScore,
                                 event_names::kEventGamecenterReportScore, event_names::kEStartMiniGames,
                                 event_names::kEFinishMiniGames})
            EventDispatcher::instance()->addListener(name, this);
    }
    ~JsonLog() override { EventDispatcher::instance()->removeListenerFromAll(this); }
    bool onEvent(Event* event) override {
        const auto* json = dynamic_cast<const JEvent*>(event);
        entries.emplace_back(std::string(event->name),
                             json != nullptr && json->document() != nullptr ? json->document()->toString() : "");
        return false;
    }
    std::vector<std::string> named(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& [n, text] : entries)
            if (n == name) out.push_back(text);
        return out;
    }
    std::vector<std::pair<std::string, std::string>> entries;
};

// The match game's episode: the four start elements, results, a filler that reacts with nothing,
// an Adult result, a two-result and a three-result reaction.
inline void buildMatchEpisode(gametest::EpisodeBuilder builder) {
    builder.element("Fire", "g")
        .element("Water", "g")
        .element("Earth", "g")
        .element("Air", "g")
        .element("Steam", "g")
        .element("Mud", "g")
        .element("Lava", "g")
        .element("Cloud", "g")
        .element("Brick", "g")
        .element("Rain", "g")
        .element("Sky", "g")
        .element("Stone", "g")
        .element("Glass", "g")
        .element("Ash", "g")
        .element("Rock", "g")
        .element("Wine", "g", true)
        .start("Fire")
        .start("Water")
        .start("Earth")
        .start("Air")
        .reaction("Fire+Water", "Steam")
        .reaction("Earth+Water", "Mud")
        .reaction("Earth+Fire", "Lava")
        .reaction("Air+Steam", "Cloud")
        .reaction("Fire+Mud", "Brick")
        .reaction("Cloud+Water", "Rain+Sky")
        .reaction("Lava+Water", "Ash+Glass+Stone")
        .reaction("Air+Air", "Wine");
}

class BoardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previousHost = setUiHost(&host);
        buildEpisode(gametest::EpisodeBuilder(episode));
        episode.name = "bejoined";
        services.files = &files;
        services.host = &gameHost;
        services.settings = &settings;
        services.stories = &stories;
        game.setServices(services);
        game.init(&episode);
        game.saveFileName = "/saves/bejoined.xml";
        game.reset(0);
        board.gameInUse = &game;
    }
    void TearDown() override { setUiHost(previousHost); }

    virtual void buildEpisode(gametest::EpisodeBuilder builder) { buildMatchEpisode(builder); }

    // Tables, levels and a new game on empty grids, the help steps done; nothing on the board.
    void prepare() {
        board.board.resize(board.width, board.height);
        board.falling.resize(board.width, board.height);
        board.scratch.resize(board.width, board.height);
        board.buildElementTables();
        board.buildLevels();
        board.newGame();
        for (auto& [name, step] : board.tutorial.steps) step.done = true;
        board.started = true;
    }

    // Every cell holds "Rock", which reacts with nothing.
    void fillWithRock() {
        for (int x = 0; x < board.width; ++x)
            for (int y = 0; y < board.height; ++y) place(x, y, "Rock");
    }

    RenderedMatch2Element* place(int x, int y, const std::string& name) {
        delete board.board.at(x, y).sprite;
        auto* sprite = new RenderedMatch2Element(board.findElementEntry(name));
        sprite->setCenter(board.cellCenter(x, y));
        board.board.at(x, y).sprite = sprite;
        return sprite;
    }

    std::string nameAt(int x, int y) {
        RenderedMatch2Element* s = board.board.at(x, y).sprite;
        return s != nullptr ? s->elementName() : std::string();
    }

    // Frames of dt seconds until the time has passed or stop answers true.
    void run(float seconds, const std::function<bool()>& stop = {}, float dt = 1.0f / 60.0f) {
        const float until = board.now + seconds;
        while (board.now < until) {
            board.now += dt;
            board.clockMs += static_cast<uint32_t>(dt * 1000.0f);
            double ms = static_cast<double>(dt) * 1000.0;
            board.update(ms);
            if (stop && stop()) return;
        }
    }

    // Runs until no action runs and nothing falls (at most the given time).
    void settle(float limit = 30.0f) {
        run(limit, [this] { return board.noActionsRunning() && !board.anyFalling(); });
    }

    TestHost host;
    UiHost* previousHost = nullptr;
    LogicEpisode episode{"bejoined"};
    gametest::FakeFiles files;
    gametest::FakeHost gameHost;
    MemoryGameSettings settings;
    gametest::RecordingStories stories;
    GameServices services;
    Game game;
    TestBoard board;
};

// A seed whose first draw taken modulo m is r.
inline unsigned seedGiving(int r, int m) {
    for (unsigned seed = 1; seed < 200000; ++seed) {
        zentriSeed(seed);
        if (zentriRand() % m == r) return seed;
    }
    ADD_FAILURE() << "no seed gives " << r << " mod " << m;
    return 1;
}

}  // namespace bjtest
