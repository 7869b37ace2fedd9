/*
 * Wraps integers and floats into a range, steps looping times down, and builds short-way angle
 * differences and interpolation on top of the float wrap.
 */
#include "math/Angle.h"

#include <cmath>

namespace math {

std::int32_t wrap(std::int32_t a, std::int32_t b) {
    if (b <= 0) return a;
    const std::uint32_t range = static_cast<std::uint32_t>(b);
    // a is non-negative here, so the unsigned modulo matches the signed one.
    if (a >= b) return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) % range);
    if (a < 0) {
        // Negating in unsigned arithmetic gives INT32_MIN a magnitude without overflow. For
        // example, a = -30 and b = 360 give 360 - 30 = 330.
        const std::uint32_t magnitude = 0u - static_cast<std::uint32_t>(a);
        return static_cast<std::int32_t>(range - magnitude % range);
    }
    return a;
}

float wrap(float a, float b) {
    if (!(b > 0.0f)) return a;
    if (a > b) return std::fmod(a, b);
    if (a < 0.0f) return b - std::fmod(-a, b);
    return a;
}

float wrapDown(float time, float length) {
    if (!(length > 0.0f)) return time;
    constexpr float MAX_STEPS = 1024.0f;
    // With time 5000 and length 1, fmod gives 0, and adding 2 leaves 2. The loop then runs once
    // and returns 1.
    if (time / length > MAX_STEPS)
        time = static_cast<float>(std::fmod(static_cast<double>(time), static_cast<double>(length)) +
                                  2.0 * static_cast<double>(length));
    while (time > length) time -= length;
    return time;
}

namespace {
float shortWay(float d) {
    // A difference of 350 becomes -10.
    if (d > 180.0f) return d - 360.0f;
    if (d < -180.0f) return d + 360.0f;
    return d;
}
}  // namespace

// angleDifference(350, 10) computes 10 - 350 = -340, which shortWay turns into 20.
float angleDifference(float a, float b) { return shortWay(wrap(b, 360.0f) - wrap(a, 360.0f)); }

float lerpAngle(float a, float b, float t) {
    const float from = wrap(a, 360.0f);
    return from + shortWay(wrap(b, 360.0f) - from) * t;
}

}  // namespace math
