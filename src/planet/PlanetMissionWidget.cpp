/*
 * Fills the numbered slot buttons with open missions and runs the dialogs that describe and reward
 * them. refresh hides the slots and listens on the event bus; the end of the appear animation
 * builds the slots and arms one congratulation, which update opens when the planet shower is idle.
 * A dialog learns its mission from the host's "mission_id" message, set before the box opens and
 * popped when it shows or closes. Claiming a reward removes the mission, saves, and opens the box
 * for the next complete one.
 */
#include "planet/PlanetMissionWidget.h"

#include <tinyxml.h>

#include "foundation/StringUtils.h"
#include "foundation/TextTemplate.h"
#include "minigames/common/ElementWidget.h"
#include "planet/MissionHost.h"
#include "planet/MissionNames.h"
#include "planet/PlanetMissionMng.h"
#include "screens/tutorials/TurorialMng.h"
#include "screens/tutorials/TutorialPopup.h"
#include "ui/effects/AnimationController.h"
#include "ui/widgets/Label.h"

namespace {

constexpr const char* kMissionId = "mission_id";
constexpr const char* kContinue = mission_names::kContinueText;
constexpr const char* kAppearFinished = "e_appear_anim_finish";
constexpr const char* kUiHide = "e_ui_hide";

// Does nothing for a null parent or one without an ElementWidget called "element", so callers may
// pass a null dialog.
void showElement(Widget* parent, const std::string& id) {
    auto* element = parent != nullptr ? dynamic_cast<ElementWidget*>(parent->findChild("element", true)) : nullptr;
    if (element == nullptr) return;
    element->setElementName(id);
    element->refresh();
}

}  // namespace

PlanetMissionWidget::PlanetMissionWidget() : direction_(directionCode("L")) {}

PlanetMissionWidget::~PlanetMissionWidget() {
    clearHints();
    // The bus is touched only while eventBusAlive is set, so a widget destroyed after that does
    // not reach for the dispatcher.
    if (eventBusAlive.load()) EventDispatcher::instance()->removeListenerFromAll(this);
}

PlanetMissionMng& PlanetMissionWidget::manager() {
    return manager_ != nullptr ? *manager_ : *PlanetMissionMng::instance();
}

// Case counts: "Up" gives kUp, while "up" and the empty string give 0.
int PlanetMissionWidget::directionCode(const std::string& value) {
    switch (value.empty() ? '\0' : value.front()) {
        case 'U': return tutorial_direction::kUp;
        case 'L': return tutorial_direction::kLeft;
        case 'R': return tutorial_direction::kRight;
        case 'D': return tutorial_direction::kDown;
        default: return 0;
    }
}

void PlanetMissionWidget::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    const char* direction = element != nullptr ? element->Attribute("direction") : nullptr;
    // A missing attribute means left; a present one with an unknown letter means 0 instead.
    direction_ = directionCode(direction != nullptr ? direction : "L");
}

void PlanetMissionWidget::refresh() {
    Widget::refresh();
    pendingCongratulation_ = false;
    left_ = false;
    hideSlots();
    EventDispatcher* bus = EventDispatcher::instance();
    bus->addListener(kAppearFinished, this);
    bus->addListener(kUiHide, this);
}

void PlanetMissionWidget::deactivate() {
    Widget::deactivate();
    pendingCongratulation_ = false;
    // The listeners stay registered, so this flag is what makes a late appear event go unheeded
    // until the next refresh.
    left_ = true;
}

bool PlanetMissionWidget::onEvent(Event* event) {
    if (event->name == kAppearFinished) {
        // The fog lifts on during the switch away from a planet left early.
        if (left_) return false;
        buildSlots();
        // Only a flag: the shower may still be presenting elements, so update opens the box later.
        pendingCongratulation_ = true;
    } else if (event->name == kUiHide) {
        clearHints();
    }
    return false;
}

std::vector<JButton*> PlanetMissionWidget::collectSlots() {
    std::vector<JButton*> slots;
    // With slot_0, slot_1 and slot_3 in the layout the search stops at 2, and slot_3 is left out.
    for (int number = 0;; ++number) {
        auto* slot = dynamic_cast<JButton*>(findChild("slot_" + std::to_string(number), true));
        if (slot == nullptr) break;
        slots.push_back(slot);
    }
    return slots;
}

void PlanetMissionWidget::hideSlots() {
    for (JButton* slot : collectSlots()) slot->setVisible(false);
}

// Complete missions take no slot. Open missions beyond the last slot keep their lastShowTime, so a
// later build can still give them a hint.
void PlanetMissionWidget::buildSlots() {
    std::vector<JButton*> slots = collectSlots();
    MissionHost& host = manager().host();
    size_t next = 0;
    for (const auto& mission : manager().missions()) {
        if (next >= slots.size()) break;
        if (mission->complete) continue;
        JButton* slot = slots[next++];
        showElement(slot, mission->id);
        // The property ties slot to mission: presses and hints read the id back from it, so it
        // must be set before queueNewMissionHint runs.
        slot->setProperty("mission", mission->id);
        slot->setDelegate(this);
        slot->setVisible(false);
        auto* controller = dynamic_cast<AnimationController*>(slot->findChild("ani", true));
        if (controller != nullptr) controller->play(true);
        // Tested before the stamp below, which would make every mission look already shown.
        if (mission->lastShowTime == 0) queueNewMissionHint(slot, controller);
        mission->lastShowTime = host.now();
    }
    // Unused slots lose their old id before dropStaleHints compares ids, or a hint could stay on a
    // slot that shows nothing.
    for (size_t rest = next; rest < slots.size(); ++rest) slots[rest]->setProperty("mission", std::string());
    for (; next < slots.size(); ++next) slots[next]->setVisible(false);
    dropStaleHints();
    // Keeps the new show times, so a mission already hinted at is not new again after a reload.
    manager().save();
}

// Nothing appears yet: update shows the popup when the slot's animation has stopped.
void PlanetMissionWidget::queueNewMissionHint(JButton* slot, AnimationController* controller) {
    auto record = std::make_unique<HintRecord>();
    record->popup = std::make_unique<TutorialPopup>();
    record->slot = slot;
    record->mission = getString(*slot, "mission", "");
    record->controller = controller;
    record->direction = direction_;
    hintPopups_.push_back(std::move(record));
}

void PlanetMissionWidget::clearHints() {
    for (auto& record : hintPopups_) record->popup->removeAll();
    hintPopups_.clear();
}

void PlanetMissionWidget::dropStaleHints() {
    const std::vector<JButton*> slots = collectSlots();
    // Example: the mission in slot_0 completes and the one hinted at in slot_1 moves up. slot_1 no
    // longer holds the record's id, so the popup is taken off and the record is pointed at slot_0.
    // A hint whose slot is unchanged is kept as it is and not shown twice.
    std::erase_if(hintPopups_, [&slots](const std::unique_ptr<HintRecord>& record) {
        if (getString(*record->slot, "mission", "") == record->mission) return false;
        record->popup->removeAll();
        // A mission that moved to another slot takes its hint along, shown again after that slot's animation.
        for (JButton* slot : slots) {
            if (getString(*slot, "mission", "") != record->mission) continue;
            record->slot = slot;
            // A controller that is set again is what makes update show the popup once more.
            record->controller = dynamic_cast<AnimationController*>(slot->findChild("ani", true));
            return false;
        }
        return true;
    });
}

void PlanetMissionWidget::update(double& dt) {
    Widget::update(dt);
    if (pendingCongratulation_ && !manager().host().planetShowerBusy()) {
        // Cleared first, so one appear event opens one box here; the following ones come from
        // claimReward.
        pendingCongratulation_ = false;
        if (PlanetMission* mission = manager().getActiveMission()) showCongratulation(mission->id);
    }
    for (auto& record : hintPopups_) {
        // A null controller means there is nothing left to wait for or show. Otherwise the hint
        // waits for the slot to stop moving and for other tutorials to end.
        if (record->controller == nullptr || record->controller->getState() == AnimationController::kPlaying ||
            TurorialMng::getActiveCount() != 0)
            continue;
        record->popup->showAtWidget(record->slot->getName() + "_popup", mission_names::kNewMissionText, record->direction,
                                    record->slot, ofPoint(0, 0, 0));
        // Marks the hint as shown, so later frames skip it while its record stays for clearHints.
        record->controller = nullptr;
    }
}

void PlanetMissionWidget::onButtonPressed(JButton* slot) {
    if (slot == nullptr) return;
    const std::string id = getString(*slot, "mission", "");
    for (auto it = hintPopups_.begin(); it != hintPopups_.end();) {
        if (getString(*(*it)->slot, "mission", "") == id) {
            (*it)->popup->removeAll();
            // erase already answers the next record, so the iterator advances only in the other
            // branch.
            it = hintPopups_.erase(it);
        } else {
            ++it;
        }
    }
    showMissionBox(id);
}

std::string PlanetMissionWidget::displayName(const std::string& element) {
    std::string text = manager().host().localizedText(element);
    return text.empty() ? element : text;
}

std::string PlanetMissionWidget::formatted(const std::string& key, const std::string& element) {
    std::string pattern = manager().host().localizedText(key);
    // Without a localized text the key itself serves as the pattern, just as displayName falls
    // back to the element's id.
    if (pattern.empty()) pattern = key;
    return formatTemplate(pattern, {displayName(element)});
}

void PlanetMissionWidget::showMissionBox(const std::string& id) {
    if (id.empty()) return;
    MissionHost& host = manager().host();
    // Set before the box opens, because onDialogShow pops it to find the mission.
    host.setMessage(kMissionId, id);
    host.showMessageBox(kMissionBox, this, kMissionBoxTag, formatted(mission_names::kDescText, id), kContinue, "");
}

void PlanetMissionWidget::showCongratulation(const std::string& id) {
    if (id.empty()) return;
    PlanetMission* mission = manager().getMission(id);
    if (mission == nullptr) return;
    MissionHost& host = manager().host();
    host.setMessage(kMissionId, id);
    // A mission with its own handler gets that call in place of the standard box.
    if (mission->congratulationHandler) {
        // The handler may remove the mission: it runs from a copy.
        PlanetMission::Handler handler = mission->congratulationHandler;
        handler(*mission);
        return;
    }
    host.showMessageBox(kCongratulationBox, this, kCongratulationTag,
                        formatted(mission_names::kCongratulationText, id), kContinue, "");
}

void PlanetMissionWidget::onDialogShow(Dialog* dialog, DialogTag tag) {
    MissionHost& host = manager().host();
    // Checked before the pop, so a dialog with another tag leaves the waiting id alone.
    if (tag != kMissionBoxTag && tag != kCongratulationTag && tag != kHandlerTag) return;
    const std::string id = host.popMessage(kMissionId);
    PlanetMission* mission = manager().getMission(id);
    if (mission == nullptr) return;
    if (tag == kMissionBoxTag) {
        if (auto* title = dialog != nullptr ? dynamic_cast<Label*>(dialog->findChild("title", true)) : nullptr)
            title->setText(false, formatted(mission_names::kNameText, id));
        showElement(dialog, id);
        host.showBonusPack(dialog != nullptr ? dialog->findChild("box", true) : nullptr, mission->bonusName);
    } else if (tag == kCongratulationTag) {
        host.showBonusPack(dialog != nullptr ? dialog->findChild("box", true) : nullptr, mission->bonusName);
        showElement(dialog, id);
        // Put back because claimReward pops it again when the box closes. The mission box needs no
        // such step, as its result is not handled.
        host.setMessage(kMissionId, id);
    } else {
        if (mission->openHandler) {
            PlanetMission::BoxHandler handler = mission->openHandler;
            handler(dialog, kHandlerTag, *mission);
        }
        // Uses the local id, which still holds if the handler removed the mission.
        host.setMessage(kMissionId, id);
    }
}

void PlanetMissionWidget::onDialogResult(Dialog* dialog, DialogTag tag) {
    if (tag == kCongratulationTag) {
        claimReward();
    } else if (tag == kHandlerTag) {
        // Takes the id that onDialogShow put back; a mission removed since then gives null and no
        // handler runs.
        PlanetMission* mission = manager().getMission(manager().host().popMessage(kMissionId));
        if (mission != nullptr && mission->resultHandler) {
            PlanetMission::BoxHandler handler = mission->resultHandler;
            handler(dialog, kHandlerTag, *mission);
        }
    }
}

void PlanetMissionWidget::claimReward() {
    PlanetMissionMng& missions = manager();
    const std::string id = missions.host().popMessage(kMissionId);
    PlanetMission* mission = missions.getMission(id);
    // An id whose mission is already gone grants nothing, so a reward is not paid twice for one
    // mission.
    if (mission == nullptr) return;
    // The pack is granted before the removal, which destroys the mission and its bonusName.
    missions.host().grantBonusPack(mission->bonusName);
    missions.removeMission(id);
    missions.save();
    if (PlanetMission* next = missions.getActiveMission()) showCongratulation(next->id);
}

void PlanetNewMissionBadge::refresh() {
    init();
    PlanetMissionMng& missions = manager_ != nullptr ? *manager_ : *PlanetMissionMng::instance();
    // Counted at refresh only, so missions stamped by buildSlots leave the number at the next
    // refresh.
    setCount(missions.countNewMissions());
}

im::FactoryObject* createPlanetMissionWidget() {
    return new PlanetMissionWidget();
}

im::FactoryObject* createPlanetNewMissionBadge() {
    return new PlanetNewMissionBadge();
}
