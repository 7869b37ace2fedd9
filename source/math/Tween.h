#pragma once
// math::Tween: how a key frame moves from one value to the next. The numbers are
// stored as one byte in the binary form of key-frame lists and never change.
//
//   0 "immediate"   no interpolation (each frame kind says what it gives)
//   1 "linear"      c(f) = f (the default)
//   2 "easeInOut"   c(f) = (1 - cos(pi f)) / 2
//   3 "easeIn"      c(f) = 1 - cos(pi f / 2)
//   4 "easeOut"     c(f) = sin(pi f / 2)

#include <cstdint>

#include "misc/Symbol.h"

namespace math {

enum Tween : std::int32_t {
    TWEEN_IMMEDIATE = 0,
    TWEEN_LINEAR = 1,
    TWEEN_EASE_IN_OUT = 2,
    TWEEN_EASE_IN = 3,
    TWEEN_EASE_OUT = 4,
};

// The five names give their numbers; any other symbol gives TWEEN_LINEAR.
Tween parseTween(Symbol name);
// 0, 2, 3 and 4 give their names; every other number gives "linear".
Symbol tweenName(std::int32_t tween);

// Whether the number is one of the four curves 1 to 4.
inline bool isTweenCurve(std::int32_t tween) { return tween >= TWEEN_LINEAR && tween <= TWEEN_EASE_OUT; }

// a + (b - a) * c(f) for the curves 1 to 4 (the cosine curves computed in double
// precision); a for any other number.
float tweenInterpolate(std::int32_t tween, float a, float b, float f);

}  // namespace math
