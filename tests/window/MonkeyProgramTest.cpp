// Random input to the real program in its window: presses, drags and releases at random places
// and on what the screen shows, the wheel, keys (Escape, Return, Alt+Enter, letters), focus loss
// and regain. Nothing may crash or stall, and the progress on disk may only grow.
//   ZENTRI_MONKEY_EVENTS=n  how many events (default 1500)
//   ZENTRI_MONKEY_SEED=s    the generator's seed (default 1); printed, so a failure can be replayed
//   ZENTRI_MONKEY_WINDOW=WxH  the window size the program is asked for (default 1366x768); a
//                           portrait size (576x768) plays the portrait screens
// Where the input has not reached a mode by half its events, the program is restarted and walks
// into one (chosen by the seed) as a player would, so every run plays a mode.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/SavedProgress.h"

// X11 last: its macros clash with names above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "ProgramDriver.h"
#include "ProgramSteps.h"
#include "X11TestSupport.h"

namespace fs = std::filesystem;

namespace {

unsigned long numberFromEnvironment(const char* name, unsigned long fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    return end != nullptr && *end == '\0' ? value : fallback;
}

// What counts as the screen having changed: its name, or which buttons, pictures and texts it
// shows (positions left out, so that an animation alone is no change).
std::string screenKey(const ShownScreen& shown) {
    std::string key = shown.screen;
    std::set<std::string> parts;
    for (const ShownWidget& w : shown.widgets)
        if (w.kind != "widget") parts.insert(w.kind + " " + w.name + " " + w.what);
    for (const std::string& p : parts) key += "\n" + p;
    return key;
}

// The progress in every save of each player's folder: its save files, opened elements, done
// achievements, finished tutorials and assembled artifacts. A player deleted on the profile
// screens takes their progress along: only the folders still there are compared.
std::map<std::string, std::set<std::string>> progressByPlayer(const fs::path& profiles) {
    std::map<std::string, std::set<std::string>> progress;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(profiles, ec))
        if (entry.is_directory()) progress[entry.path().filename().string()] = progressFacts(entry.path());
    return progress;
}

// What a player that still exists had and is gone, one a line.
std::string lostSince(const std::map<std::string, std::set<std::string>>& before,
                      const std::map<std::string, std::set<std::string>>& now) {
    std::string lost;
    for (const auto& [player, elements] : before) {
        const auto still = now.find(player);
        if (still == now.end()) continue;
        for (const std::string& e : elements)
            if (!still->second.count(e)) lost += player + "/" + e + "\n";
    }
    return lost;
}

// The design area of the screens the program shows in a window of that size: portrait, 4:3 or wide.
struct Design {
    float width = 1366;
    float height = 768;
};
Design designFor(const std::string& window) {
    int w = 0;
    int h = 0;
    if (std::sscanf(window.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) return {};
    if (w < h) return {768, 1024};
    if (w * 3 == h * 4) return {1024, 768};
    return {};
}

// The program's window goes away when it quits or switches full screen: requests to a window
// that is gone are not the test's failure.
int ignoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

// The screens of the modes, and how a start walks into one: the tiles of the match game and the
// falling-blocks game on the play menu's "more" page, and the hidden-object menu's button.
const char* const kModeScreens[] = {"matchtrix", "bejoined", "HOGMenu", "HOG"};
const char* const kModeEntries[] = {"bejoined", "matchtrix", "hog_menu"};

bool inAMode(const ShownScreen& shown) {
    for (const char* mode : kModeScreens)
        if (shown.screen == mode) return true;
    return false;
}

// From a start's main menu into the mode: the name box answered where it asks, Play, the "more"
// page where the menu has one, then the tile's play button (the hidden-object menu's button where
// the tile is not in view). Empty when the mode came, else what failed.
std::string walkIntoAMode(ProgramDriver& driver, const std::string& entry, const Design& design, Display* display,
                          Window window) {
    using std::chrono::seconds;
    // The window is full screen, or the size an earlier start left it in (Alt+Enter).
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display, window, &a) || a.width <= 0) return "no window";
    driver.setDesign(design.width, design.height, static_cast<float>(a.width), static_cast<float>(a.height));
    ShownScreen shown;
    // A box the last start left for this one (a save set aside, a reward, a question) is closed,
    // as a player closes it, before the name box or the menu itself.
    bool menu = false;
    for (int boxes = 0; boxes < 5 && !menu; ++boxes) {
        const bool shows = driver.waitForState(
            [](const ShownScreen& s) { return s.screen == "MainMenu" && nothingOnTheWay(s); }, seconds(120), &shown);
        if (!shows) return "no main menu: \"" + shown.screen + "\", dialogs " + shown.note("queue");
        menu = ProgramDriver::showsDialog(shown, "EnterName") || shown.note("queue").find("current=- ") != std::string::npos;
        if (menu) break;
        std::optional<ShownWidget> close;
        for (const char* name : {"close", "right", "middle", "left"})
            if (!close) close = shown.find("button", name);
        if (!close || !driver.click(*close)) return "a box on the main menu without a button: " + shown.note("queue");
        driver.waitForState([&](const ShownScreen& s) { return s.note("queue") != shown.note("queue"); }, seconds(60));
    }
    if (!menu) return "boxes on the main menu kept coming: " + shown.note("queue");
    if (ProgramDriver::showsDialog(shown, "EnterName")) {
        const std::string named = driver.nameThePlayer("Monkey");
        if (!named.empty()) return named;
    }
    if (!driver.click(awaitWidget(driver, "button", "play")) || !driver.waitForScreen("PlayMenu"))
        return "no play menu after Play";
    if (driver.state().find("button", "tab_more") && !driver.click(awaitWidget(driver, "button", "tab_more")))
        return "no \"more\" page";
    std::optional<ShownWidget> press;
    const std::optional<ShownWidget> tile = stillWidget(
        driver, [&](const ShownScreen& s) { return s.find("widget", entry); }, true, seconds(10));
    if (tile)
        for (const ShownWidget& b : driver.state().all("button"))
            if (b.name == "play" && tile->rect.inside(b.centreX(), b.centreY())) press = b;
    if (!press) press = awaitWidget(driver, "button", "hog_menu");
    if (!driver.click(*press)) return "no tile or hidden-object button to press";
    if (!driver.waitForState(inAMode, seconds(60), &shown)) return "no mode after its tile: \"" + shown.screen + "\"";
    return "";
}

class Monkey {
  public:
    Monkey(Display* display, unsigned long seed, Design design)
        : display_(display), design_(design), random_(static_cast<unsigned>(seed)) {
        decoy_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 10, 10, 0, 0, 0);
        XMapWindow(display_, decoy_);
        XSync(display_, False);
    }
    ~Monkey() {
        XDestroyWindow(display_, decoy_);
        XSync(display_, False);
    }

    // One random event at the window; the description tells where things are. The event in words.
    std::string event(Window window, const ShownScreen& shown) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(display_, window, &a) || a.width <= 0) return "no window";
        int ox = 0, oy = 0;
        Window child = 0;
        XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &ox, &oy, &child);
        // Design and window pixels: the design area fits the window, centred.
        const float scale = std::min(static_cast<float>(a.width) / design_.width,
                                     static_cast<float>(a.height) / design_.height);
        const float left = (static_cast<float>(a.width) - design_.width * scale) / 2;
        const float top = (static_cast<float>(a.height) - design_.height * scale) / 2;
        auto toScreen = [&](float x, float y) {
            return std::make_pair(ox + static_cast<int>(left + x * scale),
                                  oy + static_cast<int>(top + y * scale));
        };
        // What a player could press: with a dialog up, only the topmost dialog's own widgets, which
        // the description lists after it. The text field ("edit", described as a label) is one:
        // tapped, it takes the keys, so a name box that asks for a name can be answered.
        size_t first = 0;
        for (size_t i = 0; i < shown.widgets.size(); ++i)
            if (shown.widgets[i].kind == "dialog") first = i + 1;
        std::vector<ShownWidget> targets;
        for (size_t i = first; i < shown.widgets.size(); ++i) {
            const ShownWidget& w = shown.widgets[i];
            const bool field = w.kind == "label" && w.name == "edit";
            if ((w.kind == "button" || w.kind == "element" || w.kind == "group" || field) && w.rect.width > 0 &&
                w.rect.height > 0)
                targets.push_back(w);
        }
        // The hints (the toolbar's button, the page or bubble it opens, and their items), the play
        // buttons that lead to them and the ways into the modes are a few buttons among many: one
        // tap on a target in four goes to one of them when they are shown.
        std::vector<ShownWidget> hints;
        for (const ShownWidget& w : targets)
            if (w.kind == "button" && (w.name == "play" || w.name == "hint" || w.name == "hints" ||
                                       w.name == "tab_more" || w.name == "hog_menu" ||
                                       w.name.rfind("use_hint", 0) == 0))
                hints.push_back(w);
        auto somewhere = [&](bool onTarget) {
            if (onTarget && !hints.empty() && pick(4) == 0) {
                const ShownWidget& w = hints[pick(hints.size())];
                return std::make_pair(w.centreX(), w.centreY());
            }
            if (onTarget && !targets.empty()) {
                const ShownWidget& w = targets[pick(targets.size())];
                return std::make_pair(w.centreX(), w.centreY());
            }
            return std::make_pair(static_cast<float>(pick(static_cast<size_t>(design_.width))),
                                  static_cast<float>(pick(static_cast<size_t>(design_.height))));
        };
        const unsigned roll = pick(100);
        if (roll < 40) {
            const auto [x, y] = somewhere(roll < 28);
            const auto [sx, sy] = toScreen(x, y);
            motion(sx, sy);
            button(1, true);
            frame();
            button(1, false);
            return "tap " + point(x, y);
        }
        if (roll < 60) {
            const auto [x0, y0] = somewhere(roll < 55);
            const auto [x1, y1] = somewhere(roll < 50);
            const auto [sx0, sy0] = toScreen(x0, y0);
            const auto [sx1, sy1] = toScreen(x1, y1);
            motion(sx0, sy0);
            button(1, true);
            for (int i = 1; i <= 6; ++i) {
                frame();
                motion(sx0 + (sx1 - sx0) * i / 6, sy0 + (sy1 - sy0) * i / 6);
            }
            frame();
            button(1, false);
            return "drag " + point(x0, y0) + " to " + point(x1, y1);
        }
        if (roll < 66) {
            const auto [x, y] = somewhere(false);
            const auto [sx, sy] = toScreen(x, y);
            motion(sx, sy);
            const unsigned wheel = pick(2) == 0 ? 4 : 5;
            button(wheel, true);
            button(wheel, false);
            return "wheel " + std::to_string(wheel) + " at " + point(x, y);
        }
        if (roll < 84) {
            static const KeySym keys[] = {XK_Escape, XK_Escape, XK_Escape, XK_Return, XK_BackSpace, XK_a,
                                          XK_k,      XK_1,      XK_space,  XK_Left,   XK_Tab};
            const KeySym key = keys[pick(sizeof keys / sizeof keys[0])];
            press(key);
            return std::string("key ") + XKeysymToString(key);
        }
        if (roll < 86) {
            keyChord(XK_Alt_R, XK_Return);
            return "Alt+Enter";
        }
        if (roll < 88) {
            XSetInputFocus(display_, decoy_, RevertToParent, CurrentTime);
            XSync(display_, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            XSetInputFocus(display_, window, RevertToParent, CurrentTime);
            XSync(display_, False);
            return "focus lost and regained";
        }
        const auto [x, y] = somewhere(false);
        const auto [sx, sy] = toScreen(x, y);
        motion(sx, sy);
        return "hover " + point(x, y);
    }

  private:
    unsigned pick(size_t n) {
        return static_cast<unsigned>(std::uniform_int_distribution<size_t>(0, n - 1)(random_));
    }
    static std::string point(float x, float y) {
        return std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y));
    }
    static void frame() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }
    void motion(int x, int y) {
        XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
        XSync(display_, False);
    }
    void button(unsigned b, bool down) {
        XTestFakeButtonEvent(display_, b, down ? True : False, CurrentTime);
        XSync(display_, False);
    }
    void press(KeySym key) {
        const KeyCode code = XKeysymToKeycode(display_, key);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        XSync(display_, False);
    }
    void keyChord(KeySym modifier, KeySym key) {
        const KeyCode m = XKeysymToKeycode(display_, modifier);
        const KeyCode k = XKeysymToKeycode(display_, key);
        XTestFakeKeyEvent(display_, m, True, CurrentTime);
        XTestFakeKeyEvent(display_, k, True, CurrentTime);
        XTestFakeKeyEvent(display_, k, False, CurrentTime);
        XTestFakeKeyEvent(display_, m, False, CurrentTime);
        XSync(display_, False);
    }

    Display* display_;
    Design design_;
    Window decoy_ = 0;
    std::mt19937 random_;
};

TEST(Monkey, RandomInputNeitherCrashesNorStallsNorLosesProgress) {
    const unsigned long events = numberFromEnvironment("ZENTRI_MONKEY_EVENTS", 1500);
    const unsigned long seed = numberFromEnvironment("ZENTRI_MONKEY_SEED", 1);
    const char* windowSetting = std::getenv("ZENTRI_MONKEY_WINDOW");
    const std::string window = windowSetting != nullptr && *windowSetting != '\0' ? windowSetting : "1366x768";
    const Design design = designFor(window);
    std::printf("monkey: %lu events, seed %lu (ZENTRI_MONKEY_SEED=%lu replays it), window %s, screens %gx%g\n",
                events, seed, seed, window.c_str(), design.width, design.height);
    const fs::path scratch = fs::temp_directory_path() / ("zentri-monkey-" + std::to_string(getpid()));
    fs::remove_all(scratch);
    const fs::path shots = fs::current_path() / "program-shots" / "monkey";
    fs::remove_all(shots);
    fs::create_directories(shots);

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) << "no XTest";
    XSetErrorHandler(ignoreXErrors);
    auto monkey = std::make_unique<Monkey>(display, seed, design);

    std::map<std::string, std::set<std::string>> had;
    std::map<std::string, int> screensSeen;
    std::string sameSince;
    unsigned long unchanged = 0;
    int starts = 0;
    std::vector<std::string> recent;
    const fs::path profiles = scratch / "home" / "Hollin" / "ZentriAltoHOG";
    unsigned long done = 0;
    auto reachedAMode = [&] {
        for (const char* mode : kModeScreens)
            if (screensSeen.count(mode) != 0) return true;
        return false;
    };
    bool intoAMode = false;
    bool walked = false;
    while (done < events) {
        ProgramDriver driver(scratch, window);
        ++starts;
        ASSERT_GT(driver.program().pid, 0);
        Window window = 0;
        ASSERT_TRUE(waitFor(
            [&] {
                window = findWindowNamed(display, "Zentri Alto: Ember Vault");
                XWindowAttributes a{};
                return window != 0 && XGetWindowAttributes(display, window, &a) && a.map_state == IsViewable;
            },
            std::chrono::seconds(60)));
        // Without a window manager nobody focuses a new window, and the game waits while unfocused.
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XSync(display, False);
        ASSERT_TRUE(driver.waitForState(
            [](const ShownScreen& s) { return !s.screen.empty() && s.screen != "(splash)"; },
            std::chrono::seconds(120)))
            << "start " << starts << " never showed a screen; the program "
            << (kill(driver.program().pid, 0) == 0 ? "runs" : "is gone");
        if (intoAMode) {
            const std::string entry = kModeEntries[seed % (sizeof kModeEntries / sizeof kModeEntries[0])];
            std::printf("monkey: no mode by event %lu: start %d walks into %s\n", done, starts, entry.c_str());
            ASSERT_EQ(walkIntoAMode(driver, entry, design, display, window), "") << "walking into " << entry;
            intoAMode = false;
            walked = true;
        }
        bool ended = false;
        for (; done < events && !ended; ++done) {
            if (!walked && done == events / 2 && !reachedAMode()) {
                intoAMode = true;
                break;
            }
            const ShownScreen shown = driver.state();
            if (const Window now = findWindowNamed(display, "Zentri Alto: Ember Vault")) window = now;
            ++screensSeen[shown.screen];
            const std::string key = screenKey(shown);
            if (key == sameSince) {
                ++unchanged;
            } else {
                sameSince = key;
                unchanged = 0;
            }
            if (unchanged >= 100) {
                driver.shot(shots / "stuck.png");
                // What the screen described at the time, for the replay.
                std::error_code ignored;
                fs::copy_file(scratch / "control" / "state.txt", shots / "stuck-state.txt",
                              fs::copy_options::overwrite_existing, ignored);
                std::string last;
                for (const std::string& r : recent) last += "  " + r + "\n";
                FAIL() << "stuck on screen \"" << shown.screen << "\" for 100 events at event " << done
                       << " (seed " << seed << "), the last events:\n"
                       << last;
            }
            recent.push_back(monkey->event(window, shown));
            if (std::getenv("ZENTRI_MONKEY_TRACE") != nullptr) {
                std::printf("%lu %s: %s\n", done, shown.screen.c_str(), recent.back().c_str());
                std::fflush(stdout);
            }
            if (recent.size() > 30) recent.erase(recent.begin());
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            int status = 0;
            if (waitpid(driver.program().pid, &status, WNOHANG) == driver.program().pid) {
                driver.program().pid = 0;
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                    << "the program ended with " << (WIFEXITED(status) ? "code " : "signal ")
                    << (WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status)) << " at event " << done
                    << " (seed " << seed << ") after: " << recent.back();
                // The player quit through the menu: start again, as a player would.
                std::printf("monkey: the program ended at event %lu after: %s\n", done,
                            recent.back().c_str());
                ended = true;
            }
            // A player deleted (and perhaps made again under the same name) starts over.
            std::erase_if(had, [&](const auto& entry) { return !fs::is_directory(profiles / entry.first); });
            if (done % 250 == 0 || ended) {
                const auto now = progressByPlayer(profiles);
                EXPECT_EQ(lostSince(had, now), "") << "lost by event " << done;
                EXPECT_EQ(looseSaves(profiles), "") << "saves beside the players' folders by event " << done;
                for (const auto& [player, facts] : now) had[player].insert(facts.begin(), facts.end());
            }
            if (done % 500 == 0) driver.shot(shots / ("event_" + std::to_string(done) + ".png"));
        }
        if (!ended) {
            sendCloseRequest(display, window);
            int status = 0;
            std::string printed;
            ASSERT_TRUE(driver.program().finish(status, printed, std::chrono::seconds(60)))
                << "no end after the close";
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the close ended it badly";
        }
    }
    monkey.reset();
    XCloseDisplay(display);

    EXPECT_EQ(unreadableSaves(profiles), "");
    const auto now = progressByPlayer(profiles);
    EXPECT_EQ(lostSince(had, now), "") << "lost at the end";
    EXPECT_EQ(looseSaves(profiles), "") << "saves beside the players' folders at the end";
    size_t openedCount = 0;
    for (const auto& entry : now) openedCount += openedElements(profiles / entry.first).size();
    std::printf("monkey: %d starts, %zu players, %zu opened elements, screens:", starts, now.size(),
                openedCount);
    for (const auto& [name, count] : screensSeen) std::printf(" %s (%d)", name.c_str(), count);
    std::printf("\n");
    EXPECT_GE(screensSeen.size(), 2u) << "the monkey never left the first screen";
    // The play menu's "more" page and its tiles lead into the modes, and so does random input.
    size_t inModes = 0;
    for (const char* mode : kModeScreens)
        inModes += screensSeen.count(mode) != 0 ? static_cast<size_t>(screensSeen[mode]) : 0u;
    EXPECT_GT(inModes, 0u) << "the monkey never reached a mode from the \"more\" page";
    fs::remove_all(scratch);
}

}  // namespace
