#pragma once

#include <string>
#include <vector>

#include "screens/tutorials/TutorialCondition.h"
#include "ui/dialogs/Dialog.h"

class Game;
class Layout;
class LayoutGroups;

// The four tutorial steps of the main game, named in its episode data by these factory names.
// Registers them once, however often it runs.
void registerTutorialConditions();

// Leads a new player to the first new element: open the two groups, pick the two elements and
// combine them, then look at the new element's group. The portrait variant works on the "Groups"
// screen, the landscape one on the game field of the landscape screen. XML "final_element",
// "first_element", "second_element", "first_group", "second_group".
class TutorialCreateLava : public TutorialCondition {
  public:
    static constexpr const char* kCompleteKey = "tutorial_complete";

    TutorialCreateLava();
    void load(const TiXmlElement* element) override;
    void resetActions() override;
    void fastForward() override;
    void step() override;
    bool onEvent(Event* event) override;

    int getPortraitStep() const { return portraitStep; }
    const std::string& getFinalElement() const { return finalElement; }
    const std::string& getFirstElement() const { return firstElement; }
    const std::string& getSecondElement() const { return secondElement; }
    const std::string& getFirstGroup() const { return firstGroup; }
    const std::string& getSecondGroup() const { return secondGroup; }

  private:
    // The new-element note on the planet screen's "back" button after the reaction.
    void notePlanet(Layout* layout);
    // State 2 once the final element is ready (from state 0).
    void checkFinalElement();
    void finish();
    void stepPortrait(Layout* layout);
    void stepLandscape(Layout* layout);
    void showPortraitArrows(LayoutGroups& groups);

    int portraitStep = 0;
    std::string finalElement = "Lava";
    std::string firstElement = "Fire";
    std::string secondElement = "Earth";
    std::string firstGroup = "Fire";
    std::string secondGroup = "Earth";
    bool paneWasChanging = true;
};

// Points at the hint button after 3, 5, 10 and then every 20 failed combinations in a row.
// Saves its place in the thresholds as "index_amount".
class TutorialShowHint : public TutorialCondition {
  public:
    TutorialShowHint();
    void saveState(TiXmlElement* element) override;
    void loadState(const TiXmlElement* element) override;
    void fastForward() override;
    void step() override;
    bool onEvent(Event* event) override;

    int getFailCount() const { return failCount; }
    int getCurrentThreshold() const { return currentThreshold; }
    int getIndex() const { return index; }
    bool isPortrait() const { return portrait; }

  private:
    int failCount = 0;
    int currentThreshold = 3;
    int index = 0;
    std::vector<int> thresholds{3, 5, 10, 20};
    bool portrait = false;
    bool dialogOpened = false;
};

// Points once at the search button after ten group changes without an element selected.
class TutorialShowSearch : public TutorialCondition {
  public:
    static constexpr int kChanges = 10;

    TutorialShowSearch();
    void step() override;
    bool onEvent(Event* event) override;

    int getGroupChanges() const { return groupChanges; }

  private:
    int groupChanges = 0;
};

// The first time the hint dialog opens while a recharging hint is used up, a box explains the
// recharge; once.
class TutorialHintDialog : public TutorialCondition, public DialogDelegate {
  public:
    static constexpr int kBoxDue = 1;
    static constexpr int kBoxDone = 999;

    TutorialHintDialog();
    void fastForward() override;
    void step() override;
    bool onEvent(Event* event) override;
    void onDialogShow(Dialog* /*dialog*/, DialogTag /*tag*/) override {}
    void onDialogResult(Dialog* dialog, DialogTag tag) override;

    int getShowBox() const { return showBox; }

  private:
    int showBox = 0;
};
