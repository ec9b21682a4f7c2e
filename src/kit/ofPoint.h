/*
 * Gives componentwise arithmetic on three floats, usable in constant expressions.
 */
#pragma once

// The kit's vector of three 32-bit floats: points, sizes and directions.
struct ofPoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr ofPoint() = default;
    constexpr ofPoint(float px, float py, float pz = 0.0f) : x(px), y(py), z(pz) {}

    constexpr void set(float px, float py, float pz = 0.0f) {
        x = px;
        y = py;
        z = pz;
    }

    constexpr ofPoint operator+(const ofPoint& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr ofPoint operator-(const ofPoint& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr ofPoint operator*(float f) const { return {x * f, y * f, z * f}; }
    // Zero is not caught: by the IEEE rules a component then becomes an infinity, or NaN for 0 /
    // 0.
    constexpr ofPoint operator/(float f) const { return {x / f, y / f, z / f}; }
    constexpr ofPoint operator-() const { return {-x, -y, -z}; }
    // The compound forms go through the binary operators, so a change to those carries over.
    constexpr ofPoint& operator+=(const ofPoint& o) { return *this = *this + o; }
    constexpr ofPoint& operator-=(const ofPoint& o) { return *this = *this - o; }
    constexpr ofPoint& operator*=(float f) { return *this = *this * f; }
    constexpr ofPoint& operator/=(float f) { return *this = *this / f; }
    // Compares exactly, without a tolerance: results that differ by rounding are unequal, and a
    // NaN component never matches.
    constexpr bool operator==(const ofPoint& o) const = default;
};
