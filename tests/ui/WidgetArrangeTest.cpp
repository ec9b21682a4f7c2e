// The arranging container read from layout XML: rows with gaps wrapping at the container's width,
// the offer marks the shop's answers decide, the starter-kit stand-in, and a new arrangement at
// each purchase.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/ObjectFactory.h"
#include "ui/UiTestSupport.h"
#include "ui/widgets/WidgetArrange.h"

namespace {

class WidgetArrangeTest : public ::testing::Test {
  protected:
    void SetUp() override { ObjectFactory::registerWidgets(); }

    // Loads a screen with the arranger (attributes) beside a holder whose child "box", 100 wide,
    // holds body; then refreshes the screen.
    void load(const std::string& attributes, const std::string& body) {
        host.addFile("screens/arrange.xml",
                     "<Widget><WidgetArrange name=\"arrange\" x=\"0\" y=\"0\" width=\"1\" height=\"1\" " +
                         attributes +
                         "/><Widget name=\"holder\" x=\"0\" y=\"0\" width=\"500\" height=\"500\">"
                         "<Widget name=\"box\" x=\"7\" y=\"9\" width=\"100\" height=\"60\">" +
                         body + "</Widget></Widget></Widget>");
        Widget::clearXmlCache();
        root = std::make_unique<Widget>();
        Widget::loadXmlFile(root.get(), "screens/arrange.xml");
        arrange = dynamic_cast<WidgetArrange*>(root->findChild("arrange", false));
        box = root->findChild("box", true);
        ASSERT_NE(arrange, nullptr);
        ASSERT_NE(box, nullptr);
        root->refresh();
    }

    ofRectangle rectOf(const std::string& name) const { return root->findChild(name, true)->getRect(); }
    // The widget found by the first name anywhere below the screen, then by each further name
    // among the direct children, is visible.
    bool visible(const std::vector<std::string>& path) const {
        Widget* w = root.get();
        for (size_t i = 0; i < path.size() && w != nullptr; ++i) w = w->findChild(path[i], i == 0);
        EXPECT_NE(w, nullptr) << path.back();
        return w != nullptr && w->isVisible();
    }
    static void purchase() {
        EXPECT_FALSE(EventDispatcher::instance()->sendEvent(event_names::kEventInappBuy, nullptr, nullptr));
    }

    ScalerScope scaler{1024, 768};
    FakeUiHost host;
    std::unique_ptr<Widget> root;
    WidgetArrange* arrange = nullptr;
    Widget* box = nullptr;
};

#define ITEM(name, w, h) "<Widget name=\"" name "\" x=\"300\" y=\"300\" width=\"" #w "\" height=\"" #h "\"/>"

TEST_F(WidgetArrangeTest, RowsWrapAtTheContainersWidthAndStepByTheHeightOfTheChildThatWraps) {
    load(R"(container="box" spring="10,5")",
         ITEM("a", 40, 20) ITEM("b", 40, 30) ITEM("c", 50, 10) ITEM("d", 120, 15));
    EXPECT_EQ(arrange->getArrangedContainer(), box);
    struct Case {
        const char* name;
        float x, y;
    };
    // a and b share the first row (b ends at 90 of 100); c wraps by its own height 10, not b's
    // 30; d is wider than the box and gets a row of its own.
    const Case cases[] = {{"a", 0, 0}, {"b", 50, 0}, {"c", 0, 15}, {"d", 0, 35}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(rectOf(c.name).x, c.x);
        EXPECT_FLOAT_EQ(rectOf(c.name).y, c.y);
    }
    // The box keeps its place and fits its children: d reaches 120 and 35 + 15.
    EXPECT_EQ(box->getRect(), ofRectangle(7, 9, 120, 50));
}

TEST_F(WidgetArrangeTest, AFirstChildWiderThanTheContainerLeavesTheFirstRowEmpty) {
    load(R"(container="box" spring="4,6")", ITEM("wide", 150, 20) ITEM("next", 30, 10));
    EXPECT_EQ(rectOf("wide"), ofRectangle(0, 26, 150, 20));
    // The box is now 150 wide, but the row is judged at the width it had: 154 + 30 > 100.
    EXPECT_EQ(rectOf("next"), ofRectangle(0, 42, 30, 10));
}

TEST_F(WidgetArrangeTest, WithoutSpringTheChildrenTouch) {
    load(R"(container="box")", ITEM("a", 60, 20) ITEM("b", 40, 20) ITEM("c", 1, 20));
    EXPECT_EQ(arrange->getSpring(), ofPoint(0, 0, 0));
    EXPECT_FLOAT_EQ(rectOf("b").x, 60);
    EXPECT_FLOAT_EQ(rectOf("b").y, 0);
    EXPECT_FLOAT_EQ(rectOf("c").x, 0);
    EXPECT_FLOAT_EQ(rectOf("c").y, 20);
}

TEST_F(WidgetArrangeTest, NothingMovesWithoutAContainerOrAParent) {
    for (const char* attributes : {R"(container="missing")", ""}) {
        SCOPED_TRACE(attributes);
        load(attributes, ITEM("a", 150, 20));
        EXPECT_EQ(arrange->getArrangedContainer(), nullptr);
        EXPECT_EQ(rectOf("a"), ofRectangle(300, 300, 150, 20));
        EXPECT_EQ(box->getRect(), ofRectangle(7, 9, 100, 60));
    }
    WidgetArrange orphan;
    orphan.arrange();
    EXPECT_EQ(orphan.getArrangedContainer(), nullptr);
}

// An offer tile: both marks, each filling the tile.
#define OFFER(name)                                                           \
    "<Widget name=\"" name                                                    \
    "\" x=\"0\" y=\"0\" width=\"40\" height=\"40\">"                          \
    "<Widget name=\"is_action\" x=\"0\" y=\"0\" width=\"40\" height=\"40\"/>" \
    "<Widget name=\"default\" x=\"0\" y=\"0\" width=\"40\" height=\"40\"/></Widget>"

TEST_F(WidgetArrangeTest, OffersWithABonusShowTheirActionMarkAndAPurchaseRedoesMarksAndRows) {
    host.inAppBonuses = {"com.gold"};
    load(R"(container="box" spring="10,0")", OFFER("com.gold") OFFER("com.silver") ITEM("plain", 30, 30));
    EXPECT_TRUE(visible({"com.gold", "is_action"}));
    EXPECT_FALSE(visible({"com.gold", "default"}));
    EXPECT_FALSE(visible({"com.silver", "is_action"}));
    EXPECT_TRUE(visible({"com.silver", "default"}));
    // 100 < 100 + 30: a new row, one plain tile (30) further down.
    EXPECT_EQ(rectOf("plain"), ofRectangle(0, 30, 30, 30));

    host.inAppBonuses = {"com.silver"};
    root->findChild("plain", true)->setPosition(ofPoint(300, 300, 0));
    purchase();
    EXPECT_FALSE(visible({"com.gold", "is_action"}));
    EXPECT_TRUE(visible({"com.gold", "default"}));
    EXPECT_TRUE(visible({"com.silver", "is_action"}));
    EXPECT_FALSE(visible({"com.silver", "default"}));
    EXPECT_EQ(rectOf("plain"), ofRectangle(0, 30, 30, 30));
}

TEST_F(WidgetArrangeTest, TheStarterKitStandsForTheMana200ProductWhileItsOfferIsNotAvailable) {
    // The kit tile holds its own marks and, as a child, the tile of the stand-in product.
    const std::string kit =
        "<Widget name=\"inappStarterKit\" x=\"0\" y=\"0\" width=\"40\" height=\"40\">"
        "<Widget name=\"is_action\" x=\"0\" y=\"0\" width=\"40\" height=\"40\"/>"
        "<Widget name=\"default\" x=\"0\" y=\"0\" width=\"40\" height=\"40\"/>" OFFER(
            "com.mana200") "</Widget>";
    struct Case {
        const char* label;
        bool available;
        const char* storeId;  // of "mana200"; empty: no such product
        const char* bonus;
        bool kitAction, kitDefault, standInAction, standInDefault;
    };
    const Case cases[] = {
        {"offer available: the kit itself", true, "com.mana200", "inappStarterKit", true, false, true, true},
        {"stand-in with a bonus", false, "com.mana200", "com.mana200", true, true, true, false},
        {"stand-in without a bonus", false, "com.mana200", "inappStarterKit", true, true, false, true},
        {"no stand-in product: the kit itself", false, "", "inappStarterKit", true, false, true, true},
        {"stand-in tile missing: skipped", false, "com.other", "inappStarterKit", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        host.starterKitAvailable = c.available;
        host.inAppStoreIds.clear();
        if (*c.storeId != '\0') host.inAppStoreIds["mana200"] = c.storeId;
        host.inAppBonuses = {c.bonus};
        load(R"(container="box")", kit);
        EXPECT_EQ(visible({"inappStarterKit", "is_action"}), c.kitAction);
        EXPECT_EQ(visible({"inappStarterKit", "default"}), c.kitDefault);
        EXPECT_EQ(visible({"inappStarterKit", "com.mana200", "is_action"}), c.standInAction);
        EXPECT_EQ(visible({"inappStarterKit", "com.mana200", "default"}), c.standInDefault);
    }
}

TEST_F(WidgetArrangeTest, TheStandInHostHasNoOfferRunning) {
    UiHost standIn;
    EXPECT_FALSE(standIn.isStarterKitOfferAvailable());
    EXPECT_EQ(standIn.findInAppStoreId("mana200"), "");
    EXPECT_FALSE(standIn.hasInAppBonus("inappStarterKit"));
}

}  // namespace
