/*
 * Tests how the number of opened elements drives the levels, and what the board posts when counts
 * or scores change. Most level tests set the opened list directly, call the level check and look
 * for a level-complete action among the shuffle actions; one reaches the limit through a real
 * swap. A level ends only when its threshold is met and nothing is falling, after which a message
 * box leads back to play. Tests that need many elements use the enlarged episode, the others the
 * plain one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BoardFixtures.h"
#include "foundation/JsonDocument.h"

namespace {

using bjtest::BoardTest;
using za_directmatch::RenderedMatch2Element;

// The match episode with 120 more elements and "Void": 141 in all.
class LevelsTest : public BoardTest {
  protected:
    // The filler names run from E1000 to E1119. openUpTo builds the same names, so the prefix, the
    // offset and the count of 120 must change in both places together.
    void buildEpisode(gametest::EpisodeBuilder builder) override {
        bjtest::buildMatchEpisode(builder);
        for (int i = 0; i < 120; ++i) builder.element("E" + std::to_string(1000 + i), "g");
        builder.element("Void", "g");
    }

    // Opens filler names until count elements are opened.
    void openUpTo(size_t count) {
        // Names already in the list are skipped, because its size is what gets counted and a
        // duplicate would inflate it. The loop also ends when the 120 fillers run out, and the
        // assertion below then reports the shortfall. That assertion leaves only this helper, not
        // the calling test.
        for (int i = 0; board.openedElements.size() < count && i < 120; ++i) {
            const std::string name = "E" + std::to_string(1000 + i);
            if (std::find(board.openedElements.begin(), board.openedElements.end(), name) == board.openedElements.end())
                board.openedElements.push_back(name);
        }
        board.setOpenedElements();
        ASSERT_EQ(board.openedElements.size(), count);
    }

    // The list can hold other kinds of shuffle action, so its being non-empty is not enough; the
    // cast picks out the level-complete kind.
    bool levelCompleteRunning() {
        return std::any_of(board.shuffleActions.begin(), board.shuffleActions.end(), [](za_directmatch::FieldAction* a) {
            return dynamic_cast<za_directmatch::ShuffleLevelCompleteFieldAction*>(a) != nullptr;
        });
    }
};

TEST_F(LevelsTest, TheLevelTableFollowsTheGame) {
    prepare();
    ASSERT_EQ(board.levels.size(), 5u);
    // Here n is 137, fewer than the 141 elements of the episode, because only the available ones
    // count. The last two levels take n itself as their threshold.
    const int n = static_cast<int>(game.getAvailableElements().size());
    EXPECT_EQ(n, 16 + 120 + 1);
    const int thresholds[] = {30, 60, 100, n, n};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(board.levels[i].threshold, thresholds[i]) << i;
    EXPECT_EQ(board.levels[0].text, "BEJ_LVL_01_INFO");
    EXPECT_EQ(board.levels[4].text, "");
    // Index 4 is the last of the five levels, so advancing from it must leave the level unchanged.
    board.level = 4;
    board.advanceLevel();
    EXPECT_EQ(board.level, 4);
}

TEST_F(LevelsTest, TheThirtiethElementEndsTheFirstLevelOnceTheBoardRests) {
    prepare();
    fillWithRock();
    // One short of the first threshold of 30, so the check that follows must not end the level.
    openUpTo(29);
    board.checkLevel();
    EXPECT_FALSE(levelCompleteRunning());
    // Fire + Mud opens Brick, the 30th.
    place(0, 6, "Fire");
    place(1, 6, "Mud");
    board.trySwap({0, 6}, {1, 6});
    // The wait is long because the reaction has to play out and the emptied cells have to refill
    // before the level can end.
    run(10.0f, [this] { return levelCompleteRunning(); });
    ASSERT_TRUE(levelCompleteRunning());
    EXPECT_EQ(board.openedElements.size(), 30u);
    EXPECT_FALSE(board.anyFalling());
    run(3.0f, [this] { return board.state == 2; });
    EXPECT_EQ(board.level, 1);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].find("LVL_UP\n\nBEJ_LVL_01_INFO"), std::string::npos);
}

TEST_F(LevelsTest, TheHundredthElementGrantsVoidOnceAndEndsTheThirdLevel) {
    prepare();
    fillWithRock();
    // Levels count from 0, so 2 is the third level, the one with the threshold of 100.
    board.level = 2;
    openUpTo(99);
    board.checkLevel();
    EXPECT_FALSE(levelCompleteRunning());
    EXPECT_FALSE(board.findElementEntry("Void")->opened);
    openUpTo(100);
    // The check adds Void itself, which is why 100 opened elements become 101.
    board.checkLevel();
    EXPECT_EQ(board.openedElements.size(), 101u);
    EXPECT_EQ(board.openedElements.back(), "Void");
    EXPECT_TRUE(levelCompleteRunning());
    // A second grant must not add another Void.
    board.grantVoid();
    EXPECT_EQ(std::count(board.openedElements.begin(), board.openedElements.end(), "Void"), 1);
}

TEST_F(BoardTest, BelowAHundredElementsTheThirdLevelNeverEnds) {
    prepare();
    fillWithRock();
    board.level = 2;
    // Opens everything the plain episode has, which is still fewer than a hundred elements, so the
    // third level stays open.
    for (const auto& [name, entry] : board.elements)
        if (std::find(board.openedElements.begin(), board.openedElements.end(), name) == board.openedElements.end())
            board.openedElements.push_back(name);
    board.setOpenedElements();
    board.checkLevel();
    EXPECT_TRUE(board.shuffleActions.empty());
}

TEST_F(BoardTest, AGameWithoutVoidGrantsNothing) {
    prepare();
    while (board.openedElements.size() < 100) board.openedElements.push_back("X" + std::to_string(board.openedElements.size()));
    // The list has reached 100 names, so the count cannot be what holds the grant back; this
    // episode simply has no Void.
    board.grantVoid();
    EXPECT_EQ(board.openedElements.size(), 100u);
    EXPECT_EQ(std::count(board.openedElements.begin(), board.openedElements.end(), "Void"), 0);
}

TEST_F(BoardTest, NoLevelCheckWhileSomethingMoves) {
    prepare();
    fillWithRock();
    board.buildLevels();
    // Lowered to a count the opened list has already reached, so movement is the only thing that
    // can stop the check.
    board.levels[0].threshold = 5;
    RenderedMatch2Element* s = board.board.at(0, 0).sprite;
    // The sprite moves from the resting grid to the falling one and is held by one of them at a
    // time. Putting it back below lets the same check succeed.
    board.board.at(0, 0).sprite = nullptr;
    board.falling.at(0, 0).sprite = s;
    board.checkLevel();
    EXPECT_TRUE(board.shuffleActions.empty());
    board.board.at(0, 0).sprite = s;
    board.falling.at(0, 0).sprite = nullptr;
    board.checkLevel();
    EXPECT_EQ(board.shuffleActions.size(), 1u);
}

TEST_F(BoardTest, AnyButtonOfTheLevelUpBoxGoesBackToPlay) {
    prepare();
    for (int result : {1, 2, 4}) {
        // State 2 is the one in which the level-up box is open; closing it takes effect only from
        // there.
        board.state = 2;
        auto* item = new graphic::Graphic();
        item->setProperty(HudElements::kNameProperty, "lvlComplete");
        board.hud.append(item);
        auto* kept = new graphic::Graphic();
        kept->setProperty(HudElements::kNameProperty, "score");
        board.hud.append(kept);
        board.onLevelUpClosed(result);
        EXPECT_EQ(board.state, 3) << result;
        std::vector<graphic::Graphic*> found;
        board.hud.findByProperty(found, HudElements::kNameProperty, "lvlComplete");
        EXPECT_TRUE(found.empty()) << result;
        board.hud.findByProperty(found, HudElements::kNameProperty, "score");
        EXPECT_EQ(found.size(), 1u) << result;
        board.hud.clear();
    }
    // Outside the box's state nothing changes.
    board.state = 1;
    board.onLevelUpClosed(2);
    EXPECT_EQ(board.state, 1);
}

TEST_F(BoardTest, TheStartPostsBothCountsWithoutAnimation) {
    // The log has to exist before the game starts, or the events posted during the start would be
    // missed.
    bjtest::JsonLog log;
    board.startGame();
    ASSERT_TRUE(board.started);
    const auto opened = log.named("e_bj_open_element");
    const auto scores = log.named("e_bj_changed_score");
    ASSERT_FALSE(opened.empty());
    ASSERT_EQ(scores.size(), 1u);
    JsonDocument last(opened.back());
    EXPECT_EQ(last.find("value").at(0).asInt(), static_cast<int>(board.openedElements.size()));
    EXPECT_EQ(last.find("value").size(), 1);
    // The fallback is the opposite of the expected value, so a missing field fails the test just
    // as a wrong one does.
    EXPECT_FALSE(last.find("playAni").getBool(true));
    JsonDocument score(scores.back());
    EXPECT_EQ(score.find("value").at(0).asInt(), 0);
    EXPECT_FALSE(score.find("playAni").getBool(true));
    // Opening results during the new game posted with animation.
    JsonDocument first(opened.front());
    EXPECT_TRUE(first.find("playAni").getBool(false));
}

TEST_F(BoardTest, EveryScoreChangeIsReportedToTheLeaderboard) {
    prepare();
    // Created after prepare, so the four entries come from the two addScore calls alone.
    bjtest::JsonLog log;
    board.addScore(40);
    board.addScore(2);
    ASSERT_EQ(log.entries.size(), 4u);
    EXPECT_EQ(log.entries[0].first, "e_bj_changed_score");
    EXPECT_EQ(log.entries[1].first, "event_gamecenter_report_score");
    // Each call posts two events, so entries 2 and 3 belong to the second call. They carry the
    // running total, 40 + 2 = 42, not the amount added.
    JsonDocument changed(log.entries[2].second);
    EXPECT_EQ(changed.find("value").at(0).asInt(), 42);
    EXPECT_TRUE(changed.find("playAni").getBool(false));
    JsonDocument report(log.entries[3].second);
    EXPECT_EQ(report.find("name").asString(), "500212");
    EXPECT_EQ(report.find("score").asInt(), 42);
}

}  // namespace
