/*
 * Turns touches into selections, drags, group changes and reactions. A press on a ready element
 * makes a drag copy, moves carry it along, and the release decides by the element under the copy's
 * centre: the same one is a click, another one is a combination. Clicks work through the stored
 * selection, so a second click on a different element also ends in attemptReaction. Elements that
 * are not ready lead to a purchase offer, whose answer comes back through onDialogResult. A
 * running transition blocks the touch handlers, because panes and icons are moving then.
 */
#include "screens/groups/LayoutGroups.h"

#include <cmath>

#include "foundation/Config.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "foundation/Localization.h"
#include "foundation/Random.h"
#include "foundation/StringUtils.h"
#include "game/Game.h"
#include "game/GameFlow.h"
#include "kit/ofUtils.h"
#include "screens/groups/ReactionAttempt.h"
#include "ui/UiHost.h"
#include "ui/dialogs/JMessageBox.h"
#include "screens/ScreenNames.h"
// --- selection and touches -----------------------------------------------------------------------

GroupPane* LayoutGroups::paneOf(int pane) {
    // Pane 0 means none and gives null, as does any number but 1 and 2; callers that may hold 0
    // must test the result.
    return pane == 1 ? &leftPane : pane == 2 ? &rightPane : nullptr;
}

const GroupPane* LayoutGroups::paneOf(int pane) const {
    return pane == 1 ? &leftPane : pane == 2 ? &rightPane : nullptr;
}

bool LayoutGroups::isReady(const std::string& element) const {
    Game* game = currentGame();
    return game != nullptr && game->isElementReady(element);
}

void LayoutGroups::selectElement(int pane, int index) {
    selection.pane = pane;
    selection.index = index;
    const GroupPane* p = paneOf(pane);
    // The name is stored beside the index so that isElementSelected can compare by name without
    // looking into the pane.
    selection.name = p != nullptr ? p->elementNameAt(index) : std::string();
    if (p != nullptr) {
        if (ElementImage* image = p->elementImageAt(index)) image->setRotation(0);
    }
}

void LayoutGroups::clearSelection() {
    // The picture is straightened first, while pane and index still tell which one it is. The name
    // is left behind, so a pane of 0 is what marks the selection as empty.
    if (const GroupPane* p = paneOf(selection.pane)) {
        if (ElementImage* image = p->elementImageAt(selection.index)) image->setRotation(0);
    }
    selection.pane = 0;
    selection.index = -1;
}

void LayoutGroups::clearSelectionIn(int pane) {
    if (selection.pane == pane) clearSelection();
}

GroupImage* LayoutGroups::findGroupIcon(const std::string& name) const {
    const auto found = groupIcons.find(name);
    return found == groupIcons.end() ? nullptr : found->second.get();
}

bool LayoutGroups::isElementSelected(const std::string& name) const {
    // The pane test is needed because clearSelection keeps the old name.
    return selection.pane != 0 && selection.name == name;
}

std::map<std::pair<int, int>, float> LayoutGroups::shakeOffsets() const {
    std::map<std::pair<int, int>, float> out;
    for (const auto& [key, shake] : shakes) out[key] = shake.offset;
    return out;
}

// Returns true only when the press is taken. Child widgets come first, then the bubble, which
// shields the elements beneath it, and then the elements.
bool LayoutGroups::touchDown(const ofPoint& p) {
    if (isTransitionRunning()) return false;
    if (Layout::touchDown(p)) return true;
    if (isInHintBubble(p)) return false;
    if (heldPane != 0) return false;
    const ElementHit hit = hitElement(p);
    // A press on an icon alone is not taken; its release opens the group all the same.
    if (!hit.found) return false;
    // The player takes up an element: the hint's marks have done their work.
    clearHintMarks();
    const std::string name = paneOf(hit.pane)->elementNameAt(hit.index);
    // An element that is not ready is never picked up: the offer opens on the press, and the press
    // is not taken.
    if (!isReady(name)) {
        offerGhostElement(name);
        return false;
    }
    // Where an icon lies over the element, the press is taken without a drag. heldPane stays 0, so
    // the release is handled as one on the icon.
    if (isGroupIconAt(p)) return true;
    if (!beginElementDrag(p)) return false;
    if (dragCopy) postEvent("event_element_down", dragCopy.get());
    return true;
}

bool LayoutGroups::takesTouches() {
    return !isTransitionRunning() && Layout::takesTouches();
}

bool LayoutGroups::beginElementDrag(const ofPoint& p) {
    const ElementHit hit = hitElement(p);
    if (!hit.found) return false;
    heldPane = hit.pane;
    heldIndex = hit.index;
    const ElementImage* picture = paneOf(hit.pane)->elementImageAt(hit.index);
    // The copy is a separate picture, so moving and enlarging it leaves the one in the pane
    // untouched. A picture without an element object is copied by name.
    dragCopy = picture->getElement() != nullptr ? std::make_unique<ElementImage>(picture->getElement())
                                                : std::make_unique<ElementImage>(picture->getElementName());
    dragCopy->setRect(picture->getRect());
    dragCopy->setAlpha(picture->getAlpha());
    dragCopy->setRotation(0);
    dragCopy->setScale(1.2f);
    dragCopy->refresh();
    const ofPoint position = picture->getPosition();
    // Keeps the grabbed spot under the finger. A press at (110, 215) on a picture at (100, 200)
    // gives (10, 15), so a move to (150, 215) puts the copy at (140, 200).
    grabOffset = {p.x - position.x, p.y - position.y};
    JEvent interaction(event_names::kEUserInteraction, "{}", this);
    EventDispatcher::instance()->dispatch(&interaction);
    return true;
}

void LayoutGroups::touchMoved(const ofPoint& p) {
    if (isTransitionRunning()) return;
    Layout::touchMoved(p);
    // Moves inside the bubble are ignored; the first one outside takes it off the screen, and the
    // move then goes on as usual.
    if (isHintBubbleShown()) {
        if (isInHintBubble(p)) return;
        hintBubble->removeFromParent();
    }
    if (heldPane == 0) {
        hoveredGroup = groupNameAt(p);
        return;
    }
    dragCopy->setPositionXY(p.x - grabOffset.x, p.y - grabOffset.y);
    const ofRectangle& r = dragCopy->getRect();
    // The drop target is found from the copy's centre, not the finger, and touchUp uses the same
    // point, so both agree on the element.
    const ElementHit hit = hitElement({r.x + r.width / 2, r.y + r.height / 2});
    dropPane = hit.found ? hit.pane : 0;
    dropIndex = hit.found ? hit.index : -1;
    postEvent("event_element_drag", dragCopy.get());
}

void LayoutGroups::touchUp(const ofPoint& p) {
    // Cleared before the transition test, so a release during a transition still ends the hover.
    hoveredGroup.clear();
    if (isTransitionRunning()) return;
    // Read before the children get the release: a bubble that they open during it is not closed
    // again by the same touch.
    const bool bubbleShown = isHintBubbleShown();
    Layout::touchUp(p);
    if (bubbleShown) {
        // Must be asked before hiding, because the test is false for a hidden bubble.
        const bool inside = isInHintBubble(p);
        if (isHintBubbleShown()) hideHintBubble();
        if (inside) return;
    }
    if (wasReleasedToChild()) return;
    // Nothing is held, so this is a tap on an icon or a pane header. The icon wins where both are
    // hit, and its tapped half picks the pane.
    if (heldPane == 0) {
        bool left = false;
        const std::string group = groupNameAt(p, &left);
        if (!group.empty())
            openGroup(group, left);
        else if (leftPane.hasGroup() && isGroupHeaderHit(leftPane, p))
            closeGroupPane1();
        else if (rightPane.hasGroup() && isGroupHeaderHit(rightPane, p))
            closeGroupPane2();
        return;
    }
    postEvent("event_group_layout_changed");
    const ofRectangle& r = dragCopy->getRect();
    const ElementHit hit = hitElement({r.x + r.width / 2, r.y + r.height / 2});
    if (hit.found) {
        const std::string name = paneOf(hit.pane)->elementNameAt(hit.index);
        if (hit.pane == heldPane && hit.index == heldIndex) {
            // With another element already selected, this click completes the pair. The selection
            // is dropped whether or not a reaction follows.
            if (selection.pane != 0 && (selection.pane != hit.pane || selection.index != hit.index)) {
                attemptReaction(hit.pane, selection.pane, hit.index, selection.index);
                clearSelection();
            } else if (isReady(name)) {
                clickElement(hit.pane, hit.index);
            } else {
                offerGhostElement(name);
            }
        } else {
            // Dropped on a different element: the two react, or the target is offered for purchase
            // if it is not ready. A drop on no element changes nothing and keeps the selection.
            if (isReady(name))
                attemptReaction(hit.pane, heldPane, hit.index, heldIndex);
            else
                offerGhostElement(name);
            clearSelection();
        }
    }
    if (dragCopy) postEvent("event_element_up", dragCopy.get());
    // Setting heldPane to 0 ends the hold. The copy object itself remains until the next drag
    // replaces it.
    heldPane = 0;
    dropPane = 0;
    dropIndex = -1;
}

// Ends the hold without a click or a reaction; the selection stays.
void LayoutGroups::touchCancel(const ofPoint&) {
    hoveredGroup.clear();
    if (isTransitionRunning()) return;
    heldPane = 0;
    dropPane = 0;
    dropIndex = -1;
}

void LayoutGroups::clickElement(int pane, int index) {
    JEvent interaction(event_names::kEUserInteraction, "{}", this);
    EventDispatcher::instance()->dispatch(&interaction);
    if (paneOf(pane) != nullptr && (pane != selection.pane || index != selection.index))
        selectElement(pane, index);
    else
        clearSelection();
    // The tutorials look at the selection again; the payload is the selected picture, if any.
    postEvent(event_names::kEventElementSelected,
              paneOf(selection.pane) != nullptr ? paneOf(selection.pane)->elementImageAt(selection.index) : nullptr);
    playSound(screen_sounds::kElementClick);
}

// "Buy %s at 5%?" with "Fire" gives "Buy Fire at 5%?": the slot is at 4, and the two characters of
// the placeholder are skipped.
std::string LayoutGroups::fillPlaceholder(const std::string& text, const std::string& value) {
    const size_t slot = text.find("%s");
    if (slot == std::string::npos) return text;
    return text.substr(0, slot) + value + text.substr(slot + 2);
}

// The factor grows in steps: 1 for up to one unlock, 2 for two or three, 3 for four or five, then
// 5. A base of 10 with 4 unlocks gives 30.
uint32_t LayoutGroups::ghostPrice(uint32_t basePrice, uint32_t unlocks) {
    const uint32_t factor = unlocks <= 1 ? 1 : unlocks <= 3 ? 2 : unlocks <= 5 ? 3 : 5;
    return basePrice * factor;
}

void LayoutGroups::offerGhostElement(const std::string& name) {
    Game* game = currentGame();
    if (game == nullptr || game->findElement(name) == nullptr) {
        ofLogString(OF_LOG_WARNING, "ghost element offer: no element " + name + " in the current game");
        return;
    }
    // The translation is text, never a format: its one "%s" takes the name, anything else stays.
    const std::string message = gLocalization != nullptr
                                    ? gLocalization->getText(screen_texts::kGhostElementBuy)
                                    : std::string(screen_texts::kGhostElementBuy);
    const std::string text = fillPlaceholder(message, shownName(name));
    uint32_t base = 0, unlocks = 0;
    if (Config* config = uiHost().getConfigStore()) {
        base = config->getUInt("price_ghost_elem");
        unlocks = config->getUInt("ghost_element_unlocks_count");
    }
    // Stored before the box opens, so the price shown and the one passed to buyGhostElement are
    // the same number.
    ghostOffer = {name, ghostPrice(base, unlocks)};
    if (JMessageBox* box = uiHost().showMessageBox(this, 1, text, screen_texts::kYes, screen_texts::kNo))
        box->setPrice(std::to_string(ghostOffer.price));
}

void LayoutGroups::onDialogResult(Dialog* dialog, DialogTag tag) {
    const auto* box = dynamic_cast<const JMessageBox*>(dialog);
    // Tag 1 is the one given to showMessageBox for the offer; other dialogs and answers are
    // ignored.
    if (tag != 1 || box == nullptr || box->getResult() != 1 || ghostOffer.element.empty()) return;
    if (GameFlow* flow = uiHost().getGameFlow()) flow->buyGhostElement(ghostOffer.element, ghostOffer.price);
    // Emptied after the purchase, so a repeated result buys nothing.
    ghostOffer = {};
}

// --- the reaction --------------------------------------------------------------------------------

void LayoutGroups::attemptReaction(int paneA, int paneB, int indexA, int indexB) {
    // Stops the shake of an earlier failure, even when this attempt ends at the checks below.
    shakes.clear();
    GroupPane* a = paneOf(paneA);
    GroupPane* b = paneOf(paneB);
    if (a == nullptr || b == nullptr || currentGame() == nullptr) return;
    const std::string nameA = a->elementNameAt(indexA);
    const std::string nameB = b->elementNameAt(indexB);
    auto pick = [](const GroupPane* pane, int index) {
        const ElementImage* picture = pane->elementImageAt(index);
        return ReactionPick{pane->elementNameAt(index), picture ? picture->getRect() : ofRectangle()};
    };
    ReactionAttempt attempt(this, "portrait");
    attempt.playSound = [this](const std::string& name) { playSound(name); };
    attempt.playVoice = [this](const std::string& name) { playVoice(name); };
    // Captures the arguments by reference; they and the attempt both live until this method
    // returns.
    attempt.onFailure = [&] { shakePair(paneA, paneB, indexA, indexB); };
    ReactionAttempt::Result result = attempt.run(pick(a, indexA), pick(b, indexB));
    if (result.outcome != ReactionAttempt::Outcome::kMade) return;
    reactionWaiting = true;
    switchToWaitingReaction();
}

void LayoutGroups::switchToWaitingReaction() {
    // While a layout change is busy the flag stays set, so a later call can still make the switch.
    if (!reactionWaiting || uiHost().isLayoutChangeBusy()) return;
    reactionWaiting = false;
    uiHost().changeLayout("Reaction", "");
}

void LayoutGroups::shakePair(int paneA, int paneB, int indexA, int indexB) {
    // Both pane numbers must be 1 or 2, which attemptReaction has checked. An element paired with
    // itself gets one entry, as the key is the same.
    const std::pair<int, int> sides[] = {{paneA, indexA}, {paneB, indexB}};
    for (const auto& [pane, index] : sides) {
        if (paneOf(pane)->elementImageAt(index) == nullptr) continue;
        const float r = static_cast<float>(zentriRand() % 32768);
        // A random start phase within one full turn keeps the two from moving in step: 8192 of
        // 32768 is a quarter turn, about 1.57.
        shakes[{pane, index}] = {0.0f, static_cast<float>(2.0 * M_PI * r / 32768.0)};
    }
    shakeClock = 0;
}
