// The scroll view's motion and input: the glide after a fling, the spring-back at both ends, the
// wheel, tap versus drag with a pressed child, the border option, re-stacking when the content
// changes, the end test, and the scroll requests of the message board.
#include "ui/widgets/ScrollView.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/EventNames.h"
#include "foundation/ObjectFactory.h"
#include "ui/UiTestSupport.h"
#include "ui/widgets/JButton.h"

namespace {

// The speed falls to 3 % per second: a glide from speed v covers v / kDecay units in all.
const double kDecay = -std::log(0.03);

// Notes the name of a button at each click it is told of, in order, so a test can compare the
// whole list: a click that came twice would show as two entries.
class ClickCounter : public JButtonDelegate {
  public:
    void buttonClicked(JButton* button) override { clicked.push_back(button->getName()); }
    std::vector<std::string> clicked;
};

// Builds views from layout text, drives their clock by hand through update, and offers a host
// whose pointer and message board a test can set. No real time is waited for, so a glide of
// seconds is run by choosing a number of frames and their length.
class ScrollViewTest : public ::testing::Test {
  protected:
    // Has to run before make, which asks the factory for the view by its name.
    void SetUp() override { ObjectFactory::registerWidgets(); }

    // count children of tag, each 100 wide and 100 high, named prefix + 1, prefix + 2 ...
    static std::string items(int count, const std::string& tag = "Widget",
                             const std::string& prefix = "item") {
        std::string xml;
        for (int i = 1; i <= count; ++i)
            xml += "<" + tag + " name=\"" + prefix + std::to_string(i) + "\" width=\"100\" height=\"100\"/>";
        return xml;
    }

    // A view 100 wide and 200 high made by its factory name from the attributes and children,
    // loaded and refreshed.
    static std::unique_ptr<ScrollView> make(const std::string& attributes, const std::string& children,
                                            bool refresh = true) {
        // Both arguments go into the layout text as they stand: the attributes inside the opening
        // tag after the fixed name and size, the children between the tags.
        const std::string xml = "<ScrollView name=\"list\" width=\"100\" height=\"200\" " + attributes + ">" +
                                children + "</ScrollView>";
        TiXmlDocument document;
        document.Parse(xml.c_str());
        // The owner stays typed as Widget until the cast has succeeded, so a widget of another
        // type is still deleted on the early return.
        std::unique_ptr<Widget> made(ObjectFactory::instance()->create<Widget>("ScrollView"));
        auto* view = dynamic_cast<ScrollView*>(made.get());
        // An ASSERT does not compile in a function that returns a value, hence an EXPECT followed
        // by a plain return.
        EXPECT_NE(view, nullptr);
        if (view == nullptr) return nullptr;
        // Ownership moves to the raw pointer here and back into a unique_ptr at the return.
        // Releasing after the null check keeps exactly one owner on both paths.
        made.release();
        view->load("screens/shop.xml", document.RootElement());
        // Without the refresh the caller can still change the view first, as the board tests do
        // when they rename it.
        if (refresh) view->refresh();
        return std::unique_ptr<ScrollView>(view);
    }

    static void frame(Widget& widget, double ms = 16.0) {
        double dt = ms;
        widget.update(dt);
    }
    // Runs count updates of the same length. The 200 frames many tests use make 3.2 s at 16 ms,
    // enough for the speeds there to fall to one unit per second.
    static void frames(Widget& widget, int count, double ms = 16.0) {
        for (int i = 0; i < count; ++i) frame(widget, ms);
    }
    // The content's place inside the view: 0 at the start, negative further down. Six items of 100
    // in a view 200 high put the end at 200 - 600 = -400.
    static float contentY(const ScrollView& view) { return view.getContent()->getRect().y; }
    static float contentX(const ScrollView& view) { return view.getContent()->getRect().x; }

    // Presses at (50, 150), moves by dy twice with the given times before each move, lets go.
    static void fling(ScrollView& view, float dy, double firstMs, double secondMs) {
        EXPECT_TRUE(view.touchDown(ofPoint(50, 150)));
        // Updates are the clock of the drag: the time run here becomes the interval of the move
        // that follows. No update comes between the last move and the release, so the view is let
        // go at the speed of that move.
        frame(view, firstMs);
        view.touchMoved(ofPoint(50, 150 + dy));
        frame(view, secondMs);
        view.touchMoved(ofPoint(50, 150 + 2 * dy));
        view.touchUp(ofPoint(50, 150 + 2 * dy));
    }

    FakeUiHost host;
    ScalerScope scaler{1024, 768};
};

// After t seconds the speed is v * 0.03^t and the way covered is v / kDecay * (1 - 0.03^t). From
// -500, 100 ms leave a speed of about -352 and carry the content some 42 units, from -20 to about
// -62.2. Adding up speed times frame length would give a different place for each frame length.
TEST_F(ScrollViewTest, AFlingGlidesAlongTheExactIntegralWhateverTheFrameLength) {
    // The speed comes from the last move alone: -10 units in 20 ms.
    struct Case {
        double ms;    // time since the release
        double step;  // frame length
    };
    // A duration must be a whole multiple of its frame length, because the frame count below is
    // cut to an int. The longest glide ends near -158, well short of the end at -600, so no
    // spring-back mixes into the result.
    const Case cases[] = {{100, 20}, {100, 100}, {500, 10}, {500, 250}, {1000, 25}, {1000, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE("after " + std::to_string(c.ms) + " ms in frames of " + std::to_string(c.step));
        auto view = make("", items(8));
        fling(*view, -10, 16, 20);
        // The formula below starts from these two values: -10 / 0.02 s = -500, and two moves of
        // -10.
        ASSERT_FLOAT_EQ(view->getSpeedY(), -500.0f);
        ASSERT_FLOAT_EQ(contentY(*view), -20.0f);
        frames(*view, static_cast<int>(c.ms / c.step), c.step);
        const double share = 1.0 - std::pow(0.03, c.ms / 1000.0);
        EXPECT_NEAR(contentY(*view), -20.0 - 500.0 / kDecay * share, 2e-3);
        EXPECT_NEAR(view->getSpeedY(), -500.0 * std::pow(0.03, c.ms / 1000.0), 1e-2);
    }
}

TEST_F(ScrollViewTest, TheGlideStopsOnceTheSpeedIsAtMostOneUnitPerSecond) {
    auto view = make("", items(8));
    fling(*view, -10, 16, 20);
    // 500 units per second fall to 1 in ln(500) / ln(1 / 0.03) seconds, about 1772 ms.
    frames(*view, 110);  // 1760 ms
    EXPECT_LT(view->getSpeedY(), -1.0f);
    // The first of these two frames already passes the limit: 500 * 0.03^1.776 is about 0.99.
    frames(*view, 2);  // 1792 ms
    const float speed = view->getSpeedY();
    EXPECT_GE(speed, -1.0f);
    // The leftover speed is kept, not set to zero, so a nonzero getSpeedY does not mean that the
    // content still moves.
    EXPECT_LT(speed, 0.0f);
    const float stopped = contentY(*view);
    // The whole glide carried the content 500 / 3.50656 units less what the last speed would have.
    EXPECT_LE(stopped, -20.0 - (500.0 - 1.0) / kDecay);
    // The two bounds are about -162.31 and -162.59, which pins the stopping place to less than 0.3
    // units.
    EXPECT_GE(stopped, -20.0 - 500.0 / kDecay);
    frames(*view, 30);
    // Compared exactly, without a tolerance: thirty more frames must not creep on by the leftover
    // speed.
    EXPECT_EQ(contentY(*view), stopped);
    EXPECT_EQ(view->getSpeedY(), speed);
}

TEST_F(ScrollViewTest, TheSpeedOfAFlingIsTheLastMoveOverItsInterval) {
    struct Case {
        float dy;
        double first, second;
        float speed;
    };
    // In the first case the last move gives -10 / 0.02 s = -500, while both moves together would
    // give -20 / 0.036 s, about -556. The different intervals therefore show which move is
    // measured.
    const Case cases[] = {{-10, 16, 20, -500}, {8, 30, 16, 500}, {-3, 16, 40, -75}};
    for (const Case& c : cases) {
        auto view = make("", items(8));
        // Start in the middle so that no end springs back.
        view->getContent()->setPositionXY(0, -300);
        fling(*view, c.dy, c.first, c.second);
        EXPECT_FLOAT_EQ(view->getSpeedY(), c.speed) << c.dy;
        EXPECT_FLOAT_EQ(view->getSpeedX(), 0.0f) << "a vertical view keeps no sideways speed";
    }
    // Moves without any time between them leave no speed.
    auto view = make("", items(8));
    view->getContent()->setPositionXY(0, -300);
    // No update runs during this touch, so the interval of the moves is zero and cannot be divided
    // by. The content still follows the finger, from -300 to -320.
    view->touchDown(ofPoint(50, 150));
    view->touchMoved(ofPoint(50, 140));
    view->touchMoved(ofPoint(50, 130));
    view->touchUp(ofPoint(50, 130));
    EXPECT_EQ(view->getSpeedY(), 0.0f);
    EXPECT_FLOAT_EQ(contentY(*view), -320.0f);
}

TEST_F(ScrollViewTest, ContentPulledPastAnEndSpringsBackHalfTheGapEachFrame) {
    // Six items: 600 high in a view 200 high, so the end is at -400.
    struct Case {
        const char* what;
        int count;
        float pull;    // where the drag leaves the content
        float first;   // after one frame
        float second;  // after two
        float rest;    // where it settles
    };
    // The gap is measured to the end that was passed: -440 lies 40 beyond -400 and goes to -420,
    // then to -410. A single item is raised to the view's 200, which puts both ends at 0, so it
    // returns to 0 from either side.
    const Case cases[] = {
        {"past the start", 6, 40, 20, 10, 0},
        {"past the end", 6, -440, -420, -410, -400},
        {"shorter than the view, pulled up", 1, -30, -15, -7.5f, 0},
        {"shorter than the view, pulled down", 1, 24, 12, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto view = make("", items(c.count));
        frame(*view);
        // A drag with no time between its moves: no fling.
        view->touchDown(ofPoint(50, 100));
        // Without the border option a drag is not limited; one move can carry the content from 0
        // straight to -440.
        view->touchMoved(ofPoint(50, 100 + c.pull));
        view->touchUp(ofPoint(50, 100 + c.pull));
        ASSERT_FLOAT_EQ(contentY(*view), c.pull);
        frame(*view);
        EXPECT_FLOAT_EQ(contentY(*view), c.first);
        frame(*view);
        EXPECT_FLOAT_EQ(contentY(*view), c.second);
        frames(*view, 60);
        // Floats near 400 lie about 3e-5 apart, so the halving may stop a step beside -400. The
        // tolerance leaves room for that.
        EXPECT_NEAR(contentY(*view), c.rest, 1e-4);
    }
}

TEST_F(ScrollViewTest, ContentShorterThanTheViewIsRaisedToItsSize) {
    auto view = make("", items(1));
    frame(*view);
    EXPECT_EQ(view->getContent()->getRect().height, 200.0f);
    EXPECT_EQ(view->getContent()->getRect().width, 100.0f);
    auto empty = make("y_offset=\"30\"", "");
    // If the offset of 30 were counted anew at each refresh, the height would climb over five
    // rounds, which a single round might not show.
    for (int i = 0; i < 5; ++i) {
        empty->refresh();
        frame(*empty);
    }
    // Re-stacking an empty list does not grow it past the view.
    EXPECT_EQ(empty->getContent()->getRect().height, 200.0f);
}

TEST_F(ScrollViewTest, AFlingPastTheStartIsBrakedAsItSpringsBack) {
    auto view = make("", items(8));
    frame(*view);
    fling(*view, 10, 16, 20);  // lets go at +20 with 500 units per second
    frame(*view, 16);
    // Within a frame the glide comes first and the halving of the gap after it. 0.03^0.016 is
    // about 0.945, so the content glides from 20 to about 27.8 and is pulled back to 13.9; halving
    // first would give about 17.8. The speed falls to 500 * 0.945 * 0.7, about 331.
    const double f = std::pow(0.03, 0.016);
    const double glided = 20.0 + 500.0 * (1.0 - f) / kDecay;
    EXPECT_NEAR(contentY(*view), glided * 0.5, 1e-3);
    EXPECT_NEAR(view->getSpeedY(), 500.0 * f * 0.7, 1e-2);
    frames(*view, 200);
    EXPECT_NEAR(contentY(*view), 0.0, 1e-4);
}

TEST_F(ScrollViewTest, AChildButtonClicksOnATapAndIsLetGoOnADrag) {
    struct Case {
        const char* what;
        std::vector<float> moves;  // vertical steps of the pointer
        bool clicked;
    };
    // The limit applies to the path, the sum of all step lengths, and not to the distance from the
    // press: 6 and -6 end where they began but add up to 12 and lose the click. A path of exactly
    // 10 still clicks.
    const Case cases[] = {
        {"no move", {}, true},
        {"a short wobble", {3, -3}, true},
        {"exactly ten units", {4, 6}, true},
        {"eleven units", {11}, false},
        {"ten and one more", {5, 5, 1}, false},
        {"back and forth beyond ten", {6, -6}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto view = make("", items(4, "Button", "b"));
        ClickCounter counter;
        view->setButtonDelegate(&counter, true);
        frame(*view);
        auto* button = dynamic_cast<JButton*>(view->findChild("b1", false));
        ASSERT_NE(button, nullptr);
        float y = 50;
        ASSERT_TRUE(view->touchDown(ofPoint(50, y)));
        EXPECT_TRUE(button->isPressed());
        EXPECT_FALSE(view->isDragging()) << "the child holds the touch until the first move";
        float moved = 0;
        for (float step : c.moves) {
            y += step;
            // Counts the path the way the view must, so the expectation below flips at the step
            // that exceeds 10. With 5, 5 and 1 the button is let go at the third step.
            moved += std::abs(step);
            view->touchMoved(ofPoint(50, y));
            EXPECT_TRUE(view->isDragging()) << "any move hands the touch to the view";
            EXPECT_EQ(button->isPressed(), moved <= 10) << "after " << moved << " units";
        }
        // The drag moved the list, and the button with it.
        EXPECT_FLOAT_EQ(contentY(*view), y - 50);
        view->touchUp(ofPoint(50, y));
        // The whole list is compared, so a second click from the same touch or a click by a
        // neighbour fails as well.
        EXPECT_EQ(counter.clicked, c.clicked ? std::vector<std::string>{"b1"} : std::vector<std::string>{});
        EXPECT_FALSE(view->isDragging());
    }
}

TEST_F(ScrollViewTest, APressOnAChildStopsAVerticalGlideButNotASidewaysOne) {
    struct Case {
        const char* attributes;
        bool keepsGliding;
    };
    const Case cases[] = {{"", false}, {"scroll=\"hor\"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        // Buttons side by side in the sideways view, stacked in the other.
        auto view = make(c.attributes, items(6, "Button", "b"));
        frame(*view);
        const bool sideways = view->isHorizontal();
        view->getContent()->setPositionXY(sideways ? -150 : 0, sideways ? 0 : -150);
        // Starts the glide. The button b5 begins at 400 and the content stands at -150, so one
        // frame cannot finish the way and the content is still moving when the press comes.
        view->scrollToWidget(view->findChild("b5", false));
        frame(*view);
        const float before = sideways ? contentX(*view) : contentY(*view);
        ASSERT_TRUE(view->touchDown(ofPoint(40, 40)));
        bool pressed = false;
        // How far the glide has come decides which button lies under the press, so all of them are
        // asked.
        for (Widget* child : view->getChildren())
            pressed = pressed || dynamic_cast<JButton*>(child)->isPressed();
        ASSERT_TRUE(pressed);
        // One frame tells the cases apart: a stopped glide leaves the position exactly as it was,
        // a live one changes it.
        frame(*view);
        const float after = sideways ? contentX(*view) : contentY(*view);
        EXPECT_EQ(after != before, c.keepsGliding);
        view->touchUp(ofPoint(40, 40));
    }
}

TEST_F(ScrollViewTest, WheelNotchesAddSpeedThatCarriesTheContentTheirAmount) {
    struct Case {
        const char* what;
        float start;
        std::vector<float> notches;
        float speed;  // in units of ln(0.03)
        float rest;
    };
    // A notch adds ln(0.03), about -3.507 units per second, and a speed v glides v / kDecay in
    // all, so n notches carry the content by -n: three give a speed of about -10.52 and a rest at
    // -3. At an end, a turn towards that end adds no speed.
    const Case cases[] = {
        {"one notch down the list", 0, {3}, 3, -3},      {"two notches add up", -100, {2, 2}, 4, -104},
        {"back towards the start", -100, {-5}, -5, -95}, {"at the start, towards it", 0, {-2}, 0, 0},
        {"at the end, towards it", -400, {2}, 0, -400},  {"at the end, back", -400, {-2}, -2, -398},
    };
    // The wheel call carries just the notches; the view learns the pointer's place from the host.
    host.pointer = ofPoint(50, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto view = make("", items(6));
        frame(*view);
        view->getContent()->setPositionXY(0, c.start);
        for (float d : c.notches)
            EXPECT_TRUE(view->mouseWheel(ofPoint(0, d))) << "taken even when it does nothing";
        EXPECT_NEAR(view->getSpeedY(), c.speed * std::log(0.03), 1e-4);
        // A turn that leaves a speed sets the slider timer to 500, and one that does nothing at an
        // end leaves it at 0.
        EXPECT_EQ(view->getSliderTimer(), c.speed != 0 ? 500.0 : 0.0);
        frames(*view, 200);
        // The glide stops below one unit per second: within 1 / 3.5 of a unit.
        EXPECT_NEAR(contentY(*view), c.rest, 0.3);
    }
}

TEST_F(ScrollViewTest, TheWheelIsLeftToOthersWhenThePointerIsNotOverTheView) {
    auto view = make("", items(6));
    view->setPositionXY(200, 100);
    frame(*view);
    // The view covers x from 200 to 300 and y from 100 to 300. The second pointer is left of it
    // and the third below it; the last lies exactly on the left edge, which counts as outside.
    const struct {
        ofPoint pointer;
        bool taken;
    } cases[] = {{{250, 200}, true}, {{150, 200}, false}, {{250, 320}, false}, {{200, 200}, false}};
    for (const auto& c : cases) {
        host.pointer = c.pointer;
        EXPECT_EQ(view->mouseWheel(ofPoint(0, 1)), c.taken) << c.pointer.x << ", " << c.pointer.y;
    }
}

TEST_F(ScrollViewTest, ForcedBordersRefuseAWholeMoveThatWouldShowEmptySpace) {
    struct Case {
        const char* what;
        float start;
        std::vector<float> pointer;  // pointer heights after the press at 100
        float end;
        float speed;
    };
    // A move is taken whole or not at all. From -395 a step of -10 would lead to -405, past the
    // end at -400, so the content stays at -395 and does not slide the remaining 5 units.
    const Case cases[] = {
        {"down at the start", 0, {110}, 0, 0},
        {"up from the start", 0, {90}, -10, -500},
        {"up at the end", -400, {90}, -400, 0},
        {"up past the end is not clamped", -395, {90}, -395, 0},
        {"a refused move is measured again from the old point", -395, {90, 97}, -398, -150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto view = make("force_border=\"true\"", items(6));
        frame(*view);
        view->getContent()->setPositionXY(0, c.start);
        view->touchDown(ofPoint(50, 100));
        // In the last case the move to 90 is refused and the press at 100 stays the reference, so
        // the move to 97 counts as -3 and leads to -398. The time does not wait with it: the speed
        // is -3 / 0.02 s = -150, over the last 20 ms and not over the 40 ms since the press.
        for (float y : c.pointer) {
            frame(*view, 20);
            view->touchMoved(ofPoint(50, y));
        }
        view->touchUp(ofPoint(50, c.pointer.back()));
        EXPECT_FLOAT_EQ(contentY(*view), c.end);
        EXPECT_FLOAT_EQ(view->getSpeedY(), c.speed);
    }
    // Content shorter than the view cannot be moved at all.
    auto view = make("force_border=\"1\"", items(1));
    frame(*view);
    // The single item is raised to the view's height, which puts start and end both at 0, so a
    // step either way would uncover empty space.
    view->touchDown(ofPoint(50, 100));
    view->touchMoved(ofPoint(50, 80));
    view->touchMoved(ofPoint(50, 130));
    EXPECT_EQ(contentY(*view), 0.0f);
}

TEST_F(ScrollViewTest, VisibleChildrenAreStackedFromTheOffsetWithoutGaps) {
    auto view = make("y_offset=\"15\"",
                     R"(<Widget name="a" x="7" width="100" height="40"/>
                        <Widget name="hidden" x="3" y="999" width="100" height="50" visible="0"/>
                        <Widget name="b" width="100" height="60"/>)");
    // The stack runs from 15 to 15 + 40 = 55, and 55 + 60 + 15 = 130 is the height of the content.
    // Stacking sets y and leaves x alone, and a hidden child takes up no room.
    const ofRectangle a = view->findChild("a", false)->getRect();
    const ofRectangle b = view->findChild("b", false)->getRect();
    EXPECT_EQ(a.x, 7.0f);
    EXPECT_EQ(a.y, 15.0f);
    EXPECT_EQ(b.y, 55.0f);
    EXPECT_EQ(view->findChild("hidden", false)->getRect().y, 999.0f) << "a hidden child keeps its place";
    // The offset is added below the last visible child too.
    EXPECT_EQ(view->getContent()->getRect().height, 130.0f);

    auto sideways = make("scroll=\"hor\"", items(3));
    // A sideways view stacks along x by the widths, so the items stand at 0, 100 and 200.
    for (int i = 1; i <= 3; ++i) {
        const ofRectangle r = sideways->findChild("item" + std::to_string(i), false)->getRect();
        EXPECT_EQ(r.x, 100.0f * static_cast<float>(i - 1));
        EXPECT_EQ(r.y, 0.0f);
    }
    // With the automatic layout off a child stays where its attributes put it, and the content
    // reaches down to its lower edge, 300 + 10.
    auto free = make("auto_layout=\"0\"", R"(<Widget name="a" x="5" y="300" width="10" height="10"/>)");
    EXPECT_EQ(free->findChild("a", false)->getRect().y, 300.0f);
    EXPECT_EQ(free->getContent()->getRect().height, 310.0f);
}

TEST_F(ScrollViewTest, AChangedContentIsStackedAgainAtTheNextUpdateAndSpringsIntoRange) {
    auto view = make("", items(6));
    frame(*view);
    view->getContent()->setPositionXY(0, -400);
    // Three items of 100 stay visible and the new child adds 50, so the content shrinks from 600
    // to 350 and its end moves from -400 to -150.
    for (const char* name : {"item2", "item4", "item5"}) view->findChild(name, false)->setVisible(false);
    Widget* late = new Widget("late");
    late->setRect(ofRectangle(0, 0, 100, 50));
    late->setOwned(true);
    view->addChild(late);

    EXPECT_FALSE(
        EventDispatcher::instance()->sendEvent(event_names::kEventScrollviewContentChanged, nullptr, nullptr))
        << "the event is never consumed";
    // The event leaves a mark; the next update does the stacking and clears the mark.
    EXPECT_TRUE(view->isContentDirty());
    frame(*view);
    EXPECT_FALSE(view->isContentDirty());
    EXPECT_EQ(view->findChild("item3", false)->getRect().y, 100.0f);
    EXPECT_EQ(view->findChild("item6", false)->getRect().y, 200.0f);
    EXPECT_EQ(late->getRect().y, 300.0f);
    EXPECT_EQ(view->getContent()->getRect().height, 350.0f);
    frames(*view, 60);
    // The old position -400 lies 250 beyond the new end and is drawn in by halves, as after a
    // drag, to 200 - 350 = -150.
    EXPECT_NEAR(contentY(*view), -150.0, 1e-4);

    // Unloaded, the view no longer listens; the next refresh listens again.
    view->unloadResources();
    // The mark was cleared by the update above, so it could be set here only if the view still
    // listened.
    EventDispatcher::instance()->sendEvent(event_names::kEventScrollviewContentChanged, nullptr, nullptr);
    EXPECT_FALSE(view->isContentDirty());
    view->refresh();
    EventDispatcher::instance()->sendEvent(event_names::kEventScrollviewContentChanged, nullptr, nullptr);
    EXPECT_TRUE(view->isContentDirty());
}

TEST_F(ScrollViewTest, TheEndIsReachedOnlyWhereTheLastChildMeetsTheBottomExactly) {
    struct Case {
        const char* what;
        const char* attributes;
        float position;
        bool atEnd;
    };
    // The end is a single position and not a range: -399.5 and -401 both miss -400. An offset of
    // 10 is added above and below the stack, so the content is 620 high and its end lies at 200 -
    // 620 = -420.
    const Case cases[] = {
        {"at the start", "", 0, false},
        {"just short of the end", "", -399.5f, false},
        {"at the end", "", -400, true},
        {"past the end", "", -401, false},
        {"with an offset, at the end", "y_offset=\"10\"", -420, true},
        {"with an offset, at the plain end", "y_offset=\"10\"", -400, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto view = make(c.attributes, items(6));
        view->getContent()->setPositionXY(0, c.position);
        // No update may come between placing and drawing: it would spring the content at -401 back
        // before the end is tested.
        view->draw();
        EXPECT_EQ(view->isAtEnd(), c.atEnd);
        EXPECT_EQ(view->getLastChild(), view->findChild("item6", false));
    }
    // A last child hidden by its condition does not count; the one before it does.
    auto view = make("", items(5) + R"(<Widget name="extra" width="100" height="100" show_if="0"/>)");
    // item5 reaches down to 500, so -300 puts its lower edge exactly at 200, the bottom of the
    // view.
    view->getContent()->setPositionXY(0, -300);
    view->draw();
    EXPECT_EQ(view->getLastChild(), view->findChild("item5", false));
    EXPECT_TRUE(view->isAtEnd());
    // Without any shown child the list counts as ended.
    auto hidden = make("", R"(<Widget name="only" width="100" height="100" show_if="0"/>)");
    hidden->draw();
    EXPECT_EQ(hidden->getLastChild(), nullptr);
    EXPECT_TRUE(hidden->isAtEnd());
}

TEST_F(ScrollViewTest, ScrollingToAChildEndsWithItsTopAtTheOffset) {
    struct Case {
        const char* attributes;
        const char* child;
        float start;
        float rest;
    };
    // The rest is the offset less the child's top: item3 begins at 200 and rests at -200; with an
    // offset of 20 item4 begins at 320 and rests at -300. item6 would need -500, which lies beyond
    // the end at -400.
    const Case cases[] = {
        {"", "item3", 0, -200},
        {"", "item2", -300, -100},
        {"y_offset=\"20\"", "item4", 0, -300},
        {"", "item6", 0, -400},  // the end stops it early
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attributes) + " " + c.child);
        auto view = make(c.attributes, items(6));
        frame(*view);
        view->getContent()->setPositionXY(0, c.start);
        view->scrollToWidget(view->findChild(c.child, false));
        frames(*view, 200);
        // The glide halts at one unit per second, which leaves up to 1 / 3.507, about 0.29 units,
        // uncovered; a third is enough for that.
        EXPECT_NEAR(contentY(*view), c.rest, 1.0 / 3.0);
    }
    auto view = make("", items(6));
    frame(*view);
    Widget stranger("stranger");
    // A widget that is not a child of the view and a null pointer are both accepted and give no
    // speed.
    view->scrollToWidget(&stranger);
    view->scrollToWidget(nullptr);
    EXPECT_EQ(view->getSpeedY(), 0.0f);
    view->touchDown(ofPoint(50, 100));
    view->scrollToWidget(view->findChild("item4", false));
    EXPECT_EQ(view->getSpeedY(), 0.0f) << "no request while dragging";
}

TEST_F(ScrollViewTest, TheViewTakesOnlyTheBoardRequestsMeantForIt) {
    struct Case {
        const char* what;
        std::vector<std::string> requests;
        float rest;                     // where the content glides
        std::vector<std::string> left;  // what stays on the board
    };
    const std::string other = R"({"scrollID":"bonus_list","itemID":"item2"})";
    // A request belongs to the view if its scrollID is the view's name, is empty or is absent. The
    // first such request is taken and a later one stays, even over 200 frames: item3 is followed
    // and item5 is left. A request for an unknown child or one that is not JSON is taken off the
    // board too, but scrolls nothing.
    const Case cases[] = {
        {"its own name", {R"({"scrollID":"scroll_field","itemID":"item3"})"}, -200, {}},
        {"an empty name", {R"({"scrollID":"","itemID":"item4"})"}, -300, {}},
        {"no name", {R"({"itemID":"item2"})"}, -100, {}},
        {"another view's", {other}, 0, {other}},
        {"another view's before its own",
         {other, R"({"scrollID":"scroll_field","itemID":"item3"})", R"({"itemID":"item5"})"},
         -200,
         {other, R"({"itemID":"item5"})"}},
        {"an unknown child", {R"({"scrollID":"scroll_field","itemID":"nothing"})"}, 0, {}},
        {"not JSON", {"scroll to item3"}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& text : c.requests) host.board.addMessage(ScrollView::kScrollRequests, text);
        auto view = make("", items(6), false);
        // Replaces the name "list" from the layout. It has to happen before the refresh, so that
        // the requests are compared with the new name.
        view->setName("scroll_field");
        view->refresh();
        frames(*view, 200);
        EXPECT_NEAR(contentY(*view), c.rest, 1.0 / 3.0);
        std::vector<std::string> left;
        // Emptying the board keeps the order of what was left and also clears it for the next
        // case, since all cases share one host.
        while (host.board.hasMessage(ScrollView::kScrollRequests))
            left.push_back(host.board.popMessage(ScrollView::kScrollRequests));
        EXPECT_EQ(left, c.left);
    }
}

TEST_F(ScrollViewTest, ARequestForAViewRefreshedLaterWaitsForIt) {
    host.board.addMessage(ScrollView::kScrollRequests, R"({"scrollID":"scroll_field","itemID":"item3"})");
    auto first = make("", items(6));  // named "list"
    frames(*first, 200);
    EXPECT_EQ(contentY(*first), 0.0f);
    // The view named "list" must neither follow the request nor remove it. The rest of the test
    // depends on it, hence the ASSERT.
    ASSERT_TRUE(host.board.hasMessage(ScrollView::kScrollRequests));

    auto shop = make("", items(6), false);
    shop->setName("scroll_field");
    shop->refresh();
    frames(*shop, 200);
    EXPECT_NEAR(contentY(*shop), -200.0, 1.0 / 3.0);
    EXPECT_FALSE(host.board.hasMessage(ScrollView::kScrollRequests));
}

TEST_F(ScrollViewTest, AttributesSetTheAxesTheSliderAndTheOptions) {
    struct Case {
        const char* attributes;
        bool vertical, horizontal;
        int sliderMode;
        std::string slider, arrow;
        bool arrowShown, forceBorder, whole;
        float sliderX;
    };
    // Paths are taken from the folder of the layout, screens/: "bar.png" becomes "screens/bar.png"
    // and "../pics/down.png" becomes "pics/down.png", while a leading slash starts at the root.
    // The slider mode is 1 for "none", 2 for "always" and 0 otherwise. The border option is
    // switched on by "1" and "true" but not by "yes", and a clip of "2" does not count as "1".
    const Case cases[] = {
        {"", true, false, 0, "interface/scroller.png", "interface/arrow_shop_down.png", true, false, false,
         100},
        {R"(scroll="horizontal" slider_mode="none")", false, true, 1, "interface/scroller.png",
         "interface/arrow_shop_down.png", true, false, false, 100},
        {R"(scroll="vertical" slider_mode="always" clip="1")", true, false, 2, "interface/scroller.png",
         "interface/arrow_shop_down.png", true, false, true, 100},
        {R"(scroll="both" slider_mode="sometimes" clip="2" force_border="yes")", true, true, 0,
         "interface/scroller.png", "interface/arrow_shop_down.png", true, false, false, 100},
        {R"(slider="bar.png" arrow_image_down="../pics/down.png" sliderx="92")", true, false, 0,
         "screens/bar.png", "pics/down.png", true, false, false, 92},
        {R"(slider="/ui/bar.png" arrow_vertical_show="0" force_border="1")", true, false, 0, "ui/bar.png",
         "interface/arrow_shop_down.png", false, true, false, 100},
        {R"(arrow_vertical_show="true" force_border="true")", true, false, 0, "interface/scroller.png",
         "interface/arrow_shop_down.png", true, true, false, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto view = make(c.attributes, "");
        EXPECT_EQ(view->isVertical(), c.vertical);
        EXPECT_EQ(view->isHorizontal(), c.horizontal);
        EXPECT_EQ(view->getSliderMode(), c.sliderMode);
        EXPECT_EQ(view->getSliderPath(), c.slider);
        EXPECT_EQ(view->getArrowPath(), c.arrow);
        EXPECT_EQ(view->showsArrow(), c.arrowShown);
        EXPECT_EQ(view->forcesBorder(), c.forceBorder);
        EXPECT_EQ(view->drawsWhole(), c.whole);
        EXPECT_EQ(view->getSliderPosition().x, c.sliderX);
    }
}

TEST_F(ScrollViewTest, ChildrenLiveInTheContentWithTheirTopLeftAsCentre) {
    auto view = make("", R"(<Widget name="a" width="100" height="40" center_x="50" center_y="20">
                              <Widget name="inner" width="10" height="10"/></Widget>)");
    Widget* a = view->findChild("a", false);
    ASSERT_NE(a, nullptr);
    // Children of the layout element hang below the content and not below the view itself, which
    // is why moving the content carries them all along.
    EXPECT_EQ(a->getParent(), view->getContent());
    EXPECT_EQ(view->getContent()->getParent(), view.get());
    // The centre (50, 20) given in the layout is replaced by the top left corner.
    EXPECT_EQ(a->getTransform().getCenter().x, 0.0f);
    EXPECT_EQ(a->getTransform().getCenter().y, 0.0f);
    EXPECT_EQ(view->findChild("inner", true)->getParent(), a);
    // The list holds the content's children; neither the content nor the nested widget appears in
    // it.
    EXPECT_EQ(view->getChildren().size(), 1u);
    EXPECT_EQ(view->getChildren().front(), a);

    view->removeAllChildren();
    EXPECT_TRUE(view->getChildren().empty());
    EXPECT_EQ(view->getContent()->getParent(), view.get()) << "the content itself stays";
}

}  // namespace
