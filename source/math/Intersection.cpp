/*
 * Pairwise overlap and collision tests between spheres, capsules, segments, planes and oriented
 * boxes, plus the line and plane intersection members of Segment and Plane. Sphere and capsule
 * tests compare a squared distance from a segment with a squared reach, so no square root is
 * taken. Segment tests reuse the capsule tests with radius zero. Collision tests write the Contact
 * only when they return true.
 */
#include "math/Intersection.h"

#include <cmath>

#include "math/Box.h"
#include "math/Capsule.h"
#include "math/Constraint.h"
#include "math/Matrix.h"
#include "math/Plane.h"
#include "math/Quaternion.h"
#include "math/Segment.h"
#include "math/SegmentAlgorithms.h"
#include "math/Sphere.h"

namespace math {

namespace {

// A box-sphere push shorter than this counts as no push.
const float PUSH_EPSILON = 0.0001f;

// Squared distance from p to its nearest point on the segment start-end; the parameter t of that
// point is dropped.
float squaredDistanceToSegment(const Vector3D& p, const Vector3D& start, const Vector3D& end) {
    Vector3D nearest;
    float t = 0.0f;
    Segment(start, end).closestPoint(p, nearest, t);
    return (nearest - p).lengthSquared();
}

// The deepest corner of the box on or behind the plane; corners come from
// `place`, which turns an offset from the centre into a world position.
template <typename Place>
bool deepestCorner(const Box& box, const Plane& plane, Contact& contact, Place place) {
    bool found = false;
    float deepest = 0.0f;
    // Bits 0, 1 and 2 of the corner index choose the sign of the x, y and z extent: corner 5
    // (binary 101) is (+x, -y, +z).
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3D offset((corner & 1) ? box.extents.x : -box.extents.x,
                              (corner & 2) ? box.extents.y : -box.extents.y,
                              (corner & 4) ? box.extents.z : -box.extents.z);
        const float d = plane.signedDistance(place(offset));
        // Only strictly positive distances are skipped, so a corner lying exactly on the plane
        // gives a contact of depth 0.
        if (d > 0.0f) continue;
        if (!found || d < deepest) deepest = d;
        found = true;
    }
    if (!found) return false;
    contact.normal = scaled(plane.normal, -1.0f);
    contact.depth = -deepest;
    return true;
}

// Sum of |half edge . axis| over the three half edges of a box.
float projectedRadius(const Vector3D halfEdges[3], const Vector3D& axis) {
    // On an unnormalised axis the result is scaled by the axis length, which boxesCollide undoes
    // for its edge axes.
    return std::fabs(halfEdges[0].dot(axis)) + std::fabs(halfEdges[1].dot(axis)) +
           std::fabs(halfEdges[2].dot(axis));
}

}  // namespace

// ---- overlap tests ------------------------------------------------------------

bool spheresOverlap(const Sphere& a, const Sphere& b) {
    const float reach = a.radius + b.radius;
    return (b.center - a.center).lengthSquared() < reach * reach;
}

bool sphereContains(const Sphere& sphere, const Vector3D& point) {
    return (point - sphere.center).lengthSquared() < sphere.radius * sphere.radius;
}

bool sphereOverlapsCapsule(const Sphere& sphere, const Capsule& capsule) {
    const float reach = sphere.radius + capsule.radius;
    return squaredDistanceToSegment(sphere.center, capsule.start, capsule.end) < reach * reach;
}

bool sphereOverlapsSegment(const Sphere& sphere, const Segment& segment) {
    return sphereOverlapsCapsule(sphere, Capsule(segment.start, segment.end, 0.0f));
}

bool capsulesOverlap(const Capsule& a, const Capsule& b) {
    Segment closest;
    float s = 0.0f;
    float t = 0.0f;
    Segment(a.start, a.end).closestPoints(Segment(b.start, b.end), closest, s, t);
    const float reach = a.radius + b.radius;
    return (closest.end - closest.start).lengthSquared() < reach * reach;
}

bool capsuleOverlapsSegment(const Capsule& capsule, const Segment& segment) {
    return capsulesOverlap(capsule, Capsule(segment.start, segment.end, 0.0f));
}

bool capsuleContains(const Capsule& capsule, const Vector3D& point) {
    return squaredDistanceToSegment(point, capsule.start, capsule.end) < capsule.radius * capsule.radius;
}

bool sphereOverlapsPlane(const Sphere& sphere, const Plane& plane) {
    return plane.signedDistance(sphere.center) < sphere.radius;
}

bool boxOverlapsSphere(const Box& box, const Sphere& sphere) { return box.intersects(sphere); }

// ---- collision tests --------------------------------------------------------

bool spheresCollide(const Sphere& a, const Sphere& b, Contact& contact) {
    const Vector3D between = b.center - a.center;
    const float squared = between.lengthSquared();
    const float reach = a.radius + b.radius;
    if (!(squared < reach * reach)) return false;
    const float distance = std::sqrt(squared);
    if (distance > 0.0f) {
        contact.normal = scaled(between, 1.0f / distance);
    } else {
        contact.normal.setRandomDirection();
    }
    // Radii 1 and 2 with centres 2 apart: reach 3, depth 1.
    contact.depth = reach - distance;
    return true;
}

bool sphereCollidesWithPlane(const Sphere& sphere, const Plane& plane, Contact& contact) {
    const float d = plane.signedDistance(sphere.center);
    if (!(d < sphere.radius)) return false;
    contact.normal = scaled(plane.normal, -1.0f);
    // A centre behind the plane makes d negative and the depth larger than the radius: r 1 and d
    // -0.5 give depth 1.5.
    contact.depth = sphere.radius - d;
    return true;
}

bool boxCollidesWithPlane(const Box& box, const Quaternion& orientation, const Plane& plane, Contact& contact) {
    return deepestCorner(box, plane, contact,
                         [&](const Vector3D& offset) { return orientation.rotate(offset) + box.center; });
}

bool boxCollidesWithPlane(const Box& box, const Matrix& orientation, const Plane& plane, Contact& contact) {
    return deepestCorner(box, plane, contact,
                         [&](const Vector3D& offset) { return orientation.transformPoint(offset) + box.center; });
}

bool boxCollidesWithSphere(const Box& box, const Quaternion& orientation, const Sphere& sphere, Contact& contact) {
    // The conjugate is the inverse of a unit quaternion; it brings the centre into the box's
    // frame, where the box is centred on the origin and aligned with the axes.
    Quaternion inverse = orientation;
    inverse.conjugate();
    const Vector3D local = inverse.rotate(sphere.center - box.center);
    const Vector3D pushed =
        constrainToBox(Sphere(local, sphere.radius), Vector3D(), box.extents, SIDE_OUTSIDE, -1);
    // Pushes up to 0.0001 long, compared squared, count as no contact.
    if ((pushed - local).lengthSquared() <= PUSH_EPSILON * PUSH_EPSILON) return false;
    const Vector3D world = orientation.rotate(pushed) + box.center;
    const Vector3D move = world - sphere.center;
    const float depth = move.length();
    if (depth > 0.0f) {
        contact.normal = scaled(move, 1.0f / depth);
    } else {
        contact.normal.setRandomDirection();
    }
    contact.depth = depth;
    return true;
}

bool boxesCollide(const Box& a, const Quaternion& orientationA, const Box& b, const Quaternion& orientationB,
                  Contact& contact) {
    const Vector3D units[3] = {Vector3D(1, 0, 0), Vector3D(0, 1, 0), Vector3D(0, 0, 1)};
    Vector3D axesA[3];
    Vector3D axesB[3];
    Vector3D halfA[3];
    Vector3D halfB[3];
    // axesA and axesB are each box's world axes; halfA and halfB are its half edges, each a unit
    // axis multiplied by the extents and then rotated.
    for (int i = 0; i < 3; ++i) {
        axesA[i] = orientationA.rotate(units[i]);
        axesB[i] = orientationB.rotate(units[i]);
        Vector3D edgeA = units[i];
        edgeA *= a.extents;
        halfA[i] = orientationA.rotate(edgeA);
        Vector3D edgeB = units[i];
        edgeB *= b.extents;
        halfB[i] = orientationB.rotate(edgeB);
    }
    const Vector3D d = b.center - a.center;
    // Positive when the projections overlap on the axis: boxes of extent 1 with centres 1.5 apart
    // along x give 1 + 1 - 1.5 = 0.5 on the x axis.
    auto overlapOn = [&](const Vector3D& axis) {
        return projectedRadius(halfA, axis) + projectedRadius(halfB, axis) - std::fabs(axis.dot(d));
    };

    bool haveBest = false;
    Vector3D bestAxis;
    float bestOverlap = 0.0f;
    const Vector3D* faceAxes[2] = {axesA, axesB};
    for (const Vector3D* axes : faceAxes) {
        for (int i = 0; i < 3; ++i) {
            const float overlap = overlapOn(axes[i]);
            // A separating axis ends the test at once and the contact is not written.
            if (overlap < 0.0f) return false;
            // The first face axis is always taken, so bestOverlap is a real overlap before the
            // edge loop compares against it; on ties the earlier axis is kept.
            if (!haveBest || overlap < bestOverlap) {
                bestAxis = axes[i];
                bestOverlap = overlap;
                haveBest = true;
            }
        }
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            Vector3D axis = axesA[i].cross(axesB[j]);
            float overlap = overlapOn(axis);
            if (overlap < 0.0f) return false;
            // Zero overlap: among others every pair of parallel edges, whose
            // cross product is no direction at all.
            if (!(overlap > 0.0f)) continue;
            // The overlap was measured on the unnormalised cross product, so dividing both by its
            // length makes it comparable with the face overlaps; a zero axis gave zero overlap and
            // was skipped.
            const float length = axis.length();
            axis /= length;
            overlap /= length;
            if (overlap < bestOverlap) {
                bestAxis = axis;
                bestOverlap = overlap;
            }
        }
    }
    // d runs from a to b, so the axis is turned to face along d.
    if (bestAxis.dot(d) < 0.0f) bestAxis *= -1.0f;
    contact.normal = bestAxis;
    contact.depth = bestOverlap;
    return true;
}

// ---- segments, lines, planes and spheres -------------------------------------

bool Segment::intersectsSphere(const Sphere& sphere, Vector3D& point) const {
    Vector3D nearest;
    float t = 0.0f;
    // The reported point is the segment's nearest point to the centre, not where the segment
    // enters the sphere.
    closestPoint(sphere.center, nearest, t);
    if (!((nearest - sphere.center).lengthSquared() < sphere.radius * sphere.radius)) return false;
    point = nearest;
    return true;
}

int Segment::lineIntersectsSphere(const Sphere& sphere, Vector3D& point1, Vector3D& point2) const {
    // The infinite line through start: a is the centre's projection on it, k is r squared minus
    // the centre's squared distance to the line. Start at the origin, direction x, centre (5, 0,
    // 0), r 2: a 5, k 4, points at x = 3 and 7, possibly beyond the segment.
    const Vector3D q = sphere.center - start;
    Vector3D dir = end - start;
    dir.normalize();
    const float a = dir.dot(q);
    const float k = a * a - q.lengthSquared() + sphere.radius * sphere.radius;
    if (k < 0.0f) return 0;
    // Only an exactly zero k is a tangent; point2 is then not written.
    if (k == 0.0f) {
        point1 = start + scaled(dir, a);
        return 1;
    }
    const float root = std::sqrt(k);
    point1 = start + scaled(dir, a - root);
    point2 = start + scaled(dir, a + root);
    return 2;
}

bool Segment::intersectPlane(const Plane& plane, Vector3D& point, Vector3D& direction, float& t) const {
    // The direction is normalised, so t comes back as a distance along the line from start, not a
    // fraction of the segment.
    direction = end - start;
    direction.normalize();
    return plane.intersectLine(start, direction, point, t);
}

bool Plane::intersectLine(const Vector3D& p, const Vector3D& dir, Vector3D& point, float& t) const {
    // A start already on the plane answers itself, even when dir is parallel to the plane.
    if (signedDistance(p) == 0.0f) {
        point = p;
        t = 0.0f;
        return true;
    }
    const float k = normal.dot(dir);
    if (k == 0.0f) return false;
    // t solves normal . (p + t dir) = constant().
    t = -(normal.dot(p) - constant()) / k;
    point = p + scaled(dir, t);
    return true;
}

bool Plane::intersectSegment(const Segment& segment, Vector3D& point, float& t) const {
    if (signedDistance(segment.start) == 0.0f) {
        point = segment.start;
        t = 0.0f;
        return true;
    }
    if (signedDistance(segment.end) == 0.0f) {
        point = segment.end;
        t = 1.0f;
        return true;
    }
    // t is the fraction from start to end, 0 at start and 1 at end; it is not limited to 0..1, so
    // a crossing beyond the ends also returns true.
    const Vector3D along = segment.end - segment.start;
    const float k = normal.dot(along);
    if (k == 0.0f) return false;
    t = -(normal.dot(segment.start) - constant()) / k;
    point = segment.start + scaled(along, t);
    return true;
}

void Segment::closestPoints(const Segment& other, Segment& closest, float& s, float& t) const {
    closestPoints((end - start).length(), other, (other.end - other.start).length(), closest, s, t);
}

void Segment::closestPoints(float length, const Segment& other, float otherLength, Segment& closest, float& s,
                            float& t) const {
    segment_algorithms::closestPoints(*this, length, other, otherLength, closest, s, t);
}

}  // namespace math
