#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "foundation/EventDispatcher.h"
#include "ui/widgets/Widget.h"

class Label;

namespace za_directmatch {

// The match game's one-shot help texts. Steps wait in a queue; each is shown in the screen's
// "tutorial" label once the layout has hidden its tool bar, and the tool bar comes back when none
// is left. The layout answers every request with an event. A request left unanswered for
// kHandshakeTimeout seconds ends the tutorial's turn as if everything were hidden again.
class Tutorial : public EventListener {
  public:
    struct Step {
        bool done = false;
        bool autoHide = false;
        std::string text;
    };
    // 0 shown, 1 hidden, 2 changing.
    static constexpr int32_t kShown = 0;
    static constexpr int32_t kHidden = 1;
    static constexpr int32_t kChanging = 2;
    static constexpr float kHandshakeTimeout = 5.0f;

    Tutorial() = default;
    ~Tutorial() override;
    Tutorial(const Tutorial&) = delete;
    Tutorial& operator=(const Tutorial&) = delete;

    // Every step not done, nothing queued, subscribed again, the label looked up.
    void reset();
    void findLabel();
    void showStep(const std::string& name);
    // The player did what the shown step asks.
    void stepAction(const std::string& name);
    bool isActive() const;
    std::string currentStep() const;
    bool wantsSlowMotion() const;
    bool onEvent(Event* event) override;
    // Seconds of the frame: counts how long a request waits for its answer.
    void update(float dt);

    std::map<std::string, Step> steps;
    std::deque<std::string> pending;
    std::string current;
    int32_t popupState = kHidden;
    int32_t toolBarState = kShown;

    Label* getLabel() const;

  private:
    void hideToolBar();
    void showToolBar();
    void showNext();
    // Forgets what waits and takes both bars as settled: popup hidden, tool bar shown.
    void abandon();
    bool waitingForLayout() const;

    WidgetRef label_;
    float waited_ = 0.0f;
};

}  // namespace za_directmatch
