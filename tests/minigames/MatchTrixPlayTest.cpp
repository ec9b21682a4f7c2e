// The falling-blocks game's motion, touch input, levels, game end and tutorial.
#include <tuple>

#include "MatchTrixFixtures.h"

namespace mttest {
namespace {

class TrixPlay : public TrixTest {};

TEST_F(TrixPlay, FallingElementStepsHalfACellAtHalfAndFullPeriod) {
    struct Case {
        float difficulty;
        float period;
    };
    // The two ends of the difficulty range: 3.5 s per period at 0 and 1.2 s at 1.
    for (const Case& c : {Case{0.0f, 3.5f}, Case{1.0f, 1.2f}}) {
        SCOPED_TRACE(c.difficulty);
        prepare();
        trix.difficulty = c.difficulty;
        // The difficulty has to be set before this call, since the period checked next is worked
        // out when the piece becomes the falling one.
        RenderedFallingElement* f = fall(0, 2, "Fire");
        EXPECT_FLOAT_EQ(trix.fallPeriod, c.period);
        std::vector<std::pair<float, float>> moves;  // time, distance
        float y = f->getCenter().y;
        const float dt = 0.001f;
        // Covers two periods in 1 ms steps, plus five spare steps so that rounding can't push the
        // last move out of the loop. For the 1.2 s period that is 2400 + 5 steps.
        for (int i = 1; i <= static_cast<int>(2.0f * c.period / dt) + 5; ++i) {
            trix.moveFallingPiece(dt);
            if (f->getCenter().y != y) {
                moves.emplace_back(static_cast<float>(i) * dt, f->getCenter().y - y);
                y = f->getCenter().y;
            }
        }
        ASSERT_EQ(moves.size(), 4u);
        for (size_t k = 0; k < moves.size(); ++k) {
            // Moves come at multiples of half a period: for 3.5 s at 1.75, 3.5, 5.25 and 7.0 s.
            // The tolerance allows three steps of summed rounding.
            EXPECT_NEAR(moves[k].first, c.period / 2.0f * static_cast<float>(k + 1), 0.003f) << k;
            EXPECT_FLOAT_EQ(moves[k].second, 26.0f);
        }
    }
}

TEST_F(TrixPlay, LandingOnAnOccupiedCellReactsAndBringsTheNext) {
    prepare();
    trix.target.name.clear();
    place(6, 2, "Water");
    RenderedFallingElement* f = fall(5, 1, "Fire");
    trix.difficulty = 0.0f;
    // Set after fall(), which gives the piece a period of its own.
    trix.fallPeriod = 3.5f;
    // A sideways step over the Water, then the element lands at its next step.
    EXPECT_EQ(trix.moveFallingTo(trix.cellCenter(5, 2).x, trix.cellCenter(5, 2).y), 0);
    // After this walk the accumulator already holds a whole period, so the next tick lands the
    // element even though it lasts only 0.01 s.
    EXPECT_FLOAT_EQ(trix.stepAccumulator, trix.fallPeriod);
    trix.moveFallingPiece(0.01f);
    EXPECT_EQ(trix.board.at(5, 2).occupant, nullptr);  // reacted: the landed element left
    EXPECT_EQ(nameAt(6, 2), "Steam");
    EXPECT_NE(trix.falling, nullptr);
    // A different sprite shows that the next piece was brought in, not that the landed one was
    // kept.
    EXPECT_NE(trix.falling, f);
    EXPECT_EQ(trix.soundCount("element_click"), 1);
    EXPECT_FALSE(trix.dragging);
}

// Several reactions can fall into one frame, by a landing or by re-tests. The game must be written
// once for all of them, and only after the last, so that the single save holds each new element.
TEST_F(TrixPlay, ALandingAndTheReTestsOfAFrameSaveTheGameOnce) {
    const std::string saved = "/saves/matchtrix.xml";
    struct Case {
        const char* label;
        // Cells of the board; a name starting with '*' is a fresh result, due for its re-test.
        std::vector<std::tuple<int, int, std::string>> cells;
        const char* falling;  // dropped at (4, 2), or none
        std::vector<std::string> made;
    } cases[] = {
        // Fire lands on Rock between Water and Earth: two reactions, no blast (Rock stays).
        {"a landing beside two partners",
         {{6, 1, "Rock"}, {6, 2, "Rock"}, {6, 3, "Rock"}, {5, 1, "Water"}, {5, 3, "Earth"}},
         "Fire",
         {"Steam", "Lava"}},
        // Two fresh results whose re-tests react in the same frame.
        {"two re-tests in one frame", {{6, 0, "*Steam"}, {6, 1, "Air"}, {6, 4, "*Cloud"}, {6, 5, "Water"}}, nullptr,
         {"Cloud", "Rain"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        prepare();
        trix.target.name.clear();
        for (const auto& [r, col, name] : c.cells) {
            RenderedFallingElement* s = place(r, col, name[0] == '*' ? name.substr(1) : name);
            if (name[0] == '*') s->markReplaced();
        }
        RenderedFallingElement* dropped = c.falling != nullptr ? fall(4, 2, c.falling) : nullptr;
        trix.difficulty = 0.0f;
        // Read after the session has started and the board is laid out, so saves made up to here
        // don't count.
        const int before = files.saves;
        if (dropped != nullptr) {
            // Goes one frame at a time and stops in the frame that replaces the falling piece, so
            // later frames can't add saves of their own. The bound of 1000 frames, about 16.7 s,
            // ends the loop if the element never lands.
            for (int i = 0; i < 1000 && trix.falling == dropped; ++i) frames(1.0f / 60.0f);
            ASSERT_NE(trix.falling, dropped) << "the element did not land";
        } else {
            // A fresh result is re-tested some time between 1.0 and 1.6 s after it was marked. One
            // update of 1.6 s therefore brings both re-tests into the same frame.
            double dt = 1600.0;
            trix.update(dt);
        }
        EXPECT_EQ(files.saves - before, 1);
        // The one save holds what every reaction made.
        for (const std::string& name : c.made) {
            EXPECT_TRUE(game.findElement(name) != nullptr && game.findElement(name)->isOpened()) << name;
            // Searched with its quotes, so that a name can't match as part of a longer one.
            EXPECT_NE(files.files[saved].find("\"" + name + "\""), std::string::npos) << name;
        }
    }
}

// Each case starts again from (2, 1), with Rock at (2, 4) in the way. The walk goes sideways first
// and down afterwards: aiming at (6, 4) stops at column 3 beside the Rock and then sinks to (6,
// 3), although (6, 4) itself is free. A target above the element leaves it where it is, and that
// is the one case answered with 1.
TEST_F(TrixPlay, SidewaysWalkStopsBeforeTakenCellsAndNeverGoesUp) {
    prepare();
    place(2, 4, "Rock");
    struct Case {
        int toRow, toCol;
        Cell reached;
        int answer;
    };
    for (const Case& c : {Case{2, 5, {2, 3}, 0}, Case{2, 0, {2, 0}, 0}, Case{0, 1, {2, 1}, 1}, Case{6, 1, {6, 1}, 0},
                          Case{6, 4, {6, 3}, 0}}) {
        RenderedFallingElement* f = fall(2, 1, "Fire");
        const ofPoint to = trix.cellCenter(c.toRow, c.toCol);
        EXPECT_EQ(trix.moveFallingTo(to.x, to.y), c.answer) << c.toRow << "," << c.toCol;
        EXPECT_EQ(trix.cellAt(f->getCenter().x, f->getCenter().y), c.reached) << c.toRow << "," << c.toCol;
    }
}

// A stroke is judged by the length of a single move, not by the distance from the press: 100 to
// 140 is 40 units and only drags, while 140 to 200 is 60 units and drops.
TEST_F(TrixPlay, DropOnALongStrokeCountsAMoveAndPlaysMove) {
    prepare();
    RenderedFallingElement* f = fall(1, 3, "Fire");
    EXPECT_TRUE(trix.press(100, 100));
    EXPECT_FALSE(trix.moveTouch(100, 140));  // 40 units: a drag, not a drop
    EXPECT_EQ(trix.cellAt(f->getCenter().x, f->getCenter().y).col, 3);
    EXPECT_TRUE(trix.moveTouch(100, 200));  // 60 units in one move
    EXPECT_EQ(trix.cellAt(f->getCenter().x, f->getCenter().y), (Cell{6, 3}));
    EXPECT_EQ(trix.aimSprite, nullptr);
    EXPECT_FLOAT_EQ(trix.moveRate.counts[0].current, 1.0f);
    EXPECT_EQ(trix.soundCount("move"), 1);
    EXPECT_EQ(trix.transientB.size(), 1u);  // the trace
    // Upward strokes drop too; from a cell above a taken one nothing moves and nothing plays.
    EXPECT_TRUE(trix.moveTouch(100, 100));
    EXPECT_EQ(trix.soundCount("move"), 1);
    // The rate counts strokes and not cells travelled, so it rises to 2 although the element
    // stayed where it was.
    EXPECT_FLOAT_EQ(trix.moveRate.counts[0].current, 2.0f);
}

TEST_F(TrixPlay, ShortQuickTapSwapsWithTheNext) {
    struct Case {
        int distance;
        float seconds;
        bool swaps;
    };
    // A swap needs both limits met: a distance limit between 10 and 20 units and a time limit
    // between 0.2 and 0.4 s. The second case breaks only the time, the third only the distance.
    for (const Case& c : {Case{10, 0.2f, true}, Case{10, 0.4f, false}, Case{20, 0.2f, false}}) {
        SCOPED_TRACE(std::to_string(c.distance) + " " + std::to_string(c.seconds));
        prepare();
        fall(0, 0, "Fire");
        trix.nextQueue = {"Water", "Air", "Earth"};
        // Long enough that the piece can't step or land while the tap is held, which would change
        // the falling element for another reason. It must follow fall(), which sets the period
        // anew.
        trix.fallPeriod = 100.0f;
        ASSERT_TRUE(trix.press(200, 300));
        frames(c.seconds, 0.01f);
        // The release is taken whether or not it swaps, so the answer alone doesn't tell the cases
        // apart; the name of the falling element does.
        EXPECT_TRUE(trix.release(200 + c.distance, 300));
        EXPECT_EQ(trix.falling->name(), c.swaps ? "Water" : "Fire");
        EXPECT_FALSE(trix.dragging);
    }
}

TEST_F(TrixPlay, PausedWithoutTutorialTakesNoPress) {
    prepare();
    trix.togglePause();
    EXPECT_FALSE(trix.press(10, 10));
    // prepare() marked this step as done, so it is reopened before being started. The game is
    // still paused, but now the press is accepted, because the tutorial needs touches to go on.
    trix.tutorial.steps["startup"]->done = false;
    trix.tutorial.startStep("startup");
    EXPECT_TRUE(trix.press(10, 10));
}

TEST_F(TrixPlay, TutorialPausesPlayAndThreeTouchesEndIt) {
    // Starts the session directly, because prepare() would mark the tutorial as seen and remove
    // the falling piece.
    ASSERT_TRUE(trix.startSession());
    ASSERT_NE(trix.falling, nullptr);
    const float y = trix.falling->getCenter().y;
    frames(0.1f);
    EXPECT_TRUE(trix.tutorial.showing);
    EXPECT_TRUE(trix.isPaused());
    // Longer than 3.5 s, the period at difficulty 0, so an unpaused piece would have moved by now.
    frames(5.0f);
    EXPECT_EQ(trix.falling->getCenter().y, y);  // nothing moves
    EXPECT_EQ(trix.tutorial.doneStepsText("`"), "");
    for (int i = 0; i < 3; ++i) {
        // Checked before each touch, so the tutorial can't have ended earlier than at the third.
        EXPECT_TRUE(trix.tutorial.showing) << i;
        EXPECT_TRUE(trix.press(5, 5));
        EXPECT_TRUE(trix.release(5, 5));
    }
    EXPECT_FALSE(trix.tutorial.showing);
    EXPECT_FALSE(trix.isPaused());
    EXPECT_NE(trix.falling, nullptr);
    EXPECT_EQ(trix.tutorial.doneStepsText("`"), "startup");
    EXPECT_FALSE(trix.tutorial.touch(1, 1));
    // A finished step isn't started again, however long play goes on.
    frames(5.0f);
    EXPECT_FALSE(trix.tutorial.showing);  // seen once
}

TEST_F(TrixPlay, LevelsPassAtTenAndFortyFoundWithTheirBoxes) {
    prepare();
    ASSERT_EQ(trix.levels.size(), 3u);
    EXPECT_EQ(trix.levels[0].threshold, 10);
    EXPECT_EQ(trix.levels[1].threshold, 40);
    // The last threshold follows the number of available elements, so adding elements to the
    // episode moves it.
    EXPECT_EQ(trix.levels[2].threshold, static_cast<int>(trix.game->getAvailableElements().size()));
    EXPECT_FLOAT_EQ(trix.levels[0].difficultyCap, 0.3f);
    trix.score.score = 77;
    // One short of the first threshold. The limit is inclusive: 9 keeps playing and 10 passes the
    // level.
    trix.foundCount = 9;
    frames(0.05f);
    EXPECT_EQ(trix.gameState, MatchTrixGame::kPlaying);
    trix.foundCount = 10;
    frames(0.05f);
    EXPECT_EQ(trix.gameState, MatchTrixGame::kLevelPassed);
    EXPECT_EQ(trix.boxState, 1);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].file, "/message_box/msg_box_alto.xml");
    EXPECT_EQ(host.boxes[0].id, MatchTrixGame::kLevelUpBox);
    EXPECT_EQ(host.boxes[0].message, "LVL_UP\n\nMT_LVL_02_INFO");
    // The score at the level-up becomes the one that a restart of the next level goes back to.
    EXPECT_EQ(trix.levelStartScore, 77);
    EXPECT_NE(game.findProperty("userData"), nullptr);  // saved at the level-up
    frames(1.0f);
    EXPECT_EQ(trix.falling, nullptr);  // nothing moves behind the box
    trix.onBoxAnswered(MatchTrixGame::kLevelUpBox);
    EXPECT_EQ(trix.gameState, MatchTrixGame::kPlaying);
    // prepare() had removed the falling piece, so this one was brought by the answer to the box.
    EXPECT_NE(trix.falling, nullptr);
    EXPECT_EQ(trix.currentLevel(), &trix.levels[1]);
}

TEST_F(TrixPlay, GameEndShowsTheScoreAndRestartsTheLevel) {
    prepare();
    EventLog log;
    // The level began with these finds and this score.
    trix.levelStartFound = {"Air", "Earth", "Fire", "Rock", "Steam", "Water"};
    trix.levelStartScore = 40;
    // Found after the level began, so the restart has to take it back.
    trix.findElement("Mud")->found = true;
    trix.foundCount = 8;
    trix.score.score = 120;
    // Fills all six columns of the top row. The next piece then has no free cell to enter, which
    // ends the game.
    for (int c = 0; c < 6; ++c) place(0, c, "Rock");
    trix.spawnNextPiece();
    EXPECT_EQ(trix.gameState, MatchTrixGame::kGameOver);
    // The end runs in two stages: kGameOver at once, then, within these 5 s, kFinished with its
    // box and the score report.
    frames(5.0f);
    EXPECT_EQ(trix.gameState, MatchTrixGame::kFinished);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].file, "/message_box/message_box_minigame_end.xml");
    EXPECT_EQ(host.boxes[0].id, MatchTrixGame::kGameEndBox);
    EXPECT_EQ(host.boxes[0].message, "MT_YOUR_SCORE");
    ASSERT_EQ(log.named("event_gamecenter_report_score").size(), 1u);
    JsonDocument report(log.named("event_gamecenter_report_score")[0]);
    EXPECT_EQ(report.find("name").asString(), "500202");
    EXPECT_EQ(report.find("score").asInt(), 120);

    trix.onBoxAnswered(MatchTrixGame::kGameEndBox);
    EXPECT_EQ(trix.gameState, MatchTrixGame::kPlaying);
    EXPECT_EQ(trix.score.score, 40);
    // Taken from the six names in levelStartFound, Rock included, and not from the 8 set above.
    EXPECT_EQ(trix.foundCount, 6);
    EXPECT_FALSE(trix.findElement("Mud")->found);
    // The found list matches the restored finds: those that still have partners.
    EXPECT_EQ(trix.foundList, (std::vector<std::string>{"Air", "Earth", "Fire", "Steam", "Water"}));
    EXPECT_NE(trix.falling, nullptr);
}

// A result waits more than 1.0 s and at most 1.6 s for its re-test. Rock has no reaction in the
// episode, so it leaves and its cell stays blocked for about 0.4 s. Steam can still react with
// Air, so it stays even with no Air on the board and merely loses its mark.
TEST_F(TrixPlay, ReplacedElementWithoutPartnersLeavesAndBlocksItsCell) {
    prepare();
    RenderedFallingElement* rock = place(6, 0, "Rock");
    rock->markReplaced();
    RenderedFallingElement* steam = place(6, 3, "Steam");
    steam->markReplaced();
    steam->setAlpha(127);
    trix.updateBoard(1.0f);
    EXPECT_EQ(nameAt(6, 0), "Rock");  // not yet
    trix.updateBoard(0.6f);
    EXPECT_EQ(nameAt(6, 0), "");
    EXPECT_GE(trix.board.at(6, 0).blockTime, 0.39f);
    EXPECT_EQ(nameAt(6, 3), "Steam");
    EXPECT_FALSE(steam->isReplaced());
}

TEST_F(TrixPlay, BoardElementsFallAndLand) {
    prepare();
    trix.target.name.clear();
    place(6, 1, "Water");
    RenderedFallingElement* fire = place(2, 1, "Fire");
    // Waits in two stages, first for Fire to leave its starting cell and then for Water to change.
    // Each is bounded at 400 steps of 0.02 s, or 8 s, so an element that hangs fails the checks
    // below instead of looping forever.
    for (int i = 0; i < 400 && trix.board.at(2, 1).occupant != nullptr; ++i) trix.updateBoard(0.02f);
    for (int i = 0; i < 400 && nameAt(6, 1) == "Water"; ++i) trix.updateBoard(0.02f);
    EXPECT_EQ(nameAt(6, 1), "Steam");
    // Looks for the sprite itself and not its name, so Fire can't be left over in a cell on its
    // way down.
    EXPECT_FALSE(trix.board.containsSprite(fire));
}

}  // namespace
}  // namespace mttest
