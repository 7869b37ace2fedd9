#pragma once
// Aiming things thrown or fired in uniform gravity without air resistance.
// Positions have y up; gravity is a positive number pulling toward -y; angles
// are degrees above the horizontal; horizontal distances are measured in the
// x-z plane. A typical caller asks minimumLaunchSpeed for a speed, then
// launchAnglesTo for the angles at that speed, then tiltedDirection for the
// direction to launch in.

#include "math/Vector3D.h"

namespace math {

// Whether a launch at `speed` can reach `to` from `from`. A target exactly on
// the limit of reach is unreachable; the same point is always reachable; with
// no gravity any non-zero speed reaches.
bool isTargetReachable(const Vector3D& from, const Vector3D& to, float gravity, float speed);
// A speed in [low, high] that reaches the target, at most `tolerance` above the
// least one; `low` itself when that reaches. False (out untouched) when even
// `high` does not reach.
bool minimumLaunchSpeed(const Vector3D& from, const Vector3D& to, float low, float high, float tolerance,
                        float gravity, float& out);
// The bisection of minimumLaunchSpeed between a failing `low` and a reaching
// `high`; stops at `tolerance`, or when the interval cannot shrink further.
void searchMinimumSpeed(const Vector3D& from, const Vector3D& to, float low, float high, float tolerance,
                        float gravity, float& out);
// The launch angles reaching the horizontal distance x at the height
// difference y: the flat shot in a1 and the lob in a2. Returns how many: 0, 1
// (straight up or down, or no gravity) or 2.
int launchAngles(float x, float y, float speed, float gravity, float& a1, float& a2);
// launchAngles for the horizontal distance and the height difference from
// `from` to `to`.
int launchAnglesTo(const Vector3D& from, const Vector3D& to, float speed, float gravity, float& a1, float& a2);
// The unit direction toward `to` in the ground plane, lifted by `degrees`;
// (0, 1, 0) or (0, -1, 0) when the target is straight above or below (or at the
// same point).
void tiltedDirection(Vector3D& out, const Vector3D& from, const Vector3D& to, float degrees);
// The horizontal distance flown until the projectile comes down to a level
// `height` below the launch point. 0 without gravity, and 0 when the level lies
// higher than the projectile rises.
float projectileRange(float height, float speed, float degrees, float gravity);
// When the projectile passes a level `height` below the launch point (negative:
// above it): the number of times, 0, 1 or 2, earliest first. 0 without
// gravity, and 0 when the level lies higher than the projectile rises.
int flightTimes(float height, float speed, float degrees, float gravity, float& t1, float& t2);
// Arctangent in radians, single precision.
float atanFloat(float x);
// a * b / 2.
float halfProduct(float a, float b);

}  // namespace math
