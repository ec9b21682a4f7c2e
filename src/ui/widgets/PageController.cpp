/*
 * Shows the direct children whose name equals currentPage_ and hides the rest. load only reads
 * settings; refresh applies the visibility and starts listening, and from then on onEvent passes
 * the first text of a page event to selectPage. deactivate ends the listening and the next refresh
 * starts it again.
 */
#include "ui/widgets/PageController.h"

#include <vector>

#include "foundation/JEvent.h"
#include "foundation/XmlValues.h"

PageController::~PageController() {
    if (eventBusAlive) EventDispatcher::instance()->removeListenerFromAll(this);
}

void PageController::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    startPage_ = getXmlString(element, "start", "");
    pageEventName_ = getXmlString(element, "event", "");
    resetOnRefresh_ = getXmlInt(element, "reset", 0) != 0;
}

void PageController::refresh() {
    Widget::refresh();
    // Entered only while no start page is known. The first named child then becomes it, so later
    // refreshes keep a page selected meanwhile unless reset is on.
    if (startPage_.empty()) {
        for (const Widget* child : getChildren()) {
            if (!child->getName().empty()) {
                startPage_ = child->getName();
                break;
            }
        }
        currentPage_ = startPage_;
    }
    if (resetOnRefresh_) currentPage_ = startPage_;
    showPages();
    EventDispatcher::instance()->addListener(pageEventName_, this);
}

void PageController::deactivate() {
    if (eventBusAlive) EventDispatcher::instance()->removeListenerFromAll(this);
    Widget::deactivate();
}

bool PageController::onEvent(Event* event) {
    if (event == nullptr || pageEventName_.empty() || event->name != pageEventName_) return false;
    // A JSON payload under the same name is no list of texts.
    if (event->userData == nullptr || dynamic_cast<const JEvent*>(event) != nullptr) return false;
    const auto* params = event->payloadAs<const std::vector<std::string>>();
    if (!params->empty()) selectPage(params->front());
    return false;
}

void PageController::selectPage(const std::string& name) {
    // Tested before currentPage_ changes, so an unknown name leaves the shown page up.
    if (name.empty() || name == currentPage_ || findChild(name, false) == nullptr) return;
    currentPage_ = name;
    showPages();
}

void PageController::showPages() {
    // The empty test keeps unnamed children hidden when no page is current.
    for (Widget* child : getChildren())
        child->setVisible(!currentPage_.empty() && child->getName() == currentPage_);
}
