// Players changed and deleted after the mini-games were played, as a player does it in the real
// program through real X11 input: each game from its tile on the play menu's "more" page, left,
// then the options' player board. The program goes on (no sanitizer report, no crash), the change
// is written, a deleted player's folder stays gone, and the next start keeps it so. The shots stay
// in program-shots/players beside the test.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/linux/LinuxDevice.h"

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

class PlayerChangeProgram : public ProgramFixture<::testing::Test> {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(prepare("players", "", "players")); }

    std::string playerList() const {
        std::string text;
        LinuxDevice().loadFile((scratch / "home" / "Hollin" / "ZentriAltoHOG" / "profile.json").string(), text);
        return text;
    }
    static bool alive(ProgramDriver& driver) { return kill(driver.program().pid, 0) == 0; }

    // From the main menu to the game's tile on the "more" page, a while in the game, and back to
    // the main menu.
    void playAndLeave(ProgramDriver& driver, const std::string& game) {
        ASSERT_TRUE(driver.waitForScreen("MainMenu"));
        ASSERT_TRUE(driver.click(awaitWidget(driver, "button", "play")));
        ASSERT_TRUE(driver.waitForScreen("PlayMenu"));
        ASSERT_TRUE(driver.click(awaitWidget(driver, "button", "tab_more")));
        const ShownWidget tile = awaitWidget(driver, "widget", game);
        std::optional<ShownWidget> play;
        for (const ShownWidget& b : driver.state().all("button"))
            if (b.name == "play" && tile.rect.inside(b.centreX(), b.centreY())) play = b;
        ASSERT_TRUE(play.has_value()) << game << "'s tile has no play button";
        ASSERT_TRUE(driver.click(*play));
        ASSERT_TRUE(driver.waitForScreen(game));
        settle(driver);
        ASSERT_TRUE(driver.shot(shots / (game + ".png")));
        // The falling-blocks game's way back is the button the back key presses.
        ASSERT_TRUE(driver.click(awaitWidget(driver, "button", game == "matchtrix" ? "back" : "leave")));
        ASSERT_TRUE(driver.waitForScreen("PlayMenu"));
        ASSERT_TRUE(driver.click(awaitWidget(driver, "button", "back")));
        ASSERT_TRUE(driver.waitForScreen("MainMenu"));
    }
    // The options' player board, open.
    void openTheBoard(ProgramDriver& driver) {
        ASSERT_TRUE(driver.click(awaitWidget(driver, "button", "options")));
        ASSERT_TRUE(driver.waitForScreen("Options"));
        ASSERT_TRUE(driver.click(awaitWidget(driver, "button", "users")));
        ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return ProgramDriver::showsDialog(s, "UserBoard"); },
                                        seconds(60)));
        settle(driver);
    }
    // A button of the open dialog, once it stands still.
    ShownWidget inDialog(ProgramDriver& driver, const std::string& dialog, const std::string& name) {
        return awaitFound(driver, [&](const ShownScreen& s) { return findIn(s, dialog, "button", name); },
                          name + " in " + dialog);
    }
    // The board applied and gone, with that player active (empty: anyone but the one gone).
    void applyTheBoard(ProgramDriver& driver, const std::string& active, const std::string& gone = "") {
        ASSERT_TRUE(driver.click(inDialog(driver, "UserBoard", "middle")));
        ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return !ProgramDriver::showsDialog(s, "UserBoard"); },
                                        seconds(60)));
        ASSERT_TRUE(waitFor(
            [&] {
                const std::string list = playerList();
                if (!active.empty()) return list.find("\"active\" : \"" + active + "\"") != std::string::npos;
                return list.find("\"active\"") != std::string::npos && list.find(gone) == std::string::npos;
            },
            seconds(30)))
            << playerList();
        ASSERT_TRUE(alive(driver)) << "the program ended with the player change";
    }
};

TEST_F(PlayerChangeProgram, ChangingAndDeletingThePlayerAfterTheMiniGamesKeepsTheProgramAndThePlayers) {
    const fs::path players = scratch / "home" / "Hollin" / "ZentriAltoHOG";
    {
        ProgramDriver driver(scratch, "1366x768");
        ASSERT_GT(driver.program().pid, 0);
        ASSERT_TRUE(driver.focus());
        ASSERT_EQ(driver.nameThePlayer("Ada"), "");
        for (const char* game : {"matchtrix", "bejoined"}) ASSERT_NO_FATAL_FAILURE(playAndLeave(driver, game));

        // A second player made on the free slot and chosen.
        ASSERT_NO_FATAL_FAILURE(openTheBoard(driver));
        ASSERT_TRUE(driver.click(inDialog(driver, "UserBoard", "slot_1")));
        ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return ProgramDriver::showsDialog(s, "EnterName"); },
                                        seconds(60)));
        settle(driver);
        const std::optional<ShownWidget> field = driver.state().find("*", "edit");
        ASSERT_TRUE(field && driver.click(*field));
        ASSERT_TRUE(driver.type("Bea"));
        ASSERT_TRUE(driver.waitForState(
            [](const ShownScreen& s) {
                const std::optional<ShownWidget> edit = s.find("*", "edit");
                return edit && edit->what == "Bea";
            },
            seconds(30)));
        ASSERT_TRUE(driver.click(inDialog(driver, "EnterName", "middle")));
        ASSERT_TRUE(driver.waitForState(
            [](const ShownScreen& s) {
                return ProgramDriver::showsDialog(s, "UserBoard") && !ProgramDriver::showsDialog(s, "EnterName");
            },
            seconds(60)));
        settle(driver);
        ASSERT_TRUE(driver.click(inDialog(driver, "UserBoard", "slot_1")));
        settle(driver);
        ASSERT_NO_FATAL_FAILURE(applyTheBoard(driver, "Bea"));
        ASSERT_TRUE(driver.shot(shots / "1_switched.png"));

        // Bea plays the falling-blocks game and is deleted while she is the active player.
        ASSERT_TRUE(driver.click(awaitWidget(driver, "button", "back")));
        ASSERT_NO_FATAL_FAILURE(playAndLeave(driver, "matchtrix"));
        ASSERT_NO_FATAL_FAILURE(openTheBoard(driver));
        const ShownWidget bea = inDialog(driver, "UserBoard", "slot_1");
        std::optional<ShownWidget> del;
        for (const ShownWidget& b : driver.state().all("button"))
            if (b.name == "del" && inside(b, bea)) del = b;
        ASSERT_TRUE(del && driver.click(*del)) << "no delete button on Bea's slot";
        ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return ProgramDriver::showsDialog(s, "MessageBox"); },
                                        seconds(60)));
        settle(driver);
        ASSERT_TRUE(driver.click(inDialog(driver, "MessageBox", "left")));
        ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return ProgramDriver::showsDialog(s, "UserBoard"); },
                                        seconds(60)));
        settle(driver);
        // Whoever the board then makes active (the first player left), Bea is gone.
        ASSERT_NO_FATAL_FAILURE(applyTheBoard(driver, "", "Bea"));
        ASSERT_TRUE(driver.shot(shots / "2_deleted.png"));
        ASSERT_TRUE(driver.click(awaitWidget(driver, "button", "back")));
        ASSERT_TRUE(driver.waitForScreen("MainMenu"));
        ASSERT_NO_FATAL_FAILURE(closeProgramWindow(display, driver));
    }
    EXPECT_FALSE(fs::exists(players / "Bea")) << "the deleted player's folder came back";
    EXPECT_TRUE(fs::is_directory(players / "Ada"));

    // The next start: nobody asked for or listed as Bea.
    ProgramDriver driver(scratch, "1366x768");
    ASSERT_TRUE(driver.focus());
    ASSERT_TRUE(driver.waitForScreen("MainMenu", seconds(120)));
    settle(driver);
    EXPECT_FALSE(ProgramDriver::showsDialog(driver.state(), "EnterName"));
    ASSERT_NO_FATAL_FAILURE(openTheBoard(driver));
    const ShownScreen shown = driver.state();
    for (const ShownWidget& w : shown.widgets) EXPECT_NE(w.what, "Bea") << "Bea is listed again";
    EXPECT_EQ(playerList().find("Bea"), std::string::npos) << playerList();
    ASSERT_NO_FATAL_FAILURE(closeProgramWindow(display, driver));
    EXPECT_FALSE(fs::exists(players / "Bea"));
}

}  // namespace
