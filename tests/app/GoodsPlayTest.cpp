// The goods in the running program on the bundled data: every good of the table is there with its
// start stock, the game flow and the screens reach the same goods, and a locked quest is offered
// for its price and opened once paid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BundledPlayFixture.h"
#include "foundation/Config.h"
#include "foundation/JEvent.h"
#include "game/GameFlow.h"
#include "shop/Commodity.h"
#include "ui/dialogs/JMessageBox.h"

namespace {

class GoodsPlayTest : public BundledPlayTest {
  protected:
    GoodsPlayTest() : BundledPlayTest("goods-play") {}
    // Runs the program's update count times with a step of 16, so 60 passes add up to 960. The
    // step is a fresh local in each pass, so whatever update does with it, the next pass starts
    // from 16 again.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            double dt = 16.0;
            app->update(dt);
        }
    }
};

TEST_F(GoodsPlayTest, EveryGoodOfTheTableIsFoundInTheRunningProgram) {
    startOnBundledData();
    // An ASSERT that fails inside a helper leaves only that helper, so the test has to look for
    // the failure itself before it uses app.
    if (HasFatalFailure()) return;
    const std::vector<std::string> names = {"mana", "hint1", "hint2", "hint3", "dotted", "gray", "disable_repetitions",
                                            "undo1", "ha_fifty_fifty", "ha_show_group", "ha_show_ele", "bonuspack",
                                            "key", "luck", "hog_hint"};
    FlowGoods* goods = app->getGameFlowRef().getGoods();
    ASSERT_NE(goods, nullptr);
    for (const std::string& name : names) {
        auto* good = dynamic_cast<Commodity*>(app->findCommodity(name));
        ASSERT_NE(good, nullptr) << name;
        // Compares the addresses, not the contents: both lookups must reach one object, or goods
        // spent on a screen would not be missing in the game flow.
        EXPECT_EQ(goods->find(name), good) << name;
        EXPECT_EQ(good->getName(), name);
        EXPECT_FALSE(good->getIcon().empty()) << name;
    }
    EXPECT_EQ(app->findCommodity("bonus_subscribe"), nullptr);
    // The expected stock comes from the configuration, so other start values need no change here.
    // The check above zero matters too, as 0 on both sides would pass as equal.
    EXPECT_EQ(app->findCommodity("mana")->count(), app->getConfig()->getUInt("initgame_params_mana"));
    EXPECT_GT(app->findCommodity("mana")->count(), 0u);
    EXPECT_GT(app->findCommodity("hint1")->count(), 0u);
}

TEST_F(GoodsPlayTest, ALockedQuestIsOfferedForItsPriceAndOpenedOncePaid) {
    startOnBundledData();
    if (HasFatalFailure()) return;
    Game* quest = app->getGameFlowRef().getCurrentGame("quest_2");
    ASSERT_NE(quest, nullptr);
    // If the quest began unlocked, the last expectation would hold without any payment.
    ASSERT_FALSE(quest->unlocked);
    FlowCommodity* mana = app->findCommodity("mana");
    const uint32_t before = mana->count();
    JEvent request("quest_unlock", R"({"game":"quest_2"})");
    EventDispatcher::instance()->dispatch(&request);
    frames(60);
    ASSERT_FALSE(app->getOpenDialogs().empty());
    // The newest dialog is the last in the list. get() only lends the pointer, so box is not
    // touched after the press, which may close it.
    auto* box = dynamic_cast<JMessageBox*>(app->getOpenDialogs().back().get());
    ASSERT_NE(box, nullptr);
    const uint32_t price = app->getConfig()->getUInt("price_unlock_quest");
    EXPECT_EQ(box->getPriceText(), std::to_string(price));
    ASSERT_NE(box->getLeftButton(), nullptr);
    box->getLeftButton()->press();
    frames(60);
    // Both numbers are unsigned, so this needs a start stock that covers the price; a larger price
    // would wrap around.
    EXPECT_EQ(mana->count(), before - price);
    EXPECT_TRUE(quest->unlocked);
}

// The desktop offers no purchases yet, so the box says so with one button instead of leading to the bank.
TEST_F(GoodsPlayTest, ShortOfManaTheOfferLeadsToTheNoManaBox) {
    startOnBundledData();
    if (HasFatalFailure()) return;
    // Set after the start and before the request: the player then holds 10 mana, as the count at
    // the end confirms. The quest's price must be above 10 for the purchase to be refused.
    app->getConfig()->setUInt("initgame_params_mana", 10);
    app->getConfig()->setUInt("initgame_params_mana_buy", 0);
    JEvent request("quest_unlock", R"({"game":"quest_3"})");
    EventDispatcher::instance()->dispatch(&request);
    frames(60);
    ASSERT_FALSE(app->getOpenDialogs().empty());
    auto* offer = dynamic_cast<JMessageBox*>(app->getOpenDialogs().back().get());
    ASSERT_NE(offer, nullptr);
    offer->getLeftButton()->press();
    // Time for the offer to go and the next box to come, since back() below must find the new box
    // and not the offer.
    frames(90);
    ASSERT_FALSE(app->getOpenDialogs().empty()) << "no box after the offer";
    auto* noMana = dynamic_cast<JMessageBox*>(app->getOpenDialogs().back().get());
    ASSERT_NE(noMana, nullptr);
    ASSERT_NE(noMana->getMessage(), nullptr);
    EXPECT_EQ(noMana->getFieldTexts().at(JMessageBox::kMessage), "SHOP_NO_MANA");
    EXPECT_EQ(noMana->getButtonsMode(), JMessageBox::kButtonsMiddle);
    // A refused purchase takes nothing: the 10 mana are still there and the quest stays locked.
    EXPECT_EQ(app->findCommodity("mana")->count(), 10u);
    EXPECT_FALSE(app->getGameFlowRef().getCurrentGame("quest_3")->unlocked);
}

}  // namespace
