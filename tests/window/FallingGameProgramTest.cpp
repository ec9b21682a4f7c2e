// The falling-blocks game as a player gets it: the real program with a fresh per-user folder, driven
// through real X11 input. Through the play menu's "more" page to the game's tile; the help frames
// show and clicks go through them; the falling element is steered sideways and dropped, until a
// landing reacts and the score grows; "swap" brings the next element; the board is the same after
// leaving and coming back. A second run starts from a prepared, almost full board: one drop ends the
// game, the end box shows the score and its button starts the level again. The screenshots of the
// steps stay in program-shots/FallingGameProgram/<shape> beside the test.
#include <gtest/gtest.h>
#include <tinyxml.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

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

using Cells = std::map<std::string, std::string>;

// The board's cells by "<row>,<column>": the element, "-" for none.
Cells cellsOf(const ShownScreen& s, bool* moving = nullptr) {
    Cells cells;
    if (moving != nullptr) *moving = false;
    for (const ShownWidget& w : s.all("trixcell")) {
        const size_t space = w.what.find(' ');
        cells[w.name] = w.what.substr(0, space);
        if (moving != nullptr && space != std::string::npos) *moving = true;
    }
    return cells;
}

int filled(const Cells& cells) {
    int n = 0;
    for (const auto& [at, name] : cells) n += name != "-" ? 1 : 0;
    return n;
}

// "trixstate": game state, box state, help frames shown, frame; -1s without one.
struct TrixState {
    int game = -1;
    int box = -1;
    int helping = -1;
    int frame = -1;
};
TrixState stateOf(const ShownScreen& s) {
    TrixState t;
    if (const std::optional<ShownWidget> w = s.find("trixstate", "-"))
        std::sscanf(w->what.c_str(), "%d %d %d %d", &t.game, &t.box, &t.helping, &t.frame);
    return t;
}

int counter(const ShownScreen& s, const std::string& name) {
    const std::optional<ShownWidget> label = s.find("label", name);
    if (!label || label->what.empty()) return -1;
    return std::atoi(label->what.c_str());
}

// The element an element slot shows; empty for none.
std::string slotElement(const ShownScreen& s, const std::string& slot) {
    const std::optional<ShownWidget> place = s.find("widget", slot);
    if (!place) return "";
    for (const ShownWidget& e : s.all("element"))
        if (place->rect.inside(e.centreX(), e.centreY()) && !e.what.empty()) return e.what;
    return "";
}

struct Shape {
    const char* window;
    float width;
    float height;
    bool ending;
};

class FallingGameProgram : public ProgramFixture<::testing::TestWithParam<Shape>> {
  protected:
    void SetUp() override {
        const std::string tag = GetParam().window;
        ASSERT_NO_FATAL_FAILURE(prepare("falling", tag, fs::path("FallingGameProgram") / tag));
    }

    void shot(const ProgramDriver& driver, const std::string& name) {
        ASSERT_TRUE(driver.shot(shots / (name + ".png"))) << name;
    }
    ShownWidget await(ProgramDriver& driver, const std::string& kind, const std::string& text) {
        ShownScreen shown;
        std::optional<ShownWidget> last;
        long lastUpdates = -1;
        const bool found = driver.waitForState(
            [&](const ShownScreen& s) {
                if (s.updates() == lastUpdates) return false;
                lastUpdates = s.updates();
                const std::optional<ShownWidget> now = s.find(kind, text);
                const bool still = now && last && now->rect.x == last->rect.x && now->rect.y == last->rect.y &&
                                   now->rect.width == last->rect.width;
                last = now;
                return still;
            },
            seconds(90), &shown);
        EXPECT_TRUE(found) << kind << " " << text << " not (still) on \"" << shown.screen << "\"";
        return found ? *last : ShownWidget{};
    }
    void enterTheGame(ProgramDriver& driver, const std::string& tag) {
        ASSERT_TRUE(driver.focus());
        ASSERT_TRUE(driver.waitForScreen("MainMenu", seconds(120)));
        ASSERT_TRUE(driver.click(await(driver, "button", "play")));
        ASSERT_TRUE(driver.waitForScreen("PlayMenu"));
        await(driver, "widget", "episodes");
        if (const std::optional<ShownWidget> more = driver.state().find("button", "tab_more"))
            ASSERT_TRUE(driver.click(*more));
        const ShownWidget tile = await(driver, "widget", "matchtrix");
        ASSERT_GT(tile.rect.width, 0.0f);
        std::optional<ShownWidget> play;
        for (const ShownWidget& b : driver.state().all("button"))
            if (b.name == "play" && tile.rect.inside(b.centreX(), b.centreY())) play = b;
        ASSERT_TRUE(play.has_value()) << "the tile has no play button";
        ASSERT_NO_FATAL_FAILURE(shot(driver, tag + "_1_more"));
        ASSERT_TRUE(driver.click(*play));
        ASSERT_TRUE(driver.waitForScreen("matchtrix"));
    }
    // The falling element once it has entered the board (near the top).
    ShownWidget awaitFalling(ProgramDriver& driver) {
        ShownScreen shown;
        const bool there = driver.waitForState(
            [](const ShownScreen& s) { return stateOf(s).game == 0 && s.find("trixfalling", "-").has_value(); },
            seconds(60), &shown);
        EXPECT_TRUE(there) << "no falling element on \"" << shown.screen << "\"";
        return there ? *shown.find("trixfalling", "-") : ShownWidget{};
    }
    // Three long strokes down from the falling element: a drop.
    void drop(ProgramDriver& driver, const ShownWidget& falling) {
        ASSERT_TRUE(driver.drag(falling.centreX(), falling.centreY(), falling.centreX(), falling.centreY() + 360.0f, 3));
    }
};

// An almost full board of "Void" (it reacts with nothing): only the spawn cell's column has room
// for one more element.
std::string almostFullState() {
    std::string contents;
    std::string flags;
    for (int i = 0; i < 42; ++i) {
        if (i > 0) {
            contents += '`';
            flags += '`';
        }
        if (i != 3) contents += "Void";
    }
    return "contents = " + contents + ";flags = " + flags +
           ";foundElts = Air`Earth`Fire`Void`Water;gridHeight = 7;gridWidth = 6;level = 1;"
           "openAtLevelStart = Air`Earth`Fire`Water;playedTime = 0;score = 470;scoresAtLevelStart = 120;"
           "survivalMode = 0;swapElement = ;tutorial = startup;version = 1.6;";
}

TEST_P(FallingGameProgram, APlayerSteersDropsSwapsAndFindsTheBoardAgain) {
    const Shape shape = GetParam();
    std::string profileFolder;
    {
        ProgramDriver driver(scratch, shape.window);
        driver.setDesign(shape.width, shape.height);
        ASSERT_GT(driver.program().pid, 0);
        ASSERT_TRUE(driver.focus());
        ASSERT_EQ(driver.nameThePlayer("Ida"), "");
        profileFolder = driver.userFolder("Ida").string();
        ASSERT_NO_FATAL_FAILURE(enterTheGame(driver, "a"));

        // The help frames show over a paused board; a click inside the board goes to the next.
        ShownScreen shown;
        ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return stateOf(s).helping == 1; }, seconds(60), &shown))
            << "no help frame";
        const ShownWidget board = await(driver, "widget", "board");
        ASSERT_NO_FATAL_FAILURE(shot(driver, "a_2_help"));
        for (int frame = 0; frame < 3; ++frame) {
            ASSERT_TRUE(driver.waitForState([&](const ShownScreen& s) { return stateOf(s).frame == frame; }, seconds(30)));
            if (frame > 0) ASSERT_NO_FATAL_FAILURE(shot(driver, "a_3_help_" + std::to_string(frame + 1)));
            ASSERT_TRUE(driver.click(board.centreX(), board.centreY()));
        }
        ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return stateOf(s).helping == 0; }, seconds(30)));

        // Steered one column sideways.
        ShownWidget falling = awaitFalling(driver);
        ASSERT_FALSE(HasFatalFailure());
        const float pitch = shown.find("trixcell", "0,1")->rect.x - shown.find("trixcell", "0,0")->rect.x;
        ASSERT_GT(pitch, 10.0f);
        const float toward = falling.centreX() < board.centreX() ? pitch : -pitch;
        ASSERT_TRUE(driver.drag(falling.centreX(), falling.centreY(), falling.centreX() + toward, falling.centreY(), 8));
        EXPECT_TRUE(driver.waitForState(
            [&](const ShownScreen& s) {
                const std::optional<ShownWidget> now = s.find("trixfalling", "-");
                return now && std::abs(now->centreX() - (falling.centreX() + toward)) < pitch / 3;
            },
            seconds(20), &shown))
            << "the element did not move one column";
        ASSERT_NO_FATAL_FAILURE(shot(driver, "a_4_steered"));

        // Dropped, again and again, until a landing reacts and the score grows.
        int score = counter(driver.state(), "score_value");
        for (int attempt = 0; attempt < 30 && counter(driver.state(), "score_value") <= std::max(score, 0); ++attempt) {
            falling = awaitFalling(driver);
            ASSERT_FALSE(HasFatalFailure());
            const int before = filled(cellsOf(driver.state()));
            ASSERT_NO_FATAL_FAILURE(drop(driver, falling));
            // Landed: the board changed (one more element, or a reaction's results).
            ASSERT_TRUE(driver.waitForState(
                [&](const ShownScreen& s) {
                    return filled(cellsOf(s)) != before || counter(s, "score_value") > std::max(score, 0);
                },
                seconds(30), &shown))
                << "the dropped element did not land";
        }
        EXPECT_TRUE(driver.waitForState([&](const ShownScreen& s) { return counter(s, "score_value") > 0; },
                                        seconds(10), &shown))
            << "no landing reacted; score " << counter(shown, "score_value");
        ASSERT_NO_FATAL_FAILURE(shot(driver, "a_5_reacted"));

        // "Swap": the falling element becomes the one the next slot shows.
        falling = awaitFalling(driver);
        ASSERT_FALSE(HasFatalFailure());
        shown = driver.state();
        const std::string next = slotElement(shown, "slot_2");
        const std::string was = shown.find("trixfalling", "-")->what;
        ASSERT_FALSE(next.empty()) << "the next slot shows nothing";
        ASSERT_TRUE(driver.click(await(driver, "button", "swap")));
        EXPECT_TRUE(driver.waitForState(
            [&](const ShownScreen& s) {
                const std::optional<ShownWidget> now = s.find("trixfalling", "-");
                return now && now->what == next && slotElement(s, "slot_2") == was;
            },
            seconds(20), &shown))
            << "after the swap the element is " << (shown.find("trixfalling", "-") ? shown.find("trixfalling", "-")->what : "-")
            << ", the next slot shows " << slotElement(shown, "slot_2") << " (was " << was << " before " << next << ")";
        ASSERT_NO_FATAL_FAILURE(shot(driver, "a_6_swapped"));

        // Leaving and coming back: the same board.
        ASSERT_TRUE(driver.waitForState(
            [](const ShownScreen& s) {
                bool moving = false;
                cellsOf(s, &moving);
                return !moving && stateOf(s).game == 0;
            },
            seconds(30), &shown));
        const Cells kept = cellsOf(shown);
        const int keptScore = counter(shown, "score_value");
        ASSERT_TRUE(driver.click(await(driver, "button", "back")));
        ASSERT_TRUE(driver.waitForScreen("PlayMenu"));
        const ShownWidget tile = await(driver, "widget", "matchtrix");
        std::optional<ShownWidget> play;
        for (const ShownWidget& b : driver.state().all("button"))
            if (b.name == "play" && tile.rect.inside(b.centreX(), b.centreY())) play = b;
        ASSERT_TRUE(play.has_value());
        ASSERT_TRUE(driver.click(*play));
        ASSERT_TRUE(driver.waitForScreen("matchtrix"));
        ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return filled(cellsOf(s)) > 0; }, seconds(30), &shown));
        EXPECT_EQ(cellsOf(shown), kept);
        EXPECT_TRUE(driver.waitForState([&](const ShownScreen& s) { return counter(s, "score_value") == keptScore; },
                                        seconds(30), &shown));
        ASSERT_NO_FATAL_FAILURE(shot(driver, "a_7_again"));
        ASSERT_TRUE(driver.click(await(driver, "button", "back")));
        ASSERT_TRUE(driver.waitForScreen("PlayMenu"));
        ASSERT_NO_FATAL_FAILURE(closeProgramWindow(display, driver));
    }
    if (!shape.ending) return;

    // The saved game replaced by an almost full board, as the device keeps it.
    LinuxDevice device;
    const std::string save = (fs::path(profileFolder) / "matchtrix_save.xml").string();
    std::string text;
    ASSERT_TRUE(device.loadFile(save, text)) << save;
    TiXmlDocument document;
    document.Parse(text.c_str());
    ASSERT_NE(document.RootElement(), nullptr);
    TiXmlElement* properties = document.RootElement()->FirstChildElement("Properties");
    ASSERT_NE(properties, nullptr);
    bool replaced = false;
    for (TiXmlElement* p = properties->FirstChildElement("Property"); p != nullptr; p = p->NextSiblingElement("Property")) {
        if (p->Attribute("key") == nullptr || std::string(p->Attribute("key")) != "userData") continue;
        p->Clear();
        p->LinkEndChild(new TiXmlText(almostFullState()));
        replaced = true;
    }
    ASSERT_TRUE(replaced) << "no userData in the save";
    TiXmlPrinter printer;
    document.Accept(&printer);
    ASSERT_TRUE(device.saveFile(save, printer.CStr()));

    ProgramDriver driver(scratch, shape.window);
    driver.setDesign(shape.width, shape.height);
    ASSERT_GT(driver.program().pid, 0);
    ASSERT_NO_FATAL_FAILURE(enterTheGame(driver, "b"));
    const ShownWidget falling = awaitFalling(driver);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(shot(driver, "b_2_full"));
    ASSERT_NO_FATAL_FAILURE(drop(driver, falling));
    ShownScreen shown;
    ASSERT_TRUE(driver.waitForState(
        [](const ShownScreen& s) { return stateOf(s).box == 2 && ProgramDriver::showsDialog(s, "MessageBox"); },
        seconds(60), &shown))
        << "no end box";
    EXPECT_TRUE(driver.waitForState(
        [](const ShownScreen& s) {
            const std::optional<ShownWidget> message = s.find("label", "message");
            return message && message->what.find("470") != std::string::npos;
        },
        seconds(30), &shown))
        << "the end box does not show the score";
    ASSERT_NO_FATAL_FAILURE(shot(driver, "b_3_end"));
    ASSERT_TRUE(driver.click(await(driver, "button", "middle")));
    // The level starts again with the score it began with, on an empty board.
    EXPECT_TRUE(driver.waitForState(
        [](const ShownScreen& s) {
            return stateOf(s).game == 0 && stateOf(s).box == 0 && counter(s, "score_value") == 120 &&
                   s.find("trixfalling", "-").has_value();
        },
        seconds(30), &shown))
        << "score " << counter(shown, "score_value");
    EXPECT_LE(filled(cellsOf(shown)), 1);
    ASSERT_NO_FATAL_FAILURE(shot(driver, "b_4_again"));
    ASSERT_NO_FATAL_FAILURE(closeProgramWindow(display, driver));
}

INSTANTIATE_TEST_SUITE_P(Shapes, FallingGameProgram,
                         ::testing::Values(Shape{"1366x768", 1366, 768, true}, Shape{"1024x768", 1024, 768, false},
                                           Shape{"576x768", 768, 1024, false}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return shapeNameWithBy(info.param.window); });

}  // namespace
