// The real program against a game server started inside the test on 127.0.0.1, named by a settings
// file: at start it sends start_game and get_config, signed; the start answer's banner picture is
// fetched into the player's folder; a reward total of 50 arrives as the reward box with one row of
// 50; once the box is dismissed the main menu shows the first banner, and a click on it opens the
// banner's link through the desktop's opener (a stand-in on the PATH) and sends its STAT_ record.
// In the landscape shape the status then shows the mana raised by 50 and not set by the
// configuration's refused mana line; the banner's record, made while the statistics answer 500,
// waits, is kept through a focus loss and a killed program, and arrives after the restart once they
// answer 200; the configuration's quest price shows on the unlock box. The shots stay in
// program-shots/online/<shape> beside the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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
#include "ProgramSteps.h"
#include "ShownScreenQueries.h"
#include "X11TestSupport.h"

namespace fs = std::filesystem;

namespace {

using std::chrono::seconds;

const char kSalt[] = "Dummy0Salt1For2T";

class OnlineProgram : public ProgramFixture<::testing::TestWithParam<const char*>> {
  protected:
    void SetUp() override {
        const std::string shape = GetParam();
        ASSERT_NO_FATAL_FAILURE(prepare("online", shape, fs::path("online") / shape));
        settings = scratch / "online.conf";
        std::ofstream(settings) << "server_base_url " << server.baseUrl() << "/zentrialto/stats.php\n"
                                << "signature_salt " << kSalt << "\n";
        // The desktop's opener: writes the link it was given.
        opened = writeRecordingOpener(scratch);
        const char* path = std::getenv("PATH");
        environment = {"ZENTRI_ONLINE_SETTINGS=" + settings.string(),
                       "PATH=" + (scratch / "bin").string() + ":" + (path != nullptr ? path : "/usr/bin:/bin")};
    }
    // The offer wall's poll, unsigned by its protocol, runs beside the commands.
    static bool isOfferWallPoll(const standins::RecordedRequest& r) {
        return r.params.count("cmd") && r.params.at("cmd") == "get_ads_reward";
    }
    std::vector<std::string> commands() const {
        std::vector<std::string> out;
        for (const auto& r : server.requests())
            if (!isOfferWallPoll(r)) out.push_back(r.params.count("cmd") ? r.params.at("cmd") : "");
        return out;
    }
    // The statistics records of that event (empty: of every event) the server got, oldest first.
    std::vector<standins::RecordedRequest> statRecords(const std::string& event) const {
        std::vector<standins::RecordedRequest> out;
        for (const auto& r : server.requests()) {
            const auto cmd = r.params.find("cmd");
            const auto name = r.params.find("event");
            if (cmd != r.params.end() && cmd->second == "stat" &&
                (event.empty() || (name != r.params.end() && name->second == event)))
                out.push_back(r);
        }
        return out;
    }
    std::string openedLinks() const {
        std::ifstream in(opened);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    ShownWidget await(ProgramDriver& driver, const std::string& kind, const std::string& name) {
        return awaitFound(driver, [&](const ShownScreen& s) { return s.find(kind, name); }, name);
    }

    standins::GameServerHandler game{kSalt};
    standins::StandInServer server{game.handler()};
    standins::PictureHandler pictures;
    standins::StandInServer pictureServer{pictures.handler()};
    fs::path settings;
    fs::path opened;
    std::vector<std::string> environment;
};

std::string fixture(const std::string& name) {
    std::ifstream in(fs::path(ZENTRI_FIXTURES_DIR) / "online" / "banners" / name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST_P(OnlineProgram, TheRewardArrivesAsItsBoxAndRaisesTheManaOnce) {
    const std::string shape = GetParam();
    game.setConfigText("price_unlock_quest 77\ninitgame_params_mana 999999\n");
    game.setRewardTotal("50");
    const std::string picture = pictureServer.baseUrl() + "/banners/first.png";
    const std::string link = pictureServer.baseUrl() + "/zentri-alto/first";
    for (const char* name : {"first.png", "second.png"}) {
        const std::string bytes = fixture(name);
        ASSERT_GT(bytes.size(), 1000u) << name;
        pictures.setPicture(std::string("/banners/") + name, bytes);
    }
    game.setBannerList("<Banners><Banner id=\"first\" image=\"" + picture + "\" link=\"" + link +
                       "\"/><Banner id=\"second\" image=\"" + pictureServer.baseUrl() +
                       "/banners/second.png\" link=\"" + pictureServer.baseUrl() + "/zentri-alto/second\"/></Banners>");
    const bool landscape = shape == "1366x768";
    std::string printed;
    {
        ProgramDriver driver(scratch, shape, environment);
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
        settle(driver);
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
            if (request.params.count("cmd") && request.params.at("cmd") != "stat" && !isOfferWallPoll(request))
                EXPECT_TRUE(game.signatureMatches(request)) << request.query;
        }

        // The start answer's banner pictures were fetched into the player's folder under their digest names.
        ASSERT_TRUE(pictureServer.waitForRequests(2, std::chrono::seconds(30)));
        bool stored = false;
        for (const char* profile : {"default", "Ada"})
            stored = stored || fs::exists(driver.userFolder(profile) / "featured" / FeaturedManager::pictureName(picture));
        EXPECT_TRUE(stored);

        ASSERT_TRUE(driver.click(*findIn(shown, "ShopBonusBox", "button", "middle")));
        ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return !ProgramDriver::showsDialog(s, "ShopBonusBox"); },
                                        seconds(60)));
        if (!namedFirst) ASSERT_EQ(driver.nameThePlayer("Ada"), "");

        // The main menu's banner place shows the first banner; a click opens its link and sends
        // its record. In the landscape shape the statistics answer 500 meanwhile.
        ASSERT_TRUE(driver.waitForScreen("MainMenu"));
        const ShownWidget banner = await(driver, "button", "banner");
        ASSERT_GT(banner.rect.width, 0.0f);
        settle(driver);
        ASSERT_TRUE(driver.shot(shots / "2_main_menu_banner.png"));
        for (const char* other : {"play", "quit"}) {
            const std::optional<ShownWidget> button = driver.state().find("button", other);
            ASSERT_TRUE(button.has_value()) << other;
            const ofRectangle& a = button->rect;
            const ofRectangle& b = banner.rect;
            const bool overlap = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
            EXPECT_FALSE(overlap) << "the banner covers " << other;
        }
        // Every statistics request from here on in this run is answered 500.
        if (landscape) game.setStatStatus(500);
        const size_t refusedFrom = statRecords("").size();
        ASSERT_TRUE(driver.click(banner));
        EXPECT_TRUE(waitFor([&] { return openedLinks() == link + "\n"; }, seconds(30))) << openedLinks();
        if (!landscape) {
            // The game stepped aside for the browser; the player comes back to it.
            ASSERT_NO_FATAL_FAILURE(restoreTheWindow(display, driver));
            ASSERT_TRUE(waitFor([&] { return !statRecords("STAT_BANNER_CLICK").empty(); }, seconds(60)))
                << "no STAT_BANNER_CLICK record";
            EXPECT_EQ(statRecords("STAT_BANNER_CLICK").front().params.at("amount"), "first");
        } else {
            // Opening the link asked for the window to be iconified; as a window manager would, the
            // test unmaps it (the focus goes: the queue is written to the player's folder) and
            // maps it again when the player comes back.
            const Window window = findWindowNamed(display, "Zentri Alto: Ember Vault");
            ASSERT_NE(window, 0u);
            // Not before the program has taken its window for hidden (it then draws no frames):
            // a window shown again before that would stay hidden for it.
            long frames = driver.state().updates();
            EXPECT_TRUE(waitFor(
                [&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                    const long now = driver.state().updates();
                    const bool resting = now == frames;
                    frames = now;
                    return resting;
                },
                seconds(30)))
                << "the program went on drawing after the link was opened";
            XUnmapWindow(display, window);
            XSync(display, False);
            EXPECT_TRUE(waitFor([&] { return fs::exists(driver.userFolder("Ada") / "statistics.xml"); }, seconds(30)))
                << "no statistics.xml after the focus loss";
            XMapRaised(display, window);
            XSync(display, False);
            ASSERT_TRUE(driver.focus());
            ASSERT_TRUE(waitFor([&] { return statRecords("").size() > refusedFrom; }, seconds(60)))
                << "no statistics request after the click";
        }
        if (landscape) {
            // The status of the first episode: the start's 1000 and the reward's 50; the refused
            // line did not reach the store.
            ASSERT_TRUE(driver.click(await(driver, "button", "play")));
            if (!driver.waitForScreen("PlayMenu")) {
                driver.shot(shots / "0_no_play_menu.png");
                const ShownScreen now = driver.state();
                std::string queue = now.note("queue") + " | " + now.note("frames") + " | " + now.note("navigation");
                std::string said;
                closeProgramWindow(display, driver, &said);
                FAIL() << "no play menu: \"" << now.screen << "\" " << queue << "\n" << said;
            }
            ASSERT_TRUE(driver.click(await(driver, "button", "play")));
            ASSERT_NO_FATAL_FAILURE(pastTheTeaser(driver, placedButtons(driver)));
            ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return statusValue(s, "mana") >= 0; },
                                            seconds(60), &shown));
            EXPECT_EQ(statusValue(shown, "mana"), 1050);
            ASSERT_TRUE(driver.shot(shots / "3_status.png"));
            // The head of the queue waits: the server got it again, and nothing else since the 500s.
            const auto refused = [&] {
                const auto all = statRecords("");
                return std::vector<standins::RecordedRequest>(all.begin() + static_cast<long>(refusedFrom), all.end());
            };
            EXPECT_TRUE(waitFor([&] { return refused().size() >= 2; }, seconds(60))) << "the head was not sent again";
            for (const auto& again : refused()) EXPECT_EQ(again.query, refused().front().query);
            // The program is killed: only what the focus loss wrote is left.
        } else {
            closeProgramWindow(display, driver, &printed);
        }
    }
    if (landscape) {
        const size_t before = statRecords("STAT_BANNER_CLICK").size();
        game.setStatStatus(200);
        ProgramDriver driver(scratch, shape, environment);
        ASSERT_GT(driver.program().pid, 0);
        driver.setDesign(1366, 768);
        ASSERT_TRUE(driver.focus());
        ASSERT_TRUE(waitFor([&] { return statRecords("STAT_BANNER_CLICK").size() > before; }, seconds(90)))
            << "the kept record did not arrive after the restart";
        EXPECT_EQ(statRecords("STAT_BANNER_CLICK").back().params.at("amount"), "first");

        // The configuration's price of a quest (77, not the default 40) on quest_2's unlock box.
        ASSERT_TRUE(driver.waitForScreen("MainMenu", seconds(120)));
        ASSERT_TRUE(driver.click(await(driver, "button", "play")));
        ASSERT_TRUE(driver.waitForScreen("PlayMenu"));
        ASSERT_TRUE(driver.click(await(driver, "button", "tab_more")));
        const std::optional<ShownWidget> unlock = stillWidget(
            driver, [](const ShownScreen& s) { return findIn(s, "quest_2", "button", "locked"); }, false, seconds(60));
        ASSERT_TRUE(unlock.has_value()) << "no Unlock on quest_2";
        ASSERT_TRUE(driver.click(*unlock));
        const auto priceShown = [](const ShownScreen& s) {
            const std::optional<ShownWidget> price = findIn(s, "MessageBox", "widget", "price");
            return price && !price->what.empty();
        };
        ASSERT_TRUE(driver.waitForState(priceShown, seconds(60))) << "no unlock box with a price";
        settle(driver);
        ASSERT_TRUE(driver.shot(shots / "4_unlock_price.png"));
        ShownScreen offer = driver.state();
        ASSERT_TRUE(priceShown(offer));
        EXPECT_EQ(findIn(offer, "MessageBox", "widget", "price")->what, "77");
        closeProgramWindow(display, driver, &printed);
    }
    EXPECT_EQ(printed.find(kSalt), std::string::npos) << "the salt was printed";
}

INSTANTIATE_TEST_SUITE_P(EveryShape, OnlineProgram, ::testing::Values("1366x768", "1024x768", "768x1024"),
                         [](const auto& info) { return shapeNameWithUnderscore(info.param); });

// Without a browser: the desktop's opener is there but fails, as it does when it finds no browser.
// The banner's click then says so in a box, the game stays and takes the next clicks.
class OnlineWithoutBrowser : public OnlineProgram {};

TEST_P(OnlineWithoutBrowser, ABannerThatFindsNoBrowserSaysSoAndTheGameGoesOn) {
    const std::string shape = GetParam();
    for (const char* name : {"first.png", "second.png"}) pictures.setPicture(std::string("/banners/") + name, fixture(name));
    game.setBannerList("<Banners><Banner id=\"first\" image=\"" + pictureServer.baseUrl() + "/banners/first.png\" link=\"" +
                       pictureServer.baseUrl() + "/zentri-alto/first\"/></Banners>");
    // The opener writes what it was given and fails.
    std::ofstream(scratch / "bin" / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string()
                                                << "'\necho 'no method available for opening' >&2\nexit 3\n";
    ProgramDriver driver(scratch, shape, environment);
    ASSERT_GT(driver.program().pid, 0);
    const size_t by = shape.find('x');
    driver.setDesign(std::stof(shape.substr(0, by)), std::stof(shape.substr(by + 1)));
    ASSERT_TRUE(driver.focus());
    ASSERT_EQ(driver.nameThePlayer("Ada"), "");
    ASSERT_TRUE(driver.waitForScreen("MainMenu"));
    const ShownWidget banner = await(driver, "button", "banner");
    ASSERT_TRUE(driver.click(banner));
    ShownScreen shown;
    const auto told = [](const ShownScreen& s) {
        const std::optional<ShownWidget> message = findIn(s, "MessageBox", "label", "message");
        return message && message->what == "No web browser could be opened";
    };
    ASSERT_TRUE(driver.waitForState(told, seconds(60), &shown)) << "no box on \"" << shown.screen << "\"";
    EXPECT_FALSE(openedLinks().empty()) << "the opener was not asked";
    settle(driver);
    ASSERT_TRUE(driver.shot(shots / "no_browser.png"));
    // The game did not step aside: the box's button and the menu's answer.
    ASSERT_TRUE(driver.click(*findIn(driver.state(), "MessageBox", "button", "middle")));
    ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return !ProgramDriver::showsDialog(s, "MessageBox"); },
                                    seconds(60)));
    ASSERT_TRUE(driver.click(await(driver, "button", "play")));
    EXPECT_TRUE(driver.waitForScreen("PlayMenu", seconds(60))) << "the game took no click after the box";
    closeProgramWindow(display, driver);
}

INSTANTIATE_TEST_SUITE_P(Landscape, OnlineWithoutBrowser, ::testing::Values("1366x768"),
                         [](const auto& info) { return shapeNameWithUnderscore(info.param); });

}  // namespace
