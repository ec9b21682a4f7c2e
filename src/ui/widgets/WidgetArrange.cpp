/*
 * Both refresh and the purchase event end in arrange, which looks the container up again from the
 * parent on every pass, switches the offer markers and then places the children. Marking comes
 * before layout, so the children are measured with their markers already switched.
 */
#include "ui/widgets/WidgetArrange.h"

#include "foundation/EventNames.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "ui/UiHost.h"

namespace {

constexpr char kStarterKit[] = "inappStarterKit";
constexpr char kStarterKitStandIn[] = "mana200";

// A missing child is passed over, so a layout may leave out either marker.
void showChild(Widget* parent, const std::string& name, bool visible) {
    if (Widget* child = parent->findChild(name, false)) child->setVisible(visible);
}

}  // namespace

WidgetArrange::WidgetArrange() {
    EventDispatcher::instance()->addListener(event_names::kEventInappBuy, this);
}

WidgetArrange::~WidgetArrange() {
    if (eventBusAlive) EventDispatcher::instance()->removeListenerFromAll(this);
}

void WidgetArrange::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    containerName_ = getXmlString(element, "container", "");
    const std::string spring = getXmlString(element, "spring", "");
    // An absent spring keeps the gaps already held, while an absent container clears the name
    // above.
    if (!spring.empty()) spring_ = parsePoint(spring);
}

void WidgetArrange::refresh() {
    Widget::refresh();
    arrange();
}

bool WidgetArrange::onEvent(Event* event) {
    if (event != nullptr && event->name == event_names::kEventInappBuy) arrange();
    return false;
}

void WidgetArrange::arrange() {
    Widget* parent = getParent();
    // An empty name would pick the first unnamed widget.
    Widget* container =
        parent != nullptr && !containerName_.empty() ? parent->findChild(containerName_, true) : nullptr;
    arrangedContainer_ = container;
    if (container == nullptr) return;
    markOffers(container);
    layOut(container);
}

void WidgetArrange::markOffers(Widget* container) {
    const UiHost& host = uiHost();
    for (Widget* child : container->getChildren()) {
        std::string name = child->getName();
        if (name == kStarterKit && !host.isStarterKitOfferAvailable()) {
            const std::string storeId = host.findInAppStoreId(kStarterKitStandIn);
            // Without a store id the kit is checked under its own name, like the other children.
            if (!storeId.empty()) {
                name = storeId;
                child = child->findChild(name, false);
                // With no child for that product, neither marker of the kit is touched.
                if (child == nullptr) continue;
            }
        }
        const bool action = host.hasInAppBonus(name);
        showChild(child, "is_action", action);
        showChild(child, "default", !action);
    }
}

void WidgetArrange::layOut(Widget* container) {
    const float width = container->getRect().width;
    float x = 0.0f;
    float y = 0.0f;
    for (Widget* child : container->getChildren()) {
        child->fitToContent(true);
        const ofRectangle& r = child->getRect();
        // An exact fit stays in the row. With a width of 100, gaps of 10 and 5 and children of 40
        // by 30, x runs 0, 50; the third would end at 140, so it goes to x 0, y 35.
        if (width < x + r.width) {
            x = 0.0f;
            y += r.height + spring_.y;
        }
        child->setPosition(ofPoint(x, y, 0.0f));
        x += r.width + spring_.x;
    }
    container->fitToContent(false);
}
