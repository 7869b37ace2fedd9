#include "CocoBowl/source/LaneGeometry.h"

#include "math/Capsule.h"
#include "math/Constraint.h"
#include "math/Plane.h"
#include "math/Sphere.h"

namespace cocoBowl {

namespace {

// Outside the triangle as soon as the point lies on the outer side of one of
// its edges (in the plane of x and z); on an edge counts as inside.
bool triangleHolds(const math::Vector3D corners[3], const math::Vector3D& p) {
    for (int k = 0; k < 3; ++k) {
        const math::Vector3D& a = corners[k];
        const math::Vector3D edge = corners[(k + 1) % 3] - a;
        const math::Vector3D to = p - a;
        if (edge.x * to.z - edge.z * to.x > 0.0f) return false;
    }
    return true;
}

// The point lies beyond the triangle's extent in x or z: it cannot hold it.
bool outsideExtent(const math::Vector3D corners[3], const math::Vector3D& p) {
    return (p.x < corners[0].x && p.x < corners[1].x && p.x < corners[2].x) ||
           (p.x > corners[0].x && p.x > corners[1].x && p.x > corners[2].x) ||
           (p.z < corners[0].z && p.z < corners[1].z && p.z < corners[2].z) ||
           (p.z > corners[0].z && p.z > corners[1].z && p.z > corners[2].z);
}

// The sphere lies farther than its radius from the segment along one axis:
// the segment cannot push it (a strip of many points has many of those).
bool beyondSegment(const math::Vector3D& center, float radius, const math::Vector3D& a, const math::Vector3D& b) {
    return (center.x + radius < a.x && center.x + radius < b.x) || (center.x - radius > a.x && center.x - radius > b.x) ||
           (center.y + radius < a.y && center.y + radius < b.y) || (center.y - radius > a.y && center.y - radius > b.y) ||
           (center.z + radius < a.z && center.z + radius < b.z) || (center.z - radius > a.z && center.z - radius > b.z);
}

math::Vector3D holdOffSegment(const math::Vector3D& center, float radius, const math::Vector3D& a,
                              const math::Vector3D& b) {
    if (beyondSegment(center, radius, a, b)) return center;
    return math::constrainToCapsule(math::Sphere(center, radius), math::Capsule(a, b, 0.0f), math::SIDE_OUTSIDE);
}

// The unit normal of the triangle's plane and its distance from the origin.
void trianglePlane(const math::Vector3D corners[3], math::Vector3D& normal, float& distance) {
    normal = (corners[1] - corners[0]).cross(corners[2] - corners[0]);
    normal.normalize();
    distance = normal.dot(corners[0]);
}

}  // namespace

LaneGeometry::LaneGeometry() : WorldGeometry(CATEGORY_TERRAIN) {}

LaneGeometry::~LaneGeometry() = default;

Symbol LaneGeometry::typeName() const {
    static const Symbol name(u"lane");
    return name;
}

bool LaneGeometry::findTriangle(const math::Vector3D& point, math::Vector3D corners[3]) const {
    const unsigned count = m_points.size();
    const math::Vector3D* points = m_points.data();
    for (unsigned i = 0; i + 2 < count; ++i) {
        const bool odd = (i & 1) != 0;
        corners[0] = points[odd ? i + 1 : i];
        corners[1] = points[odd ? i : i + 1];
        corners[2] = points[i + 2];
        if (!outsideExtent(corners, point) && triangleHolds(corners, point)) return true;
    }
    return false;
}

bool LaneGeometry::surfaceHeight(const math::Vector3D& point, float& out) const {
    math::Vector3D corners[3];
    if (!findTriangle(point, corners)) return false;
    math::Vector3D normal;
    float distance = 0.0f;
    trianglePlane(corners, normal, distance);
    if (normal.y == 0.0f) return false;
    out = (distance - normal.x * point.x - normal.z * point.z) / normal.y;
    return true;
}

math::Vector3D LaneGeometry::constrain(const math::Vector3D& center, float radius,
                                       const math::Vector3D& previousPosition) const {
    math::Vector3D corners[3];
    if (findTriangle(center, corners)) {
        math::Vector3D normal;
        float distance = 0.0f;
        trianglePlane(corners, normal, distance);
        // Already below the surface a step ago: it falls through.
        if (normal.dot(previousPosition) - distance < 0.0f) return center;
        return math::constrainToPlane(math::Sphere(center, radius), math::Plane(corners[0], normal),
                                      math::SIDE_OUTSIDE);
    }
    math::Vector3D held = center;
    const unsigned count = m_points.size();
    const math::Vector3D* points = m_points.data();
    for (unsigned k = 0; k + 3 < count; ++k) {
        held = holdOffSegment(held, radius, points[k], points[k + 2]);
        held = holdOffSegment(held, radius, points[k + 1], points[k + 3]);
    }
    if (count >= 2) {
        held = holdOffSegment(held, radius, m_points.get(0), m_points.get(1));
        held = holdOffSegment(held, radius, m_points.get(count - 2), m_points.get(count - 1));
    }
    return held;
}

math::Vector3D LaneGeometry::pushOut(const math::Sphere& worldSphere, const math::Vector3D& previousPosition) const {
    const math::Vector3D previous = transform.toLocal(previousPosition);
    return pushInLocalFrame(worldSphere, [&](const math::Sphere& local) {
        return constrain(local.center, local.radius, previous);
    });
}

physics::WorldGeometry* LaneGeometry::clone() const {
    auto* copy = new LaneGeometry();
    copy->enabled = enabled;
    copy->transform = transform;
    copy->category = category;
    copy->m_points = m_points;
    return copy;
}

bool LaneGeometry::intersectsLocalSphere(const math::Sphere& local) const {
    const math::Vector3D moved = constrain(local.center, local.radius, local.center);
    return (moved - local.center).lengthSquared() > 0.0f;
}

}  // namespace cocoBowl
