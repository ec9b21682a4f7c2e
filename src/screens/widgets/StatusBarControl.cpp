/*
 * Turns pane requests, arriving as events or as commands, into pane changes of the "controller"
 * child. Both ways end in change, with the first text as the pane's name and an optional second
 * one as its parameter. refresh finds the controller and registers for both; unloadResources takes
 * both registrations back.
 */
#include "screens/widgets/StatusBarControl.h"

#include "foundation/JEvent.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "screens/widgets/PaneSwitcher.h"

namespace {

constexpr char kChange[] = "change";
constexpr char kToggle[] = "toggle";

}  // namespace

StatusBarControl::~StatusBarControl() {
    // Checked first because the widget may outlive the event bus.
    if (eventBusAlive) EventDispatcher::instance()->removeListenerFromAll(this);
}

void StatusBarControl::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    if (element == nullptr) return;
    events_ = getXmlString(element, "events", events_);
    handler_ = getXmlString(element, "handler", handler_);
}

void StatusBarControl::refresh() {
    Widget::refresh();
    controller_ = dynamic_cast<PaneSwitcher*>(findChild("controller", true));
    if (!events_.empty()) EventDispatcher::instance()->addListener(events_, this);
    if (!handler_.empty()) CommandDispatcher::instance()->handlerSlot(handler_) = this;
}

void StatusBarControl::unloadResources() {
    if (!handler_.empty()) CommandDispatcher::instance()->removeHandler(handler_, this);
    if (eventBusAlive) EventDispatcher::instance()->removeListenerFromAll(this);
    Widget::unloadResources();
}

bool StatusBarControl::onEvent(Event* event) {
    if (event == nullptr || events_.empty() || event->name != events_) return false;
    // Only a list of texts is a request; a JSON payload under the same name is not.
    if (event->userData == nullptr || dynamic_cast<const JEvent*>(event) != nullptr) return false;
    const auto* params = event->payloadAs<const std::vector<std::string>>();
    if (!params->empty()) change(params->front(), params->size() > 1 ? (*params)[1] : std::string());
    // False even when the request was carried out, unlike handleCommand.
    return false;
}

bool StatusBarControl::handleCommand(const std::string& cmd, const std::vector<std::string>& params) {
    if (cmd != kChange || params.empty()) return false;
    change(params.front(), params.size() > 1 ? params[1] : std::string());
    return true;
}

void StatusBarControl::change(const std::string& name, const std::string& param) {
    if (name.empty() || controller_ == nullptr) return;
    std::string request = name;
    const std::string current = controller_->getCurrentPaneName();
    if (request == current) {
        Widget* pane = controller_->getWidget(request);
        bool ok = false;
        // A pane with a nonzero "toggle" property treats a request for itself as a request to go
        // back.
        if (pane != nullptr && pane->hasProperty(kToggle) && parseInt(pane->getProperty(kToggle), ok) != 0)
            request = kBack;
    }
    // depth_ counts the requests for the current pane, and a back request leaves the pane only
    // when one or none is left. Opened, requested again and sent back twice, it runs 1, 2, 1, 0,
    // and only the last step changes the pane.
    if (request == kBack) {
        if (depth_ > 1) {
            --depth_;
            return;
        }
        depth_ = 0;
        controller_->changePane(kBack, param);
    } else if (request == current) {
        ++depth_;
    } else {
        depth_ = 1;
        controller_->changePane(request, param);
    }
}
