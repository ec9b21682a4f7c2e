#pragma once

// Linear animation steps of the landscape panes, built in code with times in milliseconds.

#include <string>

#include "kit/ofRectangle.h"
#include "ui/effects/ActionLeaves.h"
#include "ui/effects/EffectorWidget.h"
#include "ui/widgets/Widget.h"

namespace pane_steps {

// Shows or hides the target once the delay has passed.
class VisibleStep : public EffectorWidgetSetVisible {
  public:
    VisibleStep(Widget* target, bool visible, double delayMs) {
        setTarget(target);
        visible_ = visible;
        delay_ = delayMs;
    }
};

// Fades the target's alpha from one value to another.
class AlphaStep : public EffectorWidgetAlpha {
  public:
    AlphaStep(Widget* target, float from, float to, double durationMs) {
        setTarget(target);
        from_ = from;
        to_ = to;
        duration_ = durationMs;
    }
};

inline Effector* visible(Widget* target, bool shown, double delayMs = 0.0) {
    return new VisibleStep(target, shown, delayMs);
}

inline Effector* alpha(Widget* target, float from, float to, double durationMs) {
    return new AlphaStep(target, from, to, durationMs);
}

inline Effector* rectangle(Widget* target, const ofRectangle& from, const ofRectangle& to,
                           double durationMs) {
    auto* step = new EffectorWidgetRectangle();
    step->setTarget(target);
    step->setFrom(from);
    step->setTo(to);
    step->setDuration(durationMs);
    return step;
}

// Posts the event, with no parameters, once the delay has passed.
inline Effector* event(const std::string& name, double delayMs) {
    auto* step = new ActionSendEvent();
    step->setEventName(name);
    step->setDelay(delayMs);
    return step;
}

// A rectangle of no size at the middle of r.
inline ofRectangle shrunk(const ofRectangle& r) {
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f, 0.0f};
}

}  // namespace pane_steps
