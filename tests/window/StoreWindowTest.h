// The real program drawn in a window of each shape against the stand-in payment provider and game
// server. Pictures of each step are kept under ZENTRI_TEST_SHOT_FOLDER when it is set, else beside
// the test in program-shots/<tag>.
#pragma once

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
#include "foundation/OnlineSettings.h"
#include "online/standins/GameServerHandler.h"
#include "online/standins/PaymentStandIn.h"
#include "online/standins/StandInServer.h"
#include "ui/dialogs/JMessageBox.h"

#include "InProcessWindow.h"

namespace storewindow {

namespace fs = std::filesystem;

struct Shape {
    int width;
    int height;
};

inline const std::vector<Shape> kShapes = {{1366, 768}, {1024, 768}, {768, 1024}};

inline std::string shapeName(const ::testing::TestParamInfo<Shape>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

inline const char kSalt[] = "Dummy0Salt1For2T";
inline const char kCredentials[] = "Dummy0Basic1Credentials2For3Test";

// The stand-ins sell their sample items until the test changes them; waitFor gives up after
// waitLimit.
class StoreWindowTest : public inprocess::WindowTest, public ::testing::WithParamInterface<Shape> {
  protected:
    StoreWindowTest(const std::string& tag, std::chrono::milliseconds waitLimit)
        : WindowTest(tag, GetParam().width, GetParam().height), tag_(tag), waitLimit_(waitLimit) {}
    void SetUp() override {
        WindowTest::SetUp();
        const char* kept = std::getenv("ZENTRI_TEST_SHOT_FOLDER");
        storeShots = (kept != nullptr && *kept != '\0' ? fs::path(kept) : previousFolder / "program-shots" / tag_) /
                     (std::to_string(width) + "x" + std::to_string(height));
        fs::create_directories(storeShots);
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
    // Frames with short pauses until the condition holds; false after about waitLimit.
    bool waitFor(const std::function<bool()>& condition) {
        using namespace std::chrono_literals;
        const auto end = std::chrono::steady_clock::now() + waitLimit_;
        while (std::chrono::steady_clock::now() < end) {
            frames(1);
            if (condition()) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    void keep(const std::string& name) {
        draw();
        const fs::path file = storeShots / (name + ".png");
        ASSERT_TRUE(saveFrameAsPng(width, height, file.string())) << file;
        EXPECT_GT(inprocess::colourCount(file), 24u) << file;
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
    // After a purchase was asked for: the item's token is paid in the browser, the pack of that much
    // mana is granted once, the reward box shows (kept as "reward") and the server sees the grant.
    void payAndSeeTheGrant(const std::string& sku, uint32_t before, uint32_t pack) {
        ASSERT_TRUE(waitFor([this] { return !payment.issuedTokens().empty(); })) << "a token was asked for";
        const std::string token = payment.issuedTokens().front();
        EXPECT_EQ(payment.skuOfToken(token), sku);
        ASSERT_TRUE(payment.markPaid(token));
        ASSERT_TRUE(waitFor([this, before, pack] { return mana() >= before + pack; })) << "the pack was granted";
        ASSERT_TRUE(waitFor([this] { return openBox() != nullptr; })) << "the reward box shows";
        frames(20);
        keep("reward");
        ASSERT_TRUE(waitFor([this] { return !payment.approvedReceipts().empty(); })) << "the server saw the grant";
        frames(10);
        EXPECT_EQ(mana(), before + pack);
    }

    standins::PaymentStandIn payment{kCredentials, "100001", "200002"};
    standins::StandInServer merchant{[this](const standins::RecordedRequest& request) {
        return request.path.rfind("/paystation", 0) == 0 ? payment.payStation()(request) : payment.merchant()(request);
    }};
    standins::GameServerHandler game{kSalt};
    standins::StandInServer server{game.handler()};
    fs::path storeShots;

  private:
    std::string tag_;
    std::chrono::milliseconds waitLimit_;
};

}  // namespace storewindow
