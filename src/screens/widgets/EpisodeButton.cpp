/*
 * Shows a package's tile by the state of its game. updateState reads the game named like the
 * widget and switches the named children; refresh calls it once and then subscribes, and each
 * unlock event calls it again until deactivate or the destructor unsubscribes. shouldClickMe walks
 * the main progress line to decide whether this tile gets the animation.
 */
#include "screens/widgets/EpisodeButton.h"

#include <tinyxml.h>

#include <cstdlib>

#include "foundation/Config.h"
#include "foundation/EventNames.h"
#include "game/Game.h"
#include "game/GameFlow.h"
#include "game/GamePackageList.h"
#include "ui/UiHost.h"
#include "ui/effects/AnimationController.h"
#include "ui/widgets/JButton.h"

namespace {

constexpr char kReadyState[] = "ready";
constexpr char kKidsSafe[] = "options_kids_safe";
constexpr char kAdult[] = "adult";
constexpr char kMainType[] = "main";

// Unlocked by play or declared so in the package list.
bool isOpen(const Game& game) {
    return game.unlocked || (game.episode != nullptr && game.episode->unlockedAtStart);
}

void show(Widget* widget, bool visible) {
    if (widget != nullptr) widget->setVisible(visible);
}

}  // namespace

EpisodeButton::~EpisodeButton() {
    unsubscribe();
}

void EpisodeButton::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    if (element == nullptr) return;
    // Without the attribute the default true stays; "0" or text that is no number gives false.
    if (const char* text = element->Attribute("hide_progress")) hideProgress_ = std::atoi(text) != 0;
}

void EpisodeButton::refresh() {
    Widget::refresh();
    updateState();
    EventDispatcher::instance()->addListener(event_names::kEGameUnlocked, this);
}

void EpisodeButton::deactivate() {
    unsubscribe();
    Widget::deactivate();
}

bool EpisodeButton::onEvent(Event* event) {
    // Any unlock counts, not just this package's, because the animation depends on the packages
    // earlier in the line.
    if (event != nullptr && event->name == event_names::kEGameUnlocked) updateState();
    return false;
}

void EpisodeButton::unsubscribe() {
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
}

void EpisodeButton::updateState() {
    GameFlow* flow = uiHost().getGameFlow();
    Game* game = flow != nullptr ? flow->getCurrentGame(getName()) : nullptr;
    // A name that is no package leaves the tile as the layout made it.
    if (game == nullptr) return;

    bool unlocked = isOpen(*game);
    const bool completed = game->completed;
    const std::string* adultText = game->episode != nullptr ? game->episode->findProperty(kAdult) : nullptr;
    const bool adult = adultText != nullptr && std::atoi(adultText->c_str()) != 0;
    const bool kidsSafe = Config::readBool(uiHost().getConfigString(kKidsSafe));
    // The kids-safe option overrides an unlocked state for this display alone; the game object is
    // not changed.
    if (adult && kidsSafe) unlocked = false;

    if (auto* play = dynamic_cast<JButton*>(findChild("play", true))) {
        play->setVisible(unlocked);
        play->setState(completed && play->findStateImage(kReadyState) != nullptr ? kReadyState : "");
    }
    show(findChild("ready", true), completed);
    show(findChild("locked", false), !unlocked);
    // "icon" is switched only along with an "icon_locked" child; without that substitute it stays
    // as it was.
    if (Widget* iconLocked = findChild("icon_locked", false)) {
        iconLocked->setVisible(!unlocked);
        show(findChild("icon", false), unlocked);
    }
    // With hiding on, an unlocked package shows its progress until it is completed; with it off, a
    // completed one shows it too. A locked package hides it either way.
    show(findChild("unloced_progress", true), hideProgress_ ? unlocked && !completed : unlocked);
    show(findChild("unloced_reset", true), unlocked);
    if (auto* clickMe = dynamic_cast<AnimationController*>(findChild("anim_click_me", true))) {
        if (shouldClickMe(game)) clickMe->play(false);
    }
    show(findChild("icon_buy", true), !flow->isAdultEpisode(getName()));
}

bool EpisodeButton::shouldClickMe(Game* game) const {
    if (game == nullptr || game->completed || !isOpen(*game)) return false;
    if (game->getName() == kMainType) return false;
    GameFlow* flow = uiHost().getGameFlow();
    if (flow == nullptr) return false;
    const GamePackageList& packages = flow->getPackageList();
    // The first open, unfinished package in the line wins. With A completed, B and C open and
    // unfinished, B returns true at its own name, while C returns false on reaching B. Locked
    // packages are passed over.
    for (const std::string& name : packages.getProgressGroup(packages.getFirstPackage(), true)) {
        if (name == getName()) return true;
        const Game* before = flow->getCurrentGame(name);
        if (before != nullptr && isOpen(*before) && !before->completed) return false;
    }
    return false;
}
