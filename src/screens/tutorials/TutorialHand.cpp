/*
 * Drives the parent widget, not itself: refresh builds a repeated two-part move, a jump to the
 * start position and then a slide by offset, and update advances it.
 */
#include "screens/tutorials/TutorialHand.h"

#include <tinyxml.h>

#include "foundation/XmlValues.h"
#include "ui/effects/Action.h"
#include "ui/effects/EffectorWidgetMove.h"

TutorialHand::TutorialHand() = default;

TutorialHand::~TutorialHand() = default;

void TutorialHand::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    if (element == nullptr) return;
    offset = {getXmlFloat(element, "offset_x", 0.0f), getXmlFloat(element, "offset_y", 0.0f), 0.0f};
    duration = getXmlFloat(element, "duration", 1.0f);
    repeat = getXmlInt(element, "repeat", -1);
}

void TutorialHand::refresh() {
    Widget::refresh();
    Widget* parent = getParent();
    // An existing action is kept, because a rebuild during the slide would take the half-moved
    // position as the new start.
    if (action || parent == nullptr) return;
    // Each cycle starts from the place the parent has now.
    std::unique_ptr<ActionChain> chain =
        makeActionChain(EffectorWidgetMove::createTo(parent, parent->getPosition(), 0.0f, 0.0f, nullptr));
    chain->add(EffectorWidgetMove::createBy(parent, offset, 0.0f, duration, nullptr));
    action = makeActionRepeat(std::move(chain), repeat);
}

void TutorialHand::update(double& dt) {
    Widget::update(dt);
    if (!action) return;
    // The action gets a copy, so whatever it does to the time leaves the caller's dt alone.
    double step = dt;
    action->update(step);
}
