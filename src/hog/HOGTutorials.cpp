/*
 * Shows two popups on the menu, each once, and uses the tutorial's complete flag as the guard. The
 * first waits for a timer and the second for a dialog to close; both then mark themselves
 * complete, look up their widget by path in the current layout and hang the popup on it. Leaving
 * the menu takes the popup off and ends the bus registration.
 */
#include "hog/HOGTutorials.h"

#include <vector>

#include "foundation/CommandDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/WidgetPath.h"
#include "hog/HOGHost.h"
#include "ui/UiHost.h"
#include "ui/layouts/Layout.h"

namespace {

constexpr int kLeft = 5;
constexpr float kFirstDelaySeconds = 1.0f;

Widget* find(const std::string& path) {
    return resolveWidgetPath(splitWidgetPath(path), currentScreenRoot());
}

}  // namespace

Widget* currentScreenRoot() {
    return uiHost().getCurrentLayout();
}

HOGTutorialPopap::HOGTutorialPopap(const std::string& tutorialId, const std::string& layoutName)
    : ATutorial(tutorialId, layoutName) {}

HOGTutorialPopap::~HOGTutorialPopap() {
    popup_.removeAll();
}

// Changes only the state in memory; nothing is saved here.
bool HOGTutorialPopap::reset() {
    complete = false;
    active = false;
    popup_.removeAll();
    return false;
}

void HOGTutorialPopap::markComplete() {
    // Spares a repeated save when the tutorial has already been seen.
    if (complete) return;
    complete = true;
    TurorialMng::instance()->save();
}

// --- the first game's button ---------------------------------------------------------------------

HOGTutorial01::HOGTutorial01() : HOGTutorialPopap("tut_hog_1", "HOGMenu") {}

HOGTutorial01::~HOGTutorial01() {
    // The timer refers to delay_, a member of this object, so it has to be unscheduled before that
    // member is destroyed.
    if (SchedulerTime* timers = hogHost().timers()) timers->unschedule(&delay_);
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
}

void HOGTutorial01::activate() {
    SchedulerTime* timers = hogHost().timers();
    // A second activation while the timer is pending leaves it running and does not schedule
    // another.
    if (timers != nullptr && !timers->find(&delay_)) timers->schedule(&delay_, kFirstDelaySeconds, 1);
}

void HOGTutorial01::onDelay() {
    EventDispatcher* bus = EventDispatcher::instance();
    bus->removeListener(event_names::kEBuyHogGame, this);
    bus->addListener(event_names::kEBuyHogGame, this);
    show();
}

void HOGTutorial01::show() {
    // Set before the search, so the tutorial counts as seen even if the button is not on the
    // screen.
    markComplete();
    Widget* anchor = find("root/*/scrollview/*/hog_game_1");
    if (anchor == nullptr) return;
    // The popup is named after its widget: "hog_game_1" gives "hog_game_1_popup".
    popup_.showAtWidget(anchor->getName() + "_popup", "HOG_TUT_01", kLeft, anchor, {0.0f, 85.0f, 0.0f});
}

// Listens to one event name only, so the event itself need not be examined.
bool HOGTutorial01::onEvent(Event* /*event*/) {
    if (complete) popup_.removeAll();
    return false;
}

void HOGTutorial01::deactivate() {
    popup_.removeAll();
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
}

// --- back to the main game -----------------------------------------------------------------------

HOGTutorial02::HOGTutorial02() : HOGTutorialPopap("tut_hog_2", "HOGMenu") {}

HOGTutorial02::~HOGTutorial02() {
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
}

void HOGTutorial02::activate() {
    EventDispatcher* bus = EventDispatcher::instance();
    bus->removeListener(event_names::kEDialogHide, this);
    bus->addListener(event_names::kEDialogHide, this);
}

void HOGTutorial02::deactivate() {
    popup_.removeAll();
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
}

bool HOGTutorial02::onEvent(Event* /*event*/) {
    // Later dialogs also post this event; the flag lets only the first one through.
    if (!complete) show();
    return false;
}

void HOGTutorial02::show() {
    if (complete) return;
    markComplete();
    if (currentScreenRoot() == nullptr) return;
    if (Widget* back = find("root/toolbar/*/back_main")) back->setVisible(false);
    auto* button = dynamic_cast<JButton*>(find("root/toolbar/*/tut_hog_back_to_game"));
    if (button == nullptr) return;
    button->setVisible(true);
    button->setDelegate(this);
    popup_.showAtWidget(button->getName() + "_popup", "HOG_TUT_02", kLeft, button, {0.0f, 0.0f, 0.0f});
}

// Undoes what show did to the toolbar, and clears the delegate so the hidden button no longer
// points here.
void HOGTutorial02::buttonClicked(JButton* button) {
    if (Widget* back = find("root/toolbar/*/back_main")) back->setVisible(true);
    if (button != nullptr) {
        button->setVisible(false);
        button->setDelegate(nullptr);
    }
    popup_.removeAll();
    // Set before the episode starts. The new list does not contain "HOGMenu", so the way back from
    // the main game leads through its own menus.
    hogHost().replaceHistory({"MainMenu", "PlayMenu", "MainGameMenu"});
    CommandDispatcher::instance()->send(Command("play_episode", {"main_game"}, ""));
}
