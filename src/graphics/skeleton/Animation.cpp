/*
 * Poses a skeleton from keyed timelines. Animation::apply folds the times into the loop and hands
 * them to each timeline in turn, which finds the keys around the time, eases between them where
 * its property can blend, and writes the result into a bone, a slot or the draw order. Values are
 * set from the setup pose or the key itself and not added to the current pose, so applying twice
 * does no harm and a later timeline on the same property wins. Event timelines collect pointers
 * instead of posing.
 */
#include "graphics/skeleton/Animation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "graphics/skeleton/Skeleton.h"

namespace skel {

namespace {

// The cubic through (0, p1, p2, 1) at t.
float cubic(float p1, float p2, float t) {
    const float u = 1.0f - t;
    return 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t;
}

float lerp(float from, float to, float f) {
    return from + (to - from) * f;
}

}  // namespace

float wrapDegrees(float degrees) {
    if (!std::isfinite(degrees)) return 0.0f;
    // fmod keeps the sign of the angle, leaving a value between -360 and 360 that one correction
    // brings into range: 270 becomes -90.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped >= 180.0f)
        wrapped -= 360.0f;
    else if (wrapped < -180.0f)
        wrapped += 360.0f;
    // A value just below -180 can round to 180 after the correction.
    if (wrapped >= 180.0f) wrapped = -180.0f;
    return wrapped;
}

void Curves::setBezier(size_t key, float cx1, float cy1, float cx2, float cy2) {
    // Only x is clamped, as time must not run backwards; y may leave 0 to 1, which lets a curve
    // overshoot.
    const auto unit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    const auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    curves_[key] = {Kind::Bezier, unit(cx1), finite(cy1), unit(cx2), finite(cy2)};
}

float Curves::ease(size_t key, float p) const {
    // A key without a stored curve eases linearly.
    if (key >= curves_.size()) return p;
    const Curve& curve = curves_[key];
    switch (curve.kind) {
        case Kind::Linear:
            return p;
        case Kind::Stepped:
            return 0.0f;
        case Kind::Bezier:
            break;
    }
    // x(t) rises monotonically from 0 to 1: find t with x(t) = p by halving.
    float low = 0.0f;
    float high = 1.0f;
    // Twenty halvings narrow t to about a millionth. With x controls 0 and 0, p = 0.125 gives t =
    // 0.5; y controls 1 and 1 then return 0.875.
    for (int i = 0; i < 20; ++i) {
        const float mid = 0.5f * (low + high);
        if (cubic(curve.cx1, curve.cx2, mid) < p)
            low = mid;
        else
            high = mid;
    }
    return cubic(curve.cy1, curve.cy2, 0.5f * (low + high));
}

// A time exactly on a key counts as past it: keys at 0, 1 and 2 with time 1 give index 2. Callers
// first rule out times before the first key, so the result minus one is a valid index.
size_t Timeline::keyAfter(float time) const {
    return static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
}

void RotateTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const SkeletonEvent*>*) const {
    if (times.empty() || time < times.front()) return;
    Bone& target = skeleton.bones[static_cast<size_t>(bone)];
    const size_t next = keyAfter(time);
    float angle;
    if (next >= times.size()) {
        angle = angles.back();
    } else {
        const size_t key = next - 1;
        // The next key is strictly later than time, so the divisor stays positive even when keys
        // share a time.
        const float p = (time - times[key]) / (times[next] - times[key]);
        const float from = angles[key];
        // Wrapping the difference picks the short way: 170 to -170 turns by 20 and not by -340,
        // reaching 180 halfway.
        angle = from + wrapDegrees(angles[next] - from) * curves.ease(key, p);
    }
    target.rotation = target.data->rotation + wrapDegrees(angle);
}

void TranslateTimeline::apply(Skeleton& skeleton, float, float time,
                              std::vector<const SkeletonEvent*>*) const {
    if (times.empty() || time < times.front()) return;
    Bone& target = skeleton.bones[static_cast<size_t>(bone)];
    const size_t next = keyAfter(time);
    float vx, vy;
    if (next >= times.size()) {
        vx = xs.back();
        vy = ys.back();
    } else {
        const size_t key = next - 1;
        const float f = curves.ease(key, (time - times[key]) / (times[next] - times[key]));
        vx = lerp(xs[key], xs[next], f);
        vy = lerp(ys[key], ys[next], f);
    }
    if (scale) {
        // Multiplies the setup scale, so a key of 1.5 on a setup scale of 2 gives 3.
        target.scaleX = target.data->scaleX * vx;
        target.scaleY = target.data->scaleY * vy;
    } else {
        target.x = target.data->x + vx;
        target.y = target.data->y + vy;
    }
}

void ColorTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const SkeletonEvent*>*) const {
    if (times.empty() || time < times.front()) return;
    Slot& target = skeleton.slots[static_cast<size_t>(slot)];
    const size_t next = keyAfter(time);
    float c[4];
    if (next >= times.size()) {
        std::copy_n(rgba.end() - 4, 4, c);
    } else {
        const size_t key = next - 1;
        const float f = curves.ease(key, (time - times[key]) / (times[next] - times[key]));
        // Channels are not clamped here, so an overshooting curve can carry them beyond both keys.
        for (size_t i = 0; i < 4; ++i) c[i] = lerp(rgba[key * 4 + i], rgba[next * 4 + i], f);
    }
    target.r = c[0];
    target.g = c[1];
    target.b = c[2];
    target.a = c[3];
}

void AttachmentTimeline::apply(Skeleton& skeleton, float, float time,
                               std::vector<const SkeletonEvent*>*) const {
    if (times.empty() || time < times.front()) return;
    // Names cannot blend, so the latest key reached holds until the next one.
    const std::string& name = names[keyAfter(time) - 1];
    skeleton.slots[static_cast<size_t>(slot)].attachment =
        name.empty() ? nullptr : skeleton.getAttachment(slot, name);
}

void EventTimeline::apply(Skeleton& skeleton, float lastTime, float time,
                          std::vector<const SkeletonEvent*>* fired) const {
    if (fired == nullptr || times.empty()) return;
    if (lastTime > time) {
        // Wrapped round a loop: the rest of the last pass, then the new pass from its start.
        apply(skeleton, lastTime, std::numeric_limits<float>::max(), fired);
        // Lies before a key at time 0, so that one fires in the new pass too. With events at 0 and
        // 1.5, going from 1.4 to 0.2 fires 1.5 and then 0.
        lastTime = -1.0f;
    } else if (lastTime >= times.back()) {
        return;
    }
    if (time < times.front()) return;
    // Starting after lastTime keeps an event from firing again when the next call begins where
    // this one ended. The pointers refer into events, which must stay unchanged while they are in
    // use.
    for (size_t i = keyAfter(lastTime); i < times.size() && times[i] <= time; ++i)
        fired->push_back(&events[i]);
}

void DrawOrderTimeline::apply(Skeleton& skeleton, float, float time,
                              std::vector<const SkeletonEvent*>*) const {
    if (times.empty() || time < times.front()) return;
    const std::vector<int>& order = orders[keyAfter(time) - 1];
    if (order.empty()) {
        for (size_t i = 0; i < skeleton.drawOrder.size(); ++i) skeleton.drawOrder[i] = static_cast<int>(i);
    } else {
        skeleton.drawOrder = order;
    }
}

void Animation::apply(Skeleton& skeleton, float lastTime, float time, bool loop,
                      std::vector<const SkeletonEvent*>* events) const {
    if (loop && duration > 0.0f) {
        // With a duration of 2, going from 1.9 to 2.1 becomes 1.9 to 0.1, and the event timeline
        // reads that drop as a wrap. A time equal to the duration becomes 0.
        time = std::fmod(time, duration);
        // A negative lastTime is left alone, so it still lies before a key at 0.
        if (lastTime > 0.0f) lastTime = std::fmod(lastTime, duration);
    }
    for (const auto& timeline : timelines) timeline->apply(skeleton, lastTime, time, events);
}

}  // namespace skel
