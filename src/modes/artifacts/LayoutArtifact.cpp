/*
 * Lets the player assemble an artifact by tapping opened elements into slots. refresh takes the
 * artifact from the message board and builds the list and the slots; taps then change slots_, and
 * slotsChanged marks the row for rebuilding in the next update. The assemble button hands the
 * filled slots to ArtifactMng::submit. Hints come back as events from the buttons of a dialog, and
 * are checked, paid for and then applied to slots_. slots_ has one entry per element of the
 * artifact, with an empty string for a free slot.
 */
#include "modes/artifacts/LayoutArtifact.h"

#include <tinyxml.h>

#include <algorithm>

#include "foundation/EventNames.h"
#include "foundation/SharedNames.h"
#include "foundation/SimpleMessageQueue.h"
#include "foundation/XmlValues.h"
#include "game/Game.h"
#include "game/GameFlow.h"
#include "graphics/ImageManager.h"
#include "modes/artifacts/ArtHintItem.h"
#include "modes/artifacts/ArtifactMng.h"
#include "modes/artifacts/ArtifactsDesc.h"
#include "screens/ScreenNames.h"
#include "ui/UiHost.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ScrollView.h"

namespace {

// buildSlots names the slots with this prefix and a number, and onElementUp reads the number back
// from the name.
constexpr char kSlotPrefix[] = "slot_";
constexpr char kSlotElement[] = "element";

bool contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The kind of a hint good's name ("hint1" .. "hint3"); 0 for any other name.
int hintKind(const std::string& good) {
    for (int kind = 1; kind <= 3; ++kind) {
        if (good == "hint" + std::to_string(kind)) return kind;
    }
    return 0;
}

}  // namespace

LayoutArtifact::~LayoutArtifact() {
    // The layout may be destroyed after the event bus at shutdown, so the bus is touched only
    // while it lives.
    if (listening_ && eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
    // The dialog may still be in the dialog queue or on screen.
    if (hintDialog_ != nullptr) hintDialog_->removeFromParent();
    hintDialog_.reset();
    releasePicture();
}

void LayoutArtifact::load(const std::string& file, const TiXmlElement* element) {
    Layout::load(file, element);
    if (element == nullptr) return;
    // Each attribute falls back on the member's present value, so one that is left out keeps its
    // default.
    slotFile_ = getXmlString(element, "slot_file", slotFile_);
    slotWidth_ = getXmlFloat(element, "slot_width", slotWidth_);
    slotHeight_ = getXmlFloat(element, "slot_height", slotHeight_);
    slotGap_ = getXmlFloat(element, "slot_gap", slotGap_);
    // At least one column, whatever the attribute says, since the list's positions are found by
    // dividing by the column count.
    itemColumns_ = std::max(1, getXmlInt(element, "item_columns", itemColumns_));
    itemWidth_ = getXmlFloat(element, "item_width", itemWidth_);
    itemHeight_ = getXmlFloat(element, "item_height", itemHeight_);
    itemGap_ = getXmlFloat(element, "item_gap", itemGap_);
}

// Looked up anew on each call, so no pointer is kept to an artifact whose manager may have been
// replaced.
const Artifact* LayoutArtifact::artifact() const {
    ArtifactMng* artifacts = artifactMng();
    return artifacts != nullptr ? artifacts->findArtifact(artifactId_) : nullptr;
}

void LayoutArtifact::refresh() {
    Layout::refresh();
    SimpleMessageQueue& board = uiHost().getMessageBoard();
    std::string id = artifactId_;
    // Drains the board; the last entry wins, and with none waiting the current artifact stays.
    for (std::string next = board.popMessage(kBoardKey); !next.empty(); next = board.popMessage(kBoardKey))
        id = next;
    // A different artifact starts with free slots, while coming back to the same one keeps what
    // the player had placed.
    if (id != artifactId_) slots_.clear();
    artifactId_ = id;
    for (const char* name : {"assemble", "hints"}) {
        if (auto* button = dynamic_cast<JButton*>(findChild(name, true))) button->setDelegate(this);
    }
    // refresh can run many times between unloads; the flag keeps this layout from being added as a
    // listener twice.
    if (!listening_) {
        EventDispatcher* bus = EventDispatcher::instance();
        bus->addListener(ArtHintItem::kUseHint, this);
        bus->addListener(ArtHintItem::kNeedBuyHint, this);
        listening_ = true;
    }
    const Artifact* shown = artifact();
    if (shown == nullptr) return;
    // An assembled artifact (come back to from its description) shows its elements in place.
    const bool opened = shown->state == Artifact::kOpened;
    if (opened) slots_ = shown->elements;
    // After the clear above, or when the number of elements differs, this gives one free slot per
    // element.
    if (slots_.size() != shown->elements.size()) slots_.assign(shown->elements.size(), std::string());
    for (const char* name : {"assemble", "hints"}) {
        if (Widget* button = findChild(name, true)) button->setVisible(!opened);
    }
    showArtifact(*shown);
}

void LayoutArtifact::unloadResources() {
    if (listening_ && eventBusAlive.load()) {
        EventDispatcher::instance()->removeListener(ArtHintItem::kUseHint, this);
        EventDispatcher::instance()->removeListener(ArtHintItem::kNeedBuyHint, this);
    }
    // Cleared even when the bus is gone, so that the next refresh registers again.
    listening_ = false;
    closeHints();
    releasePicture();
    Layout::unloadResources();
}

void LayoutArtifact::showArtifact(const Artifact& shown) {
    if (auto* name = dynamic_cast<Label*>(findChild("name", true))) name->setText(true, shown.Name);
    releasePicture();
    auto* image = dynamic_cast<JImage*>(findChild("image", true));
    ImageManager* images = uiHost().getImageManager();
    if (image != nullptr && images != nullptr && !shown.image.empty()) {
        picture_ = shown.image;
        image->setImage(images->getImage(picture_));
    }
    buildList(shown);
    buildSlots();
    // The row has just been built from the present slots, so a rebuild still pending from earlier
    // is dropped.
    slotsDirty_ = false;
}

void LayoutArtifact::releasePicture() {
    // An empty name means no picture is held, so a second call does nothing. The widget lets go of
    // the picture before it is released.
    if (picture_.empty()) return;
    if (auto* image = dynamic_cast<JImage*>(findChild("image", true))) image->setImage(nullptr);
    if (ImageManager* images = uiHost().getImageManager()) images->releaseImage(picture_);
    picture_.clear();
}

// --- the list and the slots ----------------------------------------------------------------------

void LayoutArtifact::buildList(const Artifact& shown) {
    auto* list = dynamic_cast<ScrollView*>(findChild("elements", true));
    if (list == nullptr) return;
    // Emptied before the game is looked up, so the elements of an earlier artifact don't stay when
    // no game is found.
    list->removeAllChildren();
    GameFlow* flow = uiHost().getGameFlow();
    Game* game = flow != nullptr ? flow->getCurrentGame(shown.game) : nullptr;
    if (game == nullptr) return;
    // Rows centred in the view.
    const int columns =
        std::max(1, std::min(itemColumns_,
                             static_cast<int>((list->getRect().width + itemGap_) / (itemWidth_ + itemGap_))));
    // A row has one gap fewer than columns, which is why the fit above adds a gap to the view's
    // width. With items 100 wide and 20 apart, a view of 500 fits 520 / 120, so 4 columns; the row
    // is 460 wide and starts at 20.
    const float rowWidth =
        static_cast<float>(columns) * itemWidth_ + static_cast<float>(columns - 1) * itemGap_;
    const float left = std::max(0.0f, (list->getRect().width - rowWidth) / 2.0f);
    int index = 0;
    for (const auto& [name, element] : game->getOpenedElements()) {
        auto* picture = new ElementImage(element, name);
        picture->setOwned(true);
        // Filled row by row: with 4 columns, index 5 lands in column 1 of row 1.
        picture->setRect(ofRectangle(left + static_cast<float>(index % columns) * (itemWidth_ + itemGap_),
                                     static_cast<float>(index / columns) * (itemHeight_ + itemGap_),
                                     itemWidth_, itemHeight_));
        picture->setDelegate(this);
        list->addChild(picture);
        picture->refresh();
        // An element that already lies in a slot is shown as selected from the start.
        picture->setSelected(contains(slots_, name));
        ++index;
    }
    list->fitToContent(true);
}

std::vector<std::string> LayoutArtifact::listedElements() {
    std::vector<std::string> names;
    auto* list = dynamic_cast<ScrollView*>(findChild("elements", true));
    if (list == nullptr) return names;
    // buildList names each picture after its element, so the children's names are the elements on
    // offer.
    for (Widget* child : list->getChildren()) names.push_back(child->getName());
    return names;
}

void LayoutArtifact::buildSlots() {
    Widget* holder = findChild("slots", true);
    if (holder == nullptr) return;
    holder->removeAllChildren();
    const Artifact* shown = artifact();
    const Game::ElementInfo* none = nullptr;
    GameFlow* flow = uiHost().getGameFlow();
    Game* game = flow != nullptr && shown != nullptr ? flow->getCurrentGame(shown->game) : nullptr;
    const auto count = static_cast<float>(slots_.size());
    // Three slots 80 wide and 10 apart take 240 + 20 = 260, so a holder 400 wide starts them at
    // 70. The maximum keeps the gaps from going negative when there are no slots.
    const float rowWidth = count * slotWidth_ + std::max(0.0f, count - 1.0f) * slotGap_;
    const float left = std::max(0.0f, (holder->getRect().width - rowWidth) / 2.0f);
    const float top = std::max(0.0f, (holder->getRect().height - slotHeight_) / 2.0f);
    for (size_t i = 0; i < slots_.size(); ++i) {
        auto* slot = new Widget(kSlotPrefix + std::to_string(i));
        slot->setOwned(true);
        if (!slotFile_.empty()) Widget::loadXmlFile(slot, slotFile_);
        // Set again after loading, in case the slot file brings its own name: onElementUp depends
        // on this one.
        slot->setName(kSlotPrefix + std::to_string(i));
        slot->setRect(ofRectangle(left + static_cast<float>(i) * (slotWidth_ + slotGap_), top, slotWidth_,
                                  slotHeight_));
        holder->addChild(slot);
        slot->refresh();
        // A free slot keeps only its background.
        if (slots_[i].empty()) continue;
        // When the game or the element can't be found, the picture is made from the element's name
        // alone.
        const Game::ElementInfo* element = game != nullptr ? game->findElement(slots_[i]) : none;
        auto* picture = element != nullptr ? new ElementImage(element, kSlotElement)
                                           : new ElementImage(slots_[i], kSlotElement);
        picture->setOwned(true);
        // Placed relative to the slot, which it fills completely.
        picture->setRect(ofRectangle(0, 0, slotWidth_, slotHeight_));
        picture->setDelegate(this);
        slot->addChild(picture);
        picture->refresh();
    }
}

void LayoutArtifact::slotsChanged() {
    if (auto* list = dynamic_cast<ScrollView*>(findChild("elements", true))) {
        for (Widget* child : list->getChildren()) {
            if (auto* picture = dynamic_cast<BaseElementImage*>(child))
                picture->setSelected(contains(slots_, picture->getElementName()));
        }
    }
    // Only marked here. The tap that led to this may come from a picture inside a slot, and
    // buildSlots would remove that picture while its own handler is still running.
    slotsDirty_ = true;
}

void LayoutArtifact::update(double& dt) {
    Layout::update(dt);
    if (!slotsDirty_) return;
    // Several changes between two updates cost a single rebuild.
    slotsDirty_ = false;
    buildSlots();
}

// Pressing and dragging have no effect; elements are placed and removed on release.
void LayoutArtifact::onElementDown(BaseElementImage*, const ofPoint&) {}

void LayoutArtifact::onElementDrag(BaseElementImage*, const ofPoint&) {}

void LayoutArtifact::onElementUp(BaseElementImage* picture, const ofPoint& local) {
    // Letting go outside the picture cancels the tap.
    if (picture == nullptr || !picture->getBounds().inside(local)) return;
    Widget* parent = picture->getParent();
    const std::string slotName = parent != nullptr ? parent->getName() : std::string();
    // Both names are checked, since an element in the list could itself be called "element"; only
    // a picture whose parent is a slot empties one.
    if (picture->getName() == kSlotElement && slotName.rfind(kSlotPrefix, 0) == 0) {
        // sizeof counts the closing null, so 6 - 1 = 5 characters are cut: "slot_12" gives index
        // 12.
        clearSlot(std::stoul(slotName.substr(sizeof(kSlotPrefix) - 1)));
        return;
    }
    putElement(picture->getElementName());
}

bool LayoutArtifact::putElement(const std::string& element) {
    const Artifact* shown = artifact();
    if (shown == nullptr || shown->state == Artifact::kOpened) return false;
    // Each element fits only once, and it must be on offer in the list.
    if (element.empty() || contains(slots_, element) || !contains(listedElements(), element)) return false;
    // The leftmost free slot is taken, and a full row refuses the element.
    const auto free = std::find(slots_.begin(), slots_.end(), std::string());
    if (free == slots_.end()) return false;
    *free = element;
    slotsChanged();
    return true;
}

bool LayoutArtifact::clearSlot(size_t index) {
    const Artifact* shown = artifact();
    if (shown == nullptr || shown->state == Artifact::kOpened) return false;
    if (index >= slots_.size() || slots_[index].empty()) return false;
    // The other slots don't move up: {a, b, c} becomes {a, free, c}, and the next element put goes
    // into the gap.
    slots_[index].clear();
    slotsChanged();
    return true;
}

// --- assembling ----------------------------------------------------------------------------------

void LayoutArtifact::buttonClicked(JButton* button) {
    if (button == nullptr) return;
    if (button->getName() == "assemble") assemble();
    if (button->getName() == "hints") openHints();
}

void LayoutArtifact::showBox(const std::string& message) {
    uiHost().showMessageBox(nullptr, 0, message, artifact_texts::kOk);
}

bool LayoutArtifact::assemble() {
    ArtifactMng* artifacts = artifactMng();
    const Artifact* shown = artifact();
    if (artifacts == nullptr || shown == nullptr || shown->state == Artifact::kOpened) return false;
    // Free slots are left out. An incomplete row is still submitted, and it fails because the
    // lists differ.
    std::vector<std::string> filled;
    for (const std::string& element : slots_)
        if (!element.empty()) filled.push_back(element);
    if (!artifacts->submit(artifactId_, filled)) {
        showBox(artifact_texts::kWrong);
        return false;
    }
    showBox(artifact_texts::kAssembled);
    // The id must be on the board before the description screen opens, since its refresh reads it
    // from there.
    uiHost().getMessageBoard().addMessage(ArtifactsDesc::kBoardKey, artifactId_);
    uiHost().changeLayout(screen_names::kArtifactDesc, "");
    return true;
}

// --- hints ---------------------------------------------------------------------------------------

void LayoutArtifact::openHints() {
    // Created at the first use and kept for later ones; the layout owns it, and the host gets only
    // a plain pointer.
    if (hintDialog_ == nullptr) hintDialog_ = std::make_unique<HintDialog>(kHintLayout);
    hintDialog_->setDelegate(this);
    uiHost().postDialog(hintDialog_.get(), nullptr, 0);
}

void LayoutArtifact::closeHints() {
    // Dismissed only while it has a parent and isn't closing already, so this can be called at any
    // time.
    if (hintDialog_ != nullptr && hintDialog_->getParent() != nullptr && !hintDialog_->isClosing())
        hintDialog_->dismiss();
}

bool LayoutArtifact::canHint(int kind) const {
    const Artifact* shown = artifact();
    if (shown == nullptr || shown->state == Artifact::kOpened) return false;
    // For the elements {a, b, c} and the slots {a, x, free}, b and c are missing and x is wrong,
    // so all three kinds would help. With {a, b, free} nothing is wrong, and kind 2 is refused.
    const bool missing = std::any_of(shown->elements.begin(), shown->elements.end(),
                                     [this](const std::string& e) { return !contains(slots_, e); });
    const bool wrong = std::any_of(slots_.begin(), slots_.end(), [shown](const std::string& e) {
        return !e.empty() && !contains(shown->elements, e);
    });
    switch (kind) {
        case 1:
            return missing;
        case 2:
            return wrong;
        case 3:
            return missing || wrong;
        default:
            return false;
    }
}

void LayoutArtifact::onHintChosen(int kind) {
    const Artifact* shown = artifact();
    // Checked again although onEvent did so, because useHint posts an event in between. It also
    // guarantees that the search for a missing element below finds one.
    if (shown == nullptr || !canHint(kind)) return;
    const auto isWrong = [shown](const std::string& e) {
        return !e.empty() && !contains(shown->elements, e);
    };
    if (kind == 1) {
        // The first missing element, into a free slot or else in place of a wrong one.
        const auto missing = std::find_if(shown->elements.begin(), shown->elements.end(),
                                          [this](const std::string& e) { return !contains(slots_, e); });
        // With the elements {a, b, c}, the slots {a, x, free} become {a, x, b}; a second hint
        // finds no free slot and replaces x, giving {a, c, b}. The order doesn't matter to submit.
        auto place = std::find(slots_.begin(), slots_.end(), std::string());
        if (place == slots_.end()) place = std::find_if(slots_.begin(), slots_.end(), isWrong);
        if (place != slots_.end()) *place = *missing;
    } else if (kind == 2) {
        // Right elements stay where they are, and the cleared slots can be filled again.
        for (std::string& element : slots_)
            if (isWrong(element)) element.clear();
    } else {
        // The whole solution is laid out, but the player still has to press assemble.
        slots_ = shown->elements;
    }
    slotsChanged();
}

bool LayoutArtifact::onEvent(Event* event) {
    if (event == nullptr) return false;
    const auto* good = event->payloadAs<const std::string>();
    if (event->name == ArtHintItem::kNeedBuyHint) {
        // The dialog is closed first, so it doesn't stay open together with the message.
        closeHints();
        showBox(artifact_texts::kHintsInShop);
        return true;
    }
    if (event->name != ArtHintItem::kUseHint) return false;
    closeHints();
    // A missing payload or an unknown name gives 0; the event then counts as handled, but nothing
    // is spent.
    const int kind = good != nullptr ? hintKind(*good) : 0;
    if (kind == 0) return true;
    if (!canHint(kind)) {
        // Nothing to show: the good is kept.
        showBox(artifact_texts::kHintNothing);
        return true;
    }
    ArtifactMng* artifacts = artifactMng();
    // The hint is applied only if a good was really spent: useHint returns false when there is no
    // such good or none is left.
    if (artifacts != nullptr && artifacts->useHint(uiHost().findCommodity(*good))) onHintChosen(kind);
    return true;
}
