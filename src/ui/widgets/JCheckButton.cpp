/*
 * Adds an on/off value to the clickable button, changed in two steps: a release marks the change
 * as pending, and a delegate's answer, at once or later, confirms or reverts it. The question is
 * asked from inside the base class's click, through the overridden delegate hook. Radio buttons
 * build on this: an accepted change is announced on the event bus, and the others with the same
 * layout and group turn themselves off when they hear it.
 */
#include "ui/widgets/JCheckButton.h"

#include <tinyxml.h>

#include <memory>
#include <string_view>

#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "foundation/XmlValues.h"
#include "ui/UiHost.h"
#include "ui/layouts/Layout.h"

// --- check button -----------------------------------------------------------------------------------

void JCheckButton::load(const std::string& file, const TiXmlElement* element) {
    JButton::load(file, element);
    if (element == nullptr) return;
    const std::string readOnly = getXmlString(element, "read_only");
    readOnly_ = readOnly == "true" || readOnly == "1";
}

void JCheckButton::refresh() {
    // The two children must be looked up before updateStateImages, which does nothing unless both
    // are found.
    onWidget_ = findChild(kOnChild, false);
    offWidget_ = findChild(kOffChild, false);
    updateStateImages();
    JButton::refresh();
}

bool JCheckButton::touchDown(const ofPoint& p) {
    // While an answer is outstanding new presses are refused, so a second change cannot start on
    // top of the first.
    if (readOnly_ || isPending()) return false;
    return JButton::touchDown(p);
}

void JCheckButton::touchUp(const ofPoint& p) {
    if (readOnly_) return;
    // A release outside without a move before it still leaves the button pending, though only a
    // release inside clicks and asks the delegate; a move out of the button ends the press first.
    if (isPressed() && !isPending()) {
        // Must happen before the base call, whose click reaches notifyDelegate and asks only when
        // a change is pending. From kOff the path is kOffPending, then kOn if accepted or kOff if
        // refused.
        checkState_ = checkState_ == kOn ? kOnPending : kOffPending;
        updateStateImages();
    }
    JButton::touchUp(p);
}

void JCheckButton::notifyDelegate() {
    // A click from code marks nothing as pending, so it asks nobody and leaves the value alone.
    // The base version is not called, so the plain button delegate is not told.
    if (isPending()) notifyCheckDelegate();
}

void JCheckButton::notifyCheckDelegate() {
    askDelegate(checkDelegate_);
}

void JCheckButton::askDelegate(JCheckButtonDelegate* delegate) {
    // With nobody to ask, the change is accepted on the spot.
    if (delegate == nullptr) {
        confirmChange(true);
        return;
    }
    const std::weak_ptr<Widget*> alive = getLifeLink();
    delegate->checkButtonChanging(this, [this, alive](bool accept) {
        // The delegate may keep the callback and answer after the button is gone; the link turns
        // such an answer into nothing.
        if (!alive.expired()) confirmChange(accept);
    });
}

void JCheckButton::confirmChange(bool accept) {
    if (checkState_ == kOnPending)
        checkState_ = accept ? kOff : kOn;
    else
        checkState_ = accept ? kOn : kOff;
    updateStateImages();
}

void JCheckButton::updateStateImages() {
    Widget* on = onWidget_.get();
    Widget* off = offWidget_.get();
    if (on == nullptr || off == nullptr) return;
    on->setVisible(checkState_ == kOn || checkState_ == kOnPending);
    // A pending change shows the old value at half strength until it is answered.
    on->setAlpha(checkState_ == kOnPending ? 0.5f : 1.0f);
    off->setVisible(checkState_ == kOff || checkState_ == kOffPending);
    off->setAlpha(checkState_ == kOffPending ? 0.5f : 1.0f);
}

// --- radio button -----------------------------------------------------------------------------------

JRadioButton::JRadioButton() {
    EventDispatcher::instance()->addListener(event_names::kEventRadioButtonChange, this);
}

JRadioButton::JRadioButton(const std::string& name) : JCheckButton(name) {
    EventDispatcher::instance()->addListener(event_names::kEventRadioButtonChange, this);
}

JRadioButton::~JRadioButton() {
    if (eventBusAlive) EventDispatcher::instance()->removeListenerFromAll(this);
}

void JRadioButton::load(const std::string& file, const TiXmlElement* element) {
    const std::string layout = element != nullptr ? getXmlString(element, "layout", kCurrentLayout) : kCurrentLayout;
    if (layout == kCurrentLayout) {
        const Layout* current = uiHost().getCurrentLayout();
        // The layout is fixed at load time by name, so a later change of the current layout does
        // not move the button to another scope.
        layoutScope_ = current != nullptr ? current->getRegistryName() : std::string();
    } else {
        layoutScope_ = layout;
    }
    if (element != nullptr) group_ = getXmlString(element, "group");
    JCheckButton::load(file, element);
}

bool JRadioButton::touchDown(const ofPoint& p) {
    // A selected radio button cannot be switched off by touch; that happens when another one of
    // its group is chosen.
    if (getCheckState() == kOn) return false;
    return JCheckButton::touchDown(p);
}

void JRadioButton::touchUp(const ofPoint& p) {
    if (getCheckState() == kOn) return;
    JCheckButton::touchUp(p);
}

void JRadioButton::notifyCheckDelegate() {
    // The radio delegate goes first, and the check delegate is asked only when there is none.
    askDelegate(radioDelegate_ != nullptr ? radioDelegate_ : getCheckDelegate());
}

void JRadioButton::confirmChange(bool accept) {
    JCheckButton::confirmChange(accept);
    // A refused change is not announced, so the rest of the group keeps its values.
    if (!accept) return;
    JsonDocument payload("{}");
    payload.getOrAdd("layout", JsonKind::String).setString(layoutScope_);
    payload.getOrAdd("group", JsonKind::String).setString(group_);
    payload.getOrAdd("state", JsonKind::Int).setInt(getCheckState());
    payload.getOrAdd("name", JsonKind::String).setString(getName());
    // Passing this as sender lets onEvent skip the button's own announcement, which would
    // otherwise turn it off again.
    JEvent change(event_names::kEventRadioButtonChange, payload.toString(), this);
    EventDispatcher::instance()->dispatch(&change);
}

bool JRadioButton::onEvent(Event* event) {
    if (event->name != event_names::kEventRadioButtonChange || event->sender == this) return false;
    const auto* change = dynamic_cast<const JEvent*>(event);
    const JsonDocument* payload = change != nullptr ? change->document() : nullptr;
    if (payload == nullptr || payload->root() == nullptr) return false;
    const JsonNode layout = payload->find("layout");
    const JsonNode group = payload->find("group");
    const JsonNode state = payload->find("state");
    if (layout.isNull() || group.isNull() || state.isNull()) return false;
    // Only an announcement of kOn from the same layout and group counts.
    if (layout.asString() != layoutScope_ || group.asString() != group_ || state.asInt() != kOn) return false;
    // Set directly and not through confirmChange, so no further announcement goes out and the
    // group does not answer itself in a circle.
    setCheckState(kOff);
    updateStateImages();
    return false;
}
