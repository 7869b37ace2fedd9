/*
 * Reads, writes and collides a half-space shape. pushOut hands the lambda the sphere in the
 * shape's local frame, keeps it on the plane's outside, and pushInLocalFrame converts the result.
 * The overlap test runs directly on a sphere already in the local frame.
 */
#include "physics/Plane.h"

#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "math/Constraint.h"
#include "math/DictionaryForm.h"
#include "math/Intersection.h"
#include "physics/ShapeKeys.h"

namespace physics {

void Plane::read(const bang::Dictionary& dictionary) {
    const char16_t* reader = u"physics::Plane::read";
    math::readVector3D(dictionary, shape_keys::point(), plane.point, reader);
    math::readVector3D(dictionary, shape_keys::normal(), plane.normal, reader);
}

void Plane::write(bang::Dictionary& dictionary) const {
    // The base write stores the shared fields first; the point and normal are then added as arrays
    // under their keys.
    WorldGeometry::write(dictionary);
    dictionary.insert(shape_keys::point(), plane.point.toArray());
    dictionary.insert(shape_keys::normal(), plane.normal.toArray());
}

Symbol Plane::typeName() const {
    static const Symbol NAME(u"plane");
    return NAME;
}

math::Vector3D Plane::pushOut(const math::Sphere& worldSphere, const math::Vector3D&) const {
    return pushInLocalFrame(worldSphere, [this](const math::Sphere& local) {
        return math::constrainToPlane(local, plane, math::SIDE_OUTSIDE);
    });
}

WorldGeometry* Plane::clone() const { return new Plane(*this); }

bool Plane::intersectsLocalSphere(const math::Sphere& local) const { return math::sphereOverlapsPlane(local, plane); }

}  // namespace physics
