/*
 * Passes the title controller's calls about hidden-object games on to one game manager. Calls that
 * take a game id and look the game up do nothing, or answer that there is none, when the manager
 * does not know it. One static instance serves the whole program: plugHiddenObjectMode puts it
 * into the title modes and the promotion gate, and unplugHiddenObjectMode takes it out of both.
 */
#include "app/HiddenObjectTitleMode.h"

#include "app/HOGUnlockGameWidget.h"
#include "hog/HOGGame.h"
#include "hog/HOGGameMng.h"
#include "hog/HOGRegistration.h"
#include "hog/HOGTutorials.h"
#include "ui/dialogs/Dialog.h"
#include "ui/widgets/JImage.h"

HOGGameMng& HiddenObjectTitleMode::manager() {
    // Resolved at each call, so building the mode, even the static one, does not yet create the
    // program's manager.
    return manager_ != nullptr ? *manager_ : *HOGGameMng::instance();
}

void HiddenObjectTitleMode::registerClasses() {
    registerHOGClasses(ObjectFactory::Group::kWidgets);
}

void HiddenObjectTitleMode::start() {
    manager().init();
}

void HiddenObjectTitleMode::stopListening() {
    manager().stopListening();
}

void HiddenObjectTitleMode::saveGames() {
    manager().saveGames();
}

void HiddenObjectTitleMode::unlockReadyGames() {
    manager().unlockReadyGames();
}

std::optional<std::vector<std::string>> HiddenObjectTitleMode::requiredElements(const std::string& gameId) {
    HOGGame* game = manager().getGame(gameId);
    // No value means an unknown game; an empty list means a known game that requires nothing.
    if (game == nullptr) return std::nullopt;
    return game->getRequiredElements();
}

bool HiddenObjectTitleMode::isNewlyUnlocked(const std::string& gameId) {
    return manager().isPlayPending(gameId);
}

void HiddenObjectTitleMode::takeNewlyUnlocked(const std::string& gameId) {
    manager().playPending(gameId);
}

void HiddenObjectTitleMode::fillGameInfo(Dialog* dialog, const std::string& gameId) {
    HOGGame* game = manager().getGame(gameId);
    if (dialog == nullptr || game == nullptr) return;
    const std::string picture = getString(*game, "info_bkg", "");
    auto* image = dynamic_cast<JImage*>(dialog->findChild("level_picture", true));
    if (image == nullptr || picture.empty()) return;
    image->setImageName(picture);
}

std::unique_ptr<HiddenObjectUnlockOffer> HiddenObjectTitleMode::makeUnlockOffer() {
    // The raw pointer is passed on, not manager(): when it is null the offer finds the program's
    // manager itself at its first use.
    return std::make_unique<HOGUnlockGameWidget>(manager_);
}

std::unique_ptr<ATutorial> HiddenObjectTitleMode::makeTutorial(const std::string& id, const std::string& screen) {
    if (id == "tut_hog_1") return std::make_unique<HOGTutorial01>();
    if (id == "tut_hog_2") return std::make_unique<HOGTutorial02>();
    return HiddenObjectMode::makeTutorial(id, screen);
}

bool HiddenObjectTitleMode::readGame(const std::string& id, bool& unlocked, int32_t& visitedCount) {
    HOGGame* game = manager().getGame(id);
    // For an unknown game both output arguments keep the caller's values.
    if (game == nullptr) return false;
    game->load();
    unlocked = game->isUnlocked();
    visitedCount = game->getVisitedCount();
    return true;
}

namespace {

HiddenObjectTitleMode& programHiddenObjectMode() {
    // Made at the first call and the same object ever after, which the address comparisons in
    // unplugHiddenObjectMode rely on.
    static HiddenObjectTitleMode mode;
    return mode;
}

}  // namespace

void plugHiddenObjectMode() {
    HiddenObjectTitleMode& mode = programHiddenObjectMode();
    // A copy is changed and set back whole, so the other plugged modes are kept.
    TitleModes modes = pluggedTitleModes();
    if (modes.hiddenObjects == nullptr) {
        modes.hiddenObjects = &mode;
        setTitleModes(modes);
    }
    // Tested apart from the title modes, because either place may already be taken while the other
    // is free.
    if (!isHiddenObjectGamesPlugged()) setHiddenObjectGames(&mode);
}

void unplugHiddenObjectMode() {
    HiddenObjectTitleMode& mode = programHiddenObjectMode();
    TitleModes modes = pluggedTitleModes();
    if (modes.hiddenObjects == &mode) {
        modes.hiddenObjects = nullptr;
        setTitleModes(modes);
    }
    if (isHiddenObjectGamesPlugged() && &hiddenObjectGames() == &mode) setHiddenObjectGames(nullptr);
}
