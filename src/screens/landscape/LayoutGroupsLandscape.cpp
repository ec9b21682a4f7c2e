/*
 * Runs the landscape groups screen: it turns commands and events into calls on the game widget,
 * keeps the toolbar in step with the game, and carries out hints and the move to the next episode.
 * Commands go through a table filled in the constructor, while hint events arrive through the
 * event dispatcher once a refresh has subscribed to them. The refresh also looks up the game
 * widget, which may be missing, so its users check it for null first. A hint starts from a
 * reaction chosen by the game flow, is shown in one of three ways and is then reported back to the
 * flow as used.
 */
#include "screens/landscape/LayoutGroupsLandscape.h"

#include <memory>

#include "foundation/CommandDispatcher.h"
#include "foundation/SimpleMessageQueue.h"
#include "game/GameFlow.h"
#include "game/GamePackageList.h"
#include "kit/ofUtils.h"
#include "screens/groups/GroupsScreenShared.h"
#include "screens/landscape/GroupLandscapeGameWidget.h"
#include "screens/landscape/NewNotificationCount.h"
#include "sound/SoundManager.h"
#include "ui/UiHost.h"
#include "ui/widgets/JButton.h"
#include "screens/ScreenNames.h"

namespace {

// Used both to claim the handler slot in refresh() and to give it up in unloadResources(), so the
// two must stay the same.
constexpr char kHandlerName[] = "layout_groups";
// Each name here has its branch in onEvent(); a new event needs both.
const char* const kHintEvents[] = {"event_artifact_use_hint", "event_artifact_need_buy_hint",
                                   "event_update_buttons"};

}  // namespace

// Every handler returns whether it took the command, which runCommand() passes on. The handlers
// that capture this must not outlive the layout.
LayoutGroupsLandscape::LayoutGroupsLandscape() {
    commands["grp_layout_changed"] = [this](const std::vector<std::string>&) {
        updateToolbarButtons();
        return true;
    };
    commands["close_groups"] = [this](const std::vector<std::string>&) {
        if (gameWidget == nullptr) return false;
        gameWidget->queueGoHome();
        return true;
    };
    // Both panes share one handler that differs only in the captured side, 0 for left and 1 for
    // right. The first parameter is the page and the second an optional third argument for
    // showPanePage(): {"hint1"} on the right pane calls showPanePage(1, "hint1", "").
    for (int side : {0, 1}) {
        commands[side == 0 ? "left_pane" : "right_pane"] = [this,
                                                            side](const std::vector<std::string>& params) {
            // Without a page name the command is refused, whereas a missing game widget still
            // counts as handled.
            if (params.empty()) return false;
            if (gameWidget != nullptr)
                gameWidget->showPanePage(side, params[0], params.size() > 1 ? params[1] : "");
            return true;
        };
    }
    // Plays out a hint's reaction without spending a hint, since the flow's useHint() is reached
    // only from the layout's own useHint().
    commands["initialize"] = [this](const std::vector<std::string>&) {
        Game::ReactionInfo reaction;
        chooseHintReaction(reaction, 0);
        if (reaction.sources.names.empty() || reaction.results.names.empty()) {
            uiHost().showMessageBox(nullptr, 0, "HINT_NO_ELEMENTS_CANT_DO", "DISMISS");
            return true;
        }
        showReactionOf(reaction);
        return true;
    };
    commands["next_episode"] = [this](const std::vector<std::string>&) {
        nextEpisode();
        return true;
    };
    // Forwards the parameters to the dispatcher under the same name, yet answers false, so
    // runCommand() reports it as not taken.
    commands["layout"] = [](const std::vector<std::string>& params) {
        CommandDispatcher::instance()->send(Command("layout", params, ""));
        return false;
    };
    commands["location"] = [](const std::vector<std::string>&) {
        if (GameFlow* flow = uiHost().getGameFlow()) flow->showLocation();
        return true;
    };
}

LayoutGroupsLandscape::~LayoutGroupsLandscape() {
    commands.clear();
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
}

Game* LayoutGroupsLandscape::currentGame() const {
    GameFlow* flow = uiHost().getGameFlow();
    return flow != nullptr ? flow->currentGame() : nullptr;
}

void LayoutGroupsLandscape::playSound(const std::string& name) {
    SoundManager* sounds = uiHost().getSoundManager();
    if (sounds != nullptr && sounds->soundOn) sounds->playSound(name);
}

// --- life cycle ----------------------------------------------------------------------------------

void LayoutGroupsLandscape::refresh() {
    Layout::refresh();
    // Looked up again at each refresh; a missing child, or one of another type, leaves null.
    gameWidget = dynamic_cast<BaseGroupLandscapeGameWidget*>(findChild("game", true));
    CommandDispatcher::instance()->handlerSlot(kHandlerName) = this;
    // Has to follow the lookup above, because it does nothing while gameWidget is null.
    updateToolbarButtons();
    // A refresh can come more than once between two unloads; the flag keeps the listeners from
    // being added again.
    if (!subscribed) {
        for (const char* name : kHintEvents) EventDispatcher::instance()->addListener(name, this);
        subscribed = true;
    }
    if (GameFlow* flow = uiHost().getGameFlow()) flow->notifyEpisodeSwitched();
    addActionNotification(this);
    announceGroupsScreen(this);
    // Sent last, when the game widget, the toolbar and the subscriptions are already in place for
    // whoever reacts to it.
    Event appear("e_layout_groups_will_appear", this);
    EventDispatcher::instance()->dispatch(&appear);
}

void LayoutGroupsLandscape::unloadResources() {
    Layout::unloadResources();
    CommandDispatcher::instance()->removeHandler(kHandlerName, this);
    if (subscribed && eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
    // Lets the next refresh() subscribe again.
    subscribed = false;
}

void LayoutGroupsLandscape::unloadOwnResources() {
    resetLogBadge();
    Layout::unloadOwnResources();
}

// --- commands and events -------------------------------------------------------------------------

bool LayoutGroupsLandscape::runCommand(const std::string& cmd, const std::vector<std::string>& params) {
    const auto found = commands.find(cmd);
    return found != commands.end() && found->second(params);
}

// Answers false for every command, dropping what the table entry returned.
bool LayoutGroupsLandscape::handleCommand(const std::string& cmd, const std::vector<std::string>& params) {
    runCommand(cmd, params);
    return false;
}

bool LayoutGroupsLandscape::onEvent(Event* event) {
    if (event == nullptr) return false;
    if (event->name == "event_artifact_use_hint") {
        const auto* text = event->payloadAs<const std::string>();
        // An event without a text, or with an unknown one, uses no hint but is still consumed.
        if (text != nullptr) {
            if (*text == "hint1") useHint(1);
            if (*text == "hint2") useHint(2);
            if (*text == "hint3") useHint(3);
        }
        return true;
    }
    if (event->name == "event_artifact_need_buy_hint") {
        CommandDispatcher::instance()->send(Command("layout", {"Shop", ""}, ""));
        return true;
    }
    if (event->name == "event_update_buttons") {
        updateToolbarButtons();
        return true;
    }
    return false;
}

// --- toolbar, back key, badge --------------------------------------------------------------------

void LayoutGroupsLandscape::updateToolbarButtons() {
    Widget* toolbar = findChild("toolbar", true);
    if (toolbar == nullptr || gameWidget == nullptr) return;
    auto button = [toolbar](const char* name) {
        return dynamic_cast<JButton*>(toolbar->findChild(name, true));
    };
    const bool home = gameWidget->isAtHome();
    Game* game = currentGame();
    const bool completed = game != nullptr && game->completed;
    if (JButton* pause = button("pause")) pause->setVisible(home);
    if (JButton* back = button("back")) back->setVisible(!home);
    if (JButton* next = button("next_episode")) next->setVisible(completed);
    if (JButton* hint = button("hint")) hint->setVisible(!completed);
}

// Touches are refused while a pane is being switched, so that a tap cannot start another change
// halfway through.
bool LayoutGroupsLandscape::takesTouches() {
    return (gameWidget == nullptr || !gameWidget->isSwitchingPane()) && Layout::takesTouches();
}

void LayoutGroupsLandscape::onBackKey() {
    if (gameWidget == nullptr || gameWidget->isAtHome()) {
        if (auto* pause = dynamic_cast<JButton*>(findChild("pause", true))) pause->press();
    }
    if (gameWidget != nullptr) gameWidget->queueGoHome();
}

std::string LayoutGroupsLandscape::logBadgeFor(unsigned count) {
    return LogBadge::imageFor(count);
}

void LayoutGroupsLandscape::update(double& dt) {
    // The count is read anew every frame, so the badge follows it without needing an event.
    if (showLogBadge) setLogBadge(logBadgeFor(newNotificationCount().newNotificationCount()));
    Layout::update(dt);
}

void LayoutGroupsLandscape::setLogBadge(const std::string& image) {
    logBadge.show(this, image);
}

void LayoutGroupsLandscape::resetLogBadge() {
    logBadge.reset(this);
}

// --- hints ---------------------------------------------------------------------------------------

void LayoutGroupsLandscape::chooseHintReaction(Game::ReactionInfo& reaction, int) {
    GameFlow* flow = uiHost().getGameFlow();
    reaction = flow != nullptr ? Game::ReactionInfo(flow->chooseHint()) : Game::ReactionInfo();
}

void LayoutGroupsLandscape::postHintElement(const std::string& element, const Game::ReactionInfo&) {
    uiHost().getMessageBoard().addMessage("HINT_ELEMENT", element);
}

bool LayoutGroupsLandscape::hintPair(const Game::ReactionInfo& reaction, Game::ElementInfo*& first,
                                     Game::ElementInfo*& second) {
    // Cleared first so that an early false leaves nulls. When just one of the two names is found,
    // that one stays set although the result is false, so callers must go by the result.
    first = second = nullptr;
    Game* game = currentGame();
    if (game == nullptr || reaction.sources.names.empty()) return false;
    const std::string a = *reaction.sources.names.begin();
    // A pair of one element twice has a one-name source set.
    const std::string b = reaction.sources.names.size() > 1 ? *std::next(reaction.sources.names.begin()) : a;
    const auto& available = game->getAvailableElements();
    const auto foundA = available.find(a);
    const auto foundB = available.find(b);
    if (foundA != available.end()) first = foundA->second;
    if (foundB != available.end()) second = foundB->second;
    if (first == nullptr || second == nullptr) {
        ofLogString(OF_LOG_WARNING, "hint: " + a + " or " + b + " is no element of the game; skipped");
        return false;
    }
    return true;
}

// Does nothing when the widget is missing or the pair cannot be resolved; hintPair() logs names
// that are not in the game.
void LayoutGroupsLandscape::showReactionOf(const Game::ReactionInfo& reaction) {
    Game::ElementInfo* first = nullptr;
    Game::ElementInfo* second = nullptr;
    if (gameWidget == nullptr || !hintPair(reaction, first, second)) return;
    gameWidget->showReaction(first->name, first->group, second->name, second->group);
}

// Kind 1 names a result, kind 2 opens the groups of both sources and marks the pair, and kind 3
// shows the reaction itself. A path that cannot show its hint returns before anything is spent.
void LayoutGroupsLandscape::useHint(int kind) {
    Game::ReactionInfo reaction;
    chooseHintReaction(reaction, kind);
    Game* game = currentGame();
    if (reaction.sources.names.empty() || reaction.results.names.empty()) {
        playSound(screen_sounds::kNo);
        const bool puzzle = game != nullptr && game->getName() == "puzzle";
        uiHost().showMessageBox(nullptr, 0, puzzle ? "HINT_PUZZLE_DEADEND" : "HINT_NO_ELEMENTS_CANT_DO",
                                "DISMISS");
        return;
    }
    // Looks the flow up when it is called instead of keeping a pointer, because kind 3 runs it
    // later, when the current flow may be a different one.
    auto spend = [kind] {
        if (GameFlow* current = uiHost().getGameFlow()) current->useHint(kind);
    };
    if (kind == 1) {
        // Prefers the first result the player has not opened yet and falls back to the first of
        // all. With results "mud" and "steam" and only "mud" opened, "steam" is shown; with both
        // opened, or without a game, "mud" is.
        std::string shown = *reaction.results.names.begin();
        if (game != nullptr) {
            const auto& opened = game->getOpenedElements();
            for (const std::string& result : reaction.results.names) {
                if (opened.count(result) == 0) {
                    shown = result;
                    break;
                }
            }
        }
        postHintElement(shown, reaction);
        // The message is already posted, so this kind works and is spent even without a game
        // widget, unlike the two others.
        if (gameWidget != nullptr) {
            gameWidget->showPanePage(1, "hint1", "crossfade2");
            gameWidget->showPanePage(0, "game", "crossfade2");
        }
        Event used("use_hint_1", this);
        // Listeners hear of the hint before the flow is told that it was used; kind 2 keeps the
        // same order.
        EventDispatcher::instance()->dispatch(&used);
        spend();
        return;
    }
    if (kind != 2 && kind != 3) return;
    Game::ElementInfo* first = nullptr;
    Game::ElementInfo* second = nullptr;
    if (gameWidget == nullptr || !hintPair(reaction, first, second)) return;
    if (kind == 2) {
        // The groups are opened before the mark is queued, since the marked elements belong to
        // them.
        gameWidget->openGroups(first->group, second->group, true);
        gameWidget->queueMarkPair(first->name, second->name);
        Event used("use_hint_2", this);
        EventDispatcher::instance()->dispatch(&used);
        spend();
        return;
    }
    gameWidget->showReaction(first->name, first->group, second->name, second->group);
    // The hint is spent when its reaction is attempted, not when it could not be.
    gameWidget->whenReactionAttempted(spend);
    // Goes out at once, although the spending waits for the attempt.
    Event used("use_hint_3", this);
    EventDispatcher::instance()->dispatch(&used);
}

// --- the end of an episode -----------------------------------------------------------------------

void LayoutGroupsLandscape::nextEpisode() {
    GameFlow* flow = uiHost().getGameFlow();
    if (flow == nullptr) return;
    const std::string next = flow->getPackageList().getNext(flow->getCurrentName());
    Game* game = flow->currentGame();
    if (!next.empty()) {
        flow->shell().updateFirstShowPlanet(next);
        CommandDispatcher::instance()->send(Command("play_episode", {next, "crossfade"}, ""));
        // The payload is handed over as a pointer; being static, the string stays valid after this
        // call returns.
        static std::string kEmpty;
        Event step("event_step_next_episode", this);
        step.setPayload(&kEmpty);
        EventDispatcher::instance()->dispatch(&step);
        return;
    }
    if (game != nullptr && game->isMain()) {
        CommandDispatcher::instance()->send(Command("layout", {"GameOver", "crossfade"}, ""));
        return;
    }
    // Without a current game the name is empty and matches neither kind below.
    const std::string kind = game != nullptr ? game->getName() : std::string();
    if (kind == "quest" || kind == "puzzle")
        CommandDispatcher::instance()->send(Command("layout", {"back", "crossfade"}, ""));
    else
        CommandDispatcher::instance()->send(Command("layout", {"crossfade"}, ""));
}
