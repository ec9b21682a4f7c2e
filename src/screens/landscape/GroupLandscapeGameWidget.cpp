/*
 * Runs a playing field of two sides, where pictures are dragged or tapped together to attempt
 * reactions. refresh() finds each side's pane controller and the group and element lists on its
 * game page, and the other methods work from those cached pointers. Work asked for by code is
 * queued as requests, and update() handles the front one only while no pane is switching and no
 * list on a shown game page is animating. Touches pass through onElementDown, onElementDrag and
 * onElementUp, which share the pressed picture, its flying copy and the hover target. Touches and
 * queued pairs both end in attemptReaction, which leads to the reaction screen on success.
 */
#include "screens/landscape/GroupLandscapeGameWidget.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "foundation/CommandDispatcher.h"
#include "foundation/Config.h"
#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "foundation/Localization.h"
#include "foundation/TextTemplate.h"
#include "game/GameFlow.h"
#include "graphics/ScreenScaler.h"
#include "kit/ofUtils.h"
#include "screens/groups/ReactionAttempt.h"
#include "screens/landscape/GroupLandscapeWidgetElements.h"
#include "screens/landscape/GroupLandscapeWidgetGroups.h"
#include "screens/widgets/AlphabetWidget.h"
#include "sound/SoundManager.h"
#include "ui/UiHost.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/effects/EffectorImage.h"
#include "ui/effects/EffectorWidgetMove.h"
#include "ui/layouts/Layout.h"
#include "screens/ScreenNames.h"

namespace {

// Selection wobbles and hint marks carry separate tags, so removing one kind leaves the other
// running.
constexpr char kSelectionTag[] = "selection";
constexpr char kHintMarkTag[] = "hint_mark";
constexpr char kGamePage[] = "game";
constexpr char kSearchPage[] = "search_panel";
constexpr char kHintPage[] = "hint1";
constexpr char kLogPage[] = "log_panel";
constexpr char kSwitch[] = "crossfade2";
constexpr DialogTag kGhostTag = 1;

// A picture without an element record passes null here and counts as an ordinary one.
bool isGhost(const Game::ElementInfo* element) {
    return element != nullptr && element->ghost_time > 0;
}

// A point of the widget's own coordinates in the coordinates its root sits in.
ofPoint toRoot(const Widget* widget, ofPoint p) {
    // Only offsets are added up, the widget's own included; scale and rotation play no part. A
    // point (5, 5) in a widget at (10, 20) whose parent sits at (100, 0) becomes (115, 25).
    for (const Widget* w = widget; w != nullptr; w = w->getParent()) {
        p.x += w->getRect().x;
        p.y += w->getRect().y;
    }
    return p;
}

// The rectangle of a widget in the coordinates its root sits in.
ofRectangle rootRect(const Widget* widget) {
    const ofRectangle& bounds = widget->getBounds();
    const ofPoint corner = toRoot(widget, ofPoint(bounds.x, bounds.y));
    return {corner.x, corner.y, bounds.width, bounds.height};
}

// Two squares of side 10 whose left edges are 6 apart overlap by 4 x 10 = 40. Both extents must be
// positive before multiplying: for rectangles apart in both directions two negative extents would
// give a positive area.
float overlapArea(const ofRectangle& a, const ofRectangle& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0.0f;
}

// A widget counts as its own ancestor, and a null widget has none.
bool isAncestor(const Widget* ancestor, const Widget* widget) {
    for (const Widget* w = widget; w != nullptr; w = w->getParent())
        if (w == ancestor) return true;
    return false;
}

}  // namespace

BaseGroupLandscapeGameWidget::BaseGroupLandscapeGameWidget()
    : dragLayer("drag_layer"), inputBlocker("input_blocker") {
    // Both layers are members of this object, so a parent they are added to must not delete them.
    dragLayer.setOwned(false);
    inputBlocker.setOwned(false);
}

BaseGroupLandscapeGameWidget::~BaseGroupLandscapeGameWidget() {
    // Effects go while the widgets they move still exist. The two layers are taken out of their
    // trees before they are destroyed as members; the blocker hangs in the layout, not under this
    // widget, so nothing else here would detach it.
    requests.clear();
    effects.removeAll();
    if (dragPicture != nullptr) {
        if (dragPicture->getParent() == &dragLayer)
            dragLayer.removeChild(dragPicture);
        else
            delete dragPicture;
        dragPicture = nullptr;
    }
    inputBlocker.removeFromParent();
    dragLayer.removeFromParent();
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
}

Game* BaseGroupLandscapeGameWidget::currentGame() const {
    GameFlow* flow = uiHost().getGameFlow();
    return flow != nullptr ? flow->currentGame() : nullptr;
}

void BaseGroupLandscapeGameWidget::playSound(const std::string& name) {
    SoundManager* sounds = uiHost().getSoundManager();
    if (sounds != nullptr && sounds->soundOn) sounds->playSound(name);
}

void BaseGroupLandscapeGameWidget::postEvent(const char* name, BaseElementImage* payload) {
    // The event lives on the stack, so a listener must not keep it beyond the call. A null payload
    // is used to say that nothing is selected or dragged any more.
    Event event(name, this);
    event.setPayload(payload);
    EventDispatcher::instance()->dispatch(&event);
}

// --- life cycle ----------------------------------------------------------------------------------

void BaseGroupLandscapeGameWidget::refresh() {
    Widget::refresh();
    // The cached list pointers belong to the previous set of children, so they are dropped and
    // looked up again on every refresh.
    paneParts.clear();
    setupPane(0);
    setupPane(1);
    if (dragLayer.getParent() == nullptr) addChild(&dragLayer, kLayerZOrder, true);
    // The drag layer starts at (0, 0) and has the widget's size, so a position in the layer is
    // also a position in this widget.
    dragLayer.setRect({0, 0, getBounds().width, getBounds().height});
    dragLayer.setBounds({0, 0, getBounds().width, getBounds().height});
    dragLayer.setVisible(false);
    hookSearchButton(0);
    hookSearchButton(1);
    // refresh() can run more than once between unloads; the flag keeps it to one registration
    // until unloadResources() clears it.
    if (!subscribed) {
        EventDispatcher::instance()->addListener(event_names::kEOpenGroup, this);
        subscribed = true;
    }
}

void BaseGroupLandscapeGameWidget::unloadResources() {
    inputBlocker.removeFromParent();
    // Pane delegates go first, so that no paneChanged() arrives during the teardown. The steps
    // that touch pictures, such as clearing the selection and the marks, come before
    // Widget::unloadResources(). Queued requests are kept.
    releasePaneDelegates();
    if (subscribed && eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
    subscribed = false;
    endDrag();
    clearSelection();
    clearHintMarks();
    effects.removeAll();
    dragLayer.removeFromParent();
    reactionWaiting = false;
    Widget::unloadResources();
}

void BaseGroupLandscapeGameWidget::update(double& dt) {
    if (GameFlow* flow = uiHost().getGameFlow()) {
        // The flow gets its own copy of the time step, as the effects do below, so whatever they
        // do to it does not reach dt.
        double step = dt;
        flow->update(step);
    }
    // The pressed picture went away with its pane's buttons: its touch ends nowhere, so does the drag.
    if (dragPicture != nullptr && !pressedElement) {
        // endDrag() touches neither the hover target nor the layer's visibility, so both are reset
        // here as well.
        clearHover();
        endDrag();
        dragLayer.setVisible(false);
    }
    // Taken before effects and children advance, so that the frame in which the last animation
    // ends can be told from a frame that was idle all along.
    const bool wasBusy = isBusy();
    double step = dt;
    effects.update(step);
    Widget::update(dt);
    // A reaction was made while another layout change was under way; its screen is asked for in
    // the first frame in which that change is over.
    if (reactionWaiting && !uiHost().isLayoutChangeBusy()) {
        reactionWaiting = false;
        uiHost().changeLayout("Reaction", "");
    }
    // The order of the three tests matters. processRequest() has to run on each idle frame, so
    // wasBusy comes last: placed before it, an idle field would never start a request. An empty
    // queue also returns true, so the change is announced when an animation ends and no work is
    // left.
    if (!isBusy() && processRequest() && wasBusy) {
        CommandDispatcher::instance()->send(Command("grp_layout_changed", {}, "layout_groups"));
        postEvent(event_names::kEventGroupLayoutChanged);
    }
    limitRequestWait(dt);
}

void BaseGroupLandscapeGameWidget::limitRequestWait(double dtMs) {
    if (requests.empty()) {
        // The counter belongs to the front request alone. It grows on every frame, busy ones
        // included, and starts again at 0 when the queue is empty or the front leaves it, so the
        // next request gets the full time. A negative step adds nothing.
        frontWaitMs = 0.0;
    } else if ((frontWaitMs += std::max(dtMs, 0.0)) > kRequestWaitMs) {
        const PaneRequest& front = requests.front();
        ofLogString(OF_LOG_WARNING, std::string("landscape field: a ") + (front.react ? "reaction" : "pane") +
                                        " request (" + front.groupLeft + front.elementLeft + ", " +
                                        front.groupRight + front.elementRight + ") waited " +
                                        std::to_string(static_cast<long>(frontWaitMs)) + " ms; dropped");
        // A dropped request goes without its whenAttempted callback being called.
        requests.pop_front();
        frontWaitMs = 0.0;
    }
    // The blocker stands only for a reaction still to come or its screen on the way.
    if (inputBlocker.getParent() != nullptr && !reactionQueued() && !reactionWaiting &&
        !uiHost().isLayoutChangeBusy())
        dropInputBlocker();
}

// Looks at the whole queue, not just the front, because the blocker must stay while a reaction
// waits behind other requests.
bool BaseGroupLandscapeGameWidget::reactionQueued() const {
    return std::any_of(requests.begin(), requests.end(), [](const PaneRequest& r) { return r.react; });
}

void BaseGroupLandscapeGameWidget::resetInputState() {
    endDrag();
    Widget::resetInputState();
}

void BaseGroupLandscapeGameWidget::resetReferences() {
    // Forgets the pictures without touching them: nothing is shown again, straightened, deleted or
    // announced, in contrast to endDrag() and clearSelection().
    pressedElement = nullptr;
    dragPicture = nullptr;
    selectedElement = nullptr;
    hoverTarget = nullptr;
}

BaseElementImage* BaseGroupLandscapeGameWidget::getPressedElement() const {
    // The reference holds a plain Widget. The cast holds because only BaseElementImage pointers
    // are stored in it, a rule that also applies to hoverTarget and selectedElement.
    return static_cast<BaseElementImage*>(pressedElement.get());
}

BaseElementImage* BaseGroupLandscapeGameWidget::getHoverTarget() const {
    return static_cast<BaseElementImage*>(hoverTarget.get());
}

BaseElementImage* BaseGroupLandscapeGameWidget::selectedPicture() const {
    return static_cast<BaseElementImage*>(selectedElement.get());
}

// --- panes ---------------------------------------------------------------------------------------

std::string BaseGroupLandscapeGameWidget::sideName(int side) const {
    return side == 0 ? "left" : side == 1 ? "right" : "";
}

PaneControllerWidget* BaseGroupLandscapeGameWidget::pane(int side) const {
    // Null both for a side that was never set up and for one whose controller was not found, since
    // setupPane() stores the null.
    const auto found = panes.find(side);
    return found != panes.end() ? found->second : nullptr;
}

BaseGroupLandscapeWidgetElements* BaseGroupLandscapeGameWidget::elementsPane(int side) const {
    const auto found = paneParts.find(side);
    return found != paneParts.end() ? found->second.elements : nullptr;
}

GroupLandscapeWidgetGroups* BaseGroupLandscapeGameWidget::groupsPane(int side) const {
    const auto found = paneParts.find(side);
    return found != paneParts.end() ? found->second.groups : nullptr;
}

std::string BaseGroupLandscapeGameWidget::currentPage(int side) const {
    PaneControllerWidget* controller = pane(side);
    return controller != nullptr ? controller->getCurrentPaneName() : std::string();
}

BaseGroupLandscapeGameWidget::PaneParts BaseGroupLandscapeGameWidget::findPaneParts(
    PaneControllerWidget* pane) const {
    PaneParts parts;
    if (pane == nullptr) return parts;
    // The page is asked of the controller rather than searched for in the tree, because a page
    // that is not shown is detached from it.
    Widget* page = pane->getWidget(kGamePage);
    if (page == nullptr) return parts;
    parts.groups = dynamic_cast<GroupLandscapeWidgetGroups*>(page->findChild("groups", true));
    parts.elements = dynamic_cast<BaseGroupLandscapeWidgetElements*>(page->findChild("elements", true));
    return parts;
}

void BaseGroupLandscapeGameWidget::setupPane(int side) {
    auto* controller = dynamic_cast<PaneControllerWidget*>(findChild(sideName(side), true));
    panes[side] = controller;
    if (controller == nullptr) return;
    const PaneParts parts = findPaneParts(controller);
    // With a group list the elements start hidden and appear once a group is opened. From then on
    // a visible element list means that a group is open: openGroupNow(), openGroupStep() and
    // isAtHome() all read it that way. Without a group list the elements are shown from the start.
    if (parts.groups != nullptr) {
        parts.groups->setVisible(true);
        parts.groups->setOwner(this);
        if (parts.elements != nullptr) parts.elements->setVisible(false);
    } else if (parts.elements != nullptr) {
        parts.elements->setVisible(true);
    }
    if (parts.elements != nullptr) parts.elements->setOwner(this);
    paneParts[side] = parts;
    controller->setDelegate(this);
}

void BaseGroupLandscapeGameWidget::releasePaneDelegates() {
    for (int side : {0, 1})
        if (PaneControllerWidget* controller = pane(side)) controller->setDelegate(nullptr);
}

void BaseGroupLandscapeGameWidget::paneChanged() {
    // A drag does not outlast the page its picture came from; ending it also makes the pressed
    // picture visible again.
    endDrag();
}

GroupLandscapeWidgetGroups* BaseGroupLandscapeGameWidget::groupsOf(
    BaseGroupLandscapeWidgetElements* elements) const {
    // The null test is needed because a side without an element list stores null there, and a null
    // argument would otherwise match that side. elementsOf() does the same for groups.
    for (const auto& [side, parts] : paneParts)
        if (parts.elements == elements && elements != nullptr) return parts.groups;
    return nullptr;
}

BaseGroupLandscapeWidgetElements* BaseGroupLandscapeGameWidget::elementsOf(
    GroupLandscapeWidgetGroups* groups) const {
    for (const auto& [side, parts] : paneParts)
        if (parts.groups == groups && groups != nullptr) return parts.elements;
    return nullptr;
}

bool BaseGroupLandscapeGameWidget::isBusy() const {
    if (isSwitchingPane()) return true;
    for (const auto& [side, parts] : paneParts) {
        // A pane showing another page holds its game page detached: nothing there runs, so
        // nothing there is waited for.
        const PaneControllerWidget* controller = pane(side);
        if (controller != nullptr && controller->getCurrentPaneName() != kGamePage) continue;
        if (parts.groups != nullptr && parts.groups->isAnimating()) return true;
        if (parts.elements != nullptr && parts.elements->isAnimating()) return true;
    }
    return false;
}

bool BaseGroupLandscapeGameWidget::isSwitchingPane() const {
    for (const auto& [side, controller] : panes)
        if (controller != nullptr && controller->isSwitching()) return true;
    return false;
}

void BaseGroupLandscapeGameWidget::showPanePage(int side, const std::string& page,
                                                const std::string& transition) {
    // The button is set before lastPage changes, because the log page decides by the page shown
    // before it. Coming from the search page the button says "close", so the log clears it; asking
    // for the log once more finds it empty with lastPage still at the search page and sets "close"
    // again.
    if (JButton* button = searchButton(side)) {
        if (page == kSearchPage || page == kHintPage)
            button->setState("close");
        else if (page == kLogPage)
            button->setState(lastPage == kSearchPage && button->getState().empty() ? "close" : "");
        else
            button->setState("");
    }
    // Leaving for another page drops the selection only if it was made on this side.
    if (side == selectedSide && page != "elements") clearSelection();
    if (PaneControllerWidget* controller = pane(side)) controller->changePane(page, transition);
    // The log page is not remembered, so the rule for the button still sees the page that was
    // shown before the log. The value is shared by both sides.
    if (page != kLogPage) lastPage = page;
}

// --- search buttons ------------------------------------------------------------------------------

JButton* BaseGroupLandscapeGameWidget::searchButton(int side) {
    return dynamic_cast<JButton*>(findChild("search_button_" + sideName(side), false));
}

void BaseGroupLandscapeGameWidget::hookSearchButton(int side) {
    if (JButton* button = searchButton(side)) button->setDelegate(this);
}

void BaseGroupLandscapeGameWidget::buttonClicked(JButton* button) {
    if (button == nullptr) return;
    int side = -1;
    if (button->getName() == "search_button_left") side = 0;
    if (button->getName() == "search_button_right") side = 1;
    // For any other button side stays -1, for which pane() finds nothing. Clicks during a switch
    // are ignored, so a page change is not started on top of a running one.
    PaneControllerWidget* controller = pane(side);
    if (side < 0 || controller == nullptr || controller->isSwitching()) return;
    const std::string shown = controller->getCurrentPaneName();
    if (shown == kHintPage || shown == kSearchPage)
        showPanePage(side, "back", kSwitch);
    else
        showPanePage(side, kSearchPage, kSwitch);
}

// --- requests ------------------------------------------------------------------------------------

void BaseGroupLandscapeGameWidget::queueRequest(std::pair<bool, bool> flags,
                                                std::pair<std::string, std::string> groups, bool react,
                                                std::pair<std::string, std::string> elements) {
    // In each pair the first value belongs to the left side and the second to the right. A side
    // whose open flag is false keeps its group, whatever name is given for it.
    PaneRequest request;
    request.openLeft = flags.first;
    request.openRight = flags.second;
    request.groupLeft = std::move(groups.first);
    request.groupRight = std::move(groups.second);
    request.react = react;
    request.elementLeft = std::move(elements.first);
    request.elementRight = std::move(elements.second);
    requests.push_back(std::move(request));
}

void BaseGroupLandscapeGameWidget::queueOpenGroups(bool openLeft, const std::string& groupLeft,
                                                   bool openRight, const std::string& groupRight) {
    queueRequest({openLeft, openRight}, {groupLeft, groupRight}, false, {});
}

void BaseGroupLandscapeGameWidget::queueGoHome() {
    clearHintMarks();
    // Open flags with empty group names ask both sides to have no group open, so each open group
    // gets closed.
    queueRequest({true, true}, {}, false, {});
}

void BaseGroupLandscapeGameWidget::queueMarkPair(const std::string& elementLeft, const std::string& elementRight) {
    queueRequest({false, false}, {}, false, {elementLeft, elementRight});
    // The flag goes on the request just pushed. The marks themselves are set only when the queue
    // reaches it, after the requests ahead of it.
    requests.back().mark = true;
}

void BaseGroupLandscapeGameWidget::clearHintMarks() {
    // The wobbles are removed before the pictures are straightened, as a running one would turn
    // them again. A picture that is gone by now yields null and is passed over.
    effects.removeTagged(kHintMarkTag);
    for (WidgetRef& marked : markedElements) {
        if (auto* picture = static_cast<BaseElementImage*>(marked.get())) {
            picture->setMarked(false);
            picture->setRotation(0.0f);
        }
        marked = WidgetRef();
    }
}

void BaseGroupLandscapeGameWidget::queueSelect(const std::string& name, int side) {
    // The name goes on one side only and the other stays empty; processRequest() skips empty names
    // when it selects. Any side other than 0 means the right.
    queueRequest({false, false}, {}, false,
                 side == 0 ? std::pair{name, std::string()} : std::pair{std::string(), name});
}

void BaseGroupLandscapeGameWidget::queueSelectElement(const std::string& name, int side) {
    queueSelect(name, side);
}

void BaseGroupLandscapeGameWidget::whenReactionAttempted(std::function<void()> callback) {
    // Has to be called directly after showReaction(): the callback is attached only if the newest
    // request is a reaction and is dropped otherwise. A second call replaces the first callback.
    if (!requests.empty() && requests.back().react) requests.back().whenAttempted = std::move(callback);
}

bool BaseGroupLandscapeGameWidget::processRequest() {
    // True means that the front request is finished or that there was none; false means that a
    // step was started and the same request has to be looked at again on a later idle frame.
    if (requests.empty()) return true;
    const PaneRequest& front = requests.front();
    // Copied out of the queue, so the calls below cannot pull the values away by changing it.
    const bool openLeft = front.openLeft, openRight = front.openRight;
    const std::string groupLeft = front.groupLeft, groupRight = front.groupRight;
    bool done = true;
    // Both sides take their step in the same pass, so their animations run side by side. To get
    // from group A to group B, one pass starts closing A, a later one opens B, and the last finds
    // B open and lets the request go.
    if (openLeft && !openGroupStep(0, groupLeft, false)) done = false;
    if (openRight && !openGroupStep(1, groupRight, false)) done = false;
    // A pair is combined where it was revealed: a pane turned to another page meanwhile (its
    // switch ran when the reveal asked for the game page) is brought back first.
    if (front.react) {
        for (int side : {0, 1}) {
            if (pane(side) == nullptr || currentPage(side) == kGamePage) continue;
            showPanePage(side, kGamePage, kSwitch);
            done = false;
        }
    }
    if (!done) return false;
    // The request leaves the queue before it acts: what it sets off may queue new ones.
    PaneRequest request = std::move(requests.front());
    requests.pop_front();
    frontWaitMs = 0.0;
    // Each side is marked on its own: a picture missing on one side is logged and the other still
    // gets its mark. The reference kept per side is what clearHintMarks() works from.
    if (!request.react && request.mark) {
        clearHintMarks();
        const std::string* names[] = {&request.elementLeft, &request.elementRight};
        for (int side : {0, 1}) {
            BaseGroupLandscapeWidgetElements* elements = elementsPane(side);
            BaseElementImage* picture = elements != nullptr ? elements->findElementButton(*names[side]) : nullptr;
            if (picture == nullptr) {
                ofLogString(OF_LOG_WARNING, "hint: " + *names[side] + " is not shown on the " + sideName(side) +
                                                " side; no mark");
                continue;
            }
            picture->setMarked(true);
            markedElements[side] = WidgetRef(picture);
            addWobble(picture, 0.0, kHintMarkTag);
        }
        return true;
    }
    // Requests that merely open groups also come through here; both their element names are empty,
    // so they select nothing.
    if (!request.react) {
        if (!request.elementLeft.empty()) selectElementByName(elementsPane(0), request.elementLeft);
        if (!request.elementRight.empty()) selectElementByName(elementsPane(1), request.elementRight);
        return true;
    }
    // attemptReactionByNames() returns nothing and reports through these two fields. They are
    // cleared first, so that its early exit reads as "not attempted". A pair that was tried but
    // made no reaction still counts as attempted and runs the callback.
    attemptedByNames = false;
    madeByNames = false;
    attemptReactionByNames(request.elementLeft, request.elementRight);
    if (attemptedByNames && request.whenAttempted) request.whenAttempted();
    // A revealed pair that made no reaction leaves no screen behind the blocker.
    if (!madeByNames) dropInputBlocker();
    return true;
}

void BaseGroupLandscapeGameWidget::dropInputBlocker() {
    // After a reaction that was made the blocker stays up; limitRequestWait() takes it down once
    // no reaction is queued or waiting and the layout change is over.
    if (inputBlocker.getParent() != nullptr) inputBlocker.removeFromParent();
}

// --- groups --------------------------------------------------------------------------------------

void BaseGroupLandscapeGameWidget::openGroupFromList(GroupLandscapeWidgetGroups* groups,
                                                     const std::string& group, bool instant) {
    if (Game* game = currentGame()) game->eraseNew(group);
    BaseGroupLandscapeWidgetElements* elements = elementsOf(groups);
    if (elements == nullptr) return;
    elements->setGroup(group);
    const double duration = instant ? 0.0 : kOpenMs;
    if (groups != nullptr) {
        groups->setProperty("current_group", group);
        // The rectangle is in the element list's coordinates, while the group list animates in its
        // own, so the corner is converted first. The size is passed on unchanged.
        ofRectangle target = elements->placeholderRect();
        const ofPoint corner = groups->pointFromWidget(elements, ofPoint(target.x, target.y));
        target.x = corner.x;
        target.y = corner.y;
        groups->openGroup(group, target, duration, 0.0);
        elements->openGroup(group, duration);
    }
    // Visibility is what marks the group as open for the rest of the class, so it is set even when
    // the opening is still being animated.
    elements->setVisible(true);
}

void BaseGroupLandscapeGameWidget::closeGroup(BaseGroupLandscapeWidgetElements* elements,
                                              const std::string& group, bool instant) {
    if (elements == nullptr) return;
    // The selection is dropped only if its picture lies in the list being closed; one on the other
    // side survives. Hint marks are cleared on both sides, since they belong together as a pair.
    if (BaseElementImage* selected = selectedPicture(); selected != nullptr && isAncestor(elements, selected))
        clearSelection();
    clearHintMarks();
    if (GroupLandscapeWidgetGroups* groups = groupsOf(elements)) {
        groups->setProperty("current_group", "");
        ofRectangle source = elements->placeholderRect();
        const ofPoint corner = groups->pointFromWidget(elements, ofPoint(source.x, source.y));
        source.x = corner.x;
        source.y = corner.y;
        const double duration = instant ? 0.0 : kOpenMs;
        groups->closeGroup(group, source, duration);
        elements->closeGroup(group, duration);
    }
    endDrag();
}

void BaseGroupLandscapeGameWidget::openGroupNow(int side, const std::string& group, bool instant) {
    PaneControllerWidget* controller = pane(side);
    if (controller != nullptr && controller->getCurrentPaneName() != kGamePage)
        showPanePage(side, kGamePage, kSwitch);
    BaseGroupLandscapeWidgetElements* elements = elementsPane(side);
    if (elements == nullptr) return;
    // The list keeps a group name while it is hidden, so the name counts only when the list is
    // visible. An empty result means that no group is open, and an empty argument asks just for
    // closing.
    const std::string open = elements->isVisible() ? elements->groupName() : std::string();
    if (open == group) return;
    if (!open.empty()) closeGroup(elements, group, instant);
    if (!group.empty()) openGroupFromList(groupsPane(side), group, instant);
}

void BaseGroupLandscapeGameWidget::openGroupInstantly(int side, const std::string& group) {
    BaseGroupLandscapeWidgetElements* elements = elementsPane(side);
    if (elements != nullptr) {
        elements->setGroup(group);
        selectedElement = nullptr;
        // The group list is simply hidden, with no opening animation as in openGroupFromList().
        // The page is turned last, so the group is already in place when the game page fades in.
        if (GroupLandscapeWidgetGroups* groups = groupsPane(side)) groups->setVisible(false);
        elements->setVisible(true);
        elements->openGroup(group, 0.0);
    }
    if (PaneControllerWidget* controller = pane(side);
        controller != nullptr && controller->getCurrentPaneName() != kGamePage)
        showPanePage(side, kGamePage, kSwitch);
}

void BaseGroupLandscapeGameWidget::revealElement(int side, const std::string& group,
                                                 const std::string& element) {
    setNeedsLayout();
    if (Layout* layout = uiHost().getCurrentLayout()) {
        const ScreenScaler& scaler = ScreenScaler::instance();
        // The blocker covers the whole screen, converted to design coordinates, and hangs in the
        // layout so that it also lies over widgets outside this one. showReaction() comes here
        // once per side, and the second call finds it already attached.
        const ofRectangle window = scaler.screenToDesignRect(
            {0, 0, static_cast<float>(scaler.screenWidth), static_cast<float>(scaler.screenHeight)});
        inputBlocker.setRect(window);
        inputBlocker.setBounds({0, 0, window.width, window.height});
        if (inputBlocker.getParent() == nullptr) layout->addChild(&inputBlocker, kLayerZOrder, true);
    }
    if (PaneControllerWidget* controller = pane(side);
        controller != nullptr && controller->getCurrentPaneName() != kGamePage) {
        showPanePage(side, kGamePage, kSwitch);
        // A step of zero length lets the controller act on the page change within this call
        // without moving any animation on in time.
        double none = 0.0;
        controller->update(none);
    }
    BaseGroupLandscapeWidgetElements* elements = elementsPane(side);
    if (elements == nullptr) {
        ofLogString(OF_LOG_WARNING, "reveal: no elements pane on side " + sideName(side) + "; skipped");
        return;
    }
    elements->setGroup(group);
    selectedElement = nullptr;
    // The sides are revealed one after the other: the left runs from 0 to kRevealMs, and the right
    // starts when it is done.
    const double delay = side == 1 ? kRevealMs : 0.0;
    if (GroupLandscapeWidgetGroups* groups = groupsPane(side))
        groups->openGroup(group, elements->placeholderRect(), kRevealMs, delay);
    elements->revealElement(element, kRevealMs, delay);
    // The wobble gets the same delay as the reveal, so the picture does not move before its side's
    // turn has come.
    if (BaseElementImage* picture = elements->findElementButton(element)) addWobble(picture, delay);
}

// --- selection -----------------------------------------------------------------------------------

void BaseGroupLandscapeGameWidget::addWobble(BaseElementImage* picture, double delayMs, const char* tag) {
    const ofRectangle& bounds = picture->getBounds();
    // The pivot is the middle of the picture: for bounds of 80 x 60 it is (40, 30).
    auto* wobble =
        new EffectorImageRotateSin(picture, 10.0f, 5.0f, ofPoint(bounds.width / 2, bounds.height / 2));
    wobble->setDelay(delayMs);
    // Without a tag the wobble counts as a selection, so the next clearSelection() stops it. This
    // also goes for the wobbles started by revealElement().
    effects.addTagged(wobble, tag != nullptr ? tag : kSelectionTag, true);
}

int BaseGroupLandscapeGameWidget::sideOf(const Widget* picture) const {
    for (int side : {0, 1})
        if (BaseGroupLandscapeWidgetElements* elements = elementsPane(side);
            elements != nullptr && isAncestor(elements, picture))
            return side;
    // Reached for a picture outside both element lists, such as one in a search list;
    // selectElement() then leaves selectedSide as it was.
    return -1;
}

void BaseGroupLandscapeGameWidget::selectElement(BaseElementImage* picture) {
    // Clearing posts a selection event without a picture, and the one at the end carries the new
    // choice, so listeners hear two events for one selection. selectablePicture() has the last
    // word on what gets selected; if it returns null the second event is empty too.
    clearSelection();
    BaseElementImage* chosen = picture != nullptr ? selectablePicture(picture) : nullptr;
    selectedElement = chosen;
    if (chosen != nullptr) {
        addWobble(chosen, 0.0);
        if (const int side = sideOf(chosen); side >= 0) selectedSide = side;
    }
    postEvent(event_names::kEventElementSelected, chosen);
}

void BaseGroupLandscapeGameWidget::clearSelection() {
    // The wobble has to stop before the rotation is reset, or it would tilt the picture again. The
    // event at the end is posted even if nothing was selected.
    effects.removeTagged(kSelectionTag);
    if (BaseElementImage* selected = selectedPicture()) {
        selected->setSelected(false);
        selected->setRotation(0.0f);
    }
    selectedElement = nullptr;
    postEvent(event_names::kEventElementSelected);
}

void BaseGroupLandscapeGameWidget::selectElementByName(BaseGroupLandscapeWidgetElements* elements,
                                                       const std::string& name) {
    if (elements == nullptr) return;
    // A name that the list does not show leaves the present selection alone.
    if (BaseElementImage* picture = elements->findElementButton(name)) selectElement(picture);
}

void BaseGroupLandscapeGameWidget::clearHover() {
    if (BaseElementImage* target = getHoverTarget()) target->setScale(1.0f);
    hoverTarget = nullptr;
}

// --- touches -------------------------------------------------------------------------------------

void BaseGroupLandscapeGameWidget::endDrag() {
    // A copy that sits in the drag layer is owned by it and goes with its removal; one that never
    // got there is deleted by hand. The pointer is cleared before the event, so a listener that
    // asks finds no drag, and the empty payload tells it that the drag is over. Without a copy no
    // event is posted.
    if (dragPicture != nullptr) {
        if (dragPicture->getParent() == &dragLayer)
            dragLayer.removeChild(dragPicture);
        else
            delete dragPicture;
        dragPicture = nullptr;
        postEvent(event_names::kEventElementDrag);
    }
    if (Widget* pressed = pressedElement.get()) pressed->setVisible(true);
    pressedElement = nullptr;
}

void BaseGroupLandscapeGameWidget::onElementDown(BaseElementImage* picture, const ofPoint& local) {
    // A new press ends whatever drag was still open, so there is never more than one copy in
    // flight.
    endDrag();
    // The player takes up an element: the hint's marks have done their work.
    clearHintMarks();
    // A ghost cannot be dragged, so no copy is made for it; onElementUp() offers it for sale when
    // the touch ends.
    if (picture == nullptr || isGhost(picture->getElement())) return;
    // Pressing the selected picture again only straightens it here. Whether this ends the
    // selection is decided in onElementUp().
    if (picture == selectedPicture())
        picture->setRotation(0.0f);
    else
        pressedWhileSelected(selectedPicture(), picture);
    for (const char* tag : {"wrong_1", "wrong_2"}) {
        if (Effector* shake = effects.findTagged(tag)) {
            // A shake from a failed attempt is run past its end, then removed: with a duration of
            // 500 the step is 1500. The picture is thus not caught in mid-shake when its position
            // is measured for the copy.
            double step = shake->getDuration() + 1000.0;
            shake->update(step);
            effects.removeTagged(tag);
        }
    }
    BaseElementImage* copy = createDragPicture(picture->getElement(), "drag");
    // Without a copy no drag begins, and the pressed picture has not been hidden yet.
    if (copy == nullptr) return;
    dragPicture = copy;
    copy->setOwned(true);
    const ofRectangle& bounds = picture->getBounds();
    dragStart = dragLayer.pointFromWidget(picture, ofPoint(bounds.x, bounds.y));
    copy->setPosition(dragStart);
    copy->setDelegate(this);
    // The copy is drawn larger, so its corner moves up and to the left by 15% of the size: for a
    // picture of 100 x 100 by 15 each way. dragStart keeps the shifted corner, and onElementDrag()
    // adds the finger's movement to it.
    dragStart.x -= 0.15f * bounds.width;
    dragStart.y -= 0.15f * bounds.height;
    copy->setRect({dragStart.x, dragStart.y, kDragScale * bounds.width, kDragScale * bounds.height});
    copy->setBounds({0, 0, kDragScale * bounds.width, kDragScale * bounds.height});
    copy->refresh();
    dragLayer.addChild(copy, 0, true);
    dragLayer.setVisible(true);
    touchStart = local;
    // The picture is hidden, not removed: update() ends the drag as soon as this reference is
    // empty.
    pressedElement = picture;
    picture->setVisible(false);
    playSound(screen_sounds::kElementClick);
    JEvent interaction(event_names::kEUserInteraction, "{}", this);
    EventDispatcher::instance()->dispatch(&interaction);
    // The payload is the flying copy, not the picture that was pressed.
    postEvent(event_names::kEventElementDown, copy);
}

void BaseGroupLandscapeGameWidget::onElementDrag(BaseElementImage*, const ofPoint& local) {
    if (dragPicture == nullptr) return;
    // Both points are in the coordinates of the pressed picture, which stays in place during the
    // drag, so their difference is the finger's movement.
    const ofPoint moved = local - touchStart;
    dragPicture->setPosition(dragStart + moved);
    if (std::sqrt(moved.x * moved.x + moved.y * moved.y) > std::numeric_limits<float>::epsilon())
        postEvent(event_names::kEventElementDrag, dragPicture);
    float share = 0.0f;
    BaseElementImage* target = nullptr;
    // The first element list with a hit wins, the left one being asked first. Search lists are
    // tried only if neither element list has a picture under the copy.
    for (int side : {0, 1}) {
        BaseGroupLandscapeWidgetElements* elements = elementsPane(side);
        if (target == nullptr && elements != nullptr && elements->isVisible())
            target = elements->findElementUnder(dragPicture, &share);
    }
    for (int side : {0, 1}) {
        if (target == nullptr)
            if (AlphabetWidget* list = shownSearchList(side))
                target = searchListPictureUnder(list, dragPicture, &share);
    }
    // The old target shrinks back when another picture is under the copy or the overlap has become
    // too small. A target that is still well covered is left alone.
    if (target != getHoverTarget() || share <= kHoverShare) clearHover();
    // A picture becomes the target only if the pair would be accepted, so onElementUp() can act on
    // the hover target without measuring the overlap again.
    if (share > kHoverShare && acceptsPair(target, dragPicture)) {
        hoverTarget = target;
        if (target != nullptr) target->setScale(kHoverScale);
    }
}

void BaseGroupLandscapeGameWidget::onElementUp(BaseElementImage* picture, const ofPoint& local) {
    // Posted first, while the copy still exists. The pressed picture and the target are read now
    // because the cleanup at the end clears both.
    postEvent(event_names::kEventElementUp, dragPicture);
    BaseElementImage* pressed = getPressedElement();
    BaseElementImage* target = getHoverTarget();
    // onElementDown() made no copy for a ghost, so releasing it leads straight to the offer,
    // before hover and tap are considered.
    if (picture != nullptr && isGhost(picture->getElement())) {
        offerGhostElement(picture->getElement());
    } else if (target != nullptr) {
        if (isGhost(target->getElement())) {
            offerGhostElement(target->getElement());
        } else {
            attemptReaction(target, pressed);
            clearSelection();
        }
    } else if (dragPicture != nullptr) {
        const ofPoint moved = local - touchStart;
        const float width = dragPicture->getBounds().width;
        // A release counts as a tap if the finger moved less than the copy's width; the squares
        // are compared to save the root. For a width of 100, a movement of (60, 70) gives 8500 <
        // 10000 and is a tap, while (80, 70) gives 11300 and just drops the copy.
        if (moved.x * moved.x + moved.y * moved.y < width * width && pressed != nullptr) {
            BaseElementImage* selected = selectedPicture();
            if (selected != nullptr) {
                // A second tap on the selected picture takes the selection back; a tap on another
                // one tries the two together, with the selected one as the target.
                if (selected == pressed) {
                    clearSelection();
                } else {
                    attemptReaction(selected, pressed);
                    clearSelection();
                }
            } else {
                // The pressed picture is hidden while its copy flies: shown, the lists can find it.
                const bool wasVisible = pressed->isVisible();
                pressed->setVisible(true);
                int listSide = -1;
                for (int side : {0, 1}) {
                    AlphabetWidget* list = shownSearchList(side);
                    if (listSide < 0 && list != nullptr &&
                        searchListPictureUnder(list, dragPicture, nullptr) != nullptr)
                        listSide = side;
                }
                pressed->setVisible(wasVisible);
                const Game::ElementInfo* element = pressed->getElement();
                // A picture tapped outside the search lists is selected on the spot. One found in
                // a search list first has its group opened on that side.
                if (listSide < 0) {
                    selectElement(pressed);
                } else if (element != nullptr) {
                    // The selection is queued, not made here, because the pane may still be
                    // switching to the game page; the request waits until the field is idle. The
                    // name is copied before the group is opened.
                    const std::string name = element->name;
                    openGroupInstantly(listSide, element->group);
                    queueSelect(name, listSide);
                } else {
                    ofLogString(OF_LOG_WARNING, "search list: a picture without an element record; skipped");
                }
            }
        }
    }
    // Runs whichever case was taken, so no release leaves a scaled target, a flying copy or a
    // hidden picture behind.
    clearHover();
    endDrag();
    dragLayer.setVisible(false);
}

AlphabetWidget* BaseGroupLandscapeGameWidget::shownSearchList(int side) const {
    PaneControllerWidget* controller = pane(side);
    // A search page that is not in front does not count, even if the controller still holds it.
    if (controller == nullptr || controller->getCurrentPaneName() != kSearchPage) return nullptr;
    Widget* page = controller->getWidget(kSearchPage);
    return page != nullptr ? dynamic_cast<AlphabetWidget*>(page->findChild("search", true)) : nullptr;
}

BaseElementImage* BaseGroupLandscapeGameWidget::searchListPictureUnder(AlphabetWidget* list, Widget* widget,
                                                                       float* share) {
    // Set before the early exit, so the caller gets 0 when there is nothing to search.
    if (share != nullptr) *share = 0.0f;
    if (list == nullptr || widget == nullptr) return nullptr;
    const ofRectangle over = rootRect(widget);
    BaseElementImage* best = nullptr;
    float bestArea = 0.0f;
    float bestShare = 0.0f;
    for (Widget* candidate : list->getElementImages()) {
        auto* picture = dynamic_cast<BaseElementImage*>(candidate);
        if (picture == nullptr || !picture->isVisible()) continue;
        const ofRectangle rect = rootRect(picture);
        const float area = overlapArea(over, rect);
        // The picture with the largest overlap wins, and on a tie the earlier one stays. The share
        // is measured against the picture itself: 40 x 100 covered of one sized 100 x 100 gives
        // 0.4. As bestArea starts at 0, a picture that is not touched is never chosen.
        if (area > bestArea) {
            best = picture;
            bestArea = area;
            const float whole = rect.width * rect.height;
            bestShare = whole > 0 ? area / whole : 0.0f;
        }
    }
    if (share != nullptr) *share = bestShare;
    return best;
}

// --- the reaction --------------------------------------------------------------------------------

uint32_t BaseGroupLandscapeGameWidget::ghostPrice(uint32_t basePrice, uint32_t unlocks) {
    // The factor is 1 for 0 or 1 unlocks, 2 for 2 or 3, 3 for 4 or 5, and 5 from 6 on. A base
    // price of 10 with 4 unlocks gives 30.
    const uint32_t factor = unlocks <= 1 ? 1 : unlocks <= 3 ? 2 : unlocks <= 5 ? 3 : 5;
    return basePrice * factor;
}

void BaseGroupLandscapeGameWidget::offerGhostElement(const Game::ElementInfo* element) {
    if (element == nullptr) {
        ofLogString(OF_LOG_WARNING, "ghost element offer: no element record; skipped");
        return;
    }
    const std::string shownName =
        gLocalization != nullptr ? gLocalization->getText(element->name) : element->name;
    const std::string message = gLocalization != nullptr
                                    ? gLocalization->getText("MESSAGEBOX_GHOST_ELEMENT_BUY")
                                    : std::string("MESSAGEBOX_GHOST_ELEMENT_BUY");
    // The translation is text, never a format: its one placeholder takes the name.
    const std::string text = formatTemplate(message, {shownName});
    uint32_t base = 0, unlocks = 0;
    if (Config* config = uiHost().getConfigStore()) {
        base = config->getUInt("price_ghost_elem");
        unlocks = config->getUInt("ghost_element_unlocks_count");
    }
    // The offer is stored before the box appears, because onDialogResult() takes name and price
    // from it. The price is fixed at this moment, so the amount charged is the one shown. The name
    // is the untranslated one.
    ghostOffer = {element->name, ghostPrice(base, unlocks)};
    if (JMessageBox* box = uiHost().showMessageBox(this, kGhostTag, text, "MESSAGEBOX_YES", "MESSAGEBOX_NO"))
        box->setPrice(std::to_string(ghostOffer.price));
}

void BaseGroupLandscapeGameWidget::onDialogResult(Dialog* dialog, DialogTag tag) {
    const auto* box = dynamic_cast<const JMessageBox*>(dialog);
    // The offer is taken and cleared before anything is checked, so it is used up by the first
    // dialog result, whatever that is. A repeated result finds an empty name and buys nothing.
    const GhostOffer offer = ghostOffer;
    ghostOffer = {};
    if (tag != kGhostTag || box == nullptr || box->getResult() != 1 || offer.element.empty()) return;
    if (GameFlow* flow = uiHost().getGameFlow()) flow->buyGhostElement(offer.element, offer.price);
}

// Does nothing at this level; attemptReaction() calls it for a pair that takesOverPair() claims.
void BaseGroupLandscapeGameWidget::handleTakenOverPair(BaseElementImage*, BaseElementImage*) {}

bool BaseGroupLandscapeGameWidget::attemptReaction(BaseElementImage* target, BaseElementImage* pressed) {
    if (target == nullptr || pressed == nullptr) {
        ofLogString(OF_LOG_WARNING, "reaction attempt without two pictures; skipped");
        return false;
    }
    // Asked before acceptsPair(), so a pair can be claimed even if it would be refused as a
    // reaction. In both cases the caller gets false, since true is kept for a reaction that was
    // made.
    if (takesOverPair(target, pressed)) {
        handleTakenOverPair(target, pressed);
        return false;
    }
    if (!acceptsPair(target, pressed)) return false;
    auto nameOf = [](const BaseElementImage* picture) {
        const Game::ElementInfo* element = picture->getElement();
        return element != nullptr ? element->name : picture->getElementName();
    };
    auto rectOf = [](const BaseElementImage* picture) {
        const ofRectangle& bounds = picture->getBounds();
        const ofPoint corner = toRoot(picture, ofPoint(0, 0));
        return ofRectangle{corner.x, corner.y, bounds.width, bounds.height};
    };
    // Held as references because a picture may disappear during the attempt; the failure callback
    // then gets null and skips its shake.
    const WidgetRef first(target);
    const WidgetRef second(pressed);
    ReactionAttempt attempt(this, "landscape");
    attempt.rewardNewGroups = true;
    // The callbacks below capture locals by reference, so they are valid only while this call is
    // running.
    attempt.playSound = [this](const std::string& name) { playSound(name); };
    attempt.beforeLookup = [&] { noteUnrefusedPair(target, pressed); };
    attempt.onFailure = [&] {
        // The amplitudes have opposite signs, so the two pictures shake against each other. The
        // tags come out as "wrong_1" and "wrong_2", the names onElementDown() looks for; a shake
        // left from an earlier failure is removed before the new one starts.
        const std::pair<const WidgetRef*, float> shakes[] = {{&first, 5.0f}, {&second, -5.0f}};
        int number = 1;
        for (const auto& [picture, amplitude] : shakes) {
            const std::string tag = "wrong_" + std::to_string(number++);
            effects.removeTagged(tag);
            if (Widget* shaken = picture->get())
                effects.addTagged(
                    new EffectorWidgetMoveSin(ofPoint(15, 0), ofPoint(amplitude, 0), ofPoint(4, 0), shaken),
                    tag, true);
        }
    };
    ReactionAttempt::Result result =
        attempt.run({nameOf(target), rectOf(target)}, {nameOf(pressed), rectOf(pressed)});
    if (result.outcome != ReactionAttempt::Outcome::kMade) return false;
    // If a layout change is running the flag stays set, and update() asks for the screen later.
    // Otherwise it is cleared before the change is requested, so update() does not ask a second
    // time.
    reactionWaiting = true;
    if (!uiHost().isLayoutChangeBusy()) {
        reactionWaiting = false;
        uiHost().changeLayout("Reaction", "");
    }
    return true;
}

void BaseGroupLandscapeGameWidget::attemptReactionByNames(const std::string& elementLeft,
                                                          const std::string& elementRight) {
    BaseGroupLandscapeWidgetElements* left = elementsPane(0);
    BaseGroupLandscapeWidgetElements* right = elementsPane(1);
    BaseElementImage* a = left != nullptr ? left->findElementButton(elementLeft) : nullptr;
    BaseElementImage* b = right != nullptr ? right->findElementButton(elementRight) : nullptr;
    // Leaving here keeps attemptedByNames false, so processRequest() does not run the callback and
    // takes the blocker down.
    if (a == nullptr || b == nullptr) {
        ofLogString(OF_LOG_WARNING, "reaction of " + elementLeft + " and " + elementRight +
                                        ": a picture is not shown; skipped");
        return;
    }
    attemptedByNames = true;
    madeByNames = attemptReaction(a, b);
}

// --- events --------------------------------------------------------------------------------------

bool BaseGroupLandscapeGameWidget::onEvent(Event* event) {
    // The event is declined while any effect is still running on the field.
    if (event == nullptr || event->name != event_names::kEOpenGroup || !effects.isFinished()) return false;
    const auto* texts = event->payloadAs<const std::vector<std::string>>();
    // The payload is the group's name followed by its side; everything but "left" means the right.
    if (texts == nullptr || texts->size() < 2) return false;
    openGroupStep((*texts)[1] == "left" ? 0 : 1, (*texts)[0], false);
    return true;
}

// --- the landscape field -------------------------------------------------------------------------

bool GroupLandscapeGameWidget::isAtHome() {
    for (const auto& [side, controller] : panes) {
        if (controller == nullptr) continue;
        const std::string page = controller->getCurrentPaneName();
        // A controller that has no page name yet counts as being at home. Beyond that, each pane
        // must show its game page and no element list may be visible.
        if (!page.empty() && page != "game") return false;
    }
    for (const auto& [side, parts] : paneParts)
        if (parts.elements != nullptr && parts.elements->isVisible()) return false;
    return true;
}

void GroupLandscapeGameWidget::openGroups(const std::string& groupLeft, const std::string& groupRight,
                                          bool instant) {
    // Works at once, without the queue; an empty name closes that side's group.
    openGroupNow(0, groupLeft, instant);
    openGroupNow(1, groupRight, instant);
}

bool GroupLandscapeGameWidget::openGroupStep(int side, const std::string& group, bool instant) {
    PaneControllerWidget* controller = pane(side);
    // Takes at most one step per call: turning the page, closing the old group or opening the new
    // one. It returns true only if nothing is left to do, so the caller has to come back after
    // each animation.
    if (controller != nullptr && controller->getCurrentPaneName() != "game") {
        showPanePage(side, "game", "crossfade2");
        return false;
    }
    BaseGroupLandscapeWidgetElements* elements = elementsPane(side);
    const std::string open =
        elements != nullptr && elements->isVisible() ? elements->groupName() : std::string();
    if (open == group) return true;
    // A side without an element list reports success, as false would hold up the queue for a group
    // that cannot be opened.
    if (elements == nullptr) return true;
    // If another group is open this call only closes it, and the new one is opened by a later
    // call. An empty name never gets to openGroupFromList() here, because with nothing open it has
    // already matched above.
    if (open.empty())
        openGroupFromList(groupsPane(side), group, instant);
    else
        closeGroup(elements, group, instant);
    return false;
}

void GroupLandscapeGameWidget::showReaction(const std::string& elementLeft, const std::string& groupLeft,
                                            const std::string& elementRight, const std::string& groupRight) {
    clearSelection();
    clearHintMarks();
    // Both reveals are started right away, each with its own delay, and the reaction is queued
    // behind them. It runs once the lists have stopped moving, when both pictures can be found by
    // name.
    revealElement(0, groupLeft, elementLeft);
    revealElement(1, groupRight, elementRight);
    queueRequest({false, false}, {}, true, {elementLeft, elementRight});
}

BaseElementImage* GroupLandscapeGameWidget::createDragPicture(const Game::ElementInfo* element,
                                                              const std::string& name) {
    // The new picture belongs to the caller: onElementDown() puts it into the drag layer, and
    // endDrag() disposes of it.
    return new ElementImage(element, name);
}
