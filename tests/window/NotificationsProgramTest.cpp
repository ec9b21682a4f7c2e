// The notification log as a player meets it, in the real program with a fresh per-user folder and
// real X11 input on the 1366 x 768 shape: the first episode played by its pairs until the next
// quest opens; the achievement and the opening are logged; the banner on the groups screen shows
// the achievement and its button leads to the achievements screen; the log's save counts what is
// new; after a restart the log is kept and listed. In the other window shapes the banner is shown
// on the main menu from a kept log. The screenshots of the steps stay in program-shots/<test>.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>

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

// The text without blanks: a wrapped label shows its breaks as blanks.
std::string squeezed(std::string text) {
    std::erase(text, ' ');
    return text;
}

constexpr const char* kFirstSteps = "First Steps";
constexpr const char* kQuestOpen = "A new quest is open in the play menu: The Lost Lantern.";

class NotificationsProgram : public ProgramFixture<::testing::Test> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            prepare("notices", "", ::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }

    // A widget the screen shows, once it is there and has stopped moving.
    ShownWidget await(ProgramDriver& driver, const std::string& kind, const std::string& text, bool byWhat = false) {
        return awaitWidget(driver, kind, text, byWhat);
    }
    // The banner once it shows that text; its clicker then. The banner waits while a box is up:
    // the box of a newly opened hidden-object scene is closed.
    std::optional<ShownWidget> awaitBanner(ProgramDriver& driver, const std::string& text) {
        ShownScreen shown;
        auto showing = [&](const ShownScreen& s) {
            const std::optional<ShownWidget> msg = findIn(s, "notification", "label", "msg");
            return msg && squeezed(msg->what) == squeezed(text);
        };
        bool found = false;
        for (int round = 0; round < 6 && !found; ++round) {
            found = driver.waitForState(showing, seconds(15), &shown);
            if (found || !ProgramDriver::showsDialog(shown, "HOGPlay")) continue;
            if (const std::optional<ShownWidget> close = shown.find("button", "close")) driver.click(*close);
        }
        if (!found) {
            driver.shot(shots / "no_banner.png");
            const std::optional<ShownWidget> msg = findIn(shown, "notification", "label", "msg");
            ADD_FAILURE() << "the banner shows \"" << (msg ? msg->what : std::string("nothing")) << "\", not \""
                          << text << "\"; dialogs: " << shown.note("queue");
            return std::nullopt;
        }
        return findIn(shown, "notification", "button", "clicker");
    }
    void enterTheGame(ProgramDriver& driver) {
        ASSERT_TRUE(driver.waitForScreen("MainMenu", seconds(120)));
        ASSERT_NO_FATAL_FAILURE(enterTheMainGame(driver, stillButtons(driver)));
    }
    // One reaction of two elements of the first group, from the groups screen back to it.
    void react(ProgramDriver& driver, const std::string& a, const std::string& b) {
        // Back from another screen, the groups screen may still be bringing its open group in (a
        // tap on the group then would close it), and the play box of a scene the reactions
        // unlocked may stand over it.
        ASSERT_NO_FATAL_FAILURE(closeStandingBoxes(driver));
        if (!driver.state().find("element", a, true)) ASSERT_TRUE(driver.click(await(driver, "group", "Primal", true)));
        const ShownWidget first = await(driver, "element", a, true);
        const ShownWidget second = await(driver, "element", b, true);
        ASSERT_TRUE(driver.drag(first.centreX(), first.centreY(), second.centreX(), second.centreY()));
        ASSERT_TRUE(driver.waitForScreen("ReactionResult", seconds(90)))
            << a << " + " << b << " made no reaction; the screen is " << driver.state().screen;
        bool back = false;
        ASSERT_NO_FATAL_FAILURE(backToTheGroups(driver, stillButtons(driver), back));
        if (!back) driver.shot(shots / ("stuck_after_" + a + "_" + b + ".png"));
        ASSERT_TRUE(back) << "after " << a << " + " << b << " the screen is " << driver.state().screen;
    }
    std::string savedLog(const ProgramDriver& driver) const {
        LinuxDevice device;
        std::string text;
        device.loadFile((driver.userFolder("Ada") / "notifications_save.xml").string(), text);
        return text;
    }
};

TEST_F(NotificationsProgram, TheNextUnlockIsLoggedTheBannerLeadsOnAndARestartKeepsTheLog) {
    std::string kept;
    {
        ProgramDriver driver(scratch, "1366x768");
        ASSERT_GT(driver.program().pid, 0);
        ASSERT_TRUE(driver.focus());
        ASSERT_TRUE(driver.waitForScreen("MainMenu", seconds(120)));
        ASSERT_EQ(driver.nameThePlayer("Ada"), "");
        ASSERT_NO_FATAL_FAILURE(enterTheGame(driver));
        ASSERT_TRUE(driver.shot(shots / "a_1_groups.png"));
        const std::pair<const char*, const char*> pairs[] = {{"Fire", "Water"}, {"Water", "Air"}, {"Fire", "Air"},
                                                             {"Earth", "Water"}, {"Earth", "Fire"}, {"Earth", "Air"}};
        bool followed = false;
        int step = 0;
        for (const auto& [a, b] : pairs) {
            if (savedLog(driver).find("<Msg>UNLOCKED_QUEST_1</Msg>") != std::string::npos) break;
            ASSERT_NO_FATAL_FAILURE(react(driver, a, b));
            ++step;
            if (followed || savedLog(driver).find("<Msg>ACH_FIRST_STEPS</Msg>") == std::string::npos) continue;
            // The achievement's banner, and its button to the achievements.
            const std::optional<ShownWidget> clicker = awaitBanner(driver, kFirstSteps);
            ASSERT_TRUE(clicker.has_value()) << "no banner of the achievement on " << driver.state().screen;
            ASSERT_TRUE(driver.shot(shots / "a_2_banner_achievement.png"));
            ASSERT_TRUE(driver.click(*clicker));
            ASSERT_TRUE(driver.waitForScreen("Achievements")) << "the banner led to " << driver.state().screen;
            settle(driver);
            ASSERT_TRUE(driver.shot(shots / "a_3_achievements.png"));
            ASSERT_TRUE(driver.click(await(driver, "button", "back")));
            ASSERT_TRUE(driver.waitForState(
                [](const ShownScreen& s) { return s.screen == "Groups" || s.screen == "MainMenu"; }, seconds(60)));
            if (driver.state().screen == "MainMenu") ASSERT_NO_FATAL_FAILURE(enterTheGame(driver));
            followed = true;
        }
        ASSERT_TRUE(followed) << "the achievement of six elements was never logged:\n" << savedLog(driver);
        const std::string log = savedLog(driver);
        ASSERT_NE(log.find("<Notification2>"), std::string::npos) << log;
        ASSERT_NE(log.find("<Msg>UNLOCKED_QUEST_1</Msg>"), std::string::npos) << "after " << step << " reactions\n" << log;
        ASSERT_TRUE(awaitBanner(driver, kQuestOpen).has_value()) << "no banner of the opened quest";
        ASSERT_TRUE(driver.shot(shots / "a_4_banner_quest_open.png"));
        // A banner counts as shown once it has stood its time; one cut short at the exit would come
        // again at the next start.
        const auto bothShown = [&] {
            const std::string log = savedLog(driver);
            return log.find("<Shown>0</Shown>") == std::string::npos && log.find("<Shown>1</Shown>") != std::string::npos;
        };
        EXPECT_TRUE(waitFor(bothShown, seconds(60))) << "the banners were never marked shown:\n" << savedLog(driver);
        settle(driver);
        ASSERT_NO_FATAL_FAILURE(closeProgramWindow(display, driver));
        // Every entry added since the log was last opened counts as new; both were shown.
        kept = savedLog(driver);
        EXPECT_NE(kept.find("<NewInLogCount>"), std::string::npos);
        const size_t at = kept.find("<NewInLogCount>") + 15;
        EXPECT_GE(std::atoi(kept.c_str() + at), 2) << kept;
    }
    {
        ProgramDriver driver(scratch, "1366x768");
        ASSERT_GT(driver.program().pid, 0);
        ASSERT_TRUE(driver.focus());
        ASSERT_NO_FATAL_FAILURE(enterTheGame(driver));
        EXPECT_EQ(savedLog(driver), kept) << "the log was changed by the restart";
        // The log pane lists the kept entries.
        ASSERT_TRUE(driver.click(await(driver, "button", "log")));
        ASSERT_TRUE(driver.waitForState(
            [](const ShownScreen& s) {
                for (const ShownWidget& w : s.all("label"))
                    if (w.what.find("Lost Lantern") != std::string::npos) return true;
                return false;
            },
            seconds(60)))
            << "the opened quest is not in the log pane";
        settle(driver);
        ASSERT_TRUE(driver.shot(shots / "b_1_log_after_restart.png"));
        ASSERT_NO_FATAL_FAILURE(closeProgramWindow(display, driver));
        EXPECT_NE(savedLog(driver).find("<NewInLogCount>0</NewInLogCount>"), std::string::npos)
            << "opening the log counts nothing as new any more";
    }
}

// A log with one unshown entry shows its banner on the main menu of every window shape.
struct Shape {
    const char* window;
    float width;
    float height;
};

class NotificationsShapes : public NotificationsProgram, public ::testing::WithParamInterface<Shape> {};

TEST_P(NotificationsShapes, TheMainMenuShowsTheBanner) {
    const Shape shape = GetParam();
    fs::path folder;
    {
        ProgramDriver driver(scratch, shape.window);
        driver.setDesign(shape.width, shape.height);
        ASSERT_GT(driver.program().pid, 0);
        ASSERT_TRUE(driver.focus());
        ASSERT_TRUE(driver.waitForScreen("MainMenu", seconds(120)));
        const std::string named = driver.nameThePlayer("Ada");
        if (!named.empty()) driver.shot(shots / "name_box.png");
        ASSERT_EQ(named, "");
        ASSERT_NO_FATAL_FAILURE(closeProgramWindow(display, driver));
        folder = driver.userFolder("Ada");
    }
    LinuxDevice device;
    ASSERT_TRUE(device.saveFile((folder / "notifications_save.xml").string(),
                                "<Notifications>\n\t<NewInLogCount>1</NewInLogCount>\n\t<Notification>\n"
                                "\t\t<Msg>ARTIFACT_NOTICE_AVAILABLE</Msg>\n"
                                "\t\t<Icon>interface/artifact_notice.png</Icon>\n\t\t<Shown>0</Shown>\n"
                                "\t\t<ClickCmd>layout</ClickCmd>\n\t\t<ClickParam>artifacts</ClickParam>\n"
                                "\t\t<Time>1700000000</Time>\n\t</Notification>\n</Notifications>\n"));
    ProgramDriver again(scratch, shape.window);
    again.setDesign(shape.width, shape.height);
    ASSERT_TRUE(again.focus());
    ASSERT_TRUE(again.waitForScreen("MainMenu", seconds(120)));
    const std::optional<ShownWidget> clicker = awaitBanner(again, "A new artifact is ready to be assembled!");
    ASSERT_TRUE(clicker.has_value()) << "no banner on the main menu";
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    ASSERT_TRUE(again.shot(shots / "main_menu_banner.png"));
    ASSERT_TRUE(again.click(*clicker));
    EXPECT_TRUE(again.waitForScreen("ArtifactsMenu")) << "the banner led to " << again.state().screen;
    ASSERT_NO_FATAL_FAILURE(closeProgramWindow(display, again));
}

// The portrait screens are shown in a 576 x 768 window.
INSTANTIATE_TEST_SUITE_P(Shapes, NotificationsShapes,
                         ::testing::Values(Shape{"1366x768", 1366, 768}, Shape{"1024x768", 1024, 768},
                                           Shape{"576x768", 768, 1024}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return shapeNameWithBy(info.param.window); });

}  // namespace
