/*
 * Checks how a match board's progress passes through the text in the game's "userData" property:
 * saveState writes it there, and loadState on a second board over the same game reads it back. The
 * loading tests build a text with stateWith, change one thing in it, store it in the property and
 * load it into a freshBoard, so no board can pass by reading its own leftovers. The last two tests
 * drive the whole widget instead, through refresh, update and deactivate, to pin down when a visit
 * starts and when leaving may overwrite the stored text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "BoardFixtures.h"
#include "foundation/KeyValueText.h"
#include "minigames/bejoined/Bejoined.h"

namespace {

using bjtest::BoardTest;
using za_directmatch::RenderedMatch2Element;

class SavedStateTest : public BoardTest {
  protected:
    // A second board over the same game, its tables built, its grids empty.
    std::unique_ptr<bjtest::TestBoard> freshBoard() {
        auto other = std::make_unique<bjtest::TestBoard>();
        other->gameInUse = &game;
        // Six columns of seven rows make the 42 cells a saved field has to name. Tests call
        // loadState on this board directly, with no refresh before it, so the grids and tables are
        // set up by hand here.
        other->board.resize(6, 7);
        other->falling.resize(6, 7);
        other->scratch.resize(6, 7);
        other->buildElementTables();
        other->buildLevels();
        return other;
    }

    // A saved text with the given field (column-major names) and opened list.
    std::string stateWith(const std::vector<std::string>& field, const std::string& opened,
                          const std::string& version = "1.0") {
        // Cell (x, y) is entry x * 7 + y of the list, so (4, 6) is entry 34. No level is written,
        // which lets a test check what a missing one reads as.
        KeyValueText text;
        text.at("version") = version;
        text.at("openedElements") = opened;
        text.setList("fieldContents", field, ',');
        text.setInt("score", 77);
        std::string out;
        text.write(out);
        return out;
    }

    static std::string nameOf(bjtest::TestBoard& b, int x, int y) {
        // An empty cell gives an empty name, the same form it has in the saved list.
        RenderedMatch2Element* s = b.board.at(x, y).sprite;
        return s != nullptr ? s->elementName() : std::string();
    }
};

TEST_F(SavedStateTest, TheStateComesBackAsItWasSaved) {
    prepare();
    const char* names[] = {"Fire", "Water", "Earth", "Air", "Steam", "Mud", "Lava"};
    // (x * 7 + y) % 7 is just y, so each row holds one element: row 0 is Fire, row 6 is Lava.
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 7; ++y) place(x, y, names[(x * 7 + y) % 7]);
    // One sprite in flight toward (4,6) is kept at its landing cell; (4,0) is empty.
    RenderedMatch2Element* flying = board.board.at(4, 6).sprite;
    // The pointer is moved, not copied, so the sprite belongs to one grid at a time.
    board.board.at(4, 6).sprite = nullptr;
    board.falling.at(4, 6).sprite = flying;
    // The grid holds a raw pointer; it is nulled after the delete because saving reads the cell
    // again.
    delete board.board.at(4, 0).sprite;
    board.board.at(4, 0).sprite = nullptr;
    board.score = 1234;
    board.level = 2;
    // Two steps are reopened to show that the flags are saved one by one: "match" must read 0
    // while the untouched "chain" stays 1.
    board.tutorial.steps["match"].done = false;
    board.tutorial.steps["rockz"].done = false;
    board.saveState();
    ASSERT_NE(game.findProperty("userData"), nullptr);
    const std::string saved = *game.findProperty("userData");
    EXPECT_EQ(files.files.count("/saves/bejoined.xml"), 1u) << "the game was written";

    KeyValueText text(saved);
    std::vector<std::string> field;
    text.getList("fieldContents", field, ",");
    // Still 42 entries although one cell is empty: the empty name keeps its place, or the cells
    // after it would shift by one.
    ASSERT_EQ(field.size(), 42u);
    EXPECT_EQ(field[4 * 7 + 6], flying->elementName());
    EXPECT_EQ(field[4 * 7 + 0], "");
    EXPECT_EQ(field[1 * 7 + 2], names[(1 * 7 + 2) % 7]);
    EXPECT_EQ(text.getString("version", ""), "1.0");
    EXPECT_EQ(text.getString("tutorial_match", ""), "0");
    EXPECT_EQ(text.getString("tutorial_chain", ""), "1");

    auto other = freshBoard();
    ASSERT_TRUE(other->loadState());
    EXPECT_EQ(other->score, 1234);
    EXPECT_EQ(other->level, 2);
    EXPECT_EQ(other->openedElements, board.openedElements);
    EXPECT_FALSE(other->tutorial.steps["match"].done);
    EXPECT_TRUE(other->tutorial.steps["chain"].done);
    EXPECT_EQ(nameOf(*other, 4, 6), flying->elementName());
    // The sprite saved in flight comes back at rest in the middle of its cell, with nothing left
    // in the falling grid.
    EXPECT_EQ(other->board.at(4, 6).sprite->getCenter(), other->cellCenter(4, 6));
    EXPECT_FALSE(other->anyFalling());
    // The empty cell came back as an opened element other than the last one.
    const std::string refilled = nameOf(*other, 4, 0);
    EXPECT_NE(refilled, "");
    EXPECT_NE(refilled, board.openedElements.back());
    // A board loaded from the text saves the same text, but for the refilled cell.
    auto again = freshBoard();
    ASSERT_TRUE(again->loadState());
    again->started = true;
    // Entry 28 is cell (4, 0), whose element is picked at load time and may differ from the saved
    // blank. Blanking it in both texts lets the rest be compared whole, and both go through the
    // same read and write, so formatting cannot make them differ.
    auto withoutRefilled = [](const std::string& state) {
        KeyValueText t(state);
        std::vector<std::string> f;
        t.getList("fieldContents", f, ",");
        f[4 * 7 + 0] = "";
        t.setList("fieldContents", f, ',');
        std::string out;
        t.write(out);
        return out;
    };
    EXPECT_EQ(withoutRefilled(again->stateText()), withoutRefilled(saved));
}

TEST_F(SavedStateTest, BadStatesStartANewGame) {
    prepare();
    const std::vector<std::string> full(42, "Fire");
    const std::vector<std::string> short41(41, "Fire");
    // The first three cases each change one thing in a text that would load. In the fourth, 41
    // commas stand between 42 empty names, so its field has the full length.
    struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"version 1.1", stateWith(full, "Fire,Water", "1.1")},
        {"41 names", stateWith(short41, "Fire,Water")},
        {"43 names", stateWith(std::vector<std::string>(43, "Fire"), "Fire,Water")},
        {"no version", "score = 5;fieldContents = " + std::string(41, ',') + ";"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        game.setProperty("userData", c.text);
        auto other = freshBoard();
        EXPECT_FALSE(other->loadState()) << c.what;
    }
    game.removeProperty("userData");
    EXPECT_FALSE(freshBoard()->loadState()) << "no property";
    // The same builder with its default version and 42 names does load, which ties the first three
    // refusals to the one thing each case changed.
    game.setProperty("userData", stateWith(full, "Fire,Water"));
    EXPECT_TRUE(freshBoard()->loadState());
}

TEST_F(SavedStateTest, ASavedScoreOutsideItsRangeIsTakenAsTheRangeEnd) {
    prepare();
    // The score is held to 0..INT32_MAX. The stored values are strings because three of them do
    // not fit an int32_t: 2147483648 is one too high, and the 20-digit one exceeds even 64 bits.
    // Neither may wrap round to a negative score.
    const struct {
        const char* stored;
        int32_t loaded;
    } cases[] = {
        {"77", 77}, {"2147483647", INT32_MAX}, {"2147483648", INT32_MAX}, {"99999999999999999999", INT32_MAX},
        {"-1", 0},  {"-2147483649", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        KeyValueText text(stateWith(std::vector<std::string>(42, "Fire"), "Fire,Water"));
        // Replaces the 77 that stateWith wrote through setInt, which could not carry the larger
        // numbers.
        text.at("score") = c.stored;
        std::string saved;
        text.write(saved);
        game.setProperty("userData", saved);
        auto other = freshBoard();
        ASSERT_TRUE(other->loadState());
        EXPECT_EQ(other->score, c.loaded);
        // Whatever was loaded, the score never goes down.
        other->addScore(100);
        EXPECT_GE(other->score, c.loaded);
        // Comparing with INT32_MAX - 100 keeps the test's own sum from overflowing: 77 becomes
        // 177, while INT32_MAX stays where it is.
        EXPECT_EQ(other->score, c.loaded > INT32_MAX - 100 ? INT32_MAX : c.loaded + 100);
    }
}

TEST_F(SavedStateTest, CellsOfElementsNotOpenedBecomeOpenedOnes) {
    prepare();
    std::vector<std::string> field(42, "Fire");
    field[0] = "";
    field[1] = "Unknown";
    field[2] = "Cloud";  // known but not opened
    field[3] = "Water";
    game.setProperty("userData", stateWith(field, "Fire,Water,Earth,Nonsense"));
    // Replacements are picked at random, so several seeds are tried. Nonsense is dropped from the
    // opened list, which leaves Earth as its last name; a refill avoids the last one, so Fire and
    // Water remain.
    for (unsigned seed : {1u, 2u, 3u, 99u, 12345u}) {
        zentriSeed(seed);
        auto other = freshBoard();
        ASSERT_TRUE(other->loadState());
        EXPECT_EQ(other->openedElements, (std::vector<std::string>{"Fire", "Water", "Earth"}));
        for (int y = 0; y < 3; ++y) {
            const std::string name = nameOf(*other, 0, y);
            EXPECT_TRUE(name == "Fire" || name == "Water") << "seed " << seed << " cell " << y << ": " << name;
        }
        EXPECT_EQ(nameOf(*other, 0, 3), "Water");
        EXPECT_EQ(other->score, 77);
        EXPECT_EQ(other->level, 0) << "a missing level reads 0";
    }
}

TEST_F(SavedStateTest, KidsSafeDropsAdultNamesAndLeavesTheirCellsEmpty) {
    prepare();
    std::vector<std::string> field(42, "Fire");
    field[5] = "Wine";
    game.setProperty("userData", stateWith(field, "Fire,Wine,Water"));
    // Unlike an unopened name such as Cloud above, a name barred by this setting is not replaced:
    // the cell stays null.
    host.kidsSafe = "1";
    auto other = freshBoard();
    ASSERT_TRUE(other->loadState());
    EXPECT_EQ(other->openedElements, (std::vector<std::string>{"Fire", "Water"}));
    EXPECT_EQ(other->board.at(0, 5).sprite, nullptr);
    // The first load left the stored text alone, so the same property still yields Wine once the
    // setting is off.
    host.kidsSafe = "0";
    auto adult = freshBoard();
    ASSERT_TRUE(adult->loadState());
    EXPECT_EQ(nameOf(*adult, 0, 5), "Wine");
}

TEST_F(SavedStateTest, ALevelOutsideTheTableIsTakenAsTheNearest) {
    prepare();
    KeyValueText text(stateWith(std::vector<std::string>(42, "Fire"), "Fire"));
    // The table runs from level 0 to 4: 9 loads as 4, -3 as 0, and 3 is kept.
    for (auto [stored, expected] : {std::pair{9, 4}, std::pair{-3, 0}, std::pair{3, 3}}) {
        text.setInt("level", stored);
        std::string out;
        text.write(out);
        game.setProperty("userData", out);
        auto other = freshBoard();
        ASSERT_TRUE(other->loadState());
        EXPECT_EQ(other->level, expected) << stored;
    }
}

// The widget over the test's game.
class TestBejoined : public Bejoined {
  public:
    // Null until a test sets gameInUse, which has to happen before the first refresh.
    Game* currentGame() const override { return gameInUse; }
    Game* gameInUse = nullptr;
};

TEST_F(SavedStateTest, LeavingBeforeTheFirstFrameKeepsTheStoredProgress) {
    game.setProperty("userData", "version = 1.0;score = 5;");
    bjtest::JsonLog log;
    TestBejoined widget;
    widget.gameInUse = &game;
    const int savesBefore = files.saves;
    widget.refresh();
    // refresh only marks the start as pending; update carries it out. Leaving in between must not
    // save, since the board holds no progress yet and would replace the stored one.
    EXPECT_TRUE(widget.isStartPending());
    widget.deactivate();
    EXPECT_EQ(*game.findProperty("userData"), "version = 1.0;score = 5;");
    // The number of saves is compared too, so rewriting the same text would also be noticed.
    EXPECT_EQ(files.saves, savesBefore);
    // The visit began and ended: both events, the finish with the stored score.
    const auto starts = log.named("e_start_mini_games");
    const auto finishes = log.named("e_finish_mini_games");
    ASSERT_EQ(starts.size(), 1u);
    ASSERT_EQ(finishes.size(), 1u);
    JsonDocument start(starts[0]);
    EXPECT_EQ(start.find("game").asString(), "bejoined");
    EXPECT_EQ(start.find("time").asInt(), static_cast<int32_t>(host.clock));
    JsonDocument finish(finishes[0]);
    EXPECT_EQ(finish.find("score").asInt(), 5);

    // A visit that started saves on leaving and reports its own score.
    widget.refresh();
    double frame = 16.0;
    widget.update(frame);
    EXPECT_TRUE(widget.started);
    // 321 differs from the stored 5, so the finish event shows its source: the running board once
    // started, the stored text before that.
    widget.score = 321;
    widget.deactivate();
    KeyValueText saved(*game.findProperty("userData"));
    EXPECT_EQ(saved.getInt("score"), 321);
    // The log still holds the first visit's finish, so the second visit's is the last entry.
    JsonDocument second(log.named("e_finish_mini_games").back());
    EXPECT_EQ(second.find("score").asInt(), 321);
}

TEST_F(SavedStateTest, RefreshedTwiceWithoutAnUpdateTheBoardStartsOnce) {
    TestBejoined widget;
    widget.gameInUse = &game;
    widget.refresh();
    // This call arrives while the first start is still pending; the single update below must
    // settle both.
    widget.refresh();
    double frame = 16.0;
    widget.update(frame);
    EXPECT_FALSE(widget.isStartPending());
    EXPECT_TRUE(widget.started);
    // Every cell holds a sprite at rest or on its way.
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 7; ++y)
            EXPECT_TRUE(widget.board.at(x, y).sprite != nullptr || widget.falling.at(x, y).sprite != nullptr);
}

}  // namespace
