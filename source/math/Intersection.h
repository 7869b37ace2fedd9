#pragma once
// The pairwise tests of the shapes: overlap tests that answer yes or no, and
// collision tests that also report a contact (math::Contact: the normal points
// from the first shape towards the second, the depth is how far the second
// must move along it to separate).
//
// The line, segment, plane and sphere tests and the closest points of two
// segments are members of math::Segment and math::Plane (declared there,
// defined in Intersection.cpp); the constraints are in math/Constraint.h.
//
// Orientations are unit quaternions (or a matrix) turning the box's own axes
// into the world; extents are half sizes.

#include "math/Contact.h"
#include "math/Vector3D.h"

namespace math {

class Box;
class Capsule;
class Matrix;
class Plane;
class Quaternion;
class Segment;
class Sphere;

// ---- overlap tests: strict, touching shapes do not overlap ----------------

// The centres are nearer than ra + rb.
bool spheresOverlap(const Sphere& a, const Sphere& b);
// The point is nearer than the radius to the centre.
bool sphereContains(const Sphere& sphere, const Vector3D& point);
// The sphere centre is nearer than rs + rc to the capsule's segment.
bool sphereOverlapsCapsule(const Sphere& sphere, const Capsule& capsule);
// As a capsule of radius 0.
bool sphereOverlapsSegment(const Sphere& sphere, const Segment& segment);
// The closest points of the two segments are nearer than ra + rb.
bool capsulesOverlap(const Capsule& a, const Capsule& b);
bool capsuleOverlapsSegment(const Capsule& capsule, const Segment& segment);
// The point is nearer than the radius to the segment.
bool capsuleContains(const Capsule& capsule, const Vector3D& point);
// A half-space test: the centre's signed distance from the plane is less than
// the radius, so a sphere wholly behind the plane overlaps it too.
bool sphereOverlapsPlane(const Sphere& sphere, const Plane& plane);
// Box::intersects(const Sphere&).
bool boxOverlapsSphere(const Box& box, const Sphere& sphere);

// ---- collision tests: on true the contact is written ------------------------

// Normal (cb - ca) / D, or a random unit vector when the centres coincide;
// depth ra + rb - D.
bool spheresCollide(const Sphere& a, const Sphere& b, Contact& contact);
// The centre lies less than the radius in front of the plane (or behind it):
// normal -plane normal, depth r - d.
bool sphereCollidesWithPlane(const Sphere& sphere, const Plane& plane, Contact& contact);
// The deepest of the box's corners on or behind the plane: normal -plane
// normal, depth minus its signed distance. False when every corner lies in
// front.
bool boxCollidesWithPlane(const Box& box, const Quaternion& orientation, const Plane& plane, Contact& contact);
// The same with the corners mapped by the matrix (translation included) and
// then moved by the box centre.
bool boxCollidesWithPlane(const Box& box, const Matrix& orientation, const Plane& plane, Contact& contact);
// The sphere pushed out of the oriented box (math::constrainToBox in the box's
// frame, all faces solid); false when that does not move it. The contact is the
// push: normal and length of the centre's move.
bool boxCollidesWithSphere(const Box& box, const Quaternion& orientation, const Sphere& sphere, Contact& contact);
// Separating-axis test on the 3 + 3 face axes and the 9 edge axes; the contact
// is the axis of least overlap, turned to point from a to b, and that overlap.
bool boxesCollide(const Box& a, const Quaternion& orientationA, const Box& b, const Quaternion& orientationB,
                  Contact& contact);

}  // namespace math
