// Presents and the offer wall in the real program, against a game server started inside the test
// on 127.0.0.1 and named by a settings file; a recording "xdg-open" first on PATH keeps the offer
// wall's address instead of a browser.
// - In every window shape: the bank's offer-wall button opens the page with the player's id; the
//   server then credits 25 mana, the reward box shows it and the mana rises by 25, once.
// - In the portrait shape: a player whose reaction count was prepared at 19 makes the tutorial's
//   reaction, the twentieth, and gets the two hints of the present.
// The shots stay in program-shots/presents/<test>/<shape> beside the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "online/standins/GameServerHandler.h"
#include "online/standins/StandInServer.h"
#include "platform/linux/LinuxDevice.h"

// X11 last: its macros clash with names above.
#include <X11/Xlib.h>

#include "ClosingProgram.h"
#include "ProgramDriver.h"
#include "PlanetSteps.h"
#include "ProgramSteps.h"
#include "ShownScreenQueries.h"
#include "X11TestSupport.h"

namespace fs = std::filesystem;

namespace {

using std::chrono::seconds;

const char kSalt[] = "Dummy0Salt1For2T";
const char kCampaign[] = "0123456789abcdef0123456789abcdef";

class PresentsProgram : public ProgramFixture<::testing::TestWithParam<const char*>> {
  protected:
    void SetUp() override {
        const std::string shape = GetParam();
        ASSERT_NO_FATAL_FAILURE(prepare("presents", shape, fs::path("presents") / testNameWithoutIndex() / shape));
        page = server.baseUrl() + "/dispatch/" + kCampaign;
        settings = scratch / "online.conf";
        std::ofstream(settings) << "server_base_url " << server.baseUrl() << "/zentrialto/stats.php\n"
                                << "signature_salt " << kSalt << "\n"
                                << "offer_wall_url " << page << "\n";
        opened = writeRecordingOpener(scratch);
        const char* path = std::getenv("PATH");
        oldPath = path != nullptr ? path : "";
        setenv("PATH", ((scratch / "bin").string() + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        ProgramFixture::TearDown();
    }

    std::unique_ptr<ProgramDriver> start() {
        const std::string shape = GetParam();
        // The portrait shape runs in a window of 576 x 768 over its 768 x 1024 design.
        const std::string window = shape == "768x1024" ? "576x768" : shape;
        auto driver = std::make_unique<ProgramDriver>(
            scratch, window, std::vector<std::string>{"ZENTRI_ONLINE_SETTINGS=" + settings.string()});
        const size_t by = shape.find('x');
        driver->setDesign(std::stof(shape.substr(0, by)), std::stof(shape.substr(by + 1)));
        return driver;
    }
    ShownWidget await(ProgramDriver& driver, const std::function<std::optional<ShownWidget>(const ShownScreen&)>& find,
                      const std::string& what) {
        return awaitFound(driver, find, what);
    }
    ShownWidget button(ProgramDriver& driver, const std::string& name) { return placedButtons(driver)(name); }
    void step(ProgramDriver& driver, const std::string& shot, const std::function<bool(const ShownScreen&)>& test,
              const std::string& what) {
        ASSERT_NO_FATAL_FAILURE(keepStep(driver, shots, shot, test, what));
    }
    size_t adsPolls() const {
        size_t count = 0;
        for (const auto& r : server.requests())
            if (r.params.count("cmd") && r.params.at("cmd") == "get_ads_reward") ++count;
        return count;
    }
    std::string lastPolledUdid() const {
        std::string udid;
        for (const auto& r : server.requests())
            if (r.params.count("cmd") && r.params.at("cmd") == "get_ads_reward" && r.params.count("udid"))
                udid = r.params.at("udid");
        return udid;
    }
    std::string openedAddress() const { return firstLineOf(opened); }

    standins::GameServerHandler game{kSalt};
    standins::StandInServer server{game.handler()};
    std::string page;
    fs::path settings;
    fs::path opened;
    std::string oldPath;
};

TEST_P(PresentsProgram, OfferWallOpensWithThePlayersIdAndItsManaArrivesOnce) {
    auto driver = start();
    ASSERT_GT(driver->program().pid, 0);
    ASSERT_TRUE(driver->focus());
    ASSERT_EQ(driver->nameThePlayer("Ada"), "");
    ASSERT_TRUE(driver->waitForScreen("MainMenu", seconds(120)));
    ASSERT_TRUE(driver->click(button(*driver, "bank")));
    ASSERT_TRUE(driver->waitForScreen("ShopMoney"));
    const ShownWidget wall = await(*driver, [](const ShownScreen& s) { return findIn(s, "offer_wall", "button", "btn"); },
                                   "the offer-wall button");
    settle(*driver);
    ASSERT_TRUE(driver->shot(shots / "1_bank.png"));
    const long before = statusValue(driver->state(), "mana");
    ASSERT_GE(before, 0);
    // The poller asks from the start, with nothing due.
    ASSERT_TRUE(waitFor([this] { return adsPolls() >= 1; }, seconds(60))) << "no offer-wall poll";
    ASSERT_TRUE(driver->click(wall));
    ASSERT_TRUE(waitFor([this] { return !openedAddress().empty(); }, seconds(60))) << "the offer wall was not opened";
    const std::string udid = lastPolledUdid();
    ASSERT_FALSE(udid.empty());
    const std::string address = openedAddress();
    EXPECT_EQ(address.rfind(page + "?game_id=", 0), 0u) << address;
    EXPECT_NE(address.find("&game_type="), std::string::npos) << address;
    EXPECT_EQ(address.substr(address.size() - udid.size() - 5), "&sid=" + udid) << address;

    ASSERT_NO_FATAL_FAILURE(restoreTheWindow(display, *driver));

    // The provider reports a completed offer to the server; the next poll brings it.
    game.creditAdsReward(25);
    const auto rewarded = [before](const ShownScreen& s) {
        return ProgramDriver::showsDialog(s, "ShopBonusBox") && statusValue(s, "mana") == before + 25;
    };
    ShownScreen shown;
    ASSERT_TRUE(driver->waitForState(rewarded, seconds(60), &shown))
        << "mana " << statusValue(shown, "mana") << " on " << shown.screen;
    settle(*driver);
    ASSERT_TRUE(driver->shot(shots / "2_reward.png"));
    shown = driver->state();
    EXPECT_EQ(findIn(shown, "ShopBonusBox", "label", "pos_amount")->what, "25");
    ASSERT_TRUE(driver->click(*findIn(shown, "ShopBonusBox", "button", "middle")));
    ASSERT_TRUE(driver->waitForState(
        [](const ShownScreen& s) { return !ProgramDriver::showsDialog(s, "ShopBonusBox"); }, seconds(60), &shown));
    // Two more polls answer 0: no second box, the mana as it was.
    const size_t polls = adsPolls();
    ASSERT_TRUE(waitFor([&] { return adsPolls() >= polls + 2; }, seconds(60)));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    shown = driver->state();
    ASSERT_TRUE(driver->shot(shots / "3_after.png"));
    EXPECT_FALSE(ProgramDriver::showsDialog(shown, "ShopBonusBox"));
    EXPECT_EQ(statusValue(shown, "mana"), before + 25);
    closeProgramWindow(display, *driver, nullptr);
}

// In the portrait shape the tutorial leads through a reaction from the groups screen.
TEST_P(PresentsProgram, TheTwentiethReactionBringsTwoHints) {
    if (std::string(GetParam()) != "768x1024") GTEST_SKIP() << "the tutorial's reaction is driven in the portrait shape";
    {
        auto first = start();
        ASSERT_TRUE(first->focus());
        ASSERT_EQ(first->nameThePlayer("Pia"), "");
        closeProgramWindow(display, *first, nullptr);
    }
    // Nineteen reactions counted in earlier runs, as the device keeps the player's configuration.
    LinuxDevice device;
    const std::string path = (scratch / "home" / "Hollin" / "ZentriAltoHOG" / "Pia" / "config.txt").string();
    std::string text;
    ASSERT_TRUE(device.loadFile(path, text));
    ASSERT_TRUE(device.saveFile(path, text + "\nreward_commodity_hint1 19\n"));

    auto driver = start();
    ASSERT_TRUE(driver->focus());
    ASSERT_TRUE(driver->waitForScreen("MainMenu", seconds(120)));
    ASSERT_NO_FATAL_FAILURE(enterTheMainGame(*driver, placedButtons(*driver)));
    ASSERT_NO_FATAL_FAILURE(step(*driver, "1_groups", [](const ShownScreen& s) {
        return statusValue(s, "hint1_count") == 5;
    }, "the start stock of hints"));
    ASSERT_NO_FATAL_FAILURE(tapTheFirstReaction(*driver));
    // The result's back leads through the planet, which presents the new element.
    const auto trail = std::make_shared<PlanetTrail>();
    bool back = false;
    ASSERT_NO_FATAL_FAILURE(
        backToTheGroups(*driver, tracedButtons(*driver, placedButtons(*driver), trail, shots / "1b_planet.png"), back))
        << trail->text();
    ASSERT_TRUE(back) << "the way back ended on " << driver->state().screen << ": " << trail->text();
    ASSERT_NO_FATAL_FAILURE(step(*driver, "2_present", [](const ShownScreen& s) {
        return s.screen == "Groups" && statusValue(s, "hint1_count") == 7;
    }, "two hints more after the twentieth reaction"));
    closeProgramWindow(display, *driver, nullptr);
    std::string kept;
    ASSERT_TRUE(device.loadFile(path, kept));
    EXPECT_NE(kept.find("reward_commodity_hint1 0"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(EveryShape, PresentsProgram, ::testing::Values("1366x768", "1024x768", "768x1024"),
                         [](const auto& info) { return shapeNameWithUnderscore(info.param); });

}  // namespace
