#pragma once

#include <cstdint>
#include <memory>

#include "kit/ofPoint.h"

namespace graphic {

class Graphic;

namespace modifiers {

// Reshapes the progress of an effector, 0 to 1.
class BaseModifier {
  public:
    virtual ~BaseModifier() = default;
    virtual float apply(float p) = 0;
    virtual BaseModifier* clone() const = 0;
};

// The cosine curve from angle a to angle b scaled to run from 0 to 1; progress above 1 counts as 1,
// progress below 0 is used as it is.
float cosineCurve(float p, float a, float b);

// Slow start.
class SinExpand : public BaseModifier {
  public:
    float apply(float p) override;
    BaseModifier* clone() const override { return new SinExpand(*this); }
};

// Slow end.
class SinDiminish : public BaseModifier {
  public:
    float apply(float p) override;
    BaseModifier* clone() const override { return new SinDiminish(*this); }
};

// Slow start and end.
class FullArc : public BaseModifier {
  public:
    float apply(float p) override;
    BaseModifier* clone() const override { return new FullArc(*this); }
};

}  // namespace modifiers

// Animates one property of a graphic over a time window [start, end) of its own clock, or from
// start on for ever when endless. Times in seconds. Inside the window it applies each step; at or
// past the end it applies once at exactly the end time, finishes and stops.
class Effector {
  public:
    Effector(float start, float end, bool endless);
    virtual ~Effector() = default;
    Effector(const Effector&) = default;
    Effector& operator=(const Effector&) = delete;

    virtual void setTarget(Graphic* target) { target_ = target; }
    // Advances the clock by speed times dt, then steps.
    virtual void update(float dt);
    virtual void step();
    virtual void apply() {}
    virtual void onStart() {}
    virtual void onFinish() {}
    // Stopped at or after the end, and not endless.
    virtual bool isFinished() const;
    virtual bool hasStarted() const;

    Graphic* getTarget() const { return target_; }
    float getStartTime() const { return start_; }
    float getEndTime() const { return end_; }
    bool isEndless() const { return endless_; }
    float getTime() const { return time_; }
    void setTime(float time) { time_ = time; }
    float getSpeed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    bool isRunning() const { return running_; }
    bool isStarted() const { return started_; }
    bool isDeletedWithTarget() const { return deleteWithTarget_; }
    void setDeleteWithTarget(bool value) { deleteWithTarget_ = value; }

  protected:
    // (time - start) / (end - start) without any modifier.
    float rawProgress() const;
    // Inside the window: start <= time < end, or start <= time when endless.
    bool inWindow() const;

    Graphic* target_ = nullptr;
    float start_;
    float end_;
    bool endless_;
    float time_ = 0.0f;
    float speed_ = 1.0f;
    bool running_ = true;
    bool started_ = false;
    bool deleteWithTarget_ = true;
};

// An effector whose progress may pass through a modifier (owned).
class EffectorWithTimeModifier : public Effector {
  public:
    EffectorWithTimeModifier(float start, float end, bool endless, modifiers::BaseModifier* modifier);
    EffectorWithTimeModifier(const EffectorWithTimeModifier& other);
    ~EffectorWithTimeModifier() override = default;

    // 1 when end <= start, else the window fraction, through the modifier when there is one.
    virtual float getProgress() const;
    // Same class and values, same target but in no graphic's list, its own modifier copy.
    virtual EffectorWithTimeModifier* clone() const = 0;

    modifiers::BaseModifier* getModifier() const { return modifier_.get(); }

  private:
    std::unique_ptr<modifiers::BaseModifier> modifier_;
};

// Alpha from one value to another; the end value exactly at the finish.
class AlphaEffector : public Effector {
  public:
    AlphaEffector(float start, float end, bool endless, float from, float to);
    void apply() override;
    void onFinish() override;

  private:
    float from_;
    float to_;
};

class MoveEffector : public EffectorWithTimeModifier {
  public:
    MoveEffector(float start, float end, bool endless, const ofPoint& from, const ofPoint& to,
                 modifiers::BaseModifier* modifier = nullptr);
    void apply() override;
    MoveEffector* clone() const override { return new MoveEffector(*this); }

  private:
    float fromX_, fromY_, toX_, toY_;
};

// Scale along x (axis 0), y (1) or both (2); any other axis changes nothing.
class ScaleEffector : public EffectorWithTimeModifier {
  public:
    ScaleEffector(float start, float end, bool endless, float from, float to, int32_t axis,
                  modifiers::BaseModifier* modifier = nullptr);
    void apply() override;
    ScaleEffector* clone() const override { return new ScaleEffector(*this); }

  private:
    float from_;
    float to_;
    int32_t axis_;
};

class RotateEffector : public EffectorWithTimeModifier {
  public:
    RotateEffector(float start, float end, bool endless, float from, float to,
                   modifiers::BaseModifier* modifier = nullptr);
    void apply() override;
    RotateEffector* clone() const override { return new RotateEffector(*this); }

  private:
    float from_;
    float to_;
};

// A rotation wobble that starts and ends in the middle of the range and swings three times.
class ShakeEffector : public Effector {
  public:
    ShakeEffector(float start, float end, bool endless, float from, float to);
    void apply() override;

  private:
    float from_;
    float to_;
    int32_t swings_ = 3;
};

// Sides of the wall effectors: 1 left, 2 right, 3 down, 4 up.
ofPoint sideDirection(int32_t side);

// A dying bounce away from the rest point, in mode 1 squashed against the wall below.
class JellyEffector : public Effector {
  public:
    JellyEffector(float start, float end, bool endless, const ofPoint& rest, int32_t mode);
    void onStart() override;
    void apply() override;

    ofPoint getWallPoint() const { return {wallX_, wallY_, 0.0f}; }

  private:
    int32_t mode_;
    float restX_, restY_;
    float wallX_ = 0.0f, wallY_ = 0.0f;
    int32_t side_ = 3;
    int32_t amplitude_ = 10;
    int32_t swings_ = 2;
    float directionX_ = 0.0f, directionY_ = 0.0f;
};

// Shrinks the target toward the wall on one side while its edge stays on the wall, up to a limit
// of progress; reverse runs it backwards.
class PressAgainstWallEffector : public EffectorWithTimeModifier {
  public:
    PressAgainstWallEffector(float start, float end, bool endless, const ofPoint& origin, int32_t side,
                             float squashFactor, int32_t reverse, float baseScale, float limit,
                             modifiers::BaseModifier* modifier = nullptr);
    void onStart() override;
    void apply() override;
    PressAgainstWallEffector* clone() const override { return new PressAgainstWallEffector(*this); }

    ofPoint getWallPoint() const { return {wallX_, wallY_, 0.0f}; }
    bool hasReachedLimit() const { return reached_; }

  private:
    float squashFactor_;
    int32_t side_;
    float originX_, originY_;
    float wallX_ = 0.0f, wallY_ = 0.0f;
    int32_t axis_ = -1;
    int32_t reverse_;
    float baseScale_;
    float limit_;
    bool reached_ = false;
};

}  // namespace graphic
