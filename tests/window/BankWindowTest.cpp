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

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct Shape {
    int width;
    int height;
};

const char kSalt[] = "Dummy0Salt1For2T";
const char kCredentials[] = "Dummy0Basic1Credentials2For3Test";

class BankWindowTest : public inprocess::WindowTest, public ::testing::WithParamInterface<Shape> {
  protected:
    BankWindowTest() : WindowTest("bank", GetParam().width, GetParam().height) {}
    void SetUp() override {
        WindowTest::SetUp();
        const char* kept = std::getenv("ZENTRI_TEST_SHOT_FOLDER");
        bankShots = (kept != nullptr && *kept != '\0' ? fs::path(kept) : previousFolder / "program-shots" / "bank") /
                    (std::to_string(width) + "x" + std::to_string(height));
        fs::create_directories(bankShots);
        payment.setItems(standins::PaymentStandIn::sampleItems());
        game.setReceiptPoll([this](const standins::RecordedRequest& request) { return payment.poll(request); });
    }
    // The program with online settings naming the stand-ins; the web store's threads run.
    void launchOnline() {
        auto core = std::make_unique<Application>();
        app = core.get();
        program = std::make_unique<LinuxZAApp>(std::move(core));
        app->setOnlineSettings(OnlineSettings::fromText(
            "server_base_url " + server.baseUrl() + "/zentrialto/stats.php\nsignature_salt " + kSalt +
            "\nmerchant_api_base_url " + merchant.baseUrl() + "/merchant/\nmerchant_id 100001\nmerchant_project_id 200002"
            "\nmerchant_credentials " + kCredentials + "\npay_station_url " + merchant.baseUrl() +
            "/paystation/?access_token=\n"));
        program->createDevice();
        ASSERT_NE(program->webStore(), nullptr);
        app->setResourceRoot("data/");
        app->setUserFolder(user.string());
        app->setup();
        program->onStoreSetup();
        ASSERT_EQ(app->startProblem(), "");
        app->startGame();
        ASSERT_TRUE(reach("MainMenu"));
        // The main menu asks the first player's name before anything else.
        ASSERT_EQ(answerFirstName(*app, "Ada", [this] { frames(1); }), "");
        frames(30);
    }
    // Frames with short pauses until the condition holds; false after about limit.
    bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 15000ms) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            frames(1);
            if (condition()) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    void keep(const std::string& name) {
        draw();
        const fs::path file = bankShots / (name + ".png");
        ASSERT_TRUE(saveFrameAsPng(width, height, file.string())) << file;
        EXPECT_GT(inprocess::colourCount(file), 24u) << file;
    }
    std::string labelText(const char* tile, const char* name) {
        Widget* widget = app->getCurrentLayout() != nullptr ? app->getCurrentLayout()->findChild(tile, true) : nullptr;
        auto* label = widget != nullptr ? dynamic_cast<Label*>(widget->findChild(name, true)) : nullptr;
        return label != nullptr ? label->getText() : "(none)";
    }
    JMessageBox* openBox() {
        const auto& dialogs = app->getOpenDialogs();
        for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
            if (auto* box = dynamic_cast<JMessageBox*>(it->get())) return box;
        return nullptr;
    }
    uint32_t mana() {
        FlowCommodity* good = app->findCommodity("mana");
        return good != nullptr ? good->count() : 0;
    }

    standins::PaymentStandIn payment{kCredentials, "100001", "200002"};
    standins::StandInServer merchant{[this](const standins::RecordedRequest& request) {
        return request.path.rfind("/paystation", 0) == 0 ? payment.payStation()(request) : payment.merchant()(request);
    }};
    standins::GameServerHandler game{kSalt};
    standins::StandInServer server{game.handler()};
    fs::path bankShots;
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
    ASSERT_TRUE(waitFor([this] { return !payment.issuedTokens().empty(); })) << "a token was asked for";
    const std::string token = payment.issuedTokens().front();
    EXPECT_EQ(payment.skuOfToken(token), "mana450");
    // The player pays in the browser.
    ASSERT_TRUE(payment.markPaid(token));
    ASSERT_TRUE(waitFor([this, before] { return mana() >= before + 450; })) << "the pack was granted";
    ASSERT_TRUE(waitFor([this] { return openBox() != nullptr; })) << "the reward box shows";
    frames(20);
    keep("reward");
    ASSERT_TRUE(waitFor([this] { return !payment.approvedReceipts().empty(); })) << "the server saw the grant";
    frames(10);
    EXPECT_EQ(mana(), before + 450);
}

INSTANTIATE_TEST_SUITE_P(Shapes, BankWindowTest,
                         ::testing::Values(Shape{1366, 768}, Shape{1024, 768}, Shape{768, 1024}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
