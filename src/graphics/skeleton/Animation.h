#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace skel {

class Skeleton;
struct EventData;

// Wraps an angle in degrees into [-180, 180) with one fmod; a non-finite angle gives 0.
float wrapDegrees(float degrees);

// An event keyed on an animation, with its own values.
struct SkeletonEvent {
    const EventData* data = nullptr;
    float time = 0.0f;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

// The easing from each key to the next: linear, stepped (the value holds until the next key) or a
// Bezier curve from (0, 0) to (1, 1) through two control points.
class Curves {
  public:
    void resize(size_t keys) { curves_.resize(keys); }
    void setStepped(size_t key) { curves_[key].kind = Kind::Stepped; }
    // Control points with x outside [0, 1] are pulled in, so that the curve stays a function.
    void setBezier(size_t key, float cx1, float cy1, float cx2, float cy2);
    // The eased fraction of the way from key to key + 1 at the linear fraction p (0..1).
    float ease(size_t key, float p) const;

  private:
    enum class Kind : uint8_t { Linear, Stepped, Bezier };
    struct Curve {
        Kind kind = Kind::Linear;
        float cx1 = 0.0f, cy1 = 0.0f, cx2 = 1.0f, cy2 = 1.0f;
    };
    std::vector<Curve> curves_;
};

// Keys of one property, sorted by time. Before the first key a timeline leaves its property alone.
class Timeline {
  public:
    virtual ~Timeline() = default;
    // Poses the skeleton at time; events keyed in (lastTime, time] go to events when not null.
    virtual void apply(Skeleton& skeleton, float lastTime, float time,
                       std::vector<const SkeletonEvent*>* events) const = 0;
    float getDuration() const { return times.empty() ? 0.0f : times.back(); }

    std::vector<float> times;

  protected:
    // The index of the first key after time (times.size() when none).
    size_t keyAfter(float time) const;
};

// Angle relative to the bone's setup angle, turning the short way between keys.
class RotateTimeline : public Timeline {
  public:
    void apply(Skeleton& skeleton, float lastTime, float time,
               std::vector<const SkeletonEvent*>* events) const override;
    int bone = 0;
    std::vector<float> angles;
    Curves curves;
};

// Translate: offsets added to the setup position. Scale: factors of the setup scale.
class TranslateTimeline : public Timeline {
  public:
    void apply(Skeleton& skeleton, float lastTime, float time,
               std::vector<const SkeletonEvent*>* events) const override;
    int bone = 0;
    bool scale = false;
    std::vector<float> xs;
    std::vector<float> ys;
    Curves curves;
};

class ColorTimeline : public Timeline {
  public:
    void apply(Skeleton& skeleton, float lastTime, float time,
               std::vector<const SkeletonEvent*>* events) const override;
    int slot = 0;
    std::vector<float> rgba;  // four per key
    Curves curves;
};

class AttachmentTimeline : public Timeline {
  public:
    void apply(Skeleton& skeleton, float lastTime, float time,
               std::vector<const SkeletonEvent*>* events) const override;
    int slot = 0;
    std::vector<std::string> names;  // empty: no attachment
};

class EventTimeline : public Timeline {
  public:
    void apply(Skeleton& skeleton, float lastTime, float time,
               std::vector<const SkeletonEvent*>* events) const override;
    std::vector<SkeletonEvent> events;
};

class DrawOrderTimeline : public Timeline {
  public:
    void apply(Skeleton& skeleton, float lastTime, float time,
               std::vector<const SkeletonEvent*>* events) const override;
    std::vector<std::vector<int>> orders;  // slot indices front to back; empty: setup order
};

class Animation {
  public:
    // Applies every timeline at time (looped into the duration when loop is set); events keyed in
    // (lastTime, time] are collected, across the wrap of a loop too.
    void apply(Skeleton& skeleton, float lastTime, float time, bool loop,
               std::vector<const SkeletonEvent*>* events) const;

    std::string name;
    float duration = 0.0f;
    std::vector<std::unique_ptr<Timeline>> timelines;
};

}  // namespace skel
