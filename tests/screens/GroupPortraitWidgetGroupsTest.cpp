// The portrait groups pane: buttons placed by the template of the group count, templates with
// fewer cells than groups, and the click event.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "ScreenWidgetsSupport.h"
#include "foundation/EventDispatcher.h"
#include "foundation/ObjectFactory.h"
#include "game/FlowFixtures.h"
#include "screens/widgets/GroupPortraitWidgetGroups.h"
#include "screens/widgets/ScreenPictures.h"
#include "ui/UiTestSupport.h"

namespace {

using flowtest::FlowWorld;
using flowtest::PackageSpec;

// Started with four opened groups: g_air, g_earth, g_fire, g_water.
const char kPane[] =
    R"(<GroupPortraitWidgetGroups name="pane" width="400" height="300" left="pages/left.xml"/>)";

// Collects the raw payload pointer of each closed group press, so a test can compare it with the
// button itself. The object registers for as long as it lives; the destructor has to unregister
// it, or the dispatcher would keep a dangling listener.
class ClosedGroupEvents : public EventListener {
  public:
    ClosedGroupEvents() { EventDispatcher::instance()->addListener("closed_group_pressed", this); }
    ~ClosedGroupEvents() override { EventDispatcher::instance()->removeListenerFromAll(this); }
    bool onEvent(Event* event) override {
        payloads.push_back(event->userData);
        return false;
    }
    std::vector<void*> payloads;
};

class GroupPortraitWidgetGroupsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ObjectFactory::registerWidgets();
        world.flow.load();
        world.flow.switchToGame("main");
        host.gameFlow = &world.flow;
        // The fractional size is deliberate input: the expected buttons measure 50 x 40, so the
        // fractions must be dropped before positions are multiplied out.
        screenPictures().groupSize = [] { return ofPoint(50.9f, 40.2f); };
    }
    // The hook is cleared after each test so that this group size does not leak into tests that
    // run later in the same process.
    void TearDown() override { screenPictures().groupSize = nullptr; }

    // The pane over a left page whose template "4" has these cells (name, x, y) and that scale.
    std::unique_ptr<GroupPortraitWidgetGroups> make(const std::vector<std::string>& cells,
                                                    const std::string& scale = "1") {
        // Template "3" is a decoy with a single cell. Four groups are open, so a pane that picked
        // the wrong template would show one button instead of four.
        std::string page =
            "<Widget><Widget name=\"3\"><Widget name=\"0\"/></Widget><Widget name=\"4\" scale=\"" + scale +
            "\">";
        for (const std::string& cell : cells) page += cell;
        host.addFile("screens/pages/left.xml", page + "</Widget></Widget>");
        TiXmlDocument document;
        document.Parse(kPane);
        auto pane = std::make_unique<GroupPortraitWidgetGroups>();
        pane->load("screens/groups.xml", document.RootElement());
        pane->refresh();
        pane->updateLayout();
        return pane;
    }
    static std::vector<std::string> placed(const GroupPortraitWidgetGroups& pane) {
        return screens_test::placedRects(pane.getGroupImages());
    }

    FakeUiHost host;
    ScalerScope scaler{1024, 768};
    FlowWorld world{{PackageSpec("main")}};
};

// Cell 3 skips a column, so positions must come from the x and y of the cell and not from a
// running index. The label entry has no number for a name and must not be taken as a cell.
const std::vector<std::string> kFourCells = {
    R"(<Widget name="0" x="0" y="0"/>)", R"(<Widget name="1" x="1" y="0"/>)",
    R"(<Widget name="2" x="0" y="1"/>)", R"(<Widget name="3" x="2" y="1"/>)",
    R"(<Widget name="label" x="9" y="9"/>)"};

TEST_F(GroupPortraitWidgetGroupsTest, ButtonsTakeTheCellsOfTheTemplateOfTheirCount) {
    auto pane = make(kFourCells);
    // Each position is the cell times the button size, for example cell (2, 1) gives 2 * 50 = 100
    // and 1 * 40 = 40. Groups fill the cells in name order.
    EXPECT_EQ(placed(*pane), (std::vector<std::string>{"g_air 0,0 50x40", "g_earth 50,0 50x40",
                                                       "g_fire 0,40 50x40", "g_water 100,40 50x40"}));
    EXPECT_EQ(pane->getContainer().getParent(), pane.get());
    // The container ends at the rightmost button, 100 + 50 = 150. If the label at column 9
    // counted, it would be far wider.
    EXPECT_EQ(pane->getContainer().getRect().width, 150);
    EXPECT_EQ(pane->getContainer().getAnchor(), 0x221u);
    EXPECT_EQ(pane->getShownGroupNames(), pane->getGroupNames());
}

TEST_F(GroupPortraitWidgetGroupsTest, AHalfScaleHalvesCellAndSpacing) {
    // The scale applies to both size and step: a button is 25 x 20 and column 2 starts at 2 * 25 =
    // 50.
    auto pane = make(kFourCells, "0.5");
    EXPECT_EQ(placed(*pane), (std::vector<std::string>{"g_air 0,0 25x20", "g_earth 25,0 25x20",
                                                       "g_fire 0,20 25x20", "g_water 50,20 25x20"}));
}

TEST_F(GroupPortraitWidgetGroupsTest, GroupsBeyondTheCellsAreLeftOut) {
    // The template is still chosen by the four open groups, but it has just three cells, so
    // g_water, the last in order, gets no button.
    auto pane = make({kFourCells[0], kFourCells[1], kFourCells[2]});
    EXPECT_EQ(placed(*pane),
              (std::vector<std::string>{"g_air 0,0 50x40", "g_earth 50,0 50x40", "g_fire 0,40 50x40"}));
    EXPECT_EQ(pane->getContainer().getChildren().size(), 3u);
}

TEST_F(GroupPortraitWidgetGroupsTest, NoTemplateForTheCountShowsNoButtons) {
    // Opening steam adds a fifth group, and the page has no template "5". The pane then still
    // knows all five names but shows no buttons, rather than falling back to template "4".
    world.game("main")->openElement("steam", 0, false);
    auto pane = make(kFourCells);
    ASSERT_EQ(pane->getGroupNames().size(), 5u);
    EXPECT_TRUE(pane->getGroupImages().empty());
}

TEST_F(GroupPortraitWidgetGroupsTest, RefreshingAgainKeepsOneButtonPerGroup) {
    auto pane = make(kFourCells);
    // A second refresh must not add to the first one's buttons; both the list and the container's
    // children would otherwise grow to eight.
    pane->refresh();
    pane->updateLayout();
    EXPECT_EQ(pane->getGroupImages().size(), 4u);
    EXPECT_EQ(pane->getContainer().getChildren().size(), 4u);
}

TEST_F(GroupPortraitWidgetGroupsTest, AClickOnAGroupPostsItsButtonOnly) {
    auto pane = make(kFourCells);
    ClosedGroupEvents events;
    JButton* group = pane->getGroupImages()[2];
    group->click();
    // A button that the pane did not create is passed straight to the click handler and must post
    // nothing, so the only payload is the group's own button.
    JButton stranger("stranger");
    pane->buttonClicked(&stranger);
    EXPECT_EQ(events.payloads, (std::vector<void*>{group}));
}

}  // namespace
