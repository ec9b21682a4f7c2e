/*
 * Keeps a shown or hidden state that commands switch, and announces each change as a named event
 * for the layout to animate. refresh has to come first: it registers the command handler, resets
 * the state and collects the items. Items get their visibility only when they are added; show and
 * hide leave them alone and just post the event.
 */
#include "screens/widgets/ResetControl.h"

#include <tinyxml.h>

#include <cstdlib>

#include "foundation/EventDispatcher.h"
#include "game/GameFlow.h"
#include "game/LogicCondition.h"
#include "ui/UiHost.h"

namespace {

constexpr char kPlay[] = "play";
constexpr char kReset[] = "reset";

std::string attribute(const TiXmlElement* element, const char* name, const std::string& fallback) {
    const char* text = element->Attribute(name);
    return text != nullptr ? std::string(text) : fallback;
}

}  // namespace

ResetControl::~ResetControl() {
    unregister();
}

void ResetControl::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    if (element == nullptr) return;
    // atoi gives 0 for text that is no number, so "true" counts as off; "1" is on.
    showStartup_ = std::atoi(attribute(element, "showStartup", "0").c_str()) != 0;
    handler_ = attribute(element, "handler", handler_);
    container_ = attribute(element, "container", container_);
    showEvent_ = attribute(element, "show", showEvent_);
    hideEvent_ = attribute(element, "hide", hideEvent_);
}

void ResetControl::refresh() {
    Widget::refresh();
    // Written straight into the slot, so it replaces a handler already there under that name.
    if (!handler_.empty()) CommandDispatcher::instance()->handlerSlot(handler_) = this;
    runningEffects_ = 0;
    shown_ = showStartup_;
    collectItems();
}

void ResetControl::deactivate() {
    unregister();
    Widget::deactivate();
}

void ResetControl::unregister() {
    if (!handler_.empty()) CommandDispatcher::instance()->removeHandler(handler_, this);
}

bool ResetControl::handleCommand(const std::string& cmd, const std::vector<std::string>& params) {
    if (cmd == "toggle") {
        if (shown_) {
            hide();
        } else {
            show();
        }
        return true;
    }
    if (cmd == "show") {
        show();
        return true;
    }
    if (cmd == "hide") {
        hide();
        return true;
    }
    if (cmd == "eff_start") {
        // Counted rather than flagged: when two effects overlap, both must finish before show and
        // hide work again.
        ++runningEffects_;
    } else if (cmd == "eff_finished") {
        // A finish without a start is ignored; a count below 0 would hide the next effect's start.
        if (runningEffects_ > 0) --runningEffects_;
    } else if (cmd == "unlock") {
        if (GameFlow* flow = uiHost().getGameFlow()) {
            ConditionAction action(Command(cmd, params, ""));
            flow->runAction(&action);
        }
    }
    return false;
}

void ResetControl::addItem(Widget* item) {
    if (item == nullptr) return;
    item->setVisible(shown_);
    items_.emplace_back(item);
}

std::vector<Widget*> ResetControl::getItems() const {
    std::vector<Widget*> items;
    for (const WidgetRef& item : items_) {
        // A reference whose widget is gone gives null and is left out.
        if (Widget* widget = item.get()) items.push_back(widget);
    }
    return items;
}

void ResetControl::collectItems() {
    Widget* root = this;
    while (root->getParent() != nullptr) root = root->getParent();
    items_.clear();
    Widget* tiles = container_.empty() ? root : root->findChild(container_, true);
    if (tiles == nullptr) return;
    for (Widget* tile : tiles->getChildren()) {
        if (Widget* reset = tile->findChild(kReset, true)) addItem(reset);
    }
}

void ResetControl::show() {
    if (runningEffects_ > 0 || shown_) return;
    // Set before the event goes out, so a listener already sees the new state and a nested show
    // does nothing.
    shown_ = true;
    std::vector<std::string> params{kPlay};
    Event event(showEvent_, this);
    // The payload is a local list, valid only during dispatch; a listener must copy what it wants
    // to keep.
    event.setPayload(&params);
    EventDispatcher::instance()->dispatch(&event);
}

void ResetControl::hide() {
    if (runningEffects_ > 0 || !shown_) return;
    shown_ = false;
    std::vector<std::string> params{kPlay};
    Event event(hideEvent_, this);
    event.setPayload(&params);
    EventDispatcher::instance()->dispatch(&event);
}
