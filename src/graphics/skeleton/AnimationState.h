#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "graphics/skeleton/Animation.h"

namespace skel {

// What the track tells its listener.
enum class TrackEventType { Start = 0, End = 1, Complete = 2, Event = 3 };

struct TrackEntry {
    const Animation* animation = nullptr;
    bool loop = false;
    // For a queued entry: the seconds after the start of the entry before it at which it starts.
    float delay = 0.0f;
    float time = 0.0f;
    float lastTime = -1.0f;
    std::unique_ptr<TrackEntry> next;
};

// One track of animations: the current one and a queue behind it. No mixing: an animation that
// starts replaces the pose of the one before it outright.
class AnimationState {
  public:
    // type, the entry, the keyed event (Event only) and the number of passes completed so far.
    using Listener = std::function<void(TrackEventType, const TrackEntry&, const SkeletonEvent*, int)>;

    void setListener(Listener listener) { listener_ = std::move(listener); }
    // Replaces the track (and its queue) with the animation; nothing for a null animation.
    void setAnimation(const Animation* animation, bool loop);
    // Queues the animation behind the last entry, starting delay seconds after that entry starts;
    // a delay of 0 or less counts from that entry's end. On an empty track it starts at once.
    void addAnimation(const Animation* animation, bool loop, float delay);
    void clearTrack();
    // Advances the track by seconds (a negative or non-finite step counts as 0), moving on to the
    // queued entry when its time has come.
    void update(float seconds);
    // Poses the skeleton with the current entry and tells the listener of the events keyed since
    // the last apply, and of a completed pass.
    void apply(Skeleton& skeleton);

    const TrackEntry* getCurrent() const { return current_.get(); }

  private:
    void setCurrent(std::unique_ptr<TrackEntry> entry);
    void notify(TrackEventType type, const TrackEntry& entry, const SkeletonEvent* event, int loops);

    std::unique_ptr<TrackEntry> current_;
    Listener listener_;
    std::vector<const SkeletonEvent*> events_;
    // Counts every change of the current entry, so that a listener that changes it stops the rest
    // of the notices about the old one.
    uint64_t generation_ = 0;
};

}  // namespace skel
