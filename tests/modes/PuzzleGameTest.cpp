/*
 * Plays a small puzzle in memory and checks how PuzzleGame counts made elements: what a reaction
 * takes and adds, when a result still has room, what the save keeps and what an undo returns.
 * PuzzleWorld builds the episode, connects the game to fake files, host and settings, and then
 * starts it with reset. Tests of a single course of play use the fixture's own world, while the
 * table tests build another world for each row so that no stock carries over. Given elements have
 * no count, so the numbers concern steam, mud, stone and ash.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/CommandDispatcher.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "game/GameFixtures.h"
#include "modes/puzzles/PuzzleGame.h"

namespace {

using gametest::sources;

// A puzzle over its own episode: given fire, water, earth; made steam, mud, stone, ash.
struct PuzzleWorld : public EventListener {
    // The reactions are chosen for their counting: steam+steam needs two of one element, mud+steam
    // uses up two different ones, and fire+stone takes one stone and returns two.
    PuzzleWorld() {
        gametest::EpisodeBuilder(episode)
            .element("fire", "given")
            .element("water", "given")
            .element("earth", "given")
            .element("steam", "made")
            .element("mud", "made")
            .element("stone", "made")
            .element("ash", "made")
            .start("fire")
            .start("water")
            .start("earth")
            .reaction("fire+water", "steam")
            .reaction("earth+water", "mud")
            .reaction("mud+steam", "stone")
            .reaction("steam+steam", "ash")
            .reaction("fire+stone", "stone+stone");
        episode.name = "puzzle_1";
        episode.gameType = "puzzle";
        episode.unlockedAtStart = true;
        services.files = &files;
        services.host = &host;
        services.settings = &settings;
        services.stories = &stories;
        // Services, episode and save name must be in place before reset starts the game from them.
        // The members they point to are declared before the game, so they are destroyed after it.
        game.setServices(services);
        game.init(&episode);
        game.saveFileName = "/saves/puzzle_1.xml";
        game.reset(0);
        // Only the undo event is listened for, so onEvent can count without looking at what it
        // gets.
        EventDispatcher::instance()->addListener(event_names::kEventPuzzleUndoUse, this);
    }
    ~PuzzleWorld() override { EventDispatcher::instance()->removeListenerFromAll(this); }
    bool onEvent(Event*) override {
        ++undoEvents;
        return false;
    }
    // A count below 0 leaves the element closed.
    void stock(const std::string& name, int count) {
        if (count < 0) return;
        // The count is written after opening, so the row's number stands whatever opening left
        // there. A count of 0 means opened but used up, which differs from never opened.
        game.openElement(name, 0, false);
        game.findElement(name)->count = static_cast<uint32_t>(count);
    }

    LogicEpisode episode{"puzzle_1"};
    gametest::FakeFiles files;
    gametest::FakeHost host;
    MemoryGameSettings settings;
    gametest::RecordingStories stories;
    GameServices services;
    PuzzleGame game;
    int undoEvents = 0;
};

class PuzzleGameTest : public ::testing::Test, public PuzzleWorld {};

// Each source is checked, so one given element doesn't carry the pair: fire+ash fails for the
// unopened ash.
TEST_F(PuzzleGameTest, SourcesMustBeInStock) {
    struct Case {
        const char* pair;
        int steam;  // -1: not opened
        int mud;
        bool enough;
    };
    const Case cases[] = {
        {"fire+water", -1, -1, true},  // given elements never run out
        {"earth+earth", -1, -1, true}, {"mud+steam", 1, 1, true},
        {"mud+steam", 1, 0, false},     // mud opened but used up
        {"mud+steam", -1, 1, false},    // steam never made
        {"steam+steam", 1, -1, false},  // a pair of one made element needs two of it
        {"steam+steam", 2, -1, true},  {"fire+ash", -1, -1, false},  // an element the game has not opened
    };
    for (const Case& c : cases) {
        PuzzleWorld world;
        world.stock("steam", c.steam);
        world.stock("mud", c.mud);
        EXPECT_EQ(world.game.hasEnoughSources(sources(c.pair)), c.enough)
            << c.pair << " steam " << c.steam << " mud " << c.mud;
    }
}

// Room is judged by the stock after the reaction, with the sources already taken out. For
// fire+stone at limit 10, 9 - 1 + 2 = 10 still fits, while 10 - 1 + 2 = 11 does not. For mud+steam
// nothing is taken from the stone, so 9 + 1 fits and 10 + 1 does not. Mud and steam are never
// stocked here, since this check doesn't ask whether the sources are there.
TEST_F(PuzzleGameTest, AResultSlotHoldsAtMostTheLimit) {
    struct Case {
        const char* pair;
        const char* results;
        int stone;  // -1: not opened
        int limit;
        bool room;
    };
    const Case cases[] = {
        {"mud+steam", "stone", -1, 10, true},
        {"mud+steam", "stone", 9, 10, true},
        {"mud+steam", "stone", 10, 10, false},
        {"fire+stone", "stone+stone", 9, 10, true},  // one stone goes in, two come out
        {"fire+stone", "stone+stone", 10, 10, false},
        {"fire+water", "fire", -1, 0, true},  // a given result has no slot
        {"mud+steam", "stone", 1, 1, false},
    };
    for (const Case& c : cases) {
        PuzzleWorld world;
        world.stock("stone", c.stone);
        EXPECT_EQ(world.game.hasRoomForReaction(sources(c.pair), gametest::namesOf<ReactionResult>(c.results),
                                                c.limit),
                  c.room)
            << c.pair << " -> " << c.results << " with " << c.stone;
    }
}

TEST_F(PuzzleGameTest, AReactionTakesMadeSourcesFromTheStock) {
    game.react(sources("fire+water"));
    game.react(sources("fire+water"));
    EXPECT_EQ(game.stockOf("steam"), 2u);
    game.react(sources("earth+water"));
    game.react(sources("mud+steam"));
    EXPECT_EQ(game.stockOf("steam"), 1u);
    EXPECT_EQ(game.stockOf("mud"), 0u);
    EXPECT_EQ(game.stockOf("stone"), 1u);
    // A given element reports the largest value instead of a real count, and using it twice above
    // has not lowered it.
    EXPECT_EQ(game.stockOf("fire"), UINT32_MAX);
    // Out of mud: the reaction does nothing.
    game.react(sources("mud+steam"));
    // Steam stays at 1 as well: when one source is short, the other is not taken either.
    EXPECT_EQ(game.stockOf("stone"), 1u);
    EXPECT_EQ(game.stockOf("steam"), 1u);
    // The stock is kept in the save.
    PuzzleGame again;
    // The second game shares the files of the first and gets the same save name before reset,
    // which is where it reads the stock back. Mud returns as 0.
    again.setServices(services);
    again.init(&episode);
    again.saveFileName = game.saveFileName;
    again.reset(0);
    EXPECT_EQ(again.stockOf("steam"), 1u);
    EXPECT_EQ(again.stockOf("stone"), 1u);
    EXPECT_EQ(again.stockOf("mud"), 0u);
}

// With nothing to undo the call returns false and posts no event, which is why the count at the
// end is 1 and not 2. The last reaction used one mud and one steam to make a stone; undoing it
// removes the stone and returns one of each, leaving the two earlier reactions as they were.
TEST_F(PuzzleGameTest, UndoGivesTheSourcesBackAndTellsTheStatistics) {
    EXPECT_FALSE(game.undoLastReaction());
    game.react(sources("fire+water"));
    game.react(sources("earth+water"));
    game.react(sources("mud+steam"));
    ASSERT_TRUE(game.undoLastReaction());
    EXPECT_EQ(game.stockOf("stone"), 0u);
    EXPECT_EQ(game.stockOf("mud"), 1u);
    EXPECT_EQ(game.stockOf("steam"), 1u);
    EXPECT_EQ(undoEvents, 1);
}

}  // namespace
