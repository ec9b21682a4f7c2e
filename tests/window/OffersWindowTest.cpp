// A timed offer in the real program, drawn in each window shape, against the stand-in payment
// provider and game server. The server's settings switch the offers and the follow-up actions on
// and give a doubled entry for the 3000 pack; the player has 50 mana left: the offers' tick starts the
// low-mana offer and its box shows on the main menu; the box leads to the bank, where the bank sale
// box shows the doubled pack once and the tile shows the doubled mana; buying it through the sale
// box grants the doubled pack once, and the next pack then carries the follow-up bonus for its
// time. Pictures of each step are kept under ZENTRI_TEST_SHOT_FOLDER when it is set, else beside
// the test in program-shots/offers.
#include <GL/glew.h>
// GLEW must come before the other OpenGL headers.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Application.h"
#include "app/LinuxZAApp.h"
#include "foundation/Config.h"
#include "foundation/OnlineSettings.h"
#include "online/standins/GameServerHandler.h"
#include "online/standins/PaymentStandIn.h"
#include "online/standins/StandInServer.h"
#include "platform/Device.h"
#include "shop/AutoOffers.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/Label.h"

#include "InProcessWindow.h"
#include "StoreWindowTest.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class OffersWindowTest : public storewindow::StoreWindowTest {
  protected:
    OffersWindowTest() : StoreWindowTest("offers", 20000ms) {}
    void SetUp() override {
        StoreWindowTest::SetUp();
        // The doubled pack is an item of its own in the store.
        std::vector<standins::PaymentStandIn::Item> items = standins::PaymentStandIn::sampleItems();
        items.push_back({"x2_mana3000", "19.99"});
        payment.setItems(items);
        game.setConfigText(
            "auto_offers_enabled 1\ninapp_mulx2_bonuses_enabled 1\nauto_action_enable 1\n"
            "inapp4_x2 {\"id\":\"x2_mana3000\",\"what\":\"x2_mana3000\"}\n");
    }
    std::string text(Widget* root, const char* name) {
        auto* label = root != nullptr ? dynamic_cast<Label*>(root->findChild(name, true)) : nullptr;
        return label != nullptr ? label->getText() : "(none)";
    }
    // Taps the middle of a widget of the open box.
    void tapIn(Widget* widget) {
        ASSERT_NE(widget, nullptr);
        tap(centre(inprocess::windowRect(widget)));
    }
};

TEST_P(OffersWindowTest, ALowManaOfferDoublesAPackInTheBankAndThePurchaseStartsAFollowUpBonus) {
    ASSERT_NO_FATAL_FAILURE(launchOnline());
    ASSERT_TRUE(waitFor([] { return gDevice->getProductsState() == 0; })) << "the item list arrived";
    ASSERT_TRUE(waitFor([this] { return app->getConfig()->getBool("auto_offers_enabled"); }))
        << "the server's settings arrived";
    // The player has spent all but 50 of the starting mana.
    FlowCommodity* good = app->findCommodity("mana");
    ASSERT_NE(good, nullptr);
    ASSERT_GT(good->count(), 50u);
    good->use(good->count() - 50);
    AutoOffers* offers = AutoOffers::current();
    ASSERT_NE(offers, nullptr);

    // The offers' tick finds 50 mana: the low-mana offer starts and its box shows on the main menu.
    ASSERT_TRUE(waitFor([offers] { return offers->isRunning(AutoOffers::kLowManaOffer); }));
    EXPECT_EQ(offers->getOfferKind("inapp4"), 2);
    ASSERT_TRUE(waitFor([this] { return dynamic_cast<MessageBoxX2*>(openBox()) != nullptr; }));
    frames(20);
    keep("low_mana_box");
    JMessageBox* x2 = openBox();
    EXPECT_EQ(text(x2, "old_price"), "3000");
    EXPECT_EQ(text(x2, "new_price"), "6000");

    // Its button leads to the bank, which posts the bank sale once for this offer window.
    tapIn(x2->getMiddleButton());
    ASSERT_TRUE(reach("ShopMoney"));
    ASSERT_TRUE(waitFor([this] { return openBox() != nullptr && openBox()->findChild("bag", true) != nullptr; }));
    frames(20);
    keep("bank_sale_box");
    JMessageBox* sale = openBox();
    EXPECT_EQ(text(sale, "mana"), "6000");
    EXPECT_EQ(text(sale, "new_price"), "19.99");
    // The doubled mana at the smallest pack's rate: 6000 x 1.99 / 200.
    EXPECT_EQ(text(sale, "old_price"), "59.70");
    EXPECT_TRUE(sale->findChild("old_price", true)->isVisible());
    Widget* bag = sale->findChild("bag", true);
    EXPECT_NE(bag->findChild("img", true), nullptr) << "the product's picture";
    Widget* tile = app->getCurrentLayout()->findChild("inapp4", true);
    ASSERT_NE(tile, nullptr);
    Widget* abox = tile->findChild("abox", true);
    ASSERT_NE(abox, nullptr);
    EXPECT_TRUE(abox->isVisible()) << "the tile shows the doubled mana";

    // Buying through the sale box grants the doubled pack once.
    const uint32_t before = mana();
    tapIn(sale->getLeftButton());
    ASSERT_NO_FATAL_FAILURE(payAndSeeTheGrant("x2_mana3000", before, 6000));

    // The next pack carries the follow-up bonus, a fifth of its mana, for its time.
    EXPECT_TRUE(app->hasInAppBonus("mana10000"));
    EXPECT_FALSE(app->hasInAppBonus("mana30000"));
    EXPECT_GT(app->getActionTimeLeft(), 7000);
    EXPECT_LE(app->getActionTimeLeft(), 7200);
    EXPECT_TRUE(app->doWeHaveOffers());
    while (JMessageBox* box = openBox()) {
        box->buttonClicked(box->getCloseButton() != nullptr ? box->getCloseButton() : box->getMiddleButton());
        frames(5);
    }
    frames(30);
    keep("follow_up");
    Widget* next = app->getCurrentLayout()->findChild("inapp5", true);
    ASSERT_NE(next, nullptr);
    Widget* bonus = next->findChild("abox", true);
    ASSERT_NE(bonus, nullptr);
    EXPECT_TRUE(bonus->isVisible()) << "the next tile shows the follow-up bonus";
    const fs::path folder = app->getUserFolder();
    EXPECT_TRUE(fs::exists(folder / "auto_action.xml"));
    EXPECT_TRUE(fs::exists(folder / "auto_offers.xml"));
    EXPECT_FALSE(fs::exists(fs::path(ZENTRI_SOURCE_DIR) / "auto_action.xml")) << "saves go to the player's folder";
}

INSTANTIATE_TEST_SUITE_P(Shapes, OffersWindowTest, ::testing::ValuesIn(storewindow::kShapes),
                         storewindow::shapeName);

}  // namespace
