// The landscape groups screen in the real program, tapped quickly as a hurried player does: the
// left pane's search button, the third hint on the right pane's hints page and the hint button,
// each 0.05 s or 0.1 s after the other. The hinted pair is revealed and combined whatever the
// panes were doing, and the screen is never left behind its input blocker. The screenshots of the
// steps stay in program-shots/<test> beside the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/linux/LinuxDevice.h"

// X11 last: its macros clash with names above.
#include <X11/Xlib.h>

#include "ProgramDriver.h"
#include "ClosingProgram.h"
#include "PlanetSteps.h"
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
    // The design size of the shape.
    float width() const { return std::stof(std::string(GetParam()).substr(0, std::string(GetParam()).find('x'))); }
    float height() const { return std::stof(std::string(GetParam()).substr(std::string(GetParam()).find('x') + 1)); }
    // A first start that names the player Ida, then more hints of that kind in her settings (the
    // device keeps the player's configuration).
    void namedWithHints(int kind) {
        {
            ProgramDriver first(scratch, GetParam());
            first.setDesign(width(), height());
            ASSERT_TRUE(first.focus());
            ASSERT_EQ(first.nameThePlayer("Ida"), "");
            ASSERT_NO_FATAL_FAILURE(closeProgramWindow(display, first));
        }
        LinuxDevice device;
        const std::string path = (scratch / "home" / "Hollin" / "ZentriAltoHOG" / "Ida" / "config.txt").string();
        std::string settings;
        ASSERT_TRUE(device.loadFile(path, settings));
        ASSERT_TRUE(device.saveFile(path, settings + "initgame_params_hint" + std::to_string(kind) + " 5\n"));
    }
    // The program started again, from its main menu into the main game.
    void intoTheGame(ProgramDriver& driver, const ButtonAwait& button) {
        driver.setDesign(width(), height());
        ASSERT_GT(driver.program().pid, 0);
        ASSERT_TRUE(driver.focus());
        ASSERT_TRUE(driver.waitForScreen("MainMenu", seconds(120)));
        ASSERT_NO_FATAL_FAILURE(enterTheMainGame(driver, button));
    }
};

TEST_P(LandscapeHintsProgram, SearchAndTheThirdHintTappedTogetherLeaveTheScreenFree) {
    const std::string shape = GetParam();
    // A third hint for each round.
    ASSERT_NO_FATAL_FAILURE(namedWithHints(3));
    ProgramDriver driver(scratch, shape);
    const ButtonAwait button = stillButtons(driver);
    ASSERT_NO_FATAL_FAILURE(intoTheGame(driver, button));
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
        // The result's back leads through the planet while it has news.
        const auto trail = std::make_shared<PlanetTrail>();
        bool back = false;
        ASSERT_NO_FATAL_FAILURE(
            backToTheGroups(driver, tracedButtons(driver, button, trail, shots / (tag + "_3_planet.png")), back))
            << trail->text();
        ASSERT_TRUE(back) << trail->text();
        // The revealed elements unlock the first hidden-object game: its play box may come over the
        // groups screen now, and is closed as a player closes it.
        ASSERT_NO_FATAL_FAILURE(closeStandingBoxes(driver));
        // Free again: the search button turns the left pane to its list and back.
        ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return !s.find("button", "input_blocker"); },
                                        seconds(30)));
        ASSERT_TRUE(driver.click(button("search_button_left")));
        if (!driver.waitForState([](const ShownScreen& s) { return s.find("widget", "search_panel").has_value(); },
                                 seconds(30), &shown)) {
            driver.shot(shots / (tag + "_4_search_stuck.png"));
            FAIL() << "the search button did nothing on \"" << shown.screen << "\": queue " << shown.note("queue")
                   << ", input " << shown.note("input") << "; the way back: " << trail->text();
        }
        // A tap while the pane still turns is refused.
        settle(driver);
        ASSERT_TRUE(driver.click(button("search_button_left")));
        ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return !s.find("widget", "search_panel"); },
                                        seconds(30)));
        settle(driver);
    }
    ASSERT_NO_FATAL_FAILURE(closeProgramWindow(display, driver));
}

// The second hint opens the groups of a pair, one in each pane, and marks its two elements there:
// the left pane's in the left half, the right pane's in the right; a press on one of them takes
// the marks off.
TEST_P(LandscapeHintsProgram, ThePairHintMarksItsTwoElementsUntilOneIsPressed) {
    ASSERT_NO_FATAL_FAILURE(namedWithHints(2));
    ProgramDriver driver(scratch, GetParam());
    const ButtonAwait button = stillButtons(driver);
    ASSERT_NO_FATAL_FAILURE(intoTheGame(driver, button));
    ASSERT_TRUE(driver.waitForScreen("Groups"));
    ASSERT_TRUE(driver.click(button("hint")));
    ASSERT_TRUE(driver.click(button("use_hint2")));
    ShownScreen shown;
    const bool marked = driver.waitForState([](const ShownScreen& s) { return s.all("marked").size() == 2; },
                                            seconds(60), &shown);
    driver.shot(shots / "1_pair_marked.png");
    ASSERT_TRUE(marked) << "the pair is not marked; marks: " << shown.all("marked").size();
    settle(driver);
    shown = driver.state();
    const std::vector<ShownWidget> marks = shown.all("marked");
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_LT(marks[0].centreX(), width() / 2) << marks[0].what;
    EXPECT_GT(marks[1].centreX(), width() / 2) << marks[1].what;
    // Each mark lies on a shown element of its name.
    for (const ShownWidget& mark : marks) {
        bool onElement = false;
        for (const ShownWidget& element : shown.all("element"))
            onElement = onElement || (element.what == mark.what && element.rect.x == mark.rect.x &&
                                      element.rect.y == mark.rect.y);
        EXPECT_TRUE(onElement) << mark.what;
    }
    ASSERT_TRUE(driver.click(marks[1]));
    EXPECT_TRUE(driver.waitForState([](const ShownScreen& s) { return s.all("marked").empty(); }, seconds(30)))
        << "the marks stay after a press on one";
    ASSERT_TRUE(driver.shot(shots / "2_one_pressed.png"));
    ASSERT_NO_FATAL_FAILURE(closeProgramWindow(display, driver));
}

INSTANTIATE_TEST_SUITE_P(Landscape, LandscapeHintsProgram, ::testing::Values("1024x768", "1366x768"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return shapeNameWithBy(info.param); });

}  // namespace
