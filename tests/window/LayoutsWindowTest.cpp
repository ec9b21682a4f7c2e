// Every screen of the real program in every window shape of the bundled data, reached through real
// X11 input in one run per shape: each screen's description must keep its visible widgets inside
// the screen, its pressable widgets apart and each label's text inside its box. The shots stay in
// program-shots/layouts/<shape> beside the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ProgramDriver.h"
#include "ProgramSteps.h"

namespace fs = std::filesystem;

namespace {

using std::chrono::seconds;

struct Shape {
    float width;
    float height;
    // The window size the program is asked for: one of the shape's aspect that fits the private
    // 1366 x 768 display.
    const char* window;
    // The player's language: "EN" or "DE".
    const char* language = "EN";
    std::string tag() const {
        return std::to_string(static_cast<int>(width)) + "x" + std::to_string(static_cast<int>(height));
    }
    bool german() const { return std::string(language) == "DE"; }
    // The instance's name: the shape, and the language when it is not English.
    std::string name() const { return tag() + (german() ? "_de" : ""); }
    bool portrait() const { return height > width; }
};

// Slack for rounding, in design units.
constexpr float kSlack = 1.0f;

// What a player presses: the buttons, and the pictures of elements and groups except where they
// only show (the teaser's cards, the pictures that fly together and the results).
bool pressable(const ShownScreen& s, const ShownWidget& w) {
    if (w.kind == "button") return true;
    const bool shows = s.screen == "Teaser" || s.screen == "Reaction" || s.screen == "ReactionResult";
    return !shows && (w.kind == "element" || w.kind == "group");
}

bool contains(const ofRectangle& outer, const ofRectangle& inner) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

bool overlap(const ofRectangle& a, const ofRectangle& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > kSlack && h > kSlack;
}

std::string where(const ShownWidget& w) {
    char text[200];
    std::snprintf(text, sizeof text, "%s %s at %.0f,%.0f %.0fx%.0f", w.kind.c_str(), w.name.c_str(), w.rect.x,
                  w.rect.y, w.rect.width, w.rect.height);
    std::string out = text;
    if (!w.what.empty()) out += " (" + w.what.substr(0, 40) + ")";
    return out;
}

// How far a text's box may reach into a button it is not part of, in design units.
constexpr float kTextOverButton = 4.0f;

bool overlapBy(const ofRectangle& a, const ofRectangle& b, float margin) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > margin && h > margin;
}

// A button that only takes the clicks of what lies under it: the status's goods lead to the shop,
// a notification's banner or log row runs its command. Its texts lie in it on purpose.
bool clickArea(const ShownWidget& w) {
    return w.kind == "button" && (w.name == "to_shop" || w.name == "clicker");
}

// The text plate of a tutorial's arrow.
bool tutorialPlate(const ShownWidget& w) {
    return w.kind == "widget" && w.name == "plate";
}

// What is wrong with a screen as described: widgets that leave the design area, pressable widgets
// that cover one another (one inside the other is a widget and its part), labels whose wrapped
// text is wider or taller than their box, labels that lie over a button they are no part of,
// tutorial plates that cover one another. Empty when nothing is.
std::vector<std::string> layoutFaults(const ShownScreen& shown, float width, float height) {
    std::vector<std::string> faults;
    const ofRectangle area(0, 0, width, height);
    // Each open dialog covers what lies under it: pressable widgets are compared with those of
    // their own layer (the screen, or one dialog) only.
    std::vector<const ShownWidget*> pressed;
    // The layer's buttons and texts, each with the widgets it lies in (the nearest last).
    struct Placed {
        const ShownWidget* widget;
        std::vector<const ShownWidget*> parents;
    };
    std::vector<Placed> buttons;
    std::vector<Placed> texts;
    std::vector<const ShownWidget*> plates;
    std::vector<const ShownWidget*> path;
    const std::optional<ShownWidget> planet = shown.find("planet", "Planet");
    const ShownWidget* previous = nullptr;
    for (const ShownWidget& w : shown.widgets) {
        // A tutorial's plate holds its text, and is no narrow column that wraps it word by word.
        if (previous != nullptr && previous->name == "plate" && w.kind == "label" && w.name == "text" &&
            !w.what.empty()) {
            const ofRectangle words(w.rect.x + (w.rect.width - w.textWidth) / 2,
                                    w.rect.y + (w.rect.height - w.textHeight) / 2, w.textWidth, w.textHeight);
            if (!contains(previous->rect, words)) faults.push_back("text outside its plate: " + where(w));
            if (previous->rect.width < previous->rect.height)
                faults.push_back("a squeezed plate: " + where(*previous) + " for " + where(w));
        }
        previous = &w;
        if (w.kind == "dialog") {
            pressed.clear();
            buttons.clear();
            texts.clear();
            plates.clear();
        }
        path.resize(std::min(path.size(), static_cast<size_t>(std::max(w.depth, 0))));
        const std::vector<const ShownWidget*> parents = path;
        path.push_back(&w);
        if (w.rect.width <= 0 || w.rect.height <= 0) continue;
        // The planet, its parts, elements and clouds turn and zoom with it past the screen's edges.
        // A tutorial's plate over the planet is read as any other.
        const bool onThePlanet = !tutorialPlate(w) &&
                                 (w.kind == "planet" || w.kind == "planet_element" ||
                                  (planet && !pressable(shown, w) && contains(planet->rect, w.rect)) ||
                                  (shown.screen == "Planet" && w.name.rfind("cloud_", 0) == 0));
        // A backdrop that covers the whole window covers the screen too.
        if (!onThePlanet && !contains(area, w.rect) && !contains(w.rect, area))
            faults.push_back("off the screen: " + where(w));
        if (w.kind == "label" && !w.what.empty() &&
            (w.textWidth > w.rect.width + kSlack || w.textHeight > w.rect.height + kSlack))
            faults.push_back("text " + std::to_string(static_cast<int>(w.textWidth)) + "x" +
                             std::to_string(static_cast<int>(w.textHeight)) + " in " + where(w));
        // The notice of the landscape groups screen stands whole in one of its panes.
        if (w.kind == "widget" && w.name == "notification" && shown.screen == "Groups") {
            const std::optional<ShownWidget> left = shown.find("widget", "left");
            const std::optional<ShownWidget> right = shown.find("widget", "right");
            if (left && right && !contains(left->rect, w.rect) && !contains(right->rect, w.rect))
                faults.push_back("across the panes: " + where(w));
        }
        if (tutorialPlate(w)) {
            for (const ShownWidget* other : plates)
                if (overlap(other->rect, w.rect)) faults.push_back("tutorial plates over each other: " + where(*other) + " and " + where(w));
            plates.push_back(&w);
        }
        if (!onThePlanet && !clickArea(w) && (w.kind == "button" || (w.kind == "label" && !w.what.empty()))) {
            const Placed placed{&w, parents};
            for (const Placed& other : w.kind == "button" ? texts : buttons) {
                const Placed& text = w.kind == "button" ? other : placed;
                const Placed& button = w.kind == "button" ? placed : other;
                // A button's caption and the parts of a tile lie in it.
                const bool part = std::find(text.parents.begin(), text.parents.end(), button.widget) != text.parents.end();
                if (!part && overlapBy(text.widget->rect, button.widget->rect, kTextOverButton))
                    faults.push_back("text over a button: " + where(*text.widget) + " and " + where(*button.widget));
            }
            (w.kind == "button" ? buttons : texts).push_back(placed);
        }
        if (!pressable(shown, w)) continue;
        for (const ShownWidget* other : pressed)
            if (overlap(other->rect, w.rect) && !contains(other->rect, w.rect) && !contains(w.rect, other->rect))
                faults.push_back("overlap: " + where(*other) + " and " + where(w));
        pressed.push_back(&w);
    }
    return faults;
}

// The faults the checks must find: each kind of fault on a small made-up screen, and none on a
// sound one.
TEST(LayoutFaults, FindsWhatLeavesTheScreenCoversAButtonOrDoesNotFitItsBox) {
    auto widget = [](const std::string& kind, const std::string& name, float x, float y, float w, float h,
                     float textWidth = 0, float textHeight = 0) {
        ShownWidget s;
        s.kind = kind;
        s.name = name;
        s.rect = ofRectangle(x, y, w, h);
        s.textWidth = textWidth;
        s.textHeight = textHeight;
        if (kind == "label") s.what = "text";
        return s;
    };
    // The widget one level further down than its parent, which comes before it.
    auto in = [](int depth, ShownWidget w) {
        w.depth = depth;
        return w;
    };
    struct Case {
        const char* what;
        std::vector<ShownWidget> widgets;
        size_t faults;
        const char* screen = "";
    };
    const std::vector<Case> cases = {
        {"sound", {widget("button", "a", 0, 0, 100, 50), widget("button", "b", 100, 0, 100, 50),
                   widget("label", "l", 0, 60, 100, 20, 99.5f), widget("widget", "w", 0, 0, 400, 300)}, 0},
        {"a tile and its button", {widget("button", "tile", 10, 10, 200, 100), widget("button", "play", 20, 20, 50, 30)}, 0},
        {"below the bottom", {widget("button", "back", 10, 290, 100, 20)}, 1},
        {"left of the screen", {widget("group", "g", -30, 10, 60, 60)}, 1},
        {"a widget off the right", {widget("widget", "w", 350, 10, 60, 60)}, 1},
        {"two buttons over each other", {widget("button", "a", 0, 0, 100, 50), widget("element", "e", 90, 40, 50, 50)}, 1},
        {"a wide text", {widget("label", "l", 0, 0, 100, 20, 120)}, 1},
        {"a text that wraps out of its box", {widget("label", "l", 0, 0, 100, 20, 90, 40)}, 1},
        {"a text that fills its box", {widget("label", "l", 0, 0, 100, 40, 100, 40)}, 0},
        {"a backdrop over the whole window", {widget("widget", "shade", -100, 0, 600, 300)}, 0},
        {"a dialog's button over the screen's",
         {widget("button", "a", 0, 0, 100, 50), widget("dialog", "box", 50, 0, 200, 200),
          widget("button", "ok", 60, 10, 100, 50)}, 0},
        {"two buttons of one dialog", {widget("dialog", "box", 50, 0, 200, 200), widget("button", "a", 60, 10, 100, 50),
                                       widget("button", "b", 100, 10, 100, 50)}, 1},
        // The wide text also lies over the first button.
        {"all at once", {widget("label", "l", 0, 0, 100, 20, 120), widget("button", "a", 0, 0, 100, 50),
                         widget("button", "b", 50, 25, 400, 50)}, 4},
        {"the planet's elements and clouds past the edge",
         {widget("planet_element", "Fire", 350, 250, 130, 130), widget("widget", "cloud_01", -20, 200, 300, 200)}, 0, "Planet"},
        {"the planet zoomed past the edges with its parts",
         {widget("planet", "Planet", -300, -50, 1000, 1000), widget("widget", "root", -300, -50, 1000, 1000),
          widget("button", "back", 10, 290, 100, 20)}, 1, "Planet"},
        {"a cloud past the edge of another screen", {widget("widget", "cloud_01", -20, 200, 300, 200)}, 1},
        {"a button's caption", {widget("button", "a", 0, 0, 100, 50), in(1, widget("label", "caption", 10, 10, 80, 30))}, 0},
        {"a tile's text in it", {widget("button", "tile", 0, 0, 200, 100), in(1, widget("widget", "frame", 0, 0, 200, 100)),
                                  in(2, widget("label", "title", 10, 10, 180, 30))}, 0},
        {"a text over a button beside it", {widget("button", "buy", 0, 0, 100, 50), widget("label", "timer", 20, 30, 100, 30)}, 1},
        {"a text under a button drawn after it", {widget("label", "timer", 20, 30, 100, 30), widget("button", "buy", 0, 0, 100, 50)}, 1},
        {"a tile's text over the tile's own button",
         {widget("button", "tile", 0, 0, 200, 100), in(1, widget("button", "play", 100, 50, 100, 50)),
          in(1, widget("label", "title", 10, 40, 180, 30))}, 1},
        {"a caption of one button over the next",
         {widget("button", "a", 0, 0, 100, 50), in(1, widget("label", "caption", 10, 10, 150, 30)),
          widget("button", "b", 110, 0, 100, 50)}, 1},
        {"a text that touches a button's edge", {widget("button", "buy", 0, 0, 100, 50), widget("label", "timer", 97, 0, 100, 30)}, 0},
        {"the goods under the status's click area",
         {widget("widget", "status", 0, 250, 300, 50), in(1, widget("label", "value", 10, 260, 60, 30)),
          in(1, widget("button", "to_shop", 0, 250, 300, 50))}, 0},
        {"a tutorial's plate off the planet's edge",
         {widget("planet", "Planet", -300, -50, 1000, 1000), widget("widget", "back_popup", -40, 200, 200, 60),
          in(1, widget("widget", "plate", -40, 200, 200, 40))}, 1, "Planet"},
        {"two tutorial plates over each other",
         {widget("widget", "a_popup", 0, 100, 200, 60), in(1, widget("widget", "plate", 0, 100, 200, 40)),
          widget("widget", "b_popup", 100, 120, 200, 60), in(1, widget("widget", "plate", 100, 120, 200, 40))}, 1},
        {"two tutorial plates apart",
         {widget("widget", "plate", 0, 100, 200, 40), widget("widget", "plate", 0, 150, 200, 40)}, 0},
        {"the notice across both panes",
         {widget("widget", "left", 0, 0, 200, 250), widget("widget", "right", 200, 0, 200, 250),
          widget("widget", "notification", 100, 150, 200, 50)}, 1, "Groups"},
        {"the notice in one pane",
         {widget("widget", "left", 0, 0, 200, 250), widget("widget", "right", 200, 0, 200, 250),
          widget("widget", "notification", 210, 150, 180, 50)}, 0, "Groups"},
        {"a dialog's text over the screen's button",
         {widget("button", "a", 0, 0, 100, 50), widget("dialog", "box", 0, 0, 200, 200),
          in(1, widget("label", "message", 10, 10, 150, 30))}, 0},
        {"a tutorial's text on its plate", {widget("widget", "plate", 10, 10, 180, 60), widget("label", "text", 14, 12, 172, 56, 150, 40)}, 0},
        {"a tutorial's plate as a narrow column", {widget("widget", "plate", 10, 10, 68, 84), widget("label", "text", 12, 12, 64, 80, 60, 72)}, 1},
        {"a tutorial's text beside its plate", {widget("widget", "plate", 10, 10, 180, 60), widget("label", "text", 200, 12, 172, 56, 150, 40)}, 1},
    };
    for (const Case& c : cases) {
        ShownScreen screen;
        screen.screen = c.screen;
        screen.widgets = c.widgets;
        const std::vector<std::string> found = layoutFaults(screen, 400, 300);
        std::string listed;
        for (const std::string& f : found) listed += f + "\n";
        EXPECT_EQ(found.size(), c.faults) << c.what << ":\n" << listed;
    }
}

class LayoutsWindow : public ::testing::TestWithParam<Shape> {
  protected:
    void SetUp() override {
        scratch = fs::temp_directory_path() / ("zentri-layouts-" + GetParam().name() + "-" + std::to_string(getpid()));
        fs::remove_all(scratch);
        // The German shots in a folder of their own below the shape's; each shot replaces the
        // last run's, so the tests of a shape can run at the same time.
        shots = fs::current_path() / "program-shots" / "layouts" / GetParam().tag();
        if (GetParam().german()) shots /= "de";
        fs::create_directories(shots);
        // Two players, Lea the active one; quests and the puzzle already open to her (more
        // tiles than the portrait play menu shows at once), and
        // in the first episode what the ember lamp is made of (and no weather yet: the first
        // reaction opens that group).
        const fs::path root = scratch / "home" / "Hollin" / "ZentriAltoHOG";
        fs::create_directories(root / "Lea");
        fs::create_directories(root / "Max");
        std::ofstream(root / "profile.json") << R"({"active" : "Lea", "users" : ["Lea", "Max"]})";
        for (const char* save : {"quest_1_save.xml", "quest_2_save.xml", "quest_20th_save.xml", "quest_lost_save.xml",
                                 "puzzle_1_save.xml"})
            std::ofstream(root / "Lea" / save) << "<Save><Unlocked value=\"1\"/></Save>\n";
        std::ofstream main(root / "Lea" / "main_game_1_save.xml");
        main << "<Save save_version=\"2\"><ElementList>";
        for (const char* element : {"Fire", "Water", "Earth", "Air", "Emberock", "Lanternet"})
            main << "<Element name=\"" << element << "\" count=\"1\"/>";
        main << "</ElementList><Unlocked value=\"1\"/></Save>\n";
        // With the keys the program always writes, so the file is whole, not cut short.
        std::ofstream(root / "Lea" / "config.txt") << "notify_first_run_time 1\noptions_language "
                                                   << GetParam().language << "\nversion 1\n";
    }
    void TearDown() override { fs::remove_all(scratch); }

    // Waits for the screen (and the dialog, when one is named) and for its widgets to stop moving,
    // then keeps its shot and checks its layout.
    void look(ProgramDriver& driver, const std::string& tag, const std::string& screen,
              const std::string& dialog = "") {
        ShownScreen shown;
        const bool there = driver.waitForState(
            [&](const ShownScreen& s) {
                return (screen.empty() || s.screen == screen) &&
                       (dialog.empty() ? s.all("dialog").empty() : ProgramDriver::showsDialog(s, dialog));
            },
            seconds(90), &shown);
        ASSERT_TRUE(there) << tag << ": not on " << screen << " " << dialog << " but on " << shown.screen;
        still(driver);
        // What the frame of the shot drew: a box lays its buttons out as it is drawn.
        ASSERT_TRUE(driver.shot(shots / (tag + ".png"))) << tag;
        shown = still(driver);
        std::string listed;
        for (const std::string& fault : layoutFaults(shown, GetParam().width, GetParam().height))
            listed += "  " + fault + "\n";
        EXPECT_EQ(listed, "") << GetParam().name() << " " << tag << " (" << shown.screen << "):\n" << listed;
    }
    // The description once two readings a moment apart agree on every widget's place.
    static ShownScreen still(const ProgramDriver& driver) {
        ShownScreen last;
        ShownScreen now;
        for (int i = 0; i < 40; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            now = driver.state();
            if (i > 1 && same(last, now)) break;
            last = now;
        }
        return now;
    }
    static bool same(const ShownScreen& a, const ShownScreen& b) {
        if (a.screen != b.screen || a.widgets.size() != b.widgets.size()) return false;
        for (size_t i = 0; i < a.widgets.size(); ++i) {
            const ofRectangle& r = a.widgets[i].rect;
            const ofRectangle& s = b.widgets[i].rect;
            if (a.widgets[i].name != b.widgets[i].name || r.x != s.x || r.y != s.y || r.width != s.width ||
                r.height != s.height)
                return false;
        }
        return true;
    }
    // The widget, once it is shown (its first match, of any kind when kind is "*").
    static ShownWidget await(const ProgramDriver& driver, const std::string& kind, const std::string& text,
                             bool byWhat = false) {
        std::optional<ShownWidget> found;
        ShownScreen shown;
        driver.waitForState(
            [&](const ShownScreen& s) {
                found = s.find(kind, text, byWhat);
                return found.has_value();
            },
            seconds(60), &shown);
        EXPECT_TRUE(found.has_value()) << kind << " " << text << " not on " << shown.screen;
        return found.value_or(ShownWidget{});
    }
    // A button that is part of the named widget (a tile, a row, a dialog).
    static std::optional<ShownWidget> inside(const ShownScreen& s, const std::string& owner, const std::string& kind,
                                             const std::string& name) {
        const std::optional<ShownWidget> whole = s.find("*", owner);
        if (!whole) return std::nullopt;
        for (const ShownWidget& w : s.widgets)
            if (w.kind == kind && w.name == name && contains(whole->rect, w.rect)) return w;
        return std::nullopt;
    }
    // The button pressed once it stands still.
    void press(const ProgramDriver& driver, const std::string& name) {
        ASSERT_TRUE(driver.click(awaitWidget(driver, "button", name))) << name;
    }
    // Presses the button and waits until the screen is another.
    void leave(const ProgramDriver& driver, const std::string& button, std::string from = "") {
        if (from.empty()) from = driver.state().screen;
        ASSERT_NO_FATAL_FAILURE(press(driver, button));
        if (!driver.waitForState([&](const ShownScreen& s) { return s.screen != from; }, seconds(90)))
            FAIL() << button << " did not leave " << from << "; " << describe(driver.state());
    }
    // Leaves the game screen for the play menu.
    void pause(const ProgramDriver& driver) {
        // The portrait groups screen shows the menu button only while no group is open.
        if (!driver.waitForState([](const ShownScreen& s) { return s.find("button", "pause").has_value(); },
                                 seconds(10)))
            press(driver, "back");
        leave(driver, "pause");
        ASSERT_TRUE(driver.waitForState(
            [](const ShownScreen& s) { return s.screen == "PlayMenu" || s.find("button", "continue"); }, seconds(60)));
        if (driver.state().screen != "PlayMenu") press(driver, "back");
        ASSERT_TRUE(driver.waitForScreen("PlayMenu"));
    }
    // The play menu's tile of a package pressed (on the landscape shapes' second page for a quest
    // or the puzzle).
    void playTile(ProgramDriver& driver, const std::string& package, bool second) {
        if (second && !GetParam().portrait()) press(driver, "tab_more");
        std::optional<ShownWidget> play;
        auto shown = [&](const ShownScreen& s) {
            play = inside(s, package, "button", "play");
            return play && play->rect.y + play->rect.height <= GetParam().height;
        };
        // A tile out of view is scrolled to with the wheel over its list.
        for (int turn = 0; turn < 8 && !driver.waitForState(shown, seconds(turn == 0 ? 30 : 3)); ++turn) {
            const std::optional<ShownWidget> list = driver.state().find("widget", second ? "modes" : "episodes");
            if (list && driver.move(list->centreX(), list->centreY())) runTool({"xdotool", "click", "5"});
        }
        ASSERT_TRUE(driver.waitForState(shown, seconds(10))) << "no play button of " << package << " on the screen";
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        play = inside(driver.state(), package, "button", "play");
        ASSERT_TRUE(play && driver.click(*play));
    }
    // The portrait play menu's other modes, more than it shows: the arrow that says so stands at
    // the bottom of the list, below its last row in view, while there is more; turned to the end,
    // the list shows no arrow; turned back, it does again.
    void moreBelowGoesAtTheEnd(ProgramDriver& driver) {
        const ShownScreen s = still(driver);
        const std::optional<ShownWidget> list = s.find("widget", "modes");
        ASSERT_TRUE(list.has_value()) << describe(s);
        const std::optional<ShownWidget> cue = s.find("cue", "modes");
        ASSERT_TRUE(cue.has_value()) << "no arrow under the list";
        EXPECT_TRUE(contains(list->rect, cue->rect)) << where(*cue);
        EXPECT_NEAR(cue->centreX(), list->centreX(), 1.0f);
        // Below the rows of tiles in view, over none of the tiles it shows whole (those cut by
        // its edge are listed with the part shown).
        int whole = 0;
        for (const char* tile : {"bejoined", "matchtrix", "puzzle_1", "quest_1", "quest_2", "quest_20th", "quest_lost"}) {
            const std::optional<ShownWidget> w = s.find("*", tile);
            if (!w || !contains(list->rect, w->rect) || w->rect.height < 149.0f) continue;
            ++whole;
            EXPECT_FALSE(overlap(w->rect, cue->rect)) << where(*cue) << " covers " << where(*w);
        }
        EXPECT_GE(whole, 2);
        for (const char* wheel : {"5", "4"}) {
            for (int turn = 0; turn < 12 && driver.move(list->centreX(), list->centreY()); ++turn)
                runTool({"xdotool", "click", wheel});
            const bool end = std::string(wheel) == "5";
            ASSERT_NO_FATAL_FAILURE(look(driver, end ? "02_play_menu_end" : "02_play_menu_back", "PlayMenu"));
            EXPECT_EQ(driver.state().find("cue", "modes").has_value(), !end)
                << (end ? "an arrow at the end of the list" : "no arrow at its start again");
        }
    }
    // Closes the open dialogs, the top one first, each by its first button of these names (a box
    // closed may bring back the one it came from).
    void closeDialog(const ProgramDriver& driver) {
        for (int round = 0; round < 4; ++round) {
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            const ShownScreen s = driver.state();
            const std::vector<ShownWidget> dialogs = s.all("dialog");
            if (dialogs.empty()) return;
            const std::string top = dialogs.back().name;
            std::optional<ShownWidget> button;
            for (const char* name : {"close", "middle", "ok", "back", "right"})
                if (!button) button = inside(s, top, "button", name);
            ASSERT_TRUE(button && driver.click(*button)) << "no button closes " << top << "; " << describe(s);
            driver.waitForState([&](const ShownScreen& t) { return !ProgramDriver::showsDialog(t, top); }, seconds(30));
        }
        FAIL() << "the dialogs stay; " << describe(driver.state());
    }

    // The program of the shape started and on its main menu.
    void toTheMainMenu(ProgramDriver& driver) {
        driver.setDesign(GetParam().width, GetParam().height);
        ASSERT_GT(driver.program().pid, 0);
        ASSERT_TRUE(driver.focus());
        ASSERT_TRUE(driver.waitForScreen("MainMenu", seconds(180)));
    }

    // The screen and its dialogs and buttons, for a failure's message.
    static std::string describe(const ShownScreen& s) {
        std::string out = "on " + s.screen + ":";
        for (const ShownWidget& w : s.widgets)
            if (w.kind == "dialog" || w.kind == "button") out += " " + w.kind + " " + w.name;
        return out;
    }

    fs::path scratch;
    fs::path shots;
};

TEST_P(LayoutsWindow, EveryScreenFitsTheShape) {
    const Shape shape = GetParam();
    ProgramDriver driver(scratch, shape.window);
    ASSERT_NO_FATAL_FAILURE(toTheMainMenu(driver));
    ASSERT_NO_FATAL_FAILURE(look(driver, "01_main_menu", "MainMenu"));

    // The play menu, its second page, the puzzle and the quest.
    ASSERT_NO_FATAL_FAILURE(press(driver, "play"));
    ASSERT_NO_FATAL_FAILURE(look(driver, "02_play_menu", "PlayMenu"));
    if (shape.portrait()) ASSERT_NO_FATAL_FAILURE(moreBelowGoesAtTheEnd(driver));
    if (!shape.portrait()) {
        ASSERT_NO_FATAL_FAILURE(press(driver, "tab_more"));
        ASSERT_NO_FATAL_FAILURE(look(driver, "03_play_menu_more", "PlayMenu"));
    }
    ASSERT_NO_FATAL_FAILURE(playTile(driver, "puzzle_1", true));
    ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return s.screen != "PlayMenu"; }, seconds(60)));
    if (driver.state().screen == "Teaser") {
        ASSERT_NO_FATAL_FAILURE(look(driver, "04_puzzle_teaser", "Teaser"));
        ASSERT_NO_FATAL_FAILURE(press(driver, "continue"));
    }
    ASSERT_NO_FATAL_FAILURE(look(driver, "05_puzzle", "puzzle"));
    ASSERT_NO_FATAL_FAILURE(pause(driver));
    // Each quest opens with the teaser of its goal.
    for (const char* quest : {"quest_1", "quest_2", "quest_20th", "quest_lost"}) {
        ASSERT_NO_FATAL_FAILURE(playTile(driver, quest, true));
        ASSERT_NO_FATAL_FAILURE(look(driver, std::string("06_") + quest + "_teaser", "Teaser"));
        ASSERT_NO_FATAL_FAILURE(press(driver, "continue"));
        ASSERT_NO_FATAL_FAILURE(look(driver, std::string("07_") + quest, ""));
        ASSERT_NO_FATAL_FAILURE(pause(driver));
    }

    // The first episode: its teaser, the groups, a group open, a reaction, its result and the planet.
    if (!shape.portrait()) press(driver, "tab_main");
    ASSERT_NO_FATAL_FAILURE(playTile(driver, "main_game_1", false));
    ASSERT_NO_FATAL_FAILURE(look(driver, "08_teaser", "Teaser"));
    ASSERT_NO_FATAL_FAILURE(press(driver, "continue"));
    ASSERT_TRUE(driver.waitForScreen("Groups"));
    await(driver, "group", "Primal", true);
    ASSERT_NO_FATAL_FAILURE(look(driver, "09_groups", "Groups"));
    // Where the icon stands once the groups have come in.
    ASSERT_TRUE(driver.click(await(driver, "group", "Primal", true))) << describe(driver.state());
    await(driver, "element", "Fire", true);
    ASSERT_NO_FATAL_FAILURE(look(driver, "10_groups_open", "Groups"));
    if (shape.portrait()) {
        // The group again in the other pane: the tutorial's plate points at an element there.
        ASSERT_TRUE(driver.click(await(driver, "group", "Primal", true))) << describe(driver.state());
        ASSERT_TRUE(driver.waitForState(
            [](const ShownScreen& s) {
                int fires = 0;
                for (const ShownWidget& w : s.all("element")) fires += w.what == "Fire" ? 1 : 0;
                return fires == 2;
            },
            seconds(60)))
            << "the second pane did not open; " << describe(driver.state());
        ASSERT_NO_FATAL_FAILURE(look(driver, "10_groups_two_panes", "Groups"));
    }
    // Where the pane has put them once it stands still.
    const ShownWidget fire = await(driver, "element", "Fire", true);
    const ShownWidget water = await(driver, "element", "Water", true);
    if (shape.portrait()) {
        ASSERT_TRUE(driver.click(fire));
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        ASSERT_TRUE(driver.click(water));
    } else {
        ASSERT_TRUE(driver.drag(fire.centreX(), fire.centreY(), water.centreX(), water.centreY()));
    }
    ASSERT_TRUE(driver.waitForState(
        [](const ShownScreen& s) { return s.screen == "Reaction" || s.screen == "ReactionResult"; }, seconds(90)))
        << "no reaction; the screen is " << driver.state().screen;
    if (driver.state().screen == "Reaction") {
        ASSERT_TRUE(driver.shot(shots / "11_reaction.png"));
        std::string listed;
        for (const std::string& fault : layoutFaults(driver.state(), shape.width, shape.height))
            listed += "  " + fault + "\n";
        EXPECT_EQ(listed, "") << shape.tag() << " reaction:\n" << listed;
    }
    ASSERT_NO_FATAL_FAILURE(look(driver, "12_result", "ReactionResult"));
    EXPECT_TRUE(driver.state().find("element", "Hiss", true).has_value()) << describe(driver.state());
    // Its news leads through the planet, and the planet's way back on to the groups.
    ASSERT_NO_FATAL_FAILURE(leave(driver, "back", "ReactionResult"));
    ASSERT_NO_FATAL_FAILURE(look(driver, "12_to_the_planet", "Planet"));
    bool back = false;
    ASSERT_NO_FATAL_FAILURE(fromThePlanetToTheGroups(driver, stillButtons(driver), back));
    ASSERT_TRUE(back) << describe(driver.state());
    await(driver, "group", "Weather", true);
    ASSERT_NO_FATAL_FAILURE(look(driver, "13_groups_after", "Groups"));
    // The log of the reaction and the achievement it brought, in the landscape's right pane.
    if (driver.state().find("button", "log")) {
        ASSERT_NO_FATAL_FAILURE(press(driver, "log"));
        await(driver, "widget", "log_panel");
        ASSERT_NO_FATAL_FAILURE(look(driver, "13_log", "Groups"));
    }
    ASSERT_NO_FATAL_FAILURE(pause(driver));

    // The artifacts and one of them.
    ASSERT_NO_FATAL_FAILURE(press(driver, "artifacts"));
    ASSERT_NO_FATAL_FAILURE(look(driver, "14_artifacts", "ArtifactsMenu"));
    ASSERT_TRUE(driver.click(await(driver, "*", "ember_lamp")));
    ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return s.screen != "ArtifactsMenu" || !s.all("dialog").empty(); },
                                    seconds(60)));
    if (driver.state().all("dialog").empty()) {
        ASSERT_NO_FATAL_FAILURE(look(driver, "15_artifact", ""));
    } else {
        ASSERT_NO_FATAL_FAILURE(look(driver, "15_artifact", "", driver.state().all("dialog").front().name));
        ASSERT_NO_FATAL_FAILURE(closeDialog(driver));
    }
    while (driver.state().screen != "MainMenu") {
        ASSERT_NO_FATAL_FAILURE(leave(driver, "back"));
    }

    // The encyclopedia, the achievements and the box of one.
    ASSERT_NO_FATAL_FAILURE(press(driver, "encyclopedia"));
    ASSERT_NO_FATAL_FAILURE(look(driver, "16_encyclopedia", "Encyclopedia"));
    ASSERT_NO_FATAL_FAILURE(leave(driver, "back"));
    ASSERT_TRUE(driver.waitForScreen("MainMenu"));
    ASSERT_NO_FATAL_FAILURE(press(driver, "achievements"));
    ASSERT_NO_FATAL_FAILURE(look(driver, "17_achievements", "Achievements"));
    ASSERT_TRUE(driver.click(await(driver, "button", "a740512")));
    ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return !s.all("dialog").empty(); }, seconds(60)));
    ASSERT_NO_FATAL_FAILURE(look(driver, "18_achievement_box", "Achievements", driver.state().all("dialog").front().name));
    ASSERT_NO_FATAL_FAILURE(closeDialog(driver));
    ASSERT_NO_FATAL_FAILURE(leave(driver, "back"));
    ASSERT_TRUE(driver.waitForScreen("MainMenu"));

    // The options, the language, the players and the PIN.
    ASSERT_NO_FATAL_FAILURE(press(driver, "options"));
    ASSERT_NO_FATAL_FAILURE(look(driver, "19_options", "Options"));
    // The landscape options hold the language buttons themselves; the portrait ones lead to a
    // screen of them.
    if (driver.state().find("button", "language")) {
        ASSERT_NO_FATAL_FAILURE(press(driver, "language"));
        ASSERT_NO_FATAL_FAILURE(look(driver, "20_language", "Language"));
        ASSERT_NO_FATAL_FAILURE(leave(driver, "back"));
        ASSERT_TRUE(driver.waitForScreen("Options"));
    }
    ASSERT_NO_FATAL_FAILURE(press(driver, "users"));
    ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return !s.all("dialog").empty(); }, seconds(60)));
    ASSERT_NO_FATAL_FAILURE(look(driver, "21_players", "Options", driver.state().all("dialog").front().name));
    // A free slot asks the new player's name.
    const std::optional<ShownWidget> free = inside(driver.state(), "UserBoard", "button", "slot_2");
    ASSERT_TRUE(free && driver.click(*free)) << describe(driver.state());
    ASSERT_NO_FATAL_FAILURE(look(driver, "21_name", "Options", "EnterName"));
    ASSERT_NO_FATAL_FAILURE(closeDialog(driver));
    ASSERT_NO_FATAL_FAILURE(press(driver, "kids_safe"));
    ASSERT_NO_FATAL_FAILURE(look(driver, "22_pin", "PinCode"));
}

// The screens of the other modes and of the shop: the shop and the bank (offline), the falling-blocks
// game with its help, the match game, the hidden-object menu, its box, its scene, and the planet's
// first visit with its intro and the box of the way back.
TEST_P(LayoutsWindow, EveryModeScreenFitsTheShape) {
    const Shape shape = GetParam();
    ProgramDriver driver(scratch, shape.window);
    ASSERT_NO_FATAL_FAILURE(toTheMainMenu(driver));

    // The shop, its cards scrolled to the end, and the bank.
    ASSERT_NO_FATAL_FAILURE(press(driver, "shop"));
    await(driver, "button", "buy");
    ASSERT_NO_FATAL_FAILURE(look(driver, "30_shop", "Shop"));
    if (const std::optional<ShownWidget> cards = driver.state().find("*", "scroll_field")) {
        for (int turn = 0; turn < 12 && driver.move(cards->centreX(), cards->centreY()); ++turn)
            runTool({"xdotool", "click", "5"});
        ASSERT_NO_FATAL_FAILURE(look(driver, "31_shop_scrolled", "Shop"));
    }
    ASSERT_NO_FATAL_FAILURE(leave(driver, "bank"));
    ASSERT_NO_FATAL_FAILURE(look(driver, "32_bank", "ShopMoney"));
    while (driver.state().screen != "MainMenu") {
        ASSERT_NO_FATAL_FAILURE(leave(driver, "back"));
    }

    // The falling-blocks game: its help over the board, then the board.
    ASSERT_NO_FATAL_FAILURE(press(driver, "play"));
    ASSERT_TRUE(driver.waitForScreen("PlayMenu"));
    ASSERT_NO_FATAL_FAILURE(playTile(driver, "matchtrix", true));
    ASSERT_TRUE(driver.waitForScreen("matchtrix"));
    await(driver, "widget", "board");
    ASSERT_NO_FATAL_FAILURE(look(driver, "40_falling_help", "matchtrix"));
    for (int frame = 0; frame < 3; ++frame) {
        const std::optional<ShownWidget> board = driver.state().find("widget", "board");
        ASSERT_TRUE(board && driver.click(*board));
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }
    ASSERT_NO_FATAL_FAILURE(look(driver, "41_falling", "matchtrix"));
    ASSERT_NO_FATAL_FAILURE(leave(driver, "back"));
    ASSERT_TRUE(driver.waitForScreen("PlayMenu"));

    // The match game.
    ASSERT_NO_FATAL_FAILURE(playTile(driver, "bejoined", true));
    ASSERT_TRUE(driver.waitForScreen("bejoined"));
    ASSERT_NO_FATAL_FAILURE(look(driver, "42_match", "bejoined"));
    ASSERT_NO_FATAL_FAILURE(leave(driver, "leave"));
    ASSERT_TRUE(driver.waitForScreen("PlayMenu"));

    // The hidden-object menu, the box of a locked scene, the scene bought and played.
    if (!shape.portrait()) ASSERT_NO_FATAL_FAILURE(press(driver, "tab_more"));
    ASSERT_NO_FATAL_FAILURE(leave(driver, "hog_menu"));
    ASSERT_TRUE(driver.waitForScreen("HOGMenu"));
    std::optional<ShownWidget> game;
    ASSERT_TRUE(driver.waitForState(
        [&](const ShownScreen& s) { return (game = inside(s, "hog_game_1", "button", "game")).has_value(); },
        seconds(60)));
    ASSERT_NO_FATAL_FAILURE(look(driver, "43_hog_menu", "HOGMenu"));
    ASSERT_TRUE(driver.click(*inside(driver.state(), "hog_game_1", "button", "game")));
    ASSERT_NO_FATAL_FAILURE(look(driver, "44_hog_locked", "HOGMenu", "HOGNeedToCreate"));
    const std::optional<ShownWidget> buy = inside(driver.state(), "HOGNeedToCreate", "button", "left");
    ASSERT_TRUE(buy && driver.click(*buy)) << describe(driver.state());
    ASSERT_NO_FATAL_FAILURE(look(driver, "45_hog_menu_bought", "HOGMenu"));
    ASSERT_TRUE(driver.click(*inside(driver.state(), "hog_game_1", "button", "game")));
    ASSERT_TRUE(driver.waitForScreen("HOG"));
    ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return !s.all("hog_item").empty(); }, seconds(60)));
    ASSERT_NO_FATAL_FAILURE(look(driver, "46_hog_scene", "HOG"));
    ASSERT_NO_FATAL_FAILURE(leave(driver, "back"));
    if (!driver.state().all("dialog").empty()) {
        ASSERT_NO_FATAL_FAILURE(look(driver, "47_hog_leave", "", driver.state().all("dialog").front().name));
        ASSERT_NO_FATAL_FAILURE(closeDialog(driver));
    }
    // The menu's way back, which after the first scene leads into the main game.
    ASSERT_TRUE(driver.waitForScreen("HOGMenu"));
    const bool toGame = !driver.state().find("button", "back_main").has_value();
    ASSERT_NO_FATAL_FAILURE(leave(driver, toGame ? "tut_hog_back_to_game" : "back_main", "HOGMenu"));
    ShownScreen after;
    ASSERT_TRUE(driver.waitForState(
        [](const ShownScreen& s) { return s.screen == "PlayMenu" || s.screen == "Groups" || s.screen == "Teaser"; },
        seconds(60), &after))
        << "on " << after.screen;
    if (after.screen == "Teaser") ASSERT_NO_FATAL_FAILURE(press(driver, "continue"));

    // The planet's first visit from the groups screen, and its way back.
    if (driver.state().screen == "PlayMenu") {
        if (!shape.portrait()) press(driver, "tab_main");
        ASSERT_NO_FATAL_FAILURE(playTile(driver, "main_game_1", false));
        ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return s.screen == "Teaser" || s.screen == "Groups"; },
                                        seconds(60)));
        if (driver.state().screen == "Teaser") ASSERT_NO_FATAL_FAILURE(press(driver, "continue"));
    }
    ASSERT_TRUE(driver.waitForScreen("Groups"));
    await(driver, "group", "Primal", true);
    ASSERT_NO_FATAL_FAILURE(leave(driver, "planet"));
    ASSERT_TRUE(driver.waitForScreen("Planet"));
    await(driver, "planet", "Planet");
    ASSERT_NO_FATAL_FAILURE(look(driver, "50_planet", "Planet"));
    ASSERT_NO_FATAL_FAILURE(press(driver, "back"));
    ASSERT_TRUE(driver.waitForState([](const ShownScreen& s) { return s.screen != "Planet" || !s.all("dialog").empty(); },
                                    seconds(60)));
    if (!driver.state().all("dialog").empty()) {
        ASSERT_NO_FATAL_FAILURE(look(driver, "51_planet_back", "", driver.state().all("dialog").front().name));
    } else {
        ASSERT_NO_FATAL_FAILURE(look(driver, "51_planet_back", ""));
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutsWindow,
                         ::testing::Values(Shape{1366, 768, "1366x768"}, Shape{1024, 768, "1024x768"},
                                           Shape{768, 1024, "576x768"}, Shape{1366, 768, "1366x768", "DE"},
                                           Shape{1024, 768, "1024x768", "DE"}, Shape{768, 1024, "576x768", "DE"}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return info.param.name(); });

}  // namespace
