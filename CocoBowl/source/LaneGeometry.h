#pragma once
// cocoBowl::LaneGeometry: the collision shape of a lane surface made of a
// strip of triangles ("lane"). Points 2k and 2k + 1 are the lane's two edges
// at one station along it; every three consecutive points make a triangle,
// all wound alike (for odd i the first two are swapped). Its category is 1,
// the terrain's.
//
// An atom over a triangle (in x and z) rests on the triangle's plane at its
// radius, unless it was already below that plane in its previous step (it
// then falls through). Beside the strip its edges and ends hold the atom off
// as lines of no thickness. The shape works in its own frame (its transform).

#include "container/Vector.h"
#include "math/Vector3D.h"
#include "math/WorldGeometry.h"

namespace cocoBowl {

class LaneGeometry : public physics::WorldGeometry {
public:
    LaneGeometry();
    ~LaneGeometry() override;

    // ---- physics::WorldGeometry ---------------------------------------------------------------
    Symbol typeName() const override;
    math::Vector3D pushOut(const math::Sphere& worldSphere, const math::Vector3D& previousPosition) const override;
    // A new shape with the same settings and points.
    physics::WorldGeometry* clone() const override;
    // Whether the sphere would be moved (taken as resting where it is).
    bool intersectsLocalSphere(const math::Sphere& local) const override;

    // ---- the strip -----------------------------------------------------------------------------
    // The first triangle of the strip that holds the point in x and z (a
    // point on an edge is inside); its corners in winding order.
    bool findTriangle(const math::Vector3D& point, math::Vector3D corners[3]) const;
    // The height of the triangle's plane under the point; false when no
    // triangle lies under it or the plane is vertical.
    bool surfaceHeight(const math::Vector3D& point, float& out) const;
    // In the shape's own frame: the centre where a sphere of the radius goes.
    math::Vector3D constrain(const math::Vector3D& center, float radius, const math::Vector3D& previousPosition) const;

    container::Vector<math::Vector3D>& points() { return m_points; }
    const container::Vector<math::Vector3D>& points() const { return m_points; }

private:
    container::Vector<math::Vector3D> m_points;
};

}  // namespace cocoBowl
