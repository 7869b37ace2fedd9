#pragma once
// physics::Box: an axis-aligned box ("box"; keys "center", "extents" (half
// sizes), "direction" ("inside" or "outside", written only when inside) and
// "faceMask" (written only when not -1)).
//
// Outside (the default) the box is solid: an overlapping atom leaves through
// the nearest enabled face (mask bits 1 +x, 2 -x, 4 +y, 8 -y, 16 +z, 32 -z;
// -1 all faces; on equal distances the first in that order), and near an edge
// between two enabled faces it is pushed away from the edge. A mask of 0 never
// moves an atom. Inside, the box is a container: the atom is kept within the
// box shrunk by its radius.

#include <cstdint>

#include "math/Constraint.h"
#include "math/Vector3D.h"
#include "math/WorldGeometry.h"

namespace physics {

class Box : public WorldGeometry {
public:
    enum : std::uint32_t {
        FACE_POSITIVE_X = 1,
        FACE_NEGATIVE_X = 2,
        FACE_POSITIVE_Y = 4,
        FACE_NEGATIVE_Y = 8,
        FACE_POSITIVE_Z = 16,
        FACE_NEGATIVE_Z = 32,
    };

    // Centre and extents zero, outside, all faces.
    Box() = default;
    Box(const math::Vector3D& center_, const math::Vector3D& extents_) : center(center_), extents(extents_) {}

    void read(const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    Symbol typeName() const override;
    math::Vector3D pushOut(const math::Sphere& worldSphere, const math::Vector3D& previousPosition) const override;
    WorldGeometry* clone() const override;
    // The largest of |extents.x|, |extents.y|, |extents.z|.
    float extent() const override;
    // Outside: the sphere reaches into the box (touching does not count).
    // Inside: it does not.
    bool intersectsLocalSphere(const math::Sphere& local) const override;

    math::Vector3D center;
    math::Vector3D extents;
    math::Side direction = math::SIDE_OUTSIDE;
    std::int32_t faceMask = -1;
};

}  // namespace physics
