/*
 * Connects the widgets around the hidden-object mode to the game manager, the event bus and the
 * hint stock. Each widget finds its children and shows the current state in refresh, then
 * registers for the events that make it update again. Progress, badge and hint count are read anew
 * on every update, so no widget keeps a tally of its own. The hint button only announces a
 * request; the stock goes down later, when the event for a used hint arrives.
 */
#include "hog/HOGModeWidgets.h"

#include <algorithm>

#include "foundation/CommandDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/Localization.h"
#include "foundation/SimpleMessageQueue.h"
#include "foundation/TextTemplate.h"
#include "foundation/XmlValues.h"
#include "game/GameFlowServices.h"
#include "hog/HOGGame.h"
#include "hog/HOGGameMng.h"
#include "hog/HOGObject.h"
#include "ui/UiHost.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/widgets/Label.h"

namespace {

void listen(EventListener* listener, std::initializer_list<const char*> names) {
    EventDispatcher* bus = EventDispatcher::instance();
    for (const char* name : names) {
        // Removing before adding keeps a single registration per name, however often refresh runs.
        bus->removeListener(name, listener);
        bus->addListener(name, listener);
    }
}

void leave(EventListener* listener) {
    // Destructors call this too, possibly after the bus has gone, hence the flag check.
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(listener);
}

// Null when no game is current, so callers must check the result.
HOGTask* currentTask() {
    HOGGame* game = HOGGameMng::instance()->getCurrentGame();
    return game != nullptr ? game->getTask() : nullptr;
}

}  // namespace

// --- the menu's game ---------------------------------------------------------------------------

HOGEpisodeControl::~HOGEpisodeControl() {
    leave(this);
}

void HOGEpisodeControl::refresh() {
    Widget::refresh();
    // Clicks on the child button come back to buttonClicked through this delegate.
    if (auto* button = dynamic_cast<JButton*>(findChild("game", true))) button->setDelegate(this);
    updateState();
    listen(this, {event_names::kEHogGameUnlocked, event_names::kEHogGameLocked});
}

void HOGEpisodeControl::unloadResources() {
    leave(this);
    Widget::unloadResources();
}

void HOGEpisodeControl::updateState() {
    // The widget's own name is the key of its game; buttonClicked starts the game by the same
    // name.
    HOGGame* game = HOGGameMng::instance()->getGame(getName());
    if (game == nullptr) return;
    const bool locked = !game->isUnlocked();
    // The icon and the button are both optional, and each is updated only if the layout has it.
    if (Widget* icon = findChild("icon_buy", true)) icon->setVisible(locked);
    if (auto* button = dynamic_cast<JButton*>(findChild("game", true))) button->setState(locked ? "disabled" : "");
    // Showing the state here also clears the game's new mark, for locked games as well.
    game->resetNew();
}

bool HOGEpisodeControl::onEvent(Event* event) {
    if (event != nullptr &&
        (event->name == event_names::kEHogGameUnlocked || event->name == event_names::kEHogGameLocked))
        updateState();
    return false;
}

void HOGEpisodeControl::buttonClicked(JButton* button) {
    if (button != nullptr) HOGGameMng::instance()->startGame(getName());
}

// --- the badge of new games --------------------------------------------------------------------

void HOGGameBadge::refresh() {
    Badge::init();
    updateCount();
    listen(this, {event_names::kEHogGameUnlocked, event_names::kEHogGameLocked, event_names::kEHogResetFlagNewGame});
}

void HOGGameBadge::updateCount() {
    const auto& games = HOGGameMng::instance()->getGames();
    // Recounted from the whole table, so onEvent need not look at which event came. Null entries
    // are skipped.
    const auto count = std::count_if(games.begin(), games.end(),
                                     [](const auto& entry) { return entry.second != nullptr && entry.second->isNew(); });
    setCount(static_cast<int32_t>(count));
}

bool HOGGameBadge::onEvent(Event* /*event*/) {
    updateCount();
    return false;
}

// --- found / total -----------------------------------------------------------------------------

HOGGameProgress::~HOGGameProgress() {
    leave(this);
}

void HOGGameProgress::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    // The text serves as a localization key or, when there is no localization, directly as the
    // format: "%d/%d" with 3 found of 10 gives "3/10".
    alias_ = getXmlString(element, "alias", "%d/%d");
}

void HOGGameProgress::refresh() {
    Widget::refresh();
    value_ = dynamic_cast<Label*>(findChild("value", true));
    updateText();
    // Registered after the first updateText, so the label is already filled when events start to
    // arrive.
    listen(this, {event_names::kEFlyItemStart});
}

void HOGGameProgress::deactivate() {
    leave(this);
    Widget::deactivate();
}

bool HOGGameProgress::onEvent(Event* event) {
    if (event != nullptr && event->name == event_names::kEFlyItemStart) updateText();
    return false;
}

void HOGGameProgress::updateText() {
    HOGTask* task = currentTask();
    // Without a label or a running game the old text simply stays.
    if (value_ == nullptr || task == nullptr) return;
    const std::string format = gLocalization != nullptr ? gLocalization->getText(alias_) : alias_;
    value_->setText(false, formatTemplate(format, {task->getFound(), task->getTotal()}));
}

// --- hints ---------------------------------------------------------------------------------------

HOGHintController::~HOGHintController() {
    leave(this);
}

void HOGHintController::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    commodityName_ = getXmlString(element, "commodity", "hog_hint");
}

FlowCommodity* HOGHintController::commodity() {
    // Looked up on each call instead of being kept, so no pointer to the commodity can go stale
    // here.
    return commodityName_.empty() ? nullptr : uiHost().findCommodity(commodityName_);
}

void HOGHintController::refresh() {
    Widget::refresh();
    count_ = dynamic_cast<Label*>(findChild("count", true));
    button_ = dynamic_cast<JButton*>(findChild("btn", true));
    // The label and the button may be missing from the layout; updateCount and buttonClicked check
    // for that.
    if (button_ != nullptr) button_->setDelegate(this);
    updateCount();
    listen(this, {event_names::kEHogOnHintUsed});
}

void HOGHintController::deactivate() {
    leave(this);
    Widget::deactivate();
}

void HOGHintController::updateCount() {
    FlowCommodity* hints = commodity();
    if (hints == nullptr || count_ == nullptr) return;
    count_->setText(false, std::to_string(hints->count()));
}

void HOGHintController::buttonClicked(JButton* /*button*/) {
    FlowCommodity* hints = commodity();
    // Nothing is taken from the stock here. A count other than 0 lets the request through, while
    // onEvent takes one only from a count above 0.
    if (hints != nullptr && hints->count() != 0 && button_ != nullptr) {
        Event show(event_names::kEHogShowHint, this);
        EventDispatcher::instance()->dispatch(&show);
        return;
    }
    // The tag comes back in onDialogResult and tells this question from other dialogs.
    uiHost().showMessageBox(this, kNoHintsTag, "HOG_NO_TIPS", "MESSAGEBOX_YES", "MESSAGEBOX_NO");
}

void HOGHintController::onDialogResult(Dialog* dialog, DialogTag tag) {
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    // Only the left button of this very question goes on to the shop; closing the box with another
    // result does nothing.
    if (box == nullptr || tag != kNoHintsTag || box->getResult() != JMessageBox::kLeft) return;
    // The message for the shop item is posted before the layout command, so it is already on the
    // board when the shop is asked for. With the default name it goes to "shop_item_hog_hint".
    if (!commodityName_.empty())
        uiHost().getMessageBoard().addMessage("shop_item_" + commodityName_, "{\"cmd\":\"show_icon\"}");
    CommandDispatcher::instance()->send(Command("layout", {"Shop", "crossfade"}, ""));
}

bool HOGHintController::onEvent(Event* event) {
    if (event == nullptr || event->name != event_names::kEHogOnHintUsed) return false;
    // One hint is used per event, and the check above 0 keeps an empty stock from being charged.
    // The label is updated in either case.
    if (FlowCommodity* hints = commodity(); hints != nullptr && hints->count() > 0) hints->use(1);
    updateCount();
    return false;
}
