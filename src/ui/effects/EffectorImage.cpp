/*
 * Turns, moves and scales a target widget over time. The speed effectors add a share of each step
 * to the widget's current value, so they build on changes made elsewhere, and they bypass the base
 * update with its delay and duration. The sine effectors let the base update advance the clock and
 * compute their value from the time past the delay. Each update fetches the target anew and does
 * nothing to it when it is null.
 */
#include "ui/effects/EffectorImage.h"

#include <cmath>

#include "foundation/PlaneGeometry.h"
#include "graphics/ScalingImage.h"
#include "kit/ofUtils.h"
#include "ui/widgets/JImage.h"

namespace {

constexpr double kPi = 3.141592653589793;

// The target, or null with a logged error for a null one.
Widget* checkedTarget(Widget* target, const char* kind) {
    // Hands the pointer back unchanged so that the check fits in a constructor's initializer list;
    // the error is logged at construction, not on each update.
    if (target == nullptr) ofLog(OF_LOG_ERROR, "%s: no target; the effector does nothing", kind);
    return target;
}

// The angle brought into [0, 360).
float wrapped(float angle) {
    normalizeAngle(angle);
    return angle;
}

// Sets the rotation when it differs; the transform then marks its matrix dirty.
void turnTo(Widget& target, float angle) {
    WidgetTransform& transform = target.getTransform();
    if (angle != transform.getRotation()) transform.setRotation(angle);
}

}  // namespace

EffectorImage::EffectorImage(Widget* target, const char* kind) : target_(checkedTarget(target, kind)) {}

// --- EffectorImageRotateSpeed -------------------------------------------------------------------

EffectorImageRotateSpeed::EffectorImageRotateSpeed(Widget* target, float speed)
    : EffectorImage(target, "EffectorImageRotateSpeed"), speed_(speed) {}

void EffectorImageRotateSpeed::update(double& dtMs) {
    Widget* target = target_.get();
    if (target == nullptr) return;
    // At speed -90 a 16 ms step is -1.44, wrapped to 358.56; from a rotation of 10 the sum 368.56
    // wraps to 8.56, a turn backwards.
    const float step = wrapped(static_cast<float>(dtMs / 1000.0 * speed_));
    turnTo(*target, wrapped(target->getTransform().getRotation() + step));
}

// --- EffectorImageRotateSin ---------------------------------------------------------------------

EffectorImageRotateSin::EffectorImageRotateSin(Widget* target, float speed, float amp, const ofPoint& pivot)
    : speed_(speed), amp_(amp), pivot_(pivot), target_(checkedTarget(target, "EffectorImageRotateSin")) {}

void EffectorImageRotateSin::update(double& dtMs) {
    // Runs before the target checks, so the clock goes on while the widget is hidden and the swing
    // reappears further along.
    Effector::update(dtMs);
    Widget* target = target_.get();
    if (target == nullptr || !target->isVisible()) return;
    // A negative coordinate in the pivot leaves the widget's centre as it is.
    if (pivot_.x >= 0.0f && pivot_.y >= 0.0f) target->setCenter(pivot_.x, pivot_.y);
    // Taken at the first update that finds the target visible. Later angles are offsets from it,
    // so the swing does not add up from frame to frame.
    if (!startAngle_) startAngle_ = target->getTransform().getRotation();
    const double seconds = getElapsedAfterDelay() / 1000.0;
    // Speed 1 makes a full swing in 2 seconds. With amp 10 and a start angle of 0 it reaches 10 at
    // 0.5 s and -10, wrapped to 350, at 1.5 s. During the delay the offset is 0.
    const float swing = wrapped(static_cast<float>(std::sin(speed_ * kPi * seconds) * amp_));
    turnTo(*target, wrapped(*startAngle_ + swing));
}

// --- EffectorImageMoveSpeed ---------------------------------------------------------------------

EffectorImageMoveSpeed::EffectorImageMoveSpeed(Widget* target, const ofPoint& velocity)
    : EffectorImage(target, "EffectorImageMoveSpeed"), velocity_(velocity) {}

void EffectorImageMoveSpeed::update(double& dtMs) {
    Widget* target = target_.get();
    if (target == nullptr) return;
    const auto seconds = static_cast<float>(dtMs / 1000.0);
    const ofRectangle& rect = target->getRect();
    target->setPosition(
        {rect.x + velocity_.x * seconds, rect.y + velocity_.y * seconds, velocity_.z * seconds});
}

// --- EffectorImageScaleSpeed --------------------------------------------------------------------

EffectorImageScaleSpeed::EffectorImageScaleSpeed(Widget* target, float speed)
    : EffectorImage(target, "EffectorImageScaleSpeed") {
    const auto* image = dynamic_cast<const JImage*>(target);
    ScalingImage* picture = image != nullptr ? image->getImage() : nullptr;
    const float width = picture != nullptr ? picture->getWidth() : 0.0f;
    // Converts a speed in width units per second to a change of scale: 50 on a picture 200 wide
    // gives 0.25 per second. The width is read just once, here. A target without a picture, or
    // with zero width, gets rate 0 and keeps its scale.
    rate_ = width != 0.0f ? speed / width : 0.0f;
}

void EffectorImageScaleSpeed::update(double& dtMs) {
    Widget* target = target_.get();
    if (target == nullptr) return;
    target->setScale(target->getTransform().getScale().x + rate_ * static_cast<float>(dtMs / 1000.0));
}

// --- EffectorImageScaleSin ----------------------------------------------------------------------

EffectorImageScaleSin::EffectorImageScaleSin(Widget* target, float speed, float amp)
    : EffectorImage(target, "EffectorImageScaleSin"), speed_(speed), amp_(amp) {}

void EffectorImageScaleSin::update(double& dtMs) {
    Effector::update(dtMs);
    Widget* target = target_.get();
    if (target == nullptr) return;
    const double seconds = getElapsedAfterDelay() / 1000.0;
    // Swings about 1 whatever scale the widget had before: amp 0.2 runs between 0.8 and 1.2, and
    // during the delay the scale is held at 1.
    target->setScale(static_cast<float>(std::sin(speed_ * kPi * seconds) * amp_ + 1.0));
}
