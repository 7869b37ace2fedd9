/*
 * Integer conversions that map out-of-range floats to INT32_MIN, rounding built on them, bit and
 * decimal-digit helpers for unsigned integers, and thin float wrappers of <cmath>.
 */
#include "math/Numeric.h"

#include <cmath>
#include <cstring>

namespace math {

std::int32_t truncateToInt(float x) {
    // -2147483904 is the float just below -2^31, so the test admits every float from -2^31 up to
    // but not including 2^31. NaN fails both comparisons, and the negation catches it.
    if (!(x > -2147483904.0f && x < 2147483648.0f)) return INT32_MIN;
    return static_cast<std::int32_t>(x);
}

std::int32_t floorToInt(float x) { return truncateToInt(std::floor(x)); }

std::int32_t ceilToInt(float x) { return truncateToInt(std::ceil(x)); }

std::int32_t round(float x) {
    // The difference is the fractional part: 2.7 has 0.7 and goes to 3, while an exact 0.5 goes to
    // the floor.
    if (std::fabs(x - std::floor(x)) > 0.5f) return ceilToInt(x);
    return floorToInt(x);
}

float abs(float x) { return std::fabs(x); }

float absolute(float x) { return std::fabs(x); }

float sign(float x) {
    if (x > 0.0f) return 1.0f;
    if (x < 0.0f) return -1.0f;
    return 0.0f;
}

bool isPowerOfTwo(std::uint32_t n) { return (n & (n - 1)) == 0; }

std::uint32_t nextPowerOfTwo(std::uint32_t n) {
    std::uint32_t power = 1;
    while (power < n && power < 0x80000000u) power <<= 1;
    return power;
}

namespace {
// a / power with the power computed in double precision, as an integer; a power
// beyond the unsigned range leaves nothing of `a`.
std::uint32_t dividedByPowerOfTen(std::uint32_t a, double exponent) {
    const double power = std::pow(10.0, exponent);
    if (power > 4294967295.0) return 0;
    return a / static_cast<std::uint32_t>(power);
}
}  // namespace

std::uint32_t digit(std::uint32_t a, std::uint32_t b) {
    const double exponent = static_cast<double>(b);
    // Example: a = 4726 and b = 2 give 4726 / 100 - (4726 / 1000) * 10 = 47 - 40 = 7.
    return dividedByPowerOfTen(a, exponent) - dividedByPowerOfTen(a, exponent + 1.0) * 10u;
}

float inverseSqrt(float x) {
    std::uint32_t bits;
    // memcpy reads the float's bits as an integer without breaking aliasing rules.
    std::memcpy(&bits, &x, sizeof(bits));
    bits = 0x5F3759DFu - (bits >> 1);
    float y;
    std::memcpy(&y, &bits, sizeof(y));
    return y * (1.5f - 0.5f * x * y * y);
}

float sinFloat(float radians) { return std::sin(radians); }

float cosFloat(float radians) { return std::cos(radians); }

float sqrtFloat(float x) { return std::sqrt(x); }

float fmodFloat(float x, float y) { return std::fmod(x, y); }

float acosFloat(float x) { return std::acos(x); }

}  // namespace math
