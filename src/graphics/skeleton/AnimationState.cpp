/*
 * Plays animations one after another on a single track and reports their progress to a listener.
 * update moves the clock and hands the track to queued entries, and apply then poses the skeleton
 * and sends the event and completion notices. Changes of the current entry go through setCurrent,
 * which raises generation_ so that code resuming after a listener call can tell whether the entry
 * it held has been replaced.
 */
#include "graphics/skeleton/AnimationState.h"

#include <cmath>
#include <limits>

namespace skel {

namespace {

// Whole passes of duration in time, clamped to the int range.
int passes(float time, float duration) {
    if (!(duration > 0.0f) || !(time > 0.0f)) return 0;
    const double n = std::floor(static_cast<double>(time) / duration);
    return n >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(n);
}

}  // namespace

void AnimationState::setCurrent(std::unique_ptr<TrackEntry> entry) {
    ++generation_;
    // The old entry stays alive in this local until its End notice is out. If the listener starts
    // another animation meanwhile, the generation differs and the Start below is skipped.
    std::unique_ptr<TrackEntry> old = std::move(current_);
    current_ = std::move(entry);
    const uint64_t generation = generation_;
    if (old) notify(TrackEventType::End, *old, nullptr, 0);
    if (current_ && generation == generation_) notify(TrackEventType::Start, *current_, nullptr, 0);
}

void AnimationState::notify(TrackEventType type, const TrackEntry& entry, const SkeletonEvent* event,
                            int loops) {
    if (listener_) listener_(type, entry, event, loops);
}

void AnimationState::setAnimation(const Animation* animation, bool loop) {
    if (animation == nullptr) return;
    auto entry = std::make_unique<TrackEntry>();
    entry->animation = animation;
    entry->loop = loop;
    setCurrent(std::move(entry));
}

void AnimationState::addAnimation(const Animation* animation, bool loop, float delay) {
    if (animation == nullptr) return;
    if (!std::isfinite(delay)) delay = 0.0f;
    auto entry = std::make_unique<TrackEntry>();
    entry->animation = animation;
    entry->loop = loop;
    if (!current_) {
        setCurrent(std::move(entry));
        return;
    }
    TrackEntry* last = current_.get();
    while (last->next) last = last->next.get();
    // With a last entry of 1 second, a delay of -0.25 becomes 0.75, a quarter second before its
    // end.
    if (delay <= 0.0f) delay += last->animation->duration;
    entry->delay = delay < 0.0f ? 0.0f : delay;
    last->next = std::move(entry);
}

void AnimationState::clearTrack() {
    if (current_) setCurrent(nullptr);
}

void AnimationState::update(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
    if (!current_) return;
    current_->time += seconds;
    // At most one step per queued entry: a long step moves through them in order.
    while (current_ && current_->next && current_->time >= current_->next->delay) {
        const float carried = current_->time - current_->next->delay;
        // Detached before setCurrent, which destroys the old entry along with whatever it still
        // owns.
        std::unique_ptr<TrackEntry> next = std::move(current_->next);
        next->time = carried;
        setCurrent(std::move(next));
    }
}

void AnimationState::apply(Skeleton& skeleton) {
    if (!current_) return;
    TrackEntry& entry = *current_;
    const Animation& animation = *entry.animation;
    events_.clear();
    animation.apply(skeleton, entry.lastTime, entry.time, entry.loop, &events_);
    const float lastTime = entry.lastTime;
    entry.lastTime = entry.time;

    const uint64_t generation = generation_;
    // A copy, since a listener that calls apply again refills events_.
    const std::vector<const SkeletonEvent*> fired(events_);
    for (const SkeletonEvent* event : fired) {
        notify(TrackEventType::Event, entry, event, passes(entry.time, animation.duration));
        if (generation != generation_) return;
    }
    const float duration = animation.duration;
    // Looping from 0.9 to 2.1 with duration 1 compares 0 with 2 passes and gives one notice, not
    // two.
    const bool completed = entry.loop ? passes(lastTime, duration) < passes(entry.time, duration)
                                      : lastTime < duration && entry.time >= duration;
    if (completed) notify(TrackEventType::Complete, entry, nullptr, passes(entry.time, duration));
}

}  // namespace skel
