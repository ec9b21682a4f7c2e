// The first hidden-object game as a player meets it: the real program with a fresh per-user folder,
// played through real X11 input. The first episode's pairs that open the game's required elements
// are dragged together; when the groups screen shows again, the game's play box shows its name and
// picture. Closed and started again, the game stays unlocked and new, as its save and the settings
// say. Each window shape plays it (the portrait one taps the pairs); the screenshots of the steps
// stay in program-shots/<test>/<shape> beside the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/linux/LinuxDevice.h"

// X11 last: its macros clash with names above.
#include <FreeImage.h>
#include <X11/Xlib.h>

#include "ClosingProgram.h"
#include "ProgramDriver.h"
#include "PlanetSteps.h"
#include "ProgramSteps.h"
#include "ShownScreenQueries.h"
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

auto playBoxShown = [](const ShownScreen& s) { return ProgramDriver::showsDialog(s, "HOGPlay"); };

class HOGProgram : public ProgramFixture<::testing::TestWithParam<Shape>> {
  protected:
    void SetUp() override {
        const std::string tag = GetParam().window;
        ASSERT_NO_FATAL_FAILURE(prepare("hog", tag, fs::path(testNameWithoutIndex()) / tag));
    }

    ShownWidget await(ProgramDriver& driver, const std::string& kind, const std::string& text, bool byWhat = false) {
        return awaitWidget(driver, kind, text, byWhat);
    }

    void enterTheGame(ProgramDriver& driver, const std::string& tag) {
        ASSERT_TRUE(driver.waitForScreen("MainMenu", seconds(120)));
        ASSERT_NO_FATAL_FAILURE(enterTheMainGame(driver, stillButtons(driver), [&] {
            ASSERT_TRUE(driver.shot(shots / (tag + "_teaser.png")));
        }));
    }

    // The two elements of the primal group dragged together, the result seen and back to the groups.
    void react(ProgramDriver& driver, const std::string& first, const std::string& second, const std::string& result) {
        ASSERT_NO_FATAL_FAILURE(combine(driver, first, second, result, GetParam().taps));
        ASSERT_TRUE(driver.shot(shots / ("result_" + result + ".png")));
        // An element the episode grants at once (Fogbank after Hiss and Drizzle) shows next.
        const auto trail = std::make_shared<PlanetTrail>();
        bool back = false;
        ASSERT_NO_FATAL_FAILURE(backToTheGroups(
            driver, tracedButtons(driver, stillButtons(driver), trail, shots / ("planet_" + result + ".png")), back))
            << trail->text();
        ASSERT_TRUE(driver.shot(shots / ("back_from_" + result + ".png")));
        ASSERT_TRUE(back) << "after " << result << " the screen is " << driver.state().screen << "; " << trail->text();
    }

    // The pair that makes the first game's last required element: its result's back leads to the
    // planet, which presents the element, and the game's play box shows over the planet.
    void reactToThePlayBox(ProgramDriver& driver, const std::string& first, const std::string& second,
                           const std::string& result, ShownScreen& shown) {
        ASSERT_NO_FATAL_FAILURE(combine(driver, first, second, result, GetParam().taps));
        ASSERT_TRUE(driver.shot(shots / ("result_" + result + ".png")));
        bool planet = false;
        ASSERT_NO_FATAL_FAILURE(fromTheResultToThePlanet(driver, stillButtons(driver), planet));
        ASSERT_TRUE(planet) << "after " << result << " the screen is " << driver.state().screen;
        ASSERT_TRUE(driver.waitForState(playBoxShown, seconds(60), &shown)) << "no play box on " << shown.screen;
        EXPECT_EQ(shown.screen, "Planet");
    }

    std::string save(const std::string& name) const {
        LinuxDevice device;
        std::string text;
        device.loadFile((scratch / "home" / "Hollin" / "ZentriAltoHOG" / "Ada" / name).string(), text);
        return text;
    }
};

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
        ShownScreen shown;
        ASSERT_NO_FATAL_FAILURE(reactToThePlayBox(driver, "Water", "Air", "Drizzle", shown));
        const ShownWidget picture = await(driver, "*", "level_picture");
        const ShownWidget play = await(driver, "button", "middle");
        settle(driver);
        const fs::path box = shots / "a_play_box.png";
        ASSERT_TRUE(driver.shot(box));
        bool named = false;
        for (const ShownWidget& label : driver.state().all("label"))
            named = named || label.what.find("Tinker's") != std::string::npos;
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
        // The planet's back returns to the groups, with no second box.
        bool back = false;
        ASSERT_NO_FATAL_FAILURE(fromThePlanetToTheGroups(driver, stillButtons(driver), back));
        ASSERT_TRUE(back) << "the planet's back led to " << driver.state().screen;
        EXPECT_FALSE(driver.waitForState(playBoxShown, seconds(5)));
        settle(driver);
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

// A layer's object and the point a tap on it hits, from the screen description.
struct LayerPoint {
    std::string object;
    float x = 0;
    float y = 0;
};

std::optional<LayerPoint> layerOf(const ShownScreen& s, const std::string& object) {
    for (const ShownWidget& w : s.all("hog_layer")) {
        std::istringstream in(w.what);
        LayerPoint p;
        if (in >> p.object >> p.x >> p.y && p.object == object) return p;
    }
    return std::nullopt;
}

std::vector<std::string> boardObjects(const ShownScreen& s) {
    std::vector<std::string> names;
    for (const ShownWidget& w : s.all("hog_item")) names.push_back(w.what);
    return names;
}

long progressFound(const ShownScreen& s) {
    const std::optional<ShownWidget> value = s.find("label", "value");
    return value ? shownNumber(value->what) : -1;
}

// A game played from its play box or its tile on the menu, in that window shape: each target on
// the board found by a click on its layer, one hint used on the way, the win box's mana, and the
// menu of the mode that comes back. The number of targets found.
long playTheGame(ProgramDriver& driver, const fs::path& shots, const std::string& tag,
                 const std::function<ShownWidget(const std::string&, const std::string&)>& await, long hints,
                 bool fromPlayBox = true) {
    const auto sleep = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    if (fromPlayBox) EXPECT_TRUE(driver.click(await("button", "middle")));
    EXPECT_TRUE(driver.waitForScreen("HOG", seconds(60)));
    EXPECT_TRUE(driver.waitForState([](const ShownScreen& s) { return !s.all("hog_item").empty(); }, seconds(30)));
    sleep(1500);
    EXPECT_TRUE(driver.shot(shots / (tag + "1_scene.png")));
    ShownScreen shown = driver.state();
    const std::optional<ShownWidget> count = shown.find("label", "count");
    EXPECT_TRUE(count && shownNumber(count->what) == hints) << "hints: " << (count ? count->what : "none");

    // One hint: the count falls by one and the hint lands.
    EXPECT_TRUE(driver.click(await("button", "btn")));
    EXPECT_TRUE(driver.waitForState(
        [hints](const ShownScreen& s) {
            const std::optional<ShownWidget> c = s.find("label", "count");
            return c && shownNumber(c->what) == hints - 1;
        },
        seconds(20)));
    sleep(800);
    EXPECT_TRUE(driver.shot(shots / (tag + "2_hint.png")));
    sleep(2000);

    // Every target the board names, found by a click on its layer, until the win box shows.
    long found = 0;
    for (int round = 0; round < 20 && !ProgramDriver::showsDialog(driver.state(), "HOGWin"); ++round) {
        shown = driver.state();
        std::optional<LayerPoint> target;
        for (const std::string& name : boardObjects(shown)) {
            target = layerOf(shown, name);
            if (target) break;
        }
        if (!target) {
            sleep(500);
            continue;
        }
        // The described point can lie on a stroke a pixel or two wide once the window scales the
        // scene down, so a click that finds nothing is tried again on the neighbouring pixels.
        const long before = found;
        bool hit = false;
        constexpr std::pair<int, int> nearby[] = {{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1},
                                                  {2, 0}, {0, 2}, {-2, 0}, {0, -2}};
        for (const auto& [dx, dy] : nearby) {
            EXPECT_TRUE(driver.click(target->x + dx, target->y + dy)) << target->object;
            hit = driver.waitForState([&](const ShownScreen& s) { return progressFound(s) > before; },
                                      seconds(dx == 0 && dy == 0 ? 20 : 6));
            if (hit) break;
        }
        EXPECT_TRUE(hit) << "a click on " << target->object << " or next to it found nothing";
        found = progressFound(driver.state());
        sleep(900);
        EXPECT_TRUE(driver.shot(shots / (tag + "3_flight_" + std::to_string(found) + ".png")));
        // The flight takes the layer out of the scene; the board item ends after it lands.
        EXPECT_TRUE(driver.waitForState([&](const ShownScreen& s) { return !layerOf(s, target->object); }, seconds(20)));
        sleep(2500);
    }
    EXPECT_TRUE(driver.waitForState([](const ShownScreen& s) { return ProgramDriver::showsDialog(s, "HOGWin"); },
                                    seconds(30)));
    sleep(1500);
    EXPECT_TRUE(driver.shot(shots / (tag + "4_win.png")));
    const std::optional<ShownWidget> price = driver.state().find("label", "price");
    if (price) EXPECT_EQ(shownNumber(price->what), 10 * found);
    EXPECT_TRUE(driver.click(await("button", "middle")));
    EXPECT_TRUE(driver.waitForScreen("HOGMenu", seconds(30)));
    sleep(1500);
    EXPECT_TRUE(driver.shot(shots / (tag + "5_menu.png")));
    return found;
}

// The button of one game's tile on the menu.
std::optional<ShownWidget> gameButton(const ShownScreen& s, const std::string& game) {
    const std::optional<ShownWidget> tile = s.find("*", game);
    if (!tile) return std::nullopt;
    for (const ShownWidget& w : s.all("button"))
        if (w.name == "game" && inside(w, *tile)) return w;
    return std::nullopt;
}

TEST_P(HOGProgram, TheFirstGameIsPlayedFromItsPlayBoxToTheWinAndTheSecondIsBoughtOnTheMenuAndPlayed) {
    const Shape shape = GetParam();
    const auto awaitHere = [this](ProgramDriver& driver) {
        return [this, &driver](const std::string& kind, const std::string& name) { return await(driver, kind, name); };
    };
    long manaAfter = -1;
    {
        ProgramDriver driver(scratch, shape.window);
        driver.setDesign(shape.width, shape.height);
        ASSERT_TRUE(driver.focus());
        ASSERT_TRUE(driver.waitForScreen("MainMenu", seconds(120)));
        ASSERT_EQ(driver.nameThePlayer("Ada"), "");
        ASSERT_NO_FATAL_FAILURE(enterTheGame(driver, "p"));
        ASSERT_NO_FATAL_FAILURE(react(driver, "Fire", "Water", "Hiss"));
        // The mana as the groups show it: the planet, where the play box comes, shows none.
        settle(driver);
        const long manaBefore = statusValue(driver.state(), "mana");
        ASSERT_GE(manaBefore, 0);
        ShownScreen shown;
        ASSERT_NO_FATAL_FAILURE(reactToThePlayBox(driver, "Water", "Air", "Drizzle", shown));
        const long found = playTheGame(driver, shots, "p", awaitHere(driver), 3);
        EXPECT_EQ(found, 5);
        EXPECT_NE(save("hog_game_1_save.xml").find("active=\"0\""), std::string::npos);

        // The locked second game: the box names what is left to make and sells the game for mana.
        const std::optional<ShownWidget> second = gameButton(driver.state(), "hog_game_2");
        ASSERT_TRUE(second);
        ASSERT_TRUE(driver.click(*second));
        ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return ProgramDriver::showsDialog(s, "HOGNeedToCreate"); },
                                        seconds(30)));
        settle(driver);
        ASSERT_TRUE(driver.shot(shots / "q1_need_to_create.png"));
        EXPECT_FALSE(driver.state().all("element").empty()) << "the box lists no element";
        // The game's own line and one question, the offer's, above the price.
        const std::optional<ShownWidget> message = driver.state().find("label", "message");
        ASSERT_TRUE(message);
        EXPECT_EQ(std::count(message->what.begin(), message->what.end(), '?'), 1) << message->what;
        EXPECT_NE(message->what.find("This scene opens with these elements."), std::string::npos) << message->what;
        ASSERT_TRUE(driver.click(await(driver, "button", "left")));
        ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return !ProgramDriver::showsDialog(s, "HOGNeedToCreate"); },
                                        seconds(30)));
        settle(driver);
        ASSERT_TRUE(driver.shot(shots / "q2_bought.png"));
        EXPECT_FALSE(driver.state().find("*", "icon_buy")) << "a game still shows its key";
        EXPECT_NE(save("hog_game_2_save.xml").find("<Unlocked>1</Unlocked>"), std::string::npos);

        // The bought game played from its tile to its end.
        const std::optional<ShownWidget> bought = gameButton(driver.state(), "hog_game_2");
        ASSERT_TRUE(bought);
        ASSERT_TRUE(driver.click(*bought));
        const long foundSecond = playTheGame(driver, shots, "s", awaitHere(driver), 2, false);
        EXPECT_GT(foundSecond, 0);
        EXPECT_NE(save("hog_game_2_save.xml").find("active=\"0\""), std::string::npos);

        // The first box closed on the menu: the way back became the way into the main game.
        EXPECT_FALSE(driver.state().find("button", "back_main"));
        ASSERT_TRUE(driver.click(await(driver, "button", "tut_hog_back_to_game")));
        ASSERT_TRUE(driver.waitForScreen("Groups", seconds(30)));
        settle(driver);
        ASSERT_TRUE(driver.shot(shots / "q3_main_game.png"));
        manaAfter = statusValue(driver.state(), "mana");
        // Both wins granted, the second scene paid for.
        EXPECT_EQ(manaAfter, manaBefore + 10 * found - 50 + 10 * foundSecond);
        ASSERT_NO_FATAL_FAILURE(closeProgramWindow(display, driver));
    }
    if (!shape.restart) return;
    {
        // Started again: the hunt stays won and nothing is granted again.
        ProgramDriver driver(scratch, shape.window);
        driver.setDesign(shape.width, shape.height);
        ASSERT_TRUE(driver.focus());
        ASSERT_NO_FATAL_FAILURE(enterTheGame(driver, "r"));
        settle(driver);
        EXPECT_EQ(statusValue(driver.state(), "mana"), manaAfter);
        EXPECT_NE(save("hog_game_1_save.xml").find("active=\"0\""), std::string::npos);
        EXPECT_NE(save("hog_game_2_save.xml").find("active=\"0\""), std::string::npos);
        ASSERT_TRUE(driver.shot(shots / "r_groups.png"));
        ASSERT_NO_FATAL_FAILURE(closeProgramWindow(display, driver));
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, HOGProgram,
                         ::testing::Values(Shape{"1366x768", 1366, 768, false, true},
                                           Shape{"1024x768", 1024, 768, false, false},
                                           Shape{"576x768", 768, 1024, true, true}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return shapeNameWithBy(info.param.window); });

}  // namespace
