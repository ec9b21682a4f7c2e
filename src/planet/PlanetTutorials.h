#pragma once

#include <string>

#include "foundation/EventDispatcher.h"
#include "foundation/SchedulerTime.h"
#include "screens/tutorials/TurorialMng.h"
#include "screens/tutorials/TutorialPopup.h"
#include "ui/dialogs/Dialog.h"

class Widget;

// The popup direction for a hint at the widget: its "tutorial_direction", else from where it sits
// on the screen (a corner code near a corner).
int chooseTutorialDirection(Widget* widget);

// A planet tutorial with one popup.
class PlanetTutorialPopup : public ATutorial {
  public:
    PlanetTutorialPopup(const std::string& tutorialId, const std::string& layoutName);
    ~PlanetTutorialPopup() override;
    bool reset() override;

  protected:
    // Sets complete and saves the tutorials, unless it is complete already.
    void markComplete();
    // Points hintPopup at the named button of the current screen's "toolbar"; false without one.
    bool pointAt(TutorialPopup& hintPopup, const char* button, const char* text, bool skipWithPopup);

    TutorialPopup popup_;
};

// Waits on "Planet" until two appearances have ended (or 1.5 s have passed), then asks the
// second tutorial to show its hint.
class PlanetTutorial01 : public ATutorial, public EventListener, public DialogDelegate {
  public:
    PlanetTutorial01();
    ~PlanetTutorial01() override;

    void activate() override;
    void deactivate() override;
    void writeState(TiXmlElement* element) override;
    void readState(const TiXmlElement* element) override;
    bool reset() override;
    bool onEvent(Event* event) override;
    // The registry's tick: nothing to do.
    void onTimer(double* /*firedAt*/) override {}
    // The 1.5 s timer has fired.
    void onDelay();
    void onDialogResult(Dialog* dialog, DialogTag tag) override;
    void finish();

    int elementShowedCount = 0;

  private:
    // The interval timer's listener, apart from the registry's tick that reaches every tutorial.
    class Delay : public TimerListener {
      public:
        explicit Delay(PlanetTutorial01& owner) : owner_(owner) {}
        void onTimer(double* /*firedAt*/) override { owner_.onDelay(); }

      private:
        PlanetTutorial01& owner_;
    };
    Delay delay_{*this};
};

// Points at the toolbar's back button with "HOG_TUTORIAL1".
class PlanetTutorial02 : public PlanetTutorialPopup, public EventListener {
  public:
    PlanetTutorial02();
    ~PlanetTutorial02() override;

    void activate() override;
    void deactivate() override;
    bool onEvent(Event* event) override;
    void showHint();

    TutorialPopup& hintPopup() { return hintPopup_; }

  private:
    TutorialPopup hintPopup_;
};

// On "Groups", when there are new missions, points at the toolbar's planet button with
// "NEW_MISSION_AVAILABLE" a second later.
class PlanetTutorial03 : public PlanetTutorialPopup {
  public:
    PlanetTutorial03();

    void activate() override;
    void deactivate() override;
    // The registry's tick: counts the delay down.
    void onTimer(double* firedAt) override;
    void showHint();

    double delay = 0.0;
    TutorialPopup& hintPopup() { return hintPopup_; }

  private:
    uint32_t lastTick_ = 0;
    TutorialPopup hintPopup_;
};
