// Starting the real program from a test and driving it from outside: its process, X11 input
// through xdotool, and what it reports of its screen through ZENTRI_TEST_CONTROL.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "kit/ofRectangle.h"

extern char** environ;

// The program, started with extra environment and its standard output captured.
class RunningProgram {
  public:
    // The program runs in folder when one is given, else in the test's own working directory; its
    // standard error goes to errorFile when one is given. A launcher (a program and its arguments,
    // found on the PATH) starts it when one is given. An extra entry replaces the test's own
    // variable of that name.
    explicit RunningProgram(const std::vector<std::string>& extra, const std::string& folder = "",
                            const std::string& errorFile = "", std::vector<std::string> launcher = {}) {
        const auto replaced = [&](const std::string& entry) {
            const size_t equals = entry.find('=');
            if (equals == std::string::npos) return false;
            const std::string name = entry.substr(0, equals + 1);
            return std::any_of(extra.begin(), extra.end(), [&](const std::string& e) { return e.rfind(name, 0) == 0; });
        };
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (!replaced(*e)) env.emplace_back(*e);
        // Mesa leaks a little in every process that draws.
        env.emplace_back("ASAN_OPTIONS=detect_leaks=0");
        env.insert(env.end(), extra.begin(), extra.end());
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        if (!errorFile.empty())
            posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                             0644);
        launcher.push_back(ZENTRI_GAME_BINARY);
        std::vector<char*> argv;
        for (std::string& a : launcher) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        output = fds[0];
    }

    ~RunningProgram() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (output >= 0) close(output);
    }

    // Waits for the end and reads what it printed; false on a time-out.
    bool finish(int& status, std::string& printed, std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = 0;
                char buffer[4096];
                ssize_t n = 0;
                while ((n = read(output, buffer, sizeof buffer)) > 0)
                    printed.append(buffer, static_cast<size_t>(n));
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    pid_t pid = 0;
    int output = -1;
};

template <typename Condition>
bool waitFor(Condition condition, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}



// Runs a program with its arguments and waits for it; its exit status, or -1 when it cannot start.
inline int runTool(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One line of the program's screen description.
struct ShownWidget {
    std::string kind;
    std::string name;
    ofRectangle rect;
    std::string what;
    // A label's wrapped text, its width and height in design units.
    float textWidth = 0;
    float textHeight = 0;
    // The levels below its root (the screen or a dialog): the widgets before it of each smaller
    // depth, the nearest first, are its parent and their parents.
    int depth = 0;
    float centreX() const { return rect.x + rect.width / 2; }
    float centreY() const { return rect.y + rect.height / 2; }
};

struct ShownScreen {
    std::string screen;
    std::vector<ShownWidget> widgets;
    // Lines that describe no widget ("queue ...", "frames ..."), by their first word.
    std::vector<std::pair<std::string, std::string>> notes;

    // The rest of the first line of that first word; empty without one.
    std::string note(const std::string& kind) const {
        for (const auto& [k, text] : notes)
            if (k == kind) return text;
        return "";
    }
    // The frames updated when the description was written; -1 when it does not say.
    long updates() const {
        const std::string frames = note("frames");
        const size_t at = frames.find("updates=");
        return at == std::string::npos ? -1 : std::atol(frames.c_str() + at + 8);
    }

    // The first widget of that kind ("*": any) whose name (or, when byWhat, whose element, group
    // or text) is the given text.
    std::optional<ShownWidget> find(const std::string& kind, const std::string& text, bool byWhat = false) const {
        for (const ShownWidget& w : widgets)
            if ((kind == "*" || w.kind == kind) && (byWhat ? w.what : w.name) == text) return w;
        return std::nullopt;
    }
    std::vector<ShownWidget> all(const std::string& kind) const {
        std::vector<ShownWidget> found;
        for (const ShownWidget& w : widgets)
            if (w.kind == kind) found.push_back(w);
        return found;
    }
};

// The program in a window of the design size (design and window pixels are the same), with a
// fresh per-user folder and the control folder of its own.
class ProgramDriver {
  public:
    ProgramDriver(const std::filesystem::path& scratch, const std::string& size, std::vector<std::string> extra = {},
                  std::vector<std::string> launcher = {})
        : scratch_(scratch), control_(scratch / "control") {
        std::filesystem::create_directories(control_);
        // What an earlier run left is not this run's screen.
        std::error_code ec;
        std::filesystem::remove(control_ / "state.txt", ec);
        std::filesystem::remove(control_ / "shot", ec);
        extra.push_back("XDG_DATA_HOME=" + (scratch / "home").string());
        extra.push_back("ZENTRI_TEST_WINDOW=" + size);
        extra.push_back("ZENTRI_TEST_CONTROL=" + control_.string());
        program_.emplace(extra, "", "", std::move(launcher));
    }

    RunningProgram& program() { return *program_; }
    // The folder of a profile's saves ("default" until the player gave a name).
    std::filesystem::path userFolder(const std::string& profile = "default") const {
        return scratch_ / "home" / "Hollin" / "ZentriAltoHOG" / profile;
    }

    ShownScreen state() const {
        ShownScreen shown;
        std::ifstream file(control_ / "state.txt");
        std::string line;
        while (std::getline(file, line)) {
            std::istringstream in(line);
            std::string kind;
            in >> kind;
            if (kind == "screen") {
                std::getline(in >> std::ws, shown.screen);
                continue;
            }
            ShownWidget w;
            w.kind = kind;
            w.depth = static_cast<int>(line.find_first_not_of(' ') / 2);
            in >> w.name >> w.rect.x >> w.rect.y >> w.rect.width >> w.rect.height;
            if (kind == "label") in >> w.textWidth >> w.textHeight;
            if (!in) {
                const size_t space = line.find(' ');
                shown.notes.emplace_back(kind, space == std::string::npos ? "" : line.substr(space + 1));
                continue;
            }
            std::getline(in >> std::ws, w.what);
            shown.widgets.push_back(w);
        }
        return shown;
    }

    // Waits until the description satisfies the test; the last description read either way.
    template <typename Test>
    bool waitForState(Test test, std::chrono::seconds limit, ShownScreen* last = nullptr) const {
        ShownScreen shown;
        const bool met = waitFor(
            [&] {
                shown = state();
                return test(shown);
            },
            limit);
        if (last != nullptr) *last = shown;
        return met;
    }
    bool waitForScreen(const std::string& name, std::chrono::seconds limit = std::chrono::seconds(60)) const {
        return waitForState([&](const ShownScreen& s) { return s.screen == name; }, limit);
    }

    // A frame written to the file (removed first); false when none came.
    bool shot(const std::filesystem::path& file) const {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        {
            std::ofstream request(control_ / "shot.part");
            request << file.string() << "\n";
        }
        std::filesystem::rename(control_ / "shot.part", control_ / "shot", ec);
        return waitFor([&] { return !std::filesystem::exists(control_ / "shot") && std::filesystem::exists(file) &&
                                    std::filesystem::file_size(file) > 0; },
                       std::chrono::seconds(20));
    }

    // The design area of the screen shape and the window it is shown in (the game starts full
    // screen, which covers the private display): design points are fitted and centred in it.
    void setDesign(float width, float height, float windowWidth = 1366, float windowHeight = 768) {
        scale_ = std::min(windowWidth / width, windowHeight / height);
        left_ = (windowWidth - width * scale_) / 2;
        top_ = (windowHeight - height * scale_) / 2;
    }
    // A design point in window pixels.
    float windowX(float x) const { return left_ + x * scale_; }
    float windowY(float y) const { return top_ + y * scale_; }

    // Whether the program said, in a description written after this call, that a press now
    // reaches its screen or top dialog (the screen changes, a dialog comes in, the panes move:
    // a press then is set aside). A press is sent either way; waiting is bounded.
    bool awaitInput(std::chrono::seconds limit = std::chrono::seconds(60)) const {
        const long since = state().updates();
        return waitForState(
            [since](const ShownScreen& s) { return s.updates() != since && s.note("input") == "takes=1"; }, limit);
    }

    // Pointer input at design points, through xdotool on the program's window, once the program
    // takes it.
    bool click(float x, float y) const {
        awaitInput();
        return move(x, y) && runTool({"xdotool", "click", "1"}) == 0;
    }
    // False for a widget that was not found (no size).
    bool click(const ShownWidget& w) const { return w.rect.width > 0 && click(w.centreX(), w.centreY()); }
    // Press at one point, hold, move there in steps, rest, release: slow enough for a loaded
    // machine's frames to see each step.
    bool drag(float x0, float y0, float x1, float y1, int steps = 20) const {
        awaitInput();
        if (!move(x0, y0) || runTool({"xdotool", "mousedown", "1"}) != 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        for (int i = 1; i <= steps; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            if (!move(x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(steps),
                      y0 + (y1 - y0) * static_cast<float>(i) / static_cast<float>(steps)))
                return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return runTool({"xdotool", "mouseup", "1"}) == 0;
    }
    bool move(float x, float y) const {
        return runTool({"xdotool", "search", "--sync", "--name", "Zentri Alto", "mousemove", "--window", "%1",
                        std::to_string(static_cast<int>(windowX(x))), std::to_string(static_cast<int>(windowY(y)))}) == 0;
    }
    // Gives the program's window the keyboard once it is there: without a window manager nobody
    // focuses a new window, and the game waits while it is not focused.
    bool focus() const {
        return runTool({"xdotool", "search", "--sync", "--name", "Zentri Alto", "windowfocus", "%1"}) == 0;
    }
    bool type(const std::string& text) const {
        return runTool({"xdotool", "search", "--sync", "--name", "Zentri Alto", "windowfocus", "--sync", "%1",
                        "type", "--delay", "40", text}) == 0;
    }
    bool key(const std::string& name) const {
        return runTool({"xdotool", "search", "--sync", "--name", "Zentri Alto", "windowfocus", "--sync", "%1",
                        "key", name}) == 0;
    }

    // Whether the screen shows a dialog of that name.
    static bool showsDialog(const ShownScreen& s, const std::string& name) {
        for (const ShownWidget& w : s.widgets)
            if (w.kind == "dialog" && w.name == name) return true;
        return false;
    }

    // The first start asks the player's name on the main menu: the name is typed into the box and
    // applied, and the box goes. A message of what failed, empty when it went through.
    std::string nameThePlayer(const std::string& name) const {
        using std::chrono::seconds;
        if (!focus()) return "no window to focus";
        ShownScreen shown;
        if (!waitForState([](const ShownScreen& s) { return showsDialog(s, "EnterName"); }, seconds(120),
                          &shown))
            return "no name box on \"" + shown.screen + "\"";
        // The box, once it has come in: no animation of its own, and the field in one place over
        // two descriptions written at different frames (a loaded machine writes one every few
        // seconds, so rereading the same file proves nothing).
        std::optional<ShownWidget> last;
        long lastUpdates = -1;
        auto settled = [&](const ShownScreen& s) {
            const std::optional<ShownWidget> field = s.find("*", "edit");
            const std::string queue = s.note("queue");
            if (!field || queue.find("current=EnterName(") == std::string::npos ||
                queue.find("animating=0") == std::string::npos)
                return false;
            if (s.updates() == lastUpdates) return false;
            const bool still = last && field->rect.x == last->rect.x && field->rect.y == last->rect.y &&
                               field->rect.width == last->rect.width;
            last = field;
            lastUpdates = s.updates();
            return still;
        };
        if (!waitForState(settled, seconds(90), &shown)) return "the name field did not settle";
        auto typed = [&](const ShownScreen& s) {
            const std::optional<ShownWidget> edit = s.find("*", "edit");
            return edit && edit->what == name;
        };
        // Every key reaches the field, however fast it is typed: the name is typed once.
        const std::optional<ShownWidget> field = shown.find("*", "edit");
        if (!field) return "the name field went away";
        if (!click(*field)) return "no pointer input reached the window";
        if (!type(name)) return "no key reached the window";
        waitForState(typed, seconds(30), &shown);
        if (!typed(shown = state())) {
            const std::optional<ShownWidget> now = shown.find("*", "edit");
            return "the name field did not take the name: it shows \"" + (now ? now->what : "") + "\" (" +
                   shown.note("frames") + ")";
        }
        const std::optional<ShownWidget> apply = shown.find("button", "middle");
        if (!apply || !click(*apply)) return "no apply button";
        if (!waitForState([](const ShownScreen& s) { return !showsDialog(s, "EnterName"); }, seconds(90),
                          &shown))
            return "the name box stayed";
        return "";
    }

  private:
    std::filesystem::path scratch_;
    std::filesystem::path control_;
    std::optional<RunningProgram> program_;
    float scale_ = 1;
    float left_ = 0;
    float top_ = 0;
};
