// A player who kills the game in the middle of play loses at most the reaction that was under way:
// the Application runs in a child process on the bundled data and makes one reaction after the
// other while the test kills it (SIGKILL) at random moments, then reads every save back.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/BundledDataFixture.h"
#include "app/SavedProgress.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/KeyValueText.h"
#include "game/GameFlow.h"
#include "hog/HOGGame.h"
#include "hog/HOGGameMng.h"
#include "hog/HOGObject.h"
#include "minigames/bejoined/LayoutMatchDirect.h"
#include "ui/layouts/Layout.h"

namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

class KilledMidPlayTest : public BundledProgramTest {
  protected:
    KilledMidPlayTest() : BundledProgramTest("killed") {}

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            double dt = 16.0;
            app->update(dt);
        }
    }

    // A child process running body with the write end of a pipe; the read end goes to in.
    template <typename Body>
    pid_t startChild(int& in, Body body) {
        int fds[2];
        if (pipe(fds) != 0) return -1;
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            body(fds[1]);
        }
        close(fds[1]);
        in = fds[0];
        return child;
    }

    // The child: starts the game, then makes the hinted reaction of the current game again and
    // again, writing a line of "save-file: element" texts (tab between results) to the pipe once
    // the reaction returned.
    [[noreturn]] void playUntilKilled(int out) {
        startOnBundledData();
        if (app == nullptr || app->getNavigation().currentName() != "MainMenu") _exit(2);
        GameFlow& flow = app->getGameFlowRef();
        const std::vector<std::string> episodes = {"main_game_1", "main_game_2", "main_game_3"};
        for (;;) {
            LogicReactionInfo hint;
            Game* game = nullptr;
            for (const std::string& episode : episodes) {
                CommandDispatcher::instance()->send(Command("play_episode", {episode}, ""));
                frames(2);
                game = flow.currentGame();
                if (game == nullptr || flow.getCurrentName() != episode) continue;
                hint = flow.chooseHint();
                if (!hint.sources.names.empty() && !hint.results.names.empty()) break;
            }
            if (game == nullptr || hint.sources.names.empty() || hint.results.names.empty()) {
                // Nothing left to make: idle until killed.
                for (;;) frames(1);
            }
            flow.react(hint.sources, hint.results);
            std::string line;
            for (const std::string& result : hint.results.names)
                line += (line.empty() ? "" : "\t") + flow.getCurrentName() + "_save.xml: " + lower(result);
            line += "\n";
            if (write(out, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(3);
            frames(1 + static_cast<int>(std::rand() % 3));
        }
    }
};

TEST_F(KilledMidPlayTest, EveryKillLeavesReadableSavesWithAllButTheLastReaction) {
    std::mt19937 random(7);
    const std::filesystem::path profiles = user;
    std::vector<std::string> made;
    int kills = 0;
    for (int run = 0; run < 50; ++run) {
        int fds[1];
        const pid_t child = startChild(fds[0], [this](int out) { playUntilKilled(out); });
        ASSERT_GE(child, 0);
        // Kill after a random number of reactions of this run (none for some), a random moment on.
        const int wanted = std::uniform_int_distribution<int>(0, 4)(random);
        std::string pending;
        int got = 0;
        std::vector<std::string> thisRun;
        while (got < wanted) {
            // A child that stops making reactions is a failure, not a hang.
            pollfd ready{fds[0], POLLIN, 0};
            if (poll(&ready, 1, 120000) <= 0) {
                kill(child, SIGKILL);
                waitpid(child, nullptr, 0);
                FAIL() << "run " << run << ": no reaction came for two minutes";
            }
            char buffer[512];
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            pending.append(buffer, static_cast<size_t>(n));
            size_t end = 0;
            while ((end = pending.find('\n')) != std::string::npos) {
                thisRun.push_back(pending.substr(0, end));
                pending.erase(0, end + 1);
                ++got;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 40)(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // What came in the pipe after the count was reached was made too.
        char buffer[512];
        ssize_t n = 0;
        while ((n = read(fds[0], buffer, sizeof buffer)) > 0) pending.append(buffer, static_cast<size_t>(n));
        close(fds[0]);
        size_t end = 0;
        while ((end = pending.find('\n')) != std::string::npos) {
            thisRun.push_back(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "run " << run << ": the child ended by itself with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        ++kills;

        ASSERT_EQ(unreadableSaves(profiles), "") << "after kill " << run;
        std::set<std::string> opened;
        for (const std::string& e : openedElements(profiles)) opened.insert(lower(e));
        // Only the last reaction may be lost; every earlier one of any run is kept.
        if (!thisRun.empty()) thisRun.pop_back();
        for (const std::string& reaction : thisRun) {
            size_t from = 0;
            for (size_t tab; (tab = reaction.find('\t', from)) != std::string::npos; from = tab + 1)
                made.push_back(reaction.substr(from, tab - from));
            made.push_back(reaction.substr(from));
        }
        for (const std::string& e : made) EXPECT_TRUE(opened.count(e)) << e << " lost by kill " << run;
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_EQ(kills, 50);
    EXPECT_GT(made.size(), 20u) << "the runs made too few reactions to mean anything";
    std::printf("killed %d times; %zu reactions made before the last of their run\n", kills, made.size());
}

// --- the modes ---------------------------------------------------------------------------------

// A widget of that class anywhere below the widget, or null.
template <typename T>
T* findBelow(Widget* widget) {
    if (widget == nullptr) return nullptr;
    if (auto* found = dynamic_cast<T*>(widget)) return found;
    for (Widget* child : widget->getChildren())
        if (T* found = findBelow<T>(child)) return found;
    return nullptr;
}

// A mode's screen: how it is opened, and what of its state a restart must bring back.
struct KilledMode {
    const char* what;
    const char* screen;
    void (*open)();
    std::string (*state)(Widget* screen);
    // Whether the restarted game shows the state only once the mode is open; else its saves
    // bring it back at the start.
    bool readOpen;
};

std::ostream& operator<<(std::ostream& out, const KilledMode& mode) {
    return out << mode.what;
}

void openMatchGame() {
    CommandDispatcher::instance()->send(Command("play_episode", {"bejoined"}, ""));
}

// The match game's board, cell by cell, and its score.
std::string matchBoard(Widget* screen) {
    auto* board = findBelow<za_directmatch::LayoutMatchDirect>(screen);
    if (board == nullptr) return "no board";
    const KeyValueText state(board->stateText());
    return state.getString("fieldContents", "") + " score " + state.getString("score", "");
}

void openHiddenObjectScene() {
    HOGGame* scene = HOGGameMng::instance()->getGame("hog_game_1");
    if (scene == nullptr) return;
    scene->setUnlocked(true);
    HOGGameMng::instance()->startGame("hog_game_1");
}

// The targets of the scene's running hunt, in order.
std::string huntTargets(Widget*) {
    HOGGame* scene = HOGGameMng::instance()->getGame("hog_game_1");
    if (scene == nullptr || scene->getTask() == nullptr || !scene->getTask()->isActive()) return "no hunt";
    std::string names;
    for (const HOGItemObject* target : scene->getTask()->getTargets()) names += target->getName() + ",";
    return names;
}

class KilledInAModeTest : public KilledMidPlayTest, public ::testing::WithParamInterface<KilledMode> {
  protected:
    bool openTheMode() {
        GetParam().open();
        for (int i = 0; i < 600; ++i) {
            if (app->getNavigation().currentName() == GetParam().screen && !app->getNavigation().isBusy()) {
                frames(120);
                return true;
            }
            frames(1);
        }
        return false;
    }
    // One line from the pipe, waiting at most two minutes; empty when none came.
    static std::string lineFrom(int in) {
        std::string text;
        pollfd ready{in, POLLIN, 0};
        while (text.find('\n') == std::string::npos && poll(&ready, 1, 120000) > 0) {
            char buffer[4096];
            const ssize_t n = read(in, buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, static_cast<size_t>(n));
        }
        const size_t end = text.find('\n');
        return end == std::string::npos ? std::string() : text.substr(0, end);
    }
    // What the mode shows (or, where it shows it only when open, what the start brought back) when
    // the game starts again on the same folder, in a process of its own.
    std::string stateAfterARestart() {
        int in = -1;
        const pid_t child = startChild(in, [this](int out) {
            startOnBundledData();
            if (app == nullptr || (GetParam().readOpen && !openTheMode())) _exit(2);
            const std::string line = GetParam().state(app->getCurrentLayout()) + "\n";
            _exit(write(out, line.data(), line.size()) == static_cast<ssize_t>(line.size()) ? 0 : 3);
        });
        if (child < 0) return "no child";
        const std::string line = lineFrom(in);
        close(in);
        if (line.empty()) kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (!line.empty()) return line;
        return "no restart (" + (WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status))
                                                   : "signal " + std::to_string(WTERMSIG(status))) + ")";
    }
    // The child: opens the mode, plays it two seconds, writes what a restart must show as a line
    // to the pipe, and goes on until killed.
    [[noreturn]] void playTheModeUntilKilled(int out) {
        startOnBundledData();
        if (app == nullptr || app->getNavigation().currentName() != "MainMenu" || !openTheMode()) _exit(2);
        const std::string line = GetParam().state(app->getCurrentLayout()) + "\n";
        if (write(out, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(3);
        for (;;) frames(1);
    }
};

// Killed within the first minute of its first visit, a mode comes back as it was.
TEST_P(KilledInAModeTest, AKillBringsBackTheModeAsItWasLastSaved) {
    std::mt19937 random(5);
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        std::filesystem::remove_all(user);
        std::filesystem::create_directories(user);
        int in = -1;
        const pid_t child = startChild(in, [this](int out) { playTheModeUntilKilled(out); });
        ASSERT_GE(child, 0);
        const std::string shown = lineFrom(in);
        close(in);
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 40)(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        ASSERT_FALSE(shown.empty()) << "the child never showed the mode";
        ASSERT_EQ(unreadableSaves(user), "");
        EXPECT_EQ(stateAfterARestart(), shown);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, KilledInAModeTest,
                         ::testing::Values(KilledMode{"MatchGame", "bejoined", openMatchGame, matchBoard, true},
                                           KilledMode{"HiddenObjectHunt", "HOG", openHiddenObjectScene, huntTargets, false}),
                         [](const ::testing::TestParamInfo<KilledMode>& info) { return std::string(info.param.what); });

}  // namespace
