/*
 * Keeps an element picture's name up to date from XML, from a caller or from a message-board list.
 * load sets the key that refresh later polls, and each refresh takes at most one queued name.
 */
#include "minigames/common/ElementWidget.h"

#include "foundation/SimpleMessageQueue.h"
#include "foundation/XmlValues.h"
#include "ui/UiHost.h"

void ElementWidget::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    if (element == nullptr) return;
    storeElementName(getXmlString(element, "element", elementName_));
    // Current values serve as defaults, so an absent attribute changes nothing.
    showName_ = getXmlInt(element, "show_name", showName_ ? 1 : 0) != 0;
    queueKey_ = getXmlString(element, "queue_key", queueKey_);
    if (element->Attribute("frame") != nullptr) setState(parseElementState(element->Attribute("frame")));
}

void ElementWidget::refresh() {
    ElementImage::refresh();
    if (queueKey_.empty()) return;
    const std::string next = uiHost().getMessageBoard().popMessage(queueKey_);
    if (next.empty()) return;
    storeElementName(next);
    // The base refresh ran with the old name, so a new one needs another rebuild.
    rebuild();
}

void ElementWidget::setElementName(const std::string& name) {
    storeElementName(name);
}

void ElementWidget::drawName() {
    if (showName_) ElementImage::drawName();
}
