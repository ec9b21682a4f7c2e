#pragma once

#include <cstdint>
#include <string>

#include "kit/ofPoint.h"
#include "kit/ofRectangle.h"

// Colours (32-bit ARGB) and plane geometry on points and rectangles. Angles are in degrees.

// The hexadecimal value of text (an optional 0x prefix accepted); fallback when the text is empty
// or not wholly a hexadecimal number.
uint32_t parseColor(const std::string& text, uint32_t fallback);

// Each channel a + (b - a) * t, truncated toward zero and kept to eight bits.
uint32_t lerpColor(uint32_t a, uint32_t b, float t);

// Brings angle into [0, 360).
void normalizeAngle(float& angle);

// (cos, sin, 0) of the angle.
ofPoint angleToVector(float degrees);

// Direction of v in (-180, 180].
float vectorAngle(const ofPoint& v);

// The signed angle that turns b onto a.
float angleBetween(const ofPoint& a, const ofPoint& b);

// x and y moved from `from` toward `to` by t; z stays from's.
ofPoint lerpPoint(const ofPoint& from, const ofPoint& to, float t);

// The unit vector along (x, y); z is dropped. The zero vector gives (0, 0, 0).
ofPoint normalizeVector(const ofPoint& v);

// The rectangle's corner (x, y) as a point.
inline ofPoint getRectPosition(const ofRectangle& r) {
    return {r.x, r.y, 0.0f};
}

// True when the rectangles share interior; rectangles that only touch do not overlap.
bool rectsOverlap(const ofRectangle& a, const ofRectangle& b);

// The rectangle mirrored: with flipX the origin moves to the right edge and the width turns negative,
// with flipY the same for the bottom edge and the height. Pictures drawn into it come out mirrored.
ofRectangle flipRect(const ofRectangle& r, bool flipX, bool flipY);
