#pragma once
// The constraints: each moves a circle or a sphere so that it stays inside or
// outside another shape, and returns the moved centre. The moving shape itself
// is not changed; a shape already on the required side comes back unchanged,
// and a moved one ends touching the boundary from that side.
//
// The side is 0 (inside) or 1 (outside); data gives it as the words "inside"
// and "outside" (parseSide). Every value other than 0 counts as outside.

#include <cstdint>

#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace math {

class BSpline2D;
class BSpline3D;
class Capsule;
class Capsule2D;
class Circle;
class Plane;
class Sphere;

enum Side : std::int32_t { SIDE_INSIDE = 0, SIDE_OUTSIDE = 1 };

// 0 for "inside"; 1 for "outside" and for every other symbol.
Side parseSide(const Symbol& word);
// "inside" for 0, "outside" for 1, the empty symbol otherwise.
Symbol sideName(Side side);

// (p - q) . n < 0.
bool isBehindPlane(const Vector3D& p, const Vector3D& q, const Vector3D& n);

// Against a circle or sphere. Inside: the moving shape is kept within
// (R - r, or the very centre when it is the larger one). Outside: at least
// R + r from the centre; coincident centres are pushed along +x.
Vector2D constrainToCircle(const Circle& moving, const Circle& circle, Side side);
Vector3D constrainToSphere(const Sphere& moving, const Sphere& sphere, Side side);
// Against the circle / sphere of the capsule's radius at the point of its
// segment nearest to the moving centre.
Vector2D constrainToCapsule2D(const Circle& moving, const Capsule2D& capsule, Side side);
Vector3D constrainToCapsule(const Sphere& moving, const Capsule& capsule, Side side);
// Against the circle / sphere of `radius` at the curve's closest point. The
// curve is unchanged; the search only reorders the spline's scratch table.
Vector2D constrainToSpline2D(const Circle& moving, BSpline2D& spline, float radius, Side side);
Vector3D constrainToSpline3D(const Sphere& moving, BSpline3D& spline, float radius, Side side);
// Outside keeps the sphere wholly in front of the plane (the side its normal
// points to), inside wholly behind it. The normal is taken as unit length.
Vector3D constrainToPlane(const Sphere& moving, const Plane& plane, Side side);
// Against the axis-aligned rectangle with the given centre and half sizes.
// Inside: clamped to the half sizes less the radius (a circle larger than the
// rectangle ends on the negative side of that axis). Outside: pushed out of
// the nearer side, or away from a corner.
Vector2D constrainToRectangle(const Circle& moving, const Vector2D& center, const Vector2D& halfSize, Side side);
// Against the axis-aligned box with the given centre and extents. Bits 0 to 5
// of the face mask stand for the faces +x, -x, +y, -y, +z and -z; only set
// faces (and edges between two set faces) push. Data without a mask gives -1,
// all faces; a mask of 0 never moves the sphere. Inside: clamped to the
// extents less the radius.
Vector3D constrainToBox(const Sphere& moving, const Vector3D& center, const Vector3D& extents, Side side,
                        std::int32_t faceMask);
// Keeps the sphere outside the wedge: the prism with a square back face at
// x = +ex, a bottom at y = -ey, ends at z = +-ez and a slope rising from the
// bottom edge at x = -ex to the top edge of the back. `slopeNormal` is the
// unit outward normal of the slope, normalise(-ey, ex, 0) for the usual wedge.
Vector3D constrainToWedge(const Sphere& moving, const Vector3D& center, const Vector3D& extents,
                          const Vector3D& slopeNormal);

}  // namespace math
