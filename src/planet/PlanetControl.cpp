/*
 * Moves, zooms and turns the planet widget for the camera, one component for each, all working
 * through the control's current target. Requests such as moveTo(), zoomTo() and rotateTo() either
 * act at once or store a timed change that update() carries forward by the milliseconds it is
 * given. Zoom and position are coupled: a scale change asks the mover to settle, because the
 * circle the centre may lie in grows with the scale. The target has to be set before attachAll(),
 * which recentres the widget and clears its rotation.
 */
#include "planet/PlanetControl.h"

#include <algorithm>
#include <cmath>

#include "foundation/PlaneGeometry.h"
#include "planet/PlanetHost.h"
#include "ui/widgets/Widget.h"

namespace {

ofPoint rectCentre(const ofRectangle& r) {
    return {r.x + r.width / 2.0f, r.y + r.height / 2.0f, 0.0f};
}

float length(const ofPoint& p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}

}  // namespace

Widget* PlanetControllerComponent::target() const {
    return control_ != nullptr ? control_->getTarget() : nullptr;
}

// --- mover ----------------------------------------------------------------------------------------

float PlanetMover::ease(int easing, float progress) {
    // The cosine curve starts and ends gently: progress 0.25 gives about 0.15, and 0.5 gives 0.5.
    // An unknown easing counts as linear.
    switch (easing) {
        case kSqrt:
            return std::sqrt(std::max(progress, 0.0f));
        case kSquare:
            return progress * progress;
        case kCosine:
            return static_cast<float>((std::sin(M_PI * progress - M_PI / 2.0) + 1.0) * 0.5);
        default:
            return progress;
    }
}

ofPoint PlanetMover::centre() const {
    Widget* widget = target();
    return widget != nullptr ? rectCentre(widget->getRect()) : ofPoint();
}

void PlanetMover::placeCentre(const ofPoint& p) {
    Widget* widget = target();
    if (widget == nullptr) return;
    const ofPoint own = rectCentre(widget->getBounds());
    widget->setPosition({p.x - own.x, p.y - own.y, 0.0f});
}

ofPoint PlanetMover::viewCentre() const {
    return control_ != nullptr ? rectCentre(control_->getViewRect()) : ofPoint();
}

// Radius, around the view centre, of the circle the planet's centre may lie in. The planet's width
// serves both axes: a 1000 by 700 design with a planet 500 wide gives 0.5 * min(1200, 900) = 450
// at scale 1 and 787.5 at scale 1.75.
float PlanetMover::maxOffset() const {
    Widget* widget = target();
    if (widget == nullptr) return 0.0f;
    const ofPoint design = planetHost().designSize();
    const float w = widget->getBounds().width;
    const float s = widget->getTransform().getScale().x;
    return 0.5f * std::min(design.x + 0.4f * w, design.y + 0.4f * w) * s;
}

ofPoint PlanetMover::clampedCentre() const {
    const ofPoint c = centre();
    const ofPoint o = viewCentre();
    const ofPoint d(c.x - o.x, c.y - o.y);
    const float distance = length(d);
    const float radius = maxOffset();
    // A centre outside the circle is pulled straight back to its edge: an offset of (300, 400) is
    // 500 long and becomes (150, 200) for a radius of 250.
    if (distance > radius && distance > 0.0f)
        return {o.x + d.x / distance * radius, o.y + d.y / distance * radius, 0.0f};
    return c;
}

void PlanetMover::stepTween(PlanetTween& tween, double dtMs) {
    if (!tween.active) return;
    // Progress is a fraction of the whole move, so a tween without a duration ends on its first
    // step.
    if (tween.duration <= 0.0f)
        tween.progress = 1.0f;
    else
        tween.progress += static_cast<float>(dtMs / 1000.0) / tween.duration;
    // The last step places the exact end, so a long frame cannot overshoot it.
    if (tween.progress >= 1.0f) {
        placeCentre(tween.to);
        tween.active = false;
        return;
    }
    const float e = ease(tween.easing, tween.progress);
    placeCentre({tween.from.x + (tween.to.x - tween.from.x) * e, tween.from.y + (tween.to.y - tween.from.y) * e, 0.0f});
}

// A new move replaces the running one and starts from where the centre is now. A settle waiting in
// pending_ is kept and runs afterwards.
void PlanetMover::moveTo(const ofPoint& p, double ms, int easing) {
    if (target() == nullptr) return;
    if (ms == 0.0) {
        placeCentre(p);
        active_.active = false;
        return;
    }
    active_ = PlanetTween{centre(), p, static_cast<float>(ms / 1000.0), 0.0f, easing, true};
}

void PlanetMover::moveBy(const ofPoint& offset, double ms) {
    const ofPoint c = centre();
    moveTo({c.x + offset.x, c.y + offset.y, 0.0f}, ms, kLinear);
}

// Asks for the centre to return to the allowed circle. While a move runs, the request waits in
// pending_, replacing an earlier one, and then only its duration and easing count. Even with 0
// seconds the centre moves in a later update(), not here.
void PlanetMover::settle(float seconds) {
    if (target() == nullptr) return;
    const PlanetTween tween{centre(), clampedCentre(), seconds, 0.0f, kCosine, true};
    if (active_.active)
        pending_ = tween;
    else
        active_ = tween;
}

void PlanetMover::recentre(float seconds) {
    if (target() == nullptr) return;
    if (seconds == 0.0f) {
        placeCentre(viewCentre());
        active_.active = false;
        return;
    }
    active_ = PlanetTween{centre(), viewCentre(), seconds, 0.0f, kCosine, true};
}

void PlanetMover::focusTo(const ofPoint& p, double ms) {
    Widget* widget = target();
    if (widget == nullptr) return;
    const ofPoint own = rectCentre(widget->getBounds());
    const ofPoint view = viewCentre();
    moveTo({view.x + (p.x - own.x), view.y + (p.y - own.y), 0.0f}, ms, kCosine);
}

void PlanetMover::attach(IPlanetControl* control) {
    PlanetControllerComponent::attach(control);
    // Tweens hold absolute points, so those left from before the attach would pull the widget away
    // from the centre again.
    active_.active = false;
    pending_.active = false;
    recentre(0.0f);
}

void PlanetMover::update(double dtMs) {
    if (target() == nullptr) return;
    if (!active_.active && pending_.active) {
        // The waiting settle takes its first step in this same update. Its ends are measured now,
        // because the move before it and any zoom have changed the centre and the radius.
        active_ = pending_;
        active_.from = centre();
        active_.to = clampedCentre();
        pending_.active = false;
    }
    stepTween(active_, dtMs);
}

// --- scaler ---------------------------------------------------------------------------------------

float PlanetScaler::scaleForLevel(float level) {
    // Two slopes meet at level 0: -1 gives 0.75, -0.5 gives 0.875, 0.5 gives 1.375 and 1 gives
    // 1.75.
    const float l = std::clamp(level, -1.0f, 1.0f);
    if (l < 0.0f) return 1.0f - 0.25f * std::fabs(l);
    if (l > 0.0f) return 1.0f + 0.75f * l;
    return 1.0f;
}

void PlanetScaler::zoomTo(float level, double ms) {
    // A NaN would pass through the clamp and never equal itself, leaving isBusy() true.
    if (!std::isfinite(level)) return;
    const float l = std::clamp(level, -1.0f, 1.0f);
    targetLevel_ = l;
    // Level and scale advance separately: from 0 to 1 in 4000 ms the level gains 0.25 a second
    // while the scale runs from 1 to 1.75.
    if (ms != 0.0 && l != level_) {
        speed_ = std::fabs(l - level_) / static_cast<float>(ms / 1000.0);
        fromScale_ = scaleForLevel(level_);
        toScale_ = scaleForLevel(l);
        duration_ = ms;
        elapsed_ = 0.0;
        return;
    }
    // The instant path also ends a running zoom, since level_ now equals targetLevel_.
    const bool changed = l != level_;
    level_ = l;
    if (changed) apply();
    speed_ = 0.0f;
}

void PlanetScaler::apply() {
    level_ = std::clamp(level_, -1.0f, 1.0f);
    if (Widget* widget = target()) {
        widget->setScale(scaleForLevel(level_));
        // The settle comes after setScale() because the mover reads the widget's scale for its
        // radius.
        if (PlanetMover* mover = control_->getMover()) mover->settle(0.0f);
    }
}

void PlanetScaler::update(double dtMs) {
    if (!isBusy()) return;
    elapsed_ += dtMs;
    const double p = duration_ > 0.0 ? std::clamp(elapsed_ / duration_, 0.0, 1.0) : 1.0;
    if (Widget* widget = target()) {
        widget->setScale(static_cast<float>(fromScale_ + (toScale_ - fromScale_) * p));
        if (PlanetMover* mover = control_->getMover()) mover->settle(0.0f);
    }
    const float gap = targetLevel_ - level_;
    const float step = (gap > 0.0f ? 1.0f : -1.0f) * speed_ * static_cast<float>(dtMs / 1000.0);
    // The last step takes the target level exactly, as isBusy() compares the two floats for
    // equality.
    if (std::fabs(step) < std::fabs(gap))
        level_ += step;
    else
        level_ = targetLevel_;
}

// --- rotate ---------------------------------------------------------------------------------------

float stepPlanetTurn(float startAngle, float targetAngle, bool decaying, float duration, float dtSeconds,
                     float& progress, float& speed) {
    progress += speed * dtSeconds;
    float angle;
    // Here progress is a fraction from 0 to 1. Mixing direction vectors instead of numbers takes
    // the short way round: 350 to 10 passes through 0.
    if (!decaying) {
        progress = std::clamp(progress, 0.0f, 1.0f);
        const ofPoint v = lerpPoint(angleToVector(startAngle), angleToVector(targetAngle), progress);
        // Vectors of opposite directions can cancel out halfway and then have no angle, so the
        // plain numbers are mixed instead.
        angle = (v.x == 0.0f && v.y == 0.0f) ? startAngle + (targetAngle - startAngle) * progress : vectorAngle(v);
        if (progress >= 1.0f) speed = 0.0f;
    } else {
        // A decaying turn measures progress against duration, which must be above 0, and brakes
        // harder the further it has come. The angles are mixed as numbers, so a difference above
        // 180 degrees keeps its direction. A 90 degree turn over 3 seconds starts at 10 degrees
        // per second and stops after about 40 degrees.
        speed -= dtSeconds * speed * progress / duration;
        angle = startAngle + (targetAngle - startAngle) * progress / duration;
        // The speed only tends to 0 for turns longer than about 1.41 s: end them once it has died away.
        const float degreesPerSecond = std::fabs(targetAngle - startAngle) * speed / duration;
        if (progress >= duration || degreesPerSecond < PlanetRotate::kStopDegreesPerSecond) speed = 0.0f;
    }
    normalizeAngle(angle);
    return angle;
}

void PlanetRotate::attach(IPlanetControl* control) {
    PlanetControllerComponent::attach(control);
    speed_ = 0.0f;
    if (Widget* widget = target()) widget->setRotation(0.0f);
}

void PlanetRotate::rotateTo(float angle, double ms, bool decaying) {
    Widget* widget = target();
    if (widget == nullptr || !std::isfinite(angle)) return;
    float start = widget->getTransform().getRotation();
    normalizeAngle(start);
    // The start is normalized and written back while the target angle stays as given; a decaying
    // turn uses their plain difference.
    if (start != widget->getTransform().getRotation()) widget->setRotation(start);
    startAngle_ = start;
    targetAngle_ = angle;
    decaying_ = decaying;
    progress_ = 0.0f;
    duration_ = static_cast<float>(ms / 1000.0);
    // Zero or negative time sets the end angle at once, which also keeps a zero duration out of
    // the divisions in stepPlanetTurn().
    if (duration_ <= 0.0f) {
        speed_ = 0.0f;
        float end = angle;
        normalizeAngle(end);
        widget->setRotation(end);
        return;
    }
    speed_ = 1.0f / duration_;
}

void PlanetRotate::update(double dtMs) {
    // speed_ doubles as the running flag: stepPlanetTurn() sets it to 0 when the turn ends.
    if (speed_ <= 0.0f) return;
    Widget* widget = target();
    if (widget == nullptr) {
        speed_ = 0.0f;
        return;
    }
    const float angle = stepPlanetTurn(startAngle_, targetAngle_, decaying_, duration_,
                                       static_cast<float>(dtMs / 1000.0), progress_, speed_);
    if (angle != widget->getTransform().getRotation()) widget->setRotation(angle);
}

// --- control --------------------------------------------------------------------------------------

PlanetControl::PlanetControl()
    : mover_(new PlanetMover()), scaler_(new PlanetScaler()), rotate_(new PlanetRotate()) {}

PlanetControl::~PlanetControl() {
    delete mover_;
    delete scaler_;
    delete rotate_;
}

ofRectangle PlanetControl::getViewRect() {
    const ofPoint design = planetHost().designSize();
    return {0.0f, 0.0f, design.x, design.y};
}

void PlanetControl::attachAll() {
    mover_->attach(this);
    // The scaler has only the base attach(), so its level and the widget's scale survive this.
    scaler_->attach(this);
    rotate_->attach(this);
}

void PlanetControl::updateAll(double dtMs) {
    // The mover goes first, so a settle the scaler asks for in this update is carried out in the
    // next one at the earliest.
    mover_->update(dtMs);
    scaler_->update(dtMs);
    rotate_->update(dtMs);
}

bool PlanetControl::isBusy() const {
    return mover_->isBusy() || scaler_->isBusy() || rotate_->isBusy();
}

// Measured from the centre of the parent's bounds, not from the view rectangle; zero without a
// target or a parent.
ofPoint PlanetControl::planetOffset() {
    if (target_ == nullptr || target_->getParent() == nullptr) return {};
    const ofPoint c = rectCentre(target_->getRect());
    const ofPoint p = rectCentre(target_->getParent()->getBounds());
    return {c.x - p.x, c.y - p.y, 0.0f};
}

float PlanetControl::planetOffsetLength() {
    return length(planetOffset());
}
