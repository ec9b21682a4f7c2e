// The landscape groups screen in the real program, tapped quickly as a hurried player does: the
// left pane's search button, the third hint on the right pane's hints page and the hint button,
// each 0.05 s or 0.1 s after the other. The hinted pair is revealed and combined whatever the
// panes were doing, and the screen is never left behind its input blocker. The screenshots of the
// steps stay in program-shots/<test> beside the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/linux/LinuxDevice.h"

// X11 last: its macros clash with names above.
#include <X11/Xlib.h>

#include "ProgramDriver.h"
#include "ClosingProgram.h"
#include "ProgramSteps.h"
#include "X11TestSupport.h"

namespace fs = std::filesystem;

namespace {

using std::chrono::seconds;

class LandscapeHintsProgram : public ProgramFixture<::testing::TestWithParam<const char*>> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(prepare("landscape-hints", shapeNameWithBy(GetParam()),
                                        testNameWithoutIndex() + "/" + shapeNameWithBy(GetParam())));
    }
};

TEST_P(LandscapeHintsProgram, SearchAndTheThirdHintTappedTogetherLeaveTheScreenFree) {
    const std::string shape = GetParam();
    const size_t by = shape.find('x');
    {
        ProgramDriver first(scratch, shape);
        first.setDesign(std::stof(shape.substr(0, by)), std::stof(shape.substr(by + 1)));
        ASSERT_TRUE(first.focus());
        ASSERT_EQ(first.nameThePlayer("Ida"), "");
        ASSERT_NO_FATAL_FAILURE(closeProgramWindow(display, first));
    }
    // A third hint for each round, as the device keeps the player's configuration.
    LinuxDevice device;
    const std::string settingsPath = (scratch / "home" / "Hollin" / "ZentriAltoHOG" / "Ida" / "config.txt").string();
    std::string settings;
    ASSERT_TRUE(device.loadFile(settingsPath, settings));
    ASSERT_TRUE(device.saveFile(settingsPath, settings + "initgame_params_hint3 5\n"));
    ProgramDriver driver(scratch, shape);
    driver.setDesign(std::stof(shape.substr(0, by)), std::stof(shape.substr(by + 1)));
    ASSERT_GT(driver.program().pid, 0);
    ASSERT_TRUE(driver.focus());
    ASSERT_TRUE(driver.waitForScreen("MainMenu", seconds(120)));
    const ButtonAwait button = stillButtons(driver);
    ASSERT_NO_FATAL_FAILURE(enterTheMainGame(driver, button));
    for (const int gapMs : {50, 100}) {
        SCOPED_TRACE(std::to_string(gapMs) + " ms apart");
        const std::string tag = std::to_string(gapMs) + "ms";
        ASSERT_TRUE(driver.waitForScreen("Groups"));
        // The hints page, settled; then the left pane turned and the third hint used at once.
        ASSERT_TRUE(driver.click(button("hint")));
        const ShownWidget third = button("use_hint3");
        const ShownWidget search = button("search_button_left");
        const ShownWidget hints = button("hint");
        ASSERT_TRUE(driver.shot(shots / (tag + "_1_hints.png")));
        ASSERT_TRUE(driver.click(search));
        std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
        ASSERT_TRUE(driver.click(third));
        std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
        ASSERT_TRUE(driver.click(hints));
        ShownScreen shown;
        const bool made = driver.waitForState([](const ShownScreen& s) { return s.screen == "ReactionResult"; },
                                              seconds(90), &shown);
        if (!made) {
            driver.shot(shots / (tag + "_2_stuck.png"));
            FAIL() << "the hinted reaction never came: the screen is \"" << shown.screen << "\""
                   << (shown.find("button", "input_blocker") ? " behind its input blocker" : "");
        }
        ASSERT_TRUE(driver.shot(shots / (tag + "_2_result.png")));
        bool back = false;
        ASSERT_NO_FATAL_FAILURE(backToTheGroups(driver, button, back));
        ASSERT_TRUE(back);
        // Free again: the search button turns the left pane to its list and back.
        ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return !s.find("button", "input_blocker"); },
                                        seconds(30)));
        ASSERT_TRUE(driver.click(button("search_button_left")));
        ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return s.find("widget", "search_panel").has_value(); },
                                        seconds(30)))
            << "the search button did nothing";
        // A tap while the pane still turns is refused.
        settle(driver);
        ASSERT_TRUE(driver.click(button("search_button_left")));
        ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return !s.find("widget", "search_panel"); },
                                        seconds(30)));
        settle(driver);
    }
    ASSERT_NO_FATAL_FAILURE(closeProgramWindow(display, driver));
}

INSTANTIATE_TEST_SUITE_P(Landscape, LandscapeHintsProgram, ::testing::Values("1024x768", "1366x768"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return shapeNameWithBy(info.param); });

}  // namespace
