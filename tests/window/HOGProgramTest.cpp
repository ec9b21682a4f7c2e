// The first hidden-object game as a player meets it: the real program with a fresh per-user folder,
// played through real X11 input. The first episode's pairs that open the game's required elements
// are dragged together; when the groups screen shows again, the game's play box shows its name and
// picture. Closed and started again, the game stays unlocked and new, as its save and the settings
// say. Each window shape plays it (the portrait one taps the pairs); the screenshots of the steps
// stay in program-shots/<test>/<shape> beside the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/LinuxDevice.h"

// X11 last: its macros clash with names above.
#include <FreeImage.h>
#include <X11/Xlib.h>

#include "ClosingProgram.h"
#include "ProgramDriver.h"
#include "X11TestSupport.h"

namespace fs = std::filesystem;

namespace {

using std::chrono::seconds;

// How many distinct colours (4 bits a channel) the rectangle of a 1366 x 768 shot holds.
size_t coloursIn(const fs::path& file, const ofRectangle& area) {
    FIBITMAP* image = FreeImage_Load(FIF_PNG, file.c_str(), PNG_DEFAULT);
    if (image == nullptr) return 0;
    std::set<int> seen;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); y += 2) {
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); x += 2) {
            RGBQUAD p{};
            if (x < 0 || y < 0 || x >= 1366 || y >= 768) continue;
            FreeImage_GetPixelColor(image, static_cast<unsigned>(x), static_cast<unsigned>(767 - y), &p);
            seen.insert((p.rgbRed >> 4) << 8 | (p.rgbGreen >> 4) << 4 | (p.rgbBlue >> 4));
        }
    }
    FreeImage_Unload(image);
    return seen.size();
}

// A window shape: the window's size, the design size it shows and whether the pairs are tapped.
struct Shape {
    const char* window;
    float width;
    float height;
    bool taps;
    bool restart;
};

class HOGProgram : public ::testing::TestWithParam<Shape> {
  protected:
    void SetUp() override {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const std::string tag = GetParam().window;
        scratch = fs::temp_directory_path() / ("zentri-hog-" + std::to_string(getpid()) + "-" + tag);
        fs::remove_all(scratch);
        shots = fs::current_path() / "program-shots" / test.substr(0, test.find('/')) / tag;
        fs::remove_all(shots);
        fs::create_directories(shots);
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
    }
    void TearDown() override {
        if (display != nullptr) XCloseDisplay(display);
        fs::remove_all(scratch);
    }

    ShownWidget await(ProgramDriver& driver, const std::string& kind, const std::string& text, bool byWhat = false) {
        ShownScreen shown;
        std::optional<ShownWidget> last;
        const bool found = driver.waitForState(
            [&](const ShownScreen& s) {
                const std::optional<ShownWidget> now = s.find(kind, text, byWhat);
                const bool still = now && last && now->rect.x == last->rect.x && now->rect.y == last->rect.y &&
                                   now->rect.width == last->rect.width;
                last = now;
                if (!still) std::this_thread::sleep_for(std::chrono::milliseconds(200));
                return still;
            },
            seconds(60), &shown);
        EXPECT_TRUE(found) << kind << " " << text << " not (still) on \"" << shown.screen << "\"";
        return found ? *last : ShownWidget{};
    }

    void enterTheGame(ProgramDriver& driver, const std::string& tag) {
        ASSERT_TRUE(driver.waitForScreen("MainMenu", seconds(120)));
        ASSERT_TRUE(driver.click(await(driver, "button", "play")));
        ASSERT_TRUE(driver.waitForScreen("PlayMenu"));
        ASSERT_TRUE(driver.click(await(driver, "button", "play")));
        ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return s.screen == "Teaser" || s.screen == "Groups"; },
                                        seconds(60)));
        if (driver.state().screen == "Teaser") {
            ASSERT_TRUE(driver.shot(shots / (tag + "_teaser.png")));
            ASSERT_TRUE(driver.click(await(driver, "button", "continue")));
        }
        ASSERT_TRUE(driver.waitForScreen("Groups"));
    }

    // The two elements of the primal group dragged together, the result seen and back to the groups.
    void react(ProgramDriver& driver, const std::string& first, const std::string& second, const std::string& result) {
        ASSERT_TRUE(driver.click(await(driver, "group", "Primal", true)));
        const ShownWidget a = await(driver, "element", first, true);
        const ShownWidget b = await(driver, "element", second, true);
        if (GetParam().taps) {
            ASSERT_TRUE(driver.click(a));
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            ASSERT_TRUE(driver.click(b));
        } else {
            ASSERT_TRUE(driver.drag(a.centreX(), a.centreY(), b.centreX(), b.centreY()));
        }
        ASSERT_TRUE(driver.waitForScreen("ReactionResult", seconds(90))) << "no reaction of " << first << " and " << second;
        await(driver, "element", result, true);
        ASSERT_TRUE(driver.shot(shots / ("result_" + result + ".png")));
        // An element the episode grants at once (Fogbank after Hiss and Drizzle) shows next.
        bool back = false;
        for (int screens = 0; screens < 3 && !back; ++screens) {
            settle();
            ASSERT_TRUE(driver.click(await(driver, "button", "back")));
            back = driver.waitForScreen("Groups", seconds(20));
        }
        ASSERT_TRUE(driver.shot(shots / ("back_from_" + result + ".png")));
        ASSERT_TRUE(back) << "after " << result << " the screen is " << driver.state().screen;
    }

    std::string save(const std::string& name) const {
        LinuxDevice device;
        std::string text;
        device.loadFile((scratch / "home" / "Hollin" / "ZentriAltoHOG" / "Ada" / name).string(), text);
        return text;
    }

    static void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(1500)); }

    fs::path scratch;
    fs::path shots;
    Display* display = nullptr;
};

auto playBoxShown = [](const ShownScreen& s) { return ProgramDriver::showsDialog(s, "HOGPlay"); };

TEST_P(HOGProgram, OpeningTheRequiredElementsUnlocksTheFirstGameAndItsPlayBoxShowsIt) {
    const Shape shape = GetParam();
    {
        ProgramDriver driver(scratch, shape.window);
        driver.setDesign(shape.width, shape.height);
        ASSERT_GT(driver.program().pid, 0);
        ASSERT_TRUE(driver.focus());
        ASSERT_TRUE(driver.waitForScreen("MainMenu", seconds(120)));
        ASSERT_EQ(driver.nameThePlayer("Ada"), "");
        ASSERT_NO_FATAL_FAILURE(enterTheGame(driver, "a"));
        ASSERT_NO_FATAL_FAILURE(react(driver, "Fire", "Water", "Hiss"));
        // One of the two elements: the game stays locked, no box.
        EXPECT_FALSE(driver.waitForState(playBoxShown, seconds(5)));
        EXPECT_EQ(save("hog_game_1_save.xml").find("<Unlocked>1</Unlocked>"), std::string::npos);
        ASSERT_NO_FATAL_FAILURE(react(driver, "Water", "Air", "Drizzle"));
        ShownScreen shown;
        ASSERT_TRUE(driver.waitForState(playBoxShown, seconds(60), &shown)) << "no play box on " << shown.screen;
        EXPECT_EQ(shown.screen, "Groups");
        const ShownWidget picture = await(driver, "*", "level_picture");
        const ShownWidget play = await(driver, "button", "middle");
        settle();
        const fs::path box = shots / "a_play_box.png";
        ASSERT_TRUE(driver.shot(box));
        bool named = false;
        for (const ShownWidget& label : driver.state().all("label"))
            named = named || label.what.find("The Workshop") != std::string::npos;
        EXPECT_TRUE(named) << "the box does not name the game";
        const float left = driver.windowX(picture.rect.x);
        const float top = driver.windowY(picture.rect.y);
        EXPECT_GE(coloursIn(box, ofRectangle(left, top, driver.windowX(picture.rect.x + picture.rect.width) - left,
                                             driver.windowY(picture.rect.y + picture.rect.height) - top)),
                  8u)
            << "no scene picture in the box";
        EXPECT_GT(play.rect.width, 0.0f);
        ASSERT_TRUE(driver.click(await(driver, "button", "close")));
        ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return !ProgramDriver::showsDialog(s, "HOGPlay"); },
                                        seconds(30)));
        settle();
        ASSERT_TRUE(driver.shot(shots / "a_box_closed.png"));
        EXPECT_EQ(driver.state().screen, "Groups");
        ASSERT_NO_FATAL_FAILURE(closeProgramWindow(display, driver));
    }
    EXPECT_NE(save("hog_game_1_save.xml").find("<Unlocked>1</Unlocked>"), std::string::npos);
    EXPECT_NE(save("hog_game_2_save.xml").find("<Unlocked>0</Unlocked>"), std::string::npos);
    EXPECT_NE(save("config.txt").find("hog_game_1_new 1"), std::string::npos);
    if (!shape.restart) return;
    {
        ProgramDriver driver(scratch, shape.window);
        driver.setDesign(shape.width, shape.height);
        ASSERT_TRUE(driver.focus());
        ASSERT_NO_FATAL_FAILURE(enterTheGame(driver, "b"));
        // Already announced: no second box.
        EXPECT_FALSE(driver.waitForState(playBoxShown, seconds(5)));
        ASSERT_TRUE(driver.shot(shots / "b_groups_again.png"));
        ASSERT_NO_FATAL_FAILURE(closeProgramWindow(display, driver));
    }
    EXPECT_NE(save("hog_game_1_save.xml").find("<Unlocked>1</Unlocked>"), std::string::npos);
    EXPECT_NE(save("config.txt").find("hog_game_1_new 1"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Shapes, HOGProgram,
                         ::testing::Values(Shape{"1366x768", 1366, 768, false, true},
                                           Shape{"1024x768", 1024, 768, false, false},
                                           Shape{"576x768", 768, 1024, true, true}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             std::string name = info.param.window;
                             return name.replace(name.find('x'), 1, "by");
                         });

}  // namespace
