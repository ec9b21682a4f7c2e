/*
 * Checks the easing curves at chosen times and the lookup that turns a name into a curve. The
 * first test calls each curve through a function pointer from a table of expected values, so
 * curves that have no name are covered as well. The second compares the pointers that the lookup
 * returns, which shows that it yields the very function and not just one with similar values.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/effects/Easing.h"

namespace {

// One point of one curve. The name only labels a failure and is never looked up.
struct EasingCase {
    const char* name;
    EasingFunction easing;
    float t;
    float expected;
};

// Values worked out from the curves: cos(pi/4) = sin(pi/4) = 0.70710678; the bounce rise is
// sqrt(t / 0.1); its swing at u = (t - 0.1) / 0.9 is 1 + amplitude * (1 - u) * sin(4 pi u).
const EasingCase kCases[] = {
    {"linear", &easingLinear, 0.0f, 0.0f},
    {"linear", &easingLinear, 0.25f, 0.25f},
    {"linear", &easingLinear, 1.0f, 1.0f},
    {"sinexpand", &easingSinExpand, 0.0f, 0.0f},
    {"sinexpand", &easingSinExpand, 0.5f, 0.29289322f},
    {"sinexpand", &easingSinExpand, 1.0f, 1.0f},
    {"fullarc", &easingFullArc, 0.0f, 0.0f},
    {"fullarc", &easingFullArc, 0.25f, 0.14644661f},
    {"fullarc", &easingFullArc, 0.5f, 0.5f},
    {"fullarc", &easingFullArc, 1.0f, 1.0f},
    {"sindiminish", &easingSinDiminish, 0.0f, 0.0f},
    {"sindiminish", &easingSinDiminish, 0.5f, 0.70710678f},
    {"sindiminish", &easingSinDiminish, 1.0f, 1.0f},
    {"bounce", &easingBounce, 0.0f, 0.0f},
    {"bounce", &easingBounce, 0.025f, 0.5f},
    {"bounce", &easingBounce, 0.1f, 1.0f},
    {"bounce", &easingBounce, 0.2125f, 1.2625f},  // u = 1/8: the first crest
    {"bounce", &easingBounce, 0.4375f, 0.8125f},  // u = 3/8: the first trough
    {"bounce", &easingBounce, 0.55f, 1.0f},       // u = 1/2: back through 1
    {"bounce", &easingBounce, 1.0f, 1.0f},
    {"softbounce", &easingSoftBounce, 0.0f, 0.0f},
    {"softbounce", &easingSoftBounce, 0.025f, 0.5f},
    {"softbounce", &easingSoftBounce, 0.2125f, 1.0875f},
    {"softbounce", &easingSoftBounce, 0.4375f, 0.9375f},
    {"softbounce", &easingSoftBounce, 1.0f, 1.0f},
    {"pulse", &easingPulse, 0.0f, 0.0f},
    {"pulse", &easingPulse, 0.0625f, 0.70710678f},
    {"pulse", &easingPulse, 0.125f, 1.0f},
    {"pulse", &easingPulse, 0.375f, -1.0f},
    {"pulse", &easingPulse, 0.5f, 0.0f},
    {"pulse", &easingPulse, 1.0f, 0.0f},
};

// The amplitudes can be read from the table: at the first crest u = 1/8, so bounce gives 1 + 0.3 *
// 7/8 = 1.2625 and softbounce 1 + 0.1 * 7/8 = 1.0875. The tolerance covers float rounding in the
// curves and in the constants.
TEST(EasingTest, EachCurveHasItsValuesAtATableOfTimes) {
    for (const EasingCase& c : kCases) {
        EXPECT_NEAR(c.easing(c.t), c.expected, 2e-6f) << c.name << " at " << c.t;
    }
}

TEST(EasingTest, LookupFindsEachNameInAnyCaseAndFallsBackToLinear) {
    const struct {
        std::string name;
        EasingFunction expected;
    } cases[] = {
        {"linear", &easingLinear},
        {"sinexpand", &easingSinExpand},
        {"SinExpand", &easingSinExpand},
        {"fullarc", &easingFullArc},
        {"sindiminish", &easingSinDiminish},
        {"bounce", &easingBounce},
        {"BOUNCE", &easingBounce},
        {"", &easingLinear},
        {"nosuch", &easingLinear},
        {"pulse", &easingLinear},  // the unnamed curves are not reachable by name
        {"bounce ", &easingLinear},
    };
    // Only case is forgiven: "BOUNCE" finds its curve, but "bounce " with a trailing space is an
    // unknown name and gives linear.
    for (const auto& c : cases) {
        EXPECT_EQ(lookupEasing(c.name), c.expected) << "'" << c.name << "'";
    }
}

}  // namespace
