#pragma once

#include <cstdint>
#include <string>

#include "foundation/EventDispatcher.h"
#include "game/LogicCondition.h"
#include "screens/tutorials/TutorialPopup.h"

// A condition of the main game's episode that is also a tutorial step. The game flow asks it every
// frame whether it is met; after any of its events it removes its arrows and looks at the screen
// again (step), and it is met, and done, once its state is 999. Its state is kept in the game save
// next to the other conditions ("state"). Main thread only.
class TutorialCondition : public LogicCondition, public EventListener {
  public:
    static constexpr uint32_t kDone = 999;

    TutorialCondition() = default;
    ~TutorialCondition() override;

    // "state" as a decimal number.
    void saveState(TiXmlElement* element) override;
    // "state" when present: its value when the whole text is a decimal number, else 0.
    void loadState(const TiXmlElement* element) override;
    // The tutorial starts again.
    void resetActions() override;
    void markActionsDone() override;
    bool areActionsDone() const override { return state == kDone; }
    bool isMet() override;
    // Shows what the current situation calls for; leaves drawn false to be asked again next frame.
    virtual void step() = 0;
    // Clears drawn; never consumes the event.
    bool onEvent(Event* event) override;

    bool isDrawn() const { return drawn; }
    uint32_t getState() const { return state; }
    void setState(uint32_t value) { state = value; }
    TutorialPopup& getPopup() { return popup; }

  protected:
    void listen(const char* eventName);

    bool drawn = false;
    uint32_t state = 0;
    TutorialPopup popup;
};
