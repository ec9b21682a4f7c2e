// The planet's missions as a player meets them: the real program with a per-user folder that holds a
// main game, one open mission (Emberock, made at reaction number 30: 20 mana and 2 hints) and the
// first start's missions still to come, driven through real X11 input. The groups screen's planet
// button counts the new missions; on the planet the open ones fill the slots and a slot opens its
// mission's box. Back in the main game a reaction makes Emberock (and, as it closes a block of six,
// makes a new mission); on the planet the finished mission is congratulated and its pack raises the
// mana and the hints. After a restart the planet shows Emberock and the open missions are kept.
// The screenshots of the steps stay in program-shots/<test>/<shape> beside the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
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

struct Shape {
    const char* window;
    float width;
    float height;
    bool taps;
};

const std::set<std::string> kFirstGameMissions{"Hiss", "Drizzle"};

// The missions the slots show.
std::set<std::string> slotMissions(const ShownScreen& s) {
    std::set<std::string> shown;
    for (int slot = 0; slot < 4; ++slot) {
        const std::optional<ShownWidget> holder = s.find("button", "slot_" + std::to_string(slot));
        if (!holder) continue;
        for (const ShownWidget& w : s.all("element"))
            if (inside(w, *holder)) shown.insert(w.what);
    }
    return shown;
}

bool labelShows(const ShownScreen& s, const std::string& part) {
    for (const ShownWidget& label : s.all("label"))
        if (label.what.find(part) != std::string::npos) return true;
    return false;
}

class MissionProgram : public ProgramFixture<::testing::TestWithParam<Shape>> {
  protected:
    void SetUp() override {
        const std::string tag = GetParam().window;
        ASSERT_NO_FATAL_FAILURE(prepare("missions", tag, fs::path(testNameWithoutIndex()) / tag));
        const fs::path root = scratch / "home" / "Hollin" / "ZentriAltoHOG";
        fs::create_directories(root / "Ada");
        std::ofstream(root / "profile.json") << R"({"active" : "Ada", "users" : ["Ada"]})";
        std::ofstream main(root / "Ada" / "main_game_1_save.xml");
        main << "<Save save_version=\"2\"><ElementList>";
        for (const char* element : {"Fire", "Water", "Earth", "Air"})
            main << "<Element name=\"" << element << "\" count=\"1\"/>";
        main << "</ElementList><Unlocked value=\"1\"/></Save>\n";
        // 33 missions counted so far; the first start's two make it 35, so the next counted
        // reaction closes the sixth block and makes a mission.
        std::ofstream(root / "Ada" / "mission_save.xml")
            << "<Planet>\n\t<Mission reactionCount=\"40\" missionCreatedNumber=\"33\" enabled=\"0\" missionCount=\"5\">\n"
               "\t\t<Mission id=\"Emberock\" complete=\"0\" reaction_number=\"30\">\n"
               "\t\t\t<LastShowTime>0</LastShowTime>\n\t\t</Mission>\n\t</Mission>\n</Planet>\n";
    }

    ShownWidget await(ProgramDriver& driver, const std::string& kind, const std::string& text, bool byWhat = false) {
        return awaitWidget(driver, kind, text, byWhat, seconds(90));
    }
    std::string save(const std::string& name) const {
        LinuxDevice device;
        std::string text;
        device.loadFile((scratch / "home" / "Hollin" / "ZentriAltoHOG" / "Ada" / name).string(), text);
        return text;
    }

    void enterTheGame(ProgramDriver& driver) {
        ASSERT_TRUE(driver.waitForScreen("MainMenu", seconds(120)));
        ASSERT_TRUE(driver.click(await(driver, "button", "play")));
        ASSERT_TRUE(driver.waitForScreen("PlayMenu"));
        ASSERT_NO_FATAL_FAILURE(playTheMainGame(driver));
    }
    // From the play menu to the main game's groups screen.
    void playTheMainGame(ProgramDriver& driver) {
        settle(driver);
        ASSERT_NO_FATAL_FAILURE(::playTheMainGame(driver, stillButtons(driver, seconds(90))));
    }
    void toThePlanet(ProgramDriver& driver) {
        ASSERT_TRUE(driver.click(await(driver, "button", "planet")));
        ASSERT_TRUE(driver.waitForScreen("Planet", seconds(60)));
    }
    void react(ProgramDriver& driver, const std::string& first, const std::string& second, const std::string& result) {
        settle(driver);
        ASSERT_NO_FATAL_FAILURE(combine(driver, first, second, result, GetParam().taps, seconds(90)));
        bool back = false;
        ASSERT_NO_FATAL_FAILURE(backToTheGroups(driver, stillButtons(driver, seconds(90)), back));
        ASSERT_TRUE(back) << "after " << result << " the screen is " << driver.state().screen;
    }
    // Closes the box shown (its one button) and waits until no box is left.
    void closeTheBox(ProgramDriver& driver) {
        for (const char* name : {"middle", "close", "right", "left"}) {
            if (driver.state().find("button", name)) {
                ASSERT_TRUE(driver.click(await(driver, "button", name)));
                break;
            }
        }
        ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return s.all("dialog").empty(); }, seconds(30)));
    }
};

TEST_P(MissionProgram, ASlotsBoxTheTargetMadeItsRewardAndARestart) {
    const Shape shape = GetParam();
    std::set<std::string> open;
    {
        ProgramDriver driver(scratch, shape.window);
        driver.setDesign(shape.width, shape.height);
        ASSERT_GT(driver.program().pid, 0);
        ASSERT_TRUE(driver.focus());
        ASSERT_NO_FATAL_FAILURE(enterTheGame(driver));
        // Three missions are new: the badge on the planet button shows.
        await(driver, "*", "mission_badge");
        settle(driver);
        ASSERT_TRUE(driver.shot(shots / "1_groups_badge.png"));

        // The open missions fill the slots once the intro has ended.
        ASSERT_NO_FATAL_FAILURE(toThePlanet(driver));
        const std::set<std::string> first{"Emberock", "Hiss", "Drizzle"};
        ShownScreen shown;
        EXPECT_TRUE(driver.waitForState([&](const ShownScreen& s) { return slotMissions(s) == first; }, seconds(90),
                                        &shown))
            << "the slots do not show the three open missions on " << shown.screen;
        EXPECT_FALSE(driver.state().find("button", "slot_3").has_value()) << "only three missions are open";
        settle(driver);
        ASSERT_TRUE(driver.shot(shots / "2_slots.png"));

        // The planet's tutorial points at the way back, the only way out while it shows: the first
        // way back goes by the first hidden-object game (locked: its box), then to the play menu.
        ASSERT_TRUE(driver.click(await(driver, "button", "back")));
        ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return !s.all("dialog").empty(); }, seconds(30)));
        settle(driver);
        ASSERT_NO_FATAL_FAILURE(closeTheBox(driver));
        settle(driver);
        ASSERT_TRUE(driver.click(await(driver, "button", "back")));
        ASSERT_TRUE(driver.waitForScreen("PlayMenu", seconds(30)));
        ASSERT_NO_FATAL_FAILURE(playTheMainGame(driver));
        settle(driver);
        const long mana = statusValue(driver.state(), "mana");
        const long hints = statusValue(driver.state(), "hint1_count");
        ASSERT_GE(mana, 0);
        ASSERT_GE(hints, 0);

        // On the next visit a slot's box names its target.
        ASSERT_NO_FATAL_FAILURE(toThePlanet(driver));
        ASSERT_TRUE(driver.waitForState([&](const ShownScreen& s) { return slotMissions(s) == first; }, seconds(90)));
        settle(driver);
        ASSERT_TRUE(driver.click(await(driver, "button", "slot_0")));
        ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return ProgramDriver::showsDialog(s, "MissionBox"); },
                                        seconds(30), &shown))
            << "the slot opened no box on " << shown.screen;
        settle(driver);
        shown = driver.state();
        ASSERT_TRUE(driver.shot(shots / "3_mission_box.png"));
        EXPECT_TRUE(labelShows(shown, "Mission: Emberock")) << "the box does not name the target";
        ASSERT_NO_FATAL_FAILURE(closeTheBox(driver));
        settle(driver);
        ASSERT_TRUE(driver.click(await(driver, "button", "back")));
        ASSERT_TRUE(driver.waitForScreen("Groups", seconds(30)));

        // The target made in the main game; on the planet its congratulation, then the reward.
        ASSERT_TRUE(driver.shot(shots / "4_groups.png"));
        ASSERT_NO_FATAL_FAILURE(react(driver, "Earth", "Fire", "Emberock"));
        ASSERT_NO_FATAL_FAILURE(toThePlanet(driver));
        ASSERT_TRUE(driver.waitForState(
            [](const ShownScreen& s) { return ProgramDriver::showsDialog(s, "MissionCongratulation"); }, seconds(90),
            &shown))
            << "no congratulation on " << shown.screen;
        await(driver, "element", "Emberock", true);
        settle(driver);
        shown = driver.state();
        ASSERT_TRUE(driver.shot(shots / "5_congratulation.png"));
        EXPECT_TRUE(labelShows(shown, "+20")) << "the reward's mana is not shown";
        EXPECT_TRUE(labelShows(shown, "Emberock")) << "the congratulation does not name the element";
        ASSERT_TRUE(driver.click(await(driver, "button", "middle")));
        ASSERT_TRUE(driver.waitForState(
            [](const ShownScreen& s) { return !ProgramDriver::showsDialog(s, "MissionCongratulation"); }, seconds(30)));

        // The reaction closed a block: a new mission joins the two of the first game.
        ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return slotMissions(s).size() == 3; }, seconds(30),
                                        &shown))
            << "no new mission after the block's reaction";
        open = slotMissions(shown);
        EXPECT_EQ(open.count("Emberock"), 0u);
        for (const std::string& id : kFirstGameMissions) EXPECT_EQ(open.count(id), 1u) << id;
        settle(driver);
        ASSERT_TRUE(driver.shot(shots / "6_new_mission.png"));
        ASSERT_TRUE(driver.click(await(driver, "button", "back")));
        ASSERT_TRUE(driver.waitForScreen("Groups", seconds(30)));
        EXPECT_TRUE(driver.waitForState(
            [&](const ShownScreen& s) {
                return statusValue(s, "mana") == mana + 20 && statusValue(s, "hint1_count") == hints + 2;
            },
            seconds(30), &shown))
            << "the pack gave " << statusValue(shown, "mana") - mana << " mana, "
            << statusValue(shown, "hint1_count") - hints << " hints";
        ASSERT_NO_FATAL_FAILURE(closeProgramWindow(display, driver));
    }
    const std::string missions = save("mission_save.xml");
    EXPECT_EQ(missions.find("Emberock"), std::string::npos) << missions;
    for (const std::string& id : open) EXPECT_NE(missions.find("id=\"" + id + "\""), std::string::npos) << missions;
    EXPECT_EQ(missions.find("<LastShowTime>0</LastShowTime>"), std::string::npos) << "the slots were seen:\n" << missions;
    {
        // After a restart the planet shows Emberock at once and the same missions wait in the slots.
        ProgramDriver driver(scratch, shape.window);
        driver.setDesign(shape.width, shape.height);
        ASSERT_TRUE(driver.focus());
        ASSERT_NO_FATAL_FAILURE(enterTheGame(driver));
        ASSERT_NO_FATAL_FAILURE(toThePlanet(driver));
        ShownScreen shown;
        EXPECT_TRUE(driver.waitForState(
            [&](const ShownScreen& s) { return slotMissions(s) == open && opaquePlanetElements(s).count("Emberock") != 0; },
            seconds(60), &shown))
            << "after the restart the slots or the planet lost what they held";
        settle(driver);
        ASSERT_TRUE(driver.shot(shots / "7_after_restart.png"));
        ASSERT_NO_FATAL_FAILURE(closeProgramWindow(display, driver));
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MissionProgram,
                         ::testing::Values(Shape{"1366x768", 1366, 768, false}, Shape{"1024x768", 1024, 768, false},
                                           Shape{"576x768", 768, 1024, true}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return shapeNameWithBy(info.param.window); });

}  // namespace
