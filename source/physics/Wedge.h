#pragma once
// physics::Wedge: a solid wedge ("wedge"; keys "center", "extents"), a prism
// along z inside the box of the given centre and half sizes: its faces are the
// bottom (y = -extents.y), the upright back (x = +extents.x), the two ends
// (z = +-extents.z) and the slope rising from the bottom edge at x = -extents.x
// to the top of the back. Atoms are kept outside; edges push like capsules of
// radius 0.
//
// The slope normal is (-extents.y, extents.x, 0) normalised; it is computed on
// construction and reading. Code that changes the extents calls
// computeSlopeNormal.

#include "math/Vector3D.h"
#include "math/WorldGeometry.h"

namespace physics {

class Wedge : public WorldGeometry {
public:
    // Centre, extents and slope normal zero.
    Wedge() = default;
    Wedge(const math::Vector3D& center_, const math::Vector3D& extents_) : center(center_), extents(extents_) {
        computeSlopeNormal();
    }

    void computeSlopeNormal();

    void read(const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    Symbol typeName() const override;
    math::Vector3D pushOut(const math::Sphere& worldSphere, const math::Vector3D& previousPosition) const override;
    WorldGeometry* clone() const override;
    // The largest of |extents.x|, |extents.y|, |extents.z|.
    float extent() const override;
    // The push-out would move the sphere by more than 0.001.
    bool intersectsLocalSphere(const math::Sphere& local) const override;

    math::Vector3D center;
    math::Vector3D extents;
    math::Vector3D slopeNormal;
};

}  // namespace physics
