#pragma once
// Rounding, integer helpers and single-precision wrappers of the run-time
// mathematics, shared by every math type.

#include <cstdint>

namespace math {

constexpr double PI = 3.141592653589793;
// Degrees to radians and back, as every angle interface uses degrees.
constexpr double DEGREES_TO_RADIANS = 0.017453292519943295;
constexpr double RADIANS_TO_DEGREES = 57.29577951308232;

// Truncation toward zero to a signed 32-bit integer. A value outside the
// integer range (NaN included) gives INT32_MIN, as the processor's own
// conversion does, instead of undefined behaviour.
std::int32_t truncateToInt(float x);

// The float rounded toward -infinity / +infinity to a 32-bit integer.
std::int32_t floorToInt(float x);
std::int32_t ceilToInt(float x);
// Rounds to the nearest integer; halves go down: 2.5 gives 2, -1.5 gives -2.
std::int32_t round(float x);

float abs(float x);
float absolute(float x);
// -1, 0 or 1.
float sign(float x);

// n AND (n - 1) is 0; true for 0 as well.
bool isPowerOfTwo(std::uint32_t n);
// The smallest power of two (starting at 1) not below n; 1 for 0 and 1.
// Values above 2^31 have no such power: they give 2^31.
std::uint32_t nextPowerOfTwo(std::uint32_t n);
// Decimal digit number `b` of `a`, counting from 0 at the units.
std::uint32_t digit(std::uint32_t a, std::uint32_t b);
// Fast approximation of 1/sqrt(x): one Newton step from the magic constant.
float inverseSqrt(float x);

float sinFloat(float radians);
float cosFloat(float radians);
float sqrtFloat(float x);
float fmodFloat(float x, float y);
float acosFloat(float x);

}  // namespace math
