// The episode actions of the current game: the executor, the driver that picks the due action, the
// pending-action hand-shake with the screens, and the hand-over of the "game_layout" command.
#include <memory>

#include "foundation/CSVParser.h"
#include "foundation/Config.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/JsonDocument.h"
#include "foundation/SharedNames.h"
#include "foundation/SimpleMessageQueue.h"
#include "game/GameFlow.h"

namespace {

// The cmd values that runAction compares against. A cmd that matches none of them changes nothing,
// so the action stays open and the driver stops at it.
constexpr char kFinish[] = "finish";
constexpr char kShowTeaser[] = "show_teaser";
constexpr char kTeaserShown[] = "teaser_shown";
constexpr char kOpenElement[] = "open_element";
constexpr char kNextEpisode[] = "next_episode";
constexpr char kUnlock[] = "unlock";
constexpr char kInheritProgress[] = "inherit_progress";
constexpr char kSetReactionBackground[] = "set_reaction_background";
constexpr char kComplete[] = "complete";
constexpr char kShowLayout[] = "show_layout";
constexpr char kEnableDailyBonus[] = "enable_daily_bonus";
constexpr char kSetStatus[] = "set_status";
constexpr char kPromoDialog[] = "promo_dialog";
constexpr char kAddElementToOpenList[] = "add_element_to_open_list";

constexpr char kTeaserLayout[] = "Teaser";
constexpr char kMainGameMenu[] = "MainGameMenu";
constexpr char kPlanetLayout[] = "Planet";
constexpr char kGameStatus[] = "game_status";
constexpr char kNewEpisodeReward[] = "initgame_params_new_episode_reward";
constexpr char kDailyBonusEnabled[] = "social_net_db_enabled";
constexpr char kGameStatusChange[] = "game_status_change";
constexpr char kShowAMsg[] = "show_a_msg";
constexpr char kFirstShowPlanet[] = "firstShowPlanet";
constexpr char kPlanetGoTo[] = "planetGoTo";

// The "REACTION_RESULT" message of an element given by the episode.
std::string reactionResultText(const std::string& game, const std::string& element) {
    // For game "a" and element "b" the text holds "game": "a" and a "results" array whose one
    // entry has "name": "b" and "new": true.
    JsonDocument document("{}");
    document.getOrAdd("game", JsonKind::String).setString(game);
    JsonNode entry = document.getOrAdd("results", JsonKind::Array).getOrAdd("", JsonKind::Object);
    entry.getOrAdd("name", JsonKind::String).setString(element);
    entry.getOrAdd("new", JsonKind::Bool).setBool(true);
    return document.toString();
}

template <typename T>
void post(const char* name, const void* sender, T* payload) {
    EventDispatcher::instance()->post(name, sender, payload);
}
// A bare nullptr gives the template no T to deduce, so events without a payload need this
// overload.
void post(const char* name, const void* sender, std::nullptr_t) {
    EventDispatcher::instance()->post(name, sender, nullptr);
}

}  // namespace

// Replaces the whole hand-over at once. The action is a borrowed pointer; null means that the
// screen is only to be shown and confirmPendingAction has nothing to complete.
void GameFlow::setPendingAction(const std::string& layout, const std::string& param,
                                ConditionAction* action) {
    pendingLayout = layout;
    pendingParam = param;
    pendingAction = action;
}

void GameFlow::confirmPendingAction() {
    if (pendingAction == nullptr) return;
    pendingAction->completed = true;
    // Forgetting the announced action lets it give its message and element again should it come
    // due another time.
    if (pendingAction == announcedAction_) announcedAction_ = nullptr;
    pendingAction = nullptr;
    // Saved only after the action is marked completed.
    if (Game* game = currentGame()) game->save();
}

void GameFlow::runPendingActions() {
    Game* game = currentGame();
    if (game == nullptr) return;
    const std::string layout = game->episode != nullptr ? game->episode->layout : std::string();
    // Every run starts from the episode's own layout, or the groups screen when it has none, and
    // drops the earlier pending action. A waiting action therefore has to register itself again
    // through runAction on each run.
    setPendingAction(layout.empty() ? std::string(screen_names::kGroups) : layout, std::string(), nullptr);
    // Each pass runs one action; an action that stays open (a waiting one, or one that cannot run)
    // ends the run. The bound only guards against actions that keep completing one another.
    for (int pass = 0; pass < 10000; ++pass) {
        // Looked up again on each pass because an action such as "next_episode" can change the
        // current game.
        game = currentGame();
        if (game == nullptr || game->episode == nullptr) return;
        if (findReadyCondition(game->episode->conditions) == nullptr) return;
        // The game hands out the actions of its conditions, each a ConditionAction.
        auto* action = static_cast<ConditionAction*>(game->getPendingAction());
        runAction(action);
        // A waiting action leaves here with its layout still pending; confirmPendingAction
        // completes it later, and a following run can then move on to the next one.
        if (action == nullptr || !action->completed) return;
        game = currentGame();
        if (game == nullptr || game->episode == nullptr ||
            findReadyCondition(game->episode->conditions) == nullptr)
            return;
    }
}

// Does nothing unless both games exist. Only the receiving game is saved.
void GameFlow::inheritProgress(const std::string& from, const std::string& to) {
    Game* source = getCurrentGame(from);
    Game* target = getCurrentGame(to);
    if (source == nullptr || target == nullptr) return;
    target->inheritOpenedElements(source);
    target->save();
}

// Commands end in one of two ways. Those that need a screen call setPendingAction and stay open
// until the screen hand-over confirms them; the others set completed here, which lets the driver
// continue in the same run. Several commands without their first parameter do neither and hold the
// driver at that action.
void GameFlow::runAction(ConditionAction* action) {
    if (action == nullptr) return;
    const std::string& cmd = action->cmd;
    const std::vector<std::string>& params = action->params;
    const bool hasP0 = !params.empty();
    // A missing parameter and an empty one both give an empty p0; hasP0 tells them apart.
    const std::string p0 = hasP0 ? params.front() : std::string();
    Game* game = currentGame();

    if (cmd == kFinish) {
        setPendingAction(screen_names::kMainMenu, std::string(), action);
    } else if (cmd == kShowTeaser) {
        if (hasP0) setPendingAction(kTeaserLayout, p0, action);
    } else if (cmd == kTeaserShown) {
        action->completed = true;
        if (game != nullptr) game->save();
        post(event_names::kEventTeaserShown, nullptr, nullptr);
    } else if (cmd == kOpenElement) {
        if (!hasP0 || game == nullptr) return;
        // The driver runs a waiting action on every frame; the message and the element are given
        // once, when the action first comes due.
        if (announcedAction_ != action) {
            announcedAction_ = action;
            shell_->messageBoard().addMessage(message_names::kReactionResult,
                                              reactionResultText(currentName, p0));
            game->openElement(p0, 0, false);
        }
        // Repeated on every run, outside the once-only block, because runPendingActions has just
        // cleared the pending action and confirmPendingAction would otherwise find none.
        setPendingAction(screen_names::kReactionResult, std::string(), action);
    } else if (cmd == kNextEpisode) {
        if (!hasP0) return;
        // Completed and saved before the switch, while game is still the current one. If p0 is not
        // unlocked, the action counts as done all the same and the current game stays.
        action->completed = true;
        if (game != nullptr) game->save();
        if (getUnlockedGames().count(p0) != 0) {
            // Used without a null check, so getUnlockedGames must return only names that have a
            // game.
            Game* next = getCurrentGame(p0);
            next->reset(next->completed ? 1 : 2);
            next->save();
            switchToGame(p0);
        }
        // After a switch this is the new game, otherwise the same one as before.
        if (Game* now = currentGame()) now->save();
    } else if (cmd == kUnlock) {
        if (!hasP0) return;
        action->completed = true;
        sendUnlockNotification(p0, false);
    } else if (cmd == kInheritProgress) {
        if (!hasP0) return;
        action->completed = true;
        // The single parameter is itself a comma-separated record: "a,b" hands the opened elements
        // of a to b. With fewer than two fields nothing is handed over, yet the action is
        // completed.
        CSVParser parser(',', '"');
        parser.parse(p0);
        if (parser.getFieldCount(0) >= 2) inheritProgress(parser.getField(0, 0), parser.getField(0, 1));
    } else if (cmd == kSetReactionBackground) {
        if (!hasP0) return;
        action->completed = true;
        shell_->loadImageInBackground(p0);
        if (game != nullptr) game->setProperty(shared_names::kReactionBackgroundFilename, p0);
    } else if (cmd == kComplete) {
        // Skipped when there is no such commodity; without a configuration store the amount is 0.
        // The false puts the reward on the free counter, not the bought one.
        if (FlowCommodity* mana = findCommodity("mana")) mana->add(configUInt(kNewEpisodeReward), false);
        action->completed = true;
        if (game != nullptr) game->setCompleted(true);
    } else if (cmd == kShowLayout) {
        if (hasP0) setPendingAction(p0, std::string(), action);
    } else if (cmd == kEnableDailyBonus) {
        action->completed = true;
        if (services_.config != nullptr) services_.config->setBool(kDailyBonusEnabled, true);
    } else if (cmd == kSetStatus) {
        action->completed = true;
        if (game != nullptr) {
            // Without a parameter the status becomes empty, and the change is still posted.
            game->setProperty(kGameStatus, p0);
            post(kGameStatusChange, this, game);
        }
    } else if (cmd == kPromoDialog) {
        action->completed = true;
        if (game != nullptr) game->save();
        if (hasP0) {
            // The payload points to this local copy, so a listener must not keep the pointer after
            // the post.
            std::string name = p0;
            post(event_names::kPromoteGame, this, &name);
        }
    } else if (cmd == kAddElementToOpenList) {
        action->completed = true;
        if (game != nullptr) game->save();
        if (hasP0 && game != nullptr && openedElements) {
            // A name that the current game does not know is skipped, though the action is already
            // completed.
            if (Game::ElementInfo* element = game->findElement(p0))
                openedElements->registerElement(game, element);
        }
    }
}

bool runGameLayout(GameFlow& flow, const std::vector<std::string>& params) {
    double step = 0;
    // The zero step runs the due actions first, so the pending layout read below is up to date.
    // They may also switch games, which is why the current game is fetched afterwards.
    flow.update(step);
    FlowShell& shell = flow.shell();
    Game* game = flow.currentGame();
    if (game == nullptr) {
        shell.gotoLayout(screen_names::kMainMenu, std::string());
        return false;
    }
    if (!game->completed && !game->isUnlocked()) {
        // This path returns without confirming, so a pending action stays open.
        shell.messageBoard().addMessage(kShowAMsg, flow.getCurrentName());
        shell.gotoLayout(kMainGameMenu, std::string());
        return true;
    }
    const std::string layout = flow.getPendingLayout();
    // Set before any gotoLayout, so the file is in place when the navigation fetches the layout.
    shell.setPendingLayoutFile(layout, flow.getPendingParam());
    SimpleMessageQueue& board = shell.messageBoard();
    // The message is popped only when the layout is the groups screen; for any other layout it
    // stays on the board for a later call.
    const bool planet = layout == screen_names::kGroups && !board.popMessage(kFirstShowPlanet).empty();
    if (planet) {
        JsonDocument document("{}");
        document.getOrAdd("layout", JsonKind::String).setString(layout);
        document.getOrAdd("anim", JsonKind::String).setString("crossfade_planet");
        // Removes older messages of this name so that only the new target is left.
        board.clearMessages(kPlanetGoTo);
        board.addMessage(kPlanetGoTo, document.toString());
    } else {
        shell.gotoLayout(layout, params.size() > 1 ? params[1] : std::string());
    }
    // Confirmed only now, after the layout and its parameter were read and handed over.
    flow.confirmPendingAction();
    game = flow.currentGame();
    if (game != nullptr && !params.empty() && game->getName() == game_types::kQuest) {
        std::string name = params.front();
        EventDispatcher::instance()->post(event_names::kEventQuestOpen, &shell, &name);
    }
    // The planet switch comes last, after the "planetGoTo" message is on the board and the action
    // is confirmed.
    if (planet) shell.gotoLayout(kPlanetLayout, "crossfade");
    return true;
}
