/*
 * Easing curves of a parameter t, and interpolations from a to b that use a curve's value where
 * lerp uses t.
 */
#include "math/Interpolation.h"

#include <cmath>

#include "math/Numeric.h"

namespace math {

namespace {
constexpr float HALF_PI_F = static_cast<float>(PI / 2.0);
constexpr float PI_F = static_cast<float>(PI);
}  // namespace

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// cos(x + pi) is -cos(x), so this is 1 - cos(t pi / 2): 0 at t = 0 and 1 at t = 1.
float easeInCosine(float t) { return std::cos(t * HALF_PI_F + PI_F) + 1.0f; }

float easeOutSine(float t) { return std::sin(t * HALF_PI_F); }

float easeInOutCosine(float t) { return (1.0f - std::cos(t * PI_F)) / 2.0f; }

float easeInOut(float t) { return 0.5f - 0.5f * std::cos(PI_F * t); }

float interpolateEaseIn(float a, float b, float t) { return a + easeInCosine(t) * (b - a); }

float interpolateEaseOut(float a, float b, float t) { return a + easeOutSine(t) * (b - a); }

float interpolateEaseInOut(float a, float b, float t) { return a + easeInOutCosine(t) * (b - a); }

}  // namespace math
