/*
 * Keeps the clock of an effector: update turns elapsed time into an eased ratio for apply, and
 * reports the end when apply sets finished_.
 */
#include "ui/effects/Effector.h"

#include "foundation/XmlValues.h"

void Effector::update(double& dtMs) {
    if (finished_) return;
    elapsed_ += dtMs;
    double sinceStart = elapsed_ - delay_;
    if (sinceStart < 0.0) return;
    // With a 200 ms delay and 400 ms duration, 500 ms elapsed gives 300 / 400 = 0.75. The zero
    // case avoids dividing by zero.
    float ratio = duration_ == 0.0 ? 1.0f : static_cast<float>(sinceStart / duration_);
    if (ratio < 0.0f) ratio = 0.0f;
    if (ratio > 1.0f) ratio = 1.0f;
    apply(eased(ratio));
    if (finished_) reportFinished();
}

void Effector::restart() {
    finished_ = false;
    elapsed_ = 0.0;
}

void Effector::finish() {
    // Asks the virtual isFinished, so a subclass with its own idea of the end is respected.
    if (isFinished()) return;
    apply(eased(1.0f));
    if (finished_) reportFinished();
}

double Effector::getElapsedAfterDelay() const { return delay_ <= elapsed_ ? elapsed_ - delay_ : 0.0; }

bool Effector::saveXml(TiXmlElement* /*element*/) { return true; }

bool Effector::loadXml(TiXmlElement* element) {
    delay_ = getXmlFloat(element, "delay", 0.0f) * 1000.0f;
    duration_ = getXmlFloatRange(element, "duration", 0.0f) * 1000.0f;
    easing_ = lookupEasing(getXmlString(element, "modifier", "linear"));
    name_ = getXmlString(element, "name", "");
    return true;
}

// The delegate is told last: it may delete this effector.
void Effector::reportFinished() {
    onFinished();
    if (delegate_ != nullptr) delegate_->effectorFinished(this);
}
