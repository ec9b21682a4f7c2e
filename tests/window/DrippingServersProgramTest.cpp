// The real program against servers that answer one byte a second on every path it asks at start
// and polls (the game server's commands, the receipt poll, the offer-wall poll, the payment
// provider): the requests stay open, and when the window is closed the program still ends at once,
// cutting them, instead of waiting for their answers.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>

#include "online/standins/StallingPeer.h"
#include "online/standins/StandInServer.h"

// X11 last: its macros clash with names above.
#include <X11/Xlib.h>

#include "ClosingProgram.h"
#include "PaymentSettings.h"
#include "ProgramDriver.h"
#include "ProgramSteps.h"
#include "X11TestSupport.h"

namespace fs = std::filesystem;

namespace {

using std::chrono::seconds;

const char kSalt[] = "Dummy0Salt1For2T";
const char kCredentials[] = "Dummy0Basic1Credentials2For3Test";

// A body that takes ten minutes at one byte a second.
standins::Answer slowAnswer(const standins::RecordedRequest&) {
    return standins::Answer{200, std::string(600, '1')};
}

// Starts the program on its online settings, names the player, waits as whileOpen does, closes the
// window and checks the program's own count from its last frame to its end.
class ClosedWhileOnline : public ProgramFixture<::testing::Test> {
  protected:
    void runAndClose(const std::function<void()>& whileOpen) {
        std::string printed;
        {
            ProgramDriver driver(scratch, "1366x768", {"ZENTRI_ONLINE_SETTINGS=" + settings.string()});
            ASSERT_GT(driver.program().pid, 0);
            driver.setDesign(1366, 768);
            ASSERT_TRUE(driver.focus());
            ASSERT_EQ(driver.nameThePlayer("Ada"), "");
            whileOpen();
            ASSERT_NO_FATAL_FAILURE(closeProgramWindow(display, driver, &printed));
        }
        std::smatch ended;
        ASSERT_TRUE(std::regex_search(printed, ended, std::regex("ended after the last frame: ([0-9.]+) ms")))
            << printed;
        EXPECT_LT(std::stod(ended[1]), 2000.0) << printed;
    }

    fs::path settings;
};

class DrippingServersProgram : public ClosedWhileOnline {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(prepare("dripping", "", fs::path("dripping")));
        const standins::Failure drip{standins::Failure::SlowTrickle, 200, std::chrono::milliseconds(1000)};
        server.setFailure(drip);
        merchant.setFailure(drip);
        settings = scratch / "online.conf";
        std::ofstream(settings) << paymentSettings(server.baseUrl(), merchant.baseUrl(), kSalt, kCredentials);
    }
    bool asked(const std::string& command) const {
        for (const auto& r : server.requests())
            if (r.params.count("cmd") && r.params.at("cmd") == command) return true;
        return false;
    }

    standins::StandInServer server{slowAnswer};
    standins::StandInServer merchant{slowAnswer};
};

TEST_F(DrippingServersProgram, ClosingTheWindowEndsTheProgramWhileEveryRequestIsStillDripping) {
    runAndClose([&] {
        // Each polled path and the start's command are open on a dripping answer.
        for (const char* command : {"ask_xsolla_items", "get_ads_reward", "start_game"})
            EXPECT_TRUE(waitFor([&] { return asked(command); }, seconds(120))) << "never asked: " << command;
        EXPECT_TRUE(merchant.waitForRequests(1, seconds(120))) << "the store's item list was never asked";
    });
}

// The same with servers that accept the connection and drip their TLS handshake a byte a second:
// every request stays in its handshake, and closing the window still ends the program at once.
class StallingServersProgram : public ClosedWhileOnline {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(prepare("stalling", "", fs::path("stalling")));
        settings = scratch / "online.conf";
        std::ofstream(settings) << paymentSettings("https://" + server.hostAndPort(),
                                                   "https://" + merchant.hostAndPort(), kSalt, kCredentials);
    }

    standins::StallingPeer server{standins::StallingPeer::Mode::DripHandshake, seconds(1), seconds(150)};
    standins::StallingPeer merchant{standins::StallingPeer::Mode::DripHandshake, seconds(1), seconds(150)};
};

TEST_F(StallingServersProgram, ClosingTheWindowEndsTheProgramWhileEveryRequestIsInItsTlsHandshake) {
    runAndClose([&] {
        // The queued command and the two polls each hold a connection to the game server, the
        // store's item list one to the payment provider.
        EXPECT_TRUE(waitFor([&] { return server.accepted() >= 3; }, seconds(120))) << server.accepted();
        EXPECT_TRUE(merchant.waitForConnections(1, seconds(120))) << "the store's item list never connected";
    });
}

}  // namespace
