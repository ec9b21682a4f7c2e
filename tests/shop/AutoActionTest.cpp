/*
 * Checks the follow-up sales: buying a product starts a timed action on the next mana product,
 * which then carries an extra pack named after its store id with "_auto" added. ActionsWorld joins
 * the purchase manager and the actions over one config, one set of goods, a clock that moves only
 * when a test sets it, and a map that stands for the save files. The manager reaches the actions
 * through the shop's offers, so a bonus can be followed from the purchase to the product. Saves
 * are read when the actions are built and written when they change or end.
 */
#include <gtest/gtest.h>

#include <thread>

#include "shop/AutoAction.h"
#include "shop/AutoOffers.h"
#include "shop/BonusPack.h"
#include "shop/InAppManager.h"
#include "ShopTestSupport.h"

namespace {

using shoptest::GoodsWorld;
using shoptest::PricedStore;

// An action looks for a pack named like the store id. The mana products have one, while the
// starter kit gives "gift" and has no pack under its own id, so no action can start on it.
const char kGoods[] = R"(<Commodities>
  <Commodity name="mana"/>
  <Commodity name="hint1"/>
  <BonusPack name="mana200"><Commodity name="mana" amount="200"/></BonusPack>
  <BonusPack name="mana450"><Commodity name="mana" amount="450"/></BonusPack>
  <BonusPack name="mana3000"><Commodity name="mana" amount="3000"/></BonusPack>
  <BonusPack name="mana_unlimited"><Commodity name="mana" amount="1"/></BonusPack>
  <BonusPack name="gift"><Commodity name="hint1" amount="2"/></BonusPack>
</Commodities>)";

// Products in the order of their keys: inapp1 mana200, inapp2 mana450, inapp3 the unlimited pack,
// inapp4 mana3000, inapp5 the starter kit; every one priced.
class ActionsWorld {
  public:
    // Each action runs 7200 s and adds 20 percent here. Tests that need other products, prices or
    // rules change them after this constructor and before make().
    ActionsWorld() {
        world.load(kGoods);
        Config& config = world.config;
        config.setBool("auto_action_enable", true);
        config.setUInt("auto_action_timeout", 7200);
        config.setUInt("auto_action_bonus_percent", 20);
        config.setString("inapp1", R"({"id":"mana200","what":"mana200"})");
        config.setString("inapp2", R"({"id":"mana450","what":"mana450"})");
        config.setString("inapp3", R"({"id":"mana_unlimited","what":"mana_unlimited"})");
        config.setString("inapp4", R"({"id":"mana3000","what":"mana3000"})");
        config.setString("inapp5", R"({"id":"inappStarterKit","what":"gift"})");
        for (const char* id : {"mana200", "mana450", "mana_unlimited", "mana3000", "inappStarterKit"})
            store.prices[id] = "$1.99";
    }
    // The manager gets the offers object before that object knows the actions. The actions are
    // handed to it later with setActions(), which breaks the circle between the two.
    void makeManager() {
        InAppServices services;
        services.config = &world.config;
        services.store = &store;
        services.goods = world.goods.get();
        services.offers = &offers;
        services.clock = [this] { return world.now; };
        manager = std::make_unique<InAppManager>(std::move(services));
        manager->setup("purchases.xml");
        manager->update();
    }
    void makeActions() {
        AutoActionServices services;
        services.config = &world.config;
        services.goods = world.goods.get();
        // Asked for at each call instead of stored, so the actions see whichever manager the world
        // holds at that moment.
        services.inApp = [this] { return manager.get(); };
        services.clock = [this] { return world.now; };
        services.readSave = [this](const std::string& path, std::string& text) {
            // Counts the attempts to read, so a test can prove that the save was not even opened.
            ++reads;
            return shoptest::readKeptSave(saves, path, text);
        };
        services.writeSave = [this](const std::string& path, const std::string& text) {
            return shoptest::keepSave(saves, path, text);
        };
        services.postChanged = [this] { ++changes; };
        actions = std::make_unique<AutoAction>(std::move(services));
        offers.setActions(actions.get());
    }
    void make() {
        makeManager();
        makeActions();
    }
    std::vector<std::string> ids() const {
        std::vector<std::string> out;
        for (const auto& action : actions->actions()) out.push_back(action->id);
        return out;
    }

    GoodsWorld world;
    PricedStore store;
    ShopOffers offers{nullptr, nullptr};
    // File path to text. Copying an entry into another world plays a restart of the program.
    std::map<std::string, std::string> saves;
    int reads = 0;
    int changes = 0;
    std::unique_ptr<InAppManager> manager;
    // Declared last and so destroyed first: its destructor still writes the save through the
    // lambdas above, which use the map of this object.
    std::unique_ptr<AutoAction> actions;
};

TEST(AutoActionTest, TheDefaultRuleGivesTheNextManaPackOfTheList) {
    struct Case {
        const char* label;
        std::string bought;
        std::string expected;
    };
    // The walk follows the order of the config keys. After mana450 it skips the unlimited pack and
    // reaches mana3000; after mana3000 only the starter kit is left, which is no mana pack. The
    // starter kit is an exception and begins the walk at the front, while an unknown id begins at
    // the end and finds nothing.
    const Case cases[] = {
        {"the next pack", "mana200", "mana450"},
        {"the unlimited pack is passed over", "mana450", "mana3000"},
        {"the last mana pack has none after it", "mana3000", ""},
        {"the starter kit starts at the first priced product", "inappStarterKit", "mana200"},
        {"an unknown id walks from the end", "unknown", ""},
        {"an empty id", "", ""},
    };
    for (const Case& c : cases) {
        ActionsWorld w;
        w.make();
        EXPECT_EQ(w.actions->actionProductFor(c.bought), c.expected) << c.label;
    }
}

TEST(AutoActionTest, TheWalkStopsAtAProductWithAnActionOrABonusOfItsOwn) {
    ActionsWorld w;
    // A bonus of its own makes mana450 end the walk. It is not skipped, otherwise the result would
    // be mana3000, which is free at this point.
    w.world.config.setString("inapp2", R"({"id":"mana450","what":"mana450","bonus":"gift"})");
    w.make();
    EXPECT_EQ(w.actions->actionProductFor("mana200"), "") << "a configured bonus";
    w.actions->startAction("mana3000");
    // The product after mana_unlimited is mana3000, which has just got an action, so the walk ends
    // there too.
    EXPECT_EQ(w.actions->actionProductFor("mana_unlimited"), "") << "an action already there";
}

TEST(AutoActionTest, UnpricedProductsArePassedOver) {
    ActionsWorld w;
    // Removed before make(), so the manager has no price for it. Unlike a product with a bonus,
    // one without a price does not end the walk, and mana3000 is found behind it.
    w.store.prices.erase("mana450");
    w.make();
    EXPECT_EQ(w.actions->actionProductFor("mana200"), "mana3000");
}

TEST(AutoActionTest, TheConfiguredTableDecidesAndAMalformedOneFallsBackToTheDefault) {
    struct Case {
        const char* label;
        std::string info;
        std::string expected;
    };
    // A usable table replaces the default rule completely: an id it lacks gets no action, though
    // the rule would have given mana450. Text that does not parse, an object without entries and
    // an array count as no table.
    const Case cases[] = {
        {"the table", R"({"mana200":"mana3000"})", "mana3000"},
        {"the table without the id", R"({"mana450":"mana3000"})", ""},
        {"malformed", "{not json", "mana450"},
        {"an empty object", "{}", "mana450"},
        {"an array", R"(["mana3000"])", "mana450"},
    };
    for (const Case& c : cases) {
        ActionsWorld w;
        w.world.config.setString("auto_action_info", c.info);
        w.make();
        EXPECT_EQ(w.actions->actionProductFor("mana200"), c.expected) << c.label;
    }
}

// Follows one purchase through all its results: the action with its config key and start time, the
// pack in the goods, one change notice, the save, and the bonus the manager reports.
TEST(AutoActionTest, APurchaseStartsAnActionWhosePackTheNextProductCarries) {
    ActionsWorld w;
    w.make();
    w.actions->onProductPurchased("mana200");
    ASSERT_EQ(w.ids(), std::vector<std::string>{"mana450"});
    const AutoAction::ActionData& action = *w.actions->actions().front();
    EXPECT_EQ(action.infoID, "inapp2");
    EXPECT_EQ(action.StartTime, w.world.now);
    const BonusPack* pack = w.world.goods->findBonusPack("mana450_auto");
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->getAmount("mana"), 90) << "20 percent of 450";
    EXPECT_EQ(w.changes, 1);
    EXPECT_NE(w.saves["auto_action.xml"].find("mana450"), std::string::npos);
    const InAppProduct* product = w.manager->findProductById("mana450");
    ASSERT_NE(product, nullptr);
    // The manager holds no pointer to the actions. It finds this bonus through the offers object,
    // with the end at start + 7200.
    const InAppManager::ProductBonus bonus = w.manager->getProductBonus(*product);
    EXPECT_EQ(bonus.pack, pack);
    EXPECT_EQ(bonus.endTime, w.world.now + 7200);
    EXPECT_EQ(w.actions->getActionTimeLeft(), 7200);
}

TEST(AutoActionTest, TheBonusIsTheIntegerPartOfThePercentage) {
    struct Case {
        uint32_t percent;
        const char* product;
        int amount;  // 0: no action
    };
    // 3000 * 20 / 100 gives 600 and 200 * 33 / 100 gives 66. With 0 percent there is nothing to
    // add, so no action starts.
    const Case cases[] = {{20, "mana3000", 600}, {33, "mana200", 66}, {0, "mana200", 0}};
    for (const Case& c : cases) {
        ActionsWorld w;
        w.world.config.setUInt("auto_action_bonus_percent", c.percent);
        w.make();
        w.actions->startAction(c.product);
        const BonusPack* pack = w.world.goods->findBonusPack(std::string(c.product) + "_auto");
        if (c.amount == 0) {
            EXPECT_TRUE(w.actions->actions().empty()) << c.percent;
            continue;
        }
        ASSERT_NE(pack, nullptr) << c.percent;
        EXPECT_EQ(pack->getAmount("mana"), c.amount) << c.percent;
    }
}

TEST(AutoActionTest, NoActionWithoutAPackOrWhenSwitchedOff) {
    ActionsWorld w;
    w.make();
    w.actions->startAction("inappStarterKit");
    EXPECT_TRUE(w.actions->actions().empty()) << "no pack named like the store id";
    // The switch is changed after the actions were built, so it has to be looked at again on each
    // purchase.
    w.world.config.setBool("auto_action_enable", false);
    w.actions->onProductPurchased("mana200");
    EXPECT_TRUE(w.actions->actions().empty());
}

TEST(AutoActionTest, AnActionEndsInTheFirstFrameAfterItsWindowWithItsPack) {
    ActionsWorld w;
    w.make();
    w.actions->onProductPurchased("mana200");
    const int64_t start = w.world.now;
    // The last second of the window still counts, so the action survives the update at start +
    // 7200 and goes at start + 7201, together with its pack.
    w.world.now = start + 7200;
    w.actions->update();
    EXPECT_EQ(w.ids().size(), 1u) << "the end is included";
    w.world.now = start + 7201;
    w.actions->update();
    EXPECT_TRUE(w.ids().empty());
    EXPECT_EQ(w.world.goods->findBonusPack("mana450_auto"), nullptr);
    // One notice for the start and one for the end. The update at the last second of the window
    // posts none.
    EXPECT_EQ(w.changes, 2);
    EXPECT_EQ(w.saves["auto_action.xml"], "<Actions />\n");
}

TEST(AutoActionTest, TheSaveBringsBackRunningActionsOnly) {
    ActionsWorld w;
    w.make();
    w.actions->onProductPurchased("mana200");
    const std::string saved = w.saves["auto_action.xml"];
    struct Case {
        const char* label;
        int64_t later;
        bool kept;
    };
    // The new world has fresh goods, so the "_auto" pack is there only if loading the save made it
    // again. The window is measured from the saved start, not from the load.
    for (const Case& c : {Case{"within the window", 7200, true}, Case{"7201 s later", 7201, false}}) {
        ActionsWorld next;
        next.saves["auto_action.xml"] = saved;
        next.world.now = w.world.now + c.later;
        next.make();
        EXPECT_EQ(next.ids().size(), c.kept ? 1u : 0u) << c.label;
        EXPECT_EQ(next.world.goods->findBonusPack("mana450_auto") != nullptr, c.kept) << c.label;
    }
    ActionsWorld off;
    off.world.config.setBool("auto_action_enable", false);
    off.saves["auto_action.xml"] = saved;
    off.make();
    EXPECT_EQ(off.reads, 0) << "not read while switched off";
    // Destroying the actions writes the list they hold. As the save was not read, that list has no
    // entries and replaces the saved action.
    off.actions.reset();
    EXPECT_EQ(off.saves["auto_action.xml"], "<Actions />\n") << "written empty at the end";
}

// The save is believed only for the id and the start time. The pack is worked out again from the
// current rule, so 999999 mana in the file becomes 90 for mana450 (20 percent of 450) and 40 for
// mana200. A pack name equal to a real pack must not replace that pack.
TEST(AutoActionTest, ASavedActionIsTakenOnlyForAConfiguredProductWithItsRulesBonus) {
    struct Case {
        const char* label;
        const char* id;
        const char* bonus;  // the saved pack's JSON
        const char* kept;   // the action kept, "" when dropped
        int32_t mana;       // of the product's "_auto" pack, 0 when there is none
    };
    const Case cases[] = {
        {"as the rule made it", "mana450", R"({"name":"mana450_auto","items":[{"name":"mana","amount":90}]})",
         "mana450", 90},
        {"an amount of its own", "mana450", R"({"name":"mana450_auto","items":[{"name":"mana","amount":999999}]})",
         "mana450", 90},
        {"a pack named like the real product", "mana200", R"({"name":"mana200","items":[{"name":"mana","amount":999999}]})",
         "mana200", 40},
        {"no product of that id", "mana999", R"({"name":"mana999_auto","items":[{"name":"mana","amount":5}]})", "", 0},
        {"a product whose pack gives nothing", "inappStarterKit",
         R"({"name":"inappStarterKit_auto","items":[{"name":"mana","amount":5}]})", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ActionsWorld w;
        std::vector<std::unique_ptr<AutoAction::ActionData>> saved;
        saved.push_back(std::make_unique<AutoAction::ActionData>());
        saved.back()->id = c.id;
        saved.back()->infoID = "inapp9";
        // Ten seconds old and so well inside the window, which leaves the product and its pack as
        // the only grounds for dropping the action.
        saved.back()->StartTime = w.world.now - 10;
        saved.back()->Bonus = c.bonus;
        w.saves["auto_action.xml"] = AutoAction::writeSave(saved);
        w.make();
        EXPECT_EQ(w.ids(), *c.kept ? std::vector<std::string>{c.kept} : std::vector<std::string>{});
        const BonusPack* pack = w.world.goods->findBonusPack(std::string(c.id) + "_auto");
        EXPECT_EQ(pack != nullptr ? pack->getAmount("mana") : 0, c.mana);
        // The real packs stay what the data made them.
        EXPECT_EQ(w.world.goods->findBonusPack("mana200")->getAmount("mana"), 200);
        // The config key is looked up again from the store id, so the key in the save does not
        // survive.
        if (*c.kept) EXPECT_NE(w.actions->actions().front()->infoID, "inapp9");
    }
}

TEST(AutoActionTest, TheSaveKeepsTimesPast2038) {
    std::vector<std::unique_ptr<AutoAction::ActionData>> actions;
    actions.push_back(std::make_unique<AutoAction::ActionData>());
    actions.back()->id = "mana450";
    actions.back()->infoID = "inapp2";
    // Larger than 2147483647, the greatest signed 32-bit value, so the time has to stay in 64 bits
    // in writing and in reading.
    actions.back()->StartTime = 5000000000LL;
    actions.back()->Bonus = R"({"name":"mana450_auto"})";
    const std::string text = AutoAction::writeSave(actions);
    std::vector<std::unique_ptr<AutoAction::ActionData>> read;
    AutoAction::readSave(text, read);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->StartTime, 5000000000LL);
    // The bonus is JSON full of quotation marks, which must come back from the XML unchanged.
    EXPECT_EQ(read[0]->Bonus, actions[0]->Bonus);
    EXPECT_EQ(read[0]->infoID, "inapp2");
    // Reading replaces the list instead of adding to it, so the size stays 1. A start time that is
    // not a number becomes 0 and the action itself is kept.
    AutoAction::readSave("<Actions><Action id=\"x\"><StartTime>soon</StartTime></Action></Actions>", read);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->StartTime, 0);
}

TEST(AutoActionTest, TheTimeLeftFallsBackToTheConfiguredEndOnlyWhileItLiesAhead) {
    ActionsWorld w;
    w.make();
    EXPECT_EQ(AutoAction::getActionTimeLeft(w.manager.get(), &w.world.config, w.world.now), 0) << "default in the past";
    // No action runs here, so the time comes from the config value: an end 60 s ahead gives 60, an
    // end in the past gives 0. Without a manager and a config the answer is 0 as well.
    w.world.config.setUInt("social_net_action_ends_at_time", static_cast<uint32_t>(w.world.now + 60));
    EXPECT_EQ(AutoAction::getActionTimeLeft(w.manager.get(), &w.world.config, w.world.now), 60);
    EXPECT_EQ(AutoAction::getActionTimeLeft(nullptr, nullptr, w.world.now), 0);
}

TEST(AutoActionTest, AStoreAnswerFromAnotherThreadStartsTheActionOnTheMainThread) {
    ActionsWorld w;
    w.make();
    w.manager->buy("mana200");
    // join() makes sure the answer has arrived before the list is checked. That the list is still
    // empty then shows that the answer waits for update() on the main thread and does not touch
    // the actions from the store's thread.
    std::thread([&] { w.manager->onStorePurchaseResult("mana200", "", false, "inapp_user_cancelled"); }).join();
    EXPECT_TRUE(w.ids().empty()) << "nothing before the main thread's update";
    w.manager->update();
    EXPECT_EQ(w.ids(), std::vector<std::string>{"mana450"});
}

}  // namespace
