// The shop as a player meets it, in the real program in every window shape. Against a game server
// started inside the test on 127.0.0.1 whose configuration lowers the second hint by 30 %: the main
// menu leads to the shop, which announces the discount once and shows the item's new and old price;
// a hint bought for mana lowers the mana read-out by its price and raises the hint count of the
// status bar; a bought frame's icon flies into the status bar and comes back; the groups screen's
// status leads to the shop again, with no second announcement. With a prepared profile that holds
// no hidden-object hints: the hidden-object game's "no hints" box leads to the shop, which opens the
// hidden-object hint's box at once; bought there, the mana left is short for the other goods, whose
// box says so, and the shop's bank button leads to the bank. On the portrait groups screen, a hint
// that has run out is bought three at a time in the hint bubble. The shots stay in
// program-shots/shop/<shape>/<test> beside the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <optional>
#include <string>
#include <thread>

#include "online/standins/GameServerHandler.h"
#include "platform/linux/LinuxDevice.h"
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
// The configuration's defaults of the goods bought here.
constexpr long kStartMana = 1000;
constexpr long kHint1Price = 150;
constexpr long kHint2Price = 500;
constexpr long kDottedPrice = 350;
constexpr long kHogHintPrice = 100;
constexpr long kHint3Price = 1000;
// The price of the first hidden-object game on its tile.
constexpr long kGameUnlockPrice = 50;

class ShopProgram : public ProgramFixture<::testing::TestWithParam<const char*>> {
  protected:
    void SetUp() override {
        const std::string shape = GetParam();
        // Each test keeps its own shots: the two tests of a shape may run at the same time.
        ASSERT_NO_FATAL_FAILURE(prepare("shop", shape, fs::path("shop") / shape / testNameWithoutIndex()));
        const fs::path settings = scratch / "online.conf";
        std::ofstream(settings) << "server_base_url " << server.baseUrl() << "/zentrialto/stats.php\n"
                                << "signature_salt " << kSalt << "\n";
        environment = {"ZENTRI_ONLINE_SETTINGS=" + settings.string()};
    }
    bool configAsked() const {
        for (const auto& r : server.requests())
            if (r.params.count("cmd") && r.params.at("cmd") == "get_config") return true;
        return false;
    }
    void shot(ProgramDriver& driver, const std::string& name) {
        settle(driver);
        ASSERT_TRUE(driver.shot(shots / (name + ".png"))) << name;
    }
    static long mana(const ShownScreen& s) {
        const std::optional<ShownWidget> tag = s.find("widget", "mana_amount_tag");
        return tag ? shownNumber(tag->what) : -1;
    }
    // The button once it stands still.
    ShownWidget await(ProgramDriver& driver, const std::string& container, const std::string& kind,
                      const std::string& name) {
        return awaitFound(
            driver,
            [&](const ShownScreen& s) {
                return container.empty() ? s.find(kind, name) : findIn(s, container, kind, name);
            },
            container + "/" + name);
    }
    void enterGroups(ProgramDriver& driver) {
        ASSERT_NO_FATAL_FAILURE(enterTheMainGame(
            driver, [&](const std::string& name) { return await(driver, "", "button", name); }));
    }
    void enterShop(ProgramDriver& driver) {
        ASSERT_TRUE(driver.click(await(driver, "", "button", "shop")));
        ASSERT_TRUE(driver.waitForScreen("Shop"));
        await(driver, "hint1", "button", "buy");
    }

    // A first run names the player; then the player's settings get the lines given, as the device
    // keeps them.
    void prepareProfile(const std::string& lines) {
        const std::string shape = GetParam();
        const size_t by = shape.find('x');
        {
            ProgramDriver first(scratch, shape);
            first.setDesign(std::stof(shape.substr(0, by)), std::stof(shape.substr(by + 1)));
            ASSERT_TRUE(first.focus());
            ASSERT_EQ(first.nameThePlayer("Ada"), "");
            ASSERT_NO_FATAL_FAILURE(closeProgramWindow(display, first));
        }
        LinuxDevice device;
        std::string settings;
        ASSERT_TRUE(device.loadFile(settingsPath(), settings));
        ASSERT_TRUE(device.saveFile(settingsPath(), settings + "\n" + lines));
    }
    std::string settingsPath() const {
        return (scratch / "home" / "Hollin" / "ZentriAltoHOG" / "Ada" / "config.txt").string();
    }
    std::string savedSettings() const {
        LinuxDevice device;
        std::string settings;
        device.loadFile(settingsPath(), settings);
        return settings;
    }

    standins::GameServerHandler game{kSalt};
    standins::StandInServer server{game.handler()};
    std::vector<std::string> environment;
};

TEST_P(ShopProgram, AHintIsBoughtForManaAndTheDiscountIsAnnouncedOnce) {
    const std::string shape = GetParam();
    game.setConfigText("price_shop_discounts {\"hint2\": -30}\n");
    ProgramDriver driver(scratch, shape, environment);
    ASSERT_GT(driver.program().pid, 0);
    const size_t by = shape.find('x');
    driver.setDesign(std::stof(shape.substr(0, by)), std::stof(shape.substr(by + 1)));
    ASSERT_TRUE(driver.focus());
    ASSERT_EQ(driver.nameThePlayer("Ada"), "");
    ASSERT_TRUE(driver.waitForScreen("MainMenu", seconds(120)));
    for (int i = 0; i < 300 && !configAsked(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(configAsked());
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));

    // The discount is announced once, over the shop.
    ASSERT_NO_FATAL_FAILURE(enterShop(driver));
    ShownScreen shown;
    ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return ProgramDriver::showsDialog(s, "MessageBox"); },
                                    seconds(30), &shown))
        << "no announcement on \"" << shown.screen << "\"";
    ASSERT_NO_FATAL_FAILURE(shot(driver, "1_announced"));
    shown = driver.state();
    const std::optional<ShownWidget> message = findIn(shown, "MessageBox", "label", "message");
    ASSERT_TRUE(message.has_value());
    EXPECT_NE(message->what.find("cheaper today"), std::string::npos) << message->what;
    ASSERT_TRUE(driver.click(*findIn(shown, "MessageBox", "button", "middle")));
    ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return !ProgramDriver::showsDialog(s, "MessageBox"); },
                                    seconds(30)));

    // The discounted item shows both prices; the others their plain price.
    ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return mana(s) == kStartMana; }, seconds(30), &shown))
        << mana(shown);
    const std::optional<ShownWidget> newPrice = findIn(shown, "hint2", "label", "d_price");
    const std::optional<ShownWidget> oldPrice = findIn(shown, "hint2", "label", "d_old_price");
    ASSERT_TRUE(newPrice && oldPrice);
    EXPECT_EQ(shownNumber(newPrice->what), kHint2Price * 7 / 10);
    EXPECT_EQ(shownNumber(oldPrice->what), kHint2Price);
    EXPECT_FALSE(findIn(shown, "hint2", "label", "price").has_value());
    const std::optional<ShownWidget> plain = findIn(shown, "hint1", "label", "price");
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(shownNumber(plain->what), kHint1Price);
    ASSERT_NO_FATAL_FAILURE(shot(driver, "2_shop"));

    // A hint bought for mana.
    const long hints = statusValue(shown, "hint1_count");
    ASSERT_GE(hints, 0);
    ASSERT_TRUE(driver.click(await(driver, "hint1", "button", "buy")));
    await(driver, "MessageBox", "button", "left");
    ASSERT_NO_FATAL_FAILURE(shot(driver, "3_confirm"));
    shown = driver.state();
    const std::optional<ShownWidget> confirm = findIn(shown, "MessageBox", "label", "message");
    ASSERT_TRUE(confirm.has_value());
    EXPECT_NE(confirm->what.find("Reveal"), std::string::npos) << confirm->what;
    ASSERT_TRUE(driver.click(*findIn(shown, "MessageBox", "button", "left")));
    ASSERT_TRUE(driver.waitForState(
        [&](const ShownScreen& s) {
            return !ProgramDriver::showsDialog(s, "MessageBox") && mana(s) == kStartMana - kHint1Price &&
                   statusValue(s, "hint1_count") == hints + 3;
        },
        seconds(30), &shown))
        << "mana " << mana(shown) << ", hints " << statusValue(shown, "hint1_count");
    ASSERT_NO_FATAL_FAILURE(shot(driver, "4_hint_bought"));

    // A frame's icon flies into the status bar and comes back.
    {
        const ShownWidget rest = await(driver, "dotted", "widget", "anim_icon");
        const ShownWidget target = await(driver, "status_bar", "widget", "dotted");
        ASSERT_TRUE(driver.click(await(driver, "dotted", "button", "buy")));
        ASSERT_TRUE(driver.click(await(driver, "MessageBox", "button", "left")));
        // Caught in any description written while it flies (a loaded machine writes one every few
        // seconds), however long the first one takes.
        const bool flew = driver.waitForState(
            [&](const ShownScreen& s) {
                for (const ShownWidget& w : s.widgets)
                    if (w.kind == "widget" && w.name == "anim_icon" && w.rect.y > rest.rect.y + 40) return true;
                return false;
            },
            seconds(30));
        if (flew) driver.shot(shots / "5_flight.png");
        EXPECT_TRUE(flew) << "no icon on its way to the status bar at " << target.rect.y;
        ASSERT_TRUE(driver.waitForState(
            [&](const ShownScreen& s) { return mana(s) == kStartMana - kHint1Price - kDottedPrice; }, seconds(30)));
        ASSERT_TRUE(driver.waitForState(
            [&](const ShownScreen& s) {
                const std::optional<ShownWidget> back = findIn(s, "dotted", "widget", "anim_icon");
                return !back || (std::abs(back->rect.x - rest.rect.x) < 1 && std::abs(back->rect.y - rest.rect.y) < 1);
            },
            seconds(30)));
        ASSERT_NO_FATAL_FAILURE(shot(driver, "6_frame_bought"));
    }

    // Out, and in again through the groups screen's status: no second announcement.
    ASSERT_TRUE(driver.click(await(driver, "", "button", "back")));
    ASSERT_TRUE(driver.waitForScreen("MainMenu"));
    ASSERT_NO_FATAL_FAILURE(enterGroups(driver));
    ASSERT_TRUE(driver.click(await(driver, "", "button", "to_shop")));
    ASSERT_TRUE(driver.waitForScreen("Shop"));
    await(driver, "hint1", "button", "buy");
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    EXPECT_FALSE(ProgramDriver::showsDialog(driver.state(), "MessageBox"));
    EXPECT_EQ(mana(driver.state()), kStartMana - kHint1Price - kDottedPrice);
    ASSERT_NO_FATAL_FAILURE(shot(driver, "7_again"));
    ASSERT_NO_FATAL_FAILURE(closeProgramWindow(display, driver));
}

TEST_P(ShopProgram, TheHiddenObjectHintBoxLeadsToItsItemAndShortManaToTheBank) {
    const std::string shape = GetParam();
    const size_t by = shape.find('x');
    const float width = std::stof(shape.substr(0, by));
    const float height = std::stof(shape.substr(by + 1));
    // No hidden-object hints, and mana for the first game's unlock and one purchase of hints.
    const long startMana = kGameUnlockPrice + kHogHintPrice + 10;
    ASSERT_NO_FATAL_FAILURE(prepareProfile("initgame_params_hog_hint 0\ninitgame_params_hog_hint_buy 0\n"
                                           "initgame_params_mana " + std::to_string(startMana) +
                                           "\ninitgame_params_mana_buy 0\n"));
    ProgramDriver driver(scratch, shape);
    driver.setDesign(width, height);
    ASSERT_TRUE(driver.focus());
    ASSERT_TRUE(driver.waitForScreen("MainMenu", seconds(120)));
    ASSERT_TRUE(driver.click(await(driver, "", "button", "play")));
    ASSERT_TRUE(driver.waitForScreen("PlayMenu"));
    if (driver.state().find("button", "tab_more")) ASSERT_TRUE(driver.click(await(driver, "", "button", "tab_more")));
    ASSERT_TRUE(driver.click(await(driver, "", "button", "hog_menu")));
    ASSERT_TRUE(driver.waitForScreen("HOGMenu"));
    // The first game bought for mana on its tile, then started.
    const auto gameButton = [](const ShownScreen& s) -> std::optional<ShownWidget> {
        const std::optional<ShownWidget> tile = s.find("*", "hog_game_1");
        if (!tile) return std::nullopt;
        for (const ShownWidget& w : s.all("button"))
            if (w.name == "game" && inside(w, *tile)) return w;
        return std::nullopt;
    };
    std::optional<ShownWidget> game;
    ASSERT_TRUE(driver.waitForState([&](const ShownScreen& s) { return (game = gameButton(s)).has_value(); }, seconds(60)));
    settle(driver);
    ASSERT_TRUE(driver.click(*gameButton(driver.state())));
    ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return ProgramDriver::showsDialog(s, "HOGNeedToCreate"); },
                                    seconds(30)));
    ASSERT_TRUE(driver.click(await(driver, "HOGNeedToCreate", "button", "left")));
    ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return !ProgramDriver::showsDialog(s, "HOGNeedToCreate"); },
                                    seconds(30)));
    settle(driver);
    ASSERT_TRUE(driver.click(*gameButton(driver.state())));
    ASSERT_TRUE(driver.waitForScreen("HOG", seconds(60)));

    // No hints left: the box offers the shop.
    ASSERT_TRUE(driver.click(await(driver, "", "button", "btn")));
    ShownScreen shown;
    ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return ProgramDriver::showsDialog(s, "MessageBox"); },
                                    seconds(30), &shown));
    ASSERT_NO_FATAL_FAILURE(shot(driver, "h1_no_hints"));
    ASSERT_TRUE(driver.click(await(driver, "MessageBox", "button", "left")));

    // The shop opens on the hidden-object hint's box, which buys it.
    ASSERT_TRUE(driver.waitForScreen("Shop", seconds(60)));
    ASSERT_TRUE(driver.waitForState(
        [](const ShownScreen& s) {
            const std::optional<ShownWidget> text = findIn(s, "MessageBox", "label", "message");
            return text && text->what.find("hidden object") != std::string::npos;
        },
        seconds(30), &shown))
        << "no box of the hidden-object hint on \"" << shown.screen << "\"";
    const ShownWidget buy = await(driver, "MessageBox", "button", "left");
    ASSERT_NO_FATAL_FAILURE(shot(driver, "h2_hint_box"));
    shown = driver.state();
    const std::optional<ShownWidget> boxPrice = findIn(shown, "MessageBox", "widget", "price");
    ASSERT_TRUE(boxPrice.has_value());
    EXPECT_EQ(shownNumber(boxPrice->what), kHogHintPrice);
    ASSERT_TRUE(driver.click(buy));
    const long left = startMana - kGameUnlockPrice - kHogHintPrice;
    ASSERT_TRUE(driver.waitForState(
        [&](const ShownScreen& s) { return !ProgramDriver::showsDialog(s, "MessageBox") && mana(s) == left; },
        seconds(30), &shown))
        << "mana " << mana(shown);

    // Short of mana: the item says so in a box of one button, and the bank is one button away.
    const ShownWidget disabled = await(driver, "hint1", "button", "disabled");
    EXPECT_FALSE(findIn(driver.state(), "hint1", "button", "buy").has_value());
    ASSERT_NO_FATAL_FAILURE(shot(driver, "h3_short"));
    ASSERT_TRUE(driver.click(disabled));
    ASSERT_TRUE(driver.waitForState(
        [](const ShownScreen& s) {
            const std::optional<ShownWidget> text = findIn(s, "MessageBox", "label", "message");
            return text && text->what.find("not have enough mana") != std::string::npos;
        },
        seconds(30), &shown));
    EXPECT_FALSE(findIn(shown, "MessageBox", "button", "left").has_value());
    ASSERT_NO_FATAL_FAILURE(shot(driver, "h4_no_mana"));
    ASSERT_TRUE(driver.click(await(driver, "MessageBox", "button", "middle")));
    ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return !ProgramDriver::showsDialog(s, "MessageBox"); },
                                    seconds(30)));
    EXPECT_EQ(mana(driver.state()), left);
    ASSERT_TRUE(driver.click(await(driver, "", "button", "bank")));
    ASSERT_TRUE(driver.waitForScreen("ShopMoney", seconds(60)));
    ASSERT_NO_FATAL_FAILURE(shot(driver, "h5_bank"));
    ASSERT_NO_FATAL_FAILURE(closeProgramWindow(display, driver));
    // The hints bought are the player's.
    EXPECT_NE(savedSettings().find("initgame_params_hog_hint_buy 3"), std::string::npos);
}

// The portrait groups screen's hint bubble: a hint that has run out is bought three at a time in
// place, through the mini shop's box with the price of three.
class ShopPortraitProgram : public ShopProgram {};

TEST_P(ShopPortraitProgram, AHintThatRanOutIsBoughtInPlaceThreeAtATime) {
    const long startMana = 3 * kHint3Price + 10;
    ASSERT_NO_FATAL_FAILURE(prepareProfile("initgame_params_hint3 0\ninitgame_params_hint3_buy 0\n"
                                           "initgame_params_mana " + std::to_string(startMana) +
                                           "\ninitgame_params_mana_buy 0\n"));
    ProgramDriver driver(scratch, GetParam());
    driver.setDesign(768, 1024);
    ASSERT_TRUE(driver.focus());
    ASSERT_TRUE(driver.waitForScreen("MainMenu", seconds(120)));
    ASSERT_NO_FATAL_FAILURE(enterGroups(driver));
    ASSERT_TRUE(driver.click(await(driver, "", "button", "hints")));
    const ShownWidget buy = await(driver, "3", "button", "buy_here");
    ASSERT_NO_FATAL_FAILURE(shot(driver, "p1_bubble"));
    ASSERT_TRUE(driver.click(buy));
    ShownScreen shown;
    ASSERT_TRUE(driver.waitForState(
        [](const ShownScreen& s) {
            const std::optional<ShownWidget> text = findIn(s, "MessageBox", "label", "message");
            return text && text->what.find("three more") != std::string::npos;
        },
        seconds(30), &shown))
        << "no box of the mini shop on \"" << shown.screen << "\"";
    const ShownWidget yes = await(driver, "MessageBox", "button", "left");
    ASSERT_NO_FATAL_FAILURE(shot(driver, "p2_box"));
    shown = driver.state();
    const std::optional<ShownWidget> price = findIn(shown, "MessageBox", "widget", "price");
    ASSERT_TRUE(price.has_value());
    EXPECT_EQ(shownNumber(price->what), 3 * kHint3Price);
    ASSERT_TRUE(driver.click(yes));
    ASSERT_TRUE(driver.waitForState(
        [](const ShownScreen& s) { return !ProgramDriver::showsDialog(s, "MessageBox") && statusValue(s, "mana") == 10; },
        seconds(30), &shown))
        << "mana " << statusValue(shown, "mana") << " on " << shown.screen;
    EXPECT_EQ(shown.screen, "Groups");
    ASSERT_NO_FATAL_FAILURE(shot(driver, "p3_bought"));
    ASSERT_NO_FATAL_FAILURE(closeProgramWindow(display, driver));
    EXPECT_NE(savedSettings().find("initgame_params_hint3 3"), std::string::npos);
}

// A frame in force is sold back on its item: the box offers its share of the price, Yes pays it,
// and the frame ends: the item offers it for sale again and the saved expiry is gone.
class ShopSaleProgram : public ShopProgram {};

TEST_P(ShopSaleProgram, AFrameInForceIsSoldBackForTheManaItsBoxOffers) {
    const long startMana = 400;
    const long expiry = static_cast<long>(std::time(nullptr)) + 12 * 3600;
    ASSERT_NO_FATAL_FAILURE(prepareProfile("initgame_params_nonpaired " + std::to_string(expiry) +
                                           "\ninitgame_params_nonpaired_buy 0\ninitgame_params_mana " +
                                           std::to_string(startMana) + "\ninitgame_params_mana_buy 0\n"));
    const std::string shape = GetParam();
    const size_t by = shape.find('x');
    ProgramDriver driver(scratch, shape);
    driver.setDesign(std::stof(shape.substr(0, by)), std::stof(shape.substr(by + 1)));
    ASSERT_TRUE(driver.focus());
    ASSERT_TRUE(driver.waitForScreen("MainMenu", seconds(120)));
    ASSERT_TRUE(driver.click(await(driver, "", "button", "shop")));
    ASSERT_TRUE(driver.waitForScreen("Shop"));
    const ShownWidget sell = await(driver, "dotted", "button", "sell");
    ASSERT_NO_FATAL_FAILURE(shot(driver, "s1_in_force"));
    ASSERT_TRUE(driver.click(sell));
    const ShownWidget yes = await(driver, "MessageBox", "button", "left");
    ASSERT_NO_FATAL_FAILURE(shot(driver, "s2_box"));
    const std::optional<ShownWidget> price = findIn(driver.state(), "MessageBox", "widget", "price");
    ASSERT_TRUE(price.has_value());
    const long refund = shownNumber(price->what);
    // About a quarter of the frame's price for its twelve hours left.
    EXPECT_GE(refund, kDottedPrice / 4 - 2);
    EXPECT_LE(refund, kDottedPrice / 4);
    ASSERT_TRUE(driver.click(yes));
    ShownScreen shown;
    ASSERT_TRUE(driver.waitForState(
        [&](const ShownScreen& s) {
            return !ProgramDriver::showsDialog(s, "MessageBox") && mana(s) == startMana + refund &&
                   findIn(s, "dotted", "button", "buy").has_value() && !findIn(s, "dotted", "button", "sell");
        },
        seconds(30), &shown))
        << "mana " << mana(shown) << " after a sale of " << refund;
    ASSERT_NO_FATAL_FAILURE(shot(driver, "s3_sold"));
    ASSERT_NO_FATAL_FAILURE(closeProgramWindow(display, driver));
    EXPECT_EQ(savedSettings().find("initgame_params_nonpaired " + std::to_string(expiry)), std::string::npos)
        << "the frame's expiry was kept";
}

INSTANTIATE_TEST_SUITE_P(LandscapeAndPortrait, ShopSaleProgram, ::testing::Values("1366x768", "768x1024"),
                         [](const auto& info) { return shapeNameWithUnderscore(info.param, ""); });

INSTANTIATE_TEST_SUITE_P(Portrait, ShopPortraitProgram, ::testing::Values("768x1024"),
                         [](const auto&) { return std::string("768_1024"); });

INSTANTIATE_TEST_SUITE_P(EveryShape, ShopProgram, ::testing::Values("1366x768", "1024x768", "768x1024"),
                         [](const auto& info) { return shapeNameWithUnderscore(info.param, ""); });

}  // namespace
