#pragma once

#include <optional>

#include "kit/ofPoint.h"
#include "ui/effects/Effector.h"
#include "ui/widgets/Widget.h"

// Endless motions of one widget, built in code with their target, which they do not own. None of
// them ever finishes; the owner removes them before the target goes. A null target is refused at
// construction (logged): such an effector does nothing. Angles are degrees, kept in [0, 360).

// Base of the image effectors that drive a picture at a constant rate or along a sine.
class EffectorImage : public Effector {
  protected:
    explicit EffectorImage(Widget* target, const char* kind);

    WidgetRef target_;
};

// Turns the target by speed degrees a second; the delay and the elapsed time play no part.
class EffectorImageRotateSpeed : public EffectorImage {
  public:
    EffectorImageRotateSpeed(Widget* target, float speed);

    void update(double& dtMs) override;

    float getSpeed() const { return speed_; }

  private:
    float speed_;
};

// Rocks the target about the rotation it had on its first visible update: that angle plus
// sin(speed * pi * s) * amp after s seconds past the delay. A pivot with both coordinates 0 or more
// becomes the target's centre of rotation. Nothing moves while the target is hidden.
class EffectorImageRotateSin : public Effector {
  public:
    EffectorImageRotateSin(Widget* target, float speed, float amp, const ofPoint& pivot);

    void update(double& dtMs) override;

    float getSpeed() const { return speed_; }
    float getAmp() const { return amp_; }
    const ofPoint& getPivot() const { return pivot_; }

  private:
    float speed_;
    float amp_;
    ofPoint pivot_;
    // The rotation captured on the first pass; kept across restart.
    std::optional<float> startAngle_;
    WidgetRef target_;
};

// Moves the target's corner by velocity design units a second.
class EffectorImageMoveSpeed : public EffectorImage {
  public:
    EffectorImageMoveSpeed(Widget* target, const ofPoint& velocity);

    void update(double& dtMs) override;

    const ofPoint& getVelocity() const { return velocity_; }

  private:
    ofPoint velocity_;
};

// Grows the target's scale so that its picture widens by speed design units a second: the rate is
// speed / the picture's width, 0 for a target without a picture or with a picture of no width.
class EffectorImageScaleSpeed : public EffectorImage {
  public:
    EffectorImageScaleSpeed(Widget* target, float speed);

    void update(double& dtMs) override;

    float getRate() const { return rate_; }

  private:
    float rate_ = 0.0f;
};

// Pulses the target's scale as 1 + sin(speed * pi * s) * amp after s seconds past the delay.
class EffectorImageScaleSin : public EffectorImage {
  public:
    EffectorImageScaleSin(Widget* target, float speed, float amp);

    void update(double& dtMs) override;

    float getSpeed() const { return speed_; }
    float getAmp() const { return amp_; }

  private:
    float speed_;
    float amp_;
};
