#pragma once

#include <string>

#include "foundation/EventDispatcher.h"
#include "foundation/SchedulerTime.h"
#include "screens/tutorials/TurorialMng.h"
#include "screens/tutorials/TutorialPopup.h"
#include "ui/widgets/JButton.h"

// A tutorial of the mode's menu that shows one popup.
class HOGTutorialPopap : public ATutorial {
  public:
    HOGTutorialPopap(const std::string& tutorialId, const std::string& layoutName);
    ~HOGTutorialPopap() override;
    // Not complete, not active, the popup taken off.
    bool reset() override;

    TutorialPopup& getPopup() { return popup_; }

  protected:
    // Sets complete and saves the tutorials, unless it is complete already.
    void markComplete();

    TutorialPopup popup_;
};

// One second after the menu first shows, the first game's button gets the popup "HOG_TUT_01",
// which goes when a locked game is tapped or the menu is left.
class HOGTutorial01 : public HOGTutorialPopap, public EventListener {
  public:
    HOGTutorial01();
    ~HOGTutorial01() override;

    void activate() override;
    void deactivate() override;
    // The registry's tick: nothing to do.
    void onTimer(double* /*firedAt*/) override {}
    // The one-second timer has fired.
    void onDelay();
    bool onEvent(Event* event) override;
    void show();

  private:
    // The interval timer's listener, apart from the registry's tick that reaches every tutorial.
    class Delay : public TimerListener {
      public:
        explicit Delay(HOGTutorial01& owner) : owner_(owner) {}
        void onTimer(double* /*firedAt*/) override { owner_.onDelay(); }

      private:
        HOGTutorial01& owner_;
    };
    Delay delay_{*this};
};

// The first time a box closes on the menu, the back button makes way for a button with the popup
// "HOG_TUT_02" that leads into the main game.
class HOGTutorial02 : public HOGTutorialPopap, public EventListener, public JButtonDelegate {
  public:
    HOGTutorial02();
    ~HOGTutorial02() override;

    void activate() override;
    void deactivate() override;
    bool onEvent(Event* event) override;
    void buttonClicked(JButton* button) override;
    void show();
};

// The current screen's root widget; null without one.
Widget* currentScreenRoot();
