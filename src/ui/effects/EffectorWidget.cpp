/*
 * Fades, moves, scales, shows or hides one widget from the eased value that each apply receives.
 * That value shapes the motion, while elapsed time decides the end, except for the visibility
 * change, which ends on its first apply. Loading runs the parent's attributes first, then adds the
 * class's own. A missing target skips the write but not the finish.
 */
#include "ui/effects/EffectorWidget.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/XmlValues.h"

namespace {

constexpr double kPi = 3.141592653589793;

float lerp(float from, float to, float t) {
    return from + (to - from) * t;
}

// Half a sine wave over the run: 0 at both ends, 1 in the middle.
float halfWave(float t) {
    return static_cast<float>(std::sin(t * kPi));
}

}  // namespace

bool EffectorWidget::loadXml(TiXmlElement* element) {
    Effector::loadXml(element);
    targetName_ = getXmlString(element, "widget", "");
    return true;
}

// --- visibility -------------------------------------------------------------------------------

bool EffectorWidgetSetVisible::loadXml(TiXmlElement* element) {
    EffectorWidget::loadXml(element);
    visible_ = getXmlInt(element, "visible", 1) != 0;
    return true;
}

void EffectorWidgetSetVisible::apply(float /*value*/) {
    if (Widget* target = target_.get()) target->setVisible(visible_);
    finished_ = true;
}

// --- alpha ------------------------------------------------------------------------------------

EffectorWidgetAlpha::EffectorWidgetAlpha(Widget* target, float delaySeconds, float durationSeconds,
                                         float from, float to)
    : from_(from), to_(to) {
    target_ = target;
    // Times are kept in milliseconds: a delay of 0.5 s is stored as 500.
    delay_ = delaySeconds * 1000.0f;
    duration_ = durationSeconds * 1000.0f;
}

bool EffectorWidgetAlpha::loadXml(TiXmlElement* element) {
    EffectorWidget::loadXml(element);
    from_ = getXmlFloat(element, "from", 1.0f);
    to_ = getXmlFloat(element, "to", 1.0f);
    return true;
}

void EffectorWidgetAlpha::reverse() {
    std::swap(from_, to_);
}

void EffectorWidgetAlpha::apply(float value) {
    // An overshooting easing needs the clamp: from 0 to 1, a value of 1.1 would give an alpha of
    // 1.1.
    if (Widget* target = target_.get()) target->setAlpha(std::clamp(lerp(from_, to_, value), 0.0f, 1.0f));
    finishAtTimeEnd();
}

void EffectorWidgetAlpha::finishAtTimeEnd() {
    if (!atTimeEnd()) return;
    // The last eased value need not be exactly 1, so the end value is written outright.
    if (Widget* target = target_.get()) target->setAlpha(to_);
    finished_ = true;
}

bool EffectorWidgetAlphaAmp::loadXml(TiXmlElement* element) {
    EffectorWidgetAlpha::loadXml(element);
    amp_ = getXmlFloat(element, "amp", 0.0f);
    return true;
}

void EffectorWidgetAlphaAmp::apply(float value) {
    if (Widget* target = target_.get())
        target->setAlpha(std::clamp(from_ - halfWave(value) * amp_, 0.0f, 1.0f));
    finishAtTimeEnd();
}

// --- rectangle --------------------------------------------------------------------------------

void EffectorWidgetRectangle::reverse() {
    std::swap(from_, to_);
}

void EffectorWidgetRectangle::apply(float value) {
    Widget* target = target_.get();
    if (target != nullptr) {
        target->setRect({lerp(from_.x, to_.x, value), lerp(from_.y, to_.y, value),
                         lerp(from_.width, to_.width, value), lerp(from_.height, to_.height, value)});
    }
    if (!atTimeEnd()) return;
    if (target != nullptr) target->setRect(to_);
    finished_ = true;
}

// --- scale ------------------------------------------------------------------------------------

bool EffectorWidgetScale::loadXml(TiXmlElement* element) {
    EffectorWidget::loadXml(element);
    from_ = getXmlFloat(element, "from", 1.0f);
    to_ = getXmlFloat(element, "to", 1.0f);
    return true;
}

void EffectorWidgetScale::reverse() {
    std::swap(from_, to_);
}

void EffectorWidgetScale::apply(float value) {
    if (Widget* target = target_.get()) {
        // Captured once, because setRect below changes the rectangle this is read from; scaling
        // the current one would compound on each pass. A width of 0 means not captured yet.
        if (base_.width == 0.0f) base_ = target->getRect();
        const float s = lerp(from_, to_, value);
        const float width = base_.width * s;
        const float height = base_.height * s;
        // Half the size difference goes to each side, so the middle stays put: x 50 and width 100
        // at s 0.5 become x 75 and width 50, with the middle at 100 both times.
        target->setRect({base_.x + (base_.width - width) * 0.5f, base_.y + (base_.height - height) * 0.5f,
                         width, height});
    }
    if (atTimeEnd()) finished_ = true;
}

bool EffectorWidgetScaleAmp::loadXml(TiXmlElement* element) {
    // Bypasses EffectorWidgetScale::loadXml, so "from" and "to" in the element are not read.
    EffectorWidget::loadXml(element);
    amp_ = getXmlFloat(element, "amp", 0.0f);
    return true;
}

void EffectorWidgetScaleAmp::apply(float value) {
    Widget* target = target_.get();
    // Drives the widget's scale, not its rectangle, so base_ plays no part.
    if (target != nullptr) target->setScale(std::clamp(from_ - halfWave(value) * amp_, 0.0f, 1.0f));
    if (!atTimeEnd()) return;
    if (target != nullptr) target->setScale(to_);
    finished_ = true;
}
