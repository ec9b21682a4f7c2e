#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/Application.h"
#include "app/AppNames.h"
#include "app/ApplicationShop.h"
#include "app/BundledDataFixture.h"
#include "foundation/Config.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/Localization.h"
#include "foundation/OnlineSettings.h"
#include "online/standins/GameServerHandler.h"
#include "online/standins/StandInServer.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/widgets/Label.h"

namespace {

using namespace std::chrono_literals;

const char kSalt[] = "Dummy0Salt1For2T";

// The bundled game with online settings that name a stand-in game server on this machine.
class OnlineStartTest : public BundledProgramTest {
  protected:
    OnlineStartTest() : BundledProgramTest("online-start") {}

    // A failed ASSERT in here only leaves this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to end the test as well.
    void startOnline() {
        OnlineSettings settings;
        settings.set(OnlineSettings::kServerBaseUrl, server.baseUrl() + "/zentrialto/stats.php");
        settings.set(OnlineSettings::kSignatureSalt, kSalt);
        auto core = std::make_unique<Application>();
        core->setOnlineSettings(settings);
        ASSERT_NO_FATAL_FAILURE(startOnBundledData(std::move(core)));
    }
    // Frames until done holds, at most about ten seconds.
    bool framesUntil(const std::function<bool()>& done) {
        // Each pass advances the game by 16 ms but sleeps 5 ms, so 2000 passes are 10 s of
        // sleeping and 32 s of game time. The sleep leaves the server time to answer.
        for (int i = 0; i < 2000 && !done(); ++i) {
            double dt = 16.0;
            app->update(dt);
            std::this_thread::sleep_for(5ms);
        }
        // Asked once more so that a condition met by the last frame counts; done therefore has to
        // bear repeated calls.
        return done();
    }
    std::vector<std::string> commands() {
        std::vector<std::string> out;
        // A request without cmd becomes an empty string, which keeps the positions in step with
        // the server's list.
        for (const auto& request : server.requests()) out.push_back(request.params.count("cmd") ? request.params.at("cmd") : "");
        return out;
    }
    int boxesShown() {
        auto* shop = dynamic_cast<ApplicationShop*>(app->getServices().shop);
        // Without a shop the answer stays -1, so a check for one more box than before fails
        // instead of passing unnoticed.
        return shop != nullptr ? shop->shop().rewardBox().getShownCount() : -1;
    }

    standins::GameServerHandler game{kSalt};
    // Declared after game because it uses game's handler: members are destroyed in reverse order,
    // so the server goes first.
    standins::StandInServer server{game.handler()};
};

}  // namespace

TEST_F(OnlineStartTest, TheStartSendsSignedStartAndConfigCommands) {
    ASSERT_NO_FATAL_FAILURE(startOnline());
    ASSERT_TRUE(server.waitForRequests(2, 20s));
    const std::vector<std::string> sent = commands();
    ASSERT_GE(sent.size(), 2u);
    // Only the first two are compared, as further requests may already have come in.
    EXPECT_EQ(std::vector<std::string>(sent.begin(), sent.begin() + 2), (std::vector<std::string>{"start_game", "get_config"}));
    for (const auto& request : server.requests()) EXPECT_TRUE(game.signatureMatches(request)) << request.query;
}

TEST_F(OnlineStartTest, TheConfigurationAnswerChangesOnlyWhatTheServerMaySet) {
    game.setConfigText("price_unlock_quest 77\ninitgame_params_mana 999999\n");
    ASSERT_NO_FATAL_FAILURE(startOnline());
    Config& config = *app->getConfig();
    const uint32_t mana = config.getUInt("initgame_params_mana");
    // The changed price proves that the answer has been applied; without this wait the mana check
    // below could pass merely by being early.
    ASSERT_TRUE(framesUntil([&] { return config.getString("price_unlock_quest") == "77"; }));
    EXPECT_EQ(config.getUInt("initgame_params_mana"), mana);
}

TEST_F(OnlineStartTest, AServerRewardRaisesTheManaOnceAndShowsTheBox) {
    // Nothing to grant while the main menu's refresh asks at the start.
    game.setRewardTotal("0");
    ASSERT_NO_FATAL_FAILURE(startOnline());
    Config& config = *app->getConfig();
    const uint32_t mana = config.getUInt("initgame_params_mana");
    const int boxes = boxesShown();
    // The server names a running total, not an amount to add: going from 0 to 50 grants 50, and 50
    // again grants 0.
    game.setRewardTotal("50");
    app->onTimer(nullptr);
    ASSERT_TRUE(framesUntil([&] { return config.getUInt("initgame_params_mana") == mana + 50; }));
    EXPECT_EQ(boxesShown(), boxes + 1);
    // The same total again grants nothing.
    const size_t asked = server.requestCount();
    app->onTimer(nullptr);
    ASSERT_TRUE(server.waitForRequests(asked + 1, 20s));
    // The wait above only shows that the request arrived. These 20 frames give its answer the
    // chance to be applied, so a second grant would show.
    for (int i = 0; i < 20; ++i) {
        double dt = 16.0;
        app->update(dt);
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(config.getUInt("initgame_params_mana"), mana + 50);
    EXPECT_EQ(config.getUInt("social_net_reward_mana_total"), 50u);
    EXPECT_EQ(boxesShown(), boxes + 1);
}

TEST_F(OnlineStartTest, WithoutSettingsNothingIsSent) {
    ASSERT_NO_FATAL_FAILURE(startOnBundledData());
    EXPECT_EQ(app->getServices().server, nullptr);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(OnlineStartTest, StatisticsReachTheServerSignedAndWaitWhileItRefuses) {
    // Set before the start so that the first statistics record is already refused.
    game.setStatStatus(500);
    ASSERT_NO_FATAL_FAILURE(startOnline());
    auto statsOf = [&](const std::string& event) {
        std::vector<standins::RecordedRequest> found;
        for (const auto& request : server.requests())
            if (request.params.count("event") && request.params.at("event") == event) found.push_back(request);
        return found;
    };
    // The space and the ampersand would break a query string if sent unescaped; the check at the
    // end expects them back unchanged.
    std::string amount = "a b&c";
    EventDispatcher::instance()->post(event_names::kEventCommonSendStatCstring, "STAT_ONLINE_TEST",
                                           amount.data());
    // Refused records wait at the head: nothing behind them goes.
    ASSERT_TRUE(framesUntil([&] { return server.requestCount() >= 3; }));
    const size_t refused = server.requestCount();
    EXPECT_TRUE(statsOf("STAT_ONLINE_TEST").empty());
    game.setStatStatus(200);
    // The retry comes 15 s of frames later.
    for (int i = 0; i < 1000 && statsOf("STAT_ONLINE_TEST").empty(); ++i) {
        // Longer steps than elsewhere: 1000 passes of 100 ms cover 100 s of game time in about 2 s
        // of sleeping.
        double dt = 100.0;
        app->update(dt);
        std::this_thread::sleep_for(2ms);
    }
    const auto arrived = statsOf("STAT_ONLINE_TEST");
    // Exactly one, so the retry neither loses the record nor delivers it twice.
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0].params.at("amount"), "a b&c");
    EXPECT_TRUE(game.signatureMatches(arrived[0]));
    EXPECT_GT(server.requestCount(), refused);
}

// A damaged statistics queue is set aside at the online start, never sent or rewritten over, and
// the start's box says so.
TEST_F(OnlineStartTest, ADamagedStatisticsQueueIsSetAsideAndTold) {
    ASSERT_NO_FATAL_FAILURE(startOnline());
    app->onFocusLost();
    // The first run has to be gone before its file is replaced, and app is cleared so that nothing
    // reaches into the ended program.
    program.reset();
    app = nullptr;
    const std::filesystem::path file = user / firstName / "statistics.xml";
    // The text breaks off inside Action, so no element is closed. CUT is the mark looked for among
    // the sent requests.
    const std::string damaged = "<Statistics><Form method=\"1\"><Action>?cmd=stat&amp;event=CUT";
    {
        // The inner block closes the stream, so the text is on disk before the next start reads
        // it.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << damaged;
    }
    ASSERT_NO_FATAL_FAILURE(startOnline());
    std::string told;
    ASSERT_TRUE(framesUntil([&] {
        auto* box = dynamic_cast<JMessageBox*>(app->getDialogManager().getCurrentDialog());
        if (box != nullptr && box->getMessage() != nullptr) told = box->getMessage()->getText();
        return !told.empty();
    }));
    const std::string lead = app->getLocalization()->getText(app_texts::kDamagedStatistics);
    // Only the beginning is compared; the box may say more after this text.
    EXPECT_EQ(told.rfind(lead, 0), 0u) << told;
    std::ifstream kept(file.string() + ".damaged", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), damaged);
    for (const auto& request : server.requests())
        EXPECT_FALSE(request.params.count("event") && request.params.at("event") == "CUT") << request.query;
}
