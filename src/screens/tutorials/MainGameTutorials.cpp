/*
 * Conditions here work as small state machines: onEvent() moves state or counters and clears
 * drawn, and step() then looks at the current screen and shows or removes the popup arrows. The
 * combining tutorial goes from state 0 (arrows to groups and elements) through 1 (a reaction
 * happened) and 2 (wrap up) to kDone, with portrait and landscape steps sharing that state. The
 * other three count failed combinations, count group changes, or look for a used-up hint. State
 * changes in step() often take effect only in the following step, so the order of checks there
 * matters.
 */
#include "screens/tutorials/MainGameTutorials.h"

#include <algorithm>

#include <tinyxml.h>

#include "foundation/Config.h"
#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "foundation/ObjectFactory.h"
#include "foundation/SimpleMessageQueue.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "game/Game.h"
#include "game/GameFlowServices.h"
#include "game/GameXml.h"
#include "game/ProgressServices.h"
#include "game/RechargingHint.h"
#include "screens/PlanetView.h"
#include "screens/groups/LayoutGroups.h"
#include "screens/landscape/GroupLandscapeGameWidget.h"
#include "screens/landscape/GroupLandscapeWidgetElements.h"
#include "screens/landscape/GroupLandscapeWidgetGroups.h"
#include "screens/landscape/PaneControllerWidget.h"
#include "ui/UiHost.h"
#include "ui/layouts/Layout.h"

namespace {

using namespace tutorial_direction;

constexpr const char* kGroupsScreen = "Groups";
constexpr const char* kMainGame = "main_game_1";
constexpr const char* kExpandArrow = "arrow_group_expand";
constexpr const char* kCollapseArrow = "arrow_group_collapse";
constexpr const char* kElementArrow = "arrow_element";
constexpr const char* kNoteNewElement = "TUTORIAL_NOTE_NEW_ELEMENT";
constexpr const char* kTapToExpand = "TUTORIAL_TAP_GROUP_TO_EXPAND";
constexpr const char* kTapToCollapse = "TUTORIAL_TAP_GROUP_TO_COLLAPSE";
constexpr const char* kTapElement = "TUTORIAL_TAP_ELEMENT";

const ofPoint kNoOffset{0.0f, 0.0f, 0.0f};

Game* currentGame() {
    GameFlowView* flow = gameFlowView();
    return flow != nullptr ? flow->currentGame() : nullptr;
}

// Without a flow view the name is empty, which also differs from kMainGame, so
// TutorialCreateLava::onEvent() then clears its arrows.
std::string currentGameName() {
    GameFlowView* flow = gameFlowView();
    return flow != nullptr ? flow->getCurrentName() : std::string();
}

void saveCurrentGame() {
    if (Game* game = currentGame()) game->save();
}

void setTutorialComplete() {
    if (Config* config = uiHost().getConfigStore()) config->setBool(TutorialCreateLava::kCompleteKey, true);
}

// The rectangle of a widget as the portrait screen lays it out; the zero rectangle for none.
ofRectangle rectOf(const Widget* widget) {
    return widget != nullptr ? widget->getRect() : ofRectangle();
}

// The header of a landscape elements pane that closes its group: its "group" widget, else the
// group's picture.
Widget* groupHeaderOf(BaseGroupLandscapeWidgetElements* elements) {
    if (Widget* header = elements->findChild("group", true)) return header;
    return elements->groupImage();
}

// One side of the landscape game field: its pane controller and the lists of its page "game".
struct LandscapeSide {
    PaneControllerWidget* controller = nullptr;
    BaseGroupLandscapeWidgetElements* elements = nullptr;
    GroupLandscapeWidgetGroups* groups = nullptr;

    // A null pane, or one without a page "game", leaves both lists null, and complete() then
    // answers false.
    explicit LandscapeSide(PaneControllerWidget* pane) : controller(pane) {
        Widget* page = pane != nullptr ? pane->getWidget("game") : nullptr;
        if (page == nullptr) return;
        elements = dynamic_cast<BaseGroupLandscapeWidgetElements*>(page->findChild("elements", true));
        groups = dynamic_cast<GroupLandscapeWidgetGroups*>(page->findChild("groups", true));
    }
    bool complete() const { return controller != nullptr && elements != nullptr && groups != nullptr; }
    // Call complete() first: this and showsGame() use controller without testing it.
    bool changing() const { return controller->isSwitching(); }
    bool showsGame() const { return controller->getCurrentPaneName() == "game"; }
};

std::string readAttribute(const TiXmlElement* element, const char* name, const std::string& fallback) {
    return gamexml::hasAttribute(element, name) ? getXmlString(element, name) : fallback;
}

}  // namespace

void registerTutorialConditions() {
    IM_REGISTER_CLASS("tutorial_show_search", TutorialShowSearch);
    IM_REGISTER_CLASS("tutorial_create_lava", TutorialCreateLava);
    IM_REGISTER_CLASS("tutorial_hint_dialog", TutorialHintDialog);
    IM_REGISTER_CLASS("tutorial_show_hint", TutorialShowHint);
}

// --- TutorialCreateLava ----------------------------------------------------------------------------

TutorialCreateLava::TutorialCreateLava() {
    listen(event_names::kEventElementSelected);
    listen(event_names::kEventElementReaction);
    listen(event_names::kEventWidgetDidChange);
    listen(event_names::kEventGroupLayoutChanged);
}

// Each field is its own fallback, so an absent attribute keeps the value already held: without
// "final_element" the goal stays "Lava".
void TutorialCreateLava::load(const TiXmlElement* element) {
    finalElement = readAttribute(element, "final_element", finalElement);
    firstElement = readAttribute(element, "first_element", firstElement);
    secondElement = readAttribute(element, "second_element", secondElement);
    firstGroup = readAttribute(element, "first_group", firstGroup);
    secondGroup = readAttribute(element, "second_group", secondGroup);
    LogicCondition::load(element);
}

// Starting again from true makes stepLandscape() wait one extra step after the pane comes to rest
// before it points into the group list.
void TutorialCreateLava::resetActions() {
    TutorialCondition::resetActions();
    paneWasChanging = true;
}

void TutorialCreateLava::fastForward() {
    state = kDone;
}

bool TutorialCreateLava::onEvent(Event* event) {
    if (currentGameName() != kMainGame) popup.removeAll();
    // Any reaction counts, whichever element it made. If it made the final element, state is
    // already 1 when checkFinalElement() runs, so the note about the new element still gets its
    // turn.
    if (state == 0 && event->name == event_names::kEventElementReaction) state = 1;
    drawn = false;
    return false;
}

void TutorialCreateLava::step() {
    Layout* layout = uiHost().getCurrentLayout();
    if (uiHost().isLandscapeLayoutSet())
        stepLandscape(layout);
    else
        stepPortrait(layout);
}

void TutorialCreateLava::notePlanet(Layout* layout) {
    auto* planet = dynamic_cast<PlanetView*>(layout);
    // planet is null for a null layout too, so layout can be used below. State stays 1, and the
    // note is due again on the groups screen.
    if (state != 1 || planet == nullptr || !planet->hasAppeared()) return;
    // The first way back leads to a hidden-object scene, not to the new element; the planet's
    // own hint at that button says so.
    if (planet->backStartsHiddenObjectGame()) {
        drawn = true;
        return;
    }
    popup.showInWidget(kExpandArrow, kNoteNewElement, kDown, layout->findChild("back", true), kNoOffset);
    drawn = true;
}

// When the final element already exists, the arrows are skipped: state goes from 0 to 2 and the
// caller runs finish() in the same step. State 1 is left alone so that its note is not cut short.
void TutorialCreateLava::checkFinalElement() {
    Game* game = currentGame();
    if (game != nullptr && game->isElementReady(finalElement) && state == 0) state = 2;
}

void TutorialCreateLava::finish() {
    drawn = true;
    // Set before the save and the event, so code they call finds the tutorial already done.
    state = kDone;
    popup.removeAll();
    saveCurrentGame();
    setTutorialComplete();
    // The event lives on the stack, so a listener must not keep its address after dispatch()
    // returns.
    Event complete(event_names::kEventTutorialComplete, this);
    EventDispatcher::instance()->dispatch(&complete);
}

void TutorialCreateLava::stepPortrait(Layout* layout) {
    notePlanet(layout);
    auto* groups = layout != nullptr && layout->getRegistryName() == kGroupsScreen
                       ? dynamic_cast<LayoutGroups*>(layout)
                       : nullptr;
    if (groups == nullptr) return;
    checkFinalElement();
    if (state == 2) {
        finish();
        return;
    }
    // The icons move while the panes change (they fly in from beyond the edges when the screen
    // opens): the arrows wait for them to stand.
    const bool iconsMoving = groups->isTransitionRunning();
    if (state == 1) {
        uiHost().getMessageBoard().popMessage(message_names::kEndReaction);
        // drawn is not set on this path, so the note is still due once the icons stand.
        if (iconsMoving) {
            popup.removeAll();
        } else {
            popup.showAtRect(kExpandArrow, kNoteNewElement, kLeft, rectOf(groups->findGroupIcon("Fire")),
                             kNoOffset, nullptr);
            drawn = true;
        }
        // Opening any group on either side ends the note; the next step on this screen sees state
        // 2 and calls finish().
        if (groups->getLeftPane().hasGroup() || groups->getRightPane().hasGroup()) {
            popup.removeAll();
            state = 2;
        }
        return;
    }
    if (state != 0) return;
    if (iconsMoving) {
        popup.removeAll();
        return;
    }
    showPortraitArrows(*groups);
    drawn = true;
}

// The arrows follow from what the panes hold now, not from the step before, so opening a wrong
// group or closing a right one leads to a fitting arrow again. With "Fire" and "Earth" as the
// groups: two empty panes are step 0, "Fire" alone on either side is 1, both groups in either
// order are 2, and the rest, such as "Earth" alone, is 4.
void TutorialCreateLava::showPortraitArrows(LayoutGroups& groups) {
    const GroupPane& first = groups.getLeftPane();
    const GroupPane& second = groups.getRightPane();
    const std::string& p1 = first.group();
    const std::string& p2 = second.group();
    if (p1.empty() && p2.empty())
        portraitStep = 0;
    else if ((p1 == firstGroup && p2.empty()) || (p2 == firstGroup && p1.empty()))
        portraitStep = 1;
    else if ((p1 == firstGroup && p2 == secondGroup) || (p1 == secondGroup && p2 == firstGroup))
        portraitStep = 2;
    else
        portraitStep = 4;

    switch (portraitStep) {
        case 0:
            if (GroupImage* icon = groups.findGroupIcon(firstGroup))
                popup.showAtRect(kExpandArrow, kTapToExpand, kLeft, icon->getRect(), kNoOffset, nullptr);
            break;
        case 1:
            // The direction depends on where the first group stands: kRight when it is in the left
            // pane, kLeft when it is in the right one.
            if (GroupImage* icon = groups.findGroupIcon(secondGroup))
                popup.showAtRect(kExpandArrow, kTapToExpand, p1 == firstGroup ? kRight : kLeft,
                                 icon->getRect(), kNoOffset, nullptr);
            break;
        case 2: {
            // The first element is asked for until it is selected, then the second. Picking
            // "Earth" before "Fire" therefore leaves the arrow on "Fire".
            const bool firstPicked = groups.isElementSelected(firstElement);
            const std::string& element = firstPicked ? secondElement : firstElement;
            const std::string& group = firstPicked ? secondGroup : firstGroup;
            // In step 2 the panes hold exactly these two groups, so when the left one does not
            // hold this group, the right one does.
            const GroupPane& pane = p1 == group ? first : second;
            if (ElementImage* image = pane.elementImageByName(element))
                popup.showAtRect(kElementArrow, kTapElement, kUp, image->getRect(), kNoOffset, nullptr);
            break;
        }
        default: {
            // Chooses the pane to close so that the first group stays open. "Fire" left with
            // "Water" right closes the right pane, and the reverse closes the left. With "Fire" in
            // neither, the left pane goes first unless it is empty.
            bool secondPane;
            if (p1 == firstGroup)
                secondPane = true;
            else if (p2 == firstGroup)
                secondPane = false;
            else
                secondPane = p1.empty();
            const GroupPane& pane = secondPane ? second : first;
            popup.showAtRect(kCollapseArrow, kTapToCollapse, secondPane ? kRight : kLeft,
                             pane.header.getRect(), kNoOffset, nullptr);
            break;
        }
    }
}

// The sides are fixed here, unlike in portrait: the first group belongs in pane 0 and the second
// in pane 1. Arrows lead to pane 0's group, then pane 1's, then the elements, and each stage waits
// for the one before.
void TutorialCreateLava::stepLandscape(Layout* layout) {
    notePlanet(layout);
    auto* field = layout != nullptr
                      ? dynamic_cast<BaseGroupLandscapeGameWidget*>(layout->findChild("game", true))
                      : nullptr;
    if (field == nullptr) return;
    const LandscapeSide first(field->pane(0));
    const LandscapeSide second(field->pane(1));
    if (!first.complete() || !second.complete()) return;
    checkFinalElement();
    if (state == 2) {
        finish();
        return;
    }
    if (state == 1) {
        Game* game = currentGame();
        // The first group in pane 0's list that has something new gets the note. With none, or
        // without a game, state stays 1 and a later step searches again.
        std::string marked;
        for (const std::string& group : first.groups->groupNames()) {
            if (game != nullptr && game->getNewCount(group) > 0) {
                marked = group;
                break;
            }
        }
        if (marked.empty()) {
            drawn = true;
            return;
        }
        // The arrow needs a button that stands still, so until the list is visible, laid out and
        // at rest, state stays 1 and drawn false.
        if (first.changing() || !first.groups->isVisible() || first.groups->isAnimating() ||
            first.groups->needsLayout()) {
            drawn = false;
            return;
        }
        popup.showAtWidget(kExpandArrow, kNoteNewElement, kLeft, first.groups->buttonOf(marked), kNoOffset);
        drawn = true;
        // The completion flag is written here already; the game save and the event follow when a
        // later step reaches finish().
        state = 2;
        setTutorialComplete();
        return;
    }
    if (state != 0) return;

    // Gives one step of delay after a change. paneWasChanging starts true, so the first step at
    // rest has wasChanging true and changing false: the group list gets no arrow, the field turns
    // false and drawn stays false. The next step shows the arrows.
    const bool wasChanging = paneWasChanging;
    const bool changing = first.changing();
    const bool elementsShown = !changing && first.elements->isVisible() && first.showsGame();
    const bool groupsShown = !changing && first.groups->isVisible() && first.showsGame();
    const bool firstGroupShown = first.elements->groupName() == firstGroup;
    if (groupsShown && !wasChanging) {
        popup.showAtWidget("arrow_goal", "TUTORIAL_GOAL", kUp, layout->findChild("status_bar_elements", true),
                           ofPoint(50.0f, -5.0f, 0.0f));
        popup.showAtWidget(kExpandArrow, kTapToExpand, kLeft, first.groups->buttonOf(firstGroup), kNoOffset);
    } else if (elementsShown && !firstGroupShown) {
        popup.showAtWidget(kCollapseArrow, kTapToCollapse, kLeft, groupHeaderOf(first.elements), kNoOffset);
    }
    if (wasChanging && !changing) {
        paneWasChanging = false;
        drawn = false;
        return;
    }
    paneWasChanging = changing;
    // Pane 1 gets no arrows until pane 0 is at rest with the first group open.
    if (!(elementsShown && firstGroupShown && !wasChanging)) {
        drawn = true;
        return;
    }

    const bool secondShown = !second.changing() && second.elements->isVisible();
    const bool secondGroupShown = second.elements->groupName() == secondGroup;
    if (!secondShown && second.showsGame())
        popup.showAtWidget(kExpandArrow, kTapToExpand, kRight, second.groups->buttonOf(secondGroup),
                           kNoOffset);
    if (secondShown && !secondGroupShown && second.showsGame())
        popup.showAtWidget(kCollapseArrow, kTapToCollapse, kRight, groupHeaderOf(second.elements), kNoOffset);
    if (secondShown && secondGroupShown) {
        // With nothing or another element selected, the arrow points to the first element; it
        // moves to the second only while the first is the selected picture.
        BaseElementImage* selected = field->selectedPicture();
        if (selected != nullptr && selected->getElementName() == firstElement)
            popup.showAtWidget(kElementArrow, kTapElement, kRight,
                               second.elements->findElementButton(secondElement), kNoOffset);
        else
            popup.showAtWidget(kElementArrow, kTapElement, kLeft,
                               first.elements->findElementButton(firstElement), kNoOffset);
    }
    drawn = true;
}

// --- TutorialShowHint ------------------------------------------------------------------------------

TutorialShowHint::TutorialShowHint() {
    listen(event_names::kEventElementReaction);
    listen(event_names::kEventElementReactionFailed);
    listen(event_names::kEventWidgetDidChange);
    listen(event_names::kEventGroupLayoutChanged);
    listen(event_names::kEventOpenHintDialog);
}

// The failures counted so far are not written here, only the place in the thresholds.
void TutorialShowHint::saveState(TiXmlElement* element) {
    TutorialCondition::saveState(element);
    if (element != nullptr) element->SetAttribute("index_amount", intToString(index));
}

void TutorialShowHint::loadState(const TiXmlElement* element) {
    TutorialCondition::loadState(element);
    bool ok = false;
    const char* text = element != nullptr ? element->Attribute("index_amount") : nullptr;
    const int32_t value = text != nullptr ? parseInt(text, ok) : 0;
    // A missing, non-numeric or negative value gives index 0, and so does one past the end. With
    // the default thresholds "2" restores 10, while "7" falls back to 3.
    index = ok && value >= 0 ? value : 0;
    if (index >= static_cast<int>(thresholds.size())) index = 0;
    currentThreshold = thresholds.empty() ? 0 : thresholds[index];
}

void TutorialShowHint::fastForward() {
    index = thresholds.empty() ? 0 : static_cast<int>(thresholds.size()) - 1;
}

bool TutorialShowHint::onEvent(Event* event) {
    // A successful combination breaks the row. Both the reset and the count below work only in
    // state 0, so failures arriving between an arrow and the return to state 0 are left out.
    if (state == 0 && event->name == event_names::kEventElementReaction) failCount = 0;
    if (event->name == event_names::kEventOpenHintDialog) dialogOpened = true;
    if (state == 0 && event->name == event_names::kEventElementReactionFailed) {
        ++failCount;
        // Tests the threshold before index moves on. At the third failure failCount equals
        // thresholds[0], which is 3, and index becomes 1; currentThreshold is still 3, which
        // step() needs to show the arrow.
        const bool reached = index < static_cast<int>(thresholds.size()) && failCount == thresholds[index];
        auto* json = dynamic_cast<JEvent*>(event);
        if (reached && json != nullptr && json->document() != nullptr &&
            json->document()->root() != nullptr) {
            portrait = json->document()->find("aspect").asString() == "portrait";
            // Stops at the last entry, so index goes 1, 2, 3 and then stays 3, and the threshold
            // of 20 repeats.
            index = std::min(index + 1, static_cast<int>(thresholds.size()) - 1);
        }
    }
    drawn = false;
    return false;
}

void TutorialShowHint::step() {
    Layout* layout = uiHost().getCurrentLayout();
    if (layout == nullptr) return;
    if (dialogOpened) {
        popup.removeAll();
        dialogOpened = false;
    }
    // State 1 lasts from the arrow to the next step, which goes back to counting and saves the
    // game.
    if (state == 1) {
        drawn = false;
        state = 0;
        saveCurrentGame();
        return;
    }
    if (state != 0) return;
    // currentThreshold trails index until the arrow is shown. After the first arrow it becomes
    // thresholds[1], which is 5, and the count restarts at 0, so the next arrow takes five more
    // failures.
    if (failCount == currentThreshold) {
        const bool portraitSet = !uiHost().isLandscapeLayoutSet();
        Widget* toolbar = layout->findChild("toolbar", true);
        Widget* target =
            toolbar != nullptr ? toolbar->findChild(portraitSet ? "hints" : "hint", true) : nullptr;
        popup.showAtWidget("tutorial_arrow_hint", "HINT_DLG_USE_HINT", portraitSet ? kDown : kLeft, target,
                           kNoOffset);
        state = 1;
        currentThreshold = thresholds[index];
        failCount = 0;
    }
    drawn = true;
}

// --- TutorialShowSearch ----------------------------------------------------------------------------

TutorialShowSearch::TutorialShowSearch() {
    listen(event_names::kEventElementSelected);
    listen(event_names::kEventGroupLayoutChanged);
}

bool TutorialShowSearch::onEvent(Event* event) {
    // Nine group changes followed by a selected element start again from 0.
    if (state == 0) {
        if (event->name == event_names::kEventGroupLayoutChanged)
            ++groupChanges;
        else if (event->name == event_names::kEventElementSelected)
            groupChanges = 0;
    }
    drawn = false;
    return false;
}

void TutorialShowSearch::step() {
    Layout* layout = uiHost().getCurrentLayout();
    if (layout == nullptr) return;
    if (state == 0) {
        // Several events may arrive between two steps, so the count can already be past kChanges.
        if (groupChanges >= kChanges) {
            popup.showAtWidget("tutorial_arrow_search", "HINT_DLG_USE_SEACRH", kLeft,
                               layout->findChild("search_button_left", true), kNoOffset);
            state = 1;
        }
        drawn = true;
    } else if (state == 1) {
        drawn = true;
        state = kDone;
        // A finished tutorial needs no more events. The dispatcher is touched only while
        // eventBusAlive is set.
        if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
        saveCurrentGame();
    }
}

// --- TutorialHintDialog ----------------------------------------------------------------------------

TutorialHintDialog::TutorialHintDialog() {
    listen(event_names::kEventOpenHintDialog);
}

// With showBox past 0, onEvent() never makes the box due.
void TutorialHintDialog::fastForward() {
    showBox = kBoxDone;
}

bool TutorialHintDialog::onEvent(Event* event) {
    drawn = false;
    if (state == kDone) return false;
    if (event->name == event_names::kEventOpenHintDialog && showBox == 0) {
        for (const char* name : {"hint1", "hint2", "hint3"}) {
            FlowCommodity* good = uiHost().findCommodity(name);
            auto* hint = dynamic_cast<RechargingHint*>(good);
            // The cast gives null for a missing commodity as well as for one of another type, so
            // good is not null past that test.
            if (hint != nullptr && hint->canRecharge() && good->count() == 0) {
                showBox = kBoxDue;
                break;
            }
        }
    }
    return false;
}

void TutorialHintDialog::step() {
    if (showBox != kBoxDue) return;
    // Set before the box opens, so another step while it is up does not open a second one. state
    // becomes kDone only in onDialogResult().
    showBox = kBoxDone;
    uiHost().showMessageBox(this, 0, "MESSAGEBOX_TUTORIAL_HINT_DIALOG_PAID", "MESSAGEBOX_CONTINUE");
}

// Any answer ends the tutorial, whichever tag comes back.
void TutorialHintDialog::onDialogResult(Dialog* /*dialog*/, DialogTag /*tag*/) {
    drawn = true;
    state = kDone;
    saveCurrentGame();
}
