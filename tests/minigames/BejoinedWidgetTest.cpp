#include <gtest/gtest.h>

#include <tinyxml.h>

#include "BoardFixtures.h"
#include "foundation/CommandDispatcher.h"
#include "minigames/bejoined/Bejoined.h"
#include "minigames/bejoined/HudCounterLabel.h"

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
    widget.deactivate();
    EXPECT_FALSE(commands->send(Command("back", {}, "bejoined")));
    EXPECT_EQ(widget.state, 0);
}

TEST_F(BejoinedWidgetTest, TouchesInsideTheBoundsGoToTheBoard) {
    // The widget's local (0,0) is at (100,50) on the screen.
    EXPECT_FALSE(widget.touchDown({90, 60, 0}));
    EXPECT_FALSE(widget.pressed);
    widget.touchUp({90, 60, 0});
    EXPECT_TRUE(widget.touchDown({100 + 30, 50 + 61, 0}));
    EXPECT_TRUE(widget.pressed);
    EXPECT_EQ(widget.touchStartX, 30);
    EXPECT_EQ(widget.touchStartY, 61);
    widget.touchUp({100 + 30, 50 + 61, 0});
    EXPECT_FALSE(widget.pressed);
    EXPECT_EQ(widget.selected, (za_directmatch::Cell{0, 0}));
    // The edges count as inside.
    EXPECT_TRUE(widget.touchDown({420, 450, 0}));
}

TEST(HudCounterLabelTest, ShowsTheNumberOfItsEvent) {
    TiXmlDocument document;
    document.Parse(R"(<HudCounterLabel name="score" event="e_bj_changed_score"/>)");
    HudCounterLabel label;
    label.load("", document.RootElement());
    EXPECT_EQ(label.getEventName(), "e_bj_changed_score");
    label.refresh();
    auto post = [](const char* name, const char* json) {
        JEvent event(name, json);
        EventDispatcher::instance()->dispatch(&event);
    };
    post("e_bj_changed_score", R"({"value":[42],"playAni":true})");
    EXPECT_EQ(label.getText(), "42");
    post("e_bj_open_element", R"({"value":[7],"playAni":true})");
    post("e_bj_changed_score", R"({"value":["x"]})");
    post("e_bj_changed_score", R"({"other":1})");
    EXPECT_EQ(label.getText(), "42");
    label.unloadResources();
    post("e_bj_changed_score", R"({"value":[43],"playAni":true})");
    EXPECT_EQ(label.getText(), "42");
}

}  // namespace
