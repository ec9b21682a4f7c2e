/*
 * Shows an integer carried by a named event as the label's text: load reads the event name,
 * refresh subscribes with it, onEvent writes the number, and unloadResources or the destructor
 * unsubscribes.
 */
#include "minigames/bejoined/HudCounterLabel.h"

#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "foundation/XmlValues.h"

HudCounterLabel::~HudCounterLabel() {
    // The flag is tested first, so a label destroyed after the event bus does not reach for it.
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
}

void HudCounterLabel::load(const std::string& file, const TiXmlElement* element) {
    Label::load(file, element);
    if (element != nullptr) eventName_ = getXmlString(element, "event", eventName_);
}

void HudCounterLabel::refresh() {
    Label::refresh();
    if (!eventName_.empty()) EventDispatcher::instance()->addListener(eventName_, this);
}

void HudCounterLabel::unloadResources() {
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
    Label::unloadResources();
}

bool HudCounterLabel::onEvent(Event* event) {
    if (event == nullptr || eventName_.empty() || event->name != eventName_) return false;
    const auto* json = dynamic_cast<const JEvent*>(event);
    if (json == nullptr || json->document() == nullptr) return false;
    const JsonNode value = json->document()->find("value").at(0);
    // Only an Int is shown; a missing value or another kind leaves the old text standing.
    if (value.isNull() || value.node()->kind != JsonKind::Int) return false;
    setText(false, std::to_string(value.asInt()));
    return false;
}
