#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ofPoint.h"
#include "ui/effects/CatmullRomSpline.h"
#include "ui/effects/EffectorWidget.h"

// Moves the target from `from` to `to` and sets `to` at the time end; 250 ms unless loaded.
//
// The letters of mode adjust the two points on the first apply after construction or restart,
// against the target's position then, in this order: no "f": from is the current position; no "t":
// to is the current position; "o": to is an offset from `from`; "x": only x moves (both y are the
// current y); "y": only y moves. The default "ft" moves between the two points as given.
class EffectorWidgetMove : public EffectorWidget {
  public:
    EffectorWidgetMove() : EffectorWidget(250.0) {}

    // A move from the target's current position to destination. Delay and duration in seconds; a
    // null easing is linear.
    static std::unique_ptr<EffectorWidgetMove> createTo(Widget* target, const ofPoint& destination,
                                                        float delaySeconds, float durationSeconds,
                                                        EasingFunction easing);
    // A move from the target's current position by offset.
    static std::unique_ptr<EffectorWidgetMove> createBy(Widget* target, const ofPoint& offset,
                                                        float delaySeconds, float durationSeconds,
                                                        EasingFunction easing);

    // "from_x", "from_y", "to_x", "to_y" (0) and "mode" ("ft", lower-cased).
    bool loadXml(TiXmlElement* element) override;
    void restart() override;
    void reverse() override;

    const ofPoint& getFrom() const { return from_; }
    const ofPoint& getTo() const { return to_; }
    const std::string& getMode() const { return mode_; }

  protected:
    void apply(float value) override;

    ofPoint from_;
    ofPoint to_;
    std::string mode_ = "ft";
    bool needsInit_ = true;
};

// Slides the target in from just outside the left edge of the screen to its own place: binding a
// target sets both points to its position and then moves `from` off screen.
class EffectorWidgetMoveLeft : public EffectorWidgetMove {
  public:
    void setTarget(Widget* target) override;
};

// As EffectorWidgetMoveLeft, from just above the top edge.
class EffectorWidgetMoveTop : public EffectorWidgetMove {
  public:
    void setTarget(Widget* target) override;
};

// As EffectorWidgetMoveLeft, from just below the bottom edge.
class EffectorWidgetMoveBottom : public EffectorWidgetMove {
  public:
    void setTarget(Widget* target) override;
};

// Moves the target along a Catmull-Rom curve through the control points, built from them on the
// first apply. Finished once the eased value reaches 1.
class EffectorWidgetSplineMove : public EffectorWidget {
  public:
    // Add the points before the first update; later ones are not part of the curve.
    void addControlPoint(const ofPoint& point) { controlPoints_.push_back(point); }
    const std::vector<ofPoint>& getControlPoints() const { return controlPoints_; }

  protected:
    void apply(float value) override;

    std::vector<ofPoint> controlPoints_;
    std::unique_ptr<CatmullRomSpline> spline_;
};

// Swings the target about its rest position, captured on the first update with a target (kept
// across restart): x = origin.x + sin(s * speed.x * pi) * amp.x after s seconds past the delay,
// likewise y, so a speed of 1 is a full swing every 2 s. With a limit above 0 on an axis, it goes
// back to the rest position and finishes once s * speed passes that limit; loaded from XML it has
// no limit and never ends.
class EffectorWidgetMoveSin : public EffectorWidget {
  public:
    EffectorWidgetMoveSin() = default;
    EffectorWidgetMoveSin(const ofPoint& speed, const ofPoint& amp, const ofPoint& limit, Widget* target);

    // "speed_x", "speed_y", "amp_x", "amp_y" (0); the limit becomes 0.
    bool loadXml(TiXmlElement* element) override;
    void update(double& dtMs) override;

    const ofPoint& getSpeed() const { return speed_; }
    const ofPoint& getAmp() const { return amp_; }
    const ofPoint& getLimit() const { return limit_; }

  private:
    ofPoint speed_;
    ofPoint amp_;
    // z below 0 until the rest position is captured.
    ofPoint origin_{-1.0f, -1.0f, -1.0f};
    ofPoint limit_;
};

// Rocks the target's rotation: sin(speed * s * pi + phase) * amp + baseAngle degrees after s
// seconds past the delay, brought into [0, 360). Never ends.
class EffectorWidgetRotateSin : public EffectorWidget {
  public:
    // "speed", "amp", "original" (the base angle) and "phase" (0).
    bool loadXml(TiXmlElement* element) override;
    void update(double& dtMs) override;

    float getSpeed() const { return speed_; }
    float getAmp() const { return amp_; }
    float getBaseAngle() const { return baseAngle_; }
    float getPhase() const { return phase_; }

  private:
    float speed_ = 0.0f;
    float amp_ = 0.0f;
    float baseAngle_ = 0.0f;
    float phase_ = 0.0f;
};
