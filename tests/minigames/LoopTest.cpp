/*
 * Drives the board the way a player does, through touches, keys and passing time, and checks which
 * action, state or sound results. Each test starts from a prepared board full of rock, where a
 * swap is refused unless the test places elements that react. A touch becomes a drag or a tap
 * depending on how far it moves, and either can end in a swap attempt, which is read back from the
 * front of the action list. The remaining tests cover the head-up buttons, pausing and the timing
 * of hints.
 */
#include <gtest/gtest.h>

#include "BoardFixtures.h"

namespace {

using bjtest::BoardTest;
using za_directmatch::Cell;
using za_directmatch::FieldAction;

// A head-up item 40 units square.
class Box : public graphic::Graphic {
  public:
    // Centred at (200,20), the item spans x 180 to 220 and y 0 to 40. Buttons placed 50 units
    // apart therefore do not overlap.
    int getWidth() override { return 40; }
    int getHeight() override { return 40; }
};

class LoopTest : public BoardTest {
  protected:
    // The order matters: the base fixture comes first, then the prepared game, and only then is
    // the board overwritten with rock.
    void SetUp() override {
        BoardTest::SetUp();
        prepare();
        fillWithRock();
    }

    // The cell pair of the swap attempt now running; (-1,-1) pairs when none.
    std::pair<Cell, Cell> attempted() {
        // Only the front action is examined, so callers should have no older action waiting.
        // Refused and successful swaps are separate classes, and any other kind counts as no
        // attempt.
        if (board.actions.empty()) return {};
        if (auto* refused = dynamic_cast<za_directmatch::UnsuccessfullMatchAction*>(board.actions.front()))
            return {refused->cellA, refused->cellB};
        if (auto* made = dynamic_cast<za_directmatch::SuccessfullMatchAction*>(board.actions.front()))
            return {made->cellA, made->cellB};
        return {};
    }

    // Lets a refused swap bounce back, so that the next drag finds both sprites in their cells and
    // an empty action list.
    void clearActions() {
        settle();
        ASSERT_TRUE(board.actions.empty());
    }

    // The returned pointer lets a test watch the item after it has joined the head-up list.
    graphic::Graphic* hudButton(const std::string& command, float x, float y) {
        auto* item = new Box();
        item->setProperty(HudElements::kGroupProperty, "hud");
        item->setProperty(HudElements::kCommandProperty, command);
        item->setCenter({x, y, 0});
        board.hud.append(item);
        return item;
    }
};

TEST_F(LoopTest, DragsPickTheNeighbourOnTheLongerAxis) {
    const ofPoint c = board.cellCenter(2, 3);
    struct {
        int dx, dy;
        bool taken;
        // A drag counts from 6 units on an axis; 5 is too short. The longer axis picks the
        // neighbour, so (-7,2) goes left to (1,3). On a tie the vertical axis wins: (6,6) leads to
        // (2,4) and (-6,-6) to (2,2).
        Cell target;
    } drags[] = {{6, 6, true, {2, 4}},   {5, 0, false, {}},      {0, -5, false, {}},  {6, 0, true, {3, 3}},
                 {-7, 2, true, {1, 3}},  {0, -6, true, {2, 2}},  {-6, -6, true, {2, 2}}};
    for (const auto& d : drags) {
        ASSERT_TRUE(board.onTouchDown(static_cast<int>(c.x), static_cast<int>(c.y)));
        const bool taken = board.onTouchMove(static_cast<int>(c.x) + d.dx, static_cast<int>(c.y) + d.dy);
        EXPECT_EQ(taken, d.taken) << d.dx << "," << d.dy;
        if (d.taken) {
            EXPECT_EQ(attempted().first, (Cell{2, 3}));
            EXPECT_EQ(attempted().second, d.target) << d.dx << "," << d.dy;
        } else {
            EXPECT_TRUE(board.actions.empty());
        }
        board.onTouchUp(static_cast<int>(c.x) + d.dx, static_cast<int>(c.y) + d.dy);
        clearActions();
    }
}

TEST_F(LoopTest, AReleaseAfterASmallDragIsATap) {
    const ofPoint c = board.cellCenter(4, 4);
    board.onTouchDown(static_cast<int>(c.x), static_cast<int>(c.y));
    // Both offsets are 5, one below the drag limit, so the move is not taken and the release still
    // counts as a tap.
    EXPECT_FALSE(board.onTouchMove(static_cast<int>(c.x) + 5, static_cast<int>(c.y) - 5));
    board.onTouchUp(static_cast<int>(c.x) + 5, static_cast<int>(c.y) - 5);
    EXPECT_EQ(board.selected, (Cell{4, 4}));
    EXPECT_TRUE(board.actions.empty());
}

TEST_F(LoopTest, ADragOffTheBoardTriesNothing) {
    const ofPoint c = board.cellCenter(5, 0);
    board.onTouchDown(static_cast<int>(c.x), static_cast<int>(c.y));
    // Column 5 is the last one, so the target would be (6,0). The drag is still reported as taken,
    // but no swap is queued.
    EXPECT_TRUE(board.onTouchMove(static_cast<int>(c.x) + 20, static_cast<int>(c.y)));
    EXPECT_TRUE(board.actions.empty());
}

TEST_F(LoopTest, TapsSelectAndSwapNeighbours) {
    // The release is shifted by 5 units on both axes, the most a tap allows, so every tap here
    // also covers an unsteady finger.
    auto tap = [this](int x, int y) {
        const ofPoint p = board.cellCenter(x, y);
        board.onTouchDown(static_cast<int>(p.x), static_cast<int>(p.y));
        board.onTouchUp(static_cast<int>(p.x) + 5, static_cast<int>(p.y) - 5);
    };
    tap(1, 1);
    EXPECT_EQ(board.selected, (Cell{1, 1}));
    ASSERT_EQ(board.board.at(1, 1).sprite->getEffectors().size(), 1u);
    tap(1, 1);
    EXPECT_EQ(board.selected, (Cell{1, 1}));
    EXPECT_EQ(board.board.at(1, 1).sprite->getEffectors().size(), 1u) << "rocking anew, not twice";
    // Two columns away from (1,1) is no neighbour, so the selection moves instead of swapping. The
    // old sprite must lose its rocking and stand upright again.
    tap(3, 1);
    EXPECT_EQ(board.selected, (Cell{3, 1}));
    EXPECT_TRUE(board.board.at(1, 1).sprite->getEffectors().empty());
    EXPECT_EQ(board.board.at(1, 1).sprite->getAngle(), 0.0f);
    // This cell does touch the selected one, so the tap tries a swap, with the earlier selection
    // as the first cell, and clears the selection.
    tap(3, 2);
    EXPECT_EQ(board.selected, (Cell{-1, -1}));
    ASSERT_EQ(board.actions.size(), 1u);
    ASSERT_NE(dynamic_cast<za_directmatch::UnsuccessfullMatchAction*>(board.actions.front()), nullptr);
    EXPECT_EQ(attempted().first, (Cell{3, 1}));
    EXPECT_EQ(attempted().second, (Cell{3, 2}));
}

TEST_F(LoopTest, HeadUpButtonsAnswerTouchesThatBeganElsewhere) {
    hudButton("help", 200, 20);
    // A touch that began on the board never reaches them.
    board.onTouchDown(200, 20);
    // Both halves of the touch went to the board, so the button under the finger stays silent. The
    // lone release further down is what reaches it.
    board.onTouchUp(200, 20);
    EXPECT_EQ(board.state, 3);
    // One that began outside the board (its touch-down went elsewhere) does.
    board.onTouchUp(200, 20);
    EXPECT_EQ(board.state, 1);
    EXPECT_EQ(board.soundCount("click"), 1);
    // Goes back from state 1 to play, state 3, so that the next button is also pressed from there.
    hudButton("back", 250, 20);
    board.onTouchUp(250, 20);
    EXPECT_EQ(board.state, 3);
    hudButton("log", 300, 20);
    board.onTouchUp(300, 20);
    EXPECT_EQ(board.state, 0);
    // While the tutorial waits for the player the buttons are dead.
    board.state = 3;
    // A pending step is enough to make the tutorial active. The state was set to 3 first, since a
    // working help button would visibly turn it into 1.
    board.tutorial.pending.push_back("startup");
    ASSERT_TRUE(board.tutorial.isActive());
    board.onTouchUp(200, 20);
    EXPECT_EQ(board.state, 3);
}

TEST_F(LoopTest, PauseStopsSavesAndHintsButNotTheHeadUpItems) {
    board.keyPressed('p');
    ASSERT_TRUE(board.isPaused());
    // Both countdowns would run out within the one second below if paused time counted, so a
    // missing save and a silent hint show that they stand still.
    board.autosaveCountdown = 0.5f;
    board.hintCountdown = 0.0f;
    auto* item = hudButton("hint", 10, 10);
    // The fade from 255 to 0 takes half a second. An alpha of 0 afterwards shows that head-up
    // items are updated during the pause.
    item->addEffector(new graphic::AlphaEffector(0.0f, 0.5f, false, 255.0f, 0.0f));
    run(1.0f);
    EXPECT_EQ(game.findProperty("userData"), nullptr);
    EXPECT_EQ(board.soundCount("hint"), 0);
    EXPECT_EQ(item->getAlpha(), 0.0f);
    board.keyPressed('p');
    EXPECT_FALSE(board.isPaused());
    // The half second left on the save countdown now passes, and the save appears.
    run(1.0f);
    EXPECT_NE(game.findProperty("userData"), nullptr);
}

TEST_F(LoopTest, IdleHintsComeTenSecondsAfterRestThenEvenElevenApart) {
    place(0, 6, "Fire");
    place(1, 6, "Water");
    board.hintCountdown = board.hintDelay;
    // Stops just short of the ten seconds. The next run adds at most 0.3 s, so the first hint has
    // to fall between about 9.9 and 10.2 s.
    run(9.9f);
    EXPECT_EQ(board.soundCount("hint"), 0);
    run(0.3f, [this] { return board.soundCount("hint") > 0; });
    ASSERT_EQ(board.soundCount("hint"), 1);
    const float first = board.sounds.back().second;
    run(12.0f, [this] { return board.soundCount("hint") > 1; });
    ASSERT_EQ(board.soundCount("hint"), 2);
    // The margin is three frames of 1/60 s, or 0.05 s.
    EXPECT_NEAR(board.sounds.back().second - first, 11.0f, 3.0f / 60.0f);
}

TEST_F(LoopTest, TheFirstRestingBoardShowsAMoveOnce) {
    place(0, 6, "Fire");
    place(1, 6, "Water");
    // Marks the step as not yet shown; the hint on the resting board depends on it.
    board.tutorial.steps["startup"].done = false;
    delete board.board.at(5, 0).sprite;
    // The cell holds a plain pointer, so it must be cleared after the delete. The gap also gives
    // refill something to drop, which makes the board move and come to rest again.
    board.board.at(5, 0).sprite = nullptr;
    board.refill();
    settle();
    ASSERT_EQ(board.soundCount("hint"), 1);
    // The move may be found from either of its cells, so both orders are accepted.
    const bool left = board.hintMove.first == Cell{0, 6} && board.hintMove.second == Cell{1, 6};
    const bool right = board.hintMove.first == Cell{1, 6} && board.hintMove.second == Cell{0, 6};
    EXPECT_TRUE(left || right);
    EXPECT_FALSE(board.board.at(0, 6).sprite->allEffectorsFinished()) << "the pair leans";
    EXPECT_TRUE(board.tutorial.isActive());
    // Once shown the step is done: the next resting board shows no move.
    board.tutorial.steps["startup"].done = true;
    delete board.board.at(5, 0).sprite;
    board.board.at(5, 0).sprite = nullptr;
    board.refill();
    settle();
    EXPECT_EQ(board.soundCount("hint"), 1);
}

TEST_F(LoopTest, KeysShowAHintAndClearTheBoard) {
    place(0, 6, "Fire");
    place(1, 6, "Water");
    board.keyPressed('x');
    EXPECT_EQ(board.soundCount("hint"), 1);
    EXPECT_FALSE(board.board.at(0, 6).sprite->allEffectorsFinished());
    // This key must start nothing, so the single shuffle action counted afterwards comes from 'z'
    // alone.
    board.keyPressed('q');
    EXPECT_TRUE(board.shuffleActions.empty());
    board.keyPressed('z');
    EXPECT_EQ(board.shuffleActions.size(), 1u);
}

}  // namespace
