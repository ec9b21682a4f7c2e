#pragma once

#include "kit/ofPoint.h"
#include "kit/ofRectangle.h"

class PlanetMover;
class PlanetRotate;
class PlanetScaler;
class Widget;

// What the camera's users see of the planet's control.
class IPlanetControl {
  public:
    virtual PlanetMover* getMover() = 0;
    virtual PlanetScaler* getScaler() = 0;
    virtual PlanetRotate* getRotate() = 0;
    virtual Widget* getTarget() = 0;
    virtual ofRectangle getViewRect() = 0;
    virtual ~IPlanetControl() = default;
};

// Base of the three camera components. Every operation is idle while the control has no target.
class PlanetControllerComponent {
  public:
    virtual ~PlanetControllerComponent() = default;
    virtual void attach(IPlanetControl* control) { control_ = control; }
    virtual void update(double dtMs) = 0;
    virtual bool isBusy() const = 0;

  protected:
    Widget* target() const;
    IPlanetControl* control_ = nullptr;
};

// One timed move of the planet's centre.
struct PlanetTween {
    ofPoint from;
    ofPoint to;
    float duration = 0.0f;  // seconds
    float progress = 0.0f;
    int easing = 0;  // 0 linear, 1 square root, 2 square, 3 cosine
    bool active = false;
};

// Places the planet's centre: instant drags, eased moves, settling back into the allowed circle.
class PlanetMover : public PlanetControllerComponent {
  public:
    enum Easing { kLinear = 0, kSqrt = 1, kSquare = 2, kCosine = 3 };

    void attach(IPlanetControl* control) override;
    void update(double dtMs) override;
    bool isBusy() const override { return active_.active || pending_.active; }

    void moveTo(const ofPoint& p, double ms, int easing);
    void moveBy(const ofPoint& offset, double ms);
    void settle(float seconds);
    void recentre(float seconds);
    // A point of the widget's own coordinates to the view centre.
    void focusTo(const ofPoint& p, double ms);

    ofPoint viewCentre() const;
    ofPoint clampedCentre() const;
    float maxOffset() const;
    // The centre of the widget's rectangle in its parent's coordinates.
    ofPoint centre() const;

    const PlanetTween& activeTween() const { return active_; }
    const PlanetTween& pendingTween() const { return pending_; }
    static float ease(int easing, float progress);

  private:
    void placeCentre(const ofPoint& p);
    void stepTween(PlanetTween& tween, double dtMs);

    PlanetTween active_;
    PlanetTween pending_;
};

// Zooms over the levels -1..1 (scale 0.75 to 1.75).
class PlanetScaler : public PlanetControllerComponent {
  public:
    void update(double dtMs) override;
    bool isBusy() const override { return level_ != targetLevel_; }

    void zoomTo(float level, double ms);
    static float scaleForLevel(float level);
    void apply();

    float level() const { return level_; }
    float targetLevel() const { return targetLevel_; }

  private:
    float level_ = 0.0f;
    float targetLevel_ = 0.0f;
    float speed_ = 0.0f;
    float fromScale_ = 0.0f;
    float toScale_ = 0.0f;
    double elapsed_ = 0.0;
    double duration_ = 0.0;
};

// Turns the planet by the short arc at a constant rate, or with a speed that dies away.
class PlanetRotate : public PlanetControllerComponent {
  public:
    // A decaying turn ends once it turns slower than this.
    static constexpr float kStopDegreesPerSecond = 1.0f;

    void attach(IPlanetControl* control) override;
    void update(double dtMs) override;
    bool isBusy() const override { return speed_ > 0.0f; }

    void rotateTo(float angle, double ms, bool decaying);

    float speed() const { return speed_; }

  private:
    float targetAngle_ = 0.0f;
    float startAngle_ = 0.0f;
    float progress_ = 0.0f;
    bool decaying_ = false;
    float duration_ = 0.0f;
    float speed_ = 0.0f;
};

// One turning step shared by the rotator and the parallax layers: returns the new angle and
// updates progress and speed.
float stepPlanetTurn(float startAngle, float targetAngle, bool decaying, float duration, float dtSeconds,
                     float& progress, float& speed);

// Owns the camera components and knows the planet widget they act on.
class PlanetControl : public IPlanetControl {
  public:
    PlanetControl();
    ~PlanetControl() override;
    PlanetControl(const PlanetControl&) = delete;
    PlanetControl& operator=(const PlanetControl&) = delete;

    PlanetMover* getMover() override { return mover_; }
    PlanetScaler* getScaler() override { return scaler_; }
    PlanetRotate* getRotate() override { return rotate_; }
    Widget* getTarget() override { return target_; }
    ofRectangle getViewRect() override;

    void setTarget(Widget* target) { target_ = target; }
    // Attaches the three components to this control.
    void attachAll();
    void updateAll(double dtMs);
    bool isBusy() const;
    ofPoint planetOffset();
    float planetOffsetLength();

  private:
    Widget* target_ = nullptr;
    PlanetMover* mover_;
    PlanetScaler* scaler_;
    PlanetRotate* rotate_;
};
