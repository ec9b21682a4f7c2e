#include "foundation/PlaneGeometry.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

// The C library's unsigned base-16 conversion with a 32-bit result: leading white space, a sign
// (a minus wraps around) and a 0x prefix are accepted, values beyond the range give all bits set.
// True when the whole text was read.
bool readHex32(const std::string& text, uint32_t& value) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const unsigned long long raw = std::strtoull(begin, &end, 16);
    const bool overflow = errno == ERANGE;
    if (end == begin || static_cast<size_t>(end - begin) != text.size()) return false;

    // strtoull has already negated a leading minus in 64 bits; redo that in 32 bits.
    const char* p = begin;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    const bool negative = *p == '-';
    const unsigned long long magnitude = negative ? 0ull - raw : raw;
    if (overflow || magnitude > std::numeric_limits<uint32_t>::max()) {
        value = std::numeric_limits<uint32_t>::max();
    } else {
        value = static_cast<uint32_t>(magnitude);
        if (negative) value = 0u - value;
    }
    return true;
}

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
    uint32_t value = 0;
    return readHex32(text, value) ? value : fallback;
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
