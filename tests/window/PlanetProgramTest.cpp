// The planet as a player meets it: the real program with a fresh per-user folder, driven through
// real X11 input. From the groups screen's planet button to "Planet", where the intro turns the
// planet until its animation ends it; the wheel zooms and a drag moves the planet (the shots
// differ); the first way back starts the first hidden-object game (locked: its box shows over the
// planet, and the history becomes the hidden-object menu's). Back in the main game a reaction
// opens Hiss: the result's back leads to the planet, which presents it, and the planet's back
// returns to the groups. The same pair again completes Hiss's mission: the planet shows its
// congratulation; once more, nothing is new, and the result's back goes straight to the groups. After a restart the planet shows its elements at once.
// The screenshots of the steps stay in program-shots/<test>/<shape> beside the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/LinuxDevice.h"

// X11 last: its macros clash with names above.
#include <FreeImage.h>
#include <X11/Xlib.h>

#include "ClosingProgram.h"
#include "PlanetSteps.h"
#include "ProgramDriver.h"
#include "ProgramSteps.h"
#include "ShownScreenQueries.h"
#include "X11TestSupport.h"

namespace fs = std::filesystem;

namespace {

using std::chrono::seconds;

// How many pixels (sampled every fourth in each direction) differ between two shots.
long pixelsDiffering(const fs::path& a, const fs::path& b) {
    FIBITMAP* first = FreeImage_Load(FIF_PNG, a.c_str(), PNG_DEFAULT);
    FIBITMAP* second = FreeImage_Load(FIF_PNG, b.c_str(), PNG_DEFAULT);
    long differing = -1;
    if (first != nullptr && second != nullptr && FreeImage_GetWidth(first) == FreeImage_GetWidth(second) &&
        FreeImage_GetHeight(first) == FreeImage_GetHeight(second)) {
        differing = 0;
        for (unsigned y = 0; y < FreeImage_GetHeight(first); y += 4) {
            for (unsigned x = 0; x < FreeImage_GetWidth(first); x += 4) {
                RGBQUAD p{};
                RGBQUAD q{};
                FreeImage_GetPixelColor(first, x, y, &p);
                FreeImage_GetPixelColor(second, x, y, &q);
                if (std::abs(p.rgbRed - q.rgbRed) + std::abs(p.rgbGreen - q.rgbGreen) + std::abs(p.rgbBlue - q.rgbBlue) > 24)
                    ++differing;
            }
        }
    }
    if (first != nullptr) FreeImage_Unload(first);
    if (second != nullptr) FreeImage_Unload(second);
    return differing;
}

// The planet's rotation and scale from the screen description.
struct PlanetPose {
    float rotation = -1.0f;
    float scale = -1.0f;
    ofRectangle rect;
};

std::optional<PlanetPose> poseOf(const ShownScreen& s) {
    const std::optional<ShownWidget> planet = s.find("planet", "Planet");
    if (!planet) return std::nullopt;
    PlanetPose pose;
    std::istringstream in(planet->what);
    in >> pose.rotation >> pose.scale;
    pose.rect = planet->rect;
    return pose;
}

struct Shape {
    const char* window;
    float width;
    float height;
    bool taps;
};

class PlanetProgram : public ProgramFixture<::testing::TestWithParam<Shape>> {
  protected:
    void SetUp() override {
        const std::string tag = GetParam().window;
        ASSERT_NO_FATAL_FAILURE(prepare("planet", tag, fs::path(testNameWithoutIndex()) / tag));
    }

    ShownWidget await(ProgramDriver& driver, const std::string& kind, const std::string& text, bool byWhat = false) {
        return awaitWidget(driver, kind, text, byWhat);
    }

    void enterTheGame(ProgramDriver& driver) {
        ASSERT_TRUE(driver.waitForScreen("MainMenu", seconds(120)));
        ASSERT_NO_FATAL_FAILURE(enterTheMainGame(driver, stillButtons(driver)));
    }

    void toThePlanet(ProgramDriver& driver) {
        ASSERT_TRUE(driver.click(await(driver, "button", "planet")));
        ASSERT_TRUE(driver.waitForScreen("Planet", seconds(60)));
        ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return poseOf(s).has_value(); }, seconds(30)));
    }

    std::string save(const std::string& name) const {
        LinuxDevice device;
        std::string text;
        device.loadFile((scratch / "home" / "Hollin" / "ZentriAltoHOG" / "Ada" / name).string(), text);
        return text;
    }
};

TEST_P(PlanetProgram, TheIntroNewElementsZoomDragTheFirstWayBackAndARestart) {
    const Shape shape = GetParam();
    const std::set<std::string> starts{"Air", "Earth", "Fire", "Water"};
    {
        ProgramDriver driver(scratch, shape.window);
        driver.setDesign(shape.width, shape.height);
        ASSERT_TRUE(driver.focus());
        ASSERT_TRUE(driver.waitForScreen("MainMenu", seconds(120)));
        ASSERT_EQ(driver.nameThePlayer("Ada"), "");
        ASSERT_NO_FATAL_FAILURE(enterTheGame(driver));
        ASSERT_TRUE(driver.shot(shots / "1_groups.png"));

        // The intro: the planet turns and comes closer until the intro's animation stops it.
        ASSERT_NO_FATAL_FAILURE(toThePlanet(driver));
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        ASSERT_TRUE(driver.shot(shots / "2_intro.png"));
        const PlanetPose early = *poseOf(driver.state());
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        const PlanetPose later = *poseOf(driver.state());
        EXPECT_NE(early.rotation, later.rotation) << "the intro turns the planet";
        // Ended: the rotation stands still for a second.
        bool still = false;
        for (int round = 0; round < 40 && !still; ++round) {
            const float before = poseOf(driver.state())->rotation;
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            still = poseOf(driver.state())->rotation == before;
        }
        EXPECT_TRUE(still) << "the intro's spin never ends";
        ASSERT_TRUE(driver.shot(shots / "3_intro_ended.png"));
        const PlanetPose ended = *poseOf(driver.state());
        EXPECT_GT(ended.scale, 1.7f) << "the intro zooms in";
        EXPECT_NE(save("config.txt").find("showed_intro 1"), std::string::npos);
        EXPECT_EQ(opaquePlanetElements(driver.state()), starts);

        // Forward wheel steps zoom out; a drag on the planet moves it.
        driver.move(shape.width / 2, shape.height / 2);
        for (int step = 0; step < 6; ++step) {
            ASSERT_EQ(runTool({"xdotool", "click", "4"}), 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        settle(driver);
        ASSERT_TRUE(driver.shot(shots / "4_zoomed_out.png"));
        const PlanetPose zoomed = *poseOf(driver.state());
        EXPECT_LT(zoomed.scale, ended.scale) << "the wheel zooms out";
        EXPECT_GT(pixelsDiffering(shots / "3_intro_ended.png", shots / "4_zoomed_out.png"), 500);
        const float cx = zoomed.rect.x + zoomed.rect.width / 2;
        const float cy = zoomed.rect.y + zoomed.rect.height / 2;
        ASSERT_TRUE(driver.drag(cx, cy, cx + 120, cy + 40, 30));
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        ASSERT_TRUE(driver.shot(shots / "5_dragged.png"));
        EXPECT_GT(pixelsDiffering(shots / "4_zoomed_out.png", shots / "5_dragged.png"), 500);
        settle(driver);

        // The first way back: the first hidden-object game starts; locked, its box shows.
        ASSERT_TRUE(driver.click(await(driver, "button", "back")));
        ShownScreen shown;
        EXPECT_TRUE(driver.waitForState([](const ShownScreen& s) { return !s.all("dialog").empty(); }, seconds(30), &shown))
            << "no box of the first game on " << shown.screen;
        settle(driver);
        ASSERT_TRUE(driver.shot(shots / "6_first_back.png"));
        EXPECT_NE(save("config.txt").find("hog_saw_first_level 1"), std::string::npos);
        for (const char* name : {"close", "right", "middle", "left"}) {
            if (driver.state().find("button", name)) {
                ASSERT_TRUE(driver.click(await(driver, "button", name)));
                break;
            }
        }
        ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return s.all("dialog").empty(); }, seconds(30)));
        settle(driver);
        // The history is the hidden-object menu's now: back leads to the play menu.
        ASSERT_TRUE(driver.click(await(driver, "button", "back")));
        ASSERT_TRUE(driver.waitForScreen("PlayMenu", seconds(30))) << "the history was not replaced";
        settle(driver);
        ASSERT_TRUE(driver.shot(shots / "7_play_menu.png"));
        ASSERT_TRUE(driver.click(await(driver, "button", "play")));
        ASSERT_TRUE(driver.waitForScreen("Groups", seconds(60)));

        // A reaction; its result's back leads to the planet, which presents the new element.
        ASSERT_NO_FATAL_FAILURE(combine(driver, "Fire", "Water", "Hiss", shape.taps));
        bool planet = false;
        ASSERT_NO_FATAL_FAILURE(fromTheResultToThePlanet(driver, stillButtons(driver), planet));
        ASSERT_TRUE(planet) << "the result's back led to " << driver.state().screen;
        ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return poseOf(s).has_value(); }, seconds(30)));
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ASSERT_TRUE(driver.shot(shots / "8_appearing.png"));
        EXPECT_TRUE(driver.waitForState([](const ShownScreen& s) { return opaquePlanetElements(s).count("Hiss") != 0; },
                                        seconds(30), &shown))
            << "Hiss does not appear";
        settle(driver);
        ASSERT_TRUE(driver.shot(shots / "9_appeared.png"));
        // The replay button: the camera turns back to 0 and the elements opened since the start are
        // presented again.
        const float turned = poseOf(driver.state())->rotation;
        EXPECT_GT(std::fabs(turned), 0.5f) << "the presentation left the planet unturned";
        ASSERT_TRUE(driver.click(await(driver, "button", "cinema")));
        bool hidden = false;
        EXPECT_TRUE(driver.waitForState(
            [&](const ShownScreen& s) {
                hidden = hidden || opaquePlanetElements(s).count("Hiss") == 0;
                const std::optional<PlanetPose> pose = poseOf(s);
                return pose && (pose->rotation < 0.5f || pose->rotation > 359.5f);
            },
            seconds(30), &shown))
            << "the replay does not turn the planet back";
        ASSERT_TRUE(driver.shot(shots / "9b_replay.png"));
        EXPECT_TRUE(driver.waitForState(
            [&](const ShownScreen& s) {
                hidden = hidden || opaquePlanetElements(s).count("Hiss") == 0;
                return hidden && opaquePlanetElements(s).count("Hiss") != 0;
            },
            seconds(30), &shown))
            << "the replay does not present Hiss again";
        EXPECT_EQ(opaquePlanetElements(shown).count("Fire"), 1u) << "a start element left in the replay";
        settle(driver);
        ASSERT_TRUE(driver.click(await(driver, "button", "back")));
        ASSERT_TRUE(driver.waitForScreen("Groups", seconds(30))) << "the second way back returns";
        EXPECT_NE(save("planet_save.xml").find("<Element id=\"hiss\">"), std::string::npos);

        // The same pair again: a known element. This second reaction completes Hiss's mission, whose
        // congratulation is news: the result's back leads to the planet, where its box shows.
        ASSERT_NO_FATAL_FAILURE(combine(driver, "Fire", "Water", "Hiss", shape.taps));
        ASSERT_NO_FATAL_FAILURE(fromTheResultToThePlanet(driver, stillButtons(driver), planet));
        ASSERT_TRUE(planet) << "the completed mission's result led to " << driver.state().screen;
        EXPECT_TRUE(driver.waitForState([](const ShownScreen& s) { return !s.all("dialog").empty(); }, seconds(60), &shown))
            << "no congratulation on " << shown.screen;
        settle(driver);
        ASSERT_TRUE(driver.shot(shots / "9c_mission_done.png"));
        bool back = false;
        ASSERT_NO_FATAL_FAILURE(fromThePlanetToTheGroups(driver, stillButtons(driver), back));
        ASSERT_TRUE(back) << "the planet's back led to " << driver.state().screen;
        EXPECT_EQ(save("mission_save.xml").find("id=\"Hiss\""), std::string::npos) << save("mission_save.xml");

        // Once more: nothing new for the planet, and the result's back returns to the groups at once.
        ASSERT_NO_FATAL_FAILURE(combine(driver, "Fire", "Water", "Hiss", shape.taps));
        settle(driver);
        ASSERT_TRUE(driver.shot(shots / "9d_known_result.png"));
        const auto trail = std::make_shared<PlanetTrail>();
        ASSERT_NO_FATAL_FAILURE(backToTheGroups(driver, tracedButtons(driver, stillButtons(driver), trail), back));
        EXPECT_TRUE(back) << trail->text();
        EXPECT_EQ(trail->presses, std::vector<std::string>{"ReactionResult:back"});
        ASSERT_NO_FATAL_FAILURE(closeProgramWindow(display, driver));
    }
    const std::string planetSave = save("planet_save.xml");
    EXPECT_EQ(planetSave.find("<Element id=\"hiss\">\n\t\t\t<showed>0</showed>"), std::string::npos) << planetSave;
    {
        ProgramDriver driver(scratch, shape.window);
        driver.setDesign(shape.width, shape.height);
        ASSERT_TRUE(driver.focus());
        ASSERT_NO_FATAL_FAILURE(enterTheGame(driver));
        ASSERT_NO_FATAL_FAILURE(toThePlanet(driver));
        std::set<std::string> expected = starts;
        expected.insert("Hiss");
        EXPECT_TRUE(driver.waitForState([&](const ShownScreen& s) { return opaquePlanetElements(s) == expected; }, seconds(20)))
            << "the planet keeps its elements";
        settle(driver);
        ASSERT_TRUE(driver.shot(shots / "10_after_restart.png"));
        ASSERT_NO_FATAL_FAILURE(closeProgramWindow(display, driver));
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PlanetProgram,
                         ::testing::Values(Shape{"1366x768", 1366, 768, false}, Shape{"1024x768", 1024, 768, false},
                                           Shape{"576x768", 768, 1024, true}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return shapeNameWithBy(info.param.window); });

}  // namespace
