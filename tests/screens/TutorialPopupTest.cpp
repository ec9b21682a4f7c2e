// Tutorial arrows: the file and the place for each direction, the target's tuning properties, the
// container on the current screen, the bobbing, and what becomes of arrows whose screen goes away.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/ObjectFactory.h"
#include "foundation/Random.h"
#include "screens/tutorials/TutorialPopup.h"
#include "ui/UiTestSupport.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Label.h"

namespace {

using namespace tutorial_direction;

class TutorialHost : public FakeUiHost {
  public:
    bool isLandscapeLayoutSet() const override { return landscape; }
    bool landscape = false;
};

// Each arrow file names itself in its text child's property, so a test sees which was loaded.
std::string arrowFile(const std::string& name, const std::string& attributes = "speed=\"0 0 0\"") {
    // With speed 0 in the default attributes the arrow does not bob, so tests can compare its
    // position with exact sums.
    return "<TutorialArrow " + attributes +
           " width=\"20\" height=\"20\"><Properties><Property key=\"file\">" + name +
           "</Property></Properties><Text name=\"text\"/></TutorialArrow>";
}

class TutorialPopupTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ObjectFactory::registerWidgets(); }
    void SetUp() override {
        // Each default path is served by a small file carrying that same path as its property, so
        // no test but the last reads the real data.
        for (const std::string& file : TutorialPopup::defaultArrowFiles())
            host.addFile(file, arrowFile(file));
        screen = std::make_unique<Layout>();
        host.currentLayout = screen.get();
        zentriSeed(7);
    }
    // The host keeps a raw pointer to the screen, so it is cleared before the members are
    // destroyed.
    void TearDown() override { host.currentLayout = nullptr; }

    // A target at (x, y) of the screen with that size.
    Widget* addTarget(const std::string& name, const ofRectangle& rect) {
        auto* target = new Widget(name);
        target->setRect(rect);
        target->setOwned(true);
        screen->addChild(target);
        return target;
    }
    static std::string loadedFile(TutorialArrow* arrow) { return arrow->getProperty("file"); }
    static void frame(Widget& widget, double ms) {
        double dt = ms;
        widget.update(dt);
    }

    // Members are destroyed from the bottom up: the popup goes first, then the screen with its
    // widgets, then the host and the scaler.
    ScalerScope scaler{768, 1024};
    TutorialHost host;
    std::unique_ptr<Layout> screen;
    TutorialPopup popup;
};

TEST_F(TutorialPopupTest, EachDirectionHasItsFileAndItsPlaceBesideTheTarget) {
    // target (100, 200) 66 x 44: centre (133, 222); w / 2.2 = 30, h / 2.2 = 20
    struct Case {
        int code;
        const char* file;
        // Distance of the arrow from the target's centre. y grows downwards, so the up arrow sits
        // 20 below the centre and points back at the target.
        float dx, dy;
    };
    // The first word of a compound direction decides the side: down_left and down_right are both
    // placed like down, 20 above the centre, and left_up like left, 30 to the right.
    const Case cases[] = {
        {4, "tutorial/tutorial_arrow_up.xml", 0, 20},
        {5, "tutorial/tutorial_arrow_left.xml", 30, 0},
        {6, "tutorial/tutorial_arrow_right.xml", -30, 0},
        {7, "tutorial/tutorial_arrow_down.xml", 0, -20},
        {901, "tutorial/tutorial_arrow_down_left.xml", 0, -20},
        {902, "tutorial/tutorial_arrow_down_right.xml", 0, -20},
        {69, "tutorial/tutorial_arrow_up_left.xml", 0, 20},
        {70, "tutorial/tutorial_arrow_up_right.xml", 0, 20},
        {164, "tutorial/tutorial_arrow_left_up.xml", 30, 0},
        {167, "tutorial/tutorial_arrow_left_down.xml", 30, 0},
        {388, "tutorial/tutorial_arrow_right_up.xml", -30, 0},
        {391, "tutorial/tutorial_arrow_right_down.xml", -30, 0},
        // any other code: placed as "up", with the first file
        {3, "tutorial/tutorial_arrow_up.xml", 0, 20},
    };
    for (const Case& c : cases) {
        const std::string id = "arrow_" + std::to_string(c.code);
        popup.showAtRect(id, "KEY", c.code, {100, 200, 66, 44}, {0, 0}, nullptr);
        TutorialArrow* arrow = popup.getArrow(id);
        EXPECT_EQ(loadedFile(arrow), c.file) << c.code;
        EXPECT_NEAR(arrow->getPosition().x, 133 + c.dx, 1e-3) << c.code;
        EXPECT_NEAR(arrow->getPosition().y, 222 + c.dy, 1e-3) << c.code;
        EXPECT_TRUE(arrow->isVisible()) << c.code;
        EXPECT_EQ(arrow->getParent(), screen.get()) << c.code;
        EXPECT_EQ(arrow->getZOrder(), 2000) << c.code;
        EXPECT_EQ(popup.getArrowFile(c.code), c.file) << c.code;
    }
}

// A plate that would leave the screen is moved back inside it, with its text and the arrow's own
// box; the tip stays where it points, and a plate that fits stays where its file puts it.
TEST_F(TutorialPopupTest, APlateThatWouldLeaveTheScreenIsMovedBackInside) {
    screen->setRect({0, 0, 768, 1024});
    // The plate lies 58 right of and 78 below the arrow's position and is 140 x 68 in size. With
    // speed 0 the amp of 6 causes no motion.
    host.addFile("plated.xml",
                 "<TutorialArrow speed=\"0 0 0\" amp=\"6\"><Image name=\"arrow\" x=\"2\" y=\"-32\" width=\"64\" "
                 "height=\"64\"/><Image name=\"plate\" x=\"58\" y=\"78\" width=\"140\" height=\"68\"/><Text "
                 "name=\"text\" x=\"64\" y=\"80\" width=\"128\" height=\"64\"/></TutorialArrow>");
    struct Case {
        const char* where;
        ofRectangle target;
        bool moved;
    };
    // At the bottom the target's centre is (330, 945) and the arrow sits at about (357, 945), so
    // the plate would span y 1023 to 1091, past the screen's 1024. At the right the arrow is at
    // about (657, 415) and the plate would reach x 855, past 768. In the middle it ends near (355,
    // 261) and fits.
    const Case cases[] = {
        {"at the bottom", {300, 930, 60, 30}, true},
        {"at the right", {600, 400, 60, 30}, true},
        {"in the bottom right corner", {600, 930, 60, 30}, true},
        {"in the middle", {100, 100, 60, 30}, false},
    };
    // The plate and text must keep 6 units from each edge: 768 - 12 = 756 wide and 1024 - 12 =
    // 1012 high.
    const ofRectangle kept(6, 6, 756, 1012);
    auto within = [](const ofRectangle& outer, const ofRectangle& inner) {
        return inner.x >= outer.x - 0.01f && inner.y >= outer.y - 0.01f &&
               inner.x + inner.width <= outer.x + outer.width + 0.01f &&
               inner.y + inner.height <= outer.y + outer.height + 0.01f;
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Widget* target = addTarget("target" + std::to_string(n), c.target);
        target->setProperty("tutorial_file", "plated.xml");
        const std::string id = "arrow" + std::to_string(n++);
        popup.showAtWidget(id, "KEY", kLeft, target, {0, 0});
        TutorialArrow* arrow = popup.getArrow(id);
        const ofPoint tip = arrow->getPosition();
        frame(*arrow, 16);
        frame(*arrow, 16);
        Widget* plate = arrow->findChild("plate", false);
        Widget* text = arrow->findChild("text", false);
        ASSERT_TRUE(plate != nullptr && text != nullptr);
        EXPECT_TRUE(within(kept, TutorialPopup::screenRectOf(plate)));
        EXPECT_TRUE(within(kept, TutorialPopup::screenRectOf(text)));
        // The arrow's own box has to stay on the screen too, but without the 6 unit margin.
        EXPECT_TRUE(within(ofRectangle(0, 0, 768, 1024), TutorialPopup::screenRectOf(arrow)));
        EXPECT_EQ(arrow->getPosition(), tip);
        EXPECT_EQ(plate->getPosition() != ofPoint(58, 78, 0), c.moved);
        // (64, 80) - (58, 78) = (6, 2): plate and text must shift by the same amount, or the words
        // would slide off their plate.
        EXPECT_EQ(text->getPosition() - plate->getPosition(), ofPoint(6, 2, 0));
    }
}

TEST_F(TutorialPopupTest, DirectionNamesAndTheirCodes) {
    const std::pair<const char*, int> cases[] = {
        {"up", 4},           {"left", 5},         {"right", 6},     {"down", 7},      {"down_left", 901},
        {"down_right", 902}, {"up_left", 69},     {"up_right", 70}, {"left_up", 164}, {"left_down", 167},
        {"right_up", 388},   {"right_down", 391}, {"", 5},          {"sideways", 5},  {"UP", 5},
    };
    // The match is exact and case-sensitive: "UP" and "sideways" both give 5, left. An unknown
    // name thus falls back to left, whereas an unknown code passed directly falls back to the up
    // file and place.
    for (const auto& [name, code] : cases) EXPECT_EQ(TutorialPopup::parseDirection(name), code) << name;
}

TEST_F(TutorialPopupTest, AShortFileListFallsBackToItsFirstFile) {
    popup.setArrowFiles({"a.xml", "b.xml"});
    // The list is read by position, with up first and left second. Right has no entry in a list of
    // two, so it gets the first file, as does an unknown code.
    EXPECT_EQ(popup.getArrowFile(kUp), "a.xml");
    EXPECT_EQ(popup.getArrowFile(kLeft), "b.xml");
    EXPECT_EQ(popup.getArrowFile(kRight), "a.xml");
    EXPECT_EQ(popup.getArrowFile(12345), "a.xml");
    popup.setArrowFiles({});
    EXPECT_EQ(popup.getArrowFiles(), TutorialPopup::defaultArrowFiles());
}

TEST_F(TutorialPopupTest, TheOffsetsAreAddedOnceWhenShownAndAgainAtEveryFrame) {
    Widget* target = addTarget("target", {100, 200, 66, 44});
    target->setProperty("tut_offset", "10,-4");
    popup.showAtWidget("a", "KEY", kLeft, target, {1, 2});
    TutorialArrow* arrow = popup.getArrow("a");
    // centre (133, 222) + (30, 0) + offsets (11, -2)
    EXPECT_NEAR(arrow->getPosition().x, 174, 1e-3);
    EXPECT_NEAR(arrow->getPosition().y, 220, 1e-3);
    frame(*arrow, 16);
    // One update later the offset counts twice: 163 + 11 + 11 = 185 and 222 - 2 - 2 = 218.
    EXPECT_NEAR(arrow->getPosition().x, 185, 1e-3);
    EXPECT_NEAR(arrow->getPosition().y, 218, 1e-3);

    // blanks separate too, and a missing part is 0
    target->setProperty("tut_offset", "6");
    // Showing again works the place out from the target afresh, so nothing of the earlier 185
    // remains: 133 + 30 + 6 = 169. With no second number y stays at 222.
    popup.showAtWidget("a", "KEY", kLeft, target, {0, 0});
    EXPECT_NEAR(arrow->getPosition().x, 169, 1e-3);
    EXPECT_NEAR(arrow->getPosition().y, 222, 1e-3);
    target->setProperty("tut_offset", "3 5");
    popup.showAtWidget("a", "KEY", kLeft, target, {0, 0});
    EXPECT_NEAR(arrow->getPosition().x, 166, 1e-3);
    EXPECT_NEAR(arrow->getPosition().y, 227, 1e-3);
}

TEST_F(TutorialPopupTest, TheTargetsDirectionAndFileChooseTheArrow) {
    host.addFile("own.xml", arrowFile("own.xml"));
    Widget* target = addTarget("target", {100, 200, 66, 44});
    target->setProperty("tutorial_direction", "right_down");
    // show takes the direction from the target, where showAtWidget is told it by the caller.
    // right_down is placed like right: 133 - 30 = 103.
    popup.show("a", "KEY", target, {0, 0});
    EXPECT_EQ(loadedFile(popup.getArrow("a")), "tutorial/tutorial_arrow_right_down.xml");
    EXPECT_NEAR(popup.getArrow("a")->getPosition().x, 103, 1e-3);

    Widget* other = addTarget("other", {100, 200, 66, 44});
    // A name the parser does not know gives left, so the left file loads and x is 133 + 30 = 163.
    other->setProperty("tutorial_direction", "nowhere");
    other->setProperty("tutorial_file", "");
    popup.show("b", "KEY", other, {0, 0});
    EXPECT_EQ(loadedFile(popup.getArrow("b")), "tutorial/tutorial_arrow_left.xml");
    EXPECT_NEAR(popup.getArrow("b")->getPosition().x, 163, 1e-3);

    other->setProperty("tutorial_file", "own.xml");
    popup.show("c", "KEY", other, {0, 0});
    EXPECT_EQ(loadedFile(popup.getArrow("c")), "own.xml");
}

TEST_F(TutorialPopupTest, NoShowAZeroRectangleOrNoTargetHideTheArrow) {
    Widget* target = addTarget("target", {100, 200, 66, 44});
    popup.showAtWidget("a", "KEY", kUp, target, {0, 0});
    ASSERT_TRUE(popup.getArrow("a")->isVisible());
    target->setProperty("tut_no_show", "");
    popup.showAtWidget("a", "KEY", kUp, target, {0, 0});
    EXPECT_FALSE(popup.getArrow("a")->isVisible());

    popup.showAtRect("b", "KEY", kUp, {50, 50, 10, 10}, {0, 0}, nullptr);
    ASSERT_TRUE(popup.getArrow("b")->isVisible());
    popup.showAtRect("b", "KEY", kUp, {0, 0, 0, 0}, {0, 0}, nullptr);
    EXPECT_FALSE(popup.getArrow("b")->isVisible());

    popup.showAtRect("c", "KEY", kUp, {50, 50, 10, 10}, {0, 0}, nullptr);
    popup.showAtWidget("c", "KEY", kUp, nullptr, {0, 0});
    EXPECT_FALSE(popup.getArrow("c")->isVisible());

    // show without a target changes nothing, and makes no arrow
    const size_t before = popup.getArrows().size();
    // Unlike showAtWidget, which hides the arrow for a null target, show leaves the list alone.
    // The size is compared because getArrow("d") would itself create the arrow.
    popup.show("d", "KEY", nullptr, {0, 0});
    EXPECT_EQ(popup.getArrows().size(), before);
}

TEST_F(TutorialPopupTest, TheTargetsRectangleIsTakenOnTheScreen) {
    auto* box = new Widget("box");
    box->setRect({40, 60, 300, 300});
    box->setOwned(true);
    screen->addChild(box);
    auto* target = new Widget("target");
    target->setRect({10, 20, 50, 30});
    target->setScale(2.0f);
    // With the pivot in the top left corner the scale does not move the target: the corner is (40
    // + 10, 60 + 20) = (50, 80), and 50 x 30 doubles to 100 x 60.
    target->setCenter(0, 0);
    target->setOwned(true);
    box->addChild(target);
    EXPECT_EQ(TutorialPopup::screenRectOf(target), ofRectangle(50, 80, 100, 60));
    popup.showAtWidget("a", "KEY", kDown, target, {0, 0});
    // centre (100, 110), 60 / 2.2 above
    EXPECT_NEAR(popup.getArrow("a")->getPosition().x, 100, 1e-3);
    EXPECT_NEAR(popup.getArrow("a")->getPosition().y, 110 - 60 / 2.2, 1e-3);
}

TEST_F(TutorialPopupTest, TheTextGoesToTheTextChildAsAKey) {
    popup.showAtRect("a", "TUTORIAL_TAP_ELEMENT", kUp, {10, 10, 20, 20}, {0, 0}, nullptr);
    auto* label = dynamic_cast<Label*>(popup.getArrow("a")->findChild("text", true));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getText(), "TUTORIAL_TAP_ELEMENT");
    EXPECT_TRUE(label->isTextKey());
    // an arrow without a text label ignores the text
    TutorialArrow bare("bare");
    bare.setText(true, "KEY");
    EXPECT_EQ(bare.findChild("text", true), nullptr);
}

TEST_F(TutorialPopupTest, ArrowsGoIntoTheAnimatedAreaWhichComesToTheFrontInPortrait) {
    for (bool landscape : {false, true}) {
        host.landscape = landscape;
        screen = std::make_unique<Layout>();
        host.currentLayout = screen.get();
        auto* area = new Widget("animated_area");
        area->setOwned(true);
        screen->addChild(area, 100);
        auto* front = new Widget("front");
        front->setOwned(true);
        screen->addChild(front, 500);
        TutorialPopup own;
        own.showAtRect("a", "KEY", kUp, {10, 10, 20, 20}, {0, 0}, nullptr);
        EXPECT_EQ(own.getArrow("a")->getParent(), area) << landscape;
        EXPECT_EQ(area->getZOrder(), landscape ? 100 : 999) << landscape;
        // Children are kept in z order, the highest last. Portrait lifts the area from 100 to 999,
        // past the 500 of front; landscape leaves it behind.
        EXPECT_EQ(screen->getChildren().back(), landscape ? front : area) << landscape;
    }
}

TEST_F(TutorialPopupTest, AnArrowInsideItsTargetIsPlacedInTheTargetsUnits) {
    Widget* target = addTarget("target", {100, 200, 66, 44});
    target->setProperty("tut_offset", "2 3");
    // The arrow becomes a child of the target, so its position is counted from the target's corner
    // and (100, 200) plays no part.
    popup.showInWidget("a", "KEY", kRight, target, {1, 1});
    TutorialArrow* arrow = popup.getArrow("a");
    EXPECT_EQ(arrow->getParent(), target);
    EXPECT_EQ(arrow->getZOrder(), 2000);
    // centre (33, 22) + (2, 3) + (1, 1) + (-30, 0)
    EXPECT_NEAR(arrow->getPosition().x, 6, 1e-3);
    EXPECT_NEAR(arrow->getPosition().y, 26, 1e-3);
    EXPECT_TRUE(arrow->isVisible());
}

TEST_F(TutorialPopupTest, ArrowsBobByTheirSpeedAndAmplitudeAtDifferentPhases) {
    host.addFile("bob.xml", arrowFile("bob.xml", "speed=\"2 1 0\" amp=\"5\""));
    popup.setArrowFiles({"bob.xml"});
    popup.showAtRect("a", "KEY", kUp, {0, 0, 22, 22}, {0, 0}, nullptr);
    popup.showAtRect("b", "KEY", kUp, {0, 0, 22, 22}, {0, 0}, nullptr);
    TutorialArrow* a = popup.getArrow("a");
    EXPECT_EQ(a->getSpeed(), ofPoint(2, 1, 0));
    EXPECT_FLOAT_EQ(a->getAmplitude(), 5.0f);
    // Both arrows share file, rectangle and direction; their different starting times keep them
    // from bobbing in step.
    EXPECT_NE(a->getTime(), popup.getArrow("b")->getTime());

    // resting at (11, 21); record two seconds of frames
    std::vector<ofPoint> moved;
    // 400 frames of 10 ms are four seconds, four periods of x and two of y, so both peaks are
    // sampled and index i + 200 below stays in range.
    for (int i = 0; i < 400; ++i) {
        frame(*a, 10);
        moved.push_back(a->getPosition() - ofPoint(11, 21));
    }
    float maxX = 0, maxY = 0;
    for (const ofPoint& d : moved) {
        maxX = std::max(maxX, std::fabs(d.x));
        maxY = std::max(maxY, std::fabs(d.y));
    }
    EXPECT_NEAR(maxX, 5, 0.05);
    EXPECT_NEAR(maxY, 5, 0.05);
    // x repeats every second, y every two and turns over after one
    for (int i = 0; i < 100; ++i) {
        // Speed counts half waves per second: 2 makes x return after 100 frames, while 1 makes y
        // return after 200 and have the opposite sign after 100. The starting phase drops out, as
        // frames of the same arrow are compared.
        EXPECT_NEAR(moved[i].x, moved[i + 100].x, 1e-3);
        EXPECT_NEAR(moved[i].y, moved[i + 200].y, 1e-3);
        EXPECT_NEAR(moved[i].y, -moved[i + 100].y, 1e-3);
    }
}

// Pointing an arrow another way loads that direction's file in place of the first one's parts.
TEST_F(TutorialPopupTest, AnArrowTurnedToAnotherDirectionKeepsOnlyThatDirectionsParts) {
    popup.showAtRect("a", "KEY", kUp, {0, 0, 22, 22}, {0, 0}, nullptr);
    popup.showAtRect("a", "KEY", kLeft, {0, 0, 22, 22}, {0, 0}, nullptr);
    TutorialArrow* arrow = popup.getArrow("a");
    EXPECT_EQ(loadedFile(arrow), "tutorial/tutorial_arrow_left.xml");
    // One child means the label of the up file was removed when the left file loaded; otherwise
    // there would be two. The text has to reach the new label, so it must be set once the new file
    // is in.
    ASSERT_EQ(arrow->getChildren().size(), 1u);
    auto* label = dynamic_cast<Label*>(arrow->getChildren()[0]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getText(), "KEY");
}

TEST_F(TutorialPopupTest, ShowingAnIdAgainMovesTheSameArrowAndRemoveAllStartsAfresh) {
    popup.showAtRect("a", "KEY", kUp, {0, 0, 22, 22}, {0, 0}, nullptr);
    TutorialArrow* first = popup.getArrow("a");
    popup.showAtRect("a", "OTHER", kUp, {100, 100, 22, 22}, {0, 0}, nullptr);
    EXPECT_EQ(popup.getArrow("a"), first);
    EXPECT_EQ(popup.getArrows().size(), 1u);
    EXPECT_NEAR(first->getPosition().x, 111, 1e-3);

    // WidgetRef turns false once its widget is deleted, so the test can ask about the arrow
    // without touching freed memory.
    WidgetRef ref(first);
    // The popup forgets its arrows at once, but one with a parent is only marked; the screen
    // deletes it on its next update. Until then first may still be read.
    popup.removeAll();
    EXPECT_TRUE(popup.getArrows().empty());
    ASSERT_TRUE(ref);
    EXPECT_TRUE(first->isMarkedForDelete());
    frame(*screen, 16);
    EXPECT_FALSE(ref) << "the screen deletes the marked arrow";
    // Asking for an unknown id creates a hidden arrow without a parent; first is dangling by now
    // and must not be used.
    TutorialArrow* second = popup.getArrow("a");
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(second->getParent(), nullptr);
}

// Arrows that never reached a screen belong to nobody else: the popup deletes them.
TEST_F(TutorialPopupTest, ArrowsWithoutAParentAreDeletedByRemoveAll) {
    Widget* quiet = addTarget("quiet", {10, 10, 20, 20});
    quiet->setProperty("tut_no_show", "1");
    // Three ways to leave an arrow without a parent follow: a target that refuses arrows, no
    // current layout, and no target.
    popup.showAtWidget("hidden", "KEY", kUp, quiet, {0, 0});
    host.currentLayout = nullptr;
    popup.showAtRect("nowhere", "KEY", kUp, {10, 10, 20, 20}, {0, 0}, nullptr);
    popup.showAtWidget("null", "KEY", kUp, nullptr, {0, 0});
    std::vector<WidgetRef> refs;
    for (TutorialArrow* arrow : popup.getArrows()) {
        EXPECT_EQ(arrow->getParent(), nullptr) << arrow->getName();
        refs.emplace_back(arrow);
    }
    ASSERT_EQ(refs.size(), 3u);
    // With no parent to sweep them up these arrows are deleted inside removeAll, with no frame
    // needed.
    popup.removeAll();
    for (const WidgetRef& ref : refs) EXPECT_FALSE(ref);
}

// A screen deleted with its arrows (as unused screens are when the window loses focus) leaves the
// popup nothing to touch: removeAll and the next show go on without the dead arrows.
TEST_F(TutorialPopupTest, ArrowsOfADestroyedScreenAreDroppedAndNeverTouchedAgain) {
    popup.showAtRect("a", "KEY", kUp, {10, 10, 20, 20}, {0, 0}, nullptr);
    popup.showAtRect("b", "KEY", kLeft, {10, 10, 20, 20}, {0, 0}, nullptr);
    ASSERT_EQ(popup.getArrows().size(), 2u);
    // Deleting the screen deletes both arrows, and the popup's list has to drop them although no
    // popup call comes in between.
    screen.reset();
    host.currentLayout = nullptr;
    EXPECT_TRUE(popup.getArrows().empty());

    screen = std::make_unique<Layout>();
    host.currentLayout = screen.get();
    popup.showAtRect("a", "KEY", kUp, {10, 10, 20, 20}, {0, 0}, nullptr);
    ASSERT_EQ(popup.getArrows().size(), 1u);
    EXPECT_EQ(popup.getArrows()[0]->getParent(), screen.get());
    popup.removeAll();
    frame(*screen, 16);
    EXPECT_TRUE(screen->getChildren().empty());
}

TEST_F(TutorialPopupTest, TheFactoryMakesArrowsFromTheirFile) {
    auto arrow =
        std::unique_ptr<TutorialArrow>(ObjectFactory::instance()->create<TutorialArrow>("TutorialArrow"));
    ASSERT_NE(arrow, nullptr);
    host.addFile("text.xml",
                 "<TutorialArrow x=\"5\" y=\"6\" speed=\"3 4 0\" amp=\"7\" text=\"HELLO\">"
                 "<Text name=\"text\"/></TutorialArrow>");
    // The root element's attributes go into the arrow passed in: x and y become the base position.
    // The text attribute can only take effect once the Text child inside the element exists.
    Widget::loadXmlFile(arrow.get(), "text.xml");
    EXPECT_EQ(arrow->getSpeed(), ofPoint(3, 4, 0));
    EXPECT_FLOAT_EQ(arrow->getAmplitude(), 7.0f);
    EXPECT_EQ(arrow->getBasePosition(), ofPoint(5, 6, 0));
    EXPECT_EQ(dynamic_cast<Label*>(arrow->findChild("text", true))->getText(), "HELLO");
}

// The bundled arrows of every shape put the tip of their picture at the target's edge, whatever the
// direction, and carry a text label.
TEST_F(TutorialPopupTest, TheBundledArrowsOfEveryShapePointAtTheirTarget) {
    const ofRectangle target(300, 400, 66, 44);
    for (const char* aspect : {"768x1024", "1024x768", "1366x768"}) {
        for (const std::string& file : TutorialPopup::defaultArrowFiles()) {
            std::ifstream in(std::string(ZENTRI_DATA_DIR) + "/aspect/" + aspect + "/" + file);
            ASSERT_TRUE(in.good()) << aspect << " " << file;
            // The real file goes into the host under the default name, in place of the fixture's
            // small one, so the popup loads it by its usual path.
            host.addFile(file,
                         std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        }
        for (int direction : TutorialPopup::directionOrder()) {
            TutorialPopup own;
            own.showAtRect("a", "KEY", direction, target, {0, 0}, nullptr);
            TutorialArrow* arrow = own.getArrow("a");
            const std::string where = std::string(aspect) + " " + std::to_string(direction);
            EXPECT_NE(dynamic_cast<Label*>(arrow->findChild("text", false)), nullptr) << where;
            EXPECT_GT(arrow->getAmplitude(), 0.0f) << where;
            auto* picture = dynamic_cast<JImage*>(arrow->findChild("arrow", false));
            ASSERT_NE(picture, nullptr) << where;
            // the picture points up from the middle of its top edge
            const ofPoint tip = WidgetTransform::transformPoint(picture->getGlobalTransform(),
                                                                ofPoint(picture->getBounds().width / 2, 3));
            // The largest overshoot past an edge, or 0 when the tip is inside. The target spans x
            // 300 to 366 and y 400 to 444, so a tip at (333, 449) gives 449 - 444 = 5 and passes
            // the limit of 8.
            const float outside = std::max({target.x - tip.x, tip.x - (target.x + target.width),
                                            target.y - tip.y, tip.y - (target.y + target.height), 0.0f});
            EXPECT_LE(outside, 8.0f) << where << ": tip at " << tip.x << "," << tip.y;
            own.removeAll();
        }
        // The next aspect uses the same file names with other contents, so parsed files kept from
        // this one must be dropped first.
        Widget::clearXmlCache();
    }
}

}  // namespace
