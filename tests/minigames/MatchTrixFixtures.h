/*
 * Runs falling-blocks sessions against a real Game built from a small episode, with the UI host,
 * files and sounds replaced by recorders. TrixTest wires these together in SetUp(), and a test
 * then starts the session itself, mostly through prepare(), which leaves an empty board. From
 * there sprites are put straight into cells, time is advanced with frames() or single calls, and
 * the outcome is read from the board, the host's boxes, the sound list or an EventLog. The UI host
 * and screen height are process-wide, so each test puts back what it found.
 */
#pragma once

// A falling-blocks game over an episode in memory, stepped frame by frame without a window.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "foundation/Random.h"
#include "game/GameFixtures.h"
#include "graphics/ScreenScaler.h"
#include "minigames/matchtrix/MatchTrixGame.h"
#include "ui/UiHost.h"

namespace mttest {

using za_matchtrix::Cell;
using za_matchtrix::MatchTrixGame;
using za_matchtrix::RenderedFallingElement;

struct Box {
    std::string file;
    std::intptr_t id;
    std::string message;
};

class MtHost : public UiHost {
  public:
    std::string getConfigString(const std::string& key) const override {
        return key == "options_kids_safe" ? kidsSafe : std::string();
    }
    int64_t getCurrentTime() const override { return 1700000123; }
    // Keeps the layout file, id and message, and drops the delegate and the last two strings. No
    // box object exists afterwards, so nothing answers by itself: a test plays the user by calling
    // onBoxAnswered() with the id.
    JMessageBox* showMessageBoxFromLayout(const std::string& file, DialogDelegate*, std::intptr_t id,
                                          const std::string& message, const std::string&,
                                          const std::string&) override {
        boxes.push_back({file, id, message});
        return nullptr;
    }
    std::string kidsSafe = "0";
    std::vector<Box> boxes;
};

// Overrides the lookups of the current game and start episode with plain pointers, which the
// fixture fills in SetUp() and which this class doesn't own. Both are null until then, so a
// session can be started only after that.
class TestGame : public MatchTrixGame {
  public:
    TestGame() { headless = true; }
    Game* currentGame() const override { return gameInUse; }
    LogicEpisode* startEpisode() const override { return start; }
    void playSound(const std::string& name) override { sounds.push_back(name); }
    int soundCount(const std::string& name) const {
        int n = 0;
        for (const std::string& s : sounds) n += s == name ? 1 : 0;
        return n;
    }
    Game* gameInUse = nullptr;
    LogicEpisode* start = nullptr;
    std::vector<std::string> sounds;
};

// Records the game's events by name with their JSON text.
class EventLog : public EventListener {
  public:
    // Listening starts at construction, so a test that creates the log after prepare() doesn't see
    // the events of the session's start.
    EventLog() {
        for (const char* name : {"e_mt_slot_0", "e_mt_slot_1", "e_mt_slot_2", "e_mt_bonus_ele", "e_mt_changed_score",
                                 "e_mt_open_element", "event_gamecenter_report_score"})
            EventDispatcher::instance()->addListener(name, this);
    }
    // The dispatcher is handed a raw pointer to this object, so it must be removed from all its
    // events before it goes out of scope.
    ~EventLog() override { EventDispatcher::instance()->removeListenerFromAll(this); }
    bool onEvent(Event* event) override {
        const auto* json = dynamic_cast<const JEvent*>(event);
        // An event that carries no JSON document is still recorded, with an empty text, so
        // counting by name works for it too.
        entries.emplace_back(std::string(event->name),
                             json != nullptr && json->document() != nullptr ? json->document()->toString() : "");
        return false;
    }
    // Returns copies in order of arrival, so index 0 is the first event of that name since the log
    // was made.
    std::vector<std::string> named(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& [n, text] : entries)
            if (n == name) out.push_back(text);
        return out;
    }
    std::vector<std::pair<std::string, std::string>> entries;
};

// Four start elements; one and two reactions away; a same-element pair; an element without
// reactions; an Adult result; "Void".
inline void buildTrixEpisode(gametest::EpisodeBuilder builder) {
    // Rock and Void take part in no reaction below, which makes Rock the inert filler that tests
    // use to support or block other elements.
    for (const char* name : {"Air", "Earth", "Fire", "Water", "Steam", "Mud", "Lava", "Cloud", "Brick", "Rain", "Wind",
                             "Rock", "Void"})
        builder.element(name, "g");
    // The reactions chain: Fire+Water gives Steam, Air+Steam gives Cloud, Cloud+Water gives Rain.
    // Adding a pair here can change which neighbours react in boards that tests lay out by hand.
    builder.element("Wine", "g", true)
        .reaction("Fire+Water", "Steam")
        .reaction("Earth+Water", "Mud")
        .reaction("Earth+Fire", "Lava")
        .reaction("Air+Steam", "Cloud")
        .reaction("Cloud+Water", "Rain")
        .reaction("Fire+Mud", "Brick")
        .reaction("Air+Air", "Wind")
        .reaction("Air+Earth", "Wine");
}

class TrixTest : public ::testing::Test {
  protected:
    // Leaves the session unstarted, so that a test can choose between prepare() and a bare
    // startSession() with the tutorial still to come. A derived fixture with its own SetUp() has
    // to call this one first.
    void SetUp() override {
        previousHost = setUiHost(&host);
        previousHeight = ScreenScaler::instance().designHeight;
        ScreenScaler::instance().designHeight = 768;
        buildTrixEpisode(gametest::EpisodeBuilder(episode));
        episode.name = "matchtrix";
        startEpisode.startNames = {"Air", "Earth", "Fire", "Water"};
        services.files = &files;
        services.host = &gameHost;
        services.settings = &settings;
        services.stories = &stories;
        game.setServices(services);
        game.init(&episode);
        game.saveFileName = "/saves/matchtrix.xml";
        game.reset(0);
        trix.gameInUse = &game;
        trix.start = &startEpisode;
        // A fixed seed, set as the last step, gives the random draws of each test the same
        // starting point.
        zentriSeed(7);
    }
    void TearDown() override {
        ScreenScaler::instance().designHeight = previousHeight;
        setUiHost(previousHost);
    }

    // A started session with the tutorial seen; the falling element and the board cleared.
    void prepare() {
        ASSERT_TRUE(trix.startSession());
        // Without this the tutorial would open within the first frames and pause play, so nothing
        // would fall.
        trix.tutorial.markDone("startup");
        clearBoard();
    }

    void clearBoard() {
        delete trix.falling;
        // Nulled before setFallingPiece() runs, so that it can't reach the sprite just deleted.
        trix.falling = nullptr;
        trix.setFallingPiece(nullptr);
        trix.board.clear();
    }

    // Deletes the former occupant, if there is one, and puts a new sprite in its cell. The
    // sprite's centre is set as well, because position and occupancy are stored apart. Nothing
    // reacts until reactAt() or an update is called.
    RenderedFallingElement* place(int r, int c, const std::string& name) {
        delete trix.board.at(r, c).occupant;
        auto* s = new RenderedFallingElement(trix.findElement(name));
        s->setCenter(trix.cellCenter(r, c));
        trix.board.at(r, c).occupant = s;
        return s;
    }

    // Fire just landed at (6, 2) beside two Water on its left and two Fire on its right, one more
    // Fire above the last: the landing turns the Water beside it, the chain every other of these.
    static constexpr std::pair<int, int> kChainTurns[] = {{6, 0}, {6, 1}, {6, 3}, {6, 4}, {5, 4}};
    void placeChain() {
        place(6, 0, "Water");
        place(6, 1, "Water");
        place(6, 2, "Fire");
        place(6, 3, "Fire");
        place(6, 4, "Fire");
        place(5, 4, "Fire");
    }

    // A falling element of that name at the centre of the cell.
    RenderedFallingElement* fall(int r, int c, const std::string& name) {
        delete trix.falling;
        trix.falling = nullptr;
        auto* s = new RenderedFallingElement(trix.findElement(name));
        s->setCenter(trix.cellCenter(r, c));
        trix.setFallingPiece(s);
        return s;
    }

    // An empty cell gives an empty string, so tests can compare names without a null check.
    std::string nameAt(int r, int c) {
        RenderedFallingElement* s = trix.board.at(r, c).occupant;
        return s != nullptr ? s->name() : std::string();
    }

    // Runs updates until at least the given seconds have passed, so the last one may overshoot by
    // up to a frame. frames(1.0f / 60.0f) makes exactly one update: t starts at 0 and then equals
    // the limit. update() takes milliseconds, hence the factor 1000.
    void frames(float seconds, float dt = 1.0f / 60.0f) {
        for (float t = 0.0f; t < seconds; t += dt) {
            double ms = static_cast<double>(dt) * 1000.0;
            trix.update(ms);
        }
    }

    MtHost host;
    UiHost* previousHost = nullptr;
    uint32_t previousHeight = 0;
    LogicEpisode episode{"matchtrix"};
    LogicEpisode startEpisode{"main_game_1"};
    gametest::FakeFiles files;
    gametest::FakeHost gameHost;
    MemoryGameSettings settings;
    gametest::RecordingStories stories;
    GameServices services;
    Game game;
    // Declared last and therefore destroyed first, while the game and the episodes it points to
    // still exist.
    TestGame trix;
};

}  // namespace mttest
