#pragma once

#include <cstddef>
#include <vector>

#include "kit/ofPoint.h"

// A uniform Catmull-Rom curve in the plane through its control points, in the order added. The
// parameter runs from 0 at the first point to 1 at the last, spread evenly over the segments, so
// the curve passes through point k at k / (count - 1). The end points count twice for the end
// tangents. z is not used.
class CatmullRomSpline {
  public:
    void add(const ofPoint& point) { points_.push_back({point.x, point.y, 0.0f}); }
    std::size_t size() const { return points_.size(); }

    // The curve at t, clamped to [0, 1]; the one point for a single point, the origin for none.
    ofPoint sample(float t) const;

  private:
    std::vector<ofPoint> points_;
};
