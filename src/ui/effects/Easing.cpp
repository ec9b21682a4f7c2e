/*
 * Computes the easing curves as stateless functions of one float and finds them by name. The
 * curves do not clamp their input; Effector passes ratios already held to [0, 1].
 */
#include "ui/effects/Easing.h"

#include <cmath>
#include <map>

#include "foundation/StringUtils.h"

// Each step is narrowed to float, as the values are kept.

namespace {

constexpr double kPi = 3.141592653589793;
// The rise of the bounces ends at this float 0.1 (0.10000000149011612 as a double).
constexpr float kBounceRise = 0.1f;
constexpr double kBounceRiseScale = 9.99999985098839;     // 1 / kBounceRise
constexpr double kBounceSwingSpan = 0.8999999985098839;  // 1 - kBounceRise

float narrow(double value) { return static_cast<float>(value); }

float bounceWithAmplitude(float t, double amplitude) {
    // At t = 0.1 the root reaches 1 and the swing below starts from 1, so the two parts join
    // without a jump.
    if (t <= kBounceRise) return narrow(std::sqrt(narrow(t * kBounceRiseScale)));
    // With amplitude 0.3, t = 0.2125 gives u = 0.125: the sine is at its peak of 1, the fade is
    // 0.2625 and the result is about 1.26, so callers must accept values above 1.
    float u = narrow((t - static_cast<double>(kBounceRise)) / kBounceSwingSpan);
    float wave = narrow(std::sin(narrow(2.0f * u * (2.0 * kPi))));
    float fade = narrow(amplitude * (1.0f - u));
    return narrow(1.0 + narrow(fade * wave));
}

}  // namespace

float easingLinear(float t) { return t; }

float easingSinExpand(float t) { return narrow(1.0 - narrow(std::cos(narrow(t * (kPi / 2.0))))); }

float easingFullArc(float t) { return narrow(narrow(1.0 - narrow(std::cos(narrow(t * kPi)))) * 0.5); }

float easingSinDiminish(float t) { return narrow(std::sin(narrow(t * (kPi / 2.0)))); }

float easingBounce(float t) { return bounceWithAmplitude(t, 0.3); }

float easingPulse(float t) { return narrow(std::sin(narrow(t * (4.0 * kPi)))); }

float easingSoftBounce(float t) { return bounceWithAmplitude(t, 0.1); }

EasingFunction lookupEasing(const std::string& name) {
    // Keys must be lower case, since the name is lowered before the search.
    static const std::map<std::string, EasingFunction> easings = {
        {"linear", &easingLinear},           {"sinexpand", &easingSinExpand}, {"fullarc", &easingFullArc},
        {"sindiminish", &easingSinDiminish}, {"bounce", &easingBounce},
    };
    auto found = easings.find(toLower(name));
    return found == easings.end() ? &easingLinear : found->second;
}
