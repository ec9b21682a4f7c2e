/*
 * Plays by reacting to events, not in a loop. begin() picks an unfinished package and asks for its
 * episode; from then on each screen change decides the next step by state and screen name. The
 * first groups screen makes a move at once, later ones set a timer for the next move. Play ends in
 * finish() when the progress group is complete or the player touches the groups screen. The
 * program is reached through AutoPlayShell, so another shell can stand in for the Application.
 */
#include "app/AutoPlayGame.h"

#include <cstdlib>
#include <set>

#include "app/Application.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/EventNames.h"
#include "game/Game.h"
#include "game/GameFlow.h"
#include "game/GamePackageList.h"
#include "ui/layouts/Layout.h"

namespace {

// Compared with the registry names of the screens; a screen renamed there must be renamed here, or
// play stalls on it.
constexpr const char* kGroupsScreen = "Groups";
constexpr const char* kReactionResultScreen = "ReactionResult";
constexpr const char* kTeaserScreen = "Teaser";
constexpr const char* kPlanetScreen = "Planet";

// Looks gApplication up on each call and keeps no copy, so the shell may exist before the
// Application does.
class ApplicationAutoPlayShell : public AutoPlayShell {
  public:
    GameFlow* gameFlow() override { return gApplication != nullptr ? gApplication->getGameFlow() : nullptr; }
    SchedulerTime* timers() override {
        return gApplication != nullptr ? &gApplication->getTimers() : nullptr;
    }
    void execute(const std::string& cmd, const std::vector<std::string>& params) override {
        if (gApplication != nullptr) gApplication->handleCommand(cmd, params);
    }
    void sendToScreen(const std::string& cmd) override {
        CommandDispatcher::instance()->send(Command(cmd, {}, "cur_layout"));
    }
    std::string currentScreen() override {
        if (gApplication == nullptr || gApplication->getCurrentLayout() == nullptr) return "";
        return gApplication->getNavigation().currentName();
    }
    void closeAllDialogs() override {
        if (gApplication != nullptr) gApplication->getDialogManager().clear();
    }
};

}  // namespace

// Built at the first call, so the constructor below can use it whatever the order of static
// set-up.
AutoPlayShell& applicationAutoPlayShell() {
    static ApplicationAutoPlayShell shell;
    return shell;
}

void startAutoPlay() {
    zaAutoPlayGame::instance()->begin();
}

zaAutoPlayGame::zaAutoPlayGame() : shell_(&applicationAutoPlayShell()) {}

zaAutoPlayGame::~zaAutoPlayGame() {
    // At program exit the event bus may be gone before this object, hence the check.
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
}

// Change the shell only while play is idle: finish() cancels the timer through the shell set at
// that moment.
void zaAutoPlayGame::setShell(AutoPlayShell* shell) {
    shell_ = shell != nullptr ? shell : &applicationAutoPlayShell();
}

// The state is set before start(), as the command sent there can bring a screen change that
// onEvent() judges by state.
void zaAutoPlayGame::begin() {
    if (running) return;
    running = true;
    state = kStarting;
    start();
}

// Takes the first package in the chain that is not completed and is open to play. With A
// completed, B locked and C unlocked the answer is C; it is empty when nothing qualifies.
std::string zaAutoPlayGame::chooseEpisode() {
    GameFlow* flow = shell_->gameFlow();
    if (flow == nullptr) return "";
    const GamePackageList& packages = flow->getPackageList();
    // A chain that runs in a circle ends the search once it comes round.
    std::set<std::string> seen;
    for (std::string name = packages.getFirstPackage(); !name.empty() && seen.insert(name).second;
         name = packages.getNext(name)) {
        Game* game = flow->getCurrentGame(name);
        if (game == nullptr || game->completed) continue;
        const LogicEpisode* episode = game->getEpisode();
        if (game->isUnlocked() || (episode != nullptr && episode->unlockedAtStart)) return name;
    }
    return "";
}

void zaAutoPlayGame::start() {
    const std::string name = chooseEpisode();
    if (name.empty()) {
        state = kFinishing;
        finish();
        return;
    }
    // The active player plays, whoever it is; no player of its own is made.
    EventDispatcher* bus = EventDispatcher::instance();
    // Listening starts before the command, or the screen change it causes could be missed.
    bus->addListener(event_names::kEventLayoutDidChange, this);
    bus->addListener(event_names::kEUserInteraction, this);
    shell_->execute("play_episode", {name, "", "1"});
}

void zaAutoPlayGame::step() {
    switch (state) {
        case kStarting:
            start();
            break;
        case kPlaying:
            makeMove();
            break;
        case kFinishing:
            finish();
            break;
        default:
            break;
    }
}

// The command goes to whichever screen is current, so the groups screen has to be up; onEvent()
// and onTimer() see to that.
void zaAutoPlayGame::makeMove() {
    if (isDone()) {
        state = kFinishing;
        finish();
        return;
    }
    shell_->sendToScreen("initialize");
}

// A missing game flow counts as done, which ends play. Names without a game are passed over.
bool zaAutoPlayGame::isDone() {
    GameFlow* flow = shell_->gameFlow();
    if (flow == nullptr) return true;
    for (const std::string& name :
         flow->getPackageList().getProgressGroup(flow->getProgressGroupName(), true)) {
        Game* game = flow->getCurrentGame(name);
        if (game != nullptr && !game->completed) return false;
    }
    return true;
}

// For r = 0.5 and u = 0.2 the wait is 22 + 3 = 25 seconds; for r = 0.9 and u = 0.5 it is 2 + 4 =
// 6.
float zaAutoPlayGame::moveDelay(float r, float u) {
    return r < 0.85f ? 22.0f + 15.0f * u : 2.0f + 8.0f * u;
}

void zaAutoPlayGame::scheduleMove() {
    const float r = 2.0f * static_cast<float>(std::rand() % 32768) / 32768.0f - 1.0f;
    const float u = static_cast<float>(std::rand() % 32768) / 32768.0f;
    SchedulerTime* timers = shell_->timers();
    // A timer already waiting is kept, so coming back to the groups screen twice does not queue
    // two moves.
    if (timers != nullptr && !timers->find(this)) timers->schedule(this, moveDelay(r, u), 1);
}

// Listeners and timer go before the main menu is asked for, so that screen change no longer
// reaches onEvent().
void zaAutoPlayGame::finish() {
    running = false;
    state = kIdle;
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
    if (SchedulerTime* timers = shell_->timers()) timers->unschedule(this);
    shell_->execute("layout", {"MainMenu"});
}

bool zaAutoPlayGame::onEvent(Event* event) {
    if (event->name == event_names::kEventLayoutDidChange) {
        const auto* screen = event->payloadAs<const Layout>();
        if (screen == nullptr) return false;
        // The screen's own file may rename it; the navigation knows it by its registry name.
        const std::string& name =
            screen->getRegistryName().empty() ? screen->getName() : screen->getRegistryName();
        if ((state == kStarting || state == kPlaying) && name == kTeaserScreen) {
            // An episode's teaser is left as its Continue button leaves it.
            shell_->execute("game_layout", {});
        } else if (state == kStarting && name == kGroupsScreen) {
            // Set before step(), which would call start() again in the old state.
            state = kPlaying;
            step();
        } else if (state == kPlaying && name == kReactionResultScreen) {
            // The result screen's own "back" returns to the game; the Application's "layout back"
            // would return to the reaction screen before it.
            shell_->sendToScreen("back");
        } else if (state == kPlaying && name == kPlanetScreen) {
            // A result with news for the planet leads there; the way back in the history returns to
            // the game (the planet's own first back would start a hidden-object game instead).
            shell_->execute("layout", {"back"});
        } else if (state == kPlaying && name == kGroupsScreen) {
            scheduleMove();
        }
    } else if (event->name == event_names::kEUserInteraction) {
        // A touch on any other screen does not end play.
        if (state == kPlaying && shell_->currentScreen() == kGroupsScreen) {
            state = kFinishing;
            step();
        }
    }
    return false;
}

void zaAutoPlayGame::onTimer(double*) {
    // A timer that fires after the screen has changed is dropped; the next arrival at the groups
    // screen sets a new one.
    if (state != kPlaying || shell_->currentScreen() != kGroupsScreen) return;
    shell_->closeAllDialogs();
    makeMove();
}
