#pragma once
// Wrapping of angles in degrees and of times on a looping timeline, and
// differences of angles.

#include <cstdint>

namespace math {

// For b > 0: a mod b when a >= b; b - ((-a) mod b) when a < 0 (so a negative
// multiple of b gives b); a otherwise. A range b <= 0 leaves a unchanged.
std::int32_t wrap(std::int32_t a, std::int32_t b);
// fmod(a, b) when a > b; b - fmod(-a, b) when a < 0; a otherwise (b itself stays
// b). A range b <= 0 (or NaN) leaves a unchanged.
float wrap(float a, float b);
// Takes `length` off `time` while the time exceeds it, so a time above the
// length lands in (0, length] and the length itself stays. A time many lengths
// away drops the whole lengths but the last few at once, so that no time keeps
// the loop going. A length <= 0 (or NaN) leaves the time unchanged.
float wrapDown(float time, float length);

// The signed difference from a to b taken the short way, in [-180, 180].
float angleDifference(float a, float b);
// wrap(a, 360) plus the short-way difference to b times t; not wrapped again.
float lerpAngle(float a, float b, float t);

}  // namespace math
