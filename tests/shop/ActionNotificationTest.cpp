/*
 * Drives the sale widget from the post of a sale to the press of a button, with a host that only
 * keeps the posted boxes. The fixture loads goods, store prices and a single dialog layout used
 * for both the shop and the bank box. A test posts through show(), which refreshes the kept box
 * and tells the widget it is on screen, then reads labels by name. press() sends the click and the
 * dialog's result back, and the outcome is checked in the goods' counts or in the commands a
 * recorder caught. Bank sales also need makeManager() called first.
 */
#include <gtest/gtest.h>

#include "foundation/CommandDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/ObjectFactory.h"
#include "screens/groups/GroupsScreenShared.h"
#include "shop/ActionNotification.h"
#include "shop/Commodity.h"
#include "shop/InAppManager.h"
#include "ShopTestSupport.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/widgets/Label.h"

namespace {

// The 6000 mana pack stands under two names: x2_mana3000 is the "what" of inapp4, mana3000_x2
// equals its store id. In the pack "three" the show_amount="0" of hint2 is what hides the quantity
// in the second slot.
const char kGoods[] = R"(<Commodities>
  <Commodity name="mana"/>
  <Commodity name="hint1" icon="shop/icons/hint1.png" icon_big="shop/icons/hint1_big.png" price="price_hint1" amount="3"/>
  <Commodity name="hint2" icon="shop/icons/hint2.png"/>
  <Commodity name="key" icon="shop/icons/key.png"/>
  <BonusPack name="mana200"><Commodity name="mana" amount="200"/></BonusPack>
  <BonusPack name="x2_mana3000"><Commodity name="mana" amount="6000"/></BonusPack>
  <BonusPack name="mana3000_x2"><Commodity name="mana" amount="6000"/></BonusPack>
  <BonusPack name="three"><Commodity name="hint1" amount="2"/><Commodity name="hint2" amount="4" show_amount="0"/>
    <Commodity name="key" amount="1"/></BonusPack>
</Commodities>)";

// Keeps the boxes it is asked to post, reads data files by their plain names.
class SaleHost : public shoptest::ShopHost {
  public:
    std::string getResourcePath(const std::string& name) const override { return name; }
    JMessageBox* fillMessageBox(JMessageBox* box, DialogDelegate* delegate, std::intptr_t tag, const std::string&,
                                const std::string& first, const std::string& second) override {
        // The button texts are joined with a slash, so one comparison such as
        // "ACTION_BUY/ACTION_LATER" checks both and their order.
        posted.push_back({box, delegate, tag, first + "/" + second});
        return box;
    }
    struct Posted {
        JMessageBox* box;
        DialogDelegate* delegate;
        std::intptr_t tag;
        std::string buttons;
    };
    std::vector<Posted> posted;
};

// Catches commands while it lives. It must go out of scope before the dispatcher is used by
// another test, so the destructor takes it out again.
class BuyRecorder : public CommandHandler {
  public:
    BuyRecorder() { CommandDispatcher::instance()->handlerSlot("") = this; }
    ~BuyRecorder() override { CommandDispatcher::instance()->removeHandler("", this); }
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override {
        // Only the first parameter is kept, which makes a purchase read as "buy_energy inapp4".
        commands.push_back(cmd + (params.empty() ? "" : " " + params[0]));
        return false;
    }
    std::vector<std::string> commands;
};

class ActionNotificationTest : public ::testing::Test {
  protected:
    ActionNotificationTest() {
        world.load(kGoods);
        store.prices = {{"mana200", "$1.99"}, {"mana3000_x2", "$19.99"}};
        host.goods = world.goods.get();
        host.config = &world.config;
        // The price attribute of hint1 names this config key, so the good costs 250 mana. The 1000
        // mana added next is enough for it.
        world.config.setUInt("price_hint1", 250);
        world.good("mana").add(1000, false);
        const std::string box = R"(<Dialog name="sale" width="640" height="440">
  <Widget name="icon"><Text name="qty"/></Widget>
  <Text name="price"/><Text name="discount"/><Text name="discount_shadow"/>
  <Text name="discount_percent"/><Text name="discount_percent_shadow"/>
  <Widget name="bag"/><Text name="mana"/>
  <Widget name="slot_0"><Text name="qty"/></Widget><Widget name="slot_1"><Text name="qty"/></Widget>
  <Text name="old_price"/><RectWidget name="line"/><Text name="new_price"/><Text name="new_price_shadow"/>
  <Button name="left"/><Button name="right"/><Button name="close"/>
</Dialog>)";
        host.files[ActionNotification::kShopLayout] = box;
        host.files[ActionNotification::kBankLayout] = box;
        host.files[ActionNotification::kPicturesFile] =
            "<InApp><inapp4><icon>shop/products/inapp4.png</icon></inapp4></InApp>";
    }
    // The body runs before the members are destroyed, so the global pointer is cleared while the
    // manager still exists.
    ~ActionNotificationTest() override { setCurrentInAppManager(nullptr); }

    // inapp1 is the plain pack that gives the base rate, inapp4 the product on sale with a bonus
    // pack. The manager becomes the current one only after setup() and update(), so the widget
    // meets it with its products read.
    void makeManager() {
        world.config.setString("inapp1", R"({"id":"mana200","what":"mana200"})");
        world.config.setString("inapp4", R"({"id":"mana3000_x2","what":"x2_mana3000","bonus":"three"})");
        InAppServices services;
        services.config = &world.config;
        services.store = &store;
        services.goods = world.goods.get();
        manager = std::make_unique<InAppManager>(std::move(services));
        manager->setup("purchases.xml");
        manager->update();
        setCurrentInAppManager(manager.get());
    }
    // Posts the sale and shows its box as the dialog queue does.
    JMessageBox* show(ActionNotification& widget, int kind, const std::string& name, const std::string& json) {
        // postSale must have posted a box before posted.back() is read below. EXPECT is used
        // because the ASSERT macros need a function that returns void.
        EXPECT_TRUE(widget.postSale(kind, name, json));
        JMessageBox* box = host.posted.back().box;
        box->refresh();
        widget.onDialogShow(box, host.posted.back().tag);
        return box;
    }
    // Searches the whole subtree. The layout has several labels called "qty", so a caller who
    // wants the one of a slot passes that slot as the root. "(none)" tells a missing label from
    // one without text.
    static std::string label(Widget* box, const char* name) {
        auto* found = dynamic_cast<Label*>(box->findChild(name, true));
        return found != nullptr ? found->getText() : "(none)";
    }
    // A missing widget counts as not visible, so a false result alone does not prove that the
    // widget is there and hidden.
    static bool visible(Widget* box, const char* name) {
        Widget* found = box->findChild(name, true);
        return found != nullptr && found->isVisible();
    }
    // The result code is 0 for every button, so the widget can learn which one was pressed only
    // from the box. The click therefore has to come before the result.
    static void press(ActionNotification& widget, JMessageBox* box, JButton* button) {
        box->buttonClicked(button);
        widget.onDialogResult(box, 0);
    }

    shoptest::GoodsWorld world;
    SaleHost host;
    shoptest::PricedStore store;
    // Declared last and so destroyed first, while the config, store and goods it points to are
    // still alive.
    std::unique_ptr<InAppManager> manager;
};

// A second call returns the first widget instead of adding another. When a widget with the same
// name already stands deeper in the tree, here a plain Widget below "inner", the call returns null
// and leaves both levels unchanged.
TEST_F(ActionNotificationTest, AScreenGetsOneWidgetAndNoneWhenItsLayoutHasOne) {
    Widget screen("screen");
    ActionNotification* made = ActionNotification::create(&screen);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(ActionNotification::create(&screen), made);
    EXPECT_EQ(screen.getChildren().size(), 1u);
    Widget loaded("loaded");
    auto* inner = new Widget("inner");
    inner->setOwned(true);
    loaded.addChild(inner);
    auto* fromLayout = new Widget(ActionNotification::kName);
    fromLayout->setOwned(true);
    inner->addChild(fromLayout);
    EXPECT_EQ(ActionNotification::create(&loaded), nullptr);
    EXPECT_EQ(inner->getChildren().size(), 1u);
    EXPECT_EQ(loaded.getChildren().size(), 1u);
}

TEST_F(ActionNotificationTest, TheElementScreensAddTheRegisteredWidgetOnce) {
    ObjectFactory::registerWidgets();
    Widget screen("groups");
    addActionNotification(&screen);
    addActionNotification(&screen);
    ASSERT_EQ(screen.getChildren().size(), 1u);
    // The search covers direct children only, so the widget has to hang on the screen itself. Both
    // of its boxes must exist as soon as it has been added.
    auto* made = dynamic_cast<ActionNotification*>(screen.findChild(ActionNotification::kName, false));
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->bankBox(), nullptr);
    EXPECT_NE(made->shopBox(), nullptr);
}

// 30 percent of 250 is 75, which leaves 175. The sign in the JSON makes no difference, and the
// percent label has its minus either way.
TEST_F(ActionNotificationTest, TheShopSaleShowsPriceDiscountAndPercentWhateverTheSign) {
    for (const char* json : {R"({"hint1":30})", R"({"hint1":-30})"}) {
        ActionNotification widget;
        JMessageBox* box = show(widget, 1, "hint1", json);
        EXPECT_EQ(host.posted.back().delegate, &widget);
        EXPECT_EQ(host.posted.back().buttons, "ACTION_BUY/ACTION_LATER");
        EXPECT_EQ(label(box, "price"), "250") << json;
        EXPECT_EQ(label(box, "discount"), "175") << json;
        EXPECT_EQ(label(box, "discount_shadow"), "175") << json;
        EXPECT_EQ(label(box, "discount_percent"), "-30%") << json;
        EXPECT_EQ(label(box, "qty"), "+3") << json;
        EXPECT_NE(box->findChild("icon", true)->findChild("img", false), nullptr) << "the good's picture";
    }
}

TEST_F(ActionNotificationTest, AcceptingTheShopSaleChargesTheShownPriceOnce) {
    struct Case {
        const char* label;
        bool left;
        uint32_t mana;
        uint32_t manaAfter;
        uint32_t hintsAdded;
    };
    // A purchase takes 175 of 1000 mana and leaves 825, and gives 3 hints because that is the
    // amount of hint1. With 100 mana the left button changes nothing, neither mana nor hints.
    const Case cases[] = {
        {"left buys at 175", true, 1000, 825, 3},
        {"another button buys nothing", false, 1000, 1000, 0},
        {"too little mana", true, 100, 100, 0},
    };
    for (const Case& c : cases) {
        Commodity& mana = world.good("mana");
        // The cases share one world, so the balance is emptied and filled again to start from an
        // exact number. Hints are compared by difference for the same reason.
        mana.use(mana.count());
        mana.add(c.mana, false);
        const uint32_t hints = world.good("hint1").count();
        ActionNotification widget;
        JMessageBox* box = show(widget, 1, "hint1", R"({"hint1":30})");
        press(widget, box, c.left ? box->getLeftButton() : box->getRightButton());
        EXPECT_EQ(mana.count(), c.manaAfter) << c.label;
        EXPECT_EQ(world.good("hint1").count() - hints, c.hintsAdded) << c.label;
    }
}

// The bonus pack holds three goods but the layout has two slots, so the key has no place of its
// own. The 6000 mana comes from the pack named in the product's "what", the new price from the
// store record of its id.
TEST_F(ActionNotificationTest, TheBankSaleShowsTwoBonusGoodsTheManaAndBothPrices) {
    makeManager();
    ActionNotification widget;
    JMessageBox* box = show(widget, 2, "inapp4", world.config.getString("inapp4"));
    EXPECT_TRUE(visible(box, "slot_0"));
    EXPECT_TRUE(visible(box, "slot_1"));
    EXPECT_EQ(label(box->findChild("slot_0", true), "qty"), "2");
    EXPECT_TRUE(visible(box->findChild("slot_0", true), "qty"));
    EXPECT_FALSE(visible(box->findChild("slot_1", true), "qty")) << "its amount is not shown";
    EXPECT_NE(box->findChild("slot_1", true)->findChild("img", false), nullptr);
    EXPECT_EQ(label(box, "mana"), "6000");
    EXPECT_NE(box->findChild("bag", true)->findChild("img", false), nullptr) << "the product's picture";
    EXPECT_EQ(label(box, "new_price"), "$19.99");
    EXPECT_EQ(label(box, "new_price_shadow"), "$19.99");
    EXPECT_NE(label(box, "old_price"), "---");
    EXPECT_TRUE(visible(box, "old_price"));
    EXPECT_TRUE(visible(box, "line"));

    BuyRecorder recorder;
    press(widget, box, box->getCloseButton());
    EXPECT_TRUE(recorder.commands.empty());
    // The sale is posted again because the first box was closed. The test goes on with the pointer
    // from the first show, so the widget has to keep that box for the next sale.
    show(widget, 2, "inapp4", world.config.getString("inapp4"));
    press(widget, box, box->getLeftButton());
    // The command carries the config key inapp4, not the store id mana3000_x2.
    EXPECT_EQ(recorder.commands, std::vector<std::string>{"buy_energy inapp4"});
}

// The id in this JSON has no store record, so no old price can be worked out. The placeholder
// stays in the label, and both the label and the line across it are hidden.
TEST_F(ActionNotificationTest, TheBankSaleWithoutTheStoreItemShowsNoOldPrice) {
    makeManager();
    ActionNotification widget;
    JMessageBox* box = show(widget, 2, "inapp4", R"({"id":"not_in_the_store","what":"x2_mana3000","bonus":"three"})");
    EXPECT_EQ(label(box, "old_price"), "---");
    EXPECT_FALSE(visible(box, "old_price"));
    EXPECT_FALSE(visible(box, "line"));
}

TEST_F(ActionNotificationTest, ScaledPriceIsTheBaseRateTimesThePackSizes) {
    makeManager();
    const InAppStoreRecord base{"mana200", "$1.99"};
    const InAppStoreRecord big{"mana3000_x2", "$19.99"};
    const InAppStoreRecord unknown{"nothing", "$1.00"};
    // $1.99 for 200 mana makes 6000 * 199 / 200 = 5970 hundredths for the big pack. The
    // multiplication has to come first, as 199 / 200 in integers is 0. A null record or one
    // without a pack gives 0.
    EXPECT_EQ(ActionNotification::scaledPrice(&base, &big), 6000 * 199 / 200);
    EXPECT_EQ(ActionNotification::scaledPrice(&base, &unknown), 0);
    EXPECT_EQ(ActionNotification::scaledPrice(nullptr, &big), 0);
    EXPECT_EQ(ActionNotification::scaledPrice(&base, nullptr), 0);
}

TEST_F(ActionNotificationTest, TheDiscountedPriceNeverWrapsBelowZero) {
    struct Case {
        uint32_t price;
        int32_t discount;
        uint32_t expected;
    };
    // The price that remains is cut to an integer, not the reduction: 99 * 50 / 100 gives 49,
    // while 99 - 49 would give 50. Reductions above 100 percent end at 0. INT32_MIN has no
    // positive counterpart in 32 bits, and 4000000000 * 99 does not fit in 32 bits, so both need
    // wider arithmetic.
    for (const Case& c : {Case{250, 30, 175}, Case{250, -30, 175}, Case{99, 50, 49}, Case{250, 100, 0},
                          Case{250, -250, 0}, Case{250, INT32_MIN, 0}, Case{4000000000u, 1, 3960000000u}})
        EXPECT_EQ(ActionNotification::discountedPrice(c.price, c.discount), c.expected) << c.price << " " << c.discount;
}

TEST_F(ActionNotificationTest, ShowActionMarksARequestUntilTheNextRefresh) {
    ActionNotification widget;
    widget.refresh();
    EventDispatcher::instance()->sendEvent(event_names::kEShowAction, nullptr, nullptr);
    EXPECT_TRUE(widget.isShowRequested());
    // The event only sets a mark, and the next refresh() takes it away, so whoever acts on it has
    // to look before then.
    widget.refresh();
    EXPECT_FALSE(widget.isShowRequested());
}

TEST_F(ActionNotificationTest, WithoutThePicturesFileTheWidgetHearsNoRequest) {
    // The file has to be gone before the widget is built and refreshed, as its presence decides
    // whether the widget listens at all.
    host.files.erase(ActionNotification::kPicturesFile);
    ActionNotification widget;
    widget.refresh();
    EventDispatcher::instance()->sendEvent(event_names::kEShowAction, nullptr, nullptr);
    EXPECT_FALSE(widget.isShowRequested());
    EXPECT_EQ(widget.productPicture("inapp4"), "");
}

}  // namespace
