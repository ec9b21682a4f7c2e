/*
 * Shows the hint bubble over its button and carries out the hint that the player picks there. A
 * choice enters through onHintChosen, which checks the stock, lets applyHint do the work and
 * spends the hint only on success. Hint 1 posts an element name and changes the screen, while
 * hints 2 and 3 store a pair and its groups as pending state and have the groups opened. For hint
 * 2, markPendingPair turns the stored pair into hintMarks once no group is pending, and
 * clearHintMarks undoes them.
 */
#include "screens/groups/LayoutGroups.h"

#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/Random.h"
#include "foundation/SimpleMessageQueue.h"
#include "foundation/StringUtils.h"
#include "game/Game.h"
#include "game/GameFlow.h"
#include "graphics/ScreenScaler.h"
#include "kit/ofUtils.h"
#include "ui/UiHost.h"
#include "screens/ScreenNames.h"
// --- hints ---------------------------------------------------------------------------------------

void LayoutGroups::toggleHintBubble() {
    // Built on first use and kept by the unique_ptr afterwards; hiding takes it out of the widget
    // tree without destroying it.
    if (!hintBubble) {
        hintBubble = std::make_unique<HintDialog>();
        hintBubble->setDelegate(this);
    }
    if (isHintBubbleShown()) {
        hideHintBubble();
        return;
    }
    hintBubble->refresh();
    Widget* anchor = hintBubble->findChild("anchor", false);
    Widget* button = findChild("hints", true);
    Widget* tail = hintBubble->findChild("bkg_tail", true);
    Widget* bkg = hintBubble->findChild("bkg", true);
    if (anchor != nullptr && button != nullptr) {
        // The anchor lands on the top centre of the button.
        const ofPoint target = button->pointToWidget(this, {button->getBounds().width / 2, 0.0f});
        // Moves the bubble by the anchor's offset inside it. With the target at (300, 900) and the
        // anchor at (120, 250), the bubble goes to (180, 650).
        ofPoint position(target.x - anchor->getRect().x, target.y - anchor->getRect().y);
        const float designWidth = static_cast<float>(ScreenScaler::instance().designWidth);
        bool moveTail = false;
        // The bubble may overhang the left edge by at most 10 units: an x of -40 becomes -10, and
        // the tail then has to be moved separately.
        if (position.x < -10.0f) {
            position.x = -10.0f;
            moveTail = true;
        } else if (bkg != nullptr && position.x + bkg->getBounds().width + 10.0f > designWidth) {
            position.x = designWidth - bkg->getBounds().width + 10.0f;
            moveTail = true;
        }
        hintBubble->setPosition(position);
        if (moveTail && tail != nullptr && tail->getParent() != nullptr) {
            // The tail keeps pointing at the button when the bubble is pushed back inside.
            const ofPoint at = tail->getParent()->pointFromWidget(this, target);
            tail->setPositionXY(at.x, tail->getPosition().y);
        }
    }
    hintBubble->fitToContent(false);
    addChild(hintBubble.get(), kDefaultZOrder, true);
}

// Needs an existing bubble, so callers test isHintBubbleShown() first.
void LayoutGroups::hideHintBubble() {
    hintBubble->removeFromParent();
    hintBubble->unloadResources();
}

// False while the bubble is null or hidden, so touch handlers can ask without a test of their own.
bool LayoutGroups::isInHintBubble(const ofPoint& p) const {
    if (!isHintBubbleShown()) return false;
    const ofRectangle& r = hintBubble->getRect();
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

void LayoutGroups::onHintChosen(int kind) {
    const std::string good = "hint" + std::to_string(kind);
    FlowCommodity* hints = uiHost().findCommodity(good);
    if (hints == nullptr) {
        ofLogString(OF_LOG_WARNING, "hint: no good " + good + "; skipped");
        return;
    }
    // An empty stock leads to the shop before a hint is chosen, so no pending state changes.
    if (hints->count() == 0) {
        uiHost().changeLayout("Shop", "");
        return;
    }
    GameFlow* flow = uiHost().getGameFlow();
    // The order matters: applyHint runs first, and a false result skips useHint, so a hint that
    // could not be given costs nothing.
    if (applyHint(kind) && flow != nullptr) flow->useHint(kind);
}

bool LayoutGroups::applyHint(int kind) {
    GameFlow* flow = uiHost().getGameFlow();
    Game* game = currentGame();
    if (flow == nullptr || game == nullptr) return false;
    const LogicReactionInfo hint = flow->chooseHint();
    if (hint.sources.names.empty() || hint.results.names.empty()) {
        uiHost().showMessageBox(
            nullptr, 0, game->getName() == "puzzle" ? screen_texts::kHintPuzzleDeadEnd : screen_texts::kHintNoElements,
            screen_texts::kDismiss);
        return false;
    }
    if (kind == 1) {
        const auto& opened = game->getOpenedElements();
        std::string shown;
        // Prefers the first result not opened yet: with results ash and steam and ash already
        // opened, steam is shown.
        for (const std::string& result : hint.results.names) {
            if (opened.count(result) == 0) {
                shown = result;
                break;
            }
        }
        // With every result opened, a random one is taken. The list is not empty here, since the
        // check above returned otherwise, so the modulo has a divisor.
        if (shown.empty()) {
            auto it = hint.results.names.begin();
            std::advance(it, zentriRand() % static_cast<int>(hint.results.names.size()));
            shown = *it;
        }
        uiHost().getMessageBoard().addMessage("HINT_ELEMENT", shown);
        uiHost().changeLayout("Hint1", "");
        postEvent("use_hint_1");
        return true;
    }
    if (kind != 2 && kind != 3) return true;
    // A single source name gives the same element for both, which makes a pair of the element with
    // itself.
    const std::string first = *hint.sources.names.begin();
    const std::string second = *hint.sources.names.rbegin();
    const auto& available = game->getAvailableElements();
    const auto a = available.find(first);
    const auto b = available.find(second);
    // Tested before any pending field is written, so a failed hint leaves earlier marks and
    // pending names as they were.
    if (a == available.end() || b == available.end() || a->second == nullptr || b->second == nullptr) {
        ofLogString(OF_LOG_WARNING,
                    "hint: " + first + " or " + second + " is no element of the game; skipped");
        return false;
    }
    if (kind == 3) {
        pendingReaction1 = first;
        pendingReaction2 = second;
    }
    pendingGroup1 = a->second->group;
    pendingGroup2 = b->second->group;
    clearHintMarks();
    if (kind == 2) {
        pendingMark1 = first;
        pendingMark2 = second;
    }
    openPendingGroups();
    if (kind == 3) {
        transitionEnd = 1.0;
        postEvent("use_hint_3");
    } else {
        // Both groups may be open already.
        if (!isTransitionRunning()) markPendingPair();
        postEvent("use_hint_2");
    }
    return true;
}

void LayoutGroups::markPendingPair() {
    // A group name still pending means its pane is not open yet; the pair then stays stored for a
    // later call.
    if (pendingMark1.empty() || !pendingGroup1.empty() || !pendingGroup2.empty()) return;
    // Copied because the fields are emptied next. The pair gets one attempt, even when the
    // elements turn out not to be shown.
    const std::string first = pendingMark1;
    const std::string second = pendingMark2;
    pendingMark1.clear();
    pendingMark2.clear();
    clearHintMarks();
    // The first in the left pane where it shows there (the same group may fill both panes).
    const bool firstLeft = leftPane.indexOfElement(first) >= 0 && rightPane.indexOfElement(second) >= 0;
    const int firstPane = firstLeft ? 1 : 2;
    const int secondPane = firstLeft ? 2 : 1;
    // Also covers the swapped order, which is assumed above without a test: first in pane 2 and
    // second in pane 1.
    if (paneOf(firstPane)->indexOfElement(first) < 0 || paneOf(secondPane)->indexOfElement(second) < 0) {
        ofLogString(OF_LOG_WARNING, "hint: " + first + " or " + second + " is not shown; no mark");
        return;
    }
    hintMarks = {{firstPane, first}, {secondPane, second}};
}

void LayoutGroups::clearHintMarks() {
    for (const auto& [pane, name] : hintMarks) {
        // Looked up by name at this moment, so an element that has left the pane is skipped.
        if (ElementImage* image = paneOf(pane)->elementImageByName(name)) {
            image->setMarked(false);
            image->setRotation(0);
        }
    }
    hintMarks.clear();
}

// Both pane and name must match, as the same group can fill both panes.
bool LayoutGroups::isElementMarked(int pane, const std::string& name) const {
    for (const auto& [markedPane, element] : hintMarks)
        if (markedPane == pane && element == name) return true;
    return false;
}
