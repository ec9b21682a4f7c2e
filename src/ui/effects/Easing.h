#pragma once

#include <string>

// Maps the linear progress of an effector, 0 to 1, to the value it applies. Every named easing
// gives 0 at 0 and 1 at 1.
using EasingFunction = float (*)(float);

// "linear": t.
float easingLinear(float t);
// "sinexpand": 1 - cos(t * pi / 2), slow start.
float easingSinExpand(float t);
// "fullarc": (1 - cos(t * pi)) / 2, slow start and end.
float easingFullArc(float t);
// "sindiminish": sin(t * pi / 2), slow end.
float easingSinDiminish(float t);
// "bounce": rises along a square root to 1 in the first tenth, then swings about 1 in two sine
// periods whose amplitude falls from 0.3 to 0.
float easingBounce(float t);

// Not reachable by name; code assigns them to an effector directly.
// sin(t * 4 pi): two full periods, 0 at both ends.
float easingPulse(float t);
// As "bounce" with the amplitude 0.1.
float easingSoftBounce(float t);

// The easing of that name, whatever its case; "linear" for an unknown or empty name.
EasingFunction lookupEasing(const std::string& name);
