/*
 * Drives timed changes to a graphic's alpha, position, scale and angle. An update moves the
 * effector's own clock and calls step, which decides from the time window whether onStart, apply
 * and onFinish run; the concrete classes fill in those hooks and write to the shared target.
 * Progress is the fraction of the window that has passed, and some kinds can bend it through an
 * owned cosine modifier. The two wall effectors work out their wall in onStart, and their apply
 * relies on it from then on.
 */
#include "graphics/scene/SceneEffector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graphics/scene/Graphic.h"

namespace graphic {

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kThreeHalfPi = 4.712389f;

}  // namespace

namespace modifiers {

float cosineCurve(float p, float a, float b) {
    const float cosA = std::cos(a);
    // Dividing by cos(b) - cos(a) brings the ends out at 0 and 1, so a and b must have different
    // cosines. From 0 to pi / 2 this is 1 - cos(p * pi / 2): p = 0.5 gives about 0.29.
    return (std::cos(a + (b - a) * std::min(p, 1.0f)) - cosA) / (std::cos(b) - cosA);
}

float SinExpand::apply(float p) {
    return cosineCurve(p, 0.0f, kHalfPi);
}

float SinDiminish::apply(float p) {
    // This quarter of the cosine changes fastest at its start, so p = 0.5 already gives about
    // 0.71.
    return cosineCurve(p, kHalfPi, kPi);
}

float FullArc::apply(float p) {
    return cosineCurve(p, 0.0f, kPi);
}

}  // namespace modifiers

// --- the window --------------------------------------------------------------------------------

Effector::Effector(float start, float end, bool endless) : start_(start), end_(end), endless_(endless) {}

void Effector::update(float dt) {
    time_ += speed_ * dt;
    step();
}

void Effector::step() {
    if (!running_) return;
    if (inWindow()) {
        // onStart comes before the first apply, and only when a step lands inside the window.
        if (!started_) {
            started_ = true;
            onStart();
        }
        apply();
        return;
    }
    if (!endless_ && end_ <= time_) {
        // Pulling the clock back to the end makes the last apply see a progress of 1: with a
        // window from 1 to 3 and a time of 3.4 it would otherwise be 1.2.
        time_ = end_;
        apply();
        // Cleared before onFinish, so isFinished already holds inside that hook.
        running_ = false;
        started_ = false;
        onFinish();
    }
}

bool Effector::isFinished() const {
    return !running_ && end_ <= time_ && !endless_;
}

bool Effector::hasStarted() const {
    return start_ <= time_;
}

// The window length is the divisor, so getProgress and AlphaEffector test for end_ <= start_
// before calling. In an endless effector the result passes 1 once the clock is beyond end_.
float Effector::rawProgress() const {
    return (time_ - start_) / (end_ - start_);
}

bool Effector::inWindow() const {
    if (endless_) return time_ >= start_;
    return start_ <= time_ && time_ < end_;
}

// Takes ownership of modifier, so each effector needs its own heap object; null means linear
// progress.
EffectorWithTimeModifier::EffectorWithTimeModifier(float start, float end, bool endless,
                                                   modifiers::BaseModifier* modifier)
    : Effector(start, end, endless), modifier_(modifier) {}

// The base copy carries over the clock, flags and target, so a copy made halfway goes on from
// there. The modifier has a single owner and is therefore cloned.
EffectorWithTimeModifier::EffectorWithTimeModifier(const EffectorWithTimeModifier& other)
    : Effector(other), modifier_(other.modifier_ != nullptr ? other.modifier_->clone() : nullptr) {}

float EffectorWithTimeModifier::getProgress() const {
    const float p = end_ <= start_ ? 1.0f : rawProgress();
    return modifier_ != nullptr ? modifier_->apply(p) : p;
}

// --- the kinds ---------------------------------------------------------------------------------

AlphaEffector::AlphaEffector(float start, float end, bool endless, float from, float to)
    : Effector(start, end, endless), from_(from), to_(to) {}

void AlphaEffector::apply() {
    if (target_ == nullptr) return;
    const float p = end_ <= start_ ? 1.0f : rawProgress();
    // The cast drops the fraction: from 255 to 0 at a progress of 0.25 gives 191.25, set as 191.
    target_->setAlpha(static_cast<int>(from_ + (to_ - from_) * p));
}

void AlphaEffector::onFinish() {
    // Rounding in the blend can land just under to_, and the cast would then lose a whole step, so
    // the end value is set directly.
    if (target_ != nullptr) target_->setAlpha(static_cast<int>(to_));
}

MoveEffector::MoveEffector(float start, float end, bool endless, const ofPoint& from, const ofPoint& to,
                           modifiers::BaseModifier* modifier)
    : EffectorWithTimeModifier(start, end, endless, modifier),
      fromX_(from.x),
      fromY_(from.y),
      toX_(to.x),
      toY_(to.y) {}

void MoveEffector::apply() {
    if (target_ == nullptr) return;
    const float p = getProgress();
    target_->setCenter({fromX_ + (toX_ - fromX_) * p, fromY_ + (toY_ - fromY_) * p, 0.0f});
}

ScaleEffector::ScaleEffector(float start, float end, bool endless, float from, float to, int32_t axis,
                             modifiers::BaseModifier* modifier)
    : EffectorWithTimeModifier(start, end, endless, modifier), from_(from), to_(to), axis_(axis) {}

void ScaleEffector::apply() {
    if (target_ == nullptr) return;
    const float s = from_ + (to_ - from_) * getProgress();
    switch (axis_) {
        case 0:
            target_->setScaleX(s);
            break;
        case 1:
            target_->setScaleY(s);
            break;
        case 2:
            target_->setScale(s);
            break;
        default:
            break;
    }
}

RotateEffector::RotateEffector(float start, float end, bool endless, float from, float to,
                               modifiers::BaseModifier* modifier)
    : EffectorWithTimeModifier(start, end, endless, modifier), from_(from), to_(to) {}

void RotateEffector::apply() {
    // Blends the plain numbers without seeking the short way round: 350 to 10 turns back through
    // 340 degrees.
    if (target_ != nullptr) target_->setAngle(from_ + (to_ - from_) * getProgress());
}

ShakeEffector::ShakeEffector(float start, float end, bool endless, float from, float to)
    : Effector(start, end, endless), from_(from), to_(to) {}

void ShakeEffector::apply() {
    if (target_ == nullptr) return;
    const float p = rawProgress();
    // The phase asin(0.5) makes the wave 0.5 at both ends, since whole swings bring it back. The
    // wave spans -1 to 1, so from 0 to 10 starts at 5 and swings between 10 and -10.
    const float wave = std::sin(std::asin(0.5f) + p * static_cast<float>(swings_) * kPi * 2.0f);
    target_->setAngle(from_ + (to_ - from_) * wave);
}

// Positive y points down, so side 3 is +1. Any other side gives the up-left diagonal, which is
// longer than 1.
ofPoint sideDirection(int32_t side) {
    switch (side) {
        case 1:
            return {-1.0f, 0.0f, 0.0f};
        case 2:
            return {1.0f, 0.0f, 0.0f};
        case 3:
            return {0.0f, 1.0f, 0.0f};
        case 4:
            return {0.0f, -1.0f, 0.0f};
        default:
            return {-1.0f, -1.0f, 0.0f};
    }
}

JellyEffector::JellyEffector(float start, float end, bool endless, const ofPoint& rest, int32_t mode)
    : Effector(start, end, endless), mode_(mode), restX_(rest.x), restY_(rest.y) {}

void JellyEffector::onStart() {
    const ofPoint d = sideDirection(side_);
    directionX_ = d.x;
    directionY_ = d.y;
    // The wall lies half the target's size from the rest point: with side 3, rest y 100 and height
    // 40, wallY_ is 120.
    if (target_ == nullptr) return;
    if (side_ == 1 || side_ == 2) {
        wallX_ = restX_ + static_cast<float>(target_->getWidth() * static_cast<int>(d.x) / 2);
        wallY_ = restY_;
    } else if (side_ == 3 || side_ == 4) {
        wallX_ = restX_;
        wallY_ = restY_ + static_cast<float>(target_->getHeight() * static_cast<int>(d.y) / 2);
    }
}

void JellyEffector::apply() {
    // The closing apply at the end time returns here, so the pose from the last step inside the
    // window stays.
    if (target_ == nullptr || !inWindow()) return;
    const float p = rawProgress();
    // The phase of 3/2 pi makes the offset start at 0, and it never turns negative inside the
    // window. With amplitude 10 and 2 swings it is 7.5 at p = 0.25, 0 at 0.5 and 2.5 at 0.75.
    const float d = static_cast<float>(amplitude_) * (1.0f - p) * 0.5f *
                    (1.0f + std::sin(kThreeHalfPi + kTwoPi * static_cast<float>(swings_) * p));
    const float cx = restX_ + directionX_ * d;
    const float cy = restY_ + directionY_ * d;
    target_->setCenter({cx, cy, 0.0f});
    if (mode_ != 1) return;
    if (side_ == 1 || side_ == 2) {
        const float s = std::fabs(2.0f * (wallX_ - cx) / static_cast<float>(target_->getWidth()));
        target_->setScaleX(s);
        target_->setScaleY(1.0f + 0.3f * (1.0f - s));
    } else if (side_ == 3 || side_ == 4) {
        // Scaling by the distance left to the wall keeps the near edge on it: height 40, wall 120
        // and centre 107.5 give 0.625, and x widens to 1.1125.
        const float s = std::fabs(2.0f * (wallY_ - cy) / static_cast<float>(target_->getHeight()));
        target_->setScaleY(s);
        target_->setScaleX(1.0f + 0.3f * (1.0f - s));
    }
}

PressAgainstWallEffector::PressAgainstWallEffector(float start, float end, bool endless,
                                                   const ofPoint& origin, int32_t side, float squashFactor,
                                                   int32_t reverse, float baseScale, float limit,
                                                   modifiers::BaseModifier* modifier)
    : EffectorWithTimeModifier(start, end, endless, modifier),
      squashFactor_(squashFactor),
      side_(side),
      originX_(origin.x),
      originY_(origin.y),
      reverse_(reverse),
      baseScale_(baseScale),
      limit_(limit) {}

void PressAgainstWallEffector::onStart() {
    if (target_ == nullptr) return;
    const ofPoint c = target_->getCenter();
    // The wall is taken from the centre the target has when the window opens, half its base-scaled
    // size away.
    const float halfW = static_cast<float>(target_->getWidth()) * baseScale_ * 0.5f;
    const float halfH = static_cast<float>(target_->getHeight()) * baseScale_ * 0.5f;
    switch (side_) {
        case 1:
            axis_ = 0;
            wallX_ = c.x - halfW;
            wallY_ = c.y;
            break;
        case 2:
            axis_ = 0;
            wallX_ = c.x + halfW;
            wallY_ = c.y;
            break;
        case 3:
            axis_ = 1;
            wallX_ = c.x;
            wallY_ = c.y + halfH;
            break;
        case 4:
            axis_ = 1;
            wallX_ = c.x;
            wallY_ = c.y - halfH;
            break;
        default:
            break;
    }
}

void PressAgainstWallEffector::apply() {
    if (target_ == nullptr || !inWindow() || reached_) return;
    float f = getProgress();
    // The limit is tested before the reversal, so a limit of 0.8 ends a reversed run at 0.2. This
    // step still poses the target at the limit; later ones return early.
    if (f >= limit_) {
        f = limit_;
        reached_ = true;
    }
    if (reverse_ == 1) f = 1.0f - f;
    const float s = 1.0f - f * squashFactor_;
    if (axis_ == 0) target_->setScaleX(s);
    if (axis_ == 1) target_->setScaleY(s);
    // Scaling the centre's distance to the wall by s as well holds the edge still: wall 120,
    // origin 100 and s = 0.75 give centre 105, and a width of 40 at base scale 1 still reaches
    // 120.
    target_->setCenter({wallX_ + s * (originX_ - wallX_), wallY_ + s * (originY_ - wallY_), 0.0f});
}

}  // namespace graphic
