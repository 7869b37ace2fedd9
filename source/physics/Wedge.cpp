/*
 * Reads and writes a wedge's centre and extents, and keeps the derived slope normal in step with
 * the extents. It answers push-out and overlap queries by handing a sphere, taken into the wedge's
 * local frame, to math::constrainToWedge.
 */
#include "physics/Wedge.h"

#include <algorithm>
#include <cmath>

#include "bang/Dictionary.h"
#include "math/Constraint.h"
#include "math/DictionaryForm.h"
#include "physics/ShapeKeys.h"

namespace physics {

void Wedge::computeSlopeNormal() {
    // The normal is perpendicular to the slope's run: for extents (2, 1, z) it is (-1, 2, 0),
    // which normalises to about (-0.447, 0.894, 0).
    slopeNormal.set(-extents.y, extents.x, 0.0f);
    slopeNormal.normalize();
}

void Wedge::read(const bang::Dictionary& dictionary) {
    const char16_t* reader = u"physics::Wedge::read";
    math::readVector3D(dictionary, shape_keys::center(), center, reader);
    math::readVector3D(dictionary, shape_keys::extents(), extents, reader);
    // Recomputed after reading so that the normal follows the extents just read; the normal itself
    // is never written.
    computeSlopeNormal();
}

void Wedge::write(bang::Dictionary& dictionary) const {
    WorldGeometry::write(dictionary);
    dictionary.insert(shape_keys::center(), center.toArray());
    dictionary.insert(shape_keys::extents(), extents.toArray());
}

Symbol Wedge::typeName() const {
    static const Symbol NAME(u"wedge");
    return NAME;
}

math::Vector3D Wedge::pushOut(const math::Sphere& worldSphere, const math::Vector3D&) const {
    return pushInLocalFrame(worldSphere, [this](const math::Sphere& local) {
        return math::constrainToWedge(local, center, extents, slopeNormal);
    });
}

WorldGeometry* Wedge::clone() const { return new Wedge(*this); }

float Wedge::extent() const { return std::max({std::fabs(extents.x), std::fabs(extents.y), std::fabs(extents.z)}); }

bool Wedge::intersectsLocalSphere(const math::Sphere& local) const {
    const math::Vector3D pushed = math::constrainToWedge(local, center, extents, slopeNormal);
    return (pushed - local.center).lengthSquared() > 0.000001f;
}

}  // namespace physics
