#include "screens/groups/LayoutGroups.h"

#include <algorithm>
#include <cmath>

#include "foundation/CSVParser.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/Config.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "foundation/Localization.h"
#include "foundation/Random.h"
#include "foundation/SimpleMessageQueue.h"
#include "foundation/StringUtils.h"
#include "game/Game.h"
#include "game/GameFlow.h"
#include "graphics/ScreenScaler.h"
#include "kit/ofUtils.h"
#include "screens/groups/GroupsScreenShared.h"
#include "screens/groups/ReactionAttempt.h"
#include "screens/landscape/NewNotificationCount.h"
#include "screens/widgets/ScreenPictures.h"
#include "sound/SoundManager.h"
#include "ui/UiHost.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/JImage.h"
#include "screens/ScreenNames.h"

namespace {

struct ScaleColumns {
    float scale;
    int columns;
};

ScaleColumns gridTable(size_t n) {
    if (n <= 4) return {0.7f, 1};
    if (n <= 8) return {0.6f, 2};
    if (n <= 15) return {0.6f, 3};
    if (n <= 19) return {0.6f, 4};
    return {0.5f, 4};
}

ScaleColumns sideTable(size_t n) {
    if (n <= 4) return {0.7f, 1};
    if (n <= 10) return {0.6f, 2};
    if (n <= 12) return {0.5f, 2};
    if (n <= 18) return {0.5f, 3};
    return {0.42f, 3};
}

float trunc(float v) {
    return std::trunc(v);
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// New icons for the groups, in columns of cells from x on; each column, the shorter last one too,
// centred on the field's height.
void placeIconColumns(LayoutGroups::IconMap& icons, const std::vector<std::string>& groups,
                      const ofPoint& cell, int columns, float x, const ofRectangle& field) {
    icons.clear();
    const size_t n = groups.size();
    const size_t m = (n + columns - 1) / columns;
    float top = trunc(field.y + (field.height - cell.y * m) * 0.5f);
    size_t r = 0;
    for (size_t i = 0; i < n; ++i) {
        if (r == m) {
            x += cell.x;
            r = 0;
            const size_t remaining = n - i;
            if (remaining < m) top = trunc(field.y + (field.height - remaining * cell.y) * 0.5f);
        }
        auto icon = std::make_unique<GroupImage>(groups[i]);
        icon->setRect({x, top + r * cell.y, cell.x, cell.y});
        icon->setShowHalo(true);
        icon->refresh();
        icons[groups[i]] = std::move(icon);
        ++r;
    }
}

ofRectangle lerpRect(const ofRectangle& a, const ofRectangle& b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.width, b.width, t), lerp(a.height, b.height, t)};
}

float scaleOf(const Widget& w) {
    return w.getTransform().getScale().x;
}

void interpolate(Widget& live, const Widget& from, const Widget& to, float t) {
    live.setRect(lerpRect(from.getRect(), to.getRect(), t));
    live.setScale(lerp(scaleOf(from), scaleOf(to), t));
    live.setAlpha(lerp(from.getAlpha(), to.getAlpha(), t));
}

std::string shownName(const std::string& name) {
    return gLocalization != nullptr ? gLocalization->getText(name) : name;
}

}  // namespace

void GroupsDrawer::drawSelf() {
    if (screen_ != nullptr) screen_->drawGroups();
}

LayoutGroups::LayoutGroups() = default;

LayoutGroups::~LayoutGroups() {
    if (hintBubble) hintBubble->removeFromParent();
}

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

ofRectangle LayoutGroups::screenRect() const {
    const ScreenScaler& scaler = ScreenScaler::instance();
    if (scaler.screenWidth == 0 || scaler.screenHeight == 0) return fieldRect;
    return scaler.screenToDesignRect(
        {0, 0, static_cast<float>(scaler.screenWidth), static_cast<float>(scaler.screenHeight)});
}

ofPoint LayoutGroups::groupCell(float scale) const {
    const ofPoint size = screenPictures().getGroupSize();
    return {trunc(trunc(size.x) * scale), trunc(trunc(size.y) * scale)};
}

void LayoutGroups::refresh() {
    Layout::refresh();
    // The pictures come back with their names, halos and badges before the first frame is drawn.
    for (GroupPane* pane : {&leftPane, &rightPane})
        if (pane->hasGroup()) pane->refresh();
    for (IconMap* icons : {&groupIcons, &startIcons, &endIcons})
        for (auto& [name, icon] : *icons) icon->refresh();
    for (GroupPane* pane : {&startLeft, &startRight, &endLeft, &endRight}) pane->refresh();
    if (Widget* field = findChild("field", true))
        fieldRect = field->getRect();
    else
        fieldRect = getBounds();
    const auto* bkg = dynamic_cast<const JImage*>(findChild("bkg", true));
    const std::string background = bkg != nullptr ? bkg->getImageName() : std::string();
    if (Game* game = currentGame()) {
        const size_t slash = background.rfind('/');
        game->setProperty("game_background", background);
        game->setProperty("reaction_game_background",
                          slash == std::string::npos
                              ? background
                              : background.substr(0, slash + 1) + "reaction_" + background.substr(slash + 1));
    }
    ensureGroupsDrawer();
    heldPane = 0;
    hoveredGroup.clear();
    dropPane = 0;
    dropIndex = -1;
    clearSelection();
    shakes.clear();
    elapsed = 0;
    takeInitialGroups();
    takeSelectElementMessage();
    if (paneMode == kOffscreen)
        enteringQueued = true;
    else
        transitionEnd = 1.0;
    if (GameFlow* flow = uiHost().getGameFlow()) flow->notifyEpisodeSwitched();
    if (!subscribed) {
        EventDispatcher* bus = EventDispatcher::instance();
        bus->addListener("e_open_group", this);
        bus->addListener("e_next_episode", this);
        bus->addListener(event_names::kEventKillHintDialog, this);
        subscribed = true;
    }
    announceGroupsScreen(this);
    postEvent("e_layout_groups_will_appear");
}

void LayoutGroups::unloadResources() {
    // Off screen the screen answers no events.
    if (subscribed) {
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

void LayoutGroups::postEvent(const char* name, void* payload) {
    Event event(name, this, payload);
    EventDispatcher::instance()->dispatch(&event);
}

void LayoutGroups::takeInitialGroups() {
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
        r.x = std::strtof(csv.getField(row, 1).c_str(), nullptr);
        r.y = std::strtof(csv.getField(row, 2).c_str(), nullptr);
        r.width = std::strtof(csv.getField(row, 3).c_str(), nullptr);
        r.height = std::strtof(csv.getField(row, 4).c_str(), nullptr);
        initialGroupRects[csv.getField(row, 0)] = r;
    }
    paneMode = kOffscreen;
}

void LayoutGroups::takeSelectElementMessage() {
    const std::string name = uiHost().getMessageBoard().popMessage("SELECT_ELEMENT");
    Game* game = currentGame();
    if (name.empty() || game == nullptr) return;
    const bool ready = game->isElementReady(name);
    if (!ready) offerGhostElement(name);
    const auto& available = game->getAvailableElements();
    const auto found = available.find(name);
    if (found == available.end() || found->second == nullptr) return;
    const std::string g = found->second->group;
    switch (paneMode) {
        case kOffscreen:
        case kGrid:
            pendingGroup1 = g;
            pendingGroup2.clear();
            break;
        case kLeftPane:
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
        double step = dt;
        flow->update(step);
    }
    if (showLogBadge) logBadge.show(this, LogBadge::imageFor(newNotificationCount().newNotificationCount()));
    Layout::update(dt);
    elapsed += dt;
    if (enteringQueued) {
        enteringQueued = false;
        enterGroups();
        paneMode = fromMode;
    }
    switchToWaitingReaction();
    const bool ending = isTransitionRunning() && elapsed >= transitionEnd;
    animate(ending ? 0 : dt);
    if (ending) {
        postEvent("event_group_layout_changed");
        finishTransition();
        runPendingActions();
        updateToolbarButtons();
    }
    if (ElementImage* selected =
            paneOf(selection.pane) ? paneOf(selection.pane)->elementImageAt(selection.index) : nullptr) {
        float degrees = static_cast<float>(std::sin(elapsed / 1000.0 * 18.0 * M_PI) * 5.0);
        if (degrees < 0) degrees += 360.0f;
        if (degrees != selected->getTransform().getRotation()) selected->setRotation(degrees);
    }
    if (!shakes.empty()) {
        for (auto& [key, shake] : shakes)
            shake.offset = static_cast<float>(3.0 * std::sin(shakeClock / 500.0 * 10.0 * M_PI - shake.phase));
        shakeClock += dt;
        if (shakeClock > 500) shakes.clear();
    }
}

void LayoutGroups::runPendingActions() {
    if (paneMode == kOffscreen) {
        groupIcons.clear();
        leftPane.clear();
        rightPane.clear();
        CommandDispatcher::instance()->send(Command("layout", {"back"}, ""));
        return;
    }
    if (!pendingGroup1.empty() || !pendingGroup2.empty()) {
        openPendingGroups();
        // Once the panes show both groups the reaction or click waiting for them follows at once.
        if (isTransitionRunning() || !pendingGroup1.empty() || !pendingGroup2.empty()) return;
    }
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
        pendingReaction1.clear();
        pendingReaction2.clear();
    } else if (!pendingClick.empty()) {
        int pane = 1;
        int index = leftPane.indexOfElement(pendingClick);
        if (index < 0) {
            pane = 2;
            index = rightPane.indexOfElement(pendingClick);
        }
        if (index >= 0) {
            clickElement(pane, index);
            pendingClick.clear();
        }
    }
}

void LayoutGroups::openPendingGroups() {
    const std::string a = pendingGroup1;
    const std::string b = pendingGroup2;
    switch (paneMode) {
        case kGrid:
            openFirstGroup(a, true);
            break;
        case kLeftPane:
            if (leftPane.group() == a) {
                if (!b.empty())
                    openSecondGroup(b, false);
                else
                    pendingGroup1.clear();
            } else if (!b.empty() && leftPane.group() == b) {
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
        if (paneMode == kLeftPane || paneMode == kRightPane)
            closeOnlyGroup(paneMode == kLeftPane);
        else if (paneMode == kTwoPanes)
            closeBothGroups();
        else
            return false;
        return true;
    }
    if (cmd == "back") {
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
        const auto* texts = static_cast<const std::vector<std::string>*>(event->userData);
        if (texts != nullptr && texts->size() >= 2) {
            const std::string& side = (*texts)[1];
            if (side == "left" || side == "right") openFirstGroup((*texts)[0], side == "left");
        }
        return true;
    }
    if (name == "e_next_episode") paneMode = kOffscreen;
    if (name == event_names::kEventKillHintDialog && isHintBubbleShown()) hideHintBubble();
    return false;
}

void LayoutGroups::onBackKey() {
    if (isTransitionRunning()) return;
    if (paneMode == kGrid) {
        if (auto* pause = dynamic_cast<JButton*>(findChild("pause", true))) {
            if (isHintBubbleShown()) toggleHintBubble();
            pause->press();
            return;
        }
    }
    Layout::onBackKey();
}

// --- arrangements ------------------------------------------------------------------------------

void LayoutGroups::copyIcons(const IconMap& from, IconMap& to) {
    to.clear();
    for (const auto& [name, icon] : from) {
        auto copy = std::make_unique<GroupImage>(name);
        copy->copyFrom(icon.get());
        copy->setScale(scaleOf(*icon));
        double zero = 0;
        copy->update(zero);
        to[name] = std::move(copy);
    }
}

void LayoutGroups::showInPane(GroupPane& pane, const std::string& group) {
    pane.header.setGroup(group);
    pane.header.setShowHalo(true);
}

void LayoutGroups::layoutGroupsGrid(IconMap& icons, GroupPane& paneA, GroupPane& paneB) {
    const std::vector<std::string> groups = collectGroups();
    if (currentGame() == nullptr) return;
    const ScaleColumns sc = gridTable(groups.size());
    const ofPoint cell = groupCell(sc.scale);
    placeIconColumns(icons, groups, cell, sc.columns,
                     trunc(fieldRect.x + (fieldRect.width - cell.x * sc.columns) * 0.5f), fieldRect);
    paneA.clear();
    paneB.clear();
    updateToolbarButtons();
}

void LayoutGroups::layoutGroupsOffscreen(IconMap& icons, GroupPane& paneA, GroupPane& paneB) {
    layoutGroupsGrid(icons, paneA, paneB);
    const std::vector<std::string> groups = collectGroups();
    const size_t n = groups.size();
    if (n == 0) return;
    const ScaleColumns sc = gridTable(n);
    const ofPoint cell = groupCell(sc.scale);
    const size_t m = (n + sc.columns - 1) / sc.columns;
    const ofRectangle screen = screenRect();
    const size_t jump = (n + 1) / 2;
    float x = trunc(screen.x - cell.x * std::ceil(sc.columns / 2.0f));
    size_t r = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i == jump) {
            x = trunc(screen.x + screen.width);
            r = 0;
        } else if (r == m) {
            x += cell.x;
            r = 0;
        }
        GroupImage& icon = *icons[groups[i]];
        ofRectangle rect = icon.getRect();
        rect.x = x;
        const auto initial = initialGroupRects.find(groups[i]);
        if (initial != initialGroupRects.end()) {
            rect = initial->second;
            initialGroupRects.erase(initial);
        }
        icon.setRect(rect);
        ++r;
    }
}

void LayoutGroups::layoutGroupsAside(IconMap& icons, bool groupsLeft) {
    const std::vector<std::string> groups = collectGroups();
    if (currentGame() == nullptr) return;
    const ScaleColumns sc = sideTable(groups.size());
    const ofPoint cell = groupCell(sc.scale);
    placeIconColumns(icons, groups, cell, sc.columns,
                     groupsLeft ? fieldRect.x : trunc(fieldRect.x + fieldRect.width - cell.x * sc.columns),
                     fieldRect);
}

void LayoutGroups::layoutGroupsFolded(bool groupsLeft, IconMap& icons, const std::string& name,
                                      const GroupPane& pane) {
    layoutGroupsAside(icons, groupsLeft);
    for (auto& [group, icon] : icons) {
        if (group == name)
            icon->setAlpha(0);
        else
            icon->setRect(pane.header.getRect());
    }
}

void LayoutGroups::layoutPaneElements(GroupPane& pane, bool left, float alpha, float scale) {
    pane.clearElements();
    const ofPoint size = screenPictures().getElementSize();
    const float eW = trunc(size.x);
    const float eH = trunc(size.y);
    Game* game = currentGame();
    if (game == nullptr) return;
    std::vector<Game::ElementInfo*> members;
    game->getGroupElements(pane.group(), false, members);
    members.erase(std::remove_if(members.begin(), members.end(),
                                 [](const Game::ElementInfo* e) { return e == nullptr || !e->isOpened(); }),
                  members.end());
    if (members.empty()) return;
    std::stable_sort(members.begin(), members.end(),
                     [](const Game::ElementInfo* a, const Game::ElementInfo* b) {
                         return Alphabet::less(shownName(a->name), shownName(b->name));
                     });
    const float clamped = std::clamp(alpha, 0.0f, 1.0f);
    for (Game::ElementInfo* element : members) {
        auto image = std::make_unique<ElementImage>(element);
        image->setRect({0, 0, eW, eH});
        image->setAlpha(clamped);
        image->setScale(scale);
        image->refresh();
        pane.elements.push_back({element->name, std::move(image)});
    }
    const size_t c = pane.elements.size();
    const float colH = trunc(eH * static_cast<float>(std::min<size_t>(c, 6)));
    const float top = trunc(fieldRect.y + (fieldRect.height - colH) * 0.5f);
    const float edge = left ? fieldRect.x : fieldRect.x + fieldRect.width;
    const float headerY = top + static_cast<float>(static_cast<int>(colH - 2 * eH) / 2);
    pane.header.setRect({trunc(edge - eW), headerY, 2 * eW, 2 * eH});
    pane.header.setScale(1.0f);
    pane.header.setAlpha(clamped);
    pane.header.setRotation(0);
    const float innerX = left ? trunc(fieldRect.x) + eW : trunc(fieldRect.x + fieldRect.width - eW) - eW;
    const float edgeX = left ? trunc(fieldRect.x) : trunc(fieldRect.x + fieldRect.width - eW);
    static const int kEdgeRows[] = {0, 1, 4, 5};
    for (size_t i = 0; i < c; ++i) {
        ElementImage& image = *pane.elements[i].image;
        if (i < 6)
            image.setPositionXY(innerX, top + static_cast<float>(i) * eH);
        else if (i < 10)
            image.setPositionXY(edgeX, top + static_cast<float>(kEdgeRows[i - 6]) * eH);
        else
            image.setPositionXY(edgeX, 0);
    }
}

void LayoutGroups::layoutPaneHidden(GroupPane& pane, bool left) {
    layoutPaneElements(pane, left, 0, 0);
    ofRectangle r = pane.header.getRect();
    r.x += left ? -r.width : r.width;
    pane.header.setRect(r);
}

void LayoutGroups::layoutOnePaneState(IconMap& icons, bool left, GroupPane& otherPane, GroupPane& pane) {
    layoutGroupsAside(icons, !left);
    layoutPaneElements(pane, left, 1, 1.0f);
    otherPane.clear();
    updateToolbarButtons();
}

void LayoutGroups::beginTransition(int from, int to) {
    transitionStart = elapsed;
    transitionEnd = elapsed + kTransitionMs;
    lastOpenedPane = 0;
    copyIcons(groupIcons, startIcons);
    startLeft = leftPane;
    startRight = rightPane;
    endLeft = leftPane;
    endRight = rightPane;
    fromMode = from;
    toMode = to;
}

void LayoutGroups::showStartState() {
    copyIcons(startIcons, groupIcons);
    leftPane = startLeft;
    rightPane = startRight;
}

void LayoutGroups::enterGroups() {
    beginTransition(kOffscreen, kGrid);
    layoutGroupsOffscreen(startIcons, startLeft, startRight);
    layoutGroupsGrid(endIcons, endLeft, endRight);
    showStartState();
}

void LayoutGroups::openFirstGroup(const std::string& group, bool left) {
    beginTransition(kGrid, left ? kLeftPane : kRightPane);
    layoutGroupsGrid(startIcons, startLeft, startRight);
    showInPane(startPane(left), group);
    layoutPaneHidden(startPane(left), left);
    showInPane(endPane(left), group);
    layoutOnePaneState(endIcons, left, endPane(!left), endPane(left));
    showStartState();
}

void LayoutGroups::openSecondGroup(const std::string& group, bool left) {
    beginTransition(left ? kRightPane : kLeftPane, kTwoPanes);
    lastOpenedPane = left ? 1 : 2;
    layoutOnePaneState(startIcons, !left, startPane(left), startPane(!left));
    showInPane(startPane(left), group);
    layoutPaneHidden(startPane(left), left);
    layoutPaneElements(endPane(!left), !left, 1, 1.0f);
    showInPane(endPane(left), group);
    layoutPaneElements(endPane(left), left, 1, 1.0f);
    endPane(left).header.setAlpha(0);
    layoutGroupsFolded(left, endIcons, group, endPane(left));
    showStartState();
}

void LayoutGroups::closeOneOfTwo(bool left) {
    clearSelectionIn(left ? 1 : 2);
    beginTransition(kTwoPanes, left ? kRightPane : kLeftPane);
    const std::string closing = (left ? leftPane : rightPane).group();
    layoutPaneElements(startLeft, true, 1, 1.0f);
    layoutPaneElements(startRight, false, 1, 1.0f);
    layoutGroupsFolded(left, startIcons, closing, startPane(left));
    startPane(left).header.setAlpha(0);
    layoutOnePaneState(endIcons, !left, endPane(left), endPane(!left));
    showInPane(endPane(left), closing);
    layoutPaneHidden(endPane(left), left);
    showStartState();
}

void LayoutGroups::closeOnlyGroup(bool left) {
    clearSelectionIn(left ? 1 : 2);
    beginTransition(left ? kLeftPane : kRightPane, kGrid);
    const std::string closing = (left ? leftPane : rightPane).group();
    layoutOnePaneState(startIcons, left, startPane(!left), startPane(left));
    layoutGroupsGrid(endIcons, endLeft, endRight);
    showInPane(endPane(left), closing);
    layoutPaneHidden(endPane(left), left);
    showStartState();
}

void LayoutGroups::closeBothGroups() {
    clearSelectionIn(1);
    clearSelectionIn(2);
    beginTransition(kTwoPanes, kGrid);
    const std::string left = leftPane.group();
    const std::string right = rightPane.group();
    layoutPaneElements(startLeft, true, 1, 1.0f);
    layoutPaneElements(startRight, false, 1, 1.0f);
    layoutGroupsFolded(true, startIcons, left, startLeft);
    layoutGroupsGrid(endIcons, endLeft, endRight);
    showInPane(endLeft, left);
    layoutPaneHidden(endLeft, true);
    showInPane(endRight, right);
    layoutPaneHidden(endRight, false);
    showStartState();
}

void LayoutGroups::leaveGroups() {
    beginTransition(kGrid, kOffscreen);
    layoutGroupsGrid(startIcons, startLeft, startRight);
    layoutGroupsOffscreen(endIcons, endLeft, endRight);
}

void LayoutGroups::finishTransition() {
    copyIcons(endIcons, groupIcons);
    leftPane = endLeft;
    rightPane = endRight;
    paneMode = toMode;
    transitionEnd = 0;
    if (paneMode != kLeftPane && paneMode != kTwoPanes) leftPane.clear();
    if (paneMode != kRightPane && paneMode != kTwoPanes) rightPane.clear();
    if (paneMode == kTwoPanes) {
        groupIcons.clear();
        leftPane.header.setAlpha(1.0f);
        rightPane.header.setAlpha(1.0f);
    }
}

void LayoutGroups::animate(double dt) {
    const bool running = isTransitionRunning();
    const float t = running ? static_cast<float>(std::clamp(
                                  (elapsed - transitionStart) / (transitionEnd - transitionStart), 0.0, 1.0))
                            : 0.0f;
    for (auto& [name, icon] : groupIcons) {
        double step = dt;
        icon->update(step);
        if (running) {
            const auto from = startIcons.find(name);
            const auto to = endIcons.find(name);
            if (from != startIcons.end() && to != endIcons.end())
                interpolate(*icon, *from->second, *to->second, t);
        } else {
            const float s = scaleOf(*icon) + (name == hoveredGroup ? 0.05f : -0.05f);
            icon->setScale(std::clamp(s, 1.0f, 1.2f));
        }
    }
    const GroupPane* starts[] = {&startLeft, &startRight};
    const GroupPane* ends[] = {&endLeft, &endRight};
    GroupPane* lives[] = {&leftPane, &rightPane};
    for (int side = 0; side < 2; ++side) {
        GroupPane& live = *lives[side];
        double step = dt;
        live.header.update(step);
        for (auto& entry : live.elements) {
            double s = dt;
            entry.image->update(s);
        }
        if (!running || !live.hasGroup()) continue;
        interpolate(live.header, starts[side]->header, ends[side]->header, t);
        const size_t count =
            std::min({live.elements.size(), starts[side]->elements.size(), ends[side]->elements.size()});
        for (size_t i = 0; i < count; ++i)
            interpolate(*live.elements[i].image, *starts[side]->elements[i].image,
                        *ends[side]->elements[i].image, t);
    }
}

void LayoutGroups::openGroup(const std::string& name, bool left) {
    JEvent interaction(event_names::kEUserInteraction, "{}", this);
    EventDispatcher::instance()->dispatch(&interaction);
    if (Game* game = currentGame()) game->eraseNew(name);
    switch (paneMode) {
        case kGrid:
            openFirstGroup(name, left);
            break;
        case kLeftPane:
        case kRightPane:
            openSecondGroup(name, paneMode == kRightPane);
            break;
        default:
            break;
    }
    playSound(screen_sounds::kGroupOpen);
}

void LayoutGroups::closeGroupPane1() {
    JEvent interaction(event_names::kEUserInteraction, "{}", this);
    EventDispatcher::instance()->dispatch(&interaction);
    if (paneMode == kLeftPane)
        closeOnlyGroup(true);
    else if (paneMode == kTwoPanes)
        closeOneOfTwo(true);
    playSound(screen_sounds::kGroupClose);
}

void LayoutGroups::closeGroupPane2() {
    JEvent interaction(event_names::kEUserInteraction, "{}", this);
    EventDispatcher::instance()->dispatch(&interaction);
    if (paneMode == kRightPane)
        closeOnlyGroup(false);
    else if (paneMode == kTwoPanes)
        closeOneOfTwo(false);
    playSound(screen_sounds::kGroupClose);
}

// --- hit tests -----------------------------------------------------------------------------------

LayoutGroups::ElementHit LayoutGroups::hitElement(const ofPoint& p) const {
    int index = leftPane.elementIndexAt(p);
    if (index >= 0) return {1, index, true};
    index = rightPane.elementIndexAt(p);
    if (index >= 0) return {2, index, true};
    return {};
}

std::string LayoutGroups::groupNameAt(const ofPoint& p, bool* leftHalf) const {
    for (const auto& [name, icon] : groupIcons) {
        const ofRectangle& r = icon->getRect();
        if (p.x > r.x && p.y > r.y && p.x < r.x + r.width && p.y < r.y + r.height) {
            if (leftHalf != nullptr) *leftHalf = p.x - fieldRect.x < fieldRect.width * 0.5f;
            return name;
        }
    }
    return {};
}

// --- drawing -------------------------------------------------------------------------------------

void LayoutGroups::ensureGroupsDrawer() {
    if (findChild("groupsdrawer", true) != nullptr) return;
    auto* drawer = new GroupsDrawer(this);
    drawer->setOwned(true);
    Widget* game = findChild("game", true);
    (game != nullptr ? game : this)->addChild(drawer, 100, true);
    Widget* field = findChild("field", false);
    if (field == nullptr) return;
    const ofRectangle source =
        field->getClipMode() == ClipMode::Rect ? field->getClipRect() : field->getBounds();
    const ofPoint origin = drawer->pointFromWidget(field, {source.x, source.y});
    const ofRectangle clip{origin.x, origin.y, source.width, source.height};
    drawer->setClip(field->getClipMode(), clip);
    if (field->getClipMode() == ClipMode::Bounds) drawer->setRect(clip);
}

void LayoutGroups::drawPane(GroupPane& pane, int side) {
    if (!pane.hasGroup()) return;
    pane.header.draw();
    for (size_t i = 0; i < pane.elements.size(); ++i) {
        ElementImage& image = *pane.elements[i].image;
        const float alpha = image.getAlpha();
        const float scale = scaleOf(image);
        const ofPoint position = image.getPosition();
        const int index = static_cast<int>(i);
        if (heldPane == side && heldIndex == index && dragCopy) {
            const ofRectangle& a = image.getRect();
            const ofRectangle& b = dragCopy->getRect();
            const float dx = (a.x + a.width / 2) - (b.x + b.width / 2);
            const float dy = (a.y + a.height / 2) - (b.y + b.height / 2);
            const float area = a.width * a.height;
            if (area > 0) image.setAlpha(std::min(dx * dx + dy * dy, area) / area);
        } else if (dropPane == side && dropIndex == index) {
            image.setScale(1.2f);
        } else {
            const auto shake = shakes.find({side, index});
            if (shake != shakes.end()) image.setPositionXY(position.x + shake->second.offset, position.y);
        }
        image.draw();
        image.setAlpha(alpha);
        image.setScale(scale);
        image.setPosition(position);
    }
}

void LayoutGroups::drawGroups() {
    drawPane(leftPane, 1);
    drawPane(rightPane, 2);
    for (auto& [name, icon] : groupIcons) icon->draw();
    if (dragCopy && heldPane != 0) dragCopy->draw();
}

void LayoutGroups::updateToolbarButtons() {
    if (Widget* pause = findChild("pause", true)) pause->setVisible(paneMode == kGrid);
    if (Widget* back = findChild("back", true)) back->setVisible(paneMode != kGrid);
}

// --- selection and touches -----------------------------------------------------------------------

GroupPane* LayoutGroups::paneOf(int pane) {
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
    selection.name = p != nullptr ? p->elementNameAt(index) : std::string();
    if (p != nullptr) {
        if (ElementImage* image = p->elementImageAt(index)) image->setRotation(0);
    }
}

void LayoutGroups::clearSelection() {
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
    return selection.pane != 0 && selection.name == name;
}

std::map<std::pair<int, int>, float> LayoutGroups::shakeOffsets() const {
    std::map<std::pair<int, int>, float> out;
    for (const auto& [key, shake] : shakes) out[key] = shake.offset;
    return out;
}

bool LayoutGroups::touchDown(const ofPoint& p) {
    if (isTransitionRunning()) return false;
    if (Layout::touchDown(p)) return true;
    if (isInHintBubble(p)) return false;
    if (heldPane != 0) return false;
    const ElementHit hit = hitElement(p);
    // A press on an icon alone is not taken; its release opens the group all the same.
    if (!hit.found) return false;
    const std::string name = paneOf(hit.pane)->elementNameAt(hit.index);
    if (!isReady(name)) {
        offerGhostElement(name);
        return false;
    }
    if (isGroupIconAt(p)) return true;
    if (!beginElementDrag(p)) return false;
    if (dragCopy) postEvent("event_element_down", dragCopy.get());
    return true;
}

bool LayoutGroups::beginElementDrag(const ofPoint& p) {
    const ElementHit hit = hitElement(p);
    if (!hit.found) return false;
    heldPane = hit.pane;
    heldIndex = hit.index;
    const ElementImage* picture = paneOf(hit.pane)->elementImageAt(hit.index);
    dragCopy = picture->getElement() != nullptr ? std::make_unique<ElementImage>(picture->getElement())
                                                : std::make_unique<ElementImage>(picture->getElementName());
    dragCopy->setRect(picture->getRect());
    dragCopy->setAlpha(picture->getAlpha());
    dragCopy->setRotation(0);
    dragCopy->setScale(1.2f);
    dragCopy->refresh();
    const ofPoint position = picture->getPosition();
    grabOffset = {p.x - position.x, p.y - position.y};
    JEvent interaction(event_names::kEUserInteraction, "{}", this);
    EventDispatcher::instance()->dispatch(&interaction);
    return true;
}

void LayoutGroups::touchMoved(const ofPoint& p) {
    if (isTransitionRunning()) return;
    Layout::touchMoved(p);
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
    const ElementHit hit = hitElement({r.x + r.width / 2, r.y + r.height / 2});
    dropPane = hit.found ? hit.pane : 0;
    dropIndex = hit.found ? hit.index : -1;
    postEvent("event_element_drag", dragCopy.get());
}

void LayoutGroups::touchUp(const ofPoint& p) {
    hoveredGroup.clear();
    if (isTransitionRunning()) return;
    const bool bubbleShown = isHintBubbleShown();
    Layout::touchUp(p);
    if (bubbleShown) {
        const bool inside = isInHintBubble(p);
        if (isHintBubbleShown()) hideHintBubble();
        if (inside) return;
    }
    if (wasReleasedToChild()) return;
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
            if (selection.pane != 0 && (selection.pane != hit.pane || selection.index != hit.index)) {
                attemptReaction(hit.pane, selection.pane, hit.index, selection.index);
                clearSelection();
            } else if (isReady(name)) {
                clickElement(hit.pane, hit.index);
            } else {
                offerGhostElement(name);
            }
        } else {
            if (isReady(name))
                attemptReaction(hit.pane, heldPane, hit.index, heldIndex);
            else
                offerGhostElement(name);
            clearSelection();
        }
    }
    if (dragCopy) postEvent("event_element_up", dragCopy.get());
    heldPane = 0;
    dropPane = 0;
    dropIndex = -1;
}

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

std::string LayoutGroups::fillPlaceholder(const std::string& text, const std::string& value) {
    const size_t slot = text.find("%s");
    if (slot == std::string::npos) return text;
    return text.substr(0, slot) + value + text.substr(slot + 2);
}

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
    ghostOffer = {name, ghostPrice(base, unlocks)};
    if (JMessageBox* box = uiHost().showMessageBox(this, 1, text, screen_texts::kYes, screen_texts::kNo))
        box->setPrice(std::to_string(ghostOffer.price));
}

void LayoutGroups::onDialogResult(Dialog* dialog, DialogTag tag) {
    const auto* box = dynamic_cast<const JMessageBox*>(dialog);
    if (tag != 1 || box == nullptr || box->getResult() != 1 || ghostOffer.element.empty()) return;
    if (GameFlow* flow = uiHost().getGameFlow()) flow->buyGhostElement(ghostOffer.element, ghostOffer.price);
    ghostOffer = {};
}

// --- the reaction --------------------------------------------------------------------------------

void LayoutGroups::attemptReaction(int paneA, int paneB, int indexA, int indexB) {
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
    attempt.onFailure = [&] { shakePair(paneA, paneB, indexA, indexB); };
    ReactionAttempt::Result result = attempt.run(pick(a, indexA), pick(b, indexB));
    if (result.outcome != ReactionAttempt::Outcome::kMade) return;
    reactionWaiting = true;
    switchToWaitingReaction();
}

void LayoutGroups::switchToWaitingReaction() {
    if (!reactionWaiting || uiHost().isLayoutChangeBusy()) return;
    reactionWaiting = false;
    uiHost().changeLayout("Reaction", "");
}

void LayoutGroups::shakePair(int paneA, int paneB, int indexA, int indexB) {
    const std::pair<int, int> sides[] = {{paneA, indexA}, {paneB, indexB}};
    for (const auto& [pane, index] : sides) {
        if (paneOf(pane)->elementImageAt(index) == nullptr) continue;
        const float r = static_cast<float>(zentriRand() % 32768);
        shakes[{pane, index}] = {0.0f, static_cast<float>(2.0 * M_PI * r / 32768.0)};
    }
    shakeClock = 0;
}

// --- hints ---------------------------------------------------------------------------------------

void LayoutGroups::toggleHintBubble() {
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
        ofPoint position(target.x - anchor->getRect().x, target.y - anchor->getRect().y);
        const float designWidth = static_cast<float>(ScreenScaler::instance().designWidth);
        bool moveTail = false;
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

void LayoutGroups::hideHintBubble() {
    hintBubble->removeFromParent();
    hintBubble->unloadResources();
}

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
    if (hints->count() == 0) {
        uiHost().changeLayout("Shop", "");
        return;
    }
    GameFlow* flow = uiHost().getGameFlow();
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
        for (const std::string& result : hint.results.names) {
            if (opened.count(result) == 0) {
                shown = result;
                break;
            }
        }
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
    const std::string first = *hint.sources.names.begin();
    const std::string second = *hint.sources.names.rbegin();
    const auto& available = game->getAvailableElements();
    const auto a = available.find(first);
    const auto b = available.find(second);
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
    openPendingGroups();
    if (kind == 3) {
        transitionEnd = 1.0;
        postEvent("use_hint_3");
    } else {
        postEvent("use_hint_2");
    }
    return true;
}
