#pragma once

#include "foundation/EventDispatcher.h"
#include "screens/PlanetView.h"
#include "ui/layouts/Layout.h"

// The planet screen, as far as the main game's tutorials see it: it has a child "back" and knows
// whether its appearance animation has finished ("e_appear_anim_finish") since it was shown last.
class PlanetLayout : public Layout, public EventListener, public PlanetView {
  public:
    PlanetLayout() = default;
    ~PlanetLayout() override;

    // Listens for the end of the appearance animation.
    void refresh() override;
    // Forgets that the animation finished.
    void deactivate() override;
    bool onEvent(Event* event) override;

    bool hasAppeared() const override { return appeared_; }

  private:
    bool appeared_ = false;
};
