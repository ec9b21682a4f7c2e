// The falling-blocks game's screen widget: start, command, touches and leaving.
#include "MatchTrixFixtures.h"
#include "foundation/CommandDispatcher.h"
#include "minigames/matchtrix/MatchTrix.h"

namespace mttest {
namespace {

// The overrides hand the widget the fixture's game and episode in place of the running ones and
// keep it silent. Both pointers are borrowed and must be set before refresh().
class TestMatchTrix : public MatchTrix {
  public:
    TestMatchTrix() { headless = true; }
    Game* currentGame() const override { return gameInUse; }
    LogicEpisode* startEpisode() const override { return start; }
    void playSound(const std::string&) override {}
    Game* gameInUse = nullptr;
    LogicEpisode* start = nullptr;
};

class TrixWidget : public TrixTest {
  protected:
    // Starting takes two steps: refresh() only marks the start as pending, and the next update()
    // opens the session. A failed ASSERT here keeps the test body from running, so the tests may
    // use widget.falling without a null check.
    void SetUp() override {
        TrixTest::SetUp();
        widget.gameInUse = &game;
        widget.start = &startEpisode;
        // The offset of (100, 50) makes screen and local coordinates differ, so a missing
        // conversion cannot go unnoticed.
        widget.setRect(ofRectangle(100, 50, 320, 420));
        widget.refresh();
        EXPECT_TRUE(widget.startPending);
        double frame = 16.0;
        widget.update(frame);
        ASSERT_FALSE(widget.startPending);
        ASSERT_NE(widget.falling, nullptr);
    }

    // The tutorial takes several touches, and the loop ends only when they have closed it. The
    // point (150, 150) lies inside the widget's rectangle.
    void endTutorial() {
        while (widget.tutorial.showing) {
            widget.touchDown({150, 150, 0});
            widget.touchUp({150, 150, 0});
        }
    }

    TestMatchTrix widget;
};

// send() returns false whether or not a swap took place, so only the falling element's name tells
// the two apart.
TEST_F(TrixWidget, SwapCommandIsNeverConsumedAndWaitsForTheTutorial) {
    CommandDispatcher* commands = CommandDispatcher::instance();
    ASSERT_TRUE(widget.tutorial.showing);
    const std::string falling = widget.falling->name();
    EXPECT_FALSE(commands->send(Command("swap", {}, "matchtrix")));
    EXPECT_EQ(widget.falling->name(), falling);  // ignored while the tutorial shows
    endTutorial();
    // Read before the swap, which puts the old falling element at the front of the queue.
    const std::string next = widget.nextQueue.front();
    EXPECT_FALSE(commands->send(Command("swap", {}, "matchtrix")));
    EXPECT_EQ(widget.falling->name(), next);
    widget.deactivate();
    EXPECT_EQ(widget.gameState, MatchTrixGame::kClosed);
    EXPECT_EQ(widget.falling, nullptr);
    EXPECT_FALSE(commands->send(Command("swap", {}, "matchtrix")));
}

TEST_F(TrixWidget, TouchesInsideTheBoundsSteerTheFallingElement) {
    endTutorial();
    // The widget's local (0, 0) is at (100, 50) on the screen.
    EXPECT_FALSE(widget.touchDown({90, 60, 0}));
    widget.touchUp({90, 60, 0});
    // A copy in local coordinates, taken before the element moves; every touch below adds the
    // widget's offset of (100, 50) to it.
    const ofPoint at = widget.falling->getCenter();
    ASSERT_TRUE(widget.touchDown({100 + at.x, 50 + at.y, 0}));
    EXPECT_TRUE(widget.dragging);
    EXPECT_EQ(widget.downX, static_cast<int>(at.x));
    const int col = widget.cellAt(at.x, at.y).col;
    // The move goes toward the wider side, so the target column exists: from column 2 to 3, from
    // column 5 to 4.
    const int toward = col < 3 ? 1 : -1;
    // One column is 52 wide: the centres of columns 0 and 5 are at 30 and 290, and 260 / 5 = 52.
    widget.touchMoved({100 + at.x + 52.0f * toward, 50 + at.y, 0});
    EXPECT_EQ(widget.cellAt(widget.falling->getCenter().x, widget.falling->getCenter().y).col, col + toward);
    widget.touchUp({100 + at.x + 52.0f * toward, 50 + at.y, 0});
    EXPECT_FALSE(widget.dragging);
}

TEST_F(TrixWidget, LeavingSavesAndComingBackRestoresTheBoard) {
    endTutorial();
    // The cell holds a plain owning pointer, so the old occupant, possibly null, is deleted before
    // it is replaced.
    delete widget.board.at(6, 2).occupant;
    widget.board.at(6, 2).occupant = new RenderedFallingElement(widget.findElement("Rock"));
    widget.score.score = 55;
    widget.deactivate();
    const std::string* saved = game.findProperty("userData");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(KeyValueText(*saved).getInt("score"), 55);
    // The same two steps as in SetUp(), but now the start finds the saved state and continues from
    // it.
    widget.refresh();
    double frame = 16.0;
    widget.update(frame);
    EXPECT_EQ(widget.gameState, MatchTrixGame::kPlaying);
    EXPECT_EQ(widget.score.score, 55);
    ASSERT_NE(widget.board.at(6, 2).occupant, nullptr);
    EXPECT_EQ(widget.board.at(6, 2).occupant->name(), "Rock");
    EXPECT_FALSE(widget.tutorial.showing);
}


TEST_F(TrixWidget, ShowingAndReleasingTheScreenPostTheStartAndTheSavedScore) {
    // The dispatcher outlives this local object, so the destructor has to take the listener out
    // again. It is created after SetUp(), whose own start is therefore not among the two events
    // expected below.
    struct Log : EventListener {
        Log() {
            EventDispatcher::instance()->addListener("e_start_mini_games", this);
            EventDispatcher::instance()->addListener("e_finish_mini_games", this);
        }
        ~Log() override { EventDispatcher::instance()->removeListenerFromAll(this); }
        bool onEvent(Event* event) override {
            // An event without a JSON document is still recorded, with an empty text, so the count
            // and order stay right.
            const auto* json = dynamic_cast<const JEvent*>(event);
            texts.emplace_back(std::string(event->name), json != nullptr && json->document() != nullptr
                                                             ? json->document()->toString()
                                                             : "");
            return false;
        }
        std::vector<std::pair<std::string, std::string>> texts;
    } log;
    endTutorial();
    widget.score.score = 42;
    widget.deactivate();
    widget.unloadResources();
    // No update() follows, so the start is announced while the session itself is still pending.
    widget.refresh();
    ASSERT_EQ(log.texts.size(), 2u);
    EXPECT_EQ(log.texts[0].first, "e_finish_mini_games");
    JsonDocument finish(log.texts[0].second);
    EXPECT_EQ(finish.find("game").asString(), "matchtrix");
    EXPECT_EQ(finish.find("score").asInt(), 42);
    EXPECT_EQ(log.texts[1].first, "e_start_mini_games");
    EXPECT_EQ(JsonDocument(log.texts[1].second).find("game").asString(), "matchtrix");
}

}  // namespace
}  // namespace mttest
