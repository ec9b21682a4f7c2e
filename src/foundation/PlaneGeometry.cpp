#include "foundation/PlaneGeometry.h"

#include "foundation/StringUtils.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

uint32_t lerpChannel(uint32_t a, uint32_t b, float t) {
    const float from = static_cast<float>(a);
    const float to = static_cast<float>(b);
    const float mixed = from + (to - from) * t;
    // Keep the float-to-integer conversion defined for factors far outside [0, 1].
    if (!(std::fabs(mixed) < 2147483648.0f)) return 0;
    return static_cast<uint32_t>(static_cast<int32_t>(mixed)) & 0xFFu;
}

}  // namespace

uint32_t parseColor(const std::string& text, uint32_t fallback) {
    if (text.empty()) return fallback;
    bool ok = false;
    const uint32_t value = parseHexUInt(text, ok);
    return ok ? value : fallback;
}

uint32_t lerpColor(uint32_t a, uint32_t b, float t) {
    uint32_t result = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        result |= lerpChannel((a >> shift) & 0xFFu, (b >> shift) & 0xFFu, t) << shift;
    }
    return result;
}

void normalizeAngle(float& angle) {
    const float sign = angle > 0.0f ? 1.0f : (angle < 0.0f ? -1.0f : 0.0f);
    angle = angle - std::floor(std::fabs(angle) / 360.0f) * 360.0f * sign;
    if (angle < 0.0f) angle += 360.0f;
    // A tiny negative angle plus 360 rounds to 360 in single precision.
    if (angle >= 360.0f) angle = 0.0f;
}

ofPoint angleToVector(float degrees) {
    const float radians = degrees * kDegToRad;
    return {std::cos(radians), std::sin(radians), 0.0f};
}

float vectorAngle(const ofPoint& v) {
    return std::atan2(v.y, v.x) * kRadToDeg;
}

float angleBetween(const ofPoint& a, const ofPoint& b) {
    return std::atan2(b.x * a.y - b.y * a.x, a.x * b.x + a.y * b.y) * kRadToDeg;
}

ofPoint lerpPoint(const ofPoint& from, const ofPoint& to, float t) {
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z};
}

ofPoint normalizeVector(const ofPoint& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length == 0.0f) return {};
    return {v.x / length, v.y / length, 0.0f};
}

bool rectsOverlap(const ofRectangle& a, const ofRectangle& b) {
    const float dx = std::fabs(2.0f * (a.x + a.width / 2.0f) - 2.0f * (b.x + b.width / 2.0f));
    const float dy = std::fabs(2.0f * (a.y + a.height / 2.0f) - 2.0f * (b.y + b.height / 2.0f));
    return dx < a.width + b.width && dy < a.height + b.height;
}

ofRectangle flipRect(const ofRectangle& r, bool flipX, bool flipY) {
    ofRectangle out = r;
    if (flipX) {
        out.x += out.width;
        out.width = -out.width;
    }
    if (flipY) {
        out.y += out.height;
        out.height = -out.height;
    }
    return out;
}
