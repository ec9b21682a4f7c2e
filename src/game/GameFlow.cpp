/*
 * Builds a Game for each listed package that has an episode, then switches between the games,
 * resets them, unlocks them and adds up their progress. load() fills the games map from the
 * package list, and switchToGame() chooses the current game, on which react(), the hints, the
 * ghost purchase and update() then work. Screens, sounds and dialogs go through shell_, which is a
 * do-nothing shell until one is plugged in. setServices() belongs before load(), because the
 * package list and the games take the services as they are made. The opened-element records are
 * kept beside the games and saved after switches, reactions and unlocks, and on each update.
 */
#include "game/GameFlow.h"

#include <algorithm>

#include "foundation/Config.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/Localization.h"
#include "foundation/SharedNames.h"
#include "foundation/StringUtils.h"
#include "foundation/TextTemplate.h"
#include "game/GameNames.h"
#include "game/OpenedElementsRecords.h"
#include "kit/ofUtils.h"

namespace {

constexpr char kEpisodeNameProperty[] = "initgame_params_episode_name";
constexpr char kNewProperty[] = "new";
constexpr char kUnlockNotificationProperty[] = "sendUnlockNotification";
constexpr char kAdultProperty[] = "adult";
constexpr char kUnlockIconProperty[] = "unlockNotificationIcon";
constexpr char kKidsSafe[] = "options_kids_safe";
constexpr char kManaUnlimited[] = "mana_unlimited_purchased";
constexpr char kGhostUnlocks[] = "ghost_element_unlocks_count";
// These four settings hold times, not flags: the mark functions compare them with the host's
// clock.
constexpr char kFinal[] = "initgame_params_final";
constexpr char kFinalBuy[] = "initgame_params_final_buy";
constexpr char kNonPaired[] = "initgame_params_nonpaired";
constexpr char kNonPairedBuy[] = "initgame_params_nonpaired_buy";
constexpr char kMana[] = "mana";
constexpr char kHintPrefix[] = "hint";
constexpr char kCheckFinish[] = "check_finish";
constexpr char kUnlockCommand[] = "unlock";
constexpr char kShowLocation[] = "showLocation";

// The board the flow uses while no shell is plugged in, and a shell that does nothing.
class NullShell : public FlowShell {
  public:
    std::string getResourcePath(const std::string& name) override { return name; }
    std::string getUserFilePath(const std::string& name) override { return name; }
    SimpleMessageQueue& messageBoard() override { return board_; }
    void gotoLayout(const std::string&, const std::string&) override {}
    void setPendingLayoutFile(const std::string&, const std::string&) override {}
    void showMessageBox(FlowDialogDelegate*, const std::string&, const std::string&,
                        const std::string&) override {}
    void updateFirstShowPlanet(const std::string&) override {}
    bool hasInAppSupport() override { return false; }
    void loadImageInBackground(const std::string&) override {}
    void playSound(const std::string&) override {}
    void unloadUnusedLayouts() override {}
    void addNotification(const std::string&, const std::string&, const std::string&) override {}

  private:
    SimpleMessageQueue board_;
};

// Without a localization the key itself is shown, so callers get a text in either case.
std::string localText(const std::string& key) {
    return gLocalization != nullptr ? gLocalization->getText(key) : key;
}

// The decimal integer at the start of the text; 0 when it does not begin with one.
int32_t leadingInt(const std::string& text) {
    bool ok = false;
    return parseInt(text, ok);
}

// A missing property reads as 0, the same as a stored "0", so counters and flags need no initial
// value.
int32_t propertyInt(const StringStringProperty& properties, const std::string& name) {
    const std::string* value = properties.findProperty(name);
    return value == nullptr ? 0 : leadingInt(*value);
}

}  // namespace

// Only result 1 leads to the shop; any other answer closes the matter without a purchase.
void GotoBankHandler::onDialogResult(int result) {
    if (result == 1 && shell_ != nullptr) shell_->gotoLayout(screen_names::kShopMoney, std::string());
}

// --- lifecycle -----------------------------------------------------------------------------------

GameFlow::GameFlow()
    : packageList(std::make_unique<GamePackageList>()), ownShell_(std::make_unique<NullShell>()) {
    // Must be set before makeDefaultRecords(), which captures the shell pointer for the records'
    // file paths.
    shell_ = ownShell_.get();
    makeDefaultRecords();
    IReload::registerInstance(this);
}

// Unregisters first so that no reload reaches a flow that is being torn down. The games go next,
// while lookup_, the shell and the package list that they were given still exist.
GameFlow::~GameFlow() {
    IReload::unregisterInstance(this);
    games.clear();
    if (openedElements) openedElements->stop();
    openedElements.reset();
    unlockWidget.reset();
}

// A null shell falls back to the own one, so shell_ is never null after this. Default records are
// rebuilt because they hold the previous shell and config; plugged ones stay. The new records are
// not started here but by load(), and games already made are not touched.
void GameFlow::setServices(const GameFlowServices& services) {
    services_ = services;
    shell_ = services_.shell != nullptr ? services_.shell : ownShell_.get();
    if (!recordsPlugged_) makeDefaultRecords();
}

void GameFlow::makeDefaultRecords() {
    ProgressServices progress;
    progress.files = completeGameServices(services_.games).files;
    // The lambda captures this local pointer by value, not the flow, so a later change of shell_
    // reaches the records only when they are built again.
    FlowShell* shell = shell_;
    progress.userFilePath = [shell](const std::string& name) { return shell->getUserFilePath(name); };
    progress.config = services_.config;
    openedElements = std::make_unique<OpenedElementsRecords>(progress);
}

// From here on setServices() no longer replaces the records. Null is accepted: the uses in the
// flow check for it, and saving then counts as done.
void GameFlow::setOpenedElements(std::unique_ptr<FlowOpenedElements> records) {
    openedElements = std::move(records);
    recordsPlugged_ = true;
}

void GameFlow::load() {
    // Made once and kept: unload() leaves the widget alone, so a reload does not create a second
    // one.
    if (!unlockWidget && services_.goods != nullptr) unlockWidget = services_.goods->createUnlockWidget();
    if (openedElements) openedElements->start();
    packageList = std::make_unique<GamePackageList>(services_.dataReader, services_.resolver);
    packageList->load(shell_->getResourcePath(shared_names::kPackageListFile));
    for (const std::string& name : packageList->getPackageNames()) createGame(name);
    applyAdultFilter();
    // Runs only when all games exist, since a finished game may unlock one that comes later in the
    // package list.
    applyFinishedUnlocks();
    saveOpenedElements();
    // Set last, so that reload() does nothing until a first load has run to its end.
    loaded_.store(true);
}

void GameFlow::reload() {
    // unload() does not reset loaded_, so the test for empty games is what keeps reload() from
    // loading again after a plain unload().
    if (!loaded_.load() || games.empty()) return;
    unload();
    load();
}

void GameFlow::unload() {
    // The screens kept for a quick return save into the games as they go: before the games go.
    shell_->unloadUnusedLayouts();
    // The games hold plain pointers to episodes obtained from packageList, so they are dropped
    // before the list is cleared.
    games.clear();
    if (openedElements) openedElements->stop();
    packageList->clear();
    currentName.clear();
    pendingLayout.clear();
    pendingParam.clear();
    pendingAction = nullptr;
    announcedAction_ = nullptr;
}

// The records are saved before the game runs, so what the game changes during this update is saved
// on the next one at the latest.
void GameFlow::update(double& dt) {
    saveOpenedElements();
    if (Game* game = currentGame()) game->update(dt);
    runPendingActions();
}

// A name that already has a game, or has no episode, is skipped without a message.
void GameFlow::createGame(const std::string& name) {
    if (games.count(name) != 0) return;
    LogicEpisode* episode = packageList->findEpisode(name);
    if (episode == nullptr) return;
    std::unique_ptr<Game> game(ObjectFactory::instance()->createOrDefault<Game>(episode->gameType));
    game->setServices(services_.games);
    game->setGameLookup(&lookup_);
    game->init(episode);
    Game* made = game.get();
    // The game enters the map before its first reset, so it can already be found by name while it
    // loads. The move hands over ownership only; the made pointer stays valid.
    games.emplace(name, std::move(game));
    // Needed before reset(0), which loads the save from this file.
    made->saveFileName = shell_->getUserFilePath(episode->saveName);
    made->reset(0);
    // Start and reset elements are left out of the count, so anything above 0 means real play. A
    // save with 4 start elements and 1 made element gives 1 and unlocks the game; one with the 4
    // start elements alone gives 0 and leaves the lock as it was.
    if (made->getProgress(false, false).first != 0) made->unlock();
}

void GameFlow::applyAdultFilter() {
    const bool hide = configBool(kKidsSafe);
    for (auto& [name, game] : games) game->setHideAdult(hide);
    // With no current name, the next switchToGame() takes the full path with a reset, even for the
    // game that was current before.
    currentName.clear();
    if (openedElements) openedElements->applyAdultFilter();
}

// Repeats the "unlock" actions of the "check_finish" condition for each completed game, so a
// target that is still locked at load opens now. If completed game A has the action "unlock" with
// the parameter B, B is unlocked; parameters after the first are ignored, and so is a name without
// a game.
void GameFlow::applyFinishedUnlocks() {
    for (auto& [name, game] : games) {
        if (!game->completed || game->episode == nullptr) continue;
        auto condition = game->episode->conditions.find(kCheckFinish);
        if (condition == game->episode->conditions.end() || !condition->second) continue;
        for (const ConditionAction& action : condition->second->actions) {
            if (action.cmd != kUnlockCommand || action.params.empty()) continue;
            Game* target = getCurrentGame(action.params.front());
            if (target != nullptr && !isGameUnlocked(*target)) target->unlock();
        }
    }
}

bool GameFlow::saveOpenedElements() {
    return openedElements == nullptr || openedElements->save();
}

// --- games ---------------------------------------------------------------------------------------

Game* GameFlow::getCurrentGame(const std::string& name) const {
    if (name.empty()) return nullptr;
    auto it = games.find(name);
    return it == games.end() ? nullptr : it->second.get();
}

// A game unlocked by its episode counts as unlocked even though its own flag is false, so test
// through this method rather than the flag.
bool GameFlow::isGameUnlocked(const Game& game) const {
    return game.unlocked || (game.episode != nullptr && game.episode->unlockedAtStart);
}

void GameFlow::switchToGame(const std::string& name) {
    // Choosing the current game again must not reset it; only its pending actions run.
    if (name == currentName) {
        runPendingActions();
        return;
    }
    // Stored even when no game has this name; the switch then ends without a reset or pending
    // actions.
    currentName = name;
    announcedAction_ = nullptr;
    Game* game = getCurrentGame(name);
    if (game == nullptr) return;
    const bool main = game->getName() == game_types::kMain;
    game->reset(0);
    if (main) {
        if (Game* first = getCurrentGame(packageList->getFirstPackage())) {
            // Remembers the chosen main episode in the first package's save, where
            // getProgressGroupName() looks first. This follows reset(0) because the chosen game
            // may itself be the first package, and loading its save afterwards could overwrite the
            // property.
            first->setProperty(kEpisodeNameProperty, name);
            first->save();
        }
    }
    saveOpenedElements();
    runPendingActions();
}

// Restarts the named game and goes on along the "next" chain while the episode has resetToNext. If
// A has it and B, its next, does not, both are restarted and the walk stops at B. At the end of a
// chain the empty next name finds no game, which also ends it.
void GameFlow::resetCurrentGame(const std::string& name) {
    std::string at = name;
    announcedAction_ = nullptr;
    // A "next" chain never repeats a package (the package list stops chains at a repeated name);
    // the bound guards against a list that does.
    for (size_t step = 0; step <= games.size(); ++step) {
        Game* game = getCurrentGame(at);
        if (game == nullptr) return;
        game->reset(1);
        if (game->episode == nullptr || !game->episode->resetToNext) return;
        at = packageList->getNext(at);
    }
}

// Tries the name saved in the first package, then the one in the config, then the progress chain.
// With chain A, B, C and only A completed the answer is B; with all three completed it is C, and
// with an empty chain it is the first package.
std::string GameFlow::getProgressGroupName() {
    const std::string& first = packageList->getFirstPackage();
    std::string name;
    if (Game* game = getCurrentGame(first)) name = getString(*game, kEpisodeNameProperty, std::string());
    if (name.empty()) name = configString(shared_names::kInitGameParamsEpisodeName);
    if (!name.empty()) return name;
    const GamePackageList::Chain chain = packageList->getProgressGroup(first, true);
    if (chain.empty()) return first;
    for (const std::string& package : chain) {
        Game* game = getCurrentGame(package);
        // A package without a game counts as not completed, so its name can be returned.
        if (game == nullptr || !game->completed) return package;
    }
    return chain.back();
}

std::set<std::string> GameFlow::getUnlockedGames() const {
    std::set<std::string> names;
    for (const auto& [name, game] : games) {
        if (isGameUnlocked(*game)) names.insert(name);
    }
    return names;
}

// Unlocks the game and announces it at most once, with the property as the mark that this was
// done. Returns the game also when it was unlocked already, and null only when there is none.
Game* GameFlow::sendUnlockNotification(const std::string& name, bool silent) {
    Game* game = getCurrentGame(name);
    if (game == nullptr) return nullptr;
    if (isGameUnlocked(*game)) return game;
    game->unlock();
    if (propertyInt(*game, kUnlockNotificationProperty) == 0) {
        // Set before silent is looked at, so a silent unlock uses up the announcement too.
        game->setProperty(kUnlockNotificationProperty, "1");
        if (!silent && game->episode != nullptr) {
            const std::string message =
                getString(*game->episode, game_names::kUnlockMessageProperty, std::string());
            const std::string gameName =
                getString(*game->episode, game_names::kGameNameProperty, std::string());
            if (!message.empty() && !gameName.empty()) {
                shell_->addNotification(message, gameName,
                                        getString(*game->episode, kUnlockIconProperty, std::string()));
            }
        }
    }
    saveOpenedElements();
    return game;
}

void GameFlow::clearNewFlag(const std::string& gameType) {
    bool changed = false;
    for (auto& [name, game] : games) {
        if (game->getName() != gameType) continue;
        if (!game->hasProperty(kNewProperty) || propertyInt(*game, kNewProperty) == 0) continue;
        game->setProperty(kNewProperty, "0");
        game->save();
        changed = true;
    }
    // Sent once after the loop, when all flags are settled, and not at all if no game had its flag
    // set.
    if (changed) EventDispatcher::instance()->sendEvent(event_names::kEChangeFlagNew, this, nullptr);
}

// True only while the kids-safe setting is on; with it off, an episode marked adult also gives
// false.
bool GameFlow::isAdultEpisode(const std::string& name) {
    Game* game = getCurrentGame(name);
    if (game == nullptr || game->episode == nullptr) return false;
    return game->episode->hasProperty(kAdultProperty) && propertyInt(*game->episode, kAdultProperty) != 0 &&
           configBool(kKidsSafe);
}

// --- play ----------------------------------------------------------------------------------------

uint8_t GameFlow::react(const ReactionSource& sources, const ReactionResult& /*results*/) {
    if (Game* game = currentGame()) {
        game->react(sources);
        // The records are saved with the game's own save, whatever screen follows.
        saveOpenedElements();
    }
    return 0;
}

LogicReactionInfo GameFlow::chooseHint() {
    Game* game = currentGame();
    return game != nullptr ? game->chooseHintReaction() : LogicReactionInfo();
}

FlowCommodity* GameFlow::findCommodity(const std::string& name) const {
    return services_.goods != nullptr ? services_.goods->find(name) : nullptr;
}

// The level is part of the commodity's name: level 2 asks for "hint2". An unknown level or missing
// goods give 0.
uint32_t GameFlow::getHintCount(int level) {
    FlowCommodity* hint = findCommodity(kHintPrefix + intToString(level));
    return hint != nullptr ? hint->count() : 0;
}

void GameFlow::useHint(int level) {
    if (FlowCommodity* hint = findCommodity(kHintPrefix + intToString(level))) {
        hint->use(1);
        Game* game = currentGame();
        // Only hints used in a main game are counted. The count is kept as text: no property
        // becomes "1", and "4" becomes "5".
        if (game != nullptr && game->getName() == game_types::kMain) {
            game->setProperty(shared_names::kHintUsed,
                              intToString(propertyInt(*game, shared_names::kHintUsed) + 1));
        }
        EventDispatcher::instance()->post(event_names::kEventHintUse, this, hint);
    }
    // Played even when no such hint commodity was found.
    shell_->playSound(game_names::kHintSound);
}

// On while either of the two end times has not passed, the end itself included. With now at 1000
// and times of 0 and 1500 the mark is on, and it goes off at 1501. A missing config reads as 0,
// which leaves it off. The values are widened to 64 bits to compare with the signed clock value.
bool GameFlow::isFinalMarkOn() {
    const int64_t now = completeGameServices(services_.games).host->now();
    return static_cast<int64_t>(configUInt(kFinal)) >= now ||
           static_cast<int64_t>(configUInt(kFinalBuy)) >= now;
}

bool GameFlow::isNonPairedMarkOn() {
    const int64_t now = completeGameServices(services_.games).host->now();
    return static_cast<int64_t>(configUInt(kNonPaired)) >= now ||
           static_cast<int64_t>(configUInt(kNonPairedBuy)) >= now;
}

// True only when the element was made ready by this call. When the mana is short a dialog is shown
// and the result is false, whatever the player answers, so the purchase has to be asked for again
// afterwards.
bool GameFlow::buyGhostElement(const std::string& elementName, uint32_t price) {
    FlowCommodity* mana = findCommodity(kMana);
    Game* game = currentGame();
    if (mana == nullptr || game == nullptr) return false;
    // Only an element that the game holds as opened can be made ready; anything else would take
    // the mana for nothing.
    Game::ElementInfo* element = game->findElement(elementName);
    if (element == nullptr || !element->isOpened()) return false;
    // The unlimited setting lets the purchase through with too little mana, but use() is called
    // with the price all the same.
    if (mana->count() >= price || configBool(kManaUnlimited)) {
        mana->use(price);
        game->makeElementReady(elementName);
        EventDispatcher::instance()->post(event_names::kEventElementOpened,
                                               static_cast<const Game*>(game), element);
        if (services_.config != nullptr)
            services_.config->setUInt(kGhostUnlocks, configUInt(kGhostUnlocks) + 1);
        return true;
    }
    if (shell_->hasInAppSupport()) {
        shell_->showMessageBox(&bankHandler_, localText(game_names::kEnoughMana), localText(game_names::kYes),
                               localText(game_names::kCancel));
    } else {
        shell_->showMessageBox(&bankHandler_, localText(game_names::kShopNoMana),
                               localText(game_names::kCancel), std::string());
    }
    return false;
}

// --- progress ------------------------------------------------------------------------------------

std::pair<uint32_t, uint32_t> GameFlow::countOpenedElements(const std::string& upTo, bool countStart) {
    std::set<std::string> opened;
    std::set<std::string> total;
    bool passed = false;
    for (const std::string& package : packageList->getProgressGroup(packageList->getFirstPackage(), true)) {
        Game* game = getCurrentGame(package);
        if (game == nullptr) continue;
        // excluded is a reference, so the case without exclusions needs an empty set that outlives
        // the expression.
        static const std::set<std::string> kNone;
        const std::set<std::string>& excluded =
            countStart || game->episode == nullptr ? kNone : game->episode->startNames;
        if (isGameUnlocked(*game) && !passed) {
            for (const auto& [name, element] : game->getOpenedElements()) {
                if (excluded.count(name) == 0) opened.insert(name);
            }
        }
        for (const auto& [name, element] : game->getAvailableElements()) {
            if (excluded.count(name) == 0) total.insert(name);
        }
        if (!upTo.empty() && package == upTo) passed = true;
    }
    return {static_cast<uint32_t>(opened.size()), static_cast<uint32_t>(total.size())};
}

// Goes over all games of the type, not just the progress chain, and includes start elements.
// Shared names count once within a type.
std::pair<uint32_t, uint32_t> GameFlow::countByType(const std::string& type) {
    std::set<std::string> opened;
    std::set<std::string> total;
    for (auto& [package, game] : games) {
        if (game->episode == nullptr || game->episode->gameType != type) continue;
        if (isGameUnlocked(*game)) {
            for (const auto& [name, element] : game->getOpenedElements()) opened.insert(name);
        }
        for (const auto& [name, element] : game->getAvailableElements()) total.insert(name);
    }
    return {static_cast<uint32_t>(opened.size()), static_cast<uint32_t>(total.size())};
}

std::pair<uint32_t, uint32_t> GameFlow::countQuestElements() {
    return countByType(game_types::kQuest);
}

std::pair<uint32_t, uint32_t> GameFlow::countPuzzleElements() {
    return countByType(game_types::kPuzzle);
}

GameFlow::ProgressSummary GameFlow::getProgressSummary() {
    ProgressSummary summary;
    summary.mainOpened = countOpenedElements(std::string(), true).first;
    summary.questOpened = countQuestElements().first;
    summary.puzzleOpened = countPuzzleElements().first;
    return summary;
}

// --- locations -----------------------------------------------------------------------------------

void GameFlow::showLocation() {
    SimpleMessageQueue& board = shell_->messageBoard();
    // Cleared before the early returns, so an older target cannot stay on the board when there is
    // no next package, and at most one is waiting when one is added.
    board.clearMessages(kShowLocation);
    if (currentGame() == nullptr) return;
    const std::string next = packageList->getNext(currentName);
    if (next.empty()) return;
    board.addMessage(kShowLocation, next);
    shell_->updateFirstShowPlanet(next);
}

void GameFlow::notifyEpisodeSwitched() {
    // The message is taken off the board before the checks, so it is used up even when no dialog
    // follows. The dialog appears only if the current game is the one that showLocation()
    // announced.
    const std::string location = shell_->messageBoard().popMessage(kShowLocation);
    Game* game = currentGame();
    if (game == nullptr || location != currentName || game->episode == nullptr) return;
    const std::string episodeName =
        localText(getString(*game->episode, game_names::kGameNameProperty, std::string()));
    shell_->showMessageBox(nullptr, formatTemplate(localText(game_names::kSwitchedToEpisode), {episodeName}),
                           localText(game_names::kContinue), std::string());
}

// --- settings ------------------------------------------------------------------------------------

bool GameFlow::configBool(const std::string& key) const {
    return services_.config != nullptr && services_.config->getBool(key);
}

uint32_t GameFlow::configUInt(const std::string& key) const {
    return services_.config != nullptr ? services_.config->getUInt(key) : 0;
}

std::string GameFlow::configString(const std::string& key) const {
    return services_.config != nullptr ? services_.config->getString(key) : std::string();
}
