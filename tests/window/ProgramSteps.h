// Steps the program tests share: the folders and the display a test keeps, widgets awaited until
// they stand still, the way from the menus into the main game, a reaction and the way back from its
// results, the window restored after the game stepped aside, and the recording opener of links.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ProgramDriver.h"
#include "X11TestSupport.h"

// The running test's name without the index of its parameter.
inline std::string testNameWithoutIndex() {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    return test.substr(0, test.find('/'));
}

// A folder emptied of what an earlier run left.
inline std::filesystem::path freshFolder(const std::filesystem::path& folder) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// A program test's scratch folder (removed afterwards), its kept shots below program-shots/ beside
// the test, and its connection to the display.
template <typename Base>
class ProgramFixture : public Base {
  protected:
    // The scratch folder is zentri-<area>-<pid>[-<tag>] in the temporary folder, the shots go to
    // program-shots/<shotsBelow>; both start empty.
    void prepare(const std::string& area, const std::string& tag, const std::filesystem::path& shotsBelow) {
        const std::string name = "zentri-" + area + "-" + std::to_string(getpid()) + (tag.empty() ? "" : "-" + tag);
        scratch = freshFolder(std::filesystem::temp_directory_path() / name);
        shots = freshFolder(std::filesystem::current_path() / "program-shots" / shotsBelow);
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
    }
    void TearDown() override {
        if (display != nullptr) XCloseDisplay(display);
        std::filesystem::remove_all(scratch);
    }

    std::filesystem::path scratch;
    std::filesystem::path shots;
    Display* display = nullptr;
};

// The name of a shape's instance: "1366by768" for "1366x768".
inline std::string shapeNameWithBy(std::string window) {
    return window.replace(window.find('x'), 1, "by");
}

// The name of a shape's instance: the prefix, then "1366_768" for "1366x768".
inline std::string shapeNameWithUnderscore(std::string shape, const std::string& prefix = "Shape_") {
    for (char& c : shape)
        if (c == 'x') c = '_';
    return prefix + shape;
}

// The number after "key=" in text; -1 without one.
inline long numberAfter(const std::string& text, const std::string& key) {
    const size_t at = text.find(" " + key + "=");
    if (at == std::string::npos && text.rfind(key + "=", 0) != 0) return -1;
    return std::atol(text.c_str() + (at == std::string::npos ? 0 : at + 1) + key.size() + 1);
}

// Whether the description shows nothing on its way: no screen switch running or asked, no dialog
// coming or going.
inline bool nothingOnTheWay(const ShownScreen& s) {
    const std::string navigation = s.note("navigation");
    const std::string queue = s.note("queue");
    return !s.screen.empty() && s.screen != "(splash)" && numberAfter(navigation, "state") == 0 &&
           numberAfter(navigation, "pending") == 0 && numberAfter(navigation, "animating") == 0 &&
           numberAfter(queue, "state") == 0 && queue.find("animating=1") == std::string::npos;
}

// What of a description a step waits to stand still: the widgets a test finds, taps and shows by
// their kind, name and what they show, and the places of those it taps; the queue of dialogs (with
// a dialog's running animation), the navigation and whether input is taken. Screens keep endless
// motions going (a frame animation's nodes, a turning light, a turning planet, a chosen element's
// wobble): plain widgets, the planet's turn, the places of texts and the turn of an element are left
// out.
inline std::vector<std::string> shownDifferences(const ShownScreen& a, const ShownScreen& b) {
    std::vector<std::string> differ;
    if (a.screen != b.screen) differ.push_back("screen " + a.screen + " / " + b.screen);
    const auto lines = [](const ShownScreen& s) {
        std::vector<std::string> out;
        for (const ShownWidget& w : s.widgets) {
            if (w.kind == "widget") continue;
            std::ostringstream line;
            line << w.kind << " " << w.name;
            if (w.kind != "planet") line << " " << w.what;
            // A chosen element wobbles about its centre for as long as it is chosen, and the bounds
            // of the turned picture change with it: an element stands still where its centre does.
            if (w.kind == "element")
                line << " " << std::lround(w.centreX()) << " " << std::lround(w.centreY());
            else if (w.kind == "group" || w.kind == "button" || w.kind == "dialog")
                line << " " << w.rect.x << " " << w.rect.y << " " << w.rect.width << " " << w.rect.height;
            out.push_back(line.str());
        }
        return out;
    };
    const std::vector<std::string> left = lines(a);
    const std::vector<std::string> right = lines(b);
    for (size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
        const std::string l = i < left.size() ? left[i] : "-";
        const std::string r = i < right.size() ? right[i] : "-";
        if (l != r) differ.push_back(l + " / " + r);
    }
    for (const char* note : {"queue", "navigation", "input"})
        if (a.note(note) != b.note(note)) differ.push_back(std::string(note) + " " + a.note(note) + " / " + b.note(note));
    return differ;
}

// The pictures of a step are taken once the screen stands still: nothing on its way, input taken,
// and the same description (as shownDifferences compares them) over two written at different
// frames. A loaded machine writes one every few seconds, so the same file read twice proves
// nothing. A failure names what still changed.
inline void settle(const ProgramDriver& driver, std::chrono::seconds limit = std::chrono::seconds(60)) {
    std::optional<ShownScreen> last;
    std::vector<std::string> changing;
    ShownScreen shown;
    const bool still = driver.waitForState(
        [&](const ShownScreen& s) {
            if (s.updates() < 0 || (last && s.updates() == last->updates())) return false;
            if (!nothingOnTheWay(s) || s.note("input") != "takes=1") {
                last.reset();
                changing = {"on its way: navigation " + s.note("navigation") + ", queue " + s.note("queue") +
                            ", input " + s.note("input")};
                return false;
            }
            if (last) changing = shownDifferences(*last, s);
            const bool same = last && changing.empty();
            last = s;
            return same;
        },
        limit, &shown);
    std::string what;
    for (size_t i = 0; i < changing.size() && i < 8; ++i) what += "\n  " + changing[i];
    EXPECT_TRUE(still) << "the screen \"" << shown.screen << "\" did not stand still:" << what;
}

// The widget find picks once it stands in one place over two descriptions written at different
// frames (its width too, when sized): the screen has come in. A loaded machine writes one every few
// seconds, so the same file read twice proves nothing. Nothing when it did not within the limit;
// shown gets the last description read.
template <typename Find>
std::optional<ShownWidget> stillWidget(const ProgramDriver& driver, Find find, bool sized, std::chrono::seconds limit,
                                       ShownScreen* shown = nullptr) {
    std::optional<ShownWidget> last;
    long lastUpdates = -1;
    const bool met = driver.waitForState(
        [&](const ShownScreen& s) {
            if (s.updates() >= 0 && s.updates() == lastUpdates) return false;
            const std::optional<ShownWidget> now = find(s);
            const bool still = now && last && now->rect.x == last->rect.x && now->rect.y == last->rect.y &&
                               (!sized || now->rect.width == last->rect.width);
            last = now;
            lastUpdates = s.updates();
            if (!still) std::this_thread::sleep_for(std::chrono::milliseconds(200));
            return still;
        },
        limit, shown);
    if (!met) return std::nullopt;
    return last;
}

// The widget of that kind and name (with byWhat: of that element, group or text) once it stands
// still, its width too; a failure names it and the screen. A widget of no size (a click on it
// fails) when it did not come.
inline ShownWidget awaitWidget(const ProgramDriver& driver, const std::string& kind, const std::string& text,
                               bool byWhat = false, std::chrono::seconds limit = std::chrono::seconds(60)) {
    ShownScreen shown;
    const std::optional<ShownWidget> found =
        stillWidget(driver, [&](const ShownScreen& s) { return s.find(kind, text, byWhat); }, true, limit, &shown);
    EXPECT_TRUE(found.has_value()) << kind << " " << text << " not (still) on \"" << shown.screen << "\"";
    return found.value_or(ShownWidget{});
}

// The widget find picks once it stands in one place; a failure says what. A widget of no size when
// it did not come.
inline ShownWidget awaitFound(const ProgramDriver& driver,
                              const std::function<std::optional<ShownWidget>(const ShownScreen&)>& find,
                              const std::string& what) {
    const std::optional<ShownWidget> found = stillWidget(driver, find, false, std::chrono::seconds(60));
    EXPECT_TRUE(found.has_value()) << what;
    return found.value_or(ShownWidget{});
}

// Waits until the test holds, then for the animations to end, and keeps a picture of the step as
// <name>.png in the folder.
inline void keepStep(const ProgramDriver& driver, const std::filesystem::path& folder, const std::string& name,
                     const std::function<bool(const ShownScreen&)>& test, const std::string& what) {
    ShownScreen shown;
    ASSERT_TRUE(driver.waitForState(test, std::chrono::seconds(90), &shown)) << what << " (screen \"" << shown.screen << "\")";
    settle(driver);
    ASSERT_TRUE(driver.shot(folder / (name + ".png"))) << name;
}

// The play boxes of hidden-object scenes ("HOGPlay", the game's offers of a scene) that stand over
// the screen, closed by their close button as a player closes them, up to five; the banners are no
// boxes. Any other box there fails: the planet's congratulation, for one, belongs on the planet.
// Ends on a settled screen.
inline void closeStandingBoxes(const ProgramDriver& driver) {
    for (int i = 0; i < 5; ++i) {
        settle(driver);
        std::string box;
        for (const ShownWidget& w : driver.state().widgets)
            if (w.kind == "dialog" && w.name != "notification") box = w.name;
        if (box.empty()) return;
        ASSERT_EQ(box, "HOGPlay") << "a box stands over \"" << driver.state().screen << "\"";
        ASSERT_TRUE(driver.click(awaitWidget(driver, "button", "close"))) << box;
        ASSERT_TRUE(driver.waitForState([&box](const ShownScreen& s) { return !ProgramDriver::showsDialog(s, box); },
                                        std::chrono::seconds(30)))
            << box;
    }
    settle(driver);
}

// How a test awaits a button, by its name, before a step clicks it.
using ButtonAwait = std::function<ShownWidget(const std::string&)>;

// Buttons awaited as awaitWidget does.
inline ButtonAwait stillButtons(const ProgramDriver& driver, std::chrono::seconds limit = std::chrono::seconds(60)) {
    return [&driver, limit](const std::string& name) { return awaitWidget(driver, "button", name, false, limit); };
}

// Buttons awaited as awaitFound does.
inline ButtonAwait placedButtons(const ProgramDriver& driver) {
    return [&driver](const std::string& name) {
        return awaitFound(driver, [name](const ShownScreen& s) { return s.find("button", name); }, name);
    };
}

// After an episode's play button: the first start shows its teaser, which atTeaser (when given)
// may look at before the teaser's button goes on; later starts go straight to the game.
inline void pastTheTeaser(const ProgramDriver& driver, const ButtonAwait& button,
                          const std::function<void()>& atTeaser = nullptr) {
    ShownScreen shown;
    ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return s.screen == "Teaser" || s.screen == "Groups"; },
                                    std::chrono::seconds(60), &shown))
        << "the play button led to " << shown.screen;
    if (shown.screen != "Teaser") return;
    if (atTeaser) {
        ASSERT_NO_FATAL_FAILURE(atTeaser());
    }
    ASSERT_TRUE(driver.click(button("continue")));
}

// From the play menu's play button to the main game's groups screen.
inline void playTheMainGame(const ProgramDriver& driver, const ButtonAwait& button,
                            const std::function<void()>& atTeaser = nullptr) {
    ASSERT_TRUE(driver.click(button("play")));
    ASSERT_NO_FATAL_FAILURE(pastTheTeaser(driver, button, atTeaser));
    ASSERT_TRUE(driver.waitForScreen("Groups"));
}

// From the main menu's play button through the play menu to the main game's groups screen.
inline void enterTheMainGame(const ProgramDriver& driver, const ButtonAwait& button,
                             const std::function<void()>& atTeaser = nullptr) {
    ASSERT_TRUE(driver.click(button("play")));
    ASSERT_TRUE(driver.waitForScreen("PlayMenu"));
    ASSERT_NO_FATAL_FAILURE(playTheMainGame(driver, button, atTeaser));
}

// Two elements of the first group put together, tapped one after the other or dragged onto each
// other, and the reaction's result come in; widgets are awaited up to the limit.
inline void combine(const ProgramDriver& driver, const std::string& first, const std::string& second,
                    const std::string& result, bool taps, std::chrono::seconds limit = std::chrono::seconds(60)) {
    ASSERT_TRUE(driver.click(awaitWidget(driver, "group", "Primal", true, limit)));
    const ShownWidget a = awaitWidget(driver, "element", first, true, limit);
    const ShownWidget b = awaitWidget(driver, "element", second, true, limit);
    if (taps) {
        ASSERT_TRUE(driver.click(a));
        settle(driver);
        ASSERT_TRUE(driver.click(b));
    } else {
        ASSERT_TRUE(driver.drag(a.centreX(), a.centreY(), b.centreX(), b.centreY()));
    }
    ASSERT_TRUE(driver.waitForScreen("ReactionResult", std::chrono::seconds(90)))
        << "no reaction of " << first << " and " << second;
    awaitWidget(driver, "element", result, true, limit);
}

// From the planet back to the groups screen. The planet's first way back ever starts the first
// hidden-object game and gives the history of the hidden-object menu: its box is closed (or its
// scene left), and the way goes on back through the menus to the play menu, whose play returns to
// the game. back says whether the groups screen came.
inline void fromThePlanetToTheGroups(const ProgramDriver& driver, const ButtonAwait& button, bool& back) {
    back = false;
    for (int step = 0; step < 8 && !back; ++step) {
        settle(driver);
        const ShownScreen now = driver.state();
        if (now.screen == "Groups") {
            back = true;
            break;
        }
        const long handled = numberAfter(now.note("navigation"), "handled");
        const size_t dialogs = now.all("dialog").size();
        std::string press;
        if (dialogs != 0) {
            for (const char* name : {"close", "right", "middle", "left"})
                if (press.empty() && now.find("button", name)) press = name;
        } else if (now.screen == "PlayMenu") {
            press = "play";
        } else if (now.screen == "Teaser") {
            press = "continue";
        } else {
            for (const char* name : {"back", "back_main", "leave"})
                if (press.empty() && now.find("button", name)) press = name;
        }
        ASSERT_FALSE(press.empty()) << "no way back on \"" << now.screen << "\"";
        ASSERT_TRUE(driver.click(button(press)));
        ShownScreen shown;
        const bool answered = driver.waitForState(
            [&](const ShownScreen& s) {
                return nothingOnTheWay(s) && (numberAfter(s.note("navigation"), "handled") > handled ||
                                              s.all("dialog").size() != dialogs);
            },
            std::chrono::seconds(60), &shown);
        ASSERT_TRUE(answered) << press << " was not answered on \"" << shown.screen << "\": navigation "
                              << shown.note("navigation") << ", input " << shown.note("input");
    }
}

// From a reaction's result back to the groups screen: an element the episode grants at once shows
// its own result next, so up to three screens, and news for the planet leads through it (atPlanet,
// when given, looks at the planet once it stands still, before its way back). back says whether
// the groups screen came. Each press is answered, else the test fails with what was shown: the
// navigation takes a request to its end (a switch), or the result screen, asked for again, shows
// the next result itself (the navigation stays: other elements).
inline void backToTheGroups(const ProgramDriver& driver, const ButtonAwait& button, bool& back,
                            const std::function<void()>& atPlanet) {
    const auto elements = [](const ShownScreen& s) {
        std::vector<std::string> names;
        for (const ShownWidget& w : s.all("element")) names.push_back(w.what);
        return names;
    };
    back = false;
    for (int screens = 0; screens < 3 && !back; ++screens) {
        settle(driver);
        const ShownScreen before = driver.state();
        const long handled = numberAfter(before.note("navigation"), "handled");
        ASSERT_TRUE(driver.click(button("back")));
        ShownScreen shown;
        const bool answered = driver.waitForState(
            [&](const ShownScreen& s) {
                if (!nothingOnTheWay(s)) return false;
                return numberAfter(s.note("navigation"), "handled") > handled ||
                       (s.screen == "ReactionResult" && !s.all("element").empty() && elements(s) != elements(before));
            },
            std::chrono::seconds(60), &shown);
        ASSERT_TRUE(answered) << "the back press was not answered on \"" << shown.screen << "\": navigation "
                              << shown.note("navigation") << ", input " << shown.note("input");
        back = shown.screen == "Groups";
        // News for the planet: the result's way back leads there first.
        if (shown.screen == "Planet") {
            if (atPlanet) {
                settle(driver);
                ASSERT_NO_FATAL_FAILURE(atPlanet());
            }
            ASSERT_NO_FATAL_FAILURE(fromThePlanetToTheGroups(driver, button, back));
            return;
        }
    }
}

inline void backToTheGroups(const ProgramDriver& driver, const ButtonAwait& button, bool& back) {
    backToTheGroups(driver, button, back, nullptr);
}

// The group tapped and its pane awaited until it shows that element. open says whether the pane
// came.
inline void tapTheGroupOpen(const ProgramDriver& driver, const ShownWidget& group, const std::string& element,
                            bool& open) {
    open = driver.click(group) &&
           driver.waitForState([&](const ShownScreen& s) { return s.find("element", element, true).has_value(); },
                               std::chrono::seconds(60));
}

// The tutorial's first reaction by taps: the first group opened, Fire tapped, then Water, until
// the result shows.
inline void tapTheFirstReaction(const ProgramDriver& driver) {
    const auto element = [](const std::string& name) {
        return [name](const ShownScreen& s) { return s.find("element", name, true); };
    };
    const ShownWidget primal =
        awaitFound(driver, [](const ShownScreen& s) { return s.find("group", "Primal", true); }, "the first group");
    bool open = false;
    ASSERT_NO_FATAL_FAILURE(tapTheGroupOpen(driver, primal, "Fire", open));
    ASSERT_TRUE(open) << "the group did not open";
    const ShownWidget fire = awaitFound(driver, element("Fire"), "Fire");
    const ShownWidget water = awaitFound(driver, element("Water"), "Water");
    ASSERT_TRUE(driver.click(fire));
    settle(driver);
    ASSERT_TRUE(driver.click(water));
    ASSERT_TRUE(driver.waitForScreen("ReactionResult"));
}

// Opening a page sets the game aside. Without a window manager the window stays mapped but the
// game counts itself hidden: it is unmapped and mapped again, as a window manager restores it,
// until its frames run again (the game may take its own step aside after a first restore).
inline void restoreTheWindow(Display* display, const ProgramDriver& driver) {
    const Window window = findWindowNamed(display, "Zentri Alto: Ember Vault");
    ASSERT_NE(window, 0u);
    bool running = false;
    for (int attempt = 0; attempt < 6 && !running; ++attempt) {
        XUnmapWindow(display, window);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        XMapWindow(display, window);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(driver.focus());
        // Running means frames go on over two checks a second apart.
        running = true;
        for (int check = 0; check < 2 && running; ++check) {
            const long updates = driver.state().updates();
            running = driver.waitForState([updates](const ShownScreen& s) { return s.updates() > updates + 6; },
                                          std::chrono::seconds(3));
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    }
    ASSERT_TRUE(running) << "the game did not come back";
}

// A stand-in for the desktop's opener of links in scratch/bin, to be put first on the PATH: it
// writes each address it is given to a line of the file it returns.
inline std::filesystem::path writeRecordingOpener(const std::filesystem::path& scratch) {
    const std::filesystem::path opened = scratch / "opened.txt";
    std::filesystem::create_directories(scratch / "bin");
    const std::filesystem::path opener = scratch / "bin" / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                             std::filesystem::perms::group_exec |
                                             std::filesystem::perms::others_read |
                                             std::filesystem::perms::others_exec);
    return opened;
}

// The first line of the file; empty when there is none.
inline std::string firstLineOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}
