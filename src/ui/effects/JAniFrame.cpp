/*
 * Applies keyframes to a widget: each frame holds one kind of value and a time. Colour, position,
 * scale and rotation frames blend towards the next frame by a fraction counted in thousandths, and
 * hold their own value when the next frame is null or of another kind. Event, visibility and
 * skeleton frames ignore the fraction and act once, guarded by a flag, however often apply is
 * called. Call load before apply, since it fills in the values used there.
 */
#include "ui/effects/JAniFrame.h"

#include <tinyxml.h>

#include <cstdlib>

#include "foundation/EventDispatcher.h"
#include "foundation/JEvent.h"
#include "foundation/PlaneGeometry.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "ui/widgets/SkeletonWidget.h"
#include "ui/widgets/Widget.h"

namespace {

// Maps 0 to 1000 onto 0 to 1: 250 becomes 0.25.
double fractionOf(double fraction1000) {
    return fraction1000 / 1000.0;
}

// True when the text starts with a whole number that is not 0.
bool readsAsNonZero(const std::string& text) {
    const char* start = text.c_str();
    char* end = nullptr;
    const long value = std::strtol(start, &end, 10);  // out of range gives a limit, not 0
    // Text without a leading number leaves end at start and counts as false, so "true" is false,
    // "0" is false and "2x" is true.
    return end != start && value != 0;
}

}  // namespace

void JAniFrame::load(const TiXmlElement* element) {
    // The attribute is in seconds, the field in milliseconds: "0.5" is stored as 500.
    time_ = static_cast<double>(getXmlFloat(element, "time", 0.0f)) * 1000.0;
}

// --- colour -----------------------------------------------------------------------------------

void JColorFrame::load(const TiXmlElement* element) {
    JAniFrame::load(element);
    color_ = getXmlHex(element, "color", 0xFFFFFFFFu);
}

void JColorFrame::apply(Widget* target, double fraction1000, const JAniFrame* next) {
    if (target == nullptr) return;
    uint32_t color = color_;
    // The cast gives null both for a missing next frame and for one of another type, and the
    // frame's own colour then stands.
    if (const auto* to = dynamic_cast<const JColorFrame*>(next))
        color = lerpColor(color_, to->color_, static_cast<float>(fractionOf(fraction1000)));
    // Going through IColor picks the setColor declared there.
    static_cast<IColor*>(target)->setColor(color);
}

// --- position ---------------------------------------------------------------------------------

void JPositionFrame::load(const TiXmlElement* element) {
    JAniFrame::load(element);
    // Read once at load, so repeated applies blend from the same point.
    position_ = getXmlPointRange(element, "pos", 0.0f, 0.0f);
}

void JPositionFrame::apply(Widget* target, double fraction1000, const JAniFrame* next) {
    if (target == nullptr) return;
    ofPoint position = position_;
    if (const auto* to = dynamic_cast<const JPositionFrame*>(next))
        position = lerpPoint(position_, to->position_, static_cast<float>(fractionOf(fraction1000)));
    target->setPosition(position);
}

// --- scale ------------------------------------------------------------------------------------

void JScaleFrame::load(const TiXmlElement* element) {
    JAniFrame::load(element);
    scale_ = getXmlPointRange(element, "scale", 1.0f, 1.0f, 0.0f);
}

void JScaleFrame::apply(Widget* target, double fraction1000, const JAniFrame* next) {
    if (target == nullptr) return;
    ofPoint scale = scale_;
    if (const auto* to = dynamic_cast<const JScaleFrame*>(next))
        scale = lerpPoint(scale_, to->scale_, static_cast<float>(fractionOf(fraction1000)));
    // The transform marks its matrix dirty only when a component changes.
    target->getTransform().setScale(scale);
}

// --- rotation ---------------------------------------------------------------------------------

void JRotateFrame::load(const TiXmlElement* element) {
    JAniFrame::load(element);
    angle_ = getXmlFloat(element, "angle", 0.0f);
}

void JRotateFrame::apply(Widget* target, double fraction1000, const JAniFrame* next) {
    if (target == nullptr) return;
    float angle = angle_;
    // Blends the plain numbers, not the shortest way round: from 350 to 10 the halfway angle is
    // 180. This also allows several turns, as 0 to 720 makes two.
    if (const auto* to = dynamic_cast<const JRotateFrame*>(next))
        angle = static_cast<float>(angle_ + (to->angle_ - angle_) * fractionOf(fraction1000));
    // Has to follow the blend; normalizing the end angles first would turn 720 into 0 and lose the
    // turns.
    normalizeAngle(angle);
    target->getTransform().setRotation(angle);
}

// --- event ------------------------------------------------------------------------------------

JEventFrame::JEventFrame() = default;

// Defined where JEvent is a complete type, which unique_ptr needs in order to delete it.
JEventFrame::~JEventFrame() = default;

void JEventFrame::load(const TiXmlElement* element) {
    JAniFrame::load(element);
    id_ = getXmlString(element, "id");
    event_ = std::make_unique<JEvent>(id_, getXmlText(element), this);
}

// Needs no target, so the event goes out even when the widget is null.
void JEventFrame::apply(Widget* /*target*/, double /*fraction1000*/, const JAniFrame* /*next*/) {
    if (fired_ || id_.empty() || event_ == nullptr) return;
    // Set before the dispatch, so a handler that leads back into this apply does not send the
    // event again.
    fired_ = true;
    // The frame keeps ownership; the pointer passed on is valid only until the frame is destroyed
    // or loaded again.
    EventDispatcher::instance()->dispatch(event_.get());
}

// --- visibility -------------------------------------------------------------------------------

void JVisibleFrame::load(const TiXmlElement* element) {
    JAniFrame::load(element);
    visible_ = getXmlInt(element, "visible", 1) != 0;
}

void JVisibleFrame::apply(Widget* target, double /*fraction1000*/, const JAniFrame* /*next*/) {
    // A null target does not use up the single change, so it is still made once a target is there.
    // After that, visibility set elsewhere is left alone.
    if (applied_ || target == nullptr) return;
    applied_ = true;
    target->setVisible(visible_);
}

// --- skeleton ---------------------------------------------------------------------------------

void JSkeletonFrame::load(const TiXmlElement* element) {
    JAniFrame::load(element);
    cmd_ = getXmlString(element, "cmd");
    // Splits at spaces, slashes and commas: "walk/1" gives "walk" and "1", which "play" takes as
    // the animation name and a true loop flag.
    splitString(params_, getXmlString(element, "param"), " /,", true);
}

void JSkeletonFrame::apply(Widget* target, double /*fraction1000*/, const JAniFrame* /*next*/) {
    if (fired_ || cmd_.empty()) return;
    auto* skeleton = dynamic_cast<SkeletonWidget*>(target);
    if (skeleton == nullptr) return;
    // Set only once the target proves to be a skeleton, so other targets do not use up the
    // command. A command that matches neither name below still does.
    fired_ = true;
    if (cmd_ == "play") {
        const std::string animation = !params_.empty() ? params_[0] : std::string();
        const bool loop = params_.size() >= 2 && readsAsNonZero(params_[1]);
        skeleton->setAnimation(animation, loop);
    } else if (cmd_ == "flip") {
        // A missing parameter counts as false, so "flip" without any sets both directions to
        // unflipped.
        const bool horizontal = !params_.empty() && readsAsNonZero(params_[0]);
        const bool vertical = params_.size() >= 2 && readsAsNonZero(params_[1]);
        skeleton->setFlip(horizontal, vertical);
    }
}
