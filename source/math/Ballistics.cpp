/*
 * Solves the projectile equations used for aiming. reachDiscriminant decides both reachability and
 * the launch angles. A bisection over reachability finds the least launch speed. The flight
 * helpers solve the height equation h + vy t - g t^2 / 2 = 0 for the range and the passing times.
 */
#include "math/Ballistics.h"

#include <cmath>

#include "math/Numeric.h"
#include "math/Quaternion.h"

namespace math {

namespace {

// Converts degrees to radians (pi / 180).
constexpr float TO_RADIANS = 0.017453292f;

// How far the launch speed leaves the target inside the limit of reach:
// v^4 - g (g x^2 + 2 y v^2), where x2 is the squared horizontal distance.
float reachDiscriminant(float x2, float y, float speed, float gravity) {
    const float v2 = speed * speed;
    // Example: speed 10, gravity 10, x2 25 and y 0 give 10000 - 2500 = 7500, so the target is
    // reachable.
    return v2 * v2 - gravity * (gravity * x2 + 2.0f * y * v2);
}

float toDegrees(float radians) { return static_cast<float>(radians * RADIANS_TO_DEGREES); }

// A bisection loop that cannot end by tolerance (a negative or NaN tolerance)
// ends when the interval stops shrinking; this is a last bound.
constexpr int MAX_BISECTIONS = 256;

}  // namespace

bool isTargetReachable(const Vector3D& from, const Vector3D& to, float gravity, float speed) {
    // With no gravity the path is straight, so any non-zero speed gets there. A zero speed falls
    // through to the discriminant, which is then 0 and fails unless the point is the same.
    if (gravity == 0.0f && speed != 0.0f) return true;
    const Vector3D d = to - from;
    if (d.length() == 0.0f) return true;
    return reachDiscriminant(d.x * d.x + d.z * d.z, d.y, speed, gravity) > 0.0f;
}

bool minimumLaunchSpeed(const Vector3D& from, const Vector3D& to, float low, float high, float tolerance,
                        float gravity, float& out) {
    if (isTargetReachable(from, to, gravity, low)) {
        out = low;
        return true;
    }
    // The bisection needs a failing low and a reaching high, and the checks above establish both.
    if (!isTargetReachable(from, to, gravity, high)) return false;
    searchMinimumSpeed(from, to, low, high, tolerance, gravity, out);
    return true;
}

void searchMinimumSpeed(const Vector3D& from, const Vector3D& to, float low, float high, float tolerance,
                        float gravity, float& out) {
    // The negated comparison keeps looping on a NaN tolerance. Each step keeps low failing and
    // high reaching, so high is the answer.
    for (int step = 0; step < MAX_BISECTIONS && !(tolerance >= high - low); ++step) {
        const float mid = low + (high - low) * 0.5f;
        // Once low and high are adjacent floats, the midpoint equals one of them and another step
        // would change nothing.
        if (mid == low || mid == high) break;
        if (isTargetReachable(from, to, gravity, mid))
            high = mid;
        else
            low = mid;
    }
    out = high;
}

int launchAngles(float x, float y, float speed, float gravity, float& a1, float& a2) {
    if (x == 0.0f) {
        // a2 is left untouched on both one-angle paths.
        a1 = y >= 0.0f ? 90.0f : -90.0f;
        return 1;
    }
    if (gravity == 0.0f) {
        a1 = toDegrees(atanFloat(y / x));
        return 1;
    }
    const float disc = reachDiscriminant(x * x, y, speed, gravity);
    // A zero or negative discriminant means no angle reaches the target, and a1 and a2 stay
    // untouched.
    if (disc <= 0.0f) return 0;
    const float t = std::sqrt(disc);
    const float v2 = speed * speed;
    // The tangent of the angle is (v^2 ± sqrt(disc)) / (g x). Example: speed 10, gravity 10, x 5
    // and y 0 give tangents 3.73 and 0.27, about 75 and 15 degrees.
    a1 = toDegrees(atanFloat((v2 + t) / (gravity * x)));
    a2 = toDegrees(atanFloat((v2 - t) / (gravity * x)));
    // The swap puts the smaller angle first, whatever the signs.
    if (a1 > a2) {
        const float flat = a2;
        a2 = a1;
        a1 = flat;
    }
    return 2;
}

int launchAnglesTo(const Vector3D& from, const Vector3D& to, float speed, float gravity, float& a1, float& a2) {
    const Vector3D d = to - from;
    const float horizontal = Vector3D(d.x, 0.0f, d.z).length();
    return launchAngles(horizontal, d.y, speed, gravity, a1, a2);
}

void tiltedDirection(Vector3D& out, const Vector3D& from, const Vector3D& to, float degrees) {
    Vector3D d = to - from;
    if (d.x == 0.0f && d.z == 0.0f) {
        // Straight above or below, or at the same point (y 0 counts as up), the ground direction
        // is undefined, so no tilt is applied.
        out.set(0.0f, d.y >= 0.0f ? 1.0f : -1.0f, 0.0f);
        return;
    }
    d.y = 0.0f;
    d.normalize();
    // The axis is horizontal and perpendicular to the ground direction, so the rotation tilts that
    // direction within its own vertical plane.
    const Vector3D axis = d.cross(Vector3D(0.0f, 1.0f, 0.0f));
    Quaternion q;
    q.setAxisAngle(axis, degrees);
    out = q.rotate(d);
}

float projectileRange(float height, float speed, float degrees, float gravity) {
    if (gravity == 0.0f) return 0.0f;
    const float theta = degrees * TO_RADIANS;
    const float vx = speed * std::cos(theta);
    const float vy = speed * std::sin(theta);
    const float radicand = vy * vy + 2.0f * gravity * height;
    if (radicand < 0.0f) return 0.0f;
    // The time to fall to the level is (vy + sqrt(radicand)) / g, and multiplying by vx gives the
    // distance. Example: speed 10, 0 degrees, height 5 and gravity 10 give 1 second and a range of
    // 10.
    return (vx / gravity) * (vy + std::sqrt(radicand));
}

int flightTimes(float height, float speed, float degrees, float gravity, float& t1, float& t2) {
    if (gravity == 0.0f) return 0;
    const float vy = speed * std::sin(degrees * TO_RADIANS);
    const float radicand = vy * vy + 2.0f * gravity * height;
    if (radicand < 0.0f) return 0;
    const float s = std::sqrt(radicand);
    const float last = (vy + s) / gravity;
    // Both roots are positive only when the level lies above the launch point (height negative)
    // and below the peak. Example: speed 10 at 90 degrees, gravity 10 and height -3.2 give s = 6,
    // so the times are 0.4 and 1.6. Otherwise only the later root counts, and at height 0 the root
    // t = 0 is dropped.
    if (vy > s) {
        t1 = (vy - s) / gravity;
        t2 = last;
        return 2;
    }
    t1 = last;
    return 1;
}

float atanFloat(float x) { return std::atan(x); }

float halfProduct(float a, float b) { return a * b / 2.0f; }

}  // namespace math
