// The shop screen headless: the mana read-out, the once-only discount announcement, the icon
// flights into the status bar, and the extra panel chosen by configuration.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "ShopTestSupport.h"
#include "foundation/EventNames.h"
#include "graphics/ScreenScaler.h"
#include "shop/LayoutShop.h"
#include "shop/PriceTag.h"
#include "ui/WidgetFromXml.h"
#include "ui/widgets/JImage.h"

namespace {

using shoptest::EventRecorder;

// "dotted", "gray" and "disable_repetitions" occur twice, as targets in the status bar and as
// cells in the row, so a lookup has to start from the right parent. "hint1" has a cell with an
// icon but no target in the bar.
const char kScreen[] = R"(<LayoutShop name="Shop" width="1366" height="768">
  <Text name="mana_amount_label" text="CAPTION" x="100" y="20" width="200" height="40"/>
  <PriceTag name="mana_amount_tag" x="0" y="20" width="120" height="40"/>
  <Widget name="status_bar" x="0" y="668" width="1366" height="100">
    <Image name="dotted" x="400" y="20" width="40" height="40"/>
    <Image name="gray" x="500" y="20" width="40" height="40"/>
    <Image name="disable_repetitions" x="600" y="20" width="40" height="40"/>
    <Image name="wah" x="0" y="0" width="80" height="60"/>
  </Widget>
  <Widget name="row" x="100" y="200" width="1200" height="300">
    <Widget name="dotted" x="0" y="0" width="200" height="300"><Image name="anim_icon" x="20" y="20" width="80" height="80"/></Widget>
    <Widget name="gray" x="300" y="0" width="200" height="300"><Image name="anim_icon" x="20" y="20" width="80" height="80"/></Widget>
    <Widget name="disable_repetitions" x="600" y="0" width="200" height="300"><Image name="anim_icon" x="20" y="20" width="80" height="80"/></Widget>
    <Widget name="hint1" x="900" y="0" width="200" height="300"><Image name="anim_icon" x="20" y="20" width="80" height="80"/></Widget>
  </Widget>
</LayoutShop>)";

// The screen is built from XML and refreshed before each test. From then on tests change goods or
// configuration, post events, and advance the animation with run(); nothing moves between those
// calls.
class LayoutShopTest : public shoptest::GoodsFixture<> {
  protected:
    void SetUp() override {
        openShop();
        screen = widgetFromXml<LayoutShop>(kScreen, "shop.xml");
        // A fatal failure in SetUp keeps the test body from running, so the tests may use the
        // screen without checking it again.
        ASSERT_NE(screen, nullptr);
        screen->refresh();
    }
    // Advances the screen in whole steps, in milliseconds. A total that is no multiple of the step
    // runs over: 70 with steps of 50 makes two updates, 100 in all.
    void run(double totalMs, double stepMs = 50.0) {
        for (double t = 0.0; t < totalMs; t += stepMs) {
            // A fresh copy for each update keeps the step length the same even if update() writes
            // to its argument.
            double dt = stepMs;
            screen->update(dt);
        }
    }
    // The event carries the address of this function's own parameter, so it must be handled before
    // post() returns. The tests rely on that too: they look at the flights right after the call,
    // with no update between.
    void fly(std::string name) {
        EventDispatcher::instance()->post(event_names::kEventShopItemAnim, nullptr, &name);
    }
    // Goes down level by level from the row, since a search by name through the whole screen could
    // meet the status bar's child of the same name. The item must be one of the row's four cells,
    // as the steps between are not checked for null.
    JImage* icon(const char* item) {
        return dynamic_cast<JImage*>(screen->findChild("row", false)->findChild(item, false)->findChild("anim_icon", false));
    }

    std::unique_ptr<LayoutShop> screen;
};

// One frame after each change is enough for the new amount. The position check by numbers: a
// caption box from 100 with width 200 has its centre at 200, a text 80 wide ends at 240, and 5
// more gives 245.
TEST_F(LayoutShopTest, TheReadOutFollowsTheManaEveryFrame) {
    ASSERT_NE(screen->manaTag(), nullptr);
    world.good("mana").add(345, false);
    run(16.0, 16.0);
    EXPECT_EQ(screen->manaTag()->getLabel().getText(), "345");
    world.good("mana").use(45);
    run(16.0, 16.0);
    EXPECT_EQ(screen->manaTag()->getLabel().getText(), "300");
    // The amount stands 5 units after the end of the caption's centred text.
    EXPECT_FLOAT_EQ(LayoutShop::amountX(ofRectangle(100, 0, 200, 40), 80.0f), 245.0f);
}

// The announced mark lives in the configuration, not in the screen, which is how it survives
// unloading and a new refresh. It is cleared by a refresh that finds no discounts, so the order
// here counts: empty the setting, refresh, and then set the next discounts.
TEST_F(LayoutShopTest, DiscountsAreAnnouncedOnceUntilTheyAreGone) {
    world.config.setString("price_shop_discounts", R"({"hint1": -30})");
    screen->refresh();
    std::string good = "hint1";
    for (int i = 0; i < 3; ++i) EventDispatcher::instance()->post(event_names::kEShopDiscount, nullptr, &good);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].message, "SHOP_DISCOUNTS_ANNOUNCE_MSG");
    EXPECT_EQ(host.boxes[0].first, "DISMISS");
    // An empty second caption means the box has a single button.
    EXPECT_EQ(host.boxes[0].second, "");
    EXPECT_TRUE(world.config.getBool("price_shop_discounts_announced"));

    // Leaving and coming back keeps it announced.
    screen->unloadResources();
    // This post falls while the screen is unloaded and the next one after it is back; neither may
    // add a box.
    EventDispatcher::instance()->post(event_names::kEShopDiscount, nullptr, &good);
    screen->refresh();
    EventDispatcher::instance()->post(event_names::kEShopDiscount, nullptr, &good);
    EXPECT_EQ(host.boxes.size(), 1u);

    // Once the discounts are gone, the next set is announced again.
    world.config.setString("price_shop_discounts", "");
    screen->refresh();
    EXPECT_FALSE(world.config.getBool("price_shop_discounts_announced"));
    world.config.setString("price_shop_discounts", R"({"hint1": -10})");
    EventDispatcher::instance()->post(event_names::kEShopDiscount, nullptr, &good);
    EXPECT_EQ(host.boxes.size(), 2u);
}

TEST_F(LayoutShopTest, ALeftScreenHearsNothing) {
    screen->unloadResources();
    fly("gray");
    EXPECT_TRUE(screen->flights().isFinished());
}

// Two requests for the same icon must queue. If the second began at once, it would take the icon's
// position in mid-flight as its start, and the icon would not end where it stood. Each flight is
// over within 1200 ms, and its "play_wah_anim" comes after the 500 ms move.
TEST_F(LayoutShopTest, FlightsRunOneAfterAnotherAndEndWhereTheyStarted) {
    EventRecorder wah({"play_wah_anim"});
    JImage* gray = icon("gray");
    const ofPoint start = gray->getPosition();
    const ofRectangle startRect = gray->getRect();
    fly("gray");
    fly("gray");
    ASSERT_FALSE(screen->flights().isFinished());
    // The flash is centred on the target.
    Widget* flash = screen->findChild("wah", true);
    // The target is 40 wide and the flash 80, so the flash starts 20 to the left of it, at 480.
    // Its height of 60 against 40 puts it 10 higher, at y 10.
    EXPECT_FLOAT_EQ(flash->getPosition().x, 500.0f + (40.0f - 80.0f) / 2.0f);
    EXPECT_FLOAT_EQ(flash->getPosition().y, 20.0f + (40.0f - 60.0f) / 2.0f);

    run(500.0);
    // At the end of the move the icon sits on the target, grown to its width.
    const ofPoint target = screen->findChild("status_bar", false)->findChild("gray", false)->pointToWidget(
        gray->getParent(), {0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(gray->getPosition().x, target.x, 2.0f);
    EXPECT_NEAR(gray->getPosition().y, target.y, 2.0f);
    EXPECT_EQ(wah.count("play_wah_anim"), 0u);
    // Brings the total to 1200 ms: the first flight has sent its event and the second has not. The
    // next 1200 ms cover the second flight.
    run(700.0);
    EXPECT_EQ(wah.count("play_wah_anim"), 1u);
    run(1200.0);
    EXPECT_EQ(wah.count("play_wah_anim"), 2u);
    EXPECT_TRUE(screen->flights().isFinished());
    EXPECT_NEAR(gray->getPosition().x, start.x, 0.5f);
    EXPECT_NEAR(gray->getPosition().y, start.y, 0.5f);
    EXPECT_NEAR(gray->getRect().width, startRect.width, 0.5f);
    // The icon returns to its place and size but ends fully transparent.
    EXPECT_FLOAT_EQ(gray->getAlpha(), 0.0f);
}

TEST_F(LayoutShopTest, OnlyTheRefusalBendsSidewaysAndOtherGoodsDoNotFly) {
    struct Case {
        const char* item;
        float bend;
    };
    // For "dotted" the target lies at 400, 688 on the screen and the icon's cell at 100, 200, so
    // the target is 300, 488 in the cell's coordinates. The middle point is already at the
    // target's x, plus the bend, but at half the height between start and target: 300, 254 from a
    // start at 20, 20.
    const Case cases[] = {{"dotted", 0.0f}, {"disable_repetitions", LayoutShop::kSideOffset}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        JImage* moving = icon(c.item);
        const ofPoint start = moving->getPosition();
        const ofPoint target = screen->findChild("status_bar", false)->findChild(c.item, false)->pointToWidget(
            moving->getParent(), {0.0f, 0.0f, 0.0f});
        fly(c.item);
        // Halfway through the move the icon passes the middle point.
        run(250.0);
        EXPECT_NEAR(moving->getPosition().x, target.x + c.bend, 3.0f);
        EXPECT_NEAR(moving->getPosition().y, (start.y + target.y) * 0.5f, 3.0f);
        // Lets the flight finish, so that the next row's icon does not wait in the queue behind
        // it.
        run(2000.0);
    }
    fly("hint1");
    EXPECT_TRUE(screen->flights().isFinished());
}

TEST_F(LayoutShopTest, TheExtraPanelFollowsTheConfiguration) {
    const char xml[] = R"(<AdditionalControll name="extra" width="400" height="200">
  <Widget name="add_bonuspack" width="400" height="200"/>
  <Widget name="add_bonuspack_rm" width="400" height="200"/>
  <Widget name="add_pentagram_rm" width="400" height="200"/>
</AdditionalControll>)";
    struct Case {
        const char* value;
        const char* visible;
    };
    // The unset row has to come first, because a value written by one row stays for the next.
    // "add_pentagram_rm" shows the "add_bonuspack_rm" panel and not the child of its own name, and
    // an unknown value hides all three.
    const Case cases[] = {
        {nullptr, "add_bonuspack"},
        {"add_pentagram_rm", "add_bonuspack_rm"},
        {"add_bonuspack_rm", "add_bonuspack_rm"},
        {"no_such_panel", ""},
    };
    world.config.setDefaultString("social_net_additional_commodity", "add_bonuspack");
    EventRecorder changed({event_names::kEventScrollviewContentChanged});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "unset");
        if (c.value != nullptr) world.config.setString("social_net_additional_commodity", c.value);
        auto panel = widgetFromXml<AdditionalControll>(xml, "shop.xml");
        panel->refresh();
        for (const char* name : {"add_bonuspack", "add_bonuspack_rm", "add_pentagram_rm"})
            EXPECT_EQ(panel->findChild(name, false)->isVisible(), std::string(name) == c.visible) << name;
    }
    // One event for each refreshed panel, including the one that ends up with nothing visible.
    EXPECT_EQ(changed.count(event_names::kEventScrollviewContentChanged), 4u);
}

}  // namespace
