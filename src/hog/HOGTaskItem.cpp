/*
 * Shows the targets of a hunt as words, silhouettes or reactions and plays their change once they
 * are found. An item fills the children of its template from its object in refresh(), after the
 * base class has run. Later showFound() recolours it at once, while disable() and hide() attach an
 * animation that ends by sending an event carrying the item. The reaction item uncovers its answer
 * first in all three.
 */
#include "hog/HOGTaskItem.h"

#include <memory>

#include "foundation/EventNames.h"
#include "foundation/StringStringProperty.h"
#include "graphics/ImageManager.h"
#include "graphics/ScalingImage.h"
#include "hog/HOGObject.h"
#include "screens/widgets/ElementImage.h"
#include "ui/UiHost.h"
#include "ui/effects/ActionLeaves.h"
#include "ui/effects/AnimationController.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Label.h"

namespace {

constexpr char kAnimationName[] = "efx_hide";
constexpr double kStepMs = 500.0;

// The animation as a child of the item, running at once.
void play(HOGTaskItem* item, std::unique_ptr<Effector> action) {
    auto* controller = new AnimationController(kAnimationName);
    controller->setOwned(true);
    controller->setAutoPlay(false);
    item->addChild(controller, 0, true);
    controller->refresh();
    controller->activate();
    // The action arrives only after the controller is added and activated, so auto-play is off and
    // play() starts it explicitly.
    controller->setAction(std::move(action));
    controller->play(true);
}

std::unique_ptr<ActionSendEvent> itemEvent(const char* name, HOGTaskItem* item) {
    auto send = std::make_unique<ActionSendEvent>();
    send->setEventName(name);
    send->setPayload(std::make_unique<HOGTaskItem::EventItemData>(item));
    return send;
}

}  // namespace

uint32_t HOGTaskItem::parentColor(const std::string& name) const {
    const Widget* parent = getParent();
    // The colours come from the parent's properties; an item without a parent, or whose parent
    // lacks the property, gets the default.
    if (parent == nullptr || !parent->hasProperty(name)) return kDefaultItemColor;
    // The leading :: is needed because the item's own getColor() hides the free function.
    return ::getColor(*parent, name);
}

void HOGTaskItem::showFound() {
    done_ = 1;
    setColor(parentColor("color_disable_item"));
}

void HOGTaskItem::disable() {
    if (done_ != 0) return;
    // Set before the fade begins, so another call during its 500 ms starts no second fade.
    done_ = 1;
    auto fade = std::make_unique<ActionColor>(getColor(), parentColor("color_disable_item"));
    fade->setDuration(kStepMs);
    auto chain = makeActionChain(std::move(fade));
    chain->add(itemEvent(event_names::kEItemDisabled, this));
    play(this, std::move(chain));
}

void HOGTaskItem::hide() {
    // Two steps of 500 ms: an item at scale 0.8 swells to 0.88, then shrinks to 0 as its colour
    // changes. The event is last in the chain. done_ is not asked, so an item already disabled can
    // still be hidden.
    const float scale = getTransform().getScale().x;
    auto swell = std::make_unique<ActionScale>(this, scale, scale * 1.1f, kStepMs, nullptr);
    auto vanish = std::make_unique<ActionGroup>();
    vanish->add(std::make_unique<ActionScale>(this, scale * 1.1f, 0.0f, kStepMs, nullptr));
    auto fade = std::make_unique<ActionColor>(getColor(), parentColor("color_hide_item"));
    fade->setDuration(kStepMs);
    vanish->add(std::move(fade));
    auto chain = makeActionChain(std::move(swell));
    chain->add(std::move(vanish));
    chain->add(itemEvent(event_names::kEItemHide, this));
    play(this, std::move(chain));
}

HOGWordItem::HOGWordItem() {
    setXml("hog/template_word_item.xml");
}

void HOGWordItem::refresh() {
    HOGTaskItem::refresh();
    text_ = dynamic_cast<Label*>(findChild("txt", true));
    if (text_ == nullptr || getObject() == nullptr) return;
    const std::string& word = getObject()->getWorldText();
    // An object without a word of its own shows its name.
    text_->setText(true, word.empty() ? getObject()->getName() : word);
}

HOGSilhouetteItem::HOGSilhouetteItem() {
    setXml("hog/template_silhouette_item.xml");
}

void HOGSilhouetteItem::refresh() {
    HOGTaskItem::refresh();
    icon_ = dynamic_cast<JImage*>(findChild("icon", true));
    if (icon_ == nullptr || getObject() == nullptr) return;
    ImageManager* images = uiHost().getImageManager();
    // The earlier picture is released under its old name, so this has to come before
    // setImageName() below.
    if (images != nullptr && icon_->getImage() != nullptr && !icon_->getImageName().empty())
        images->releaseImage(icon_->getImageName());
    const std::string& file = getObject()->getContoursFile();
    ScalingImage* image = images != nullptr && !file.empty() ? images->getImage(file) : nullptr;
    icon_->setImage(image);
    icon_->setImageName(file);
    // The item takes the size of its picture; without one its bounds stay as they were.
    if (image != nullptr) setBounds({0.0f, 0.0f, image->getWidth(), image->getHeight()});
}

HOGReactionItem::HOGReactionItem() {
    setXml("hog/template_reaction_item.xml");
}

void HOGReactionItem::refresh() {
    HOGTaskItem::refresh();
    buildReaction();
    wantsToBlink_ = true;
    Event add(event_names::kEBlinkAdd, this);
    EventDispatcher::instance()->dispatch(&add);
    // Has to follow the add event: showFound() clears the blink flag and sends the remove event,
    // and the other way round a found item would be added again after its removal.
    if (getObject() != nullptr && getObject()->isFound()) showFound();
}

void HOGReactionItem::buildReaction() {
    if (getObject() == nullptr) return;
    const std::vector<std::string>& names = getObject()->getReaction();
    for (size_t i = 0; i < names.size(); ++i) {
        // Entry i goes to "slot_i", and entries without a slot are skipped. For the entries "fire"
        // and "?" of an object "steam", slot_0 gets the fire picture and slot_1 the mark plus a
        // hidden steam picture.
        Widget* slot = findChild("slot_" + std::to_string(i), false);
        if (slot == nullptr) continue;
        if (names[i] == "?") {
            auto* mark = new JImage();
            mark->setName("?");
            mark->setImageName("/hog/not_opened_element.png");
            mark->setXml("/hog/template_reaction_item_ani.xml");
            mark->setOwned(true);
            mark->refresh();
            mark->activate();
            slot->addChild(mark, 0, true);
            if (Widget* answer = createElementPicture(getObject()->getName())) {
                answer->setVisible(false);
                slot->addChild(answer, 0, true);
            }
        } else if (Widget* picture = createElementPicture(names[i])) {
            slot->addChild(picture, 0, true);
        }
    }
}

// Finds the mark by the name "?" and the answer by the object's name, so this and buildReaction()
// must agree on both.
void HOGReactionItem::reveal() {
    if (Widget* mark = findChild("?", true)) mark->setVisible(false);
    if (getObject() != nullptr) {
        if (Widget* answer = findChild(getObject()->getName(), true)) answer->setVisible(true);
    }
    wantsToBlink_ = false;
    Event remove(event_names::kEBlinkRemove, this);
    EventDispatcher::instance()->dispatch(&remove);
}

void HOGReactionItem::showFound() {
    reveal();
    HOGTaskItem::showFound();
}

void HOGReactionItem::disable() {
    reveal();
    HOGTaskItem::disable();
}

void HOGReactionItem::hide() {
    reveal();
    HOGTaskItem::hide();
}

// Null for an empty name, so callers test the result before adding it to a slot.
Widget* createElementPicture(const std::string& elementName) {
    if (elementName.empty()) return nullptr;
    auto* picture = new ElementImage(elementName);
    picture->setOwned(true);
    picture->refresh();
    picture->activate();
    return picture;
}
