/*
 * Tests the rules of the board one at a time: cell geometry, reaction lookup, weighted drawing,
 * falls and refills, and what happens when no move is left. Most tests start from prepare(), which
 * opens a new game on empty grids, and then place sprites by hand. A sprite is either at rest in
 * board.board or on its way in board.falling, and many checks turn on which grid holds it. Time
 * moves when a test calls run(), settle() or a sprite's own update.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "BoardFixtures.h"
#include "foundation/Random.h"
#include "minigames/bejoined/EffectBuilders.h"

namespace {

using bjtest::BoardTest;
using za_directmatch::BoardMove;
using za_directmatch::Cell;
using za_directmatch::FallEffector;
using za_directmatch::LayoutMatchDirect;
using za_directmatch::OpenedEntry;
using za_directmatch::RenderedMatch2Element;

TEST(BoardGeometry, CellCentresAndCellsOfPoints) {
    LayoutMatchDirect board;
    struct {
        int x, y;
        float cx, cy;
    } centres[] = {{0, 0, 30.0f, 61.0f}, {5, 6, 290.0f, 373.0f}, {1, 0, 82.0f, 61.0f}, {-1, -1, -22.0f, 9.0f}};
    // A centre lies at (30 + 52x, 61 + 52y), so cell (5, 6) is at (290, 373). Cells outside the
    // grid have centres too, as (-1, -1) shows.
    for (const auto& c : centres) {
        const ofPoint p = board.cellCenter(c.x, c.y);
        EXPECT_EQ(p.x, c.cx) << c.x << "," << c.y;
        EXPECT_EQ(p.y, c.cy) << c.x << "," << c.y;
    }
    // A point left of or above the grid gives (-1, -1) as a whole, even when its other coordinate
    // is in range, as (3, 40) shows. Past the right or bottom edge the index just runs on: (400 -
    // 4) / 52 gives column 7. The result therefore needs contains() before it is used as an index.
    struct {
        int px, py;
        Cell cell;
        bool inside;
    } points[] = {
        {3, 40, {-1, -1}, false}, {400, 40, {7, 0}, false}, {4, 35, {0, 0}, true},  {55, 86, {0, 0}, true},
        {56, 87, {1, 1}, true},   {315, 398, {5, 6}, true}, {316, 399, {6, 7}, false}, {10, 34, {-1, -1}, false},
    };
    board.board.resize(6, 7);
    for (const auto& p : points) {
        const Cell got = board.cellAt(p.px, p.py);
        EXPECT_EQ(got, p.cell) << p.px << "," << p.py << " gave " << got.x << "," << got.y;
        EXPECT_EQ(board.board.contains(got), p.inside) << p.px << "," << p.py;
    }
}

TEST_F(BoardTest, ReactionsAreFoundInBothOrders) {
    prepare();
    struct {
        const char* a;
        const char* b;
        const char* result;
    } pairs[] = {{"Fire", "Water", "Steam"}, {"Water", "Fire", "Steam"}, {"Mud", "Fire", "Brick"},
                 {"Fire", "Mud", "Brick"},   {"Rock", "Fire", nullptr},  {"Fire", "Fire", nullptr},
                 {"Fire", "Nothing", nullptr}};
    for (const auto& p : pairs) {
        const auto* record = board.findReaction(p.a, p.b);
        if (p.result == nullptr) {
            EXPECT_EQ(record, nullptr) << p.a << "+" << p.b;
        } else {
            ASSERT_NE(record, nullptr) << p.a << "+" << p.b;
            EXPECT_EQ(record->result1, p.result);
        }
    }
    const auto* triple = board.findReaction("Water", "Lava");
    ASSERT_NE(triple, nullptr);
    EXPECT_EQ(triple->result1 + "," + triple->result2 + "," + triple->result3, "Ash,Glass,Stone");
}

TEST_F(BoardTest, KidsSafeLeavesOutAdultResultsEverywhere) {
    prepare();
    ASSERT_NE(board.findReaction("Air", "Air"), nullptr);
    // The option is looked up at the time of the search, so changing it after prepare() takes
    // effect without rebuilding the tables.
    host.kidsSafe = "1";
    EXPECT_EQ(board.findReaction("Air", "Air"), nullptr);
    EXPECT_NE(board.findReaction("Fire", "Water"), nullptr);

    fillWithRock();
    place(0, 6, "Air");
    place(1, 6, "Air");
    EXPECT_TRUE(board.findPossibleMoves().empty());
    // Nor is it a successful swap.
    board.trySwap({0, 6}, {1, 6});
    ASSERT_EQ(board.actions.size(), 1u);
    EXPECT_NE(dynamic_cast<za_directmatch::UnsuccessfullMatchAction*>(board.actions.front()), nullptr);
    // The swap's action has to end before moves are counted again. The two Air sprites then react
    // once more and are listed from both cells, hence two.
    settle();
    host.kidsSafe = "0";
    EXPECT_EQ(board.findPossibleMoves().size(), 2u);
}

// The first four names are the start elements in their given order, and the results of reactions
// among them follow. Fire+Water opens Steam, but Cloud needs Steam as a partner and stays closed.
TEST_F(BoardTest, ANewGameOpensTheStartingReactionsOnly) {
    prepare();
    const std::vector<std::string> expected{"Fire", "Water", "Earth", "Air"};
    ASSERT_GE(board.openedElements.size(), 4u);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), board.openedElements.begin()));
    const std::set<std::string> opened(board.openedElements.begin(), board.openedElements.end());
    for (const char* name : {"Steam", "Mud", "Lava", "Wine"}) EXPECT_EQ(opened.count(name), 1u) << name;
    // Results of the results are not followed.
    for (const char* name : {"Cloud", "Brick", "Rain", "Ash"}) EXPECT_EQ(opened.count(name), 0u) << name;
    EXPECT_EQ(board.openedElements.size(), opened.size());
    for (const std::string& name : board.openedElements) EXPECT_TRUE(board.findElementEntry(name)->opened);
    EXPECT_FALSE(board.findElementEntry("Cloud")->opened);
}

TEST_F(BoardTest, WeightsCountNewResultsTenAndKnownOnesThree) {
    prepare();
    auto weightOf = [this](const std::string& name) {
        for (const OpenedEntry& e : board.openedWeights)
            if (e.name == name) return e;
        ADD_FAILURE() << name;
        return OpenedEntry{};
    };
    // Opened: Fire Water Earth Air Steam Mud Lava Wine.
    // Fire: with Water Steam (known), with Earth Lava (known), with Mud Brick (new).
    EXPECT_EQ(weightOf("Fire").weight, 3 + 3 + 10);
    // Water: +Fire Steam, +Earth Mud, +Lava three new results.
    EXPECT_EQ(weightOf("Water").weight, 3 + 3 + 30);
    // Air: +Air Wine (itself counts as a partner), +Steam Cloud new.
    EXPECT_EQ(weightOf("Air").weight, 3 + 10);
    EXPECT_TRUE(weightOf("Wine").dead);
    EXPECT_EQ(weightOf("Wine").weight, 0);
    EXPECT_FALSE(weightOf("Steam").dead);
}

TEST_F(BoardTest, TheWeightedDrawSkipsDeadEntries) {
    prepare();
    // The live weights add up to 13. Remainders 0 to 9 fall to Fire and 10 to 12 to Earth; Water,
    // dead with weight 0, has no share.
    board.openedWeights = {{"Fire", 10, 0, false, false}, {"Water", 0, 0, true, false}, {"Earth", 3, 0, false, false}};
    struct {
        int r;
        const char* name;
    } draws[] = {{9, "Fire"}, {10, "Earth"}, {0, "Fire"}, {12, "Earth"}};
    for (const auto& d : draws) {
        // Finding the seed uses up its first draw, so the generator is seeded with it again.
        zentriSeed(bjtest::seedGiving(d.r, 13));
        EXPECT_EQ(board.drawWeightedName(), d.name) << "r = " << d.r;
    }
    for (OpenedEntry& e : board.openedWeights) e.dead = true;
    EXPECT_EQ(board.drawWeightedName(), "");
}

TEST_F(BoardTest, WhenEverythingIsDeadEveryNewSpriteIsFire) {
    prepare();
    for (OpenedEntry& e : board.openedWeights) e.dead = true;
    // The draw gives an empty name when all entries are dead, and refill then falls back to Fire.
    board.refill();
    for (int x = 0; x < board.width; ++x)
        for (int y = 0; y < board.height; ++y) {
            ASSERT_NE(board.falling.at(x, y).sprite, nullptr);
            EXPECT_EQ(board.falling.at(x, y).sprite->elementName(), "Fire");
        }
}

TEST_F(BoardTest, RefillSpawnsBottomUpWithStaggeredFalls) {
    prepare();
    zentriSeed(7);
    board.refill();
    for (int x = 0; x < board.width; ++x) {
        for (int y = 0; y < board.height; ++y) {
            RenderedMatch2Element* s = board.falling.at(x, y).sprite;
            ASSERT_NE(s, nullptr);
            // Columns start 0.25 s apart and each sprite 0.0625 s after the one below it. Cell (2,
            // 4) waits 0.5 + 2 * 0.0625 = 0.625 s and starts at y = -26 - 104 = -130.
            const float expected = 0.25f * static_cast<float>(x) + 0.0625f * static_cast<float>(board.height - 1 - y);
            EXPECT_NEAR(LayoutMatchDirect::waitingTime(s), expected, 1e-4) << x << "," << y;
            // Stacked above the sprite below, the bottom one half a cell above the top edge.
            EXPECT_EQ(s->getCenter().y, -26.0f - 52.0f * static_cast<float>(board.height - 1 - y)) << x << "," << y;
            EXPECT_EQ(s->getCenter().x, board.cellCenter(x, y).x);
            const std::string name = s->elementName();
            EXPECT_TRUE(std::find(board.openedElements.begin(), board.openedElements.end(), name) !=
                        board.openedElements.end())
                << name;
            EXPECT_NE(name, "Wine") << "a dead element is never drawn";
        }
    }
}

TEST_F(BoardTest, ARefillWaitsBehindTheNearestFallingColumnOnTheLeft) {
    prepare();
    fillWithRock();
    // Column 1 and column 4 miss their top cell; column 1 is the first to spawn.
    delete board.board.at(1, 0).sprite;
    // The grid holds plain pointers, so the cell is cleared after the delete; refill takes a null
    // pointer as a gap to fill.
    board.board.at(1, 0).sprite = nullptr;
    delete board.board.at(4, 0).sprite;
    board.board.at(4, 0).sprite = nullptr;
    board.refill();
    EXPECT_NEAR(LayoutMatchDirect::waitingTime(board.falling.at(1, 0).sprite), 0.0f, 1e-6);
    // The full columns in between add no delay, so column 4 waits one step of 0.25 s, not three.
    EXPECT_NEAR(LayoutMatchDirect::waitingTime(board.falling.at(4, 0).sprite), 0.25f, 1e-6);
}

TEST_F(BoardTest, AFallOfOneCellLandsInTheEleventhFrameAndBounces) {
    prepare();
    fillWithRock();
    RenderedMatch2Element* s = board.board.at(2, 3).sprite;
    board.board.at(2, 3).sprite = nullptr;
    board.falling.at(2, 3).sprite = s;
    board.startFall(s, board.cellCenter(2, 2), 2, 3, 0.0f);
    int frame = 0;
    // The sprite alone is stepped, not the board, over one cell from y = 165 to 217. The cap of
    // 100 frames ends the loop if it never arrives.
    while (s->getCenter().y < board.cellCenter(2, 3).y && frame < 100) {
        s->update(1.0f / 60.0f);
        ++frame;
    }
    EXPECT_EQ(frame, 11);
    // The effector finishes at its next step and the bounce takes over.
    s->update(1.0f / 60.0f);
    EXPECT_EQ(board.soundCount("element_click"), 1);
    s->update(1.0f / 60.0f);
    EXPECT_FALSE(s->allEffectorsFinished());
    // y grows downwards, so the bounce first carries the sprite below its resting place.
    EXPECT_GT(s->getCenter().y, board.cellCenter(2, 3).y);
}

TEST_F(BoardTest, AFallThatStartsBelowItsCellLandsAtOnce) {
    prepare();
    auto* s = new RenderedMatch2Element(board.findElementEntry("Fire"));
    board.falling.at(1, 0).sprite = s;
    // The start is at y = 81 and the cell's centre at 61. startFall itself puts the sprite on the
    // centre; no update is run.
    board.startFall(s, {board.cellCenter(1, 0).x, board.cellCenter(1, 0).y + 20.0f, 0.0f}, 1, 0, 0.0f);
    EXPECT_EQ(s->getCenter().y, board.cellCenter(1, 0).y);
}

TEST_F(BoardTest, LandingClicksCloserThanATenthOfASecondMakeOne) {
    prepare();
    struct {
        uint32_t gapMs;
        int clicks;
    } cases[] = {{50, 1}, {150, 2}, {0, 1}, {250, 2}};
    for (const auto& c : cases) {
        board.sounds.clear();
        // Each case starts afresh: the clock stands at 100 s and the last click at 0, so the first
        // click sounds whatever the case before did.
        board.lastClickTime = 0.0f;
        board.clockMs = 100000;
        board.landingClick();
        board.clockMs += c.gapMs;
        board.landingClick();
        EXPECT_EQ(board.soundCount("element_click"), c.clicks) << c.gapMs << " ms";
    }
}

TEST_F(BoardTest, GravityDropsSpritesIntoTheLowestFreeCells) {
    prepare();
    fillWithRock();
    // Column 3: rows 4 to 6 empty; the sprites of rows 0 to 3 fall three cells.
    for (int y = 4; y < 7; ++y) {
        delete board.board.at(3, y).sprite;
        board.board.at(3, y).sprite = nullptr;
    }
    place(3, 3, "Fire");
    place(3, 2, "Water");
    // Three free cells lie below row 3, so its sprite lands in row 6; column 2 is full and the
    // sprite there stays put.
    EXPECT_EQ(board.landingCell(3, 3), (Cell{3, 6}));
    EXPECT_EQ(board.landingCell(2, 3), (Cell{2, 3}));
    board.applyGravity();
    // The four remaining sprites have left the resting grid and wait in the falling grid at their
    // target rows, 3 to 6, until they land.
    for (int y = 0; y < 7; ++y) EXPECT_EQ(board.board.at(3, y).sprite, nullptr) << y;
    ASSERT_NE(board.falling.at(3, 6).sprite, nullptr);
    EXPECT_EQ(board.falling.at(3, 6).sprite->elementName(), "Fire");
    EXPECT_EQ(board.falling.at(3, 5).sprite->elementName(), "Water");
    EXPECT_EQ(board.falling.at(3, 2).sprite, nullptr);
    settle();
    EXPECT_EQ(nameAt(3, 6), "Fire");
    EXPECT_EQ(nameAt(3, 5), "Water");
    EXPECT_EQ(nameAt(3, 4), "Rock");
    // The three cells at the top were refilled.
    for (int y = 0; y < 3; ++y) EXPECT_NE(board.board.at(3, y).sprite, nullptr) << y;
    EXPECT_FALSE(board.anyFalling());
}

TEST_F(BoardTest, EachReactingPairIsListedFromBothSides) {
    prepare();
    fillWithRock();
    place(2, 2, "Fire");
    place(2, 3, "Water");
    place(5, 0, "Earth");
    std::vector<BoardMove> moves = board.findPossibleMoves();
    ASSERT_EQ(moves.size(), 2u);
    std::set<std::pair<int, int>> firsts;
    for (const BoardMove& m : moves) {
        EXPECT_TRUE(LayoutMatchDirect::areAdjacent(m.first, m.second));
        firsts.insert({m.first.x, m.first.y});
    }
    EXPECT_EQ(firsts, (std::set<std::pair<int, int>>{{2, 2}, {2, 3}}));
    // Sprites in flight do not count.
    place(4, 0, "Water");
    RenderedMatch2Element* flying = board.board.at(4, 0).sprite;
    board.board.at(4, 0).sprite = nullptr;
    board.falling.at(4, 0).sprite = flying;
    // Earth at (5, 0) and Water at (4, 0) would react to Mud and add two moves if both were at
    // rest.
    EXPECT_EQ(board.findPossibleMoves().size(), 2u);
}

TEST_F(BoardTest, ASettledBoardWithoutMovesIsClearedAndRefilled) {
    prepare();
    fillWithRock();
    board.noReactionsText = std::make_unique<graphic::RenderedText>(nullptr, "BEJ_NO_REACTIONS");
    board.checkNoReactions();
    ASSERT_EQ(board.shuffleActions.size(), 1u);
    EXPECT_EQ(board.noReactionsText->getAlpha(), 255.0f);
    for (int x = 0; x < board.width; ++x)
        for (int y = 0; y < board.height; ++y) EXPECT_EQ(board.board.at(x, y).sprite, nullptr);
    // The last picture starts at 1.625 s and spins for 0.625 s.
    const float start = board.now;
    run(3.0f, [this] { return board.shuffleActions.empty(); });
    // 1.625 s, equal to the longest wait of a full refill (5 * 0.25 + 6 * 0.0625), plus 0.625 s
    // makes 2.25 s. The end is seen at a frame boundary, hence the tolerance of two and a half
    // frames; the next check allows only rounding on the early side.
    EXPECT_NEAR(board.now - start, 2.25f, 2.5f / 60.0f);
    EXPECT_GT(board.now - start, 2.25f - 1e-3f);
    // The shuffle's end refilled the board.
    EXPECT_TRUE(board.anyFalling());
}

TEST_F(BoardTest, AnyPossibleMoveKeepsTheBoard) {
    prepare();
    fillWithRock();
    place(0, 0, "Earth");
    place(1, 0, "Fire");
    board.checkNoReactions();
    EXPECT_TRUE(board.shuffleActions.empty());
    // Nothing is tested while sprites fall.
    place(1, 0, "Rock");
    RenderedMatch2Element* s = board.board.at(0, 0).sprite;
    board.board.at(0, 0).sprite = nullptr;
    board.falling.at(0, 0).sprite = s;
    // With Fire replaced by Rock no move is left, so it is the Earth in flight that holds back the
    // shuffle.
    board.checkNoReactions();
    EXPECT_TRUE(board.shuffleActions.empty());
}

TEST_F(BoardTest, AGameWithoutFireDoesNotStart) {
    // Rebuild the game without "Fire".
    LogicEpisode bare{"bejoined"};
    gametest::EpisodeBuilder(bare).element("Water", "g").element("Earth", "g").start("Water").reaction(
        "Earth+Water", "Water");
    Game other;
    other.setServices(services);
    other.init(&bare);
    other.saveFileName = "/saves/other.xml";
    other.reset(0);
    other.setProperty("userData", "kept");
    board.gameInUse = &other;
    board.startGame();
    EXPECT_TRUE(board.refused);
    EXPECT_FALSE(board.started);
    EXPECT_FALSE(board.anyFalling());
    // Saving after a refused start must not replace the userData already in the game.
    board.saveState();
    EXPECT_EQ(*other.findProperty("userData"), "kept");
}

}  // namespace
