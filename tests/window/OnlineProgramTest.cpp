// The real program against a game server started inside the test on 127.0.0.1, named by a settings
// file: at start it sends start_game and get_config, signed; the start answer's banner picture is
// fetched into the player's folder; a reward total of 50 arrives as the reward box with one row of
// 50, and once the box is dismissed the status shows the mana raised by 50 and not set by the
// configuration's refused mana line (landscape shape). The box in every window shape;
// the shots stay in program-shots/online/<shape> beside the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "menus/FeaturedManager.h"
#include "online/standins/GameServerHandler.h"
#include "online/standins/PictureHandler.h"
#include "online/standins/StandInServer.h"

// X11 last: its macros clash with names above.
#include <X11/Xlib.h>

#include "ClosingProgram.h"
#include "ProgramDriver.h"
#include "ShownScreenQueries.h"
#include "X11TestSupport.h"

namespace fs = std::filesystem;

namespace {

using std::chrono::seconds;

const char kSalt[] = "Dummy0Salt1For2T";

class OnlineProgram : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        const std::string shape = GetParam();
        scratch = fs::temp_directory_path() / ("zentri-online-" + std::to_string(getpid()) + "-" + shape);
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        shots = fs::current_path() / "program-shots" / "online" / shape;
        fs::remove_all(shots);
        fs::create_directories(shots);
        settings = scratch / "online.conf";
        std::ofstream(settings) << "server_base_url " << server.baseUrl() << "/zentrialto/stats.php\n"
                                << "signature_salt " << kSalt << "\n";
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
    }
    void TearDown() override {
        if (display != nullptr) XCloseDisplay(display);
        fs::remove_all(scratch);
    }
    std::vector<std::string> commands() const {
        std::vector<std::string> out;
        for (const auto& r : server.requests()) out.push_back(r.params.count("cmd") ? r.params.at("cmd") : "");
        return out;
    }
    ShownWidget await(ProgramDriver& driver, const std::string& kind, const std::string& name) {
        std::optional<ShownWidget> found;
        std::optional<ShownWidget> last;
        const bool met = driver.waitForState(
            [&](const ShownScreen& s) {
                found = s.find(kind, name);
                const bool still = found && last && found->rect.x == last->rect.x && found->rect.y == last->rect.y;
                last = found;
                if (!still) std::this_thread::sleep_for(std::chrono::milliseconds(200));
                return still;
            },
            seconds(60));
        EXPECT_TRUE(met) << name;
        return met ? *found : ShownWidget{};
    }

    standins::GameServerHandler game{kSalt};
    standins::StandInServer server{game.handler()};
    standins::PictureHandler pictures;
    standins::StandInServer pictureServer{pictures.handler()};
    fs::path scratch;
    fs::path shots;
    fs::path settings;
    Display* display = nullptr;
};

TEST_P(OnlineProgram, TheRewardArrivesAsItsBoxAndRaisesTheManaOnce) {
    const std::string shape = GetParam();
    game.setConfigText("price_unlock_quest 77\ninitgame_params_mana 999999\n");
    game.setRewardTotal("50");
    const std::string picture = pictureServer.baseUrl() + "/banners/first.png";
    pictures.setPicture("/banners/first.png", std::string("\x89PNG\r\n\x1a\n", 8) + "banner");
    game.setBannerList("<Banners><Banner id=\"first\" image=\"" + picture + "\" link=\"quest_2\"/></Banners>");
    std::string printed;
    {
        ProgramDriver driver(scratch, shape, {"ZENTRI_ONLINE_SETTINGS=" + settings.string()});
        ASSERT_GT(driver.program().pid, 0);
        const size_t by = shape.find('x');
        driver.setDesign(std::stof(shape.substr(0, by)), std::stof(shape.substr(by + 1)));
        ASSERT_TRUE(driver.focus());
        // The reward box and the first start's name box come in either order.
        ShownScreen shown;
        const auto rewardShown = [](const ShownScreen& s) {
            return ProgramDriver::showsDialog(s, "ShopBonusBox") && findIn(s, "ShopBonusBox", "label", "pos_amount");
        };
        ASSERT_TRUE(driver.waitForState(
            [&](const ShownScreen& s) { return rewardShown(s) || ProgramDriver::showsDialog(s, "EnterName"); },
            seconds(120), &shown));
        const bool namedFirst = !rewardShown(shown);
        if (namedFirst) {
            const std::string failed = driver.nameThePlayer("Ada");
            if (!failed.empty()) driver.shot(shots / "0_name_failed.png");
            ASSERT_EQ(failed, "");
        }
        ASSERT_TRUE(driver.waitForState(rewardShown, seconds(90), &shown)) << "no reward box on \"" << shown.screen << "\"";
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        ASSERT_TRUE(driver.shot(shots / "1_reward_box.png"));
        shown = driver.state();
        ASSERT_TRUE(rewardShown(shown));
        EXPECT_EQ(findIn(shown, "ShopBonusBox", "label", "pos_amount")->what, "50");
        const std::optional<ShownWidget> message = findIn(shown, "ShopBonusBox", "label", "message");
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(message->what, "A gift has arrived for you!");

        // The start's two commands came first, both signed.
        const std::vector<std::string> sent = commands();
        ASSERT_GE(sent.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(sent.begin(), sent.begin() + 2),
                  (std::vector<std::string>{"start_game", "get_config"}));
        for (const auto& request : server.requests()) {
            if (request.params.count("cmd") && request.params.at("cmd") != "stat")
                EXPECT_TRUE(game.signatureMatches(request)) << request.query;
        }

        // The start answer's banner picture was fetched into the player's folder under its digest name.
        ASSERT_TRUE(pictureServer.waitForRequests(1, std::chrono::seconds(30)));
        bool stored = false;
        for (const char* profile : {"default", "Ada"})
            stored = stored || fs::exists(driver.userFolder(profile) / "featured" / FeaturedManager::pictureName(picture));
        EXPECT_TRUE(stored);

        ASSERT_TRUE(driver.click(*findIn(shown, "ShopBonusBox", "button", "middle")));
        ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return !ProgramDriver::showsDialog(s, "ShopBonusBox"); },
                                        seconds(60)));
        if (!namedFirst) ASSERT_EQ(driver.nameThePlayer("Ada"), "");
        if (shape == "1366x768") {
            // The status of the first episode: the start's 1000 and the reward's 50; the refused
            // line did not reach the store.
            ASSERT_TRUE(driver.click(await(driver, "button", "play")));
            ASSERT_TRUE(driver.waitForScreen("PlayMenu"));
            ASSERT_TRUE(driver.click(await(driver, "button", "play")));
            ASSERT_TRUE(driver.waitForState(
                [](const ShownScreen& s) { return s.screen == "Teaser" || s.screen == "Groups"; }, seconds(60)));
            if (driver.state().screen == "Teaser") ASSERT_TRUE(driver.click(await(driver, "button", "continue")));
            ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return statusValue(s, "mana") >= 0; },
                                            seconds(60), &shown));
            EXPECT_EQ(statusValue(shown, "mana"), 1050);
            ASSERT_TRUE(driver.shot(shots / "2_status.png"));
        }
        closeProgramWindow(display, driver, &printed);
    }
    EXPECT_EQ(printed.find(kSalt), std::string::npos) << "the salt was printed";
}

INSTANTIATE_TEST_SUITE_P(EveryShape, OnlineProgram, ::testing::Values("1366x768", "1024x768", "768x1024"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == 'x') c = '_';
                             return "Shape_" + name;
                         });

}  // namespace
