// The landscape groups pane: one button per opened group in byte order, the grid of the template
// of the group count, clicks, and the open and close animations frame by frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ScreenWidgetsSupport.h"
#include "foundation/ObjectFactory.h"
#include "game/FlowFixtures.h"
#include "screens/landscape/GroupLandscapeWidgetGroups.h"
#include "screens/landscape/LandscapePaneOwner.h"
#include "screens/pictures/GroupImagesManager.h"
#include "screens/widgets/GroupImage.h"
#include "ui/UiTestSupport.h"
#include "ui/WidgetFromXml.h"

namespace {

using flowtest::FlowWorld;
using flowtest::PackageSpec;

// Reports the landscape layout as set and hands out whatever picture manager the test assigned;
// the pointer is borrowed and stays null until SetUp fills it.
class GroupsHost : public FakeUiHost {
  public:
    GroupImagesManager* getGroupPictures() const override { return groups; }
    bool isLandscapeLayoutSet() const override { return true; }
    GroupImagesManager* groups = nullptr;
};

// Stands in for the screen that owns the pane. It only records requests and starts no animation,
// so tests that need one call openGroup or closeGroup on the pane themselves.
class FakeOwner : public LandscapePaneOwner {
  public:
    void openGroupFromList(GroupLandscapeWidgetGroups* groups, const std::string& group,
                           bool instant) override {
        // The suffix appears only for an instant request, so a test that expects plain "open
        // g_fire" also checks that a click asks for the animated opening.
        calls.push_back("open " + group + (instant ? " instant" : ""));
        from = groups;
    }
    void closeGroup(BaseGroupLandscapeWidgetElements*, const std::string& group, bool) override {
        calls.push_back("close " + group);
    }
    std::vector<std::string> calls;
    GroupLandscapeWidgetGroups* from = nullptr;
};

// Arrangements by count: "4" a 2 x 2 square, "5" a row, "6" four columns and two rows with a gap
// (cells "0".."5" at columns 0-3 of row 0 and columns 1 and 3 of row 1), "7" four columns and two
// rows; "8" misses the cell "7". Names that are no whole numbers are no cells.
const char kTemplate[] = R"(<Widget>
  <Widget name="4"><Widget name="0" x="0" y="0"/><Widget name="1" x="1" y="0"/>
                   <Widget name="2" x="0" y="1"/><Widget name="3" x="1" y="1"/>
                   <Widget name="title" x="9" y="9"/><Widget name="3b" x="7" y="7"/></Widget>
  <Widget name="5"><Widget name="0" x="0"/><Widget name="1" x="1"/><Widget name="2" x="2"/>
                   <Widget name="3" x="3"/><Widget name="4" x="4"/></Widget>
  <Widget name="6"><Widget name="0" x="0"/><Widget name="1" x="1"/><Widget name="2" x="2"/>
                   <Widget name="3" x="3"/><Widget name="4" x="1" y="1"/><Widget name="5" x="3" y="1"/></Widget>
  <Widget name="7"><Widget name="0" x="0"/><Widget name="1" x="1"/><Widget name="2" x="2"/>
                   <Widget name="3" x="3"/><Widget name="4" x="0" y="1"/><Widget name="5" x="1" y="1"/>
                   <Widget name="6" x="2" y="1"/></Widget>
  <Widget name="wrapper"><Widget name="2"><Widget name="0"/></Widget></Widget>
</Widget>)";

// Every element in a group of its own; four are open at the start.
PackageSpec sevenGroups() {
    // The eight elements let a test raise the group count from four to eight by opening more of
    // them, which covers each arrangement from "4" to "7" and then a count that has none.
    PackageSpec spec("main");
    spec.elements = {"fire", "water", "earth", "air", "steam", "mud", "ash", "lava"};
    return spec;
}

// Panes reach the game and the pictures through pointers held by the host. The panes are locals of
// the test bodies, so they are destroyed before the fixture members those pointers lead to.
class LandscapeGroupsPaneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ObjectFactory::registerWidgets();
        host.addFile(GroupLandscapeWidgetGroups::kTemplateFile, kTemplate);
        // The fractions are deliberate: icons are expected at 120x120, so the size is cut to whole
        // pixels. Rounding would turn 120.9 into 121.
        pictures.groupSize = ofPoint(120.9f, 120.4f);
        host.groups = &pictures;
        world.flow.load();
        world.flow.switchToGame("main");
        host.gameFlow = &world.flow;
    }

    // Opens elements in the fixture's own world only, not in a flow a test has swapped into the
    // host, and leaves refreshing the pane to the caller.
    void openElements(const std::vector<std::string>& names) {
        for (const std::string& name : names) world.game("main")->openElement(name, 0, false);
    }
    std::unique_ptr<GroupLandscapeWidgetGroups> make(float width, float height) {
        auto pane = widgetFromXml<GroupLandscapeWidgetGroups>(
            "<GroupLandscapeWidgetGroups name=\"groups\" width=\"" + std::to_string(width) + "\" height=\"" +
                std::to_string(height) + "\"/>",
            "screens/landscape.xml");
        pane->setOwner(&owner);
        pane->refresh();
        // A frame of zero length gives the pane one update before the test reads it, without using
        // up any animation time.
        frame(*pane, 0);
        return pane;
    }
    // Gives one string per button, name first, then position and size, in the order of
    // groupButtons(). Comparing the lists therefore checks the order of the buttons as well as
    // their places.
    static std::vector<std::string> placed(const GroupLandscapeWidgetGroups& pane) {
        return screens_test::placedRects(pane.groupButtons());
    }
    // The time is what has passed since the previous frame, not a running total.
    static void frame(Widget& pane, double ms) {
        double dt = ms;
        pane.update(dt);
    }

    GroupsHost host;
    GroupImagesManager pictures;
    FlowWorld world{{sevenGroups()}};
    FakeOwner owner;
};

// Sorted names fill the cells by number. A cell is as large as the icon unless the pane's width
// over the columns or its height over the rows is smaller; cells stay square here and the whole
// grid is centred.
TEST_F(LandscapeGroupsPaneTest, TheGridComesFromTheTemplateOfTheGroupCount) {
    struct Case {
        const char* what;
        std::vector<std::string> opened;
        float width, height;
        std::vector<std::string> placed;
    };
    // Traced for six groups in 800 x 160: 800 / 4 = 200 and 160 / 2 = 80, so the side is 80. The
    // grid is 320 wide and starts at (800 - 320) / 2 = 240. The fifth name, g_steam, takes cell
    // "4" in column 1 of row 1, which is 320,80.
    const std::vector<Case> cases = {
        {"four groups in a square, icons at their own size, centred",
         {},
         400,
         300,
         {"g_air 80,30 120x120", "g_earth 200,30 120x120", "g_fire 80,150 120x120",
          "g_water 200,150 120x120"}},
        {"five in a row, shrunk to the width",
         {"steam"},
         300,
         200,
         {"g_air 0,70 60x60", "g_earth 60,70 60x60", "g_fire 120,70 60x60", "g_steam 180,70 60x60",
          "g_water 240,70 60x60"}},
        {"six with a gap, shrunk to the height",
         {"steam", "mud"},
         800,
         160,
         {"g_air 240,0 80x80", "g_earth 320,0 80x80", "g_fire 400,0 80x80", "g_mud 480,0 80x80",
          "g_steam 320,80 80x80", "g_water 480,80 80x80"}},
        {"seven on four columns and two rows",
         {"steam", "mud", "ash"},
         400,
         200,
         {"g_air 0,0 100x100", "g_ash 100,0 100x100", "g_earth 200,0 100x100", "g_fire 300,0 100x100",
          "g_mud 0,100 100x100", "g_steam 100,100 100x100", "g_water 200,100 100x100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened elements stay open, so each case needs a new flow; with a shared one, "steam"
        // from the second case would raise the counts of later ones.
        FlowWorld fresh{{sevenGroups()}};
        fresh.flow.load();
        fresh.flow.switchToGame("main");
        host.gameFlow = &fresh.flow;
        for (const std::string& e : c.opened) fresh.game("main")->openElement(e, 0, false);
        auto pane = make(c.width, c.height);
        EXPECT_EQ(placed(*pane), c.placed);
        EXPECT_EQ(pane->shownGroupNames(), pane->groupNames());
        for (const GroupImage* button : pane->groupButtons()) {
            EXPECT_EQ(button->getParent(), pane.get());
            EXPECT_EQ(button->getZOrder(), GroupLandscapeWidgetGroups::kButtonZOrder);
            EXPECT_TRUE(button->isVisible());
        }
        // The pane goes while the host still points at the flow it was built from. The host must
        // then return to the fixture's flow, because this one dies at the end of the loop body.
        pane.reset();
        host.gameFlow = &world.flow;
    }
}

TEST_F(LandscapeGroupsPaneTest, WithoutAnArrangementForTheCountTheButtonsStayPut) {
    auto pane = make(400, 300);
    const std::vector<std::string> before = placed(*pane);
    // Eight groups: "8" is not in the template; a nested "2" does not count either.
    openElements({"steam", "mud", "ash", "lava"});
    pane->refresh();
    frame(*pane, 16);
    ASSERT_EQ(pane->groupButtons().size(), 8u);
    const std::vector<std::string> after = placed(*pane);
    // Cutting at the first space drops the name and leaves position and size. Even the four groups
    // that had cells before are expected at 0,0, so old places do not survive the change of the
    // group set.
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].substr(after[i].find(' ')), " 0,0 120x120") << after[i];
    EXPECT_NE(before, after);
}

// Capitals come before small letters in byte order, so "Zulu" precedes "alpha"; a sort that
// ignores case would give alpha, bravo, Mike, Zulu.
TEST_F(LandscapeGroupsPaneTest, GroupsAreInByteOrderAndButtonsAreRebuiltOnlyWhenTheyChange) {
    PackageSpec spec("main");
    spec.elements = {"a", "b", "c", "d"};
    spec.start = {"a", "b", "c", "d"};
    spec.groups = {{"a", "alpha"}, {"b", "Zulu"}, {"c", "Mike"}, {"d", "bravo"}};
    FlowWorld named{{spec}};
    named.flow.load();
    named.flow.switchToGame("main");
    host.gameFlow = &named.flow;
    auto pane = make(400, 300);
    EXPECT_EQ(pane->groupNames(), (std::vector<std::string>{"Mike", "Zulu", "alpha", "bravo"}));
    // The reference turns false when its widget is destroyed. A raw pointer could not show that,
    // as a new button might get the same address.
    const WidgetRef first = pane->groupButtons()[0];
    pane->refresh();
    EXPECT_EQ(pane->groupButtons()[0], first.get());
    EXPECT_EQ(pane->getChildren().size(), 4u);
    host.gameFlow = &world.flow;
    pane->refresh();
    EXPECT_FALSE(first);
    EXPECT_EQ(pane->shownGroupNames(), (std::vector<std::string>{"g_air", "g_earth", "g_fire", "g_water"}));
    // Still four children, not eight: the old buttons have left the pane as well as the list.
    EXPECT_EQ(pane->getChildren().size(), 4u);
}

TEST_F(LandscapeGroupsPaneTest, NoCurrentGameShowsNoGroups) {
    // With no flow at all, the refresh and the frame inside make must both cope with a null
    // pointer.
    host.gameFlow = nullptr;
    auto pane = make(400, 300);
    EXPECT_TRUE(pane->groupButtons().empty());
}

TEST_F(LandscapeGroupsPaneTest, AClickAsksTheOwnerToOpenTheGroupUnlessAnAnimationRuns) {
    auto pane = make(400, 300);
    GroupImage* fire = pane->buttonOf("g_fire");
    ASSERT_NE(fire, nullptr);
    fire->click();
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"open g_fire"}));
    EXPECT_EQ(owner.from, pane.get());

    // A button that belongs to no group is passed straight to the handler; the count checked
    // further down shows that it caused no request.
    JButton stranger("stranger");
    pane->buttonClicked(&stranger);
    // The animation lasts 200 ms, so the click after 100 ms falls in the middle of it and is
    // dropped. It is not kept for later either: after the end, one more click brings the count to
    // two, not three.
    pane->closeGroup("g_fire", ofRectangle(0, 0, 50, 50), 200.0);
    frame(*pane, 100);
    fire->click();
    EXPECT_EQ(owner.calls.size(), 1u);
    frame(*pane, 100);
    EXPECT_FALSE(pane->isAnimating());
    fire->click();
    EXPECT_EQ(owner.calls.size(), 2u);

    // Without an owner a click has to do nothing rather than follow a null pointer.
    pane->setOwner(nullptr);
    fire->click();
    EXPECT_EQ(owner.calls.size(), 2u);
}

TEST_F(LandscapeGroupsPaneTest, OpeningFliesTheIconToItsTargetWhileTheRestVanishFrameByFrame) {
    auto pane = make(400, 300);
    // Cells of 120 x 120 from (80, 30).
    GroupImage* fire = pane->buttonOf("g_fire");
    GroupImage* air = pane->buttonOf("g_air");
    const ofRectangle target(10, 20, 200, 160);
    pane->openGroup("g_fire", target, 200.0, 0.0);
    EXPECT_TRUE(pane->isAnimating());

    // Times count from the call to openGroup. The first 50 ms do not move the icon, so at 100 the
    // flight is at 50 / 200 = 0.25: x is 80 - 70 * 0.25 = 62.5, the width 120 + 80 * 0.25 = 140,
    // and the pane's alpha 0.75. At the end the pane is hidden and its alpha is back at 1.
    struct Step {
        double at;
        ofRectangle fire;
        float paneAlpha;
        float othersAlpha;
        bool paneVisible;
    };
    // The first frame shows the pane and starts the flight, which then takes 200 ms.
    const std::vector<Step> steps = {
        {50, {80, 150, 120, 120}, 1.0f, 1.0f, true},  {100, {62.5f, 117.5f, 140, 130}, 0.75f, 0.75f, true},
        {150, {45, 85, 160, 140}, 0.5f, 0.5f, true},  {200, {27.5f, 52.5f, 180, 150}, 0.25f, 0.25f, true},
        {250, {10, 20, 200, 160}, 1.0f, 0.0f, false},
    };
    double now = 0;
    for (const Step& s : steps) {
        frame(*pane, s.at - now);
        now = s.at;
        SCOPED_TRACE(s.at);
        EXPECT_EQ(fire->getRect(), s.fire);
        EXPECT_FLOAT_EQ(fire->getAlpha(), 1.0f);
        // The others collapsed to their centres at once.
        EXPECT_EQ(air->getRect(), ofRectangle(140, 90, 0, 0));
        // The tolerance is one step of an 8-bit alpha.
        EXPECT_NEAR(air->getAlpha(), s.othersAlpha, 1.0f / 255);
        EXPECT_NEAR(pane->getAlpha(), s.paneAlpha, 1.0f / 255);
        EXPECT_EQ(pane->isVisible(), s.paneVisible);
    }
    EXPECT_FALSE(pane->isAnimating());
}

TEST_F(LandscapeGroupsPaneTest, OpeningWithNoDurationEndsAtOnceWithThePaneHidden) {
    auto pane = make(400, 300);
    const ofRectangle target(10, 20, 200, 160);
    pane->openGroup("g_water", target, 0.0, 0.0);
    frame(*pane, 16);
    EXPECT_EQ(pane->buttonOf("g_water")->getRect(), target);
    EXPECT_FLOAT_EQ(pane->buttonOf("g_air")->getAlpha(), 0.0f);
    EXPECT_EQ(pane->buttonOf("g_air")->getRect().width, 0.0f);
    EXPECT_FALSE(pane->isVisible());
    // Visibility alone hides the pane; its alpha is restored, so it is not left transparent for
    // the next time it is shown.
    EXPECT_FLOAT_EQ(pane->getAlpha(), 1.0f);
    EXPECT_FALSE(pane->isAnimating());
}

TEST_F(LandscapeGroupsPaneTest, ADelayedOpeningWaitsAndALoneGroupKeepsThePaneOpaque) {
    PackageSpec spec("main");
    spec.elements = {"fire", "water"};
    spec.start = {"fire"};
    spec.reactions = {};
    FlowWorld lone{{spec}};
    lone.flow.load();
    lone.flow.switchToGame("main");
    host.gameFlow = &lone.flow;
    host.addFile(GroupLandscapeWidgetGroups::kTemplateFile,
                 R"(<Widget><Widget name="1"><Widget name="0"/></Widget></Widget>)");
    // The cache is shared by all widgets, so a template parsed earlier under the same file name
    // could otherwise be used instead of the new one.
    Widget::clearXmlCache();
    auto pane = make(400, 300);
    ASSERT_EQ(pane->groupButtons().size(), 1u);
    GroupImage* fire = pane->groupButtons()[0];
    EXPECT_EQ(fire->getRect(), ofRectangle(140, 90, 120, 120));
    // Hidden beforehand so that the test can see when the opening shows the pane: not during the
    // delay, but in the frame that completes it.
    pane->setVisible(false);
    pane->openGroup("g_fire", ofRectangle(0, 0, 20, 20), 700.0, 700.0);
    frame(*pane, 350);
    EXPECT_FALSE(pane->isVisible());
    EXPECT_EQ(fire->getRect(), ofRectangle(140, 90, 120, 120));
    frame(*pane, 350);
    EXPECT_TRUE(pane->isVisible());
    frame(*pane, 350);
    // Halfway through the 700 ms flight: x from 140 to 0 gives 70, y from 90 to 0 gives 45, and
    // the side from 120 to 20 gives 70.
    EXPECT_EQ(fire->getRect(), ofRectangle(70, 45, 70, 70));
    // With no other icons to fade out, the pane keeps full alpha during the flight instead of
    // dropping to 0.5.
    EXPECT_FLOAT_EQ(pane->getAlpha(), 1.0f);
    frame(*pane, 350);
    EXPECT_FALSE(pane->isVisible());
    host.gameFlow = &world.flow;
}

TEST_F(LandscapeGroupsPaneTest, ClosingShowsThePaneAndBringsEveryIconBackToItsCellFrameByFrame) {
    auto pane = make(400, 300);
    const ofRectangle source(10, 20, 200, 160);
    // An opening without duration is the quick way to the state a closing starts from: pane
    // hidden, other icons collapsed and transparent.
    pane->openGroup("g_fire", source, 0.0, 0.0);
    frame(*pane, 16);
    ASSERT_FALSE(pane->isVisible());

    pane->closeGroup("g_fire", source, 200.0);
    GroupImage* fire = pane->buttonOf("g_fire");
    GroupImage* air = pane->buttonOf("g_air");
    // No time passes in this frame, so it shows the starting state: the closed group's icon fills
    // the source rectangle and the others are points at the centres of their cells.
    frame(*pane, 0);
    EXPECT_TRUE(pane->isVisible());
    EXPECT_EQ(fire->getRect(), source);
    EXPECT_EQ(air->getRect(), ofRectangle(140, 90, 0, 0));
    EXPECT_FLOAT_EQ(air->getAlpha(), 0.0f);
    frame(*pane, 100);
    // Fire's cell is (80, 150, 120, 120); air's (80, 30, 120, 120).
    EXPECT_EQ(fire->getRect(), ofRectangle(45, 85, 160, 140));
    EXPECT_EQ(air->getRect(), ofRectangle(110, 60, 60, 60));
    EXPECT_NEAR(air->getAlpha(), 0.5f, 1.0f / 255);
    EXPECT_FLOAT_EQ(fire->getAlpha(), 1.0f);
    frame(*pane, 100);
    EXPECT_EQ(fire->getRect(), ofRectangle(80, 150, 120, 120));
    EXPECT_EQ(air->getRect(), ofRectangle(80, 30, 120, 120));
    EXPECT_FLOAT_EQ(air->getAlpha(), 1.0f);
    EXPECT_FALSE(pane->isAnimating());
}

TEST_F(LandscapeGroupsPaneTest, ThePaneIsMadeByItsLayoutName) {
    // Relies on the registration done in SetUp. The cast checks the real type, and a null result
    // from the factory would fail the expectation instead of crashing.
    std::unique_ptr<Widget> made(ObjectFactory::instance()->create<Widget>("GroupLandscapeWidgetGroups"));
    EXPECT_NE(dynamic_cast<GroupLandscapeWidgetGroups*>(made.get()), nullptr);
}

}  // namespace
