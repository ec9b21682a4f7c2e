/*
 * Moves or rocks a widget along a line, a curve or a sine. The straight and curved moves work in
 * apply from an eased value; the sine motions override update and compute from the elapsed seconds
 * instead. A straight move settles its two end points on its first apply, and the edge slides
 * differ from it only in choosing those points when a target is bound. Positions are in the
 * coordinates of the target's parent, which is why the screen corner has to be converted for the
 * slides.
 */
#include "ui/effects/EffectorWidgetMove.h"

#include <cmath>
#include <utility>

#include "foundation/PlaneGeometry.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "graphics/ScreenScaler.h"

namespace {

constexpr double kPi = 3.141592653589793;

// The match is case-sensitive; loadXml lower-cases the mode beforehand.
bool hasLetter(const std::string& mode, char letter) {
    return mode.find(letter) != std::string::npos;
}

// The window in design coordinates.
ofRectangle screenRect() {
    const ScreenScaler& scaler = ScreenScaler::instance();
    return scaler.screenToDesignRect(
        {0.0f, 0.0f, static_cast<float>(scaler.screenWidth), static_cast<float>(scaler.screenHeight)});
}

// The screen's top-left corner in the coordinates widget's rectangle is given in: those of its
// parent, or design coordinates for a widget without one. Design coordinates are the ones a root
// is placed in.
ofPoint screenCornerFor(const Widget& widget, const ofRectangle& screen) {
    const ofPoint corner{screen.x, screen.y, 0.0f};
    const Widget* parent = widget.getParent();
    if (parent == nullptr) return corner;
    const Widget* root = parent;
    while (root->getParent() != nullptr) root = root->getParent();
    // Taking off the root's position makes the corner relative to the root, and pointToWidget then
    // carries it down to the parent.
    return root->pointToWidget(parent, corner - root->getPosition());
}

}  // namespace

// --- straight moves ---------------------------------------------------------------------------

std::unique_ptr<EffectorWidgetMove> EffectorWidgetMove::createTo(Widget* target, const ofPoint& destination,
                                                                 float delaySeconds, float durationSeconds,
                                                                 EasingFunction easing) {
    auto move = std::make_unique<EffectorWidgetMove>();
    move->setTarget(target);
    // The start is taken now, not at the first apply. The mode stays "ft", so a target moved
    // during the delay jumps back to this point when the move begins.
    if (target != nullptr) move->from_ = target->getPosition();
    move->to_ = destination;
    move->delay_ = delaySeconds * 1000.0f;
    move->duration_ = durationSeconds * 1000.0f;
    if (easing != nullptr) move->easing_ = easing;
    return move;
}

std::unique_ptr<EffectorWidgetMove> EffectorWidgetMove::createBy(Widget* target, const ofPoint& offset,
                                                                 float delaySeconds, float durationSeconds,
                                                                 EasingFunction easing) {
    // The offset is resolved here into a fixed destination: a target at (100, 50) with offset (30,
    // 0) goes to (130, 50).
    const ofPoint from = target != nullptr ? target->getPosition() : ofPoint();
    return createTo(target, from + offset, delaySeconds, durationSeconds, easing);
}

bool EffectorWidgetMove::loadXml(TiXmlElement* element) {
    EffectorWidget::loadXml(element);
    from_ = getXmlPoint(element, "from", 0.0f, 0.0f);
    to_ = getXmlPoint(element, "to", 0.0f, 0.0f);
    mode_ = toLower(getXmlString(element, "mode", "ft"));
    return true;
}

void EffectorWidgetMove::restart() {
    EffectorWidget::restart();
    // Has the mode letters looked at again on the next apply, so a move without "f" starts from
    // wherever the target is by then.
    needsInit_ = true;
}

void EffectorWidgetMove::reverse() {
    std::swap(from_, to_);
}

void EffectorWidgetMove::apply(float value) {
    Widget* target = target_.get();
    if (needsInit_) {
        // Cleared even without a target, so bind the target before the first apply if the mode has
        // to adjust the points.
        needsInit_ = false;
        if (target != nullptr) {
            const ofPoint current = target->getPosition();
            // The order matters, since "o" builds on the from_ settled here. With mode "to", a
            // target at (100, 50) and to_ (30, 0), from_ becomes (100, 50) and to_ (130, 50).
            // Without "t", to_ would already hold the current position when "o" adds from_.
            if (!hasLetter(mode_, 'f')) from_ = current;
            if (!hasLetter(mode_, 't')) to_ = current;
            if (hasLetter(mode_, 'o')) to_ = from_ + to_;
            // The axis letters come last, so they override what the earlier letters put in the
            // locked coordinate.
            if (hasLetter(mode_, 'x')) from_.y = to_.y = current.y;
            if (hasLetter(mode_, 'y')) from_.x = to_.x = current.x;
        }
    }
    // The value is not clamped, so an overshooting easing carries the target past to_ before it
    // settles there.
    if (target != nullptr) target->setPosition(from_ + (to_ - from_) * value);
    if (!atTimeEnd()) return;
    if (target != nullptr) target->setPosition(to_);
    finished_ = true;
}

// Bind after loading: loadXml writes both points and would replace the ones set here. The mode
// must keep its "f" and "t", or the first apply puts the current position in their place.
void EffectorWidgetMoveLeft::setTarget(Widget* target) {
    EffectorWidgetMove::setTarget(target);
    if (target == nullptr) return;
    const ofRectangle r = target->getRect();
    from_ = to_ = {r.x, r.y, 0.0f};
    // The widget's right edge touches the screen's left edge: with the corner at x 0 and a width
    // of 80 the slide starts at x -80.
    from_.x = screenCornerFor(*target, screenRect()).x - r.width;
}

void EffectorWidgetMoveTop::setTarget(Widget* target) {
    EffectorWidgetMove::setTarget(target);
    if (target == nullptr) return;
    const ofRectangle r = target->getRect();
    from_ = to_ = {r.x, r.y, 0.0f};
    from_.y = screenCornerFor(*target, screenRect()).y - r.height;
}

void EffectorWidgetMoveBottom::setTarget(Widget* target) {
    EffectorWidgetMove::setTarget(target);
    if (target == nullptr) return;
    const ofRectangle r = target->getRect();
    from_ = to_ = {r.x, r.y, 0.0f};
    const ofRectangle screen = screenRect();
    // Here the widget's own height is not needed, as its top edge starts on the screen's bottom
    // edge: corner y 0 and height 768 give 768.
    from_.y = screenCornerFor(*target, screen).y + screen.height;
}

// --- along a curve ----------------------------------------------------------------------------

void EffectorWidgetSplineMove::apply(float value) {
    // The null test, not the number of points, decides whether to build, so the curve is made once
    // and kept.
    if (spline_ == nullptr) {
        spline_ = std::make_unique<CatmullRomSpline>();
        for (const ofPoint& point : controlPoints_) spline_->add(point);
    }
    Widget* target = target_.get();
    if (target != nullptr && spline_->size() > 0) target->setPosition(spline_->sample(value));
    // The end depends on the eased value, not on the time: an easing that reaches 1 early ends the
    // move there.
    if (value >= 1.0f) finished_ = true;
}

// --- sine motions -----------------------------------------------------------------------------

EffectorWidgetMoveSin::EffectorWidgetMoveSin(const ofPoint& speed, const ofPoint& amp, const ofPoint& limit,
                                             Widget* target)
    : speed_(speed), amp_(amp), limit_(limit) {
    target_ = target;
}

bool EffectorWidgetMoveSin::loadXml(TiXmlElement* element) {
    EffectorWidget::loadXml(element);
    speed_ = getXmlPoint(element, "speed", 0.0f, 0.0f);
    amp_ = getXmlPoint(element, "amp", 0.0f, 0.0f);
    limit_ = ofPoint();
    return true;
}

// The base update runs first because the elapsed time is read after it. With speed 1 and amp 10 on
// x, the target is 10 to the right at 0.5 s and 10 to the left at 1.5 s.
void EffectorWidgetMoveSin::update(double& dtMs) {
    if (finished_) return;
    Effector::update(dtMs);
    Widget* target = target_.get();
    if (target != nullptr && origin_.z < 0.0f) {
        origin_ = target->getPosition();
        // Marks the rest position as captured. A negative z from the widget would otherwise cause
        // a new capture on each update, and the swing would drift.
        origin_.z = 0.0f;
    }
    const double seconds = getElapsedAfterDelay() / 1000.0;
    const double tx = seconds * speed_.x;
    const double ty = seconds * speed_.y;
    if (target != nullptr) {
        target->setPositionXY(origin_.x + static_cast<float>(std::sin(tx * kPi)) * amp_.x,
                              origin_.y + static_cast<float>(std::sin(ty * kPi)) * amp_.y);
    }
    // Either axis passing its limit ends both. At speed 1 a limit of 2 allows one full swing of 2
    // s; a limit of 0 leaves that axis unlimited.
    if ((limit_.x > 0.0f && tx > limit_.x) || (limit_.y > 0.0f && ty > limit_.y)) {
        if (target != nullptr) target->setPositionXY(origin_.x, origin_.y);
        finished_ = true;
    }
}

bool EffectorWidgetRotateSin::loadXml(TiXmlElement* element) {
    EffectorWidget::loadXml(element);
    speed_ = getXmlFloat(element, "speed", 0.0f);
    amp_ = getXmlFloat(element, "amp", 0.0f);
    baseAngle_ = getXmlFloat(element, "original", 0.0f);
    phase_ = getXmlFloat(element, "phase", 0.0f);
    return true;
}

void EffectorWidgetRotateSin::update(double& dtMs) {
    if (finished_) return;
    Effector::update(dtMs);
    Widget* target = target_.get();
    if (target == nullptr) return;
    const double seconds = getElapsedAfterDelay() / 1000.0;
    // The phase is added inside the sine, so it is in radians, while amp and base are degrees.
    // Speed 0.5, amp 10, base 0 and phase 0 give 10 at 1 s and -10 at 3 s, which normalizeAngle
    // turns into 350.
    float angle = static_cast<float>(std::sin(speed_ * seconds * kPi + phase_) * amp_ + baseAngle_);
    normalizeAngle(angle);
    // The transform marks its matrix dirty only when the angle changes.
    target->getTransform().setRotation(angle);
}
