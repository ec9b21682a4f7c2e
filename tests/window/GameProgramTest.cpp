// The game as a player gets it: the real program with a fresh per-user folder, played through real
// X11 input. On the desktop's 1366 x 768 shape: from the main menu into the first episode, the first
// pair dragged onto each other, the reaction and its result, the new element found back in the
// game, the window closed; started again, the element is still there. In the portrait shape: the
// same reaction made by taps, and the hint bubble opened. The screenshots of the steps stay in
// program-shots/<test> beside the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/SavedProgress.h"

#include "InProcessWindow.h"

// X11 last: its macros clash with names above.
#include <FreeImage.h>
#include <X11/Xlib.h>

#include "ProgramDriver.h"
#include "ClosingProgram.h"
#include "ProgramSteps.h"
#include "X11TestSupport.h"

namespace fs = std::filesystem;

namespace {

using std::chrono::seconds;

using inprocess::colourCount;

// Whether the two shots of the 1366 x 768 display differ clearly at the window pixel.
bool differsAtPixel(const fs::path& a, const fs::path& b, float x, float y) {
    return inprocess::differs(a, b, ofPoint(x, y), 1366, 768);
}

class GameProgram : public ProgramFixture<::testing::Test> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(prepare("game", "", ::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }

    // Whether the two shots differ clearly in the middle of what the screen shows there.
    // (Its middle and four points around it: an arrow or a text may stand at one of them in both.)
    static bool differsAt(const ProgramDriver& driver, const fs::path& a, const fs::path& b, const ShownWidget& w) {
        const float dx = w.rect.width / 4;
        const float dy = w.rect.height / 4;
        const std::pair<float, float> points[] = {
            {0, 0}, {-dx, -dy}, {dx, -dy}, {-dx, dy}, {dx, dy}};
        for (const auto& [x, y] : points)
            if (differsAtPixel(a, b, driver.windowX(w.centreX() + x), driver.windowY(w.centreY() + y))) return true;
        return false;
    }

    // A widget the screen shows, once it is there and has stopped moving.
    ShownWidget await(ProgramDriver& driver, const std::string& kind, const std::string& text, bool byWhat = false) {
        return awaitWidget(driver, kind, text, byWhat);
    }
    // The first start's name box on the main menu, answered with the name.
    void nameThePlayer(ProgramDriver& driver, const std::string& tag, const std::string& name) {
        ASSERT_TRUE(driver.focus());
        ASSERT_TRUE(driver.waitForScreen("MainMenu", seconds(120)));
        ShownScreen shown;
        ASSERT_TRUE(driver.waitForState(
            [](const ShownScreen& s) {
                return ProgramDriver::showsDialog(s, "EnterName") && s.find("*", "edit");
            },
            seconds(120), &shown))
            << "no name box on \"" << shown.screen << "\"";
        EXPECT_EQ(shown.screen, "MainMenu");
        // Nobody to go back to at the first start.
        EXPECT_FALSE(shown.find("button", "close").has_value());
        await(driver, "button", "middle");
        settle(driver);
        ASSERT_TRUE(driver.shot(shots / (tag + "_0_name_box.png")));
        const std::string failed = driver.nameThePlayer(name);
        ASSERT_EQ(failed, "");
    }
    // The menus into the first episode's groups screen.
    void enterTheGame(ProgramDriver& driver, const std::string& tag) {
        ASSERT_TRUE(driver.focus());
        ASSERT_TRUE(driver.waitForScreen("MainMenu", seconds(120)));
        ASSERT_TRUE(driver.shot(shots / (tag + "_1_main_menu.png")));
        ASSERT_NO_FATAL_FAILURE(enterTheMainGame(driver, stillButtons(driver), [&] {
            ASSERT_TRUE(driver.shot(shots / (tag + "_2_teaser.png")));
        }));
    }
    // Back on a new element's result: its news leads through the planet, kept as a picture once
    // it stands still, and on to the groups screen.
    void backThroughThePlanet(ProgramDriver& driver, const std::string& shot) {
        bool planet = false;
        bool back = false;
        ASSERT_NO_FATAL_FAILURE(backToTheGroups(driver, stillButtons(driver), back, [&] {
            planet = true;
            // The planet itself keeps turning and zooming: it is there, the screen stands.
            EXPECT_TRUE(driver.state().find("planet", "Planet").has_value()) << "no planet drawn";
            ASSERT_TRUE(driver.shot(shots / (shot + ".png")));
        }));
        EXPECT_TRUE(planet) << "the new element did not lead through the planet";
        ASSERT_TRUE(back) << "not back on the groups but on \"" << driver.state().screen << "\"";
    }
    void closeAndWait(ProgramDriver& driver) {
        closeProgramWindow(display, driver);
    }
};

// A fresh start asks the player's name on the main menu before anything else; the name becomes the
// active profile, which keeps the progress, and a restart asks no more.
TEST_F(GameProgram, TheFirstPairDraggedTogetherMakesAnElementThatIsStillThereAfterARestart) {
    {
        ProgramDriver driver(scratch, "1366x768");
        ASSERT_GT(driver.program().pid, 0);
        ASSERT_NO_FATAL_FAILURE(nameThePlayer(driver, "a", "Ada"));
        LinuxDevice device;
        std::string players;
        ASSERT_TRUE(device.loadFile((scratch / "home" / "Hollin" / "ZentriAltoHOG" / "profile.json").string(),
                                    players));
        EXPECT_NE(players.find("\"active\" : \"Ada\""), std::string::npos) << players;
        EXPECT_TRUE(fs::is_directory(driver.userFolder("Ada")));
        ASSERT_NO_FATAL_FAILURE(enterTheGame(driver, "a"));
        const ShownWidget primal = await(driver, "group", "Primal", true);
        const fs::path home = shots / "a_3_groups.png";
        ASSERT_TRUE(driver.shot(home));
        ASSERT_TRUE(driver.click(primal));
        const ShownWidget fire = await(driver, "element", "Fire", true);
        const ShownWidget water = await(driver, "element", "Water", true);
        settle(driver);
        const fs::path pane = shots / "a_4_group_open.png";
        ASSERT_TRUE(driver.shot(pane));
        // The group's pictures stand where the pane's cells put them.
        EXPECT_TRUE(differsAt(driver, home, pane, fire)) << "no picture of Fire where its cell is";
        EXPECT_TRUE(differsAt(driver, home, pane, water)) << "no picture of Water where its cell is";

        ASSERT_TRUE(driver.drag(fire.centreX(), fire.centreY(), water.centreX(), water.centreY()));
        ASSERT_TRUE(driver.waitForState(
            [](const ShownScreen& s) { return s.screen == "Reaction" || s.screen == "ReactionResult"; }, seconds(90)))
            << "the drop made no reaction; the screen is " << driver.state().screen;
        ASSERT_TRUE(driver.shot(shots / "a_5_reaction.png"));
        ASSERT_TRUE(driver.waitForScreen("ReactionResult"));
        const ShownWidget made = await(driver, "element", "Hiss", true);
        settle(driver);
        const fs::path result = shots / "a_6_result.png";
        ASSERT_TRUE(driver.shot(result));
        EXPECT_GT(colourCount(result), 40u);
        EXPECT_TRUE(differsAt(driver, home, result, made)) << "the new element is not drawn where the result puts it";

        ASSERT_NO_FATAL_FAILURE(backThroughThePlanet(driver, "a_7_planet"));
        const ShownWidget weather = await(driver, "group", "Weather", true);
        settle(driver);
        const fs::path back = shots / "a_8_back_in_the_game.png";
        ASSERT_TRUE(driver.shot(back));
        EXPECT_TRUE(differsAt(driver, home, back, weather)) << "the new group's icon is not drawn";
        ASSERT_TRUE(driver.click(weather));
        const ShownWidget found = await(driver, "element", "Hiss", true);
        settle(driver);
        const fs::path open = shots / "a_9_new_element_found.png";
        ASSERT_TRUE(driver.shot(open));
        EXPECT_TRUE(differsAt(driver, back, open, found));
        ASSERT_NO_FATAL_FAILURE(closeAndWait(driver));
    }
    const std::set<std::string> saved = openedElements(scratch / "home" / "Hollin" / "ZentriAltoHOG" / "Ada");
    EXPECT_EQ(saved.count("main_game_1_save.xml: Hiss") + saved.count("main_game_1_save.xml: hiss"), 1u)
        << "the player's save holds the new element";
    {
        ProgramDriver driver(scratch, "1366x768");
        ASSERT_GT(driver.program().pid, 0);
        ASSERT_TRUE(driver.focus());
        ASSERT_TRUE(driver.waitForScreen("MainMenu", seconds(120)));
        await(driver, "button", "play");
        EXPECT_FALSE(driver.waitForState(
            [](const ShownScreen& s) { return ProgramDriver::showsDialog(s, "EnterName"); }, seconds(10)))
            << "the name was asked again";
        ASSERT_NO_FATAL_FAILURE(enterTheGame(driver, "b"));
        ASSERT_TRUE(driver.click(await(driver, "group", "Weather", true)));
        await(driver, "element", "Hiss", true);
        settle(driver);
        ASSERT_TRUE(driver.shot(shots / "b_3_still_there.png"));
        ASSERT_NO_FATAL_FAILURE(closeAndWait(driver));
    }
}

TEST_F(GameProgram, InThePortraitShapeTwoTapsMakeTheReactionAndTheHintsButtonOpensItsBubble) {
    ProgramDriver driver(scratch, "576x768");
    driver.setDesign(768, 1024);
    ASSERT_GT(driver.program().pid, 0);
    ASSERT_NO_FATAL_FAILURE(nameThePlayer(driver, "a", "Pia"));
    ASSERT_NO_FATAL_FAILURE(enterTheGame(driver, "a"));
    const ShownWidget primal = await(driver, "group", "Primal", true);
    settle(driver);
    const fs::path home = shots / "a_3_groups.png";
    ASSERT_TRUE(driver.shot(home));
    bool open = false;
    ASSERT_NO_FATAL_FAILURE(tapTheGroupOpen(driver, primal, "Fire", open));
    ASSERT_TRUE(open) << "the group did not open";
    const ShownWidget fire = await(driver, "element", "Fire", true);
    const ShownWidget water = await(driver, "element", "Water", true);
    settle(driver);
    const fs::path pane = shots / "a_4_group_open.png";
    ASSERT_TRUE(driver.shot(pane));
    EXPECT_TRUE(differsAt(driver, home, pane, fire)) << "no picture of Fire where the pane puts it";

    // A tap selects, a tap on another element combines the two.
    ASSERT_TRUE(driver.click(fire));
    settle(driver);
    ASSERT_TRUE(driver.shot(shots / "a_5_selected.png"));
    ASSERT_TRUE(driver.click(water));
    ASSERT_TRUE(driver.waitForState(
        [](const ShownScreen& s) { return s.screen == "Reaction" || s.screen == "ReactionResult"; }, seconds(90)))
        << "the taps made no reaction; the screen is " << driver.state().screen;
    ASSERT_TRUE(driver.waitForScreen("ReactionResult"));
    await(driver, "element", "Hiss", true);
    settle(driver);
    const fs::path result = shots / "a_6_result.png";
    ASSERT_TRUE(driver.shot(result));
    EXPECT_GT(colourCount(result), 40u);
    ASSERT_NO_FATAL_FAILURE(backThroughThePlanet(driver, "a_7_planet"));
    const ShownWidget weather = await(driver, "group", "Weather", true);
    settle(driver);
    const fs::path back = shots / "a_8_back_in_the_game.png";
    ASSERT_TRUE(driver.shot(back));
    EXPECT_TRUE(differsAt(driver, home, back, weather)) << "the new group's icon is not drawn";

    // The hints button opens the bubble of the three hints over it.
    const ShownWidget hints = await(driver, "button", "hints");
    ASSERT_TRUE(driver.click(hints));
    ShownScreen shown;
    EXPECT_TRUE(driver.waitForState(
        [](const ShownScreen& s) {
            for (const ShownWidget& w : s.widgets)
                if (w.name == "HintDialog" || w.name == "hint_dialog" || w.name == "anchor") return true;
            return false;
        },
        seconds(20), &shown))
        << "no hint bubble";
    settle(driver);
    ASSERT_TRUE(driver.shot(shots / "a_9_hint_bubble.png"));
    ASSERT_NO_FATAL_FAILURE(closeAndWait(driver));
    const std::set<std::string> saved = openedElements(driver.userFolder("Pia"));
    EXPECT_EQ(saved.count("main_game_1_save.xml: Hiss") + saved.count("main_game_1_save.xml: hiss"), 1u);
}

// The whole game as a player meets it, in one run and a restart: the options with the player's
// name and the language switched to German and back, the first episode with its tutorial, two
// reactions and their results, the encyclopedia, the achievements, the quit question; then the
// progress is still there.
TEST_F(GameProgram, AFreshPlayerPlaysThroughEveryMainScreenAndFindsItAllAgain) {
    auto dialogShown = [](const std::string& name) {
        return [name](const ShownScreen& s) {
            for (const ShownWidget& w : s.widgets)
                if (w.kind == "dialog" && w.name == name) return true;
            return false;
        };
    };
    auto noDialog = [](const ShownScreen& s) { return s.all("dialog").empty(); };
    auto labelSays = [](const std::string& text) {
        return [text](const ShownScreen& s) { return s.find("label", text, true).has_value(); };
    };
    {
        ProgramDriver driver(scratch, "1366x768");
        ASSERT_GT(driver.program().pid, 0);
        // The first start asks the player's name on the main menu (their progress is kept in a
        // profile of that name).
        ASSERT_TRUE(driver.focus());
        ASSERT_TRUE(driver.waitForScreen("MainMenu", seconds(120)));
        ASSERT_TRUE(driver.waitForState(dialogShown("EnterName"), seconds(90)));
        ASSERT_EQ(driver.nameThePlayer("Ada"), "");
        // Then the options, with no second question; German and back.
        ASSERT_TRUE(driver.click(await(driver, "button", "options")));
        ASSERT_TRUE(driver.waitForScreen("Options"));
        ASSERT_TRUE(driver.waitForState(labelSays("Language"), seconds(90)));
        EXPECT_TRUE(driver.waitForState(noDialog, seconds(90)));
        ASSERT_TRUE(driver.click(await(driver, "button", "lang_de")));
        EXPECT_TRUE(driver.waitForState(labelSays("Sprache"), seconds(60))) << "no German";
        settle(driver);
        ASSERT_TRUE(driver.shot(shots / "a_0_options_german.png"));
        ASSERT_TRUE(driver.click(await(driver, "button", "lang_en")));
        EXPECT_TRUE(driver.waitForState(labelSays("Language"), seconds(60))) << "English did not come back";
        ASSERT_TRUE(driver.click(await(driver, "button", "back")));
        ASSERT_TRUE(driver.waitForScreen("MainMenu"));

        ASSERT_NO_FATAL_FAILURE(enterTheGame(driver, "a"));
        // The tutorial shows the way to the first group.
        EXPECT_TRUE(driver.waitForState(labelSays("Click the group to open it"), seconds(90))) << "no tutorial";
        ASSERT_TRUE(driver.click(await(driver, "group", "Primal", true)));
        ShownWidget fire = await(driver, "element", "Fire", true);
        ShownWidget water = await(driver, "element", "Water", true);
        ASSERT_TRUE(driver.shot(shots / "a_3_tutorial.png"));
        ASSERT_TRUE(driver.drag(fire.centreX(), fire.centreY(), water.centreX(), water.centreY()));
        ASSERT_TRUE(driver.waitForScreen("ReactionResult"));
        await(driver, "element", "Hiss", true);
        ASSERT_TRUE(driver.shot(shots / "a_4_first_result.png"));
        ASSERT_NO_FATAL_FAILURE(backThroughThePlanet(driver, "a_4_planet"));

        // A second reaction: Earth dropped on Fire.
        ASSERT_TRUE(driver.click(await(driver, "group", "Primal", true)));
        const ShownWidget earth = await(driver, "element", "Earth", true);
        fire = await(driver, "element", "Fire", true);
        ASSERT_TRUE(driver.drag(earth.centreX(), earth.centreY(), fire.centreX(), fire.centreY()));
        ASSERT_TRUE(driver.waitForScreen("ReactionResult"));
        await(driver, "element", "Emberock", true);
        ASSERT_TRUE(driver.shot(shots / "a_5_second_result.png"));
        ASSERT_NO_FATAL_FAILURE(backThroughThePlanet(driver, "a_5_then_the_planet"));

        // Back to the main menu through the toolbar and the play menu.
        settle(driver);
        ASSERT_TRUE(driver.click(await(driver, "button", "pause")));
        ASSERT_TRUE(driver.waitForScreen("PlayMenu")) << "pause led to " << driver.state().screen;
        ASSERT_TRUE(driver.click(await(driver, "button", "back")));
        ASSERT_TRUE(driver.waitForScreen("MainMenu"));

        ASSERT_TRUE(driver.click(await(driver, "button", "encyclopedia")));
        ASSERT_TRUE(driver.waitForScreen("Encyclopedia"));
        EXPECT_TRUE(driver.waitForState(
            [](const ShownScreen& s) {
                return s.find("element", "Hiss", true).has_value() || s.find("element", "Emberock", true).has_value();
            },
            seconds(90)))
            << "the encyclopedia lists neither new element";
        settle(driver);
        ASSERT_TRUE(driver.shot(shots / "a_6_encyclopedia.png"));
        ASSERT_TRUE(driver.click(await(driver, "button", "back")));
        ASSERT_TRUE(driver.waitForScreen("MainMenu"));

        ASSERT_TRUE(driver.click(await(driver, "button", "achievements")));
        ASSERT_TRUE(driver.waitForScreen("Achievements"));
        settle(driver);
        ASSERT_TRUE(driver.shot(shots / "a_8_achievements.png"));
        ASSERT_TRUE(driver.click(await(driver, "button", "back")));
        ASSERT_TRUE(driver.waitForScreen("MainMenu"));

        // Quit, answered yes.
        ASSERT_TRUE(driver.click(await(driver, "button", "quit")));
        ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return !s.all("dialog").empty(); }, seconds(90)));
        settle(driver);
        ASSERT_TRUE(driver.shot(shots / "a_9_quit.png"));
        ASSERT_TRUE(driver.click(await(driver, "button", "left")));
        int status = 0;
        std::string printed;
        ASSERT_TRUE(driver.program().finish(status, printed, seconds(60))) << "Yes did not end the game";
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    {
        ProgramDriver driver(scratch, "1366x768");
        ASSERT_GT(driver.program().pid, 0);
        ASSERT_NO_FATAL_FAILURE(enterTheGame(driver, "b"));
        ASSERT_TRUE(driver.click(await(driver, "group", "Weather", true)));
        await(driver, "element", "Hiss", true);
        ASSERT_TRUE(driver.shot(shots / "b_3_still_there.png"));
        ASSERT_NO_FATAL_FAILURE(closeAndWait(driver));
    }
}

}  // namespace
