// The real program buying mana against stand-ins started inside the test on 127.0.0.1: a payment
// provider with its pay station and a game server with its receipt poll, named by a settings file.
// A recording "xdg-open" first on PATH takes the pay station's address instead of a browser. The
// main menu leads to the bank, the tiles show the stand-in's prices, a tap and the confirmation open
// the pay station with a token, the test pays it as a browser would, the reward box shows and the
// mana rises by the pack; after a restart the mana is the same and nothing is granted again. The
// shots stay in program-shots/purchase/<shape> beside the test.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "online/standins/GameServerHandler.h"
#include "online/standins/PaymentStandIn.h"
#include "online/standins/StandInServer.h"

// X11 last: its macros clash with names above.
#include <X11/Xlib.h>

#include "ClosingProgram.h"
#include "PaymentSettings.h"
#include "ProgramDriver.h"
#include "ProgramSteps.h"
#include "ShownScreenQueries.h"
#include "X11TestSupport.h"

namespace fs = std::filesystem;

namespace {

using std::chrono::seconds;

const char kSalt[] = "Dummy0Salt1For2T";
const char kCredentials[] = "Dummy0Basic1Credentials2For3Test";

class PurchaseProgram : public ProgramFixture<::testing::TestWithParam<const char*>> {
  protected:
    void SetUp() override {
        const std::string shape = GetParam();
        // Each fixture keeps its shots apart: tests of a shape may run at the same time.
        ASSERT_NO_FATAL_FAILURE(prepare(area(), shape, fs::path(area()) / shape));
        payment.setItems(standins::PaymentStandIn::sampleItems());
        game.setReceiptPoll([this](const standins::RecordedRequest& request) { return payment.poll(request); });

        settings = scratch / "online.conf";
        std::ofstream(settings) << paymentSettings(server.baseUrl(), merchant.baseUrl(), kSalt, kCredentials);
        // The opener the program finds first on PATH writes each address it is given to a file.
        opened = writeRecordingOpener(scratch);
        const char* path = std::getenv("PATH");
        oldPath = path != nullptr ? path : "";
        setenv("PATH", ((scratch / "bin").string() + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        ProgramFixture::TearDown();
    }

    virtual std::string area() const { return "purchase"; }
    std::unique_ptr<ProgramDriver> start() {
        auto driver = std::make_unique<ProgramDriver>(
            scratch, GetParam(), std::vector<std::string>{"ZENTRI_ONLINE_SETTINGS=" + settings.string()});
        const std::string shape = GetParam();
        const size_t by = shape.find('x');
        driver->setDesign(std::stof(shape.substr(0, by)), std::stof(shape.substr(by + 1)));
        return driver;
    }
    // A widget that stays in one place over two descriptions: the screen has come in.
    ShownWidget settled(ProgramDriver& driver, const std::string& kind, const std::string& name) {
        return awaitFound(driver, [&](const ShownScreen& s) { return s.find(kind, name); }, name);
    }
    // The bank from the main menu, once the tiles show the stand-in's prices.
    void openBank(ProgramDriver& driver, ShownScreen& shown) {
        ASSERT_TRUE(driver.waitForScreen("MainMenu", seconds(120)));
        ASSERT_TRUE(driver.click(settled(driver, "button", "bank")));
        ASSERT_TRUE(driver.waitForScreen("ShopMoney"));
        const auto priced = [](const ShownScreen& s) {
            const auto price = findIn(s, "inapp2", "label", "price");
            return price && price->what == "3.99";
        };
        ASSERT_TRUE(driver.waitForState(priced, seconds(90), &shown)) << "the tiles show no prices";
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        shown = driver.state();
    }
    size_t receiptPolls() const {
        size_t count = 0;
        for (const auto& r : server.requests())
            if (r.params.count("cmd") && r.params.at("cmd") == "ask_xsolla_items") ++count;
        return count;
    }
    std::string openedAddress() const { return firstLineOf(opened); }
    // The addresses the opener was given, one a line.
    std::vector<std::string> openedAddresses() const {
        std::ifstream in(opened);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // A tile's pack bought on the bank's screen and paid at the stand-in, up to the reward box's
    // dismissal, with the mana the box must bring; the receipt the payment got.
    void buyPack(ProgramDriver& driver, ShownScreen& shown, const std::string& tile, const std::string& sku,
                 long manaAfter, std::string& receipt, const std::string& shot, const char* shownAmount = nullptr) {
        const size_t openedBefore = openedAddresses().size();
        // The pack's buy button asks first; its buy button opens the pay station.
        const std::optional<ShownWidget> buy = findIn(shown, tile, "button", "buy_btn");
        ASSERT_TRUE(buy.has_value());
        ASSERT_TRUE(driver.click(*buy));
        ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return ProgramDriver::showsDialog(s, "MessageBox"); },
                                         seconds(60), &shown));
        settle(driver);
        ASSERT_TRUE(driver.shot(shots / (shot + "_confirm.png")));
        shown = driver.state();
        const std::optional<ShownWidget> confirm = findIn(shown, "MessageBox", "button", "left");
        ASSERT_TRUE(confirm.has_value());
        ASSERT_TRUE(driver.click(*confirm));

        ASSERT_TRUE(waitFor([&] { return openedAddresses().size() > openedBefore; }, seconds(60)))
            << "the pay station was not opened";
        const std::string address = openedAddresses().back();
        EXPECT_EQ(address.rfind(merchant.baseUrl() + "/paystation/?access_token=", 0), 0u) << address;
        const std::string token = address.substr(address.find("access_token=") + 13);
        EXPECT_EQ(payment.skuOfToken(token), sku);
        // The player pays in the browser and comes back to the game, which stepped aside for it.
        ASSERT_TRUE(payment.markPaid(token));
        receipt = standins::PaymentStandIn::receiptOf(token);
        ASSERT_NO_FATAL_FAILURE(restoreTheWindow(display, driver));

        const auto rewarded = [manaAfter](const ShownScreen& s) {
            return ProgramDriver::showsDialog(s, "ShopBonusBox") && statusValue(s, "mana") == manaAfter;
        };
        if (!driver.waitForState(rewarded, seconds(60), &shown)) {
            driver.shot(shots / (shot + "_no_reward.png"));
            std::string queries;
            for (const auto& r : server.requests()) queries += r.query.substr(0, 200) + "\n";
            std::this_thread::sleep_for(std::chrono::seconds(2));
            FAIL() << "mana " << statusValue(shown, "mana") << " on " << shown.screen << " (" << shown.note("frames")
                   << " then " << driver.state().note("frames") << "; queue " << shown.note("queue")
                   << "); the server was asked:\n" << queries;
        }
        settle(driver);
        ASSERT_TRUE(driver.shot(shots / (shot + "_reward.png")));
        shown = driver.state();
        if (shownAmount != nullptr) EXPECT_EQ(findIn(shown, "ShopBonusBox", "label", "pos_amount")->what, shownAmount);
        ASSERT_TRUE(driver.click(*findIn(shown, "ShopBonusBox", "button", "middle")));
        ASSERT_TRUE(driver.waitForState(
            [](const ShownScreen& s) { return !ProgramDriver::showsDialog(s, "ShopBonusBox"); }, seconds(60), &shown));
    }
    // The 450 pack, as the first purchase of a run.
    void buyThe450Pack(ProgramDriver& driver, ShownScreen& shown, long before, std::string& receipt) {
        buyPack(driver, shown, "inapp2", "mana450", before + 450, receipt, "2", "450");
    }

    standins::PaymentStandIn payment{kCredentials, "100001", "200002"};
    standins::StandInServer merchant{[this](const standins::RecordedRequest& request) {
        return request.path.rfind("/paystation", 0) == 0 ? payment.payStation()(request) : payment.merchant()(request);
    }};
    standins::GameServerHandler game{kSalt};
    standins::StandInServer server{game.handler()};
    fs::path settings;
    fs::path opened;
    std::string oldPath;
};

TEST_P(PurchaseProgram, ManaBoughtAtTheBankIsGrantedOnceAndKeptAfterARestart) {
    std::string printed;
    std::string receipt;
    long before = -1;
    {
        auto driver = start();
        ASSERT_GT(driver->program().pid, 0);
        ASSERT_TRUE(driver->focus());
        ASSERT_EQ(driver->nameThePlayer("Ada"), "");
        ShownScreen shown;
        ASSERT_NO_FATAL_FAILURE(openBank(*driver, shown));
        ASSERT_TRUE(driver->shot(shots / "1_bank.png"));
        EXPECT_EQ(findIn(shown, "inapp1", "label", "price")->what, "1.99");
        EXPECT_EQ(findIn(shown, "inapp2", "label", "manna")->what, "450");
        before = statusValue(shown, "mana");
        ASSERT_GE(before, 0);

        ASSERT_NO_FATAL_FAILURE(buyThe450Pack(*driver, shown, before, receipt));
        // The grant travelled back to the server, which approved it.
        ASSERT_TRUE(waitFor([this] { return !payment.approvedReceipts().empty(); }, seconds(60)));
        EXPECT_EQ(payment.approvedReceipts(), std::vector<std::string>{receipt});
        ASSERT_TRUE(driver->shot(shots / "4_after.png"));
        EXPECT_EQ(statusValue(driver->state(), "mana"), before + 450);
        closeProgramWindow(display, *driver, &printed);
    }
    EXPECT_EQ(printed.find(kCredentials), std::string::npos) << "the credentials were printed";
    EXPECT_EQ(printed.find(receipt), std::string::npos) << "a receipt was printed";

    {
        // After a restart the same mana, no second box, and the pay station not opened again.
        const size_t polls = receiptPolls();
        auto driver = start();
        ASSERT_TRUE(driver->focus());
        ShownScreen shown;
        ASSERT_NO_FATAL_FAILURE(openBank(*driver, shown));
        ASSERT_TRUE(waitFor([&] { return receiptPolls() > polls; }, seconds(60))) << "no poll after the restart";
        std::this_thread::sleep_for(std::chrono::seconds(2));
        shown = driver->state();
        ASSERT_TRUE(driver->shot(shots / "5_restarted.png"));
        EXPECT_FALSE(ProgramDriver::showsDialog(shown, "ShopBonusBox"));
        EXPECT_EQ(statusValue(shown, "mana"), before + 450);
        EXPECT_EQ(payment.approvedReceipts().size(), 1u);
        closeProgramWindow(display, *driver, &printed);
    }
    std::ifstream in(opened);
    EXPECT_EQ(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryShape, PurchaseProgram, ::testing::Values("1366x768", "1024x768", "768x1024"),
                         [](const auto& info) { return shapeNameWithUnderscore(info.param); });

// The approval held back until after a restart: the receipt waits in the player's own folder,
// the next start carries it to the server, which approves it once, and nothing is reported again.
class PurchaseRestartProgram : public PurchaseProgram {
  protected:
    std::string area() const override { return "purchase-restart"; }
};

TEST_P(PurchaseRestartProgram, AReceiptWaitingAtTheExitIsApprovedOnceFromThePlayersFolderAfterARestart) {
    std::string printed;
    std::string receipt;
    long before = -1;
    fs::path player;
    fs::path first;
    payment.holdApprovals(true);
    {
        auto driver = start();
        player = driver->userFolder("Ada");
        first = driver->userFolder();
        ASSERT_TRUE(driver->focus());
        ASSERT_EQ(driver->nameThePlayer("Ada"), "");
        ShownScreen shown;
        ASSERT_NO_FATAL_FAILURE(openBank(*driver, shown));
        before = statusValue(shown, "mana");
        ASSERT_GE(before, 0);
        ASSERT_NO_FATAL_FAILURE(buyThe450Pack(*driver, shown, before, receipt));
        // The grant is confirmed: the polls carry the receipt, which the server does not approve yet.
        ASSERT_TRUE(waitFor([&] { return payment.carriedReceipts().count(receipt) != 0; }, seconds(60)))
            << "no poll carried the granted receipt";
        ASSERT_TRUE(driver->shot(shots / "1_granted.png"));
        closeProgramWindow(display, *driver, &printed);
    }
    EXPECT_TRUE(payment.approvedReceipts().empty());
    for (const char* file : {"purchases.xml", "xsollo.xml"}) {
        EXPECT_TRUE(fs::exists(player / file)) << file << " is not in the player's folder";
        EXPECT_FALSE(fs::exists(first / file)) << file << " went to the first folder";
    }

    payment.holdApprovals(false);
    printed.clear();
    {
        auto driver = start();
        ASSERT_TRUE(driver->focus());
        ShownScreen shown;
        ASSERT_NO_FATAL_FAILURE(openBank(*driver, shown));
        ASSERT_TRUE(waitFor([this] { return !payment.approvedReceipts().empty(); }, seconds(60)))
            << "the waiting receipt was never approved";
        // A few polls more: the approved receipt is asked for no more, nor granted again.
        const size_t polls = receiptPolls();
        ASSERT_TRUE(waitFor([&] { return receiptPolls() >= polls + 2; }, seconds(60)));
        shown = driver->state();
        ASSERT_TRUE(driver->shot(shots / "2_restarted.png"));
        EXPECT_FALSE(ProgramDriver::showsDialog(shown, "ShopBonusBox"));
        EXPECT_EQ(statusValue(shown, "mana"), before + 450);
        closeProgramWindow(display, *driver, &printed);
    }
    EXPECT_EQ(payment.approvedReceipts(), std::vector<std::string>{receipt});
    EXPECT_EQ(printed.find("was reported again"), std::string::npos) << printed;
}

INSTANTIATE_TEST_SUITE_P(LandscapeAndPortrait, PurchaseRestartProgram, ::testing::Values("1366x768", "768x1024"),
                         [](const auto& info) { return shapeNameWithUnderscore(info.param); });

// With the follow-up actions switched on by the server: after a purchase the next pack's tile
// shows its bonus with a countdown, and buying it within the window grants the pack and the bonus
// shown, once.
class FollowUpProgram : public PurchaseProgram {
  protected:
    void SetUp() override {
        game.setConfigText("auto_action_enable 1\n");
        ASSERT_NO_FATAL_FAILURE(PurchaseProgram::SetUp());
    }
    std::string area() const override { return "purchase-follow-up"; }
};

TEST_P(FollowUpProgram, TheNextPacksBonusShownOnItsTileIsGrantedWithItOnce) {
    auto driver = start();
    ASSERT_TRUE(driver->focus());
    ASSERT_EQ(driver->nameThePlayer("Ada"), "");
    ShownScreen shown;
    ASSERT_NO_FATAL_FAILURE(openBank(*driver, shown));
    const long before = statusValue(shown, "mana");
    ASSERT_GE(before, 0);
    std::string first;
    ASSERT_NO_FATAL_FAILURE(buyThe450Pack(*driver, shown, before, first));
    // The next pack, of 1000, carries a fifth of it for a while.
    const auto offered = [](const ShownScreen& s) {
        const auto bonus = findIn(s, "inapp3", "label", "mana");
        const auto time = findIn(s, "inapp3", "label", "time");
        return bonus && bonus->what == "+200" && time && !time->what.empty();
    };
    ASSERT_TRUE(driver->waitForState(offered, seconds(60), &shown)) << "the next tile shows no bonus";
    ASSERT_TRUE(driver->shot(shots / "3_follow_up.png"));
    std::string second;
    ASSERT_NO_FATAL_FAILURE(
        buyPack(*driver, shown, "inapp3", "mana1000", before + 450 + 1000 + 200, second, "4"));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    shown = driver->state();
    EXPECT_FALSE(ProgramDriver::showsDialog(shown, "ShopBonusBox"));
    EXPECT_EQ(statusValue(shown, "mana"), before + 450 + 1000 + 200);
    ASSERT_TRUE(driver->shot(shots / "5_after.png"));
    closeProgramWindow(display, *driver);
}

INSTANTIATE_TEST_SUITE_P(LandscapeAndPortrait, FollowUpProgram, ::testing::Values("1366x768", "768x1024"),
                         [](const auto& info) { return shapeNameWithUnderscore(info.param); });

}  // namespace
