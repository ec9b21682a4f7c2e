/*
 * Turns a click on a hint button into one of two events, depending on the stock held at that
 * moment.
 */
#include "modes/artifacts/ArtHintItem.h"

#include <tinyxml.h>

#include "foundation/EventDispatcher.h"
#include "foundation/XmlValues.h"
#include "game/GameFlowServices.h"
#include "ui/UiHost.h"
#include "ui/widgets/Label.h"

void ArtHintItem::load(const std::string& file, const TiXmlElement* element) {
    JButton::load(file, element);
    if (element != nullptr) hint_ = getXmlString(element, "hint", hint_);
}

void ArtHintItem::refresh() {
    JButton::refresh();
    // The number is written only on refresh, so spending a good doesn't change the label by
    // itself.
    if (auto* label = dynamic_cast<Label*>(findChild("count", true)))
        label->setText(false, std::to_string(heldCount()));
}

uint32_t ArtHintItem::heldCount() const {
    FlowCommodity* good = uiHost().findCommodity(hint_);
    return good != nullptr ? good->count() : 0;
}

void ArtHintItem::notifyDelegate() {
    // Listeners get a copy, so the name they read stays the same even if one calls setHint.
    std::string hint = hint_;
    EventDispatcher::instance()->post(heldCount() > 0 ? kUseHint : kNeedBuyHint, this, &hint);
    JButton::notifyDelegate();
}
