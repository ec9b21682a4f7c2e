/*
 * Fills the first hint's screen from a message and keeps it moving. refresh takes the element's
 * name, builds its picture and sentence and restarts the pulse clock; update turns the glow and
 * scales two widgets that it looks up on first use. unloadResources drops the picture and those
 * lookups, so they are made afresh next time.
 */
#include "screens/groups/LayoutHint1.h"

#include <cmath>

#include "foundation/Localization.h"
#include "foundation/SimpleMessageQueue.h"
#include "screens/groups/LayoutGroups.h"
#include "screens/widgets/ElementImage.h"
#include "ui/UiHost.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Label.h"

namespace {

std::string localized(const std::string& key) {
    return gLocalization != nullptr ? gLocalization->getText(key) : key;
}

}  // namespace

LayoutHint1::LayoutHint1() = default;

LayoutHint1::~LayoutHint1() = default;

void LayoutHint1::refresh() {
    Layout::refresh();
    pulseClock = 0;
    pulsePhase1 = 0;
    pulsePhase2 = static_cast<float>(M_PI / 2);
    // Popping consumes the message, so a second refresh finds none and falls back on the last
    // name.
    elementName = uiHost().getMessageBoard().popMessage("HINT_ELEMENT");
    if (elementName.empty())
        elementName = lastElementName;
    else
        lastElementName = elementName;
    auto* result = dynamic_cast<JImage*>(findChild("result", true));
    if (result != nullptr && !elementName.empty() && resultPicture == nullptr) {
        resultPicture = new ElementImage(elementName, "");
        resultPicture->setOwned(true);
        result->addChild(resultPicture, 0, true);
        resultPicture->refresh();
    }
    if (auto* label = dynamic_cast<Label*>(findChild("whatif", true))) {
        // The sentence is kept from the first time, because setText below overwrites the label and
        // the placeholder would be gone on the next refresh.
        if (whatIfText.empty()) whatIfText = localized(label->getText());
        // The sentence is text with one place for the name, never a format.
        label->setText(false, LayoutGroups::fillPlaceholder(whatIfText, localized(elementName)));
    }
}

void LayoutHint1::unloadResources() {
    if (resultPicture != nullptr) {
        // A picture with a parent leaves through that parent, which received it as owned; only one
        // without a parent is deleted directly.
        if (Widget* parent = resultPicture->getParent())
            parent->removeChild(resultPicture);
        else
            delete resultPicture;
        resultPicture = nullptr;
    }
    pulse1 = nullptr;
    pulse2 = nullptr;
    Layout::unloadResources();
}

void LayoutHint1::update(double& dt) {
    Layout::update(dt);
    if (auto* glow = dynamic_cast<JImage*>(findChild("glow", true))) {
        // A fixed step per call, whatever dt is: 500 calls make a full turn.
        float angle = glow->getTransform().getRotation() + 0.72f;
        if (angle >= 360.0f) angle -= 360.0f;
        glow->setRotation(angle);
    }
    if (pulse1 == nullptr) pulse1 = findChild("e1", true);
    if (pulse2 == nullptr) pulse2 = findChild("e2", true);
    // Scale swings between 0.70 and 1.20 with a period of 1200 clock units. The second widget is a
    // quarter period ahead: at clock 0 the scales are 0.95 and 1.20, at 300 they are 1.20 and
    // 0.95.
    if (pulse1 != nullptr)
        pulse1->setScale(static_cast<float>(0.95 + 0.25 * std::sin(M_PI * pulseClock / 600.0 + pulsePhase1)));
    if (pulse2 != nullptr)
        pulse2->setScale(static_cast<float>(0.95 + 0.25 * std::sin(M_PI * pulseClock / 600.0 + pulsePhase2)));
    pulseClock += dt;
}

bool LayoutHint1::handleCommand(const std::string& cmd, const std::vector<std::string>&) {
    if (cmd.empty()) return false;
    if (cmd == "back") uiHost().changeLayout("back", "");
    return true;
}
