/*
 * Holds child widgets by name and leaves attached only the one being shown, plus the one going out
 * while a change runs. Commands, events and code all end in changePane, which passes the request
 * to the navigation controller; the controller calls back through the delegate methods to fetch
 * panes, attach the incoming one and detach the outgoing one. refresh must come first, because it
 * collects the panes from the children, and unloadResources undoes it.
 */
#include "screens/landscape/PaneControllerWidget.h"

#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"

namespace {

constexpr char kChange[] = "change";
constexpr char kToggle[] = "toggle";
constexpr char kBackName[] = "back";
constexpr char kHint1[] = "hint1";
constexpr char kHints[] = "hints";
constexpr char kPage[] = "page";

}  // namespace

PaneControllerWidget::PaneControllerWidget() {
    controller_.setDelegate(this);
}

PaneControllerWidget::~PaneControllerWidget() {
    // The detached panes go with the attached ones: the owned are deleted by the widget part.
    attachAll(0);
    panes_.clear();
    if (eventBusAlive) EventDispatcher::instance()->removeListenerFromAll(this);
}

void PaneControllerWidget::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    firstPane_.clear();
    if (element == nullptr) return;
    events_ = getXmlString(element, "events", events_);
    handler_ = getXmlString(element, "handler", handler_);
}

void PaneControllerWidget::detach(Widget* pane) {
    if (pane != nullptr) pane->removeFromParent();
}

void PaneControllerWidget::attachAll(int z) {
    // A reference whose widget was deleted gives null and is skipped, and a pane that still has a
    // parent stays where it is.
    for (const auto& [name, ref] : panes_) {
        Widget* pane = ref.get();
        if (pane != nullptr && pane->getParent() == nullptr) addChild(pane, z, false);
    }
    addChild(nullptr, 0, true);
}

void PaneControllerWidget::refresh() {
    // Works on a copy of the list, since the detaching below changes the children. emplace keeps
    // the earlier entry when a name is already held.
    const std::vector<Widget*> children = getChildren();
    for (Widget* child : children) {
        if (firstPane_.empty()) firstPane_ = child->getName();
        panes_.emplace(child->getName(), WidgetRef(child));
    }
    // On the first refresh currentPane_ is still empty, so every named pane is taken out here; the
    // change to the first pane then attaches it again through onWidgetWillChange.
    for (const auto& [name, ref] : panes_) {
        if (name != currentPane_) detach(ref.get());
    }
    Widget::refresh();
    // Only a controller that shows nothing yet is sent to the first pane; a later refresh keeps
    // the pane that was current.
    if (controller_.currentName().empty()) changePane(firstPane_, std::string());
    if (!events_.empty()) EventDispatcher::instance()->addListener(events_, this);
    if (!handler_.empty()) CommandDispatcher::instance()->handlerSlot(handler_) = this;
}

void PaneControllerWidget::unloadResources() {
    if (eventBusAlive) EventDispatcher::instance()->removeListenerFromAll(this);
    if (!handler_.empty()) CommandDispatcher::instance()->removeHandler(handler_, this);
    Widget::unloadResources();
    // Must run before panes_ is cleared: once the panes are children again, the next refresh can
    // collect them anew.
    attachAll(0);
    panes_.clear();
}

void PaneControllerWidget::update(double& dt) {
    // The navigation controller updates the panes it holds, each once a frame; updating the
    // attached children here as well would run every pane at twice its speed.
    controller_.update(dt);
    // The base update is not called, so the removal of marked children and the pending layout are
    // done here.
    removeMarkedChildren();
    if (needsLayout()) updateLayout();
}

void PaneControllerWidget::draw() {
    if (!isVisible()) return;
    beginDraw();
    controller_.draw();
    endDraw();
}

bool PaneControllerWidget::touchDown(const ofPoint& p) {
    if (isSwitching()) return false;
    return Widget::touchDown(p);
}

void PaneControllerWidget::changePane(const std::string& name, const std::string& transition) {
    if (isSwitching()) return;
    const std::string& current = controller_.currentName();
    // Tested before the check for a repeated name, so that a second "hint1" shows the pane again
    // and never counts as a toggle.
    if (name == kHint1) {
        if (current == kHint1) {
            controller_.changeWidgetNow(name);
        } else {
            controller_.changeWidget(name, transition);
        }
        return;
    }
    // With "hints" current and its "toggle" set to 1, a second "hints" goes back if the history is
    // on; with 0, text that is no number, or no such property, nothing happens. It returns either
    // way, so a repeat never posts the hint dialog event.
    if (name == current) {
        Widget* pane = getWidget(name);
        if (pane == nullptr || !pane->hasProperty(kToggle)) return;
        bool ok = false;
        const int32_t toggle = parseInt(pane->getProperty(kToggle), ok);
        if (ok && toggle != 0 && controller_.isHistoryEnabled())
            controller_.changeWidget(ChangeWidgetController::kBack, transition);
        return;
    }
    if (name == kBackName) {
        if (controller_.isHistoryEnabled())
            controller_.changeWidget(ChangeWidgetController::kBack, transition);
        return;
    }
    controller_.changeWidget(name, transition);
    if (name == kHints)
        EventDispatcher::instance()->sendEvent(event_names::kEventOpenHintDialog, this, nullptr);
}

Widget* PaneControllerWidget::getWidget(const std::string& name) {
    const auto found = panes_.find(name);
    return found != panes_.end() ? found->second.get() : nullptr;
}

std::vector<std::string> PaneControllerWidget::getPaneNames() const {
    std::vector<std::string> names;
    for (const auto& [name, ref] : panes_) {
        if (ref) names.push_back(name);
    }
    return names;
}

bool PaneControllerWidget::handleCommand(const std::string& cmd, const std::vector<std::string>& params) {
    if (cmd != kChange || params.empty()) return false;
    changePane(params.front(), params.size() > 1 ? params[1] : std::string());
    return true;
}

bool PaneControllerWidget::onEvent(Event* event) {
    // An event without a payload is ignored, as is every event while no name is configured.
    if (event == nullptr || events_.empty() || event->name != events_ || event->userData == nullptr)
        return false;
    if (const auto* json = dynamic_cast<const JEvent*>(event)) {
        const JsonDocument* document = json->document();
        if (document == nullptr || document->isEmpty()) return false;
        const JsonNode page = document->find(kPage);
        if (!page.isNull()) changePane(page.asString(), std::string());
        return false;
    }
    // The other form of payload is a list: the pane name, then optionally the transition, so
    // {"hints"} changes to that pane without an animation.
    const auto* params = event->payloadAs<const std::vector<std::string>>();
    if (!params->empty()) changePane(params->front(), params->size() > 1 ? (*params)[1] : std::string());
    return false;
}

void PaneControllerWidget::onWidgetWillChange(ChangeWidgetController*, const std::string& name) {
    if (delegate_ != nullptr) delegate_->paneChanged();
    // When the same pane is shown again nothing is attached or detached. Otherwise the outgoing
    // pane must be looked up before currentPane_ is overwritten; it stays attached beside the new
    // one until onWidgetDidChange.
    if (name != currentPane_) {
        Widget* incoming = getWidget(name);
        leavingPane_ = getWidget(currentPane_);
        currentPane_ = name;
        addChild(incoming, kIncomingZOrder, true);
    }
    fitToContentUpwards();
}

void PaneControllerWidget::onWidgetDidChange(ChangeWidgetController*, const std::string&) {
    // The weak reference gives null if the pane was deleted during the change. It is reset
    // afterwards, so a later call cannot detach a pane that has since come back.
    Widget* leaving = leavingPane_.get();
    if (leaving != nullptr && leaving->getParent() != nullptr) detach(leaving);
    leavingPane_ = WidgetRef();
}

Widget* PaneControllerWidget::getWidget(ChangeWidgetController*, const std::string& name) {
    return getWidget(name);
}

// The panes already exist as held children, so acquiring is a plain lookup and releasing has
// nothing to do.
Widget* PaneControllerWidget::acquireWidget(ChangeWidgetController*, const std::string& name) {
    return getWidget(name);
}

void PaneControllerWidget::releaseWidget(ChangeWidgetController*, const std::string&) {}
