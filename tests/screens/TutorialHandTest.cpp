// The tutorial hand: the move it gives its parent, how often it runs, and the place each cycle
// starts from.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "screens/tutorials/TutorialHand.h"
#include "ui/MemoryUiHost.h"
#include "ui/WidgetFromXml.h"
#include "ui/effects/Action.h"

namespace {

class TutorialHandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        prepareInterface(1024, 768);
        parent.setPosition(ofPoint(100, 200, 0));
    }
    // A hand read from XML, added to the parent and refreshed.
    TutorialHand* attach(const std::string& xml) {
        std::unique_ptr<TutorialHand> hand = widgetFromXml<TutorialHand>(xml, "tutorial/hand.xml");
        if (!hand) return nullptr;
        hand->setOwned(true);
        TutorialHand* raw = hand.release();
        parent.addChild(raw);
        // Refresh comes after addChild because the move is built for the parent: a hand without
        // one gets no action.
        raw->refresh();
        return raw;
    }
    // Runs the hand for a number of 50 ms frames and counts how often the parent arrives at the
    // end of the move.
    int run(TutorialHand& hand, int frames, const ofPoint& end) {
        int arrivals = 0;
        bool atEnd = false;
        for (int i = 0; i < frames; ++i) {
            double dt = 50.0;
            hand.update(dt);
            const bool now = parent.getPosition() == end;
            // Only the step from elsewhere to the end counts, so a parent resting there for many
            // frames is one arrival. Two moves count twice only if some frame in between finds the
            // parent away from the end.
            if (now && !atEnd) ++arrivals;
            atEnd = now;
        }
        return arrivals;
    }

    Widget parent{"pointer"};
};

TEST_F(TutorialHandTest, ItReadsItsMoveFromXmlWithTheDefaultsForTheRest) {
    TutorialHand* hand =
        attach(R"(<TutorialHand offset_x="30" offset_y="-12.5" duration="0.25" repeat="3"/>)");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getOffset(), ofPoint(30, -12.5f, 0));
    EXPECT_FLOAT_EQ(hand->getDuration(), 0.25f);
    EXPECT_EQ(hand->getRepeat(), 3);
    TutorialHand plain;
    EXPECT_EQ(plain.getOffset(), ofPoint(0, 0, 0));
    EXPECT_FLOAT_EQ(plain.getDuration(), 1.0f);
    EXPECT_EQ(plain.getRepeat(), -1);
    EXPECT_EQ(plain.getAction(), nullptr);
}

TEST_F(TutorialHandTest, ACountedRepeatMovesTheParentThatOftenAndLeavesItAtTheEnd) {
    TutorialHand* hand = attach(R"(<TutorialHand offset_x="30" offset_y="-10" duration="0.5" repeat="3"/>)");
    ASSERT_NE(hand, nullptr);
    ASSERT_NE(hand->getAction(), nullptr);
    // Half way through the first move.
    double dt = 50.0;
    // The first update puts the parent at the start; the five in the loop then run 250 ms of the
    // 500 ms move, so x lies strictly between 100 and 130.
    hand->update(dt);
    for (int i = 0; i < 5; ++i) hand->update(dt);
    EXPECT_GT(parent.getPosition().x, 100.0f);
    EXPECT_LT(parent.getPosition().x, 130.0f);
    const ofPoint end(130, 190, 0);
    // The first move, still under way, counts too, and 200 frames are 10 s, ample for three moves
    // of 0.5 s, so a fourth would show.
    EXPECT_EQ(run(*hand, 200, end), 3);
    EXPECT_EQ(parent.getPosition(), end);
    EXPECT_TRUE(hand->getAction()->isFinished());
}

TEST_F(TutorialHandTest, ACountBelowOneRepeatsForEver) {
    for (const char* repeat : {"0", "-1", "-7"}) {
        SCOPED_TRACE(repeat);
        // The old hand goes first, then the parent returns to (100, 200), since the new hand takes
        // its base from there at its first refresh.
        parent.removeAllChildren();
        parent.setPosition(ofPoint(100, 200, 0));
        TutorialHand* hand =
            attach(std::string(R"(<TutorialHand offset_x="20" duration="0.2" repeat=")") + repeat + "\"/>");
        ASSERT_NE(hand, nullptr);
        // 400 frames are 20 s, at most 100 moves of 0.2 s; the low bound of 20 leaves room for
        // frames spent at the start of a cycle.
        EXPECT_GT(run(*hand, 400, ofPoint(120, 200, 0)), 20);
        EXPECT_FALSE(hand->getAction()->isFinished());
    }
}

TEST_F(TutorialHandTest, EveryCycleStartsFromThePlaceOfTheFirstRefresh) {
    TutorialHand* hand = attach(R"(<TutorialHand offset_y="40" duration="0.3" repeat="2"/>)");
    ASSERT_NE(hand, nullptr);
    // Moved by code, refreshed again: the base stays.
    parent.setPosition(ofPoint(500, 500, 0));
    hand->refresh();
    double dt = 50.0;
    // The first update writes the stored base over (500, 500), and both arrivals are then at y 200
    // + 40 = 240.
    hand->update(dt);
    EXPECT_EQ(parent.getPosition(), ofPoint(100, 200, 0));
    EXPECT_EQ(run(*hand, 100, ofPoint(100, 240, 0)), 2);
    EXPECT_EQ(parent.getPosition(), ofPoint(100, 240, 0));
}

TEST_F(TutorialHandTest, NoOffsetMovesNothingAndNoParentBuildsNoMove) {
    TutorialHand* still = attach(R"(<TutorialHand duration="0.1"/>)");
    ASSERT_NE(still, nullptr);
    EXPECT_NE(still->getAction(), nullptr);
    for (int i = 0; i < 20; ++i) {
        double dt = 50.0;
        still->update(dt);
        EXPECT_EQ(parent.getPosition(), ofPoint(100, 200, 0));
    }
    std::unique_ptr<TutorialHand> alone =
        widgetFromXml<TutorialHand>(R"(<TutorialHand offset_x="5"/>)", "hand.xml");
    ASSERT_NE(alone, nullptr);
    alone->refresh();
    EXPECT_EQ(alone->getAction(), nullptr);
    double dt = 50.0;
    // No expectation follows: the test passes if an update with a null action simply returns.
    alone->update(dt);
}

}  // namespace
