/*
 * Reduces most constraints to one round case: find the point of the constraining shape nearest the
 * moving centre (a capsule's segment or a spline's curve) and move the centre to the distance the
 * side requires from it. Planes, rectangles, boxes and the wedge instead sort the centre into
 * regions around the shape's centre. They push it out through a face, away from an edge or away
 * from a corner. Box and wedge edges reuse constrainToCapsule with a zero-radius capsule.
 */
#include "math/Constraint.h"

#include <algorithm>
#include <cmath>

#include "math/BSpline2D.h"
#include "math/BSpline3D.h"
#include "math/Box.h"
#include "math/Capsule.h"
#include "math/Capsule2D.h"
#include "math/Circle.h"
#include "math/Plane.h"
#include "math/Segment.h"
#include "math/Segment2D.h"
#include "math/Sphere.h"

namespace math {

namespace {

// Centres nearer than this are taken as coincident.
const float COINCIDENT = 0.0001f;

// A function-local static is built on first use, so callers during static initialisation elsewhere
// still get a constructed symbol.
const Symbol& insideWord() {
    static const Symbol word(u"inside");
    return word;
}

const Symbol& outsideWord() {
    static const Symbol word(u"outside");
    return word;
}

// The distance the moving centre must keep from the constraining centre, and
// whether the moving shape already keeps it.
bool keepsDistance(float squared, float radius, float movingRadius, Side side, float& keep) {
    // Inside keeps the centre within R - r, never below 0. With R = 5 and r = 2 the limit is 3, so
    // a centre 4 away (squared 16 > 9) must move.
    if (side == SIDE_INSIDE) {
        keep = std::max(radius - movingRadius, 0.0f);
        return squared <= keep * keep;
    }
    // Outside needs at least R + r. Comparing squares spares a square root when nothing moves.
    keep = radius + movingRadius;
    return squared >= keep * keep;
}

Vector2D roundConstraint(const Vector2D& p, float r, const Vector2D& c, float radius, Side side) {
    const Vector2D v = p - c;
    const float squared = v.lengthSquared();
    float keep = 0.0f;
    if (keepsDistance(squared, radius, r, side, keep)) return p;
    const float length = std::sqrt(squared);
    // The centre goes to exactly `keep` along its current direction: p = (4, 0), c = (0, 0) and
    // keep 3 give (3, 0). Centres nearer than COINCIDENT have no usable direction, so +x is used.
    const Vector2D offset = length < COINCIDENT ? Vector2D(keep, 0.0f) : scaled(v, keep / length);
    return c + offset;
}

Vector3D roundConstraint(const Vector3D& p, float r, const Vector3D& c, float radius, Side side) {
    const Vector3D v = p - c;
    const float squared = v.lengthSquared();
    float keep = 0.0f;
    if (keepsDistance(squared, radius, r, side, keep)) return p;
    const float length = std::sqrt(squared);
    const Vector3D offset = length < COINCIDENT ? Vector3D(keep, 0.0f, 0.0f) : scaled(v, keep / length);
    return c + offset;
}

// v clamped to [-limit, limit] on each axis; a negative limit gives the limit.
float clampInside(float v, float limit) { return std::min(limit, std::max(v, -limit)); }

// True only when both face bits are set; a mask of -1 sets all of them.
bool hasFaces(std::int32_t mask, int first, int second) {
    return (mask & (1 << first)) != 0 && (mask & (1 << second)) != 0;
}

// A zero-radius capsule is the edge segment itself, so the sphere is kept r from the edge's
// nearest point.
Vector3D outsideEdge(const Vector3D& s, float r, const Vector3D& from, const Vector3D& to, Side side) {
    return constrainToCapsule(Sphere(s, r), Capsule(from, to, 0.0f), side);
}

}  // namespace

Side parseSide(const Symbol& word) { return word == insideWord() ? SIDE_INSIDE : SIDE_OUTSIDE; }

Symbol sideName(Side side) {
    if (side == SIDE_INSIDE) return insideWord();
    if (side == SIDE_OUTSIDE) return outsideWord();
    return Symbol::empty();
}

bool isBehindPlane(const Vector3D& p, const Vector3D& q, const Vector3D& n) { return (p - q).dot(n) < 0.0f; }

Vector2D constrainToCircle(const Circle& moving, const Circle& circle, Side side) {
    return roundConstraint(moving.m_center, moving.m_radius, circle.m_center, circle.m_radius, side);
}

Vector3D constrainToSphere(const Sphere& moving, const Sphere& sphere, Side side) {
    return roundConstraint(moving.center, moving.radius, sphere.center, sphere.radius, side);
}

Vector2D constrainToCapsule2D(const Circle& moving, const Capsule2D& capsule, Side side) {
    Vector2D nearest;
    float t = 0.0f;
    // Only the nearest point is used; the segment parameter is discarded.
    Segment2D(capsule.start, capsule.end).closestPoint(moving.m_center, nearest, t);
    return roundConstraint(moving.m_center, moving.m_radius, nearest, capsule.radius, side);
}

Vector3D constrainToCapsule(const Sphere& moving, const Capsule& capsule, Side side) {
    Vector3D nearest;
    float t = 0.0f;
    Segment(capsule.start, capsule.end).closestPoint(moving.center, nearest, t);
    return roundConstraint(moving.center, moving.radius, nearest, capsule.radius, side);
}

Vector2D constrainToSpline2D(const Circle& moving, BSpline2D& spline, float radius, Side side) {
    const Vector2D nearest = spline.closestPoint(moving.m_center);
    return roundConstraint(moving.m_center, moving.m_radius, nearest, radius, side);
}

Vector3D constrainToSpline3D(const Sphere& moving, BSpline3D& spline, float radius, Side side) {
    const Vector3D nearest = spline.closestPoint(moving.center);
    return roundConstraint(moving.center, moving.radius, nearest, radius, side);
}

Vector3D constrainToPlane(const Sphere& moving, const Plane& plane, Side side) {
    // Positive d lies on the normal's side. Inside holds when the whole sphere is behind (d <=
    // -r); outside holds when it is wholly in front (d >= r).
    const float d = plane.signedDistance(moving.center);
    const float r = moving.radius;
    if (side == SIDE_INSIDE) {
        if (d <= -r) return moving.center;
    } else if (d >= r) {
        return moving.center;
    }
    // Projects the centre onto the plane, then steps r to the required side. For the plane y = 0
    // with normal +y, a centre at y = 0.5 and r = 1 give y = 1 for outside.
    const Vector3D onPlane = moving.center - scaled(plane.normal, d);
    return onPlane + scaled(plane.normal, side == SIDE_INSIDE ? -r : r);
}

Vector2D constrainToRectangle(const Circle& moving, const Vector2D& center, const Vector2D& halfSize, Side side) {
    const float r = moving.m_radius;
    Vector2D v = moving.m_center - center;
    if (side == SIDE_INSIDE) {
        // These limits go negative when r exceeds a half size; clampInside then returns the
        // negative limit itself.
        const float ax = halfSize.x - r;
        const float ay = halfSize.y - r;
        if (std::fabs(v.x) <= ax && std::fabs(v.y) <= ay) return moving.m_center;
        v.set(clampInside(v.x, ax), clampInside(v.y, ay));
        return center + v;
    }
    const Vector2D s(std::fabs(v.x), std::fabs(v.y));
    const Vector2D g(halfSize.x + r, halfSize.y + r);
    if (g.x < s.x || g.y < s.y) return moving.m_center;
    if (r > 0.0f && halfSize.x < s.x && halfSize.y < s.y) {
        // A corner region: away from the corner, if the circle reaches it.
        const Vector2D corner(v.x < 0.0f ? -halfSize.x : halfSize.x, v.y < 0.0f ? -halfSize.y : halfSize.y);
        const Vector2D w = moving.m_center - (center + corner);
        const float squared = w.lengthSquared();
        // With half sizes (2, 2), r = 1 and v = (2.5, 2.5), w = (0.5, 0.5) has a length of about
        // 0.71, so the centre moves to 1 from the corner along w. A centre exactly on the corner
        // (squared 0) stays unmoved.
        if (squared > 0.0f && squared < r * r) return center + corner + scaled(w, r / std::sqrt(squared));
        return moving.m_center;
    }
    // A side region: out through the side of least penetration.
    const Vector2D pen = g - s;
    // The smaller penetration picks the axis. Half sizes (2, 2), r = 1 and v = (2.5, 0) give pen =
    // (0.5, 3), so x is set to 3.
    if (pen.y > pen.x) {
        v.x = v.x > 0.0f ? g.x : -g.x;
    } else {
        v.y = v.y > 0.0f ? g.y : -g.y;
    }
    return center + v;
}

Vector3D constrainToBox(const Sphere& moving, const Vector3D& center, const Vector3D& extents, Side side,
                        std::int32_t faceMask) {
    if (faceMask == 0) return moving.center;
    const float r = moving.radius;
    Vector3D s = moving.center - center;
    const float ex = extents.x;
    const float ey = extents.y;
    const float ez = extents.z;

    if (side == SIDE_INSIDE) {
        // Inside ignores the face mask and the edges.
        const Vector3D a(ex - r, ey - r, ez - r);
        if (std::fabs(s.x) <= a.x && std::fabs(s.y) <= a.y && std::fabs(s.z) <= a.z) return moving.center;
        s.set(clampInside(s.x, a.x), clampInside(s.y, a.y), clampInside(s.z, a.z));
        return center + s;
    }

    if (!Box(center, extents).intersects(moving)) return moving.center;

    // The edges, in three passes (along z, along x, along y) of four edges
    // each: within a pass the first edge whose region holds the centre and
    // whose two faces are solid pushes; a later pass's push replaces an
    // earlier one.
    struct Edge {
        bool region;
        int faceA;
        int faceB;
        Vector3D from;
        Vector3D to;
    };
    // Regions use strict comparisons, so a centre exactly on an extent plane falls through to the
    // face step.
    const Edge edges[3][4] = {
        {{s.x > ex && s.y > ey, 0, 2, Vector3D(ex, ey, -ez), Vector3D(ex, ey, ez)},
         {s.x > ex && s.y < -ey, 0, 3, Vector3D(ex, -ey, -ez), Vector3D(ex, -ey, ez)},
         {s.x < -ex && s.y > ey, 1, 2, Vector3D(-ex, ey, -ez), Vector3D(-ex, ey, ez)},
         {s.x < -ex && s.y < -ey, 1, 3, Vector3D(-ex, -ey, -ez), Vector3D(-ex, -ey, ez)}},
        {{s.y > ey && s.z > ez, 2, 4, Vector3D(-ex, ey, ez), Vector3D(ex, ey, ez)},
         {s.y > ey && s.z < -ez, 2, 5, Vector3D(-ex, ey, -ez), Vector3D(ex, ey, -ez)},
         {s.y < -ey && s.z > ez, 3, 4, Vector3D(-ex, -ey, ez), Vector3D(ex, -ey, ez)},
         {s.y < -ey && s.z < -ez, 3, 5, Vector3D(-ex, -ey, -ez), Vector3D(ex, -ey, -ez)}},
        {{s.x > ex && s.z > ez, 0, 4, Vector3D(ex, -ey, ez), Vector3D(ex, ey, ez)},
         {s.x > ex && s.z < -ez, 0, 5, Vector3D(ex, -ey, -ez), Vector3D(ex, ey, -ez)},
         {s.x < -ex && s.z > ez, 1, 4, Vector3D(-ex, -ey, ez), Vector3D(-ex, ey, ez)},
         {s.x < -ex && s.z < -ez, 1, 5, Vector3D(-ex, -ey, -ez), Vector3D(-ex, ey, -ez)}},
    };
    bool onEdge = false;
    Vector3D edgeResult;
    // The break leaves only the inner loop. A centre beyond the box on all three axes therefore
    // ends with the x-z edge's push.
    for (const auto& pass : edges) {
        for (const Edge& edge : pass) {
            if (!edge.region || !hasFaces(faceMask, edge.faceA, edge.faceB)) continue;
            edgeResult = outsideEdge(s, r, edge.from, edge.to, side);
            onEdge = true;
            break;
        }
    }
    if (onEdge) return center + edgeResult;

    // The faces: out through the nearest solid face, moved out by the radius.
    const Vector3D g(ex + r, ey + r, ez + r);
    // These are the distances to each face plane moved out by r. Ties go to the lower face index
    // because the comparison is strict.
    const float distances[6] = {std::fabs(g.x - s.x), std::fabs(-g.x - s.x), std::fabs(g.y - s.y),
                                std::fabs(-g.y - s.y), std::fabs(g.z - s.z), std::fabs(-g.z - s.z)};
    // A mask with no bit among 0 to 5 leaves best at -1, and the switch's default returns the
    // centre unmoved.
    int best = -1;
    for (int face = 0; face < 6; ++face) {
        if ((faceMask & (1 << face)) == 0) continue;
        if (best < 0 || distances[face] < distances[best]) best = face;
    }
    switch (best) {
    case 0: s.x = g.x; break;
    case 1: s.x = -g.x; break;
    case 2: s.y = g.y; break;
    case 3: s.y = -g.y; break;
    case 4: s.z = g.z; break;
    case 5: s.z = -g.z; break;
    default: break;
    }
    return center + s;
}

Vector3D constrainToWedge(const Sphere& moving, const Vector3D& center, const Vector3D& extents,
                          const Vector3D& slopeNormal) {
    const float r = moving.radius;
    const Vector3D& n = slopeNormal;
    Vector3D s = moving.center - center;
    const float ex = extents.x;
    const float ey = extents.y;
    const float ez = extents.z;
    // Corners g, h and l lie on the +z end; m, o and t lie on the -z end. g and m are the top of
    // the back, h and o the bottom of the back, and l and t the slope's foot.
    const Vector3D g(ex, ey, ez);
    const Vector3D h(ex, -ey, ez);
    const Vector3D l(-ex, -ey, ez);
    const Vector3D m(ex, ey, -ez);
    const Vector3D o(ex, -ey, -ez);
    const Vector3D t(-ex, -ey, -ez);
    // The slope moved out by the radius, and the directions along the slope
    // towards its top (c) and its foot (e).
    const Vector3D a = g + scaled(n, r);
    // The normal's xy part turned a quarter turn each way. The tests below use these two
    // directions to bound the strip lying over the slope.
    const Vector3D c(n.y, -n.x, 0.0f);
    const Vector3D e(-n.y, n.x, 0.0f);

    // Outside the box grown by r on any axis, or in front of the offset slope, the sphere cannot
    // touch the wedge.
    if (ex + r < std::fabs(s.x) || ey + r < std::fabs(s.y) || ez + r < std::fabs(s.z) || !isBehindPlane(s, a, n))
        return moving.center;

    const bool betweenEnds = -ez < s.z && s.z < ez;
    const bool underSlope = isBehindPlane(s, g, n);
    // Under the slope, before the back and above the bottom: the triangular cross-section itself.
    const bool inProfile = underSlope && s.x < ex && s.y > -ey;
    // Moves p along n until it lies on the offset slope plane through a; n is taken as unit
    // length.
    auto ontoSlope = [&](const Vector3D& p) { return p + scaled(n, (a - p).dot(n)); };

    // Regions are tried in this order and the first match decides: the slope strip, then the
    // bottom, back and end faces, then the interior, then the edges.
    if (isBehindPlane(s, g, Vector3D(-n.x, -n.y, 0.0f)) && isBehindPlane(s, g, c) && isBehindPlane(s, l, e) &&
        betweenEnds) {
        s = ontoSlope(s);  // over the slope
    } else if (-ex < s.x && s.x < ex && -ey - r < s.y && s.y < -ey && betweenEnds) {
        s.y = -ey - r;  // under the bottom
    } else if (ex < s.x && s.x < ex + r && -ey < s.y && s.y < ey && betweenEnds) {
        s.x = ex + r;  // behind the back
    } else if (inProfile && ez < s.z && s.z < ez + r) {
        s.z = ez + r;  // beyond the +z end
    } else if (inProfile && -ez - r < s.z && s.z < -ez) {
        s.z = -ez - r;  // beyond the -z end
    } else if (inProfile && betweenEnds) {
        // The centre inside the solid: out through the nearest face.
        const Vector3D candidates[5] = {Vector3D(s.x, s.y, ez + r), Vector3D(s.x, s.y, -ez - r),
                                        Vector3D(ex + r, s.y, s.z), Vector3D(s.x, -ey - r, s.z), ontoSlope(s)};
        int best = 0;
        float bestSquared = (candidates[0] - s).lengthSquared();
        for (int i = 1; i < 5; ++i) {
            const float squared = (candidates[i] - s).lengthSquared();
            if (squared < bestSquared) {
                best = i;
                bestSquared = squared;
            }
        }
        s = candidates[best];
    } else if (s.y > ey && !isBehindPlane(s, g, c)) {
        s = outsideEdge(s, r, g, m, SIDE_OUTSIDE);
    } else if (s.x > ex && s.y < -ey) {
        s = outsideEdge(s, r, h, o, SIDE_OUTSIDE);
    } else if (s.x < -ex && !isBehindPlane(s, l, e)) {
        s = outsideEdge(s, r, l, t, SIDE_OUTSIDE);
    } else if (!underSlope && s.z > ez) {
        s = outsideEdge(s, r, g, l, SIDE_OUTSIDE);
    } else if (!isBehindPlane(s, m, n) && s.z < -ez) {
        s = outsideEdge(s, r, m, t, SIDE_OUTSIDE);
    } else if (s.x > ex && s.z > ez) {
        s = outsideEdge(s, r, h, g, SIDE_OUTSIDE);
    } else if (s.x > ex && s.z < -ez) {
        s = outsideEdge(s, r, o, m, SIDE_OUTSIDE);
    } else if (s.y < -ey && s.z > ez) {
        s = outsideEdge(s, r, h, l, SIDE_OUTSIDE);
    } else if (s.y < -ey && s.z < -ez) {
        s = outsideEdge(s, r, o, t, SIDE_OUTSIDE);
    }
    // A centre that matches no region comes back unmoved.
    return center + s;
}

}  // namespace math
