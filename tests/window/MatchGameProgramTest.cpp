// The match game as a player gets it: the real program with a fresh per-user folder, driven through
// real X11 input. From the main menu through the play menu's "more" page to the match game's tile;
// on the board a reacting pair is dragged together (the score and the count of opened elements
// grow), a pair that does not react bounces back, the hint button shows a reacting pair; the board
// and the score are the same after leaving and coming back, and after a restart. In every window
// shape. The screenshots of the steps stay in program-shots/<test>/<shape> beside the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/GamePackageList.h"
#include "platform/FileAccess.h"

// X11 last: its macros clash with names above.
#include <FreeImage.h>
#include <X11/Xlib.h>

#include "ProgramDriver.h"
#include "ClosingProgram.h"
#include "X11TestSupport.h"

namespace fs = std::filesystem;

namespace {

using std::chrono::seconds;

struct BoardCell {
    std::string element;
    bool moving = false;
    ShownWidget where;
};
using Board = std::map<std::pair<int, int>, BoardCell>;

// The board's cells as the screen description gives them ("cell <x>,<y> <rect> <element> [moving]").
Board boardOf(const ShownScreen& s) {
    Board board;
    for (const ShownWidget& w : s.all("cell")) {
        const size_t comma = w.name.find(',');
        if (comma == std::string::npos) continue;
        BoardCell cell;
        cell.where = w;
        const size_t space = w.what.find(' ');
        cell.element = w.what.substr(0, space);
        cell.moving = space != std::string::npos && w.what.substr(space + 1) == "moving";
        board[{std::atoi(w.name.c_str()), std::atoi(w.name.c_str() + comma + 1)}] = cell;
    }
    return board;
}

// Every cell holds an element; at most the two of a hint are in motion.
bool atRest(const Board& board) {
    if (board.size() != 42) return false;
    int moving = 0;
    for (const auto& [at, cell] : board) {
        if (cell.element == "-") return false;
        moving += cell.moving ? 1 : 0;
    }
    return moving <= 2;
}

std::map<std::pair<int, int>, std::string> elementsOf(const Board& board) {
    std::map<std::pair<int, int>, std::string> out;
    for (const auto& [at, cell] : board) out[at] = cell.element;
    return out;
}

// The number a head-up counter shows; -1 for none.
int counter(const ShownScreen& s, const std::string& name) {
    const std::optional<ShownWidget> label = s.find("label", name);
    if (!label || label->what.empty()) return -1;
    return std::atoi(label->what.c_str());
}

// A pixel of a shot at window point (x, y); none outside it or without the file.
std::optional<RGBQUAD> pixelAt(const fs::path& file, float x, float y) {
    FIBITMAP* image = FreeImage_Load(FIF_PNG, file.c_str(), PNG_DEFAULT);
    if (image == nullptr) return std::nullopt;
    std::optional<RGBQUAD> pixel;
    const long px = static_cast<long>(x);
    const long py = static_cast<long>(y);
    const long width = FreeImage_GetWidth(image);
    const long height = FreeImage_GetHeight(image);
    RGBQUAD p{};
    if (px >= 0 && py >= 0 && px < width && py < height &&
        FreeImage_GetPixelColor(image, static_cast<unsigned>(px), static_cast<unsigned>(height - 1 - py), &p))
        pixel = p;
    FreeImage_Unload(image);
    return pixel;
}

// The contrast ratio of two colours (1 to 21), from their relative luminances.
double contrast(const RGBQUAD& a, const RGBQUAD& b) {
    const auto luminance = [](const RGBQUAD& c) {
        const auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.rgbRed) + 0.7152 * channel(c.rgbGreen) + 0.0722 * channel(c.rgbBlue);
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Shape {
    const char* window;
    float width;
    float height;
    bool restart;
};

class MatchGameProgram : public ::testing::TestWithParam<Shape> {
  protected:
    void SetUp() override {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::string tag = GetParam().window;
        scratch = fs::temp_directory_path() / ("zentri-match-" + std::to_string(getpid()) + "-" + tag);
        fs::remove_all(scratch);
        shots = fs::current_path() / "program-shots" / "MatchGameProgram" / tag;
        fs::remove_all(shots);
        fs::create_directories(shots);
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        list.load("zentri_alto.xml");
        const LogicEpisode* episode = list.findEpisode("bejoined");
        ASSERT_NE(episode, nullptr);
        for (const LogicReactionInfo& reaction : episode->reactions) {
            const auto& names = reaction.sources.names;
            ASSERT_EQ(names.size(), 2u);
            reacting[{*names.begin(), *names.rbegin()}] =
                std::vector<std::string>(reaction.results.names.begin(), reaction.results.names.end());
        }
        // A new board opens the start elements and what they make with each other.
        opened = {"Fire", "Water", "Earth", "Air"};
        for (const auto& [pair, results] : reacting)
            if (opened.count(pair.first) && opened.count(pair.second)) known.insert(results.begin(), results.end());
        opened.insert(known.begin(), known.end());
    }
    void TearDown() override {
        if (display != nullptr) XCloseDisplay(display);
        fs::remove_all(scratch);
    }

    const std::vector<std::string>* resultsOf(const std::string& a, const std::string& b) const {
        const auto found = reacting.find({std::min(a, b), std::max(a, b)});
        return found == reacting.end() ? nullptr : &found->second;
    }
    bool reacts(const std::string& a, const std::string& b) const { return resultsOf(a, b) != nullptr; }
    // Whether the pair makes an element that no reaction made so far has made.
    bool makesNew(const BoardCell& a, const BoardCell& b) const {
        const std::vector<std::string>* results = resultsOf(a.element, b.element);
        if (results == nullptr) return false;
        for (const std::string& r : *results)
            if (opened.count(r) == 0) return true;
        return false;
    }
    // The first pair of neighbours whose elements react (or, with want false, do not); with fresh,
    // one that makes a new element when there is one.
    std::optional<std::pair<BoardCell, BoardCell>> findPair(const Board& board, bool want, bool still = true,
                                                            bool fresh = false) const {
        if (fresh) {
            for (const auto& [at, cell] : board) {
                for (const std::pair<int, int>& next : {std::pair{at.first + 1, at.second}, std::pair{at.first, at.second + 1}}) {
                    const auto other = board.find(next);
                    if (other == board.end() || cell.moving || other->second.moving) continue;
                    if (makesNew(cell, other->second)) return std::pair{cell, other->second};
                }
            }
        }
        for (const auto& [at, cell] : board) {
            for (const std::pair<int, int>& next : {std::pair{at.first + 1, at.second}, std::pair{at.first, at.second + 1}}) {
                const auto other = board.find(next);
                if (other == board.end()) continue;
                if (still && (cell.moving || other->second.moving)) continue;
                if (reacts(cell.element, other->second.element) == want) return std::pair{cell, other->second};
            }
        }
        return std::nullopt;
    }

    // A widget the screen shows, once it is there and has stopped moving.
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
    // The board once it has come to rest; fails the test when it does not.
    Board awaitBoard(ProgramDriver& driver) {
        ShownScreen shown;
        const bool rested = driver.waitForState(
            [](const ShownScreen& s) { return s.screen == "bejoined" && atRest(boardOf(s)); }, seconds(90), &shown);
        EXPECT_TRUE(rested) << "the board did not come to rest on \"" << shown.screen << "\" ("
                            << boardOf(shown).size() << " cells)";
        return boardOf(shown);
    }
    // A short drag from a's cell a third of the way towards b's, released at once.
    void swipe(const ProgramDriver& driver, const BoardCell& a, const BoardCell& b) {
        const float x0 = a.where.centreX();
        const float y0 = a.where.centreY();
        const float x1 = x0 + (b.where.centreX() - x0) * 0.35f;
        const float y1 = y0 + (b.where.centreY() - y0) * 0.35f;
        ASSERT_TRUE(driver.drag(x0, y0, x1, y1, 3));
    }
    void shot(const ProgramDriver& driver, const std::string& name) {
        ASSERT_TRUE(driver.shot(shots / (name + ".png"))) << name;
    }

    // Main menu, play, "more", the match game's tile: the board at rest.
    void enterTheGame(ProgramDriver& driver, const std::string& tag) {
        ASSERT_TRUE(driver.focus());
        ASSERT_TRUE(driver.waitForScreen("MainMenu", seconds(120)));
        ASSERT_TRUE(driver.click(await(driver, "button", "play")));
        ASSERT_TRUE(driver.waitForScreen("PlayMenu"));
        // The landscape menus show the other games on a page of their own; the portrait one below.
        await(driver, "widget", "episodes");
        if (const std::optional<ShownWidget> more = driver.state().find("button", "tab_more"))
            ASSERT_TRUE(driver.click(*more));
        const ShownWidget tile = await(driver, "widget", "bejoined");
        ASSERT_GT(tile.rect.width, 0.0f);
        std::optional<ShownWidget> play;
        for (const ShownWidget& b : driver.state().all("button"))
            if (b.name == "play" && tile.rect.inside(b.centreX(), b.centreY())) play = b;
        ASSERT_TRUE(play.has_value()) << "the tile has no play button";
        ASSERT_NO_FATAL_FAILURE(shot(driver, tag + "_1_more"));
        ASSERT_TRUE(driver.click(*play));
        ASSERT_TRUE(driver.waitForScreen("bejoined"));
    }
    void closeAndWait(ProgramDriver& driver) {
        closeProgramWindow(display, driver);
    }

    fs::path scratch;
    fs::path shots;
    Display* display = nullptr;
    GamePackageList list{[](const std::string& path, std::string& text) {
        return fileaccess::readWhole(std::string(ZENTRI_DATA_DIR) + "/" + path, text);
    }};
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> reacting;
    std::set<std::string> known;
    // The elements the board has opened, as far as the test knows.
    std::set<std::string> opened;
    // What the reactions of this visit made.
    std::set<std::string> madeHere;
};

TEST_P(MatchGameProgram, APlayerMatchesGetsAHintAndFindsTheBoardAgain) {
    const Shape shape = GetParam();
    std::map<std::pair<int, int>, std::string> kept;
    int keptScore = -1;
    {
        ProgramDriver driver(scratch, shape.window);
        driver.setDesign(shape.width, shape.height);
        ASSERT_GT(driver.program().pid, 0);
        ASSERT_TRUE(driver.focus());
        ASSERT_EQ(driver.nameThePlayer("Mia"), "");
        ASSERT_NO_FATAL_FAILURE(enterTheGame(driver, "a"));
        Board board = awaitBoard(driver);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NO_FATAL_FAILURE(shot(driver, "a_2_board"));

        // Reacting pairs: the score grows each time, and a new element is opened (a pair of start
        // elements makes what the board opened at its start: a few swaps may be needed).
        ShownScreen shown = driver.state();
        const int opened0 = counter(shown, "opened_value");
        int score = counter(shown, "score_value");
        for (int attempt = 0; attempt < 10 && counter(driver.state(), "opened_value") <= opened0; ++attempt) {
            const auto match = findPair(board, true, true, true);
            ASSERT_TRUE(match.has_value()) << "no reacting neighbours on the board";
            ASSERT_NO_FATAL_FAILURE(swipe(driver, match->first, match->second));
            ASSERT_TRUE(driver.waitForState([&](const ShownScreen& s) { return counter(s, "score_value") > score; },
                                            seconds(60), &shown))
                << "score " << counter(shown, "score_value") << " (was " << score << ") after "
                << match->first.element << " + " << match->second.element;
            for (const std::string& r : *resultsOf(match->first.element, match->second.element)) {
                opened.insert(r);
                madeHere.insert(r);
            }
            board = awaitBoard(driver);
            ASSERT_FALSE(HasFatalFailure());
            score = counter(driver.state(), "score_value");
        }
        EXPECT_GT(counter(driver.state(), "opened_value"), opened0) << "no new element opened";
        ASSERT_NO_FATAL_FAILURE(shot(driver, "a_3_matched"));

        // A pair that does not react swaps and comes back.
        const auto refused = findPair(board, false);
        ASSERT_TRUE(refused.has_value()) << "every pair of neighbours reacts";
        const long before = driver.state().updates();
        ASSERT_NO_FATAL_FAILURE(swipe(driver, refused->first, refused->second));
        bool seenMoving = false;
        const auto key = [](const BoardCell& c) {
            const size_t comma = c.where.name.find(',');
            return std::pair{std::atoi(c.where.name.c_str()), std::atoi(c.where.name.c_str() + comma + 1)};
        };
        EXPECT_TRUE(driver.waitForState(
            [&](const ShownScreen& s) {
                const Board now = boardOf(s);
                const auto a = now.find(key(refused->first));
                if (a == now.end()) return false;
                seenMoving = seenMoving || a->second.moving;
                // Long enough after the release for the bounce to have run, and at rest again.
                return s.updates() > before + 60 && atRest(now) && !a->second.moving;
            },
            seconds(60), &shown));
        const Board bounced = boardOf(shown);
        EXPECT_EQ(bounced.at(key(refused->first)).element, refused->first.element);
        EXPECT_EQ(bounced.at(key(refused->second)).element, refused->second.element);
        EXPECT_EQ(counter(shown, "opened_value"), counter(driver.state(), "opened_value"));
        ASSERT_NO_FATAL_FAILURE(shot(driver, "a_4_bounced"));

        // The tool bar is back once the help steps are done; its hint button shows a reacting pair.
        ASSERT_TRUE(driver.click(await(driver, "button", "hint")));
        EXPECT_TRUE(driver.waitForState(
            [&](const ShownScreen& s) {
                Board moving;
                for (const auto& [at, cell] : boardOf(s))
                    if (cell.moving) moving[at] = cell;
                const auto pair = findPair(moving, true, false);
                return moving.size() == 2 && pair.has_value();
            },
            seconds(30), &shown))
            << "no hint on the board";
        ASSERT_NO_FATAL_FAILURE(shot(driver, "a_5_hint"));

        // The tool bar's log shows this visit's reactions over the board; help shows the help text.
        ASSERT_TRUE(driver.click(await(driver, "button", "log")));
        EXPECT_TRUE(driver.waitForState(
            [&](const ShownScreen& s) {
                const std::optional<ShownWidget> view = s.find("widget", "log_view");
                if (!view) return false;
                for (const ShownWidget& e : s.all("element"))
                    if (view->rect.inside(e.centreX(), e.centreY()) && madeHere.count(e.what) != 0) return true;
                return false;
            },
            seconds(30), &shown))
            << "the log shows none of this visit's results: " << [&] {
                   std::string seen;
                   for (const ShownWidget& e : shown.all("element")) seen += e.what + " ";
                   std::string made;
                   for (const std::string& m : madeHere) made += m + " ";
                   const std::optional<ShownWidget> view = shown.find("widget", "log_view");
                   return "shown " + seen + "; made " + made + (view ? "; view shown" : "; no view");
               }();
        ASSERT_NO_FATAL_FAILURE(shot(driver, "a_5b_log"));
        ASSERT_TRUE(driver.click(await(driver, "button", "help")));
        EXPECT_TRUE(driver.waitForState([](const ShownScreen& s) { return !s.find("widget", "log_view"); },
                                        seconds(30), &shown))
            << "the log stays over the help";
        // The help stands on a light plate, each of its lines below the one before.
        std::optional<ShownWidget> plate;
        std::vector<ShownWidget> lines;
        EXPECT_TRUE(driver.waitForState(
            [&](const ShownScreen& s) {
                plate = s.find("helpplate", "help");
                lines = s.all("helpline");
                return plate.has_value() && lines.size() >= 2;
            },
            seconds(30), &shown))
            << "the help is not drawn on its plate: " << lines.size() << " lines";
        ASSERT_NO_FATAL_FAILURE(shot(driver, "a_5c_help"));
        for (size_t i = 1; i < lines.size(); ++i) {
            const ofRectangle& above = lines[i - 1].rect;
            EXPECT_GE(lines[i].rect.y, above.y + above.height - 0.5f) << "line " << i << " overlaps the one above";
        }
        if (plate && !lines.empty()) {
            for (size_t i = 0; i < lines.size(); ++i) {
                const ofRectangle& r = lines[i].rect;
                EXPECT_TRUE(plate->rect.inside(r.x, r.y) && plate->rect.inside(r.x + r.width, r.y + r.height))
                    << "line " << i << " leaves the plate";
            }
            // The plate as drawn, between its top and the first line, against the text's colour.
            const float x = plate->centreX();
            const float y = (plate->rect.y + lines.front().rect.y) / 2.0f;
            const std::optional<RGBQUAD> seen = pixelAt(shots / "a_5c_help.png", driver.windowX(x), driver.windowY(y));
            ASSERT_TRUE(seen.has_value());
            EXPECT_GE(contrast(*seen, {25, 38, 48, 0}), 4.5)
                << "plate " << int(seen->rgbRed) << "," << int(seen->rgbGreen) << "," << int(seen->rgbBlue);
        }
        ASSERT_TRUE(driver.click(await(driver, "button", "back")));

        // The shortcut that clears the board: its message stands inside the board.
        board = awaitBoard(driver);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(driver.key("z"));
        std::optional<ShownWidget> message;
        EXPECT_TRUE(driver.waitForState(
            [&](const ShownScreen& s) {
                message = s.find("boardtext", "noreactions");
                return message.has_value();
            },
            seconds(30), &shown))
            << "no message over the cleared board";
        ASSERT_NO_FATAL_FAILURE(shot(driver, "a_5d_no_reactions"));
        if (message) {
            float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
            for (const auto& [at, cell] : board) {
                left = std::min(left, cell.where.rect.x);
                top = std::min(top, cell.where.rect.y);
                right = std::max(right, cell.where.rect.x + cell.where.rect.width);
                bottom = std::max(bottom, cell.where.rect.y + cell.where.rect.height);
            }
            const ofRectangle& m = message->rect;
            EXPECT_GT(m.width, 0.0f);
            EXPECT_GE(m.x, left);
            EXPECT_GE(m.y, top);
            EXPECT_LE(m.x + m.width, right);
            EXPECT_LE(m.y + m.height, bottom);
        }

        // Leaving and coming back: the same board and score.
        board = awaitBoard(driver);
        kept = elementsOf(board);
        keptScore = counter(driver.state(), "score_value");
        ASSERT_GT(keptScore, 0);
        ASSERT_TRUE(driver.click(await(driver, "button", "leave")));
        ASSERT_TRUE(driver.waitForScreen("PlayMenu"));
        ASSERT_NO_FATAL_FAILURE(shot(driver, "a_6_left"));
        const ShownWidget tile = await(driver, "widget", "bejoined");
        std::optional<ShownWidget> play;
        for (const ShownWidget& b : driver.state().all("button"))
            if (b.name == "play" && tile.rect.inside(b.centreX(), b.centreY())) play = b;
        ASSERT_TRUE(play.has_value());
        ASSERT_TRUE(driver.click(*play));
        ASSERT_TRUE(driver.waitForScreen("bejoined"));
        board = awaitBoard(driver);
        EXPECT_EQ(elementsOf(board), kept);
        EXPECT_TRUE(driver.waitForState([&](const ShownScreen& s) { return counter(s, "score_value") == keptScore; },
                                        seconds(30), &shown))
            << "score " << counter(shown, "score_value") << ", kept " << keptScore;
        ASSERT_NO_FATAL_FAILURE(shot(driver, "a_7_again"));
        if (!shape.restart) return;
        ASSERT_TRUE(driver.click(await(driver, "button", "leave")));
        ASSERT_TRUE(driver.waitForScreen("PlayMenu"));
        ASSERT_NO_FATAL_FAILURE(closeAndWait(driver));
    }
    ProgramDriver driver(scratch, shape.window);
    driver.setDesign(shape.width, shape.height);
    ASSERT_GT(driver.program().pid, 0);
    ASSERT_NO_FATAL_FAILURE(enterTheGame(driver, "b"));
    const Board board = awaitBoard(driver);
    EXPECT_EQ(elementsOf(board), kept);
    ShownScreen shown;
    EXPECT_TRUE(driver.waitForState([&](const ShownScreen& s) { return counter(s, "score_value") == keptScore; },
                                    seconds(30), &shown))
        << "score " << counter(shown, "score_value") << ", kept " << keptScore;
    ASSERT_NO_FATAL_FAILURE(shot(driver, "b_2_after_restart"));
    ASSERT_NO_FATAL_FAILURE(closeAndWait(driver));
}

INSTANTIATE_TEST_SUITE_P(Shapes, MatchGameProgram,
                         ::testing::Values(Shape{"1366x768", 1366, 768, true}, Shape{"1024x768", 1024, 768, false},
                                           Shape{"576x768", 768, 1024, true}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::string(info.param.window).replace(std::string(info.param.window).find('x'), 1, "by");
                         });

}  // namespace
