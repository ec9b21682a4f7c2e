/*
 * Implements the leaves that change a widget, wait, play a sound or send a message. Those working
 * over time override apply, which receives the eased value, and most of them end by the clock,
 * since an easing may pass 1 early or stop short of it. The command and event leaves override
 * update instead, count their own delay and fire once; they mark themselves finished before
 * calling out and check the alive flag afterwards. The popup is no leaf of its own but drives an
 * alpha and a scale effector through a group it must keep in step with their lifetime.
 */
#include "ui/effects/ActionLeaves.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/JEvent.h"
#include "foundation/PlaneGeometry.h"
#include "foundation/Random.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlValues.h"
#include "sound/SoundManager.h"
#include "ui/UiHost.h"
#include "ui/widgets/AnimatedImage.h"
#include "ui/widgets/JButton.h"

namespace {

float lerp(float from, float to, float t) {
    // Values outside 0 to 1 extrapolate: from 0 to 10 at 1.2 gives 12, which lets an overshooting
    // easing show.
    return from + (to - from) * t;
}

}  // namespace

// --- spline -----------------------------------------------------------------------------------

bool ActionMoveSpline::loadXml(TiXmlElement* element) {
    Action::loadXml(element);
    center_ = getXmlInt(element, "center", 0) != 0;
    for (const TiXmlElement* point = element->FirstChildElement("Point"); point != nullptr;
         point = point->NextSiblingElement("Point")) {
        // Points are appended to those already present, so loading does not clear points added in
        // code.
        points_.emplace_back(getXmlFloat(point, "coor_x", 0.0f), getXmlFloat(point, "coor_y", 0.0f), 0.0f);
    }
    return true;
}

void ActionMoveSpline::apply(float value) {
    // The curve is built once and kept, which is why points added later have no effect.
    if (spline_ == nullptr) {
        spline_ = std::make_unique<CatmullRomSpline>();
        for (const ofPoint& point : points_) spline_->add(point);
    }
    Widget* target = target_.get();
    if (target != nullptr && spline_->size() > 0) {
        const ofPoint p = spline_->sample(value);
        if (center_) {
            const ofRectangle& bounds = target->getBounds();
            // For a widget 40 by 20 and a curve point of (100, 50), the corner goes to (80, 40).
            target->setPositionXY(p.x - bounds.width * 0.5f, p.y - bounds.height * 0.5f);
        } else {
            target->setPosition(p);
        }
    }
    // The test is on the eased value, not on time, so an easing that overshoots ends the move the
    // first time it reaches 1. It also holds without a target or points, so a chain is not held
    // up.
    if (value >= 1.0f) finished_ = true;
}

// --- rotation ---------------------------------------------------------------------------------

bool ActionRotate::loadXml(TiXmlElement* element) {
    ActionTarget::loadXml(element);
    from_ = getXmlFloatRange(element, "from", 0.0f);
    to_ = getXmlFloat(element, "to", 0.0f);
    const float by = getXmlFloat(element, "by", 0.0f);
    // Applied after from_ is drawn, so the turn is relative to the drawn start: a start of 30 with
    // "by" 90 ends at 120, whatever "to" says.
    if (by != 0.0f) to_ = from_ + by;
    return true;
}

void ActionRotate::apply(float value) {
    float angle = lerp(from_, to_, value);
    // A NaN or infinite angle is skipped before it can reach the transform, while the end is still
    // checked below. Halfway from 350 to 380 the angle 365 becomes 5.
    if (std::isfinite(angle)) {
        normalizeAngle(angle);
        if (Widget* target = getTypedTarget()) target->getTransform().setRotation(angle);
    }
    if (atTimeEnd()) finished_ = true;
}

// --- frames of an animated image --------------------------------------------------------------

bool ActionAniImage::loadXml(TiXmlElement* element) {
    ActionTarget::loadXml(element);
    frames_.clear();
    for (const TiXmlElement* frame = element->FirstChildElement("Frame"); frame != nullptr;
         frame = frame->NextSiblingElement("Frame"))
        frames_.push_back(getXmlInt(frame, "idx", 0));
    return true;
}

void ActionAniImage::apply(float value) {
    JImage* target = getTypedTarget();
    // An empty list would make size() - 1 wrap around, and a NaN would survive the clamp and have
    // no valid index, so both are kept out.
    if (!frames_.empty() && target != nullptr && std::isfinite(value)) {
        // With five frames last is 4: a value of 0.5 picks index 2, 0.99 gives 3.96 and picks 3,
        // and the last frame appears only once the value reaches 1.
        const float last = static_cast<float>(frames_.size() - 1);
        // An easing that overshoots still picks one of the frames.
        const auto index = static_cast<size_t>(std::clamp(last * value, 0.0f, last));
        if (auto* animated = dynamic_cast<AnimatedImage*>(target)) animated->setFrame(frames_[index]);
    }
    if (atTimeEnd()) finished_ = true;
}

// --- wait -------------------------------------------------------------------------------------

bool ActionWait::loadXml(TiXmlElement* element) {
    Action::loadXml(element);
    float range[2] = {-1.0f, 0.0f};
    parseFloatPair(range, getXmlString(element, "range", "-1 0"));
    if (range[0] >= 0.0f) {
        const float spread = std::fabs(range[1]);
        // The first number only takes part in this test and is not added to the wait. "2 5" gives
        // 7, so up to 5 seconds are drawn; "1 -3" gives -2, so there is no delay.
        const bool drawn = std::fabs(range[0]) + range[1] > 0.0f;
        const float seconds =
            drawn ? spread * static_cast<float>(zentriRand()) / (kZentriRandMax + 1.0f) : 0.0f;
        // The range is in seconds and delay_ in milliseconds. The draw happens at loading, not at
        // each start.
        delay_ = static_cast<double>(seconds) * 1000.0;
    }
    return true;
}

void ActionWait::apply(float /*value*/) {
    if (atTimeEnd()) finished_ = true;
}

// --- scale ------------------------------------------------------------------------------------

bool ActionScale::loadXml(TiXmlElement* element) {
    ActionTarget::loadXml(element);
    from_ = getXmlPoint(element, "from", 1.0f, 1.0f);
    to_ = getXmlPoint(element, "to", 1.0f, 1.0f);
    return true;
}

void ActionScale::reverse() {
    std::swap(from_, to_);
}

ofPoint ActionScale::scaleAt(float value) const {
    // From 0.5 to 1, a value of 0.5 gives 0.75.
    return {lerp(from_.x, to_.x, value), lerp(from_.y, to_.y, value), allAxes_ ? lerp(from_.z, to_.z, value) : 0.0f};
}

void ActionScale::apply(float value) {
    Widget* target = getTypedTarget();
    if (target != nullptr) target->getTransform().setScale(scaleAt(value));
    if (!atTimeEnd()) return;
    // Writes the exact end, since the eased value of the last step need not be 1.
    if (target != nullptr) target->getTransform().setScale(to_);
    finished_ = true;
}

void ActionButtonScale::apply(float value) {
    if (auto* button = dynamic_cast<JButton*>(getTypedTarget())) button->setPressScale(scaleAt(value));
    if (atTimeEnd()) finished_ = true;
}

// --- command ----------------------------------------------------------------------------------

bool ActionSendCmd::loadXml(TiXmlElement* element) {
    Action::loadXml(element);
    // Reading fills a list, of which only the first command is kept.
    std::vector<Command> read;
    Command::readXml(element, read);
    // Without "cmd" nothing is read, and nothing is sent.
    command_ = read.empty() ? Command() : std::move(read.front());
    return true;
}

void ActionSendCmd::update(double& dtMs) {
    // The base update is not called, so duration and easing play no part. With a delay of 100 and
    // steps of 40, the command goes out on the third update, at 120.
    if (finished_) return;
    elapsed_ += dtMs;
    if (elapsed_ - delay_ < 0.0) return;
    fire();
}

void ActionSendCmd::finish() {
    // Finishing early still sends the command, even when the delay has not passed.
    if (!isFinished()) fire();
}

void ActionSendCmd::fire() {
    // Set before sending, so a handler that updates or finishes this action does not send twice.
    // It is not written again afterwards, so a restart made by the handler stays in force.
    finished_ = true;
    if (!command_.cmd.empty()) {
        const std::shared_ptr<bool> alive = alive_;
        // The handler may destroy this action, and the command with it.
        const Command command = command_;
        CommandDispatcher::instance()->send(command);
        if (!*alive) return;
    }
    onFinished();
    if (delegate_ != nullptr) delegate_->effectorFinished(this);
}

// --- event ------------------------------------------------------------------------------------

bool ActionSendEvent::loadXml(TiXmlElement* element) {
    Action::loadXml(element);
    event_ = getXmlString(element, "event");
    json_ = getXmlText(element);
    splitString(params_, getXmlString(element, "param"), ",;", true);
    // A payload takes precedence when the event is posted, so an old one would hide the text just
    // loaded.
    payload_.reset();
    return true;
}

void ActionSendEvent::update(double& dtMs) {
    if (finished_) return;
    elapsed_ += dtMs;
    if (elapsed_ - delay_ < 0.0) return;
    fire();
}

void ActionSendEvent::finish() {
    if (!isFinished()) fire();
}

void ActionSendEvent::fire() {
    finished_ = true;
    if (!event_.empty()) {
        const std::shared_ptr<bool> alive = alive_;
        // A listener may destroy this action: the posting runs on copies.
        std::string name = event_;
        // The local shared pointer keeps the payload alive until dispatch returns, even if a
        // listener destroys the action or sets another payload.
        if (const std::shared_ptr<Event::UserData> payload = payload_) {
            Event event(std::move(name), this);
            event.setPayload(payload.get());
            EventDispatcher::instance()->dispatch(&event);
        } else if (!json_.empty()) {
            JEvent event(std::move(name), json_);
            EventDispatcher::instance()->dispatch(&event);
        } else {
            // The list lives only for this block, so a listener that needs the texts later must
            // copy them.
            std::vector<std::string> params = params_;
            Event event(std::move(name), this);
            event.setPayload(&params);
            EventDispatcher::instance()->dispatch(&event);
        }
        if (!*alive) return;
    }
    onFinished();
    if (delegate_ != nullptr) delegate_->effectorFinished(this);
}

// --- colour -----------------------------------------------------------------------------------

bool ActionColor::loadXml(TiXmlElement* element) {
    ActionTarget::loadXml(element);
    from_ = getXmlHex(element, "from", 0);
    to_ = getXmlHex(element, "to", 0);
    return true;
}

void ActionColor::apply(float value) {
    IColor* target = getTypedTarget();
    if (target != nullptr) target->setColor(lerpColor(from_, to_, value));
    if (!atTimeEnd()) return;
    if (target != nullptr) target->setColor(to_);
    finished_ = true;
}

// --- sound ------------------------------------------------------------------------------------

bool ActionPlaySound::loadXml(TiXmlElement* element) {
    Action::loadXml(element);
    sound_ = getXmlString(element, "sound");
    voice_ = getXmlInt(element, "voice", 0) != 0;
    return true;
}

void ActionPlaySound::apply(float /*value*/) {
    // Set before the early returns, so a muted or missing sound does not hold up a chain.
    finished_ = true;
    SoundManager* sounds = uiHost().getSoundManager();
    if (sounds == nullptr || sound_.empty()) return;
    if (voice_) {
        if (sounds->voiceOn) sounds->playVoice(sound_);
    } else if (sounds->soundOn) {
        sounds->playSound(sound_);
    }
}

// --- deletion ---------------------------------------------------------------------------------

void ActionMarkedForDelete::apply(float /*value*/) {
    finished_ = true;
    if (Widget* target = target_.get()) target->markForDelete();
}

// --- pop-up -----------------------------------------------------------------------------------

EffectorWidgetPopup::EffectorWidgetPopup()
    : alphaPart_(std::make_unique<EffectorWidgetAlpha>()),
      scalePart_(std::make_unique<ActionScale>(ofPoint(0.5f, 0.5f, 0.5f), ofPoint(1.0f, 1.0f, 1.0f))) {
    // The group only refers to the parts; the unique pointers own them.
    parts_.add(alphaPart_.get(), false);
    parts_.add(scalePart_.get(), false);
}

EffectorWidgetPopup::~EffectorWidgetPopup() {
    // Members are destroyed in reverse order, so the parts go before the group. Emptying it here
    // keeps it from holding pointers to deleted effectors.
    parts_.removeAll();
}

void EffectorWidgetPopup::update(double& dtMs) {
    parts_.update(dtMs);
}

bool EffectorWidgetPopup::isFinished() const {
    return parts_.isFinished();
}

void EffectorWidgetPopup::restart() {
    EffectorWidget::restart();
    // Emptied first, so that adding the parts again cannot enter one twice.
    parts_.removeAll();
    alphaPart_->restart();
    scalePart_->restart();
    parts_.add(alphaPart_.get(), false);
    parts_.add(scalePart_.get(), false);
}

void EffectorWidgetPopup::setTarget(Widget* target) {
    EffectorWidget::setTarget(target);
    if (target == nullptr) return;
    for (EffectorWidget* part :
         {static_cast<EffectorWidget*>(alphaPart_.get()), static_cast<EffectorWidget*>(scalePart_.get())}) {
        part->setTarget(target);
        // Copied by value: a duration or easing set on the popup later reaches the parts only
        // through another setTarget.
        part->setDuration(duration_);
        part->setEasing(easing_);
    }
}

void EffectorWidgetPopup::reverse() {
    // Both parts must turn together: reversed, the popup fades out while it shrinks from 1 to 0.5,
    // and a second call restores the entrance.
    alphaPart_->reverse();
    scalePart_->reverse();
}
