#pragma once

#include <string>

#include "foundation/ISerializable.h"
#include "foundation/IUpdatable.h"
#include "foundation/ObjectFactory.h"
#include "ui/effects/Easing.h"

class Effector;

// Told once an effector has finished.
class EffectorDelegate {
  public:
    virtual ~EffectorDelegate() = default;
    virtual void effectorFinished(Effector* effector) = 0;
};

// A timed animator: after its delay it runs for its duration, eases the elapsed fraction and hands
// the value, 0 to 1, to apply, which a subclass turns into some property of its target. The
// subclass decides when it has ended by setting finished_. Times are milliseconds.
//
// The owner calls update once per frame with the frame's step, and draw where it keeps effectors
// that draw. An effector never deletes itself.
class Effector : public IUpdatable, public im::FactoryObject, public ISerializable {
  public:
    Effector() = default;
    explicit Effector(double durationMs) : duration_(durationMs) {}
    ~Effector() override = default;

    // Nothing once finished. Otherwise adds the step to the elapsed time and, once the delay has
    // passed, applies the eased ratio (elapsed - delay) / duration clamped to [0, 1] (1 for a zero
    // duration). When that apply finishes the effector, onFinished runs and the delegate is told.
    void update(double& dtMs) override;
    virtual void draw() {}
    virtual bool isFinished() const { return finished_; }
    // Back to waiting: not finished, nothing elapsed.
    virtual void restart();
    // Unless finished, applies the end value; reports the end as update does when that apply set
    // finished_. Neither sets finished_ nor moves the elapsed time.
    virtual void finish();

    // The time past the delay, 0 while the delay runs.
    double getElapsedAfterDelay() const;

    // Writes nothing.
    bool saveXml(TiXmlElement* element) override;
    // "delay" and "duration" in seconds (the duration may be a range "a, b", drawn once here),
    // "modifier" the easing name, "name". Missing attributes give the defaults. Always true.
    bool loadXml(TiXmlElement* element) override;

    double getDelay() const { return delay_; }
    void setDelay(double delayMs) { delay_ = delayMs; }
    double getDuration() const { return duration_; }
    void setDuration(double durationMs) { duration_ = durationMs; }
    double getElapsed() const { return elapsed_; }
    EasingFunction getEasing() const { return easing_; }
    // A null easing is taken as "linear".
    void setEasing(EasingFunction easing) { easing_ = easing != nullptr ? easing : &easingLinear; }
    const std::string& getName() const { return name_; }
    EffectorDelegate* getDelegate() const { return delegate_; }
    // Not owned.
    void setDelegate(EffectorDelegate* delegate) { delegate_ = delegate; }

  protected:
    // Sets the target's property for the eased value; only update and finish call it.
    virtual void apply(float /*value*/) {}
    // Runs when an update or finish has ended the effector, before the delegate is told.
    virtual void onFinished() {}

    double delay_ = 0.0;
    double duration_ = 0.0;
    double elapsed_ = 0.0;
    EasingFunction easing_ = &easingLinear;
    std::string name_;
    bool finished_ = false;
    EffectorDelegate* delegate_ = nullptr;

  private:
    // The easing's value for the ratio; the ratio itself without an easing.
    float eased(float ratio) const { return easing_ != nullptr ? easing_(ratio) : ratio; }
    void reportFinished();
};

// One child of an effector container.
struct EffectorEntry {
    Effector* effector = nullptr;
    // The container deletes the child when it removes the entry.
    bool owned = false;
};
