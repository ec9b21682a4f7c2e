/*
 * Keeps arrows in step with the game by redrawing on demand. isMet clears the arrows and runs the
 * subclass's step while drawn is false, and a received event clears drawn again. A step that is
 * content with what it shows has to set drawn itself.
 */
#include "screens/tutorials/TutorialCondition.h"

#include <tinyxml.h>

#include "foundation/StringUtils.h"

namespace {

// The value of a text made of decimal digits only; 0 for any other text.
uint32_t readState(const char* text) {
    const std::string value = text != nullptr ? text : "";
    if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos) return 0;
    bool ok = false;
    const uint32_t number = parseUInt(value, ok);
    return ok ? number : 0;
}

}  // namespace

TutorialCondition::~TutorialCondition() {
    popup.removeAll();
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
}

void TutorialCondition::saveState(TiXmlElement* element) {
    if (element == nullptr) return;
    element->SetAttribute("state", uintToString(state));
}

void TutorialCondition::loadState(const TiXmlElement* element) {
    if (element != nullptr && element->Attribute("state") != nullptr)
        state = readState(element->Attribute("state"));
    // Arrows are not saved, so the next isMet has to run step for the loaded state.
    drawn = false;
}

void TutorialCondition::resetActions() {
    LogicCondition::resetActions();
    state = 0;
    drawn = false;
}

void TutorialCondition::markActionsDone() {
    LogicCondition::markActionsDone();
    state = kDone;
    drawn = true;
}

bool TutorialCondition::isMet() {
    if (!drawn) {
        popup.removeAll();
        step();
    }
    // Read after step, so a step that sets kDone is met in the same call.
    return state == kDone;
}

bool TutorialCondition::onEvent(Event* /*event*/) {
    drawn = false;
    return false;
}

void TutorialCondition::listen(const char* eventName) {
    EventDispatcher::instance()->addListener(eventName, this);
}
