// The mini shop headless: requests by event, the boxes and their answers, the price of a quantity,
// refused requests and the slot machine's money event.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ShopTestSupport.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "graphics/ScreenScaler.h"
#include "shop/MiniShop.h"
#include "ui/WidgetFromXml.h"
#include "ui/layouts/Layout.h"

namespace {

using shoptest::SentCommands;
using shoptest::ShopHost;

// A good's price attribute names a configuration value, and its amount is how many units that
// price buys: "hint1" costs 100 for 3. The "key" has no amount, so it can be sold at its price but
// not by quantity.
const char kGoods[] = R"(<Commodities>
  <Commodity name="mana" amount="100"/>
  <Commodity name="hint1" long_desc="L_HINT1" price="price_hint1" amount="3"/>
  <Commodity name="luck" long_desc="L_LUCK" price="price_luck" amount="2"/>
  <Commodity name="key" long_desc="L_KEY" price="price_key"/>
</Commodities>)";

// Lets a test choose which screen counts as the current one. The pointer is not owned and starts
// as null, meaning no screen.
class ScreenHost : public ShopHost {
  public:
    Layout* getCurrentLayout() const override { return current; }
    Layout* current = nullptr;
};

// Keeps the money events' JSON.
class MoneyEvents : public EventListener {
  public:
    // The listener registers itself by address, so the destructor has to remove it before the
    // object goes away.
    MoneyEvents() { EventDispatcher::instance()->addListener(event_names::kESmChangedMoney, this); }
    ~MoneyEvents() override { EventDispatcher::instance()->removeListenerFromAll(this); }
    bool onEvent(Event* event) override {
        auto* json = dynamic_cast<JEvent*>(event);
        // Stores the text and not the event, so the content can be read after the event is gone.
        // An event without a document still leaves an entry, which keeps the count right.
        seen.push_back(json != nullptr && json->document() != nullptr ? json->document()->toString() : "(plain)");
        return false;
    }
    std::vector<std::string> seen;
};

// The shop has no method called for a purchase: a test dispatches an event whose name matches the
// XML attribute, finds the resulting box in host.boxes and answers it. Goods and mana change only
// after that answer.
class MiniShopTest : public shoptest::GoodsFixture<ScreenHost> {
  protected:
    void SetUp() override {
        openShop(kGoods);
        world.config.setDefaultUInt("price_hint1", 100);
        world.config.setDefaultUInt("price_luck", 40);
        world.config.setDefaultUInt("price_key", 25);
        shop = widgetFromXml<MiniShop>(R"(<MiniShop name="mini" event="e_buy_request"/>)", "screen.xml");
        shop->refresh();
    }
    // The event lives on the stack, so it is handled completely before this returns, and the box
    // can be checked on the next line.
    void request(const std::string& json) {
        JEvent event("e_buy_request", json);
        EventDispatcher::instance()->dispatch(&event);
    }

    std::unique_ptr<MiniShop> shop;
};

TEST_F(MiniShopTest, ARequestAsksWithThePriceAndBuysOnConfirmation) {
    struct Case {
        const char* name;
        const char* request;
        uint32_t mana;
        const char* message;
        const char* price;
        uint32_t manaAfter;
        uint32_t granted;
    };
    // A quantity is priced from the good's own 100 for 3 and rounded down: 2 units cost 200 / 3,
    // so 66, and 100 mana leaves 34. A quantity of 2.9 is cut to 2 before pricing. With -5 the
    // request falls back to the good's own amount, 3 for 100.
    const Case cases[] = {
        {"the good's own amount", R"({"commodity":"hint1"})", 100, "L_HINT1", "100", 0, 3},
        {"a quantity priced per unit", R"({"commodity":"hint1","qty":2})", 100, "L_HINT1", "66", 34, 2},
        {"a fractional quantity", R"({"commodity":"hint1","qty":2.9,"msg":"ASK"})", 70, "ASK", "66", 4, 2},
        {"a negative quantity counts as none", R"({"commodity":"hint1","qty":-5})", 100, "L_HINT1", "100", 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Mana, stock and boxes all carry over from the row before, so each is reset here;
        // otherwise the counts after the purchase would add up across rows.
        setMana(c.mana);
        Commodity& hint = world.good("hint1");
        hint.use(hint.count());
        host.boxes.clear();
        request(c.request);
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].tag, MiniShop::kBuyTag);
        EXPECT_EQ(host.boxes[0].message, c.message);
        EXPECT_EQ(host.boxes[0].first, "SHOP_SCR_BUY");
        EXPECT_EQ(host.boxes[0].second, "MESSAGEBOX_CANCEL");
        EXPECT_EQ(host.boxes[0].box->getPriceText(), c.price);
        host.answer(JMessageBox::kLeft);
        EXPECT_EQ(world.good("mana").count(), c.manaAfter);
        EXPECT_EQ(hint.count(), c.granted);
        // The goods bought are counted as free ones as well, in full.
        EXPECT_EQ(hint.freeCount(), c.granted);
    }
}

// Mana of exactly 100 still leads to the purchase box, while 10 leads to the bank offer or,
// without in-app support, to a plain notice. The device property is changed between requests with
// the same shop, so it has to be looked up for each request.
TEST_F(MiniShopTest, CancelDoesNothingAndShortManaOffersTheBank) {
    SentCommands commands;
    setMana(100);
    request(R"({"commodity":"hint1"})");
    host.answer(JMessageBox::kRight);
    EXPECT_EQ(world.good("mana").count(), 100u);
    EXPECT_EQ(world.good("hint1").count(), 0u);

    setMana(10);
    host.device["hasInAppSupport"] = "true";
    request(R"({"commodity":"hint1"})");
    EXPECT_EQ(host.boxes.back().tag, MiniShop::kBankTag);
    EXPECT_EQ(host.boxes.back().message, "ENOUGH_MANA");
    EXPECT_EQ(host.boxes.back().first, "MESSAGEBOX_YES");
    EXPECT_EQ(host.boxes.back().second, "MESSAGEBOX_NO");
    host.answer(JMessageBox::kRight);
    EXPECT_TRUE(commands.sent.empty());
    // The refused offer is used up, so the request is repeated to get a new box for the positive
    // answer.
    request(R"({"commodity":"hint1"})");
    host.answer(JMessageBox::kLeft);
    EXPECT_EQ(commands.sent, (std::vector<std::string>{"show_bank|crossfade"}));

    host.device["hasInAppSupport"] = "false";
    request(R"({"commodity":"hint1"})");
    EXPECT_EQ(host.boxes.back().message, "SHOP_NO_MANA");
    EXPECT_EQ(host.boxes.back().second, "");
    host.answer(JMessageBox::kMiddle);
    // Still the one command from the accepted offer: closing the notice sends nothing.
    EXPECT_EQ(commands.sent.size(), 1u);
    EXPECT_EQ(world.good("mana").count(), 10u);
}

TEST_F(MiniShopTest, RequestsWithoutAGoodOrAPricePerUnitAreIgnored) {
    setMana(1000);
    const char* ignored[] = {
        "",                                  // an event without members
        R"({"qty":2})",                      // no good
        R"({"commodity":"nothing"})",        // not registered
        R"({"commodity":"key","qty":2})",    // an amount field of 0 cannot price a quantity
        R"(["hint1"])",                      // not an object
        R"({"commodity":)",                  // unreadable
    };
    // The boxes are never cleared in this loop, so a box opened by one request would also fail the
    // rows after it.
    for (const char* json : ignored) {
        request(json);
        EXPECT_TRUE(host.boxes.empty()) << json;
    }
    // An event of the right name without a JSON payload, and another event name.
    EventDispatcher::instance()->sendEvent("e_buy_request", nullptr, nullptr);
    JEvent other("e_other", R"({"commodity":"hint1"})");
    EventDispatcher::instance()->dispatch(&other);
    EXPECT_TRUE(host.boxes.empty());
    // The key without a quantity is bought at its price.
    request(R"({"commodity":"key"})");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].box->getPriceText(), "25");

    uint32_t cost = 7;
    // The arguments are the price, the amount that price buys, the quantity wanted and the result.
    // An amount of 0 or less is refused, as there is no price per unit to derive.
    EXPECT_FALSE(MiniShop::requestCost(100, 0, 2, cost));
    EXPECT_FALSE(MiniShop::requestCost(100, -3, 2, cost));
    // The exact cost, the square of the largest 32-bit value, fits in 64 bits but not in the
    // result, so it is capped at the maximum instead of wrapping round to a small price.
    ASSERT_TRUE(MiniShop::requestCost(UINT32_MAX, 1, UINT32_MAX, cost));
    EXPECT_EQ(cost, UINT32_MAX);
}

TEST_F(MiniShopTest, LuckOnTheSlotMachineReportsTheMoney) {
    MoneyEvents money;
    Layout slot;
    Layout other;
    slot.setRegistryName("SlotMachine");
    other.setRegistryName("Groups");
    struct Case {
        Layout* screen;
        const char* good;
        size_t events;
    };
    // The event needs both conditions, the good "luck" and the screen "SlotMachine"; each of the
    // other rows breaks one of them.
    const Case cases[] = {{&slot, "luck", 1}, {&other, "luck", 0}, {&slot, "hint1", 0}};
    for (const Case& c : cases) {
        // 1000 mana covers the dearest good here, so each request reaches the purchase box, and a
        // missing event cannot come from a purchase that failed.
        setMana(1000);
        money.seen.clear();
        host.current = c.screen;
        request(std::string(R"({"commodity":")") + c.good + "\"}");
        host.answer(JMessageBox::kLeft);
        EXPECT_EQ(money.seen.size(), c.events) << c.good << " on " << c.screen->getRegistryName();
    }
    // The rows above end with an empty list, so the purchase is repeated to read the event's
    // content: the amount is the price paid, 40, and the direction is given separately as "-".
    host.current = &slot;
    request(R"({"commodity":"luck"})");
    host.answer(JMessageBox::kLeft);
    ASSERT_EQ(money.seen.size(), 1u);
    JsonDocument sent(money.seen[0]);
    EXPECT_EQ(sent.find("money").asInt(), 40);
    EXPECT_EQ(sent.find("operation").asString(), "-");
}

}  // namespace
