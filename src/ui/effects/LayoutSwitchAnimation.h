#pragma once

#include "ui/effects/Effector.h"
#include "ui/widgets/Widget.h"

// The animation of a screen switch, made by name per switch: it holds the outgoing and the incoming
// screen (either may be missing, or go away while it runs) and fades them. Linear, no delay.
class LayoutSwitchAnimation : public Effector {
  public:
    LayoutSwitchAnimation() = default;
    explicit LayoutSwitchAnimation(double durationMs) : Effector(durationMs) {}

    void setFrom(Widget* from) { from_ = from; }
    void setTo(Widget* to) { to_ = to; }
    Widget* getFrom() const { return from_.get(); }
    Widget* getTo() const { return to_.get(); }

  protected:
    // Finished once the duration has run out.
    void finishAtTimeEnd();

    WidgetRef from_;
    WidgetRef to_;
};

// "none": finished from the start; the screens are left as they are.
class LayoutSwitchAnimationInstant : public LayoutSwitchAnimation {
  public:
    LayoutSwitchAnimationInstant() { finished_ = true; }
};

// "crossfade": the incoming screen fades in over the outgoing one in 500 ms.
class LayoutSwitchAnimationCrossFade : public LayoutSwitchAnimation {
  public:
    LayoutSwitchAnimationCrossFade() : LayoutSwitchAnimation(500.0) {}

  protected:
    void apply(float value) override;
    void onFinished() override;
};

// "crossfade2": the outgoing screen fades out while the incoming one fades in, in 500 ms.
class LayoutSwitchAnimationCrossFade2 : public LayoutSwitchAnimationCrossFade {
  protected:
    void apply(float value) override;
};

// "crossfade_planet": as "crossfade2" in 100 ms; on its first step into the "Groups" screen it also
// plays that screen's animation controller "show_scene" from its start.
class LayoutSwitchAnimationCrossFadePlanet : public LayoutSwitchAnimationCrossFade2 {
  public:
    LayoutSwitchAnimationCrossFadePlanet() { duration_ = 100.0; }

    bool isStarted() const { return started_; }

  protected:
    void apply(float value) override;
    void onFinished() override;

  private:
    bool started_ = false;
};
