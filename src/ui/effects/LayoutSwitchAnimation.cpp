#include "ui/effects/LayoutSwitchAnimation.h"

#include <algorithm>

void LayoutSwitchAnimation::finishAtTimeEnd() {
    if (getElapsedAfterDelay() >= duration_) finished_ = true;
}

void LayoutSwitchAnimationCrossFade::apply(float value) {
    const float e = std::clamp(value, 0.0f, 1.0f);
    if (Widget* to = to_.get()) to->setAlpha(e);
    finishAtTimeEnd();
}

void LayoutSwitchAnimationCrossFade::onFinished() {
    if (Widget* from = from_.get()) from->setAlpha(1.0f);
    if (Widget* to = to_.get()) to->setAlpha(1.0f);
}

void LayoutSwitchAnimationCrossFade2::apply(float value) {
    const float e = std::clamp(value, 0.0f, 1.0f);
    if (Widget* from = from_.get()) from->setAlpha(1.0f - e);
    if (Widget* to = to_.get()) to->setAlpha(e);
    finishAtTimeEnd();
}
