// The shop's items headless: price and discount, the state buttons, buying, selling back, the way
// to the bank, the statistics text and the message left for an item.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ShopTestSupport.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/SimpleMessageQueue.h"
#include "graphics/ScreenScaler.h"
#include "online/StatisticsEventListener.h"
#include "online/StatisticsManager.h"
#include "shop/InAppManager.h"
#include "shop/ShopItem.h"
#include "ui/WidgetFromXml.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/Label.h"

namespace {

using shoptest::EventRecorder;
using shoptest::SentCommands;

// The price attribute holds the name of a setting, whose value SetUp() supplies, and not an
// amount. The amount attribute is what one purchase grants when the item gives no quantity: 3
// hints, or 24 hours of "dotted". Titles and descriptions are text keys and appear as such without
// a localization.
const char kGoods[] = R"(<Commodities>
  <Commodity name="mana" icon="shop/icons/mana.png" amount="100"/>
  <Commodity name="hint1" icon="hint1.png" title="T_HINT1" long_desc="L_HINT1" price="price_hint1" amount="3"/>
  <Commodity name="dotted" icon="shop/icons/dotted.png" long_desc="L_DOTTED" price="price_dotted" amount="24"/>
  <Commodity name="disable_repetitions" price="price_refusal"/>
  <Commodity name="luck" price="price_luck" amount="2"/>
</Commodities>)";

// An item with every child the item looks up.
std::string itemXml(const std::string& good, std::string extra = "") {
    // The default message is added just when the caller gives none. An attribute may appear once
    // in an XML element, so a test that passes its own message, even an empty one, must not get a
    // second.
    if (extra.find("buy_message") == std::string::npos) extra += R"( buy_message="BUY %s")";
    // The good serves as both the item's name and its commodity. The buttons buy, sell, timer and
    // disabled lie on the same spot, so the item has to show one of them and hide the rest.
    return R"(<ShopItem name=")" + good + R"(" commodity=")" + good + R"(" )" + extra +
           R"( width="200" height="300">
  <Button name="icon" x="10" y="10" width="64" height="64"/>
  <Image name="anim_icon" x="10" y="10" width="64" height="64"/>
  <Image name="glow" x="0" y="0" width="200" height="300"/>
  <Text name="title" x="0" y="80" width="200" height="20"/>
  <Text name="description" x="0" y="100" width="200" height="20"/>
  <Text name="qty" x="0" y="120" width="200" height="20"/>
  <Text name="price" x="0" y="140" width="200" height="20"/>
  <Widget name="discount" x="0" y="140" width="200" height="40">
    <Text name="d_price" x="0" y="0" width="100" height="20"/>
    <Text name="d_old_price" x="100" y="0" width="100" height="20"/>
  </Widget>
  <Button name="buy" x="0" y="200" width="200" height="40"/>
  <Button name="sell" x="0" y="200" width="200" height="40"/>
  <Button name="timer" x="0" y="200" width="200" height="40"/>
  <Button name="disabled" x="0" y="200" width="200" height="40"/>
</ShopItem>)";
}

// Offers a discount on a single good and 0 for the others. The value is a percentage and lowers
// the price when negative, like the entries in the configuration.
class Offers : public InAppOffers {
  public:
    int getShopDiscount(const std::string& good) override { return good == discounted ? discount : 0; }
    std::string discounted = "hint1";
    int discount = 0;
};

// Keeps the text of the last event of a name until stopped.
class LastEventText : public EventListener {
  public:
    explicit LastEventText(const std::string& name) { EventDispatcher::instance()->addListener(name, this); }
    ~LastEventText() override { stop(); }
    bool onEvent(Event* event) override {
        // The data is taken to be a std::string without a check, so this listener suits just those
        // events that carry one. The text is copied, as the event's data need not outlive the
        // call.
        text = *static_cast<const std::string*>(event->userData);
        return false;
    }
    // Called by a test once it has its text, so that later events cannot overwrite it, and again
    // by the destructor.
    void stop() { EventDispatcher::instance()->removeListenerFromAll(this); }
    std::string text;
};

// Gives the tests a loaded shop, default prices and a current InAppManager. The settings that a
// test changes have to be in place before it calls item(), which builds and refreshes in one step.
class ShopItemTest : public shoptest::GoodsFixture<> {
  protected:
    // The shop is opened first because the services take the goods' pointer from it. The manager
    // becomes the global one last, when its services are complete.
    void SetUp() override {
        openShop(kGoods);
        world.config.setDefaultUInt("price_hint1", 100);
        world.config.setDefaultUInt("price_dotted", 80);
        world.config.setDefaultUInt("price_refusal", 200);
        world.config.setDefaultUInt("price_luck", 60);
        InAppServices services;
        services.config = &world.config;
        services.goods = world.goods.get();
        services.offers = &offers;
        manager = std::make_unique<InAppManager>(services);
        setCurrentInAppManager(manager.get());
    }
    // Clears the global pointer while the manager still exists; the fixture's members are
    // destroyed after this.
    void TearDown() override { setCurrentInAppManager(nullptr); }

    // Building from XML alone is not enough: the refresh is what works out price, buttons and
    // texts and takes a message left for the item.
    std::unique_ptr<ShopItem> item(const std::string& good, const std::string& extra = "") {
        auto widget = widgetFromXml<ShopItem>(itemXml(good, extra), "shop.xml");
        widget->refresh();
        return widget;
    }
    // Searches all levels below the widget. The result is null when the child is missing or is not
    // a JButton.
    static JButton* button(Widget& widget, const char* name) {
        return dynamic_cast<JButton*>(widget.findChild(name, true));
    }
    // Presses a button of the item and answers the box it shows with its first button.
    void pressAndConfirm(ShopItem& shop, const char* name) {
        const size_t before = host.boxes.size();
        shop.buttonClicked(button(shop, name));
        // Exactly one new box is expected. The assertion leaves just this helper, so after a
        // failure the calling test goes on, but the answer is not given to a box that never came.
        ASSERT_EQ(host.boxes.size(), before + 1) << name;
        host.answer(JMessageBox::kLeft);
    }

    // Declared before the manager, whose services point to it, so it is destroyed after the
    // manager.
    Offers offers;
    std::unique_ptr<InAppManager> manager;
};

// The two percentages are not added: the one that lowers the price more wins. With -30 configured,
// an offer of -50 gives 50, while an offer of -10 leaves 70. Anything below -100 is held at -100,
// so the price ends at 0 instead of wrapping to a large unsigned value. Entries that are positive,
// of the wrong type or unreadable leave the price alone.
TEST_F(ShopItemTest, TheDiscountIsTheLargerReductionClampedAndNeverWraps) {
    struct Case {
        const char* name;
        const char* discounts;
        int offer;
        uint32_t price;
        // The price before the discount, or 0 when there is none; the item shows its second price
        // on the strength of it.
        uint32_t fullPrice;
    };
    // The two "just below" cases fix the rounding: 55 percent off 100 comes out a trifle under 45
    // in floating point and is cut to 44, and 56 percent likewise gives 43. A switch to exact
    // integer arithmetic would change these prices.
    const Case cases[] = {
        {"no discount", "", 0, 100, 0},
        {"configured", R"({"hint1": -30})", 0, 70, 100},
        {"just below 44", R"({"hint1": -56})", 0, 43, 100},
        {"just below 45", R"({"hint1": -55})", 0, 44, 100},
        {"the offer lowers more", R"({"hint1": -30})", -50, 50, 100},
        {"the configuration lowers more", R"({"hint1": -30})", -10, 70, 100},
        {"a positive value changes nothing", R"({"hint1": 12.9})", 0, 100, 0},
        {"a fraction is cut toward zero", R"({"hint1": -30.9})", 0, 70, 100},
        {"below -100 is free, not wrapped", R"({"hint1": -250})", 0, 0, 100},
        {"an offer below -100 too", "", -400, 0, 100},
        {"another good's entry", R"({"dotted": -30})", 0, 100, 0},
        {"a text value", R"({"hint1": "-30"})", 0, 100, 0},
        {"unreadable", R"({"hint1": )", 0, 100, 0},
        {"not an object", R"([-30])", 0, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.config.setString("price_shop_discounts", c.discounts);
        offers.discount = c.offer;
        auto shop = item("hint1");
        EXPECT_EQ(shop->price(), c.price);
        EXPECT_EQ(shop->fullPrice(), c.fullPrice);
    }
    // The largest 32-bit price must pass without overflow. Exact arithmetic gives 4252017622.05;
    // the expected value is one higher and matches 99 percent of 4294967296, cut to a whole
    // number.
    EXPECT_EQ(ShopItem::discountedPrice(4294967295u, -1), 4252017623u);
    // 25 less 30 percent is 17.5, and the half is dropped.
    EXPECT_EQ(ShopItem::discountedPrice(25, -30), 17u);
}

// A good in force decides the button before the mana does: these cases have no mana and still show
// "sell" or "timer", never "disabled". For a good not in force the price is the limit, and 100
// mana is enough for a price of 100 while 99 is not.
TEST_F(ShopItemTest, TheShownButtonFollowsTheGoodAndTheMana) {
    struct Case {
        const char* name;
        const char* good;
        uint32_t mana;
        bool unlimited;
        bool inForce;
        const char* shownButton;
        bool glow;
    };
    const Case cases[] = {
        {"enough mana", "hint1", 100, false, false, "buy", false},
        {"mana short", "hint1", 99, false, false, "disabled", false},
        {"unlimited mana", "hint1", 0, true, false, "buy", false},
        {"a frame in force", "dotted", 0, false, true, "sell", true},
        {"luck in force", "luck", 0, false, true, "timer", true},
        {"the refusal in force", "disable_repetitions", 0, false, true, "sell", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setMana(c.mana, 0);
        world.config.setBool("mana_unlimited_purchased", c.unlimited);
        Commodity& good = world.good(c.good);
        // Using up the whole stock first gives each case the same start, as the goods are shared
        // by all the cases of the test.
        good.use(good.count());
        // The refusal is a switch, held as a single unit; the other goods in force here are given
        // 24.
        if (c.inForce) good.add(std::string(c.good) == "disable_repetitions" ? 1 : 24, false);
        auto shop = item(c.good);
        // Checks the hidden buttons as well as the shown one, so two buttons on the same spot
        // would fail.
        for (const char* name : {"buy", "sell", "timer", "disabled"})
            EXPECT_EQ(shown(*shop, name), std::string(name) == c.shownButton) << name;
        EXPECT_EQ(shown(*shop, "glow"), c.glow);
    }
    // The buttons follow the mana every frame.
    setMana(100, 0);
    world.config.setBool("mana_unlimited_purchased", false);
    auto shop = item("hint1");
    EXPECT_TRUE(shown(*shop, "buy"));
    // Changed without a refresh, so the new button can come from update() alone.
    setMana(10, 0);
    double dt = 16.0;
    shop->update(dt);
    EXPECT_FALSE(shown(*shop, "buy"));
    EXPECT_TRUE(shown(*shop, "disabled"));
}

// The event is posted again on each update as long as the discount holds, not just when it starts.
// The purchase then charges the lowered price: 500 less 70 leaves 430.
TEST_F(ShopItemTest, ADiscountShowsBothPricesAndIsPostedOnEachUpdate) {
    world.config.setString("price_shop_discounts", R"({"hint1": -30})");
    setMana(500, 0);
    EventRecorder events({event_names::kEShopDiscount});
    auto shop = item("hint1");
    EXPECT_TRUE(shown(*shop, "discount"));
    EXPECT_FALSE(shown(*shop, "price"));
    EXPECT_EQ(text(*shop, "d_price"), "70");
    EXPECT_EQ(text(*shop, "d_old_price"), "100");
    // Building the item may post the event more than once, so the exact count starts from here.
    const size_t first = events.count(event_names::kEShopDiscount);
    EXPECT_GE(first, 1u);
    double dt = 16.0;
    shop->update(dt);
    shop->update(dt);
    EXPECT_EQ(events.count(event_names::kEShopDiscount), first + 2);

    pressAndConfirm(*shop, "buy");
    EXPECT_EQ(world.good("mana").count(), 430u);
    EXPECT_EQ(host.boxes.back().box->getPriceText(), "70");

    // Without a discount the plain price shows.
    world.config.setString("price_shop_discounts", "");
    // A new item is built because the changed setting is meant to be read at its creation.
    auto plain = item("hint1");
    EXPECT_FALSE(shown(*plain, "discount"));
    EXPECT_TRUE(shown(*plain, "price"));
    EXPECT_EQ(text(*plain, "price"), "100");
}

// The price of 50 is met from 30 free mana first and then 20 of the 100 bought, leaving 0 and 80.
// The statistics text reports the same split after the good's name.
TEST_F(ShopItemTest, ABuyingSpendsFreeManaFirstAndReportsIt) {
    setMana(30, 100);
    EventRecorder events({event_names::kEventShopItemClick, event_names::kEventShopItemBuy,
                          event_names::kEventShopItemBuyStatistic, event_names::kEventShopItemAnim});
    LastEventText statistic(event_names::kEventShopItemBuyStatistic);
    world.config.setDefaultUInt("price_hint1", 50);
    auto shop = item("hint1");
    // The item has no quantity of its own, so the purchase adds the 3 units of the goods data.
    const uint32_t hintsBefore = world.good("hint1").count();
    pressAndConfirm(*shop, "buy");
    statistic.stop();

    EXPECT_EQ(host.boxes.back().first, "MESSAGEBOX_YES");
    EXPECT_EQ(host.boxes.back().second, "MESSAGEBOX_NO");
    EXPECT_EQ(world.good("mana").freeCount(), 0u);
    EXPECT_EQ(world.good("mana").boughtCount(), 80u);
    EXPECT_EQ(world.good("hint1").count(), hintsBefore + 3);
    EXPECT_EQ(statistic.text, "hint1&free_mana=30&paid_mana=20&unlimited_mana=0");
    // The order of the events is part of what is checked: the click comes before the purchase, and
    // the animation after the statistics.
    std::vector<std::string> order;
    for (const auto& e : events.entries) order.push_back(e.name);
    EXPECT_EQ(order, (std::vector<std::string>{"event_shop_item_click", "event_shop_item_buy",
                                               "event_shop_item_buy_statistic", "event_shop_item_anim"}));
    // The blink runs on the icon and the particle sits above the item's widgets.
    EXPECT_FALSE(shop->effects().isFinished());
    // Stays false if there is no such child, so one check covers both its presence and its place
    // in the drawing order.
    bool particle = false;
    for (Widget* child : shop->getChildren())
        if (child->getName() == "buy_particle") particle = child->getZOrder() == 2010;
    EXPECT_TRUE(particle);
}

// With the unlimited setting the stock is neither needed nor touched: a purchase at 0 mana goes
// through, and the statistics mark it with unlimited_mana=1 and two zero amounts.
TEST_F(ShopItemTest, UnlimitedManaBuysForNothing) {
    setMana(0, 0);
    world.config.setBool("mana_unlimited_purchased", true);
    LastEventText statistic(event_names::kEventShopItemBuyStatistic);
    auto shop = item("hint1");
    pressAndConfirm(*shop, "buy");
    statistic.stop();
    EXPECT_EQ(world.good("mana").count(), 0u);
    EXPECT_EQ(statistic.text, "hint1&free_mana=0&paid_mana=0&unlimited_mana=1");
}

// The "disabled" button still answers a press. What its box then does is decided when the box is
// answered, not when it opens, so mana that arrives in between is spent on the good.
TEST_F(ShopItemTest, ShortManaLeadsToTheBankUnlessItArrivedMeanwhile) {
    SentCommands commands;
    setMana(40, 0);
    world.config.setDefaultUInt("price_hint1", 50);
    host.device["hasInAppSupport"] = "true";
    auto shop = item("hint1");
    ASSERT_TRUE(shown(*shop, "disabled"));
    pressAndConfirm(*shop, "disabled");
    EXPECT_EQ(host.boxes.back().message, "SHOP_NO_MANA");
    EXPECT_EQ(host.boxes.back().first, "MESSAGEBOX_MORE");
    EXPECT_EQ(host.boxes.back().second, "MESSAGEBOX_CANCEL");
    EXPECT_EQ(commands.sent, (std::vector<std::string>{"show_bank|crossfade"}));
    EXPECT_EQ(world.good("mana").count(), 40u);

    // Mana reached the price before the box was answered: the press buys.
    shop->buttonClicked(button(*shop, "disabled"));
    // The box was opened at 40 mana; now 50 meets the price exactly. The answer buys, leaving 0
    // mana, and no second bank command is sent.
    setMana(50, 0);
    host.answer(JMessageBox::kLeft);
    EXPECT_EQ(commands.sent.size(), 1u);
    EXPECT_EQ(world.good("mana").count(), 0u);

    // Without in-app support the box only cancels; its single button does nothing.
    host.device["hasInAppSupport"] = "false";
    setMana(0, 0);
    shop->buttonClicked(button(*shop, "disabled"));
    EXPECT_EQ(host.boxes.back().first, "MESSAGEBOX_CANCEL");
    EXPECT_EQ(host.boxes.back().second, "");
    host.answer(JMessageBox::kMiddle);
    EXPECT_EQ(commands.sent.size(), 1u);
}

// The refund is half the price, scaled by the time left for a timed good. The refusal costs 200
// and gives back 100, whatever quantity the item states. The frame costs 80 for 24 hours, so 12
// hours left are worth 40, and half of that is 20.
TEST_F(ShopItemTest, GoodsInForceAreSoldBackForTheirShare) {
    struct Case {
        const char* name;
        const char* good;
        const char* extra;
        uint32_t units;
        const char* refund;
        bool sold;
    };
    // The three frame cases reach the same 24 hours in different ways: a quantity of 0 and no
    // quantity at all both fall back to the amount in the goods data.
    const Case cases[] = {
        {"the refusal", "disable_repetitions", R"(sell_message="SELL")", 1, "100", true},
        {"the refusal with a quantity of 2", "disable_repetitions", R"(sell_message="SELL" qty="2")", 1, "100", true},
        {"a frame with 12 hours left", "dotted", R"(sell_message="SELL" qty="0")", 12, "20", true},
        {"a frame that one purchase gives 24 hours", "dotted", R"(sell_message="SELL" qty="24")", 12, "20", true},
        {"a frame of the data's 24 hours", "dotted", R"(sell_message="SELL")", 12, "20", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setMana(0, 0);
        Commodity& good = world.good(c.good);
        good.use(good.count());
        good.add(c.units, false);
        auto shop = item(c.good, c.extra);
        ASSERT_TRUE(shown(*shop, "sell"));
        pressAndConfirm(*shop, "sell");
        EXPECT_EQ(host.boxes.back().box->getPriceText(), c.refund);
        // The text shown on the box and the mana paid out have to agree, so both are checked
        // against the one refund string.
        EXPECT_EQ(world.good("mana").count(), c.sold ? std::stoul(c.refund) : 0u);
        // The refund is paid as free mana, so selling cannot raise the count of bought mana.
        EXPECT_EQ(world.good("mana").freeCount(), world.good("mana").count());
        EXPECT_EQ(good.count() == 0, c.sold);
    }
}

// Follows a purchase and a sale through the events into the queue of statistics. The queue is
// declared before the listener that holds its address, so it is destroyed after it.
TEST_F(ShopItemTest, ThePurchaseAndTheSaleReachTheStatisticsWithTheGoodsName) {
    StatisticsManager queue{StatisticsServices{}};
    StatisticsEventListener listener;
    listener.init(&queue);
    setMana(1000, 0);
    auto hints = item("hint1");
    pressAndConfirm(*hints, "buy");
    Commodity& frame = world.good("dotted");
    frame.use(frame.count());
    frame.add(12, false);
    auto frames = item("dotted", R"(sell_message="SELL")");
    pressAndConfirm(*frames, "sell");
    std::vector<std::string> records;
    for (const ofxHttpForm& form : queue.records()) {
        // Takes the event's name from between "&event=", 7 characters long, and "&amount=", 8
        // long. A form with "&event=STAT_SHOP_ITEM_BUY&amount=hint1" gives the record
        // "STAT_SHOP_ITEM_BUY hint1": the amount field carries the good's name here.
        const size_t event = form.action.find("&event=");
        const size_t end = form.action.find("&amount=", event);
        const std::string name = form.action.substr(event + 7, end - event - 7);
        const size_t next = form.action.find('&', end + 8);
        // The queue may hold other events as well, so those not about a purchase or a sale are
        // passed over. The value runs to the next "&", or to the end of the form when it is the
        // last field.
        if (name == "STAT_SHOP_ITEM_BUY" || name == "STAT_SHOP_ITEM_SOLD")
            records.push_back(name + " " + form.action.substr(end + 8, next == std::string::npos ? next : next - end - 8));
    }
    EXPECT_EQ(records, (std::vector<std::string>{"STAT_SHOP_ITEM_BUY hint1", "STAT_SHOP_ITEM_SOLD dotted"}));
}

// The item's own quantity replaces the 3 of the goods data, both in the text "+5" and in what the
// purchase adds. Just "%s" is filled in, with the good's title, so a stray "%n" in a message
// cannot act as a format directive.
TEST_F(ShopItemTest, QuantityTextsAndTheInformationBox) {
    setMana(1000, 0);
    auto five = item("hint1", R"(qty="5" buy_message="BUY %s, not %n")");
    EXPECT_EQ(text(*five, "qty"), "+5");
    // Without a localization the keys stand for the texts; "%n" is shown as written.
    EXPECT_EQ(five->buyMessage(), "BUY T_HINT1, not %n");
    const uint32_t before = world.good("hint1").count();
    pressAndConfirm(*five, "buy");
    EXPECT_EQ(world.good("hint1").count(), before + 5);

    // A frame without quantity grants its default amount.
    Commodity& dotted = world.good("dotted");
    dotted.use(dotted.count());
    auto frame = item("dotted", R"(qty="0")");
    // The icon opens the information box, whose first button buys, so the purchase works from here
    // too and not just from the buy button.
    pressAndConfirm(*frame, "icon");
    EXPECT_EQ(host.boxes.back().first, "SHOP_SCR_BUY");
    EXPECT_GT(dotted.count(), 0u);

    // The information box of a good in force offers the sale; of an owned one only dismisses.
    five->buttonClicked(button(*five, "icon"));
    EXPECT_EQ(host.boxes.back().message, "L_HINT1");
    EXPECT_EQ(host.boxes.back().first, "SHOP_SCR_BUY");
    EXPECT_EQ(host.boxes.back().box->getPriceText(), "100");
    auto luck = item("luck", R"(bought_message="OWNED")");
    // Added after the item was built, so the item learns of it through the update that follows.
    world.good("luck").add(2, false);
    double dt = 16.0;
    luck->update(dt);
    luck->buttonClicked(button(*luck, "icon"));
    EXPECT_EQ(host.boxes.back().message, "OWNED");
    EXPECT_EQ(host.boxes.back().first, "DISMISS");
    EXPECT_EQ(host.boxes.back().second, "");
    // The timer button leads to the same message as the icon of a good already owned.
    luck->buttonClicked(button(*luck, "timer"));
    EXPECT_EQ(host.boxes.back().message, "OWNED");
}

// The message waits under "shop_item_" and the item's name, and the refresh inside item() takes it
// and opens the box. A second refresh finds nothing, so the box does not open again each time the
// screen is refreshed.
TEST_F(ShopItemTest, AMessageLeftForTheItemOpensItsInformationOnce) {
    setMana(1000, 0);
    host.getMessageBoard().addMessage("shop_item_hint1", R"({"cmd":"show_icon"})");
    auto shop = item("hint1");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes.back().message, "L_HINT1");
    shop->refresh();
    EXPECT_EQ(host.boxes.size(), 1u);
    // An unknown good neither shows boxes nor takes its message.
    host.getMessageBoard().addMessage("shop_item_nothing", R"({"cmd":"show_icon"})");
    auto unknown = item("nothing", R"(buy_message="BUY")");
    unknown->buttonClicked(button(*unknown, "buy"));
    EXPECT_EQ(host.boxes.size(), 1u);
    EXPECT_TRUE(host.getMessageBoard().hasMessage("shop_item_nothing"));
    // The message was left untouched, so the test removes it itself and leaves the board empty.
    host.getMessageBoard().popMessage("shop_item_nothing");
}

// The click is reported before the message is looked at, so the event is posted even though no box
// follows.
TEST_F(ShopItemTest, AnEmptyBuyMessagePostsTheClickAndShowsNothing) {
    setMana(1000, 0);
    EventRecorder events({event_names::kEventShopItemClick});
    auto shop = item("hint1", R"(buy_message="")");
    shop->buttonClicked(button(*shop, "buy"));
    EXPECT_EQ(events.count(event_names::kEventShopItemClick), 1u);
    EXPECT_TRUE(host.boxes.empty());
}

}  // namespace
