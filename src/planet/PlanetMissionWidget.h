#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "planet/MissionNames.h"
#include "screens/widgets/Badge.h"
#include "ui/dialogs/Dialog.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/Widget.h"

class AnimationController;
class PlanetMissionMng;
class TutorialPopup;

// The planet screen's mission panel: its buttons "slot_0", "slot_1", ... each show an open mission
// (an ElementWidget "element", an AnimationController "ani" that brings the slot in); a press opens
// the mission box. Once the planet has presented its new elements, the completed missions are
// congratulated one after another and their reward granted. Slots of missions never seen get a
// "NEW_MISSION_AVAILABLE" hint. A screen being left builds and congratulates nothing: its box
// would stand over the next screen. Layout attribute "direction": U, L, R or D, the hints' arrow.
class PlanetMissionWidget : public Widget, public EventListener, public JButtonDelegate, public DialogDelegate {
  public:
    static constexpr DialogTag kMissionBoxTag = 1;
    static constexpr DialogTag kCongratulationTag = 2;
    static constexpr DialogTag kHandlerTag = 3;
    static constexpr const char* kMissionBox = mission_names::kMissionBox;
    static constexpr const char* kCongratulationBox = mission_names::kCongratulationBox;

    PlanetMissionWidget();
    ~PlanetMissionWidget() override;

    void load(const std::string& file, const TiXmlElement* element) override;
    void refresh() override;
    void deactivate() override;
    void update(double& dt) override;
    bool onEvent(Event* event) override;
    void buttonClicked(JButton* button) override { onButtonPressed(button); }
    void onDialogShow(Dialog* dialog, DialogTag tag) override;
    void onDialogResult(Dialog* dialog, DialogTag tag) override;

    void onButtonPressed(JButton* slot);
    void showMissionBox(const std::string& id);
    void showCongratulation(const std::string& id);
    void claimReward();
    void buildSlots();
    void hideSlots();
    void queueNewMissionHint(JButton* slot, AnimationController* controller);
    void clearHints();
    // Keeps each hint with its mission: moved to the slot that now shows it, or taken off.
    void dropStaleHints();

    // The slots in number order, ended by the first missing number.
    std::vector<JButton*> collectSlots();
    // The arrow code of a "direction" value: its first letter U 4, L 5, R 6, D 7, else 0.
    static int directionCode(const std::string& value);
    int getDirection() const { return direction_; }
    bool isCongratulationPending() const { return pendingCongratulation_; }
    size_t hintCount() const { return hintPopups_.size(); }
    // The hint's popup and the slot it points at.
    TutorialPopup* hintPopup(size_t index) const { return hintPopups_.at(index)->popup.get(); }
    JButton* hintSlot(size_t index) const { return hintPopups_.at(index)->slot; }
    // Null: the program's manager.
    void setManager(PlanetMissionMng* manager) { manager_ = manager; }

  private:
    struct HintRecord {
        std::unique_ptr<TutorialPopup> popup;
        JButton* slot = nullptr;
        std::string mission;
        AnimationController* controller = nullptr;
        int direction = 0;
    };
    PlanetMissionMng& manager();
    std::string displayName(const std::string& element);
    std::string formatted(const std::string& key, const std::string& element);

    bool pendingCongratulation_ = false;
    // Deactivated since the last refresh: the screen is being left.
    bool left_ = false;
    std::vector<std::unique_ptr<HintRecord>> hintPopups_;
    int direction_ = 0;
    bool listening_ = false;
    PlanetMissionMng* manager_ = nullptr;
};

// The planet button's badge: the number of missions never shown.
class PlanetNewMissionBadge : public Badge {
  public:
    void refresh() override;
    // Null: the program's manager.
    void setManager(PlanetMissionMng* manager) { manager_ = manager; }

  private:
    PlanetMissionMng* manager_ = nullptr;
};

// The creators the planet's class registration hands to the object factory.
im::FactoryObject* createPlanetMissionWidget();
im::FactoryObject* createPlanetNewMissionBadge();
