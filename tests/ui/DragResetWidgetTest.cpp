// The slide-to-reset control: its threshold, dragging and springing back, the confirmation box,
// the fading child, and what each answer of the box does.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/CommandDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/ObjectFactory.h"
#include "game/FlowFixtures.h"
#include "ui/UiTestSupport.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/widgets/DragResetWidget.h"

namespace {

// Knob centre 30, target centre 550 (width 100: default threshold 30), fader centre 300 (width 200).
const char kWidgetXml[] = R"(<DragResetWidget name="slide" x="0" y="0" width="600" height="100"
    drag="knob" target="goal" alpha="hint" reset="A" %s>
  <Widget name="knob" x="0" y="20" width="60" height="60"/>
  <Widget name="goal" x="500" y="20" width="100" height="60"/>
  <Widget name="hint" x="200" y="20" width="200" height="60"/>
</DragResetWidget>)";

// The layout that answered() serves as the message box's default. It needs the buttons named left,
// right and close, because the answers are given through them.
const char kBoxXml[] = R"(<Dialog name="box" width="400" height="300">
  <Button name="left" x="20" y="220" width="100" height="50"/>
  <Button name="right" x="280" y="220" width="100" height="50"/>
  <Button name="close" x="360" y="0" width="40" height="40"/>
</Dialog>)";

// Stands in for the handler of every command without a closer one: it joins the command and its
// parameters with bars into one line. An empty parameter still leaves its bar, so "play_episode"
// with "A", "" and "1" is logged as "play_episode|A||1".
class CommandLog : public CommandHandler {
  public:
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override {
        std::string line = cmd;
        for (const std::string& p : params) line += "|" + p;
        lines.push_back(line);
        return true;
    }
    std::vector<std::string> lines;
};

class DragResetWidgetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ObjectFactory::registerWidgets();
        // The dispatcher is shared by the whole process, so the handler found here is kept and put
        // back in TearDown. Without that, the slot would go on pointing at the log of a destroyed
        // fixture.
        previousHandler_ = CommandDispatcher::instance()->handlerSlot("");
        CommandDispatcher::instance()->handlerSlot("") = &commands;
    }
    void TearDown() override {
        CommandDispatcher::instance()->removeHandler("", &commands);
        if (previousHandler_ != nullptr) CommandDispatcher::instance()->handlerSlot("") = previousHandler_;
    }

    // The widget made by its factory name, loaded and refreshed.
    std::unique_ptr<DragResetWidget> make(const std::string& attributes = "") {
        // The size of the template counts its terminator and the two characters of "%s", so adding
        // the attributes leaves room enough. snprintf returns the length it wrote, and resizing to
        // that cuts the unused tail off before the parser sees it.
        std::string xml(sizeof(kWidgetXml) + attributes.size(), '\0');
        xml.resize(static_cast<size_t>(std::snprintf(xml.data(), xml.size(), kWidgetXml, attributes.c_str())));
        TiXmlDocument document;
        document.Parse(xml.c_str());
        std::unique_ptr<Widget> made(ObjectFactory::instance()->create<Widget>("DragResetWidget"));
        // The cast is checked before ownership is released, so a widget of another type is still
        // freed by its unique_ptr and the caller gets null. Each test asserts on that before using
        // the widget.
        auto* typed = dynamic_cast<DragResetWidget*>(made.get());
        if (typed == nullptr) return nullptr;
        made.release();
        typed->load("screens/reset.xml", document.RootElement());
        typed->refresh();
        return std::unique_ptr<DragResetWidget>(typed);
    }

    // Presses on the knob's centre, drags the pointer to x and lets go there.
    static void slide(DragResetWidget& widget, float x) {
        // The press hits the exact centre of the knob, so the grab offset is nil and the centre
        // ends at x, the left edge at x - 30: a slide to 130 leaves the knob at 100.
        EXPECT_TRUE(widget.touchDown(ofPoint(30, 50)));
        widget.touchMoved(ofPoint(x, 70));
        widget.touchUp(ofPoint(x, 70));
    }

    static void frame(Widget& widget, double ms = 16.0) {
        double dt = ms;
        widget.update(dt);
    }

    // A confirmation box answered with the button of that result.
    std::unique_ptr<JMessageBox> answered(int result) {
        // The layout is registered before the box is built and refreshed. For kNone no branch
        // below applies, so the box keeps the result it started with, and the check at the end
        // confirms that it equals the one asked for.
        host.addFile(JMessageBox::kDefaultLayout, kBoxXml);
        auto box = std::make_unique<JMessageBox>("");
        box->setButtonsMode(JMessageBox::kButtonsLeftRight);
        box->refresh();
        if (result == JMessageBox::kLeft) box->buttonClicked(box->getLeftButton());
        if (result == JMessageBox::kRight) box->buttonClicked(box->getRightButton());
        if (result == JMessageBox::kClose) box->onCancel();
        EXPECT_EQ(box->getResult(), result);
        return box;
    }

    FakeUiHost host;
    ScalerScope scaler{1366, 768};
    CommandLog commands;

  private:
    CommandHandler* previousHandler_ = nullptr;
};

// The default comes from the target's width, 100 * 0.3 = 30. It replaces a missing value, 0, a
// word that is no number, and 1 itself; 1.5 is the smallest value here that is kept as written.
TEST_F(DragResetWidgetTest, ThresholdOfOneOrLessBecomesThirtyPercentOfTheTargetWidth) {
    const struct {
        const char* attributes;
        float threshold;
    } cases[] = {{"", 30.0f},          {"threshold=\"0\"", 30.0f},   {"threshold=\"1\"", 30.0f},
                 {"threshold=\"1.5\"", 1.5f}, {"threshold=\"45\"", 45.0f}, {"threshold=\"wide\"", 30.0f}};
    for (const auto& c : cases) {
        auto widget = make(c.attributes);
        ASSERT_NE(widget, nullptr);
        EXPECT_FLOAT_EQ(widget->getThreshold(), c.threshold) << c.attributes;
    }
}

// The press lies 10 to the right of the knob's centre, and that offset is kept: moving the pointer
// by 200 moves the knob by 200, not to the pointer. The pointer also drops by 65, which must leave
// y at 20.
TEST_F(DragResetWidgetTest, TheKnobFollowsThePointerSidewaysAtItsStartHeight) {
    auto widget = make();
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->touchDown(ofPoint(40, 30)));
    EXPECT_EQ(widget->getState(), DragResetWidget::kDragging);
    widget->touchMoved(ofPoint(240, 95));
    EXPECT_FLOAT_EQ(widget->getKnob()->getPosition().x, 200.0f);
    EXPECT_FLOAT_EQ(widget->getKnob()->getPosition().y, 20.0f);
}

// The knob covers x 0 to 60, so a press at 100 misses it. The move that follows must then neither
// change the state nor carry the knob along.
TEST_F(DragResetWidgetTest, APressBesideTheKnobStartsNoDrag) {
    auto widget = make();
    ASSERT_NE(widget, nullptr);
    widget->touchDown(ofPoint(100, 50));
    widget->touchMoved(ofPoint(300, 50));
    EXPECT_EQ(widget->getState(), DragResetWidget::kIdle);
    EXPECT_FLOAT_EQ(widget->getKnob()->getPosition().x, 0.0f);
}

// With the threshold at 30, releases at 520 and 580 are exactly 30 away and spring back, while
// 520.5 (29.5 away) and 579 (29 away) ask.
TEST_F(DragResetWidgetTest, OnlyAReleaseStrictlyInsideTheThresholdAsks) {
    // The knob's centre lands where the pointer is let go; the target's centre is at 550.
    const struct {
        float releaseX;
        bool asks;
    } cases[] = {{520.0f, false}, {519.0f, false}, {200.0f, false}, {520.5f, true}, {550.0f, true}, {579.0f, true},
                 {580.0f, false}};
    for (const auto& c : cases) {
        // The host is shared by all cases, so requests of the case before must go, or the count
        // below would be wrong.
        host.messageBoxes.clear();
        auto widget = make();
        ASSERT_NE(widget, nullptr);
        slide(*widget, c.releaseX);
        EXPECT_EQ(widget->getState(), c.asks ? DragResetWidget::kAsking : DragResetWidget::kReturning) << c.releaseX;
        ASSERT_EQ(host.messageBoxes.size(), c.asks ? 1u : 0u) << c.releaseX;
        // Without a request there is no element 0 to look at.
        if (!c.asks) continue;
        const FakeUiHost::MessageBoxRequest& box = host.messageBoxes[0];
        // The widget names itself as delegate with tag 0; the confirmation tests call
        // onDialogResult with the same tag.
        EXPECT_EQ(box.delegate, widget.get());
        EXPECT_EQ(box.tag, 0);
        EXPECT_EQ(box.message, "MESSAGEBOX_RESET_CONFIRM");
        EXPECT_EQ(box.first, "MESSAGEBOX_YES");
        EXPECT_EQ(box.second, "MESSAGEBOX_NO");
    }
}

// The first frame closes a tenth of the gap per 10 ms: from 100, 16 ms take off 100 * 0.1 * 1.6 =
// 16 and leave 84.
TEST_F(DragResetWidgetTest, ADragShortOfTheThresholdSpringsBackToItsStart) {
    auto widget = make();
    ASSERT_NE(widget, nullptr);
    slide(*widget, 130.0f);  // knob at x 100
    frame(*widget, 16.0);
    EXPECT_FLOAT_EQ(widget->getKnob()->getPosition().x, 84.0f) << "a tenth of the gap per 10 ms";
    EXPECT_FLOAT_EQ(widget->getKnob()->getPosition().y, 20.0f);
    int frames = 0;
    // The limit on frames makes a knob that never settles fail the test instead of hanging it.
    while (widget->getState() != DragResetWidget::kIdle && frames < 200) {
        frame(*widget);
        ++frames;
    }
    EXPECT_EQ(widget->getState(), DragResetWidget::kIdle);
    // Compared exactly on purpose: steps that take a share of the remaining gap only come near 0,
    // so the widget has to put the knob on its start when it goes idle.
    EXPECT_EQ(widget->getKnob()->getPosition().x, 0.0f);
    EXPECT_EQ(widget->getKnob()->getPosition().y, 20.0f);
    EXPECT_TRUE(host.messageBoxes.empty());
}

TEST_F(DragResetWidgetTest, WhileAskingTheKnobStaysAndPressesAndReleasesAreIgnored) {
    auto widget = make();
    ASSERT_NE(widget, nullptr);
    slide(*widget, 540.0f);
    ASSERT_EQ(widget->getState(), DragResetWidget::kAsking);
    for (int i = 0; i < 10; ++i) frame(*widget);
    EXPECT_FLOAT_EQ(widget->getKnob()->getPosition().x, 510.0f);
    // This press hits the knob where it now lies, 510 to 570, so it is the state and not a miss
    // that makes the widget ignore it. The count at the end shows that the release did not ask a
    // second time.
    widget->touchDown(ofPoint(540, 50));
    widget->touchMoved(ofPoint(100, 50));
    widget->touchUp(ofPoint(100, 50));
    EXPECT_EQ(widget->getState(), DragResetWidget::kAsking);
    EXPECT_FLOAT_EQ(widget->getKnob()->getPosition().x, 510.0f);
    EXPECT_EQ(host.messageBoxes.size(), 1u);
}

// Alpha is the distance between the centres of knob and fader divided by the fader's width of 200,
// capped at 1: at 250 it is 50 / 200 = 0.25, at 460 it is 160 / 200 = 0.8, and at 90 the 210
// exceed the width and give 1.
TEST_F(DragResetWidgetTest, TheFaderFadesAsTheKnobNearsItOutsideIdle) {
    auto widget = make();
    ASSERT_NE(widget, nullptr);
    Widget* fader = widget->getFader();
    ASSERT_NE(fader, nullptr);
    fader->setAlpha(0.5f);
    frame(*widget);
    EXPECT_NEAR(fader->getAlpha(), 0.5f, 1.0f / 255) << "idle leaves the fader alone";

    const struct {
        float knobCentre;
        float alpha;
    } cases[] = {{250.0f, 0.25f}, {300.0f, 0.0f}, {460.0f, 0.8f}, {500.0f, 1.0f}, {90.0f, 1.0f}};
    // The drag is left open over the whole table, since the fader only follows the knob outside
    // idle.
    ASSERT_TRUE(widget->touchDown(ofPoint(30, 50)));
    for (const auto& c : cases) {
        widget->touchMoved(ofPoint(c.knobCentre, 50));
        frame(*widget);
        EXPECT_NEAR(fader->getAlpha(), c.alpha, 1.0f / 255) << c.knobCentre;
    }
}

// Adds a game flow of three packages to the host. A names B as its next and is marked to pass a
// reset on to it; C stands outside that chain, so a reset that reaches too far would show.
class DragResetConfirmTest : public DragResetWidgetTest {
  protected:
    void SetUp() override {
        DragResetWidgetTest::SetUp();
        flowtest::PackageSpec a{"A"};
        a.listAttributes = "next=\"B\" reset=\"next\" unlocked=\"1\"";
        flowtest::PackageSpec b{"B"};
        flowtest::PackageSpec c{"C"};
        world = std::make_unique<flowtest::FlowWorld>(std::vector<flowtest::PackageSpec>{a, b, c});
        world->flow.load();
        host.gameFlow = &world->flow;
    }
    void TearDown() override {
        // The host lets go of the flow before the world that owns it is destroyed, and the base
        // class is torn down last, the reverse of SetUp.
        host.gameFlow = nullptr;
        world.reset();
        DragResetWidgetTest::TearDown();
    }

    std::unique_ptr<flowtest::FlowWorld> world;
};

TEST_F(DragResetConfirmTest, YesResetsTheGameAndItsChainThenPlaysIt) {
    auto widget = make();
    ASSERT_NE(widget, nullptr);
    slide(*widget, 545.0f);
    ASSERT_EQ(widget->getState(), DragResetWidget::kAsking);

    // Listening starts after the slide and before the answer, so what is recorded comes from the
    // answer alone. The senders are compared in order: A first, then B, and no C.
    flowtest::FlowEvents events({event_names::kEventGameReset});
    auto box = answered(JMessageBox::kLeft);
    widget->onDialogResult(box.get(), 0);
    EXPECT_EQ(events.senders(event_names::kEventGameReset),
              (std::vector<const void*>{world->game("A"), world->game("B")}));
    EXPECT_EQ(commands.lines, std::vector<std::string>{"play_episode|A||1"});
    // Yes goes straight to idle with the knob at its start, without a frame being run; the other
    // answers pass through kReturning.
    EXPECT_EQ(widget->getState(), DragResetWidget::kIdle);
    EXPECT_EQ(widget->getKnob()->getPosition().x, 0.0f);
    EXPECT_EQ(widget->getKnob()->getPosition().y, 20.0f);
}

// kNone stands for a box that ended without a button. Only the left button may reset, so this
// result has to be treated like a refusal too.
TEST_F(DragResetConfirmTest, AnyOtherAnswerSlidesTheKnobBackAndResetsNothing) {
    for (int result : {JMessageBox::kRight, JMessageBox::kClose, JMessageBox::kNone}) {
        auto widget = make();
        ASSERT_NE(widget, nullptr);
        slide(*widget, 545.0f);
        flowtest::FlowEvents events({event_names::kEventGameReset});
        auto box = answered(result);
        widget->onDialogResult(box.get(), 0);
        EXPECT_EQ(widget->getState(), DragResetWidget::kReturning) << result;
        EXPECT_EQ(events.count(event_names::kEventGameReset), 0) << result;
        EXPECT_TRUE(commands.lines.empty()) << result;
        for (int i = 0; i < 200 && widget->getState() != DragResetWidget::kIdle; ++i) frame(*widget);
        EXPECT_EQ(widget->getKnob()->getPosition().x, 0.0f) << result;
    }
}

}  // namespace
