/*
 * Runs the groups screen: a grid of group icons that gives way to one or two panes of elements
 * through timed transitions. refresh() drops what an earlier showing left in hand and takes
 * requests from the message board. update() moves the running transition on and, when it ends,
 * lets runPendingActions() carry out the next request. The pending names are the state these
 * share: they wait until the panes show what they need, and each finished transition gives them
 * another chance.
 */
#include "screens/groups/LayoutGroups.h"

#include <cmath>

#include "foundation/CSVParser.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/SimpleMessageQueue.h"
#include "foundation/StringUtils.h"
#include "game/Game.h"
#include "game/GameFlow.h"
#include "kit/ofUtils.h"
#include "screens/groups/GroupsScreenShared.h"
#include "screens/landscape/NewNotificationCount.h"
#include "sound/SoundManager.h"
#include "ui/UiHost.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/JImage.h"

LayoutGroups::LayoutGroups() = default;

LayoutGroups::~LayoutGroups() {
    if (hintBubble) hintBubble->removeFromParent();
}

// Null without a game flow or a current game; callers test for it.
Game* LayoutGroups::currentGame() const {
    GameFlow* flow = uiHost().getGameFlow();
    return flow != nullptr ? flow->currentGame() : nullptr;
}

void LayoutGroups::playSound(const std::string& name) {
    SoundManager* sounds = uiHost().getSoundManager();
    if (sounds != nullptr && sounds->soundOn) sounds->playSound(name);
}

void LayoutGroups::playVoice(const std::string& name) {
    SoundManager* sounds = uiHost().getSoundManager();
    if (sounds != nullptr && sounds->voiceOn) sounds->playVoice(name);
}

std::vector<std::string> LayoutGroups::collectGroups() const {
    std::vector<std::string> names;
    Game* game = currentGame();
    if (game == nullptr) return names;
    for (const auto& [name, group] : game->getOpenedGroups()) names.push_back(name);
    return names;
}

void LayoutGroups::refresh() {
    Layout::refresh();
    // The pictures come back with their names, halos and badges before the first frame is drawn.
    for (GroupPane* pane : {&leftPane, &rightPane})
        if (pane->hasGroup()) pane->refresh();
    for (IconMap* icons : {&groupIcons, &startIcons, &endIcons})
        for (auto& [name, icon] : *icons) icon->refresh();
    for (GroupPane* pane : {&startLeft, &startRight, &endLeft, &endRight}) pane->refresh();
    // A layout without a "field" child uses the screen's whole bounds instead.
    if (Widget* field = findChild("field", true))
        fieldRect = field->getRect();
    else
        fieldRect = getBounds();
    const auto* bkg = dynamic_cast<const JImage*>(findChild("bkg", true));
    const std::string background = bkg != nullptr ? bkg->getImageName() : std::string();
    if (Game* game = currentGame()) {
        // The reaction background is the same path with "reaction_" put before the file name:
        // "a/b.png" gives "a/reaction_b.png". Without a slash both properties get the same name.
        const size_t slash = background.rfind('/');
        game->setProperty("game_background", background);
        game->setProperty("reaction_game_background",
                          slash == std::string::npos
                              ? background
                              : background.substr(0, slash + 1) + "reaction_" + background.substr(slash + 1));
    }
    ensureGroupsDrawer();
    // Touch, drop, selection and shake state of an earlier showing is dropped here. The indices in
    // it may no longer fit the panes.
    heldPane = 0;
    hoveredGroup.clear();
    dropPane = 0;
    dropIndex = -1;
    clearSelection();
    shakes.clear();
    elapsed = 0;
    // The order of these two matters: takeInitialGroups() can set paneMode to kOffscreen, and
    // takeSelectElementMessage() chooses the pending groups by paneMode.
    takeInitialGroups();
    takeSelectElementMessage();
    // An offscreen screen enters on the next update(). Otherwise the end is set just ahead of
    // elapsed, which is 0 here, so that update() soon reaches its ending branch and runs the
    // requests taken above.
    if (paneMode == kOffscreen)
        enteringQueued = true;
    else
        transitionEnd = 1.0;
    if (GameFlow* flow = uiHost().getGameFlow()) flow->notifyEpisodeSwitched();
    // The flag keeps a second refresh() without an unload between from registering the listeners
    // twice.
    if (!subscribed) {
        EventDispatcher* bus = EventDispatcher::instance();
        bus->addListener("e_open_group", this);
        bus->addListener("e_next_episode", this);
        bus->addListener(event_names::kEventKillHintDialog, this);
        subscribed = true;
    }
    addActionNotification(this);
    announceGroupsScreen(this);
    postEvent("e_layout_groups_will_appear");
}

void LayoutGroups::unloadResources() {
    // A mark lasts while the player stays.
    clearHintMarks();
    pendingMark1.clear();
    pendingMark2.clear();
    // Off screen the screen answers no events.
    if (subscribed) {
        // Clearing the flag along with the listeners lets the next refresh() subscribe again.
        EventDispatcher::instance()->removeListenerFromAll(this);
        subscribed = false;
    }
    if (Widget* drawer = findChild("groupsdrawer", false)) removeChild(drawer);
    for (IconMap* icons : {&groupIcons, &startIcons, &endIcons})
        for (auto& [name, icon] : *icons) icon->unloadResources();
    for (GroupPane* pane : {&leftPane, &rightPane, &startLeft, &startRight, &endLeft, &endRight})
        pane->unloadResources();
    Layout::unloadResources();
}

void LayoutGroups::unloadOwnResources() {
    logBadge.reset(this);
    Layout::unloadOwnResources();
}

void LayoutGroups::postEvent(const char* name, ElementImage* payload) {
    // The event lives on the stack, so a listener must not keep a pointer to it after dispatch.
    Event event(name, this);
    event.setPayload(payload);
    EventDispatcher::instance()->dispatch(&event);
}

void LayoutGroups::takeInitialGroups() {
    // Each row holds a group name, x, y, width and height: "g,10,20,100,50" places g at (10, 20),
    // 100 wide and 50 high. Rectangles of an earlier message are cleared even when there is no new
    // one.
    const std::string text = uiHost().getMessageBoard().popMessage("GROUPS_INITIAL");
    initialGroupRects.clear();
    if (text.empty()) return;
    CSVParser csv;
    csv.parse(text);
    for (int row = 0; row < csv.getRowCount(); ++row) {
        if (csv.getFieldCount(row) < 5) {
            ofLogString(OF_LOG_WARNING, "GROUPS_INITIAL: skipped a row with " +
                                            std::to_string(csv.getFieldCount(row)) + " fields");
            continue;
        }
        ofRectangle r;
        // strtof yields 0 for text that is no number, so such a field doesn't reject the row. A
        // later row with the same name replaces the earlier one.
        r.x = std::strtof(csv.getField(row, 1).c_str(), nullptr);
        r.y = std::strtof(csv.getField(row, 2).c_str(), nullptr);
        r.width = std::strtof(csv.getField(row, 3).c_str(), nullptr);
        r.height = std::strtof(csv.getField(row, 4).c_str(), nullptr);
        initialGroupRects[csv.getField(row, 0)] = r;
    }
    // Any non-empty message leads to an entry from offscreen, even if its rows were all skipped.
    paneMode = kOffscreen;
}

void LayoutGroups::takeSelectElementMessage() {
    const std::string name = uiHost().getMessageBoard().popMessage("SELECT_ELEMENT");
    Game* game = currentGame();
    if (name.empty() || game == nullptr) return;
    // An element that isn't ready still gets its group opened below, but is offered as a ghost and
    // never queued as a click.
    const bool ready = game->isElementReady(name);
    if (!ready) offerGhostElement(name);
    const auto& available = game->getAvailableElements();
    const auto found = available.find(name);
    if (found == available.end() || found->second == nullptr) return;
    const std::string g = found->second->group;
    switch (paneMode) {
        case kOffscreen:
        case kGrid:
            // One group is enough here; from the grid, openPendingGroups() opens it as the first
            // group.
            pendingGroup1 = g;
            pendingGroup2.clear();
            break;
        case kLeftPane:
            // The group already open stays and the element's group joins it. With A on the left
            // and g being B, the pending pair is A and B, which openPendingGroups() meets by
            // opening B alone. If A is g itself, nothing needs to open.
            if (leftPane.group() != g) {
                pendingGroup1 = leftPane.group();
                pendingGroup2 = g;
            }
            break;
        case kRightPane:
            if (rightPane.group() != g) {
                pendingGroup1 = g;
                pendingGroup2 = rightPane.group();
            }
            break;
        case kTwoPanes:
            if (leftPane.group() != g && rightPane.group() != g) {
                // The pane opened last is kept and the other one gives way. With A left, B right
                // and lastOpenedPane 1, a request for C makes the pair A and C, so B is closed.
                if (lastOpenedPane == 1) {
                    pendingGroup1 = leftPane.group();
                    pendingGroup2 = g;
                } else {
                    pendingGroup1 = g;
                    pendingGroup2 = rightPane.group();
                }
            }
            break;
        default:
            break;
    }
    if (ready) pendingClick = name;
}

void LayoutGroups::update(double& dt) {
    if (GameFlow* flow = uiHost().getGameFlow()) {
        // The flow gets a copy, so a change it makes to the step can't reach the dt used below.
        double step = dt;
        flow->update(step);
    }
    if (showLogBadge) logBadge.show(this, LogBadge::imageFor(newNotificationCount().newNotificationCount()));
    Layout::update(dt);
    elapsed += dt;
    // Entry waits for the first update after refresh(). enterGroups() has to run before paneMode
    // is read from fromMode, which ends the kOffscreen state.
    if (enteringQueued) {
        enteringQueued = false;
        enterGroups();
        paneMode = fromMode;
    }
    switchToWaitingReaction();
    // Decided before animating: the last frame animates by 0, and then the transition is finished.
    // Pending actions come after finishTransition() because they go by the mode and panes it
    // leaves, and may start the next transition themselves.
    const bool ending = isTransitionRunning() && elapsed >= transitionEnd;
    animate(ending ? 0 : dt);
    if (ending) {
        postEvent("event_group_layout_changed");
        finishTransition();
        runPendingActions();
        updateToolbarButtons();
    }
    // A halo loaded after its pane was laid out.
    if (!isTransitionRunning()) {
        if (leftPane.hasGroup()) fitPaneHeader(leftPane, true);
        if (rightPane.hasGroup()) fitPaneHeader(rightPane, false);
    }
    // Swings between -5 and 5 degrees, one full swing per 1000 / 9, about 111, units of elapsed.
    // At 250 the sine is 1 and the angle 5. Negative angles are written as their positive equal,
    // so -5 becomes 355.
    float degrees = static_cast<float>(std::sin(elapsed / 1000.0 * 18.0 * M_PI) * 5.0);
    if (degrees < 0) degrees += 360.0f;
    auto wobble = [degrees](ElementImage& picture) {
        if (degrees != picture.getTransform().getRotation()) picture.setRotation(degrees);
    };
    if (ElementImage* selected =
            paneOf(selection.pane) ? paneOf(selection.pane)->elementImageAt(selection.index) : nullptr)
        wobble(*selected);
    // The pair a hint showed wobbles as a selected element does.
    for (const auto& [pane, name] : hintMarks) {
        // Looked up by name on each update, so the mark follows the element if its index changes;
        // an element not shown in its pane is passed over.
        if (ElementImage* marked = paneOf(pane)->elementImageByName(name)) {
            marked->setMarked(true);
            wobble(*marked);
        }
    }
    if (!shakes.empty()) {
        // All shakes run on one clock and differ only in phase. Offsets reach 3 either way, with
        // five swings in 500 units: at clock 25 and phase 0 the offset is 3. Past 500 they are all
        // dropped together.
        for (auto& [key, shake] : shakes)
            shake.offset = static_cast<float>(3.0 * std::sin(shakeClock / 500.0 * 10.0 * M_PI - shake.phase));
        shakeClock += dt;
        if (shakeClock > 500) shakes.clear();
    }
}

void LayoutGroups::runPendingActions() {
    // Leaving comes first: the panes are emptied, the "back" command is sent, and other requests
    // are left alone.
    if (paneMode == kOffscreen) {
        groupIcons.clear();
        leftPane.clear();
        rightPane.clear();
        CommandDispatcher::instance()->send(Command("layout", {"back"}, ""));
        return;
    }
    if (!pendingGroup1.empty() || !pendingGroup2.empty()) {
        // Takes one step at most. If that step starts a transition, its end leads back here for
        // the next, until both names are cleared.
        openPendingGroups();
        // Once the panes show both groups the reaction or click waiting for them follows at once.
        if (isTransitionRunning() || !pendingGroup1.empty() || !pendingGroup2.empty()) return;
    }
    markPendingPair();
    // The first element is sought on the left and, only if missing there, on the right, with the
    // second sought opposite. If the first is at 3 on the right and the second at 0 on the left,
    // the attempt is made with panes 2 and 1 and indices 3 and 0.
    if (!pendingReaction1.empty() && !pendingReaction2.empty() && paneMode == kTwoPanes) {
        int a = leftPane.indexOfElement(pendingReaction1);
        int b = rightPane.indexOfElement(pendingReaction2);
        int paneA = 1, paneB = 2;
        if (a < 0) {
            a = rightPane.indexOfElement(pendingReaction1);
            b = leftPane.indexOfElement(pendingReaction2);
            paneA = 2;
            paneB = 1;
        }
        // An element missing from its pane makes no attempt.
        if (a >= 0 && b >= 0)
            attemptReaction(paneA, paneB, a, b);
        else
            ofLogString(OF_LOG_WARNING, "pending reaction skipped: " + pendingReaction1 + " or " +
                                            pendingReaction2 + " not shown");
        // Cleared whether or not an attempt was made, so a missing element isn't tried again at
        // each transition's end.
        pendingReaction1.clear();
        pendingReaction2.clear();
    } else if (!pendingClick.empty()) {
        int pane = 1;
        int index = leftPane.indexOfElement(pendingClick);
        if (index < 0) {
            pane = 2;
            index = rightPane.indexOfElement(pendingClick);
        }
        // A click whose element is in neither pane stays pending for a later transition's end.
        if (index >= 0) {
            clickElement(pane, index);
            pendingClick.clear();
        }
    }
}

// Compares the panes with the wanted pair and makes one move towards it. With C alone on the left
// and A and B wanted, C is closed, A opens from the grid, B opens beside it, and the last call
// finds both and clears the names.
void LayoutGroups::openPendingGroups() {
    const std::string a = pendingGroup1;
    const std::string b = pendingGroup2;
    switch (paneMode) {
        case kGrid:
            openFirstGroup(a, true);
            break;
        case kLeftPane:
            if (leftPane.group() == a) {
                // With no second group wanted, the request is already met.
                if (!b.empty())
                    openSecondGroup(b, false);
                else
                    pendingGroup1.clear();
            } else if (!b.empty() && leftPane.group() == b) {
                // The second group already holds the left pane, so the first one opens beside it;
                // which side each takes doesn't matter.
                openSecondGroup(a, false);
            } else {
                closeOnlyGroup(true);
            }
            break;
        case kRightPane:
            if (rightPane.group() == a)
                openSecondGroup(b, true);
            else if (rightPane.group() == b)
                openSecondGroup(a, true);
            else
                closeOnlyGroup(false);
            break;
        case kTwoPanes:
            // Either arrangement of the pair counts as done. Otherwise one unwanted pane is closed
            // per call: the right one while the left is wanted, else the left.
            if (leftPane.group() == a) {
                if (rightPane.group() == b)
                    pendingGroup1.clear(), pendingGroup2.clear();
                else
                    closeOneOfTwo(false);
            } else if (leftPane.group() == b) {
                if (rightPane.group() == a)
                    pendingGroup1.clear(), pendingGroup2.clear();
                else
                    closeOneOfTwo(false);
            } else {
                closeOneOfTwo(true);
            }
            break;
        default:
            break;
    }
}

bool LayoutGroups::handleCommand(const std::string& cmd, const std::vector<std::string>& params) {
    if (cmd == "2groups") {
        // Closes whatever panes are open; on the grid or offscreen the command is reported as not
        // handled.
        if (paneMode == kLeftPane || paneMode == kRightPane)
            closeOnlyGroup(paneMode == kLeftPane);
        else if (paneMode == kTwoPanes)
            closeBothGroups();
        else
            return false;
        return true;
    }
    if (cmd == "back") {
        // Starts the leaving but still returns false, unlike the commands around it.
        leaveGroups();
        return false;
    }
    if (cmd == "location") {
        if (GameFlow* flow = uiHost().getGameFlow()) flow->showLocation();
        return true;
    }
    if (cmd == "show_hints") {
        toggleHintBubble();
        return true;
    }
    return Layout::handleCommand(cmd, params);
}

bool LayoutGroups::onEvent(Event* event) {
    const std::string_view name = event->name;
    if (name == "e_open_group") {
        const auto* texts = event->payloadAs<const std::vector<std::string>>();
        // The payload is the group name and then the side: "g", "left" opens g on the left. A
        // short payload or another side opens nothing, yet the event still counts as handled.
        if (texts != nullptr && texts->size() >= 2) {
            const std::string& side = (*texts)[1];
            if (side == "left" || side == "right") openFirstGroup((*texts)[0], side == "left");
        }
        return true;
    }
    // With this mode set, the next refresh() queues an entry rather than keeping the panes as they
    // were.
    if (name == "e_next_episode") paneMode = kOffscreen;
    if (name == event_names::kEventKillHintDialog && isHintBubbleShown()) hideHintBubble();
    return false;
}

void LayoutGroups::onBackKey() {
    // The key is ignored while panes move, so it can't act on a half-finished change.
    if (isTransitionRunning()) return;
    if (paneMode == kGrid) {
        // On the grid the key works as the pause button, after an open hint bubble is toggled
        // away. With panes open, or without such a button, the base class handles it.
        if (auto* pause = dynamic_cast<JButton*>(findChild("pause", true))) {
            if (isHintBubbleShown()) toggleHintBubble();
            pause->press();
            return;
        }
    }
    Layout::onBackKey();
}
