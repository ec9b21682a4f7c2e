/*
 * Fills and empties a one-picture slot and turns touches, button presses and JSON events into bus
 * posts. Changes go through setElement, which replaces the picture, switches the children and
 * posts "add" or "remove" last; refresh, the clear button and the fill event all end up there. The
 * held picture and the slot itself are watched through WidgetRef, since a listener of a post may
 * delete either one. The press flag links touchDown to touchMoved, which turns a far enough move
 * into a drag post.
 */
#include "screens/widgets/ElementSlot.h"

#include <tinyxml.h>

#include <cmath>

#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "foundation/ObjectFactory.h"
#include "foundation/XmlValues.h"
#include "kit/ofUtils.h"
#include "screens/widgets/ElementImage.h"
#include "screens/widgets/ElementState.h"
#include "ui/widgets/Label.h"

namespace {

constexpr char kFrame[] = "frame";
constexpr char kHolder[] = "element";
constexpr char kClear[] = "clear";
constexpr char kClick[] = "click";
constexpr char kPictureClass[] = "ElementWidget";

// Edges count as inside.
bool containsPoint(const ofRectangle& r, const ofPoint& p) {
    return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.width && p.y <= r.y + r.height;
}

void showChild(Widget* slot, const char* name, bool visible) {
    if (Widget* child = slot->findChild(name, true)) child->setVisible(visible);
}

}  // namespace

ElementSlot::~ElementSlot() {
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
}

int ElementSlot::frameKindOf(const std::string& frame) {
    return parseElementState(frame);
}

// The cast holds because setElement alone fills the reference, with an ElementImage or nothing.
ElementImage* ElementSlot::getElement() const {
    return static_cast<ElementImage*>(heldPicture_.get());
}

// Takes over the picture: without an "element" child it is deleted, so the caller must not use the
// pointer afterwards. Passing the picture already held keeps it and attaches it again. Null on an
// empty slot still posts "remove".
void ElementSlot::setElement(ElementImage* picture) {
    if (Widget* held = heldPicture_.get(); held != nullptr && held != picture) delete held;
    heldPicture_ = WidgetRef();

    showChild(this, kFrame, picture == nullptr);
    Widget* holder = findChild(kHolder, true);
    if (picture != nullptr) {
        if (holder != nullptr) {
            picture->removeFromParent();
            picture->setOwned(true);
            picture->setPosition(ofPoint(0.0f, 0.0f, 0.0f));
            picture->setVisible(true);
            holder->addChild(picture, 0, true);
            heldPicture_ = picture;
        } else {
            // Nowhere to keep it.
            delete picture;
        }
    }
    if (holder != nullptr) holder->setVisible(picture != nullptr);
    showChild(this, kClear, picture != nullptr);
    showChild(this, kClick, picture == nullptr);
    // Posted last, because a listener may delete the slot; no member may be touched after it.
    post(picture != nullptr ? "add" : "remove");
}

void ElementSlot::post(const char* what) {
    std::string text = what;
    EventDispatcher::instance()->post(event_names::kEventElementSlot, this, &text);
}

void ElementSlot::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    if (element != nullptr) eventName_ = getXmlString(element, "event", "");
}

void ElementSlot::refresh() {
    Widget::refresh();
    const WidgetRef alive(this);
    // A refresh starts empty, so a picture held before is deleted and "remove" is posted before
    // the slot listens for its event.
    setElement(nullptr);
    if (!alive) return;
    for (const char* name : {kClear, kClick}) {
        if (auto* button = dynamic_cast<JButton*>(findChild(name, true))) button->setDelegate(this);
    }
    if (!eventName_.empty()) EventDispatcher::instance()->addListener(eventName_, this);
}

void ElementSlot::unloadResources() {
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
    Widget::unloadResources();
}

void ElementSlot::buttonClicked(JButton* button) {
    if (button == nullptr) return;
    if (button->getName() == kClear) {
        setElement(nullptr);
    } else if (button->getName() == kClick) {
        post("click");
    }
}

// Returns false on every path, so the result does not tell whether the slot was filled.
bool ElementSlot::onEvent(Event* event) {
    if (event == nullptr || eventName_.empty() || event->name != eventName_) return false;
    const auto* json = dynamic_cast<const JEvent*>(event);
    const JsonDocument* document = json != nullptr ? json->document() : nullptr;
    if (document == nullptr) {
        ofLog(OF_LOG_WARNING, "element slot %s: the payload of event %s is not JSON; ignored",
              getName().c_str(), eventName_.c_str());
        return false;
    }
    if (document->root() == nullptr || document->root()->kind != JsonKind::Object || document->isEmpty())
        return false;

    const JsonNode element = document->find("element");
    // The picture class registered for the slots (the mini-games' one), else a plain picture.
    ElementImage* picture = ObjectFactory::instance()->createOrDefault<ElementImage>(kPictureClass);
    picture->setElementName(element.find("name").asString());
    picture->setKind(frameKindOf(element.find("frame").asString()));
    const JsonNode slotSize = element.find("size").find("slotSize");
    Widget* holder = findChild(kHolder, true);
    // slotSize has to be a JSON boolean; a number 1 leaves the picture's own bounds.
    if (holder != nullptr && slotSize.node() != nullptr && slotSize.node()->kind == JsonKind::Bool &&
        slotSize.asBool())
        picture->setBounds(holder->getBounds());
    picture->refresh();

    // A listener of the change may take the slot away.
    const WidgetRef alive(this);
    setElement(picture);
    if (!alive) return false;

    const JsonNode text = document->find("text");
    if (!text.isNull()) {
        if (auto* label = dynamic_cast<Label*>(findChild(text.find("id").asString(), true)))
            label->setText(false, text.find("msg").asString());
    }
    return false;
}

bool ElementSlot::touchDown(const ofPoint& p) {
    const bool handled = Widget::touchDown(p);
    // An earlier press must not survive into this touch, since an empty slot skips the test below.
    pressed_ = false;
    if (heldPicture_.get() != nullptr) {
        downPoint_ = toLocal(p);
        pressed_ = containsPoint(getBounds(), downPoint_);
    }
    return pressed_ || handled;
}

void ElementSlot::touchMoved(const ofPoint& p) {
    if (getCapturedChild() != nullptr) Widget::touchMoved(p);
    ElementImage* held = getElement();
    if (held == nullptr || !pressed_) return;
    const ofPoint local = toLocal(p);
    // Straight-line distance in local units: a move by (3, 2) is about 3.6 and stays a press, (3,
    // 3) is about 4.2 and becomes a drag.
    if (std::hypot(local.x - downPoint_.x, local.y - downPoint_.y) <= kDragDistance) return;
    // Cleared before the post, so one press gives at most one drag and nothing of the slot is
    // written after a listener ran.
    pressed_ = false;
    EventDispatcher::instance()->post(event_names::kEventElementSlotDragged, this, held);
}

void ElementSlot::touchUp(const ofPoint& p) {
    if (getCapturedChild() != nullptr) {
        Widget::touchUp(p);
    } else {
        pressed_ = false;
    }
}
