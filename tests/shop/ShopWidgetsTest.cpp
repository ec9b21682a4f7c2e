// The goods' widgets headless: what they write into their labels, what they show and hide, where
// they place their parts, and the pack display.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>

#include "ShopTestSupport.h"
#include "foundation/EventNames.h"
#include "graphics/ScreenScaler.h"
#include "shop/BonusPackWidgets.h"
#include "shop/CommodityHint.h"
#include "shop/CommodityWidgets.h"
#include "ui/WidgetFromXml.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Label.h"

namespace {

using shoptest::GoodsWorld;

// A mana widget whose number is 10 design units per digit wide.
class MeasuredManaWidget : public ManaWidget {
  protected:
    // A fixed width per character makes the expected positions computable by hand and independent
    // of a font: "1234" measures 40 and "666" measures 30.
    float numberWidth(Label&, const std::string& number) const override {
        return 10.0f * static_cast<float>(number.size());
    }
};

// The goods are read from world and the device side from host, both supplied by the base fixture.
// The shop is opened before each test body, and the tests build their widgets from XML text or by
// hand.
class ShopWidgetsTest : public shoptest::GoodsFixture<> {
  protected:
    void SetUp() override { openShop(); }
    template <class T>
    std::unique_ptr<T> make(const std::string& xml) {
        return widgetFromXml<T>(xml, "screen.xml");
    }
    // Searches the widget's children by name and gives null when the child is absent or is not a
    // Label. The tests use the result directly, so the name asked for must exist in the XML they
    // wrote.
    static Label* label(Widget& widget, const char* name) { return dynamic_cast<Label*>(widget.findChild(name, true)); }
};

// The count is stored once and stays 1234 in all cases, while each case builds a new widget. The
// text shows 1234 even with unlimited mana; only the placement then measures "666" instead.
TEST_F(ShopWidgetsTest, TheManaWidgetWritesTheCountInItsColourAndPlacesIconAndGlow) {
    world.good("mana").add(1234, false);
    struct Case {
        const char* align;
        bool unlimited;
        float iconX;
        float glowX;
    };
    // The label at x 100, 200 wide; the icon 30 wide, the glow 40.
    const Case cases[] = {
        {"L", false, 70.0f, 300.0f - 20.0f - 20.0f},   // 4 digits: 40 wide, glow centre at 300 - 20
        {"R", false, 300.0f - 40.0f - 30.0f, 260.0f},
        {"C", false, 5.0f, 260.0f},
        {"R", true, 300.0f - 30.0f - 30.0f, 265.0f},  // placed as "666"
    };
    // The label spans 100 to 300. Left aligned, the icon ends where the label begins: 100 - 30 =
    // 70. Right aligned, it ends where the number begins: 300 - 40 - 30 = 230. Centred, it keeps
    // its own x of 5. The glow's centre lies half a number's width before the right edge, so 300 -
    // 20 less half its own width of 40 is 260; with "666" it is 300 - 15 - 20 = 265.
    for (const Case& c : cases) {
        // The enable flag is on in all cases, so the purchased flag alone decides whether the
        // placement uses the real count or "666".
        world.config.setBool("mana_unlimited_enable", true);
        world.config.setBool("mana_unlimited_purchased", c.unlimited);
        auto widget = std::make_unique<MeasuredManaWidget>();
        auto* value = new Label("value");
        // The children are allocated here and never deleted by the test, so each is marked as
        // owned and handed to the widget.
        value->setOwned(true);
        value->setRect(ofRectangle(100, 10, 200, 40));
        // The label's colour must be set before the refresh, because it reappears as the eight
        // lower-case hex digits of the colour tag around the count.
        value->setColor(0xFFFFFFFFu);
        // The align field is a plain char pointer, so it is wrapped in std::string to compare the
        // text and not the address.
        value->setTextAlign(std::string(c.align) == "L" ? 0x21 : std::string(c.align) == "R" ? 0x23 : 0x22);
        widget->addChild(value);
        auto* icon = new JImage();
        icon->setName("icon");
        icon->setOwned(true);
        icon->setRect(ofRectangle(5, 12, 30, 30));
        widget->addChild(icon);
        auto* glow = new JImage();
        glow->setName("glow");
        glow->setOwned(true);
        glow->setRect(ofRectangle(0, 0, 40, 40));
        widget->addChild(glow);
        widget->refresh();
        EXPECT_EQ(value->getText(), "{{color=ffffffff}}1234{{/color}}") << c.align;
        EXPECT_TRUE(value->isNoFormat());
        EXPECT_FLOAT_EQ(icon->getRect().x, c.iconX) << c.align << c.unlimited;
        EXPECT_FLOAT_EQ(glow->getRect().x, c.glowX) << c.align << c.unlimited;
    }
}

// After the single refresh the test only changes the good, so each new text proves that the widget
// reacts to the change itself. The colour given in the XML as FF00FF00 comes back in lower case
// inside the tag, and 40 less 15 leaves 25.
TEST_F(ShopWidgetsTest, TheManaWidgetFollowsEveryChangeOfMana) {
    auto widget = make<ManaWidget>(R"(<ManaWidget><Text name="value" color="FF00FF00" x="0" y="0" width="100" height="30"/></ManaWidget>)");
    ASSERT_NE(widget, nullptr);
    widget->refresh();
    EXPECT_EQ(widget->shownCount(), 0u);
    world.good("mana").add(40, true);
    EXPECT_EQ(widget->shownCount(), 40u);
    EXPECT_EQ(label(*widget, "value")->getText(), "{{color=ff00ff00}}40{{/color}}");
    world.good("mana").use(15);
    EXPECT_EQ(label(*widget, "value")->getText(), "{{color=ff00ff00}}25{{/color}}");
}

// The widget is bound to hint2 but must listen to changes of all goods, since a count can change
// in the configuration without an event of its own.
TEST_F(ShopWidgetsTest, AQuantityRewritesItsCountWhenAnyGoodChanges) {
    auto widget = make<CommodityQuantity>(
        R"(<CommodityQuantity commodity="hint2"><Text name="value" x="0" y="0" width="60" height="30"/></CommodityQuantity>)");
    ASSERT_NE(widget, nullptr);
    widget->refresh();
    EXPECT_EQ(label(*widget, "value")->getText(), "0");
    // The count is changed behind the good's back; the next change of another good shows it.
    world.config.setUInt("initgame_params_hint2", 7);
    // Adding a key says nothing about hint2, yet the widget reads the stored count of hint2 again
    // and shows 7.
    world.good("key").add(1, false);
    EXPECT_EQ(label(*widget, "value")->getText(), "7");
    // The use starts from the 7 stored in the configuration, not from the 0 seen at the beginning,
    // so 5 remain.
    world.good("hint2").use(2);
    EXPECT_EQ(label(*widget, "value")->getText(), "5");
}

// The timer must stay hidden until its own good is bought, ignore the same event for another good,
// start at the purchase and stop when the time is over.
TEST_F(ShopWidgetsTest, AFrameTimerShowsTheTimeLeftWhileItsFrameIsInForce) {
    auto widget = make<FrameItemTimer>(R"(<FrameItemTimer commodity="dotted" event="commodity_cgf_changed">
        <Text name="time" x="0" y="0" width="200" height="30"/></FrameItemTimer>)");
    ASSERT_NE(widget, nullptr);
    // The world and the host have separate clocks. They are made equal first, so that the steps
    // below count from the moment of purchase.
    host.now = world.now;
    widget->refresh();
    EXPECT_FALSE(widget->isRunning());
    EXPECT_FALSE(shown(*widget, "time"));
    world.good("gray").add(1, false);
    EXPECT_FALSE(widget->isRunning()) << "another good's change";
    world.good("dotted").add(1, false);
    EXPECT_TRUE(widget->isRunning());
    EXPECT_TRUE(shown(*widget, "time"));
    // The time left shows as the frame is bought, before any frame passed.
    const std::string hour = label(*widget, "time")->getText();
    EXPECT_FALSE(hour.empty());
    double dt = 16.0;
    // The text follows the host's clock and not the frame time: an update of 16 with an unchanged
    // clock leaves it as it was.
    widget->update(dt);
    EXPECT_EQ(label(*widget, "time")->getText(), hour);
    // Tests both sides of the limit: 3599 after the purchase the timer still runs with a new text,
    // and at exactly 3600 the next update stops and hides it.
    host.now += 3599;
    widget->update(dt);
    EXPECT_NE(label(*widget, "time")->getText(), hour);
    EXPECT_TRUE(widget->isRunning());
    host.now += 1;
    widget->update(dt);
    EXPECT_FALSE(widget->isRunning()) << "hidden at the frame after the expiry passed";
    EXPECT_FALSE(shown(*widget, "time"));

    // A good without a time limit never starts the timer, even when the change event is about that
    // very good.
    auto notTimed = make<FrameItemTimer>(R"(<FrameItemTimer commodity="hint1" event="commodity_cgf_changed">
        <Text name="time" x="0" y="0" width="200" height="30"/></FrameItemTimer>)");
    notTimed->refresh();
    world.good("hint1").add(1, false);
    EXPECT_FALSE(notTimed->isRunning());
}

// Each event raises the counter; on reaching num it grants qty and starts again from 0. With 2
// stored and num 3, one event grants 1. With qty 2 and num 2, four events grant twice, 4 in all. A
// num of 0 never grants and the counter just climbs to 5. A negative qty grants nothing, though
// the counter still restarts.
TEST_F(ShopWidgetsTest, ARewardCounterGrantsEveryNumEventsAndKeepsItsCount) {
    struct Case {
        int qty, num;
        uint32_t stored;
        int events;
        uint32_t granted;
        int counterAfter;
    };
    const Case cases[] = {{1, 3, 2, 1, 1, 0}, {1, 3, 0, 2, 0, 2}, {2, 2, 0, 4, 4, 0}, {1, 0, 0, 5, 0, 5},
                          {-3, 1, 0, 2, 0, 0}};
    for (const Case& c : cases) {
        // A new world for each case keeps granted keys and stored counters from leaking into the
        // next one. The host must be pointed at it before the widget is made. The widget is
        // declared later and so is destroyed before the world it uses.
        GoodsWorld w;
        w.load();
        host.goods = w.goods.get();
        host.config = &w.config;
        // The count kept from earlier is stored before the widget exists, so that the widget goes
        // on from it and does not begin at 0.
        w.config.setUInt("reward_key_e_test_count", c.stored);
        auto widget = make<RewardCommodity>(
            "<RewardCommodity commodity=\"key\" event=\"e_test\" qty=\"" + std::to_string(c.qty) + "\" num=\"" +
            std::to_string(c.num) + "\"/>");
        ASSERT_NE(widget, nullptr);
        // The configuration key joins the commodity and the event named in the XML, here "key" and
        // "e_test".
        EXPECT_EQ(widget->counterKey(), "reward_key_e_test_count");
        widget->refresh();
        for (int i = 0; i < c.events; ++i) EventDispatcher::instance()->sendEvent("e_test", nullptr, nullptr);
        EXPECT_EQ(w.good("key").count(), c.granted) << c.qty << "/" << c.num;
        EXPECT_EQ(widget->counter(), c.counterAfter) << c.qty << "/" << c.num;
        // The counter must be in the configuration after the events as well, not only in the
        // widget, or a later widget could not go on from it.
        EXPECT_EQ(w.config.getUInt("reward_key_e_test_count"), static_cast<uint32_t>(c.counterAfter));
    }
}

// All seven values differ, so a swapped or missing field would change the line. The order is fixed
// by the widget: version, revision, game type, short id, platform, store and device id, joined by
// slashes.
TEST_F(ShopWidgetsTest, TheProductLineJoinsTheSevenDeviceFields) {
    host.device = {{"getVersion", "2.1"}, {"getRevision", "r7"},     {"getGameType", "PAID"}, {"getShortGameID", "za"},
                   {"getPlatform", "LINUX"}, {"getStore", "direct"}, {"getUDID", "abc"}};
    auto widget = make<ProductID>(R"(<ProductID><Text name="value" x="0" y="0" width="400" height="30"/></ProductID>)");
    ASSERT_NE(widget, nullptr);
    widget->refresh();
    EXPECT_EQ(label(*widget, "value")->getText(), "2.1/r7/PAID/za/LINUX/direct/abc");
}

// Three alternative parts of one pack display. The names "mana" and "amount" occur in more than
// one of them, so a lookup has to start from the part it means. The small part has one slot for a
// good, the big part has two.
constexpr char kPackXml[] = R"(<BonusPackWidget>
  <Widget name="small">
    <Text name="mana" x="0" y="0" width="100" height="30"/>
    <CommodityWidget name="bonus"><Image name="img" x="0" y="0" width="40" height="40"/><Text name="amount" x="0" y="40" width="40" height="20"/></CommodityWidget>
  </Widget>
  <Widget name="big">
    <Text name="mana" x="0" y="0" width="100" height="30"/>
    <CommodityWidget name="bonus1"><Text name="amount" x="0" y="40" width="40" height="20"/></CommodityWidget>
    <CommodityWidget name="bonus2"><Text name="amount" x="0" y="40" width="40" height="20"/></CommodityWidget>
  </Widget>
  <Widget name="x2box"><Text name="x2mana" x="0" y="0" width="100" height="30"/></Widget>
</BonusPackWidget>)";

// A single item fits the small part, and two items need the big one. Mana alone is written as a
// signed amount, with no slot used. A pack with a text shows that text in place of the mana and
// hides its goods.
TEST_F(ShopWidgetsTest, APackShowsItsTextItsManaAndUpToTwoGoods) {
    struct Case {
        const char* label;
        const char* json;  // null: no pack
        bool hideWhenEmpty;
        bool container, small, big;
        std::string manaText;  // of the shown part
        const char* shownGood;  // the good of "bonus" / "bonus2"; null when hidden
        std::string shownAmount;
    };
    const Case cases[] = {
        {"one hint", R"({"name":"a","items":[{"name":"hint1","amount":2}]})", false, true, true, false, "", "hint1", "2"},
        {"mana and a hint", R"({"name":"b","items":[{"name":"mana","amount":100},{"name":"hint2","amount":1}]})", false,
         true, false, true, "+100", "hint2", "1"},
        {"mana alone", R"({"name":"c","items":[{"name":"mana","amount":25}]})", false, true, true, false, "+25", nullptr, ""},
        {"a text", R"({"name":"d","text":"A surprise","items":[{"name":"mana","amount":5},{"name":"key","amount":1}]})",
         false, true, false, true, "A surprise", nullptr, ""},
        {"no pack, hidden", nullptr, true, false, false, false, "", nullptr, ""},
        {"no pack", nullptr, false, true, true, false, "", nullptr, ""},
    };
    for (const Case& c : cases) {
        auto container = make<BonusPackWidget>(kPackXml);
        ASSERT_NE(container, nullptr);
        const BonusPack* pack = c.json != nullptr ? world.goods->addBonusPackFromJson(c.json) : nullptr;
        // Without a pack the flag decides: true hides the whole container, false leaves the small
        // part visible with an empty slot.
        container->showPack(pack, c.hideWhenEmpty);
        EXPECT_EQ(container->isVisible(), c.container) << c.label;
        if (!c.container) continue;
        Widget* small = container->findChild("small", true);
        Widget* big = container->findChild("big", true);
        EXPECT_EQ(small->isVisible(), c.small) << c.label;
        EXPECT_EQ(big->isVisible(), c.big) << c.label;
        // The lookups below begin at the shown part, as both parts have a child named "mana".
        Widget* part = c.small ? small : big;
        if (!c.manaText.empty()) EXPECT_EQ(label(*part, "mana")->getText(), c.manaText) << c.label;
        // In the big part the second slot is examined: with mana first and hint2 second, the hint
        // belongs in "bonus2".
        auto* bonus = findCommodityWidget(part, c.small ? "bonus" : "bonus2");
        ASSERT_NE(bonus, nullptr);
        if (c.shownGood == nullptr) {
            // Each row without a good meets one of these conditions: no pack, a pack with a text,
            // or the small part. A new row with a big part and no text would pass this check
            // unexamined.
            if (pack == nullptr || !pack->text.empty() || c.small) EXPECT_FALSE(bonus->isVisible()) << c.label;
            continue;
        }
        EXPECT_EQ(bonus->getCommodity(), world.goods->find(c.shownGood)) << c.label;
        EXPECT_EQ(label(*bonus, "amount")->getText(), c.shownAmount) << c.label;
    }

    auto container = make<BonusPackWidget>(kPackXml);
    // The amount is written as passed, so 200 gives "+200", and the two usual parts give way to
    // the x2 box.
    showDoubleMana(container.get(), true, 200);
    EXPECT_TRUE(container->isVisible());
    EXPECT_FALSE(shown(*container, "small"));
    EXPECT_FALSE(shown(*container, "big"));
    EXPECT_TRUE(shown(*container, "x2box"));
    EXPECT_EQ(label(*container, "x2mana")->getText(), "+200");
}

// An amount of -1 stands for an unknown quantity. Both readers must keep it as such, so that the
// display gives a question mark instead of a number.
TEST_F(ShopWidgetsTest, AnUnknownManaAmountShowsAQuestionMark) {
    // Read as the pack files and the configuration give it, in both forms.
    const std::pair<const char*, const char*> forms[] = {
        {"xml", R"(<BonusPack name="surprise"><Commodity name="mana" amount="-1"/></BonusPack>)"},
        {"json", R"({"name":"surprise","items":[{"name":"mana","amount":-1}]})"},
    };
    for (const auto& [form, text] : forms) {
        SCOPED_TRACE(form);
        BonusPack pack;
        if (std::string(form) == "xml") {
            TiXmlDocument document;
            document.Parse(text);
            // The element belongs to the document, which ends with this block, so the pack has to
            // be read completely here.
            pack.readXml(document.RootElement(), *world.goods);
        } else {
            pack.readJson(text, *world.goods);
        }
        auto container = make<BonusPackWidget>(kPackXml);
        fillBonusPackWidget(container.get(), &pack, true);
        EXPECT_TRUE(container->isVisible());
        ASSERT_TRUE(shown(*container, "small"));
        EXPECT_EQ(label(*container->findChild("small", true), "mana")->getText(), "?");
        EXPECT_FALSE(shown(*container->findChild("small", true), "bonus"));
        // An unknown amount grants nothing.
        const uint32_t before = world.good("mana").count();
        pack.grant(false);
        EXPECT_EQ(world.good("mana").count(), before);
    }
}

}  // namespace
