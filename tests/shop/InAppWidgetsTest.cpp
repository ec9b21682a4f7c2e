// The offer tiles and the starter-kit widgets headless: prices, old price, sale, bought marker,
// confirmation and countdowns.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

#include "ShopTestSupport.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/JsonDocument.h"
#include "graphics/ScreenScaler.h"
#include "shop/InAppManager.h"
#include "shop/InAppWidgets.h"
#include "ui/WidgetFromXml.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/Label.h"

namespace {

using shoptest::PricedStore;
using shoptest::SentCommands;

// The same name serves twice when the confirmation command is built, as its first and as its last
// argument.
constexpr char kConfirmName[] = "msg_box_buy_inapp";

// The amounts matter to the sale test: 1000 units against 200 is what makes the two prices
// comparable per unit. The packs "kit" and "kitbonus" are the ones the starter kit's product entry
// names in SetUp.
const char kPacks[] = R"(<Commodities>
  <Commodity name="mana" icon="shop/icons/mana.png"/>
  <Commodity name="hint1" icon="shop/icons/hint1.png"/>
  <BonusPack name="mana200"><Commodity name="mana" amount="200"/></BonusPack>
  <BonusPack name="mana1000"><Commodity name="mana" amount="1000"/></BonusPack>
  <BonusPack name="kit"><Commodity name="mana" amount="300"/></BonusPack>
  <BonusPack name="kitbonus"><Commodity name="hint1" amount="3"/></BonusPack>
</Commodities>)";

// The "%s" is filled by tile() with a product key, so the tile's name selects its entry in the
// configuration. "buy_btn" and "bought_btn" cover the same rectangle, which is why the tests
// expect one of them to be hidden whenever the other shows.
const char kTileXml[] = R"(<InAppWidget name="%s" width="300" height="200">
  <Text name="price" x="0" y="0" width="100" height="20"/>
  <Text name="old_price" x="0" y="20" width="100" height="20"/>
  <Widget name="cross_out" x="0" y="20" width="100" height="2"/>
  <Text name="manna" x="0" y="40" width="100" height="20"/>
  <Widget name="stars" x="200" y="0" width="50" height="50"><Text name="text_star" x="0" y="0" width="50" height="50"/></Widget>
  <InappTimer name="timer" x="0" y="60" width="100" height="20"><Text name="time" x="0" y="0" width="100" height="20"/></InappTimer>
  <Button name="buy_btn" x="0" y="150" width="100" height="40"/>
  <Widget name="bought_btn" x="0" y="150" width="100" height="40"/>
</InAppWidget>)";

// Each test sets prices, connection and configuration first, then calls startManager(), and then
// builds its widgets from XML. The widgets get no manager handed to them, so the one to use has to
// be registered as the current one beforehand. Time comes from host.now, which a test moves by
// hand.
class InAppWidgetsTest : public shoptest::GoodsFixture<> {
  protected:
    void SetUp() override {
        openShop(kPacks);
        world.config.setDefaultString("inapp1", "{ \"id\":\"mana200\", \"what\": \"mana200\" }");
        world.config.setDefaultString("inapp3", "{ \"id\":\"mana1000\", \"what\": \"mana1000\" }");
        world.config.setDefaultString("inappStarterKit", "{ \"id\":\"inappStarterKit\", \"what\": \"kit\", \"bonus\": \"kitbonus\" }");
        world.config.setDefaultUInt("social_net_starter_kit_timeout", 172800);
    }
    // The manager is a fixture member and is destroyed after TearDown, so the global pointer is
    // cleared while the manager still exists.
    void TearDown() override { setCurrentInAppManager(nullptr); }
    // May be called several times in one test: each call replaces the manager, so prices or
    // configuration changed since the last call are met by a fresh one.
    void startManager() {
        InAppServices services;
        services.config = &world.config;
        services.store = &store;
        services.goods = world.goods.get();
        // The lambda reads host.now at each call instead of copying it, so a later change of
        // host.now reaches a manager that is already running.
        services.clock = [this] { return host.now; };
        manager = std::make_unique<InAppManager>(services);
        manager->setup("purchases.xml");
        manager->update();
        // Registration comes last, after setup() and update(), so a tile built next meets a
        // manager that has loaded its packs and been updated once.
        setCurrentInAppManager(manager.get());
    }
    // Returns a tile that is already refreshed, so its texts and visibility can be read at once.
    // The replaced length 2 is that of "%s"; the key "inapp3" gives name="inapp3".
    std::unique_ptr<InAppWidget> tile(const std::string& key) {
        std::string xml = kTileXml;
        xml.replace(xml.find("%s"), 2, key);
        auto widget = widgetFromXml<InAppWidget>(xml, "bank.xml");
        widget->refresh();
        return widget;
    }

    PricedStore store;
    std::unique_ptr<InAppManager> manager;
};

TEST_F(InAppWidgetsTest, TilesShowPriceOldPriceSaleAndTheBoughtMarker) {
    struct Case {
        const char* name;
        const char* key;
        bool pricesKnown;
        bool unlimitedOwned;
        const char* price;
        bool oldPrice;
        bool badge;
        const char* mana;
        bool buy;
        bool listed = true;  // the store lists the tile's product
    };
    // An empty price list and a list without this product are different cases. With no prices at
    // all the tile shows "---"; when other prices are there but its own is missing, the text is
    // empty. The badge column counts only together with known prices, so the "prices not ready"
    // row expects no badge.
    const Case cases[] = {
        {"the base product", "inapp1", true, false, "$1.99", false, false, "200", true},
        {"cheaper per unit", "inapp3", true, false, "$7.99", true, true, "1000", true},
        {"prices not ready", "inapp3", false, false, "---", false, true, "1000", true},
        {"unlimited owned", "inapp1", true, true, "$1.99", false, false, "200", false},
        {"a key without a product", "inapp9", true, false, "---", false, false, "", true},
        {"a product the store does not list", "inapp3", true, false, "", false, false, "1000", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.pricesKnown) store.prices = {{"mana200", "$1.99"}, {"mana1000", "$7.99"}};
        else store.prices.clear();
        // Removing one entry after the list is filled leaves "mana200" in it, so the store still
        // counts as having prices and just this product is unlisted.
        if (!c.listed) store.prices.erase("mana1000");
        // The flag is written for every row, because the configuration outlives the row: without
        // this, the true of "unlimited owned" would carry over into the rows below it.
        world.config.setBool("mana_unlimited_purchased", c.unlimitedOwned);
        startManager();
        auto widget = tile(c.key);
        EXPECT_EQ(text(*widget, "price"), c.price);
        EXPECT_EQ(shown(*widget, "old_price"), c.oldPrice);
        EXPECT_EQ(shown(*widget, "cross_out"), c.oldPrice);
        // Without a sale the badge leaves the tile for good.
        EXPECT_EQ(widget->findChild("stars", true) != nullptr, c.badge && c.pricesKnown);
        EXPECT_EQ(text(*widget, "manna"), *c.mana ? std::string(c.mana) : std::string());
        EXPECT_EQ(shown(*widget, "buy_btn"), c.buy);
        EXPECT_EQ(shown(*widget, "bought_btn"), !c.buy);
        EXPECT_FALSE(shown(*widget, "timer"));
    }
}

// Offline no price comes: the tile says that prices need the connection and its button buys
// nothing; online, prices not yet come show "---" on a button that stays pressable.
TEST_F(InAppWidgetsTest, OfflineTheButtonSaysPricesNeedTheConnectionAndBuysNothing) {
    struct Case {
        const char* name;
        bool connected;
        bool pricesKnown;
        const char* price;
        bool enabled;
    };
    const Case cases[] = {
        {"offline", false, false, "BANK_PRICE_OFFLINE", false},
        {"online, prices on their way", true, false, "---", true},
        {"online with prices", true, true, "$1.99", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Connection and prices are set before the manager starts and the tile is refreshed, as
        // the price text and the button's state are read with no further update.
        store.connected = c.connected;
        if (c.pricesKnown) store.prices = {{"mana200", "$1.99"}};
        else store.prices.clear();
        startManager();
        auto widget = tile("inapp1");
        EXPECT_EQ(text(*widget, "price"), c.price);
        // The cast gives null both for a missing child and for one that is not a button, and the
        // assertion ends the test before the pointer is used.
        auto* buy = dynamic_cast<JButton*>(widget->findChild("buy_btn", true));
        ASSERT_NE(buy, nullptr);
        EXPECT_EQ(buy->isEnabled(), c.enabled);
    }
}

// 200 units at $1.99 cost $0.00995 each, so 1000 would cost $9.95 at the base rate. At $7.99 that
// saves about 19.7 percent, expected as 20. The extra price "base_sku" has no part in this until
// the base entry is rewritten to use it as its store id.
TEST_F(InAppWidgetsTest, TheSalePercentageComparesPricesFoundByStoreId) {
    store.prices = {{"mana200", "$1.99"}, {"mana1000", "$7.99"}, {"base_sku", "$1.99"}};
    startManager();
    JsonDocument product("{ \"id\":\"mana1000\", \"what\": \"mana1000\" }");
    EXPECT_EQ(InAppWidget::salePercent("inapp1", product, "mana1000", "mana"), 20);
    // The base itself is never cheaper than itself.
    JsonDocument base("{ \"id\":\"mana200\", \"what\": \"mana200\" }");
    EXPECT_EQ(InAppWidget::salePercent("inapp1", base, "mana200", "mana"), 0);
    // A base whose store id differs from its pack's name is still found.
    world.config.setString("inapp1", "{ \"id\":\"base_sku\", \"what\": \"mana200\" }");
    startManager();
    EXPECT_EQ(InAppWidget::salePercent("inapp1", product, "mana1000", "mana"), 20);
    // No pack is called "nothing", so there is no amount to compare per unit, and the result is 0
    // even though the store has a price for the id.
    JsonDocument noPack("{ \"id\":\"mana1000\", \"what\": \"nothing\" }");
    EXPECT_EQ(InAppWidget::salePercent("inapp1", noPack, "mana1000", "mana"), 0);
}

TEST_F(InAppWidgetsTest, PricesAreWrittenShort) {
    // Zero cents are dropped after a comma as well as after a point, but only when the fraction is
    // exactly two zeros: "$2.00" becomes "$2", while "$1.005" keeps its digits although it
    // contains ".00". A fraction such as ",99" stays, and so does the currency sign behind it.
    const std::pair<const char*, const char*> cases[] = {
        {"99 RUB", "99p."},   {"75 \xd1\x80\xd1\x83\xd0\xb1.", "75 p."}, {"$0,00", "$0"},
        {"$1.005", "$1.005"}, {"$2.00", "$2"},                          {"4,99 \xe2\x82\xac", "4,99 \xe2\x82\xac"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(InAppWidget::shortPrice(in), out) << in;
}

// The command to send comes from the confirmation's own arguments, not from the tile that handles
// it: the tile here is "inapp1", yet the purchase sent is for "inapp2". The single-quoted pairs
// are joined into one JSON object with double quotes and held as the pending command until the box
// is answered.
TEST_F(InAppWidgetsTest, TheConfirmationSendsThePurchaseOnlyOnItsFirstButton) {
    store.prices = {{"mana200", "$1.99"}};
    startManager();
    SentCommands commands;
    auto widget = tile("inapp1");
    // Refusing comes first and buying second. The one entry expected after the loop therefore
    // proves both that the right button sent nothing and that a refusal does not block the next
    // confirmation.
    for (int button : {JMessageBox::kRight, JMessageBox::kLeft}) {
        Command ask(kConfirmName, {"BUY_TEXT", "'cmd_buy':'buy_energy'", "'param_buy':'inapp2'"}, kConfirmName);
        ASSERT_TRUE(CommandDispatcher::instance()->send(ask));
        EXPECT_EQ(widget->pendingCommand(), "{\"cmd_buy\":\"buy_energy\",\"param_buy\":\"inapp2\"}");
        ASSERT_FALSE(host.boxes.empty());
        // The boxes are not cleared between the two passes, so the newest one is read from the end
        // of the list.
        EXPECT_EQ(host.boxes.back().message, "BUY_TEXT");
        EXPECT_EQ(host.boxes.back().first, "SHOP_SCR_BUY");
        EXPECT_EQ(host.boxes.back().second, "DISMISS");
        host.answer(button);
    }
    EXPECT_EQ(commands.sent, std::vector<std::string>{"buy_energy|inapp2|"});
    EXPECT_FALSE(widget->handleCommand("other", {}));
}

TEST_F(InAppWidgetsTest, CountdownsShowWhileTheirTimeRuns) {
    startManager();
    auto timer = widgetFromXml<InappTimer>(R"(<InappTimer name="timer" width="100" height="20">
  <Text name="time" width="100" height="20"/></InappTimer>)",
                                           "bank.xml");
    timer->refresh();
    double dt = 0.016;
    timer->update(dt);
    EXPECT_FALSE(timer->isVisible());
    // The countdown follows host.now and not the dt passed in. With the end 90 seconds ahead it
    // reads 90, one second later 89, and after another 100 seconds the end lies 11 seconds back
    // and the timer hides.
    timer->endTime = host.now + 90;
    timer->showIfActive();
    timer->update(dt);
    EXPECT_TRUE(timer->isVisible());
    EXPECT_EQ(timer->remaining, 90);
    const std::string first = text(*timer, "time");
    EXPECT_FALSE(first.empty());
    host.now += 1;
    timer->update(dt);
    EXPECT_EQ(timer->remaining, 89);
    // Just the change of the text is checked, so the format of the time may change without
    // breaking the test.
    EXPECT_NE(text(*timer, "time"), first);
    host.now += 100;
    timer->update(dt);
    EXPECT_FALSE(timer->isVisible());

    // The starter kit's countdown runs inside its window (a clock set back counts as inside) and
    // stops once the kit is bought.
    world.config.setUInt("notify_first_run_time", static_cast<uint32_t>(std::time(nullptr)) + 1000);
    auto kitTimer = widgetFromXml<StarterKitTimer>(R"(<StarterKitTimer name="kit_timer" width="100" height="20">
  <Text name="time" width="100" height="20"/></StarterKitTimer>)",
                                                   "bank.xml");
    kitTimer->refresh();
    EXPECT_TRUE(kitTimer->running());
    kitTimer->update(dt);
    EXPECT_TRUE(shown(*kitTimer, "time"));
    // The timer is not refreshed after the flag changes; the next update() alone has to notice the
    // purchase and hide the time.
    world.config.setBool("social_net_starter_kit_bought", true);
    kitTimer->update(dt);
    EXPECT_FALSE(kitTimer->running());
    EXPECT_FALSE(shown(*kitTimer, "time"));
}

TEST_F(InAppWidgetsTest, TheStarterKitTileShowsOnlyInItsWindow) {
    struct Case {
        const char* name;
        int64_t sinceFirstRun;
        bool bought;
        bool kit;
    };
    // The window is 172800 seconds long, so 172801 is one second past it. The last row sits well
    // inside the window at 100 seconds, which leaves the purchase as the sole reason for hiding
    // the kit.
    const Case cases[] = {{"inside", 100, false, true}, {"after the window", 172801, false, false}, {"bought", 100, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.config.setUInt("notify_first_run_time", static_cast<uint32_t>(host.now - c.sinceFirstRun));
        world.config.setBool("social_net_starter_kit_bought", c.bought);
        startManager();
        // The two children stand side by side but act as alternatives: "inapp2" takes over
        // whenever the kit is not offered, so each row checks both.
        auto control = widgetFromXml<StarterKitControl>(R"(<ShowStarterKit name="kit" width="600" height="200">
  <Widget name="inappStarterKit" width="300" height="200"/>
  <Widget name="inapp2" x="300" width="300" height="200"/></ShowStarterKit>)",
                                                        "bank.xml");
        control->refresh();
        EXPECT_EQ(shown(*control, "inappStarterKit"), c.kit);
        EXPECT_EQ(shown(*control, "inapp2"), !c.kit);
    }
}

}  // namespace
