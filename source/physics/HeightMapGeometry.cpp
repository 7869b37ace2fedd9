/*
 * Pushes spheres out of a height map's ground in the shape's local frame. It either lifts the
 * sphere to the height under its centre or uses the map's triangle constraint. Intersection is
 * judged by whether that push moves the sphere.
 */
#include "physics/HeightMapGeometry.h"

#include "math/HeightMap.h"
#include "math/Triangle.h"

namespace physics {

namespace {

// Room for the triangles near one atom.
constexpr unsigned TRIANGLE_CAPACITY = 32;

}  // namespace

Symbol HeightMapGeometry::typeName() const {
    static const Symbol NAME(u"heightMapGeometry");
    return NAME;
}

math::Vector3D HeightMapGeometry::pushOut(const math::Sphere& worldSphere, const math::Vector3D&) const {
    if (!heightMap) return worldSphere.center;
    return pushInLocalFrame(worldSphere, [this](const math::Sphere& local) {
        if (heightOnly) {
            float height = 0.0f;
            heightMap->project(local.center, height);
            math::Vector3D center = local.center;
            // Lifts only when the sphere's bottom is below the height. For example, height 2,
            // centre y 2.5 and radius 1 give a bottom of 1.5, which is below 2, so y becomes 3.
            if (height > center.y - local.radius) center.y = height + local.radius;
            return center;
        }
        // Stack buffer for constrainSphere; only the sphere it returns is used, and the triangles
        // and count are thrown away.
        math::Triangle triangles[TRIANGLE_CAPACITY];
        unsigned count = 0;
        return heightMap->constrainSphere(local, triangles, TRIANGLE_CAPACITY, count).center;
    });
}

WorldGeometry* HeightMapGeometry::clone() const { return new HeightMapGeometry(*this); }

bool HeightMapGeometry::intersectsLocalSphere(const math::Sphere& local) const {
    const math::Sphere world = sphereToWorld(local);
    const math::Vector3D pushed = pushOut(world, world.center);
    // The squared threshold 0.000001 means a move of 0.001. In the height-only mode, a sphere
    // resting exactly at its radius is not moved and so does not count.
    return (pushed - world.center).lengthSquared() > 0.000001f;
}

}  // namespace physics
