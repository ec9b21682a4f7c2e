#include <gtest/gtest.h>

#include "BoardFixtures.h"

namespace {

using bjtest::BoardTest;
using za_directmatch::Cell;
using za_directmatch::FieldAction;
using za_directmatch::RenderedMatch2Element;

class FieldActionsTest : public BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        prepare();
        fillWithRock();
    }

    int scoreEvents() { return static_cast<int>(log.named("e_bj_changed_score").size()); }

    bjtest::JsonLog log;
};

TEST_F(FieldActionsTest, ARefusedSwapBouncesBackAndSaysNoAtTheEnd) {
    RenderedMatch2Element* fire = place(2, 3, "Fire");
    RenderedMatch2Element* rock = board.board.at(3, 3).sprite;
    board.trySwap({2, 3}, {3, 3});
    ASSERT_EQ(board.actions.size(), 1u);
    EXPECT_EQ(board.board.at(2, 3).sprite, nullptr);
    run(1.0f, [this] { return board.soundCount("no") > 0; });
    ASSERT_EQ(board.soundCount("no"), 1);
    const float at = board.sounds.back().second;
    EXPECT_GE(at, 0.375f);
    EXPECT_LT(at, 0.375f + 2.5f / 60.0f);
    EXPECT_EQ(board.board.at(2, 3).sprite, fire);
    EXPECT_EQ(board.board.at(3, 3).sprite, rock);
    EXPECT_EQ(fire->getCenter(), board.cellCenter(2, 3));
    EXPECT_EQ(board.score, 0);
    EXPECT_TRUE(board.actions.empty());
}

TEST_F(FieldActionsTest, SwapsOfEmptyOrOutsideCellsDoNothing) {
    delete board.board.at(0, 0).sprite;
    board.board.at(0, 0).sprite = nullptr;
    board.trySwap({0, 0}, {1, 0});
    board.trySwap({5, 6}, {6, 6});
    board.trySwap({2, 2}, {2, 2});
    EXPECT_TRUE(board.actions.empty());
}

TEST_F(FieldActionsTest, AResultWithoutPartnersPopsInAndShrinksAway) {
    place(0, 6, "Fire");
    place(1, 6, "Water");
    board.trySwap({0, 6}, {1, 6});
    settle();
    // Steam was opened at the new game: 10 points for the single result and nothing for new ones.
    EXPECT_EQ(board.score, 10);
    EXPECT_EQ(board.chainCount, 0);
    EXPECT_EQ(board.soundCount("old_element"), 1);
    EXPECT_EQ(board.soundCount("new_element"), 0);
    // The game made the reaction.
    EXPECT_TRUE(game.findElement("Steam")->isOpened());
    // The emptied cells were refilled.
    EXPECT_NE(board.board.at(0, 6).sprite, nullptr);
    EXPECT_NE(board.board.at(1, 6).sprite, nullptr);
}

TEST_F(FieldActionsTest, ANewElementScoresAHundredAndIsOpened) {
    place(0, 6, "Fire");
    place(1, 6, "Mud");
    board.trySwap({0, 6}, {1, 6});
    run(0.5f, [this] { return board.soundCount("new_element") > 0; });
    EXPECT_EQ(board.soundCount("new_element"), 1);
    EXPECT_EQ(board.openedElements.back(), "Brick");
    EXPECT_TRUE(board.findElementEntry("Brick")->opened);
    settle();
    EXPECT_EQ(board.score, 100 + 10);
    // Every change was reported, each followed by the leaderboard.
    const auto scores = log.named("e_bj_changed_score");
    const auto reports = log.named("event_gamecenter_report_score");
    ASSERT_EQ(scores.size(), 2u);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports.back().find("\"500212\""), std::string::npos) << reports.back();
    EXPECT_NE(reports.back().find("110"), std::string::npos) << reports.back();
}

TEST_F(FieldActionsTest, AChainWithOnePartnerTouchesTheOthersThenReacts) {
    // Fire at (2,3) with Water at (3,3): Steam appears at (3,3); its only partner is Air at (3,4).
    place(2, 3, "Fire");
    place(3, 3, "Water");
    place(3, 4, "Air");
    board.trySwap({2, 3}, {3, 3});
    run(5.0f, [this] { return board.findElementEntry("Cloud")->opened; });
    EXPECT_TRUE(board.findElementEntry("Cloud")->opened);
    EXPECT_EQ(board.chainCount, 1);
    settle();
    // Steam 10, Cloud new 100, Cloud appearing 10 x (1 + 1).
    EXPECT_EQ(board.score, 10 + 100 + 20);
}

TEST_F(FieldActionsTest, AResultWithTwoPartnersStartsTwoChains) {
    // Steam appears at (3,3) with Air above and below it.
    place(2, 3, "Fire");
    place(3, 3, "Water");
    place(3, 2, "Air");
    place(3, 4, "Air");
    board.trySwap({2, 3}, {3, 3});
    run(1.0f, [this] { return board.actions.size() == 1 &&
                              dynamic_cast<za_directmatch::MultipleMatchWithReactionResultAction*>(board.actions.front()); });
    auto* multiple = dynamic_cast<za_directmatch::MultipleMatchWithReactionResultAction*>(board.actions.front());
    ASSERT_NE(multiple, nullptr);
    EXPECT_EQ(multiple->copies.size(), 2u);
    EXPECT_EQ(board.chainCount, 2);
    EXPECT_EQ(board.board.at(3, 2).sprite, nullptr);
    EXPECT_EQ(board.board.at(3, 4).sprite, nullptr);
    settle();
    // Steam 10; two reactions Air+Steam: Cloud new once (100), two Cloud results at 10 x (2 + 1).
    EXPECT_EQ(board.score, 10 + 100 + 30 + 30);
    EXPECT_EQ(board.soundCount("new_element"), 1);
    EXPECT_EQ(board.soundCount("old_element"), 2);
}

TEST_F(FieldActionsTest, ATwoResultReactionClearsTheLineOfTheSwap) {
    struct {
        Cell a, b;
        bool row;
    } cases[] = {{{2, 3}, {3, 3}, true}, {{1, 2}, {1, 3}, false}};
    for (const auto& c : cases) {
        fillWithRock();
        board.openedElements.push_back("Cloud");
        board.setOpenedElements();
        const int before = board.score;
        place(c.a.x, c.a.y, "Cloud");
        place(c.b.x, c.b.y, "Water");
        board.trySwap(c.a, c.b);
        run(0.3f, [this] { return !board.actions.empty() &&
                                  dynamic_cast<za_directmatch::DoubleReactionResultAction*>(board.actions.front()); });
        ASSERT_FALSE(board.actions.empty());
        auto* line = dynamic_cast<za_directmatch::DoubleReactionResultAction*>(board.actions.front());
        ASSERT_NE(line, nullptr);
        // Every other cell of the line through a was taken; the pair's own cells were empty.
        const size_t cleared = line->before.size() + line->after.size();
        EXPECT_EQ(cleared, c.row ? 4u : 5u);
        for (int i = 0; i < (c.row ? board.width : board.height); ++i) {
            const Cell cell = c.row ? Cell{i, c.a.y} : Cell{c.a.x, i};
            EXPECT_EQ(board.board.at(cell).sprite, nullptr) << cell.x << "," << cell.y;
        }
        // Off the line nothing moved.
        const Cell off = c.row ? Cell{c.a.x, c.a.y - 1} : Cell{c.a.x + 1, c.a.y};
        EXPECT_NE(board.board.at(off).sprite, nullptr);
        EXPECT_EQ(line->before.size(), 2u);
        // Rain and Sky were new: 200; the line: 10 x (cleared + 3).
        EXPECT_EQ(board.score - before, 200 + 10 * (static_cast<int>(cleared) + 3))
            << (c.row ? "row" : "column");
        settle();
        board.openedElements.resize(8);
        board.openedWeights.clear();
        board.setOpenedElements();
    }
}

TEST_F(FieldActionsTest, AThreeResultReactionClearsTheRowAndTheColumn) {
    place(2, 3, "Lava");
    place(3, 3, "Water");
    board.trySwap({2, 3}, {3, 3});
    run(0.3f, [this] { return !board.actions.empty() &&
                              dynamic_cast<za_directmatch::TripleReactionResultAction*>(board.actions.front()); });
    ASSERT_FALSE(board.actions.empty());
    auto* cross = dynamic_cast<za_directmatch::TripleReactionResultAction*>(board.actions.front());
    ASSERT_NE(cross, nullptr);
    // Around p = (3,3): row x < 3 (three, one of them the emptied (2,3)), x >= 3 (two of three),
    // column y < 3 (three), y > 3 (three).
    EXPECT_EQ(cross->rowBefore.size(), 2u);
    EXPECT_EQ(cross->rowAfter.size(), 2u);
    EXPECT_EQ(cross->columnBefore.size(), 3u);
    EXPECT_EQ(cross->columnAfter.size(), 3u);
    for (int x = 0; x < board.width; ++x) EXPECT_EQ(board.board.at(x, 3).sprite, nullptr) << x;
    for (int y = 0; y < board.height; ++y) EXPECT_EQ(board.board.at(3, y).sprite, nullptr) << y;
    EXPECT_NE(board.board.at(2, 2).sprite, nullptr);
    // Ash, Glass and Stone were new: 300; the cross: 10 x (10 + 15).
    EXPECT_EQ(board.score, 300 + 250);
    settle();
    for (int x = 0; x < board.width; ++x)
        for (int y = 0; y < board.height; ++y) EXPECT_NE(board.board.at(x, y).sprite, nullptr);
}

TEST_F(FieldActionsTest, AnActionFinishedAtOnceIsCompletedAtOnce) {
    // A result action without a name holds no sprite: it ends before it is listed.
    board.enqueueAction(new za_directmatch::SingleReactionResultAction(&board, "", {0, 0}));
    EXPECT_TRUE(board.actions.empty());
    EXPECT_EQ(board.score, 0);
    // A chain link whose partner cell is empty finishes at once as well.
    delete board.board.at(4, 4).sprite;
    board.board.at(4, 4).sprite = nullptr;
    auto* result = new RenderedMatch2Element(board.findElementEntry("Steam"));
    board.enqueueAction(new za_directmatch::SingleMatchWithReactionResultAction(&board, {4, 3}, result, {4, 4}));
    EXPECT_TRUE(board.actions.empty());
}

TEST_F(FieldActionsTest, AClearingDropsWhatFallsAndSpinsWhatRests) {
    RenderedMatch2Element* flying = board.board.at(4, 0).sprite;
    board.board.at(4, 0).sprite = nullptr;
    board.falling.at(4, 0).sprite = flying;
    board.startLevelComplete();
    ASSERT_EQ(board.shuffleActions.size(), 1u);
    auto* clearing = dynamic_cast<za_directmatch::ShuffleClearFieldAction*>(board.shuffleActions.front());
    ASSERT_NE(clearing, nullptr);
    EXPECT_EQ(clearing->sprites.size(), 41u);
    EXPECT_FALSE(board.anyFalling());
    // The bottom-left picture starts at once, the top-right one 1.625 s later.
    ASSERT_FALSE(clearing->sprites.front()->getEffectors().empty());
    EXPECT_EQ(clearing->sprites.front()->getEffectors().front()->getStartTime(), 0.0f);
    EXPECT_EQ(clearing->sprites.back()->getEffectors().front()->getStartTime(), 1.625f);
    EXPECT_EQ(clearing->sprites.back()->getCenter(), board.cellCenter(5, 0));
}

TEST_F(FieldActionsTest, ALevelCompleteShuffleEndsWithTheLevelUpBox) {
    board.noReactionsText = std::make_unique<graphic::RenderedText>(nullptr, "BEJ_NO_REACTIONS");
    board.startLevelComplete();
    EXPECT_EQ(board.noReactionsText->getAlpha(), 0.0f);
    EXPECT_EQ(board.state, 3);
    run(3.0f, [this] { return board.shuffleActions.empty(); });
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes.front(), "/message_box/msg_box_alto.xml|LVL_UP\n\nBEJ_LVL_01_INFO|CONTINUE|");
    EXPECT_EQ(board.state, 2);
    EXPECT_EQ(board.level, 1);
    // The state was saved with the new level.
    ASSERT_NE(game.findProperty("userData"), nullptr);
    EXPECT_NE(game.findProperty("userData")->find("level = 1;"), std::string::npos);
}

}  // namespace
