// The bank drawn for real in each window shape against the stand-in payment provider and game
// server: the main menu's bank button leads there, the tiles show the stand-in's prices, a tile's
// confirmation box asks, the purchase opens the pay station (the address is only recorded: the
// test never drives the program's link opener), and once the stand-in marks it paid the reward box
// shows and the mana has risen by the pack, once. Pictures of each step are kept under
// ZENTRI_TEST_SHOT_FOLDER when it is set, else beside the test in program-shots/bank.
#include <GL/glew.h>
// GLEW must come before the other OpenGL headers.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/Application.h"
#include "app/LinuxZAApp.h"
#include "app/ProfileStore.h"
#include "app/ProgramEntry.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/OnlineSettings.h"
#include "game/GameFlowServices.h"
#include "kit/QuadBatch.h"
#include "kit/ofGraphics.h"
#include "online/WebStore.h"
#include "online/standins/GameServerHandler.h"
#include "online/standins/PaymentStandIn.h"
#include "online/standins/StandInServer.h"
#include "platform/Device.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/Label.h"

#include "InProcessWindow.h"
#include "StoreWindowTest.h"

using namespace std::chrono_literals;

namespace {

class BankWindowTest : public storewindow::StoreWindowTest {
  protected:
    BankWindowTest() : StoreWindowTest("bank", 15000ms) {}
    std::string labelText(const char* tile, const char* name) {
        Widget* widget = app->getCurrentLayout() != nullptr ? app->getCurrentLayout()->findChild(tile, true) : nullptr;
        auto* label = widget != nullptr ? dynamic_cast<Label*>(widget->findChild(name, true)) : nullptr;
        return label != nullptr ? label->getText() : "(none)";
    }
};

TEST_P(BankWindowTest, ABankPurchaseIsPaidAndGrantedOnce) {
    ASSERT_NO_FATAL_FAILURE(launchOnline());
    ASSERT_TRUE(waitFor([] { return gDevice->getProductsState() == 0; })) << "the item list arrived";
    keep("main_menu");
    // The main menu's bank button.
    Widget* bank = app->getCurrentLayout()->findChild("bank", true);
    ASSERT_NE(bank, nullptr);
    tap(centre(bank->getRect()));
    ASSERT_TRUE(reach("ShopMoney"));
    frames(30);
    keep("bank");
    EXPECT_EQ(labelText("inapp1", "price"), "1.99");
    EXPECT_EQ(labelText("inapp2", "price"), "3.99");
    EXPECT_EQ(labelText("inapp2", "manna"), "450");

    // The buy button of the 450 pack asks first.
    Widget* tile = app->getCurrentLayout()->findChild("inapp2", true);
    ASSERT_NE(tile, nullptr);
    Widget* buy = tile->findChild("buy_btn", true);
    ASSERT_NE(buy, nullptr);
    const ofRectangle area = buy->getRect();
    tap(ofPoint(tile->getRect().x + area.x + area.width / 2, tile->getRect().y + area.y + area.height / 2));
    ASSERT_TRUE(waitFor([this] { return openBox() != nullptr; }));
    frames(20);
    keep("confirm");
    const uint32_t before = mana();
    JMessageBox* box = openBox();
    box->buttonClicked(box->getLeftButton());
    ASSERT_NO_FATAL_FAILURE(payAndSeeTheGrant("mana450", before, 450));
}

INSTANTIATE_TEST_SUITE_P(Shapes, BankWindowTest, ::testing::ValuesIn(storewindow::kShapes),
                         storewindow::shapeName);

}  // namespace
