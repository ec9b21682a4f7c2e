/*
 * Fades the two screens of a switch by setting their alpha on each step. The value is clamped to
 * 0..1 for the alpha, while the end is decided by elapsed time alone. Either screen may be gone at
 * any step, so each reference is checked before use.
 */
#include "ui/effects/LayoutSwitchAnimation.h"

#include <algorithm>

#include "ui/effects/AnimationController.h"
#include "ui/layouts/Layout.h"

void LayoutSwitchAnimation::finishAtTimeEnd() {
    if (getElapsedAfterDelay() >= duration_) finished_ = true;
}

void LayoutSwitchAnimationCrossFade::apply(float value) {
    const float e = std::clamp(value, 0.0f, 1.0f);
    if (Widget* to = to_.get()) to->setAlpha(e);
    finishAtTimeEnd();
}

// Both screens end opaque; without this an outgoing screen faded to 0 by the second variant would
// stay invisible when shown again.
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

void LayoutSwitchAnimationCrossFadePlanet::apply(float value) {
    // The flag is set whatever the screen is, so the lookup runs once per run and later steps do
    // not restart the scene.
    if (!started_) {
        started_ = true;
        auto* screen = dynamic_cast<Layout*>(to_.get());
        if (screen != nullptr && (screen->getName() == "Groups" || screen->getRegistryName() == "Groups")) {
            if (auto* scene = dynamic_cast<AnimationController*>(screen->findChild("show_scene", true)))
                scene->play(true);
        }
    }
    LayoutSwitchAnimationCrossFade2::apply(value);
}

void LayoutSwitchAnimationCrossFadePlanet::onFinished() {
    LayoutSwitchAnimationCrossFade2::onFinished();
    // Re-arms the scene start in case the same object runs again.
    started_ = false;
}
