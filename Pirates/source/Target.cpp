/*
 * Targets answer hit tests from a list of spheres and capsules that subclasses supply through the
 * four virtual accessors; the base has neither kind and returns empty shapes. Centre and overlap
 * queries loop over both lists, and an overlap test stops at the first volume that overlaps.
 */
#include "Pirates/source/Target.h"

#include "math/Intersection.h"
#include "math/Segment.h"

namespace pirates {

math::Sphere Target::sphere(int) const { return math::Sphere(); }

math::Capsule Target::capsule(int) const { return math::Capsule(); }

math::Vector3D Target::center() const {
    math::Vector3D sum;
    int points = 0;
    // For example, a sphere at the origin and a capsule from (2,0,0) to (4,0,0) sum to (6,0,0)
    // over 3 points, which gives a centre of (2,0,0).
    for (int i = 0; i < sphereCount(); ++i, ++points) sum += sphere(i).center;
    for (int i = 0; i < capsuleCount(); ++i, points += 2) {
        const math::Capsule held = capsule(i);
        sum += held.start;
        sum += held.end;
    }
    if (points == 0) return math::Vector3D();
    return math::scaled(sum, 1.0f / static_cast<float>(points));
}

bool Target::touchesSegment(const math::Segment& segment) const {
    return overlapsCapsule(math::Capsule(segment.start, segment.end, 0.0f));
}

bool Target::overlapsCapsule(const math::Capsule& capsule) const {
    for (int i = 0; i < sphereCount(); ++i)
        if (math::sphereOverlapsCapsule(sphere(i), capsule)) return true;
    for (int i = 0; i < capsuleCount(); ++i)
        if (math::capsulesOverlap(this->capsule(i), capsule)) return true;
    return false;
}

}  // namespace pirates
