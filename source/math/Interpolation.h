#pragma once
// Linear interpolation, clamping and easing curves for animation. None of the
// curves limits t, which normally runs from 0 to 1.

#include <algorithm>

namespace math {

// a + (b - a) * t
float lerp(float a, float b, float t);

// The smaller of value and high, then the larger of that and low: low wins when
// low > high, and a NaN value gives low.
template <class T>
T clamp(T value, T low, T high) {
    return std::max(low, std::min(value, high));
}

// 1 - cos(t * pi / 2)
float easeInCosine(float t);
// sin(t * pi / 2)
float easeOutSine(float t);
// (1 - cos(t * pi)) / 2
float easeInOutCosine(float t);
float easeInOut(float t);

// a + curve(t) * (b - a) with the matching curve.
float interpolateEaseIn(float a, float b, float t);
float interpolateEaseOut(float a, float b, float t);
float interpolateEaseInOut(float a, float b, float t);

}  // namespace math
