/*
 * Evaluates the curve by finding the segment that t falls in and blending the four points around
 * it, x and y separately.
 */
#include "ui/effects/CatmullRomSpline.h"

#include <algorithm>
#include <cmath>

namespace {

float catmullRom(float p0, float p1, float p2, float p3, float u) {
    const float u2 = u * u;
    const float u3 = u2 * u;
    return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

}  // namespace

ofPoint CatmullRomSpline::sample(float t) const {
    if (points_.empty()) return {};
    if (points_.size() == 1) return points_.front();
    const int last = static_cast<int>(points_.size()) - 1;
    // Written so that NaN counts as 0.
    const float clamped = t > 0.0f ? std::min(t, 1.0f) : 0.0f;
    const float along = clamped * static_cast<float>(last);
    // Keeps t = 1 inside the last segment: with 4 points along is 3, segment becomes 2 and u is 1,
    // which yields the last point.
    const int segment = std::min(static_cast<int>(std::floor(along)), last - 1);
    const float u = along - static_cast<float>(segment);
    // At either end the missing neighbour is replaced by the end point itself, which keeps the
    // indexes in range.
    const ofPoint& p0 = points_[std::max(segment - 1, 0)];
    const ofPoint& p1 = points_[segment];
    const ofPoint& p2 = points_[segment + 1];
    const ofPoint& p3 = points_[std::min(segment + 2, last)];
    return {catmullRom(p0.x, p1.x, p2.x, p3.x, u), catmullRom(p0.y, p1.y, p2.y, p3.y, u), 0.0f};
}
