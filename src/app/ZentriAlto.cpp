/*
 * Connects the hidden-object and planet modes to the event bus, the scheduler, the tutorials and
 * the message boxes. Everything it needs of the running program goes through a TitleShell, which
 * by default forwards to gApplication. init registers listeners and loads the saved state, events
 * and the timer then drive the modes, and shutdown detaches and saves. A finished first-start
 * mission comes back through a static handler to missionDone, which either drops the mission at
 * once or shows a box whose answer HOGMissDelegate handles.
 */
#include "app/ZentriAlto.h"

#include <cmath>
#include <vector>

#include "app/AppNames.h"
#include "app/Application.h"
#include "app/AutoPlayGame.h"
#include "app/CheatCodes.h"
#include "app/TitleModes.h"
#include "foundation/Config.h"
#include "foundation/EventNames.h"
#include "foundation/JsonDocument.h"
#include "foundation/SimpleMessageQueue.h"
#include "game/Game.h"
#include "game/GameFlow.h"
#include "screens/tutorials/TurorialMng.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/dialogs/MessageBoxRateNew.h"
#include "ui/layouts/LayoutManager.h"

namespace {

const ObjectFactory::Registration registration(IZentriGame::kFactoryName, &ObjectFactory::make<ZentriAlto>);

// The message board entry from which HOGMissDelegate takes the id of the mission to remove.
constexpr const char* kMissionIdMessage = "mission_id";
constexpr const char* kContinueButton = app_texts::kContinue;

// The Application as the title sees it.
class ApplicationShell : public TitleShell {
  public:
    Config* config() override { return gApplication != nullptr ? gApplication->getConfig() : nullptr; }
    bool isMainGameCurrent() override {
        if (gApplication == nullptr) return false;
        Game* game = gApplication->getGameFlowRef().currentGame();
        return game != nullptr && game->isMainGame();
    }
    uint32_t openedMainElements() override {
        return gApplication != nullptr ? gApplication->getGameFlowRef().getProgressSummary().mainOpened : 0;
    }
    SchedulerTime* timers() override {
        return gApplication != nullptr ? &gApplication->getTimers() : nullptr;
    }
    void postOwnedMessageBox(std::unique_ptr<JMessageBox> box) override {
        // Without an Application the box is simply destroyed when the parameter goes out of scope.
        if (gApplication != nullptr) gApplication->postOwnedMessageBox(std::move(box));
    }
    void showMessageBoxFromLayout(const std::string& layout, DialogDelegate* delegate, DialogTag tag,
                                  const std::string& message, const std::string& first,
                                  const std::string& second) override {
        if (gApplication != nullptr)
            gApplication->showMessageBoxFromLayout(layout, delegate, tag, message, first, second);
    }
    std::string popMessage(const std::string& name) override {
        return gApplication != nullptr ? gApplication->getMessageBoard().popMessage(name) : std::string();
    }
    std::string currentLayoutName() override {
        if (gApplication == nullptr || gApplication->getLayoutManager() == nullptr) return std::string();
        const std::string& name = gApplication->getNavigation().currentName();
        // A name alone is not enough: a screen must be loaded under it. onEvent relies on the
        // empty answer to leave the tutorials alone.
        return gApplication->getLayoutManager()->getLayout(name) != nullptr ? name : std::string();
    }
    CheatCodes* cheatCodes() override { return gApplication != nullptr ? &gApplication->getCheatCodes() : nullptr; }
};

// The required elements of the first hidden-object game; empty when there is no such game.
std::vector<std::string> firstGameElements() {
    return titleModes()
        .hiddenObjects->requiredElements(ZentriAlto::kFirstHiddenGame)
        .value_or(std::vector<std::string>());
}

// Gives the whole number a list child stands for: 60 gives 60, 2.9 gives 2, and a string or other
// kind gives 0. The result -1 serves as "no count", since rateListNames passes over negative
// numbers.
int32_t listedNumber(const JsonNodeData* child) {
    switch (child->kind) {
        case JsonKind::Int:
            return child->value.intValue;
        case JsonKind::Float: {
            const float value = std::trunc(child->value.floatValue);
            // Out of range (or not a number) names no count.
            if (!(value >= -2147483648.0f && value < 2147483648.0f)) return -1;
            return static_cast<int32_t>(value);
        }
        default:
            return 0;
    }
}

}  // namespace

TitleShell& applicationTitleShell() {
    static ApplicationShell shell;
    return shell;
}

bool rateListNames(const std::string& list, uint32_t count) {
    JsonDocument document(list);
    const JsonNodeData* root = document.root();
    if (root == nullptr) return false;
    for (const JsonNodeData* child = root->firstChild; child != nullptr; child = child->next) {
        const int32_t number = listedNumber(child);
        // The sign is tested before the cast; otherwise -1 would turn into 4294967295 and could
        // match a count. For the list "[20, 60]" a count of 60 matches at the second child and 61
        // matches nothing.
        if (number >= 0 && static_cast<uint32_t>(number) == count) return true;
    }
    return false;
}

// The shell is set from the start, so the controller works without setShell; a replacement has to
// come before init, which already uses it.
ZentriAlto::ZentriAlto() : shell_(&applicationTitleShell()) {
    IReload::registerInstance(this);
}

ZentriAlto::~ZentriAlto() {
    IReload::unregisterInstance(this);
    // The delegate is a singleton that outlives this object, so it must not keep a pointer to a
    // shell that may go next.
    HOGMissDelegate::instance().forgetShell(shell_);
    // After a shutdown the timer is already off and the shell is not called again, so it may be
    // gone by now.
    if (!shutDown_) {
        if (SchedulerTime* timers = shell_->timers()) timers->unschedule(this);
    }
    // The bus can be destroyed before this object when the program ends, hence the flag.
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
}

// Runs once per start. The mode classes are registered before the modes are used further, and the
// missions are loaded, then created, then given their handlers; each of these steps builds on the
// one before.
void ZentriAlto::init() {
    TitleModes modes = titleModes();
    EventDispatcher* bus = EventDispatcher::instance();
    bus->addListener(event_names::kEventElementReaction, this);
    if (SchedulerTime* timers = shell_->timers()) timers->schedule(this, kTimerSeconds, -1);
    bus->addListener(event_names::kEventWidgetDidChange, this);
    bus->addListener(event_names::kEventGameReset, this);
    TurorialMng* tutorials = TurorialMng::instance();
    for (const auto& [id, screen] : {std::pair{"tut_planet_1", "Planet"}, std::pair{"tut_planet_2", "Planet"},
                                     std::pair{"tut_planet_3", "Groups"}})
        tutorials->addTutorial(modes.planet->makeTutorial(id, screen).release());
    modes.hiddenObjects->registerClasses();
    modes.planet->registerClasses();
    modes.hiddenObjects->start();
    bus->addListener(event_names::kEventElementOpened, this);
    hogUnlockOffer_ = modes.hiddenObjects->makeUnlockOffer();
    // The mode may make no offer, in which case the pointer stays null.
    if (hogUnlockOffer_) hogUnlockOffer_->start();
    for (const char* id : {"tut_hog_1", "tut_hog_2"})
        tutorials->addTutorial(modes.hiddenObjects->makeTutorial(id, "HOGMenu").release());
    // This player's planet and missions, read before the first-start missions are made: a mode
    // that served an earlier start in the same process keeps none of its elements or missions.
    modes.planet->loadElements();
    modes.planet->resetMissions();
    modes.planet->loadMissions();
    startHiddenObjectMissions();
    tutorials->load();
    // Done at each start, not just the first: the missions may come from the save, and the handler
    // holds this object's address, which is valid only in this run.
    attachHiddenObjectMissions();
    if (CheatCodes* cheats = shell_->cheatCodes()) registerCheatCode(*cheats, kCheatAutoPlay, &startAutoPlay);
}

void ZentriAlto::shutdown() {
    // A second call does nothing, so the saved data is not written again from tutorials already
    // cleared.
    if (shutDown_) return;
    shutDown_ = true;
    TitleModes modes = titleModes();
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
    if (SchedulerTime* timers = shell_->timers()) timers->unschedule(this);
    // Saving has to come before clear, which empties the manager.
    TurorialMng::instance()->save();
    TurorialMng::instance()->clear();
    hogUnlockOffer_.reset();
    if (eventBusAlive.load()) modes.hiddenObjects->stopListening();
    modes.hiddenObjects->saveGames();
    modes.planet->saveElements();
    modes.planet->saveMissions();
}

void ZentriAlto::onProfileActivated() {
    titleModes().planet->loadElements();
}

bool ZentriAlto::hasPlanetNews() {
    PlanetMode* planet = titleModes().planet;
    return planet->hasPendingElement() || planet->hasActiveMission();
}

// Returns false for every event, including those it acts on.
bool ZentriAlto::onEvent(Event* event) {
    TitleModes modes = titleModes();
    if (event->name == event_names::kEventElementReaction) {
        onElementReaction();
    } else if (event->name == event_names::kEventWidgetDidChange) {
        const std::string screen = shell_->currentLayoutName();
        if (!screen.empty()) TurorialMng::instance()->onLayoutChanged(screen);
    } else if (event->name == event_names::kEventGameReset) {
        modes.planet->onGameReset(event->sender);
    }
    if (event->name == event_names::kEventElementOpened) modes.hiddenObjects->unlockReadyGames();
    return false;
}

void ZentriAlto::onElementReaction() {
    // Planet elements and the reaction count change only for a main game, while the rating
    // suggestion below is tried after every reaction.
    if (shell_->isMainGameCurrent()) {
        PlanetMode* planet = titleModes().planet;
        planet->refreshElements(true);
        planet->countReaction();
    }
    suggestRating();
}

// Shows the rating box when the number of opened elements is one of the listed counts. With the
// list "[20, 60]" the box comes at 20, further reactions at 20 are stopped by lastRateCount_, 21
// is not listed, and 60 brings it again. A count of 0 brings no box in a fresh controller, because
// lastRateCount_ starts at 0.
void ZentriAlto::suggestRating() {
    Config* config = shell_->config();
    if (config == nullptr) return;
    const uint32_t count = shell_->openedMainElements();
    const std::string list = config->getString(kRateListKey);
    if (list.empty()) {
        // An empty list switches the wish off in the config as well, so a list set later has no
        // effect until the flag is set again.
        config->setBool(kRateWantedKey, false);
        return;
    }
    if (count == lastRateCount_ || !config->getBool(kRateWantedKey)) return;
    if (!rateListNames(list, count)) return;
    // Remembered only when a box is really posted; an unlisted count leaves the old value.
    lastRateCount_ = count;
    shell_->postOwnedMessageBox(std::make_unique<MessageBoxRateNew>(MessageBoxRateNew::kLayout));
}

void ZentriAlto::onTimer(double* firedAt) {
    TurorialMng::instance()->broadcastTimer(firedAt);
}

// Replaces the missions in memory with the saved ones. The handlers have to be attached again, as
// those set by init belonged to the missions just reset.
void ZentriAlto::reload() {
    PlanetMode* planet = titleModes().planet;
    planet->resetMissions();
    // The save is read before the first-start missions are made, so making them never writes over
    // a file not read yet.
    planet->loadMissions();
    startHiddenObjectMissions();
    attachHiddenObjectMissions();
}

void ZentriAlto::startHiddenObjectMissions() {
    Config* config = shell_->config();
    // The config flag makes this a one-time step; without a config nothing is created.
    if (config == nullptr || config->getBool(kFirstStartKey)) return;
    config->setBool(kFirstStartKey, true);
    PlanetMode* planet = titleModes().planet;
    for (const std::string& element : firstGameElements()) {
        // Missions already read from the save are kept, not made twice.
        if (!planet->hasMission(element)) planet->createMission(element, true);
    }
}

// Gives the missions of the first game's elements a handler with this controller as its first
// argument. Elements without a mission are passed over, so it can follow any load.
void ZentriAlto::attachHiddenObjectMissions() {
    PlanetMode* planet = titleModes().planet;
    for (const std::string& element : firstGameElements()) {
        if (planet->hasMission(element))
            planet->setMissionHandler(element, &ZentriAlto::onHiddenObjectMissionDone, this, nullptr);
    }
}

// Static because the mission keeps a plain function pointer; the controller travels in the untyped
// argument.
void ZentriAlto::onHiddenObjectMissionDone(const std::string& missionId, void* first, void* /*second*/) {
    if (auto* controller = static_cast<ZentriAlto*>(first)) controller->missionDone(missionId);
}

// Completes a mission in one of two ways. If it has just unlocked the first hidden-object game,
// the mission is removed at once and no box appears. Otherwise the congratulation box is shown and
// the mission stays until the box is answered.
void ZentriAlto::missionDone(const std::string& missionId) {
    HOGMissDelegate& answer = HOGMissDelegate::instance();
    // The delegate needs the shell before the box is shown, since its answer reads that shell's
    // message board.
    answer.setShell(shell_);
    TitleModes modes = titleModes();
    // The unlock check comes first so that the question below already counts this mission's
    // effect.
    modes.hiddenObjects->unlockReadyGames();
    if (modes.hiddenObjects->isNewlyUnlocked(kFirstHiddenGame)) {
        // Takes the mark away, so the next finished mission does not find the game newly unlocked
        // again; the save keeps that.
        modes.hiddenObjects->takeNewlyUnlocked(kFirstHiddenGame);
        modes.hiddenObjects->saveGames();
        modes.planet->removeMission(missionId);
        modes.planet->saveMissions();
        return;
    }
    const JsonDocument* info = modes.planet->missionInfo(missionId);
    // Without a description there is nothing to show, and the mission stays.
    if (info == nullptr) return;
    const JsonNode entry = info->find(missionId);
    if (entry.isNull()) return;
    const JsonNode file = entry.find("file");
    const std::string layout = file.isNull() ? std::string(kCongratulationLayout) : file.asString();
    const std::string message = entry.find("msg").asString();
    const JsonNode buttons = entry.find("btn");
    std::string firstButton = kContinueButton;
    std::string secondButton;
    // An array replaces both captions; with anything else there is "continue" and an empty second
    // caption.
    if (!buttons.isNull() && buttons.node()->kind == JsonKind::Array) {
        firstButton = buttons.at(0).asString();
        secondButton = buttons.at(1).asString();
    }
    shell_->showMessageBoxFromLayout(layout, &answer, kMissionTag, message, firstButton, secondButton);
}

HOGMissDelegate& HOGMissDelegate::instance() {
    static HOGMissDelegate delegate;
    return delegate;
}

void HOGMissDelegate::onDialogShow(Dialog* dialog, DialogTag tag) {
    // Other boxes sharing this delegate are left as they are.
    if (tag == ZentriAlto::kMissionTag)
        titleModes().hiddenObjects->fillGameInfo(dialog, ZentriAlto::kFirstHiddenGame);
}

// Whatever the result, the mission named on the board is removed. If the shell has been forgotten
// since the box was shown, the Application's board is read instead.
void HOGMissDelegate::onDialogResult(Dialog* /*dialog*/, DialogTag /*tag*/) {
    TitleShell& shell = shell_ != nullptr ? *shell_ : applicationTitleShell();
    PlanetMode* planet = titleModes().planet;
    planet->removeMission(shell.popMessage(kMissionIdMessage));
    planet->saveMissions();
}
