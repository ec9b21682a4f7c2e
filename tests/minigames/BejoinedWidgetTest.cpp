/*
 * Runs the board as a widget: dispatcher commands switch its view, touches pass through its
 * rectangle, and its message has to sit over the middle of the cells in each window shape. The
 * shared fixture gives the widget its game and rectangle first, then steps it until the opening
 * fill has landed, so its tests begin on a resting board. The message test builds its own widgets
 * instead. The last test stands apart and feeds events to a counter label.
 */
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "BoardFixtures.h"
#include "foundation/CommandDispatcher.h"
#include "minigames/bejoined/Bejoined.h"
#include "graphics/ScreenScaler.h"
#include "minigames/bejoined/HudCounterLabel.h"
#include "ui/widgets/WidgetTransform.h"

namespace {

using bjtest::BoardTest;

class TestBejoined : public Bejoined {
  public:
    Game* currentGame() const override { return gameInUse; }
    void playSound(const std::string&) override {}
    Game* gameInUse = nullptr;
};

class BejoinedWidgetTest : public BoardTest {
  protected:
    // One update is enough to start the game. The loop then runs at most 600 updates of 16 ms, 9.6
    // s of board time, and ends early once nothing falls and no action runs.
    void SetUp() override {
        BoardTest::SetUp();
        widget.gameInUse = &game;
        widget.setRect(ofRectangle(100, 50, 320, 400));
        widget.refresh();
        double frame = 16.0;
        widget.update(frame);
        ASSERT_TRUE(widget.started);
        for (auto& [name, step] : widget.tutorial.steps) step.done = true;
        // Let the first fill land.
        for (int i = 0; i < 600 && (widget.anyFalling() || !widget.noActionsRunning()); ++i) widget.update(frame);
        ASSERT_FALSE(widget.anyFalling());
    }

    // As a member of the derived fixture it is destroyed before the game it points to, which
    // belongs to the base.
    TestBejoined widget;
};

TEST_F(BejoinedWidgetTest, HeadUpButtonsOfTheLayoutReachTheBoard) {
    CommandDispatcher* commands = CommandDispatcher::instance();
    EXPECT_TRUE(commands->send(Command("help", {}, "bejoined")));
    EXPECT_EQ(widget.state, 1);
    EXPECT_TRUE(commands->send(Command("back", {}, "bejoined")));
    EXPECT_EQ(widget.state, 3);
    EXPECT_TRUE(commands->send(Command("log", {}, "bejoined")));
    EXPECT_EQ(widget.state, 0);
    EXPECT_FALSE(commands->send(Command("dance", {}, "bejoined")));
    // The state is 0 here, so a back command that still reached the widget would show up as state
    // 3.
    widget.deactivate();
    EXPECT_FALSE(commands->send(Command("back", {}, "bejoined")));
    EXPECT_EQ(widget.state, 0);
}

TEST_F(BejoinedWidgetTest, TheLogButtonShowsTheScreensLogViewUntilAnotherView) {
    Widget screen;
    Widget view;
    view.setName("log_view");
    view.setVisible(false);
    screen.addChild(&widget);
    screen.addChild(&view);
    CommandDispatcher* commands = CommandDispatcher::instance();
    // Each row is a command, the state expected after it and whether the log view shows. Log twice
    // running tells showing from toggling, and hint leaves state and view as log set them.
    const struct {
        const char* command;
        int state;
        bool shown;
    } steps[] = {{"log", 0, true}, {"log", 0, true}, {"back", 3, false}, {"log", 0, true}, {"help", 1, false},
                 {"log", 0, true}, {"hint", 0, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.command);
        EXPECT_TRUE(commands->send(Command(step.command, {}, "bejoined")));
        EXPECT_EQ(widget.state, step.state);
        EXPECT_EQ(view.isVisible(), step.shown);
    }
    // A new visit starts in play, the log view hidden.
    widget.refresh();
    EXPECT_FALSE(view.isVisible());
    // Both children are detached before the scope ends, because view is destroyed ahead of screen
    // and widget outlives it.
    screen.removeChild(&view);
    screen.removeChild(&widget);
}

TEST_F(BejoinedWidgetTest, TouchesInsideTheBoundsGoToTheBoard) {
    // The widget's local (0,0) is at (100,50) on the screen.
    EXPECT_FALSE(widget.touchDown({90, 60, 0}));
    EXPECT_FALSE(widget.pressed);
    widget.touchUp({90, 60, 0});
    EXPECT_TRUE(widget.touchDown({100 + 30, 50 + 61, 0}));
    EXPECT_TRUE(widget.pressed);
    // The touch is kept in local coordinates: (130, 111) on the screen less the corner (100, 50)
    // gives (30, 61).
    EXPECT_EQ(widget.touchStartX, 30);
    EXPECT_EQ(widget.touchStartY, 61);
    widget.touchUp({100 + 30, 50 + 61, 0});
    EXPECT_FALSE(widget.pressed);
    EXPECT_EQ(widget.selected, (za_directmatch::Cell{0, 0}));
    // The edges count as inside.
    EXPECT_TRUE(widget.touchDown({420, 450, 0}));
}

// The board as each window shape's layout places it: 320 x 400 scaled 1.8 about its centre.
TEST_F(BoardTest, TheMessagesStandInTheMiddleOfTheBoardAsThePlayerSeesIt) {
    // Scaling about the centre keeps the middle of the rectangle in place: 523 + 160 = 683, half
    // of 1366, and 352 + 160 = 512, half of 1024. The refused rows repeat two shapes with a game
    // that lacks Fire.
    struct Case {
        const char* shape;
        uint32_t designWidth, designHeight;
        float x, y;
        bool withFire;
    } cases[] = {
        {"1366x768", 1366, 768, 523, 178, true},  {"1024x768", 1024, 768, 352, 178, true},
        {"768x1024", 768, 1024, 224, 290, true},  {"1366x768, refused", 1366, 768, 523, 178, false},
        {"768x1024, refused", 768, 1024, 224, 290, false},
    };
    LogicEpisode bare{"bejoined"};
    gametest::EpisodeBuilder(bare).element("Water", "g").element("Earth", "g").start("Water").reaction("Earth+Water",
                                                                                                      "Water");
    Game withoutFire;
    withoutFire.setServices(services);
    withoutFire.init(&bare);
    withoutFire.saveFileName = "/saves/other.xml";
    withoutFire.reset(0);
    ScreenScaler& scaler = ScreenScaler::instance();
    const uint32_t previousWidth = scaler.designWidth;
    const uint32_t previousHeight = scaler.designHeight;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        scaler.designWidth = c.designWidth;
        scaler.designHeight = c.designHeight;
        TestBejoined widget;
        widget.gameInUse = c.withFire ? &game : &withoutFire;
        widget.setRect(ofRectangle(c.x, c.y, 320, 400));
        widget.setScale(1.8f);
        widget.startGame();
        ASSERT_EQ(widget.refused, !c.withFire);
        ASSERT_NE(widget.noReactionsText, nullptr);
        // The board's cells on the screen, and the message's centre there.
        const auto transform = widget.getGlobalTransform();
        // The cells need not be centred in the widget. With an origin of (4, 35) and 6 by 7 cells
        // of 52, their middle is (160, 217), 17 below that of the rectangle, or 30.6 on the screen
        // at scale 1.8.
        const ofRectangle cells = WidgetTransform::transformRect(
            transform, ofRectangle(static_cast<float>(widget.originX), static_cast<float>(widget.originY),
                                   static_cast<float>(widget.width * widget.cellWidth),
                                   static_cast<float>(widget.height * widget.cellHeight)));
        const ofPoint centre = WidgetTransform::transformPoint(transform, widget.noReactionsText->getCenter());
        EXPECT_NEAR(centre.x, cells.x + cells.width / 2.0f, 1.0f);
        EXPECT_NEAR(centre.y, cells.y + cells.height / 2.0f, 1.0f);
        EXPECT_TRUE(centre.x < static_cast<float>(c.designWidth) && centre.y < static_cast<float>(c.designHeight));
    }
    scaler.designWidth = previousWidth;
    scaler.designHeight = previousHeight;
}

TEST(HudCounterLabelTest, ShowsTheNumberOfItsEvent) {
    TiXmlDocument document;
    document.Parse(R"(<HudCounterLabel name="score" event="e_bj_changed_score"/>)");
    HudCounterLabel label;
    label.load("", document.RootElement());
    EXPECT_EQ(label.getEventName(), "e_bj_changed_score");
    label.refresh();
    // The event lives on the stack for this one call, so the label has to take its number before
    // dispatch returns.
    auto post = [](const char* name, const char* json) {
        JEvent event(name, json);
        EventDispatcher::instance()->dispatch(&event);
    };
    post("e_bj_changed_score", R"({"value":[42],"playAni":true})");
    EXPECT_EQ(label.getText(), "42");
    post("e_bj_open_element", R"({"value":[7],"playAni":true})");
    // A value that is no number and an event with no value both leave the text alone.
    post("e_bj_changed_score", R"({"value":["x"]})");
    post("e_bj_changed_score", R"({"other":1})");
    EXPECT_EQ(label.getText(), "42");
    label.unloadResources();
    post("e_bj_changed_score", R"({"value":[43],"playAni":true})");
    EXPECT_EQ(label.getText(), "42");
}

}  // namespace
