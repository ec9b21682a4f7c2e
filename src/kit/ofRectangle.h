#pragma once

#include "kit/ofPoint.h"

// The kit's rectangle of four 32-bit floats: the top-left corner and the size.
struct ofRectangle {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr ofRectangle() = default;
    constexpr ofRectangle(float px, float py, float w, float h) : x(px), y(py), width(w), height(h) {}

    constexpr void set(float px, float py, float w, float h) {
        x = px;
        y = py;
        width = w;
        height = h;
    }

    constexpr ofPoint getPosition() const { return {x, y}; }
    constexpr ofPoint getCenter() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // True when the point lies strictly inside: a point on the border is outside.
    constexpr bool inside(float px, float py) const {
        return px > x && py > y && px < x + width && py < y + height;
    }
    constexpr bool inside(const ofPoint& p) const { return inside(p.x, p.y); }

    constexpr bool operator==(const ofRectangle& o) const = default;
};
