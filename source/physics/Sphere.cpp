/*
 * A ball shape that reads and writes its centre and radius, and reports itself as rounded with its
 * radius as extent. It pushes spheres to its outside in the shape's local frame. It tests overlap
 * with spheres and capsules given in that local frame directly, without any conversion.
 */
#include "physics/Sphere.h"

#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "math/Constraint.h"
#include "math/DictionaryForm.h"
#include "math/Intersection.h"
#include "physics/ShapeKeys.h"

namespace physics {

void Sphere::read(const bang::Dictionary& dictionary) {
    const char16_t* reader = u"physics::Sphere::read";
    math::readVector3D(dictionary, shape_keys::center(), sphere.center, reader);
    math::readNumber(dictionary, shape_keys::radius(), sphere.radius, reader);
}

void Sphere::write(bang::Dictionary& dictionary) const {
    WorldGeometry::write(dictionary);
    dictionary.insert(shape_keys::center(), sphere.center.toArray());
    // The radius is stored as a number token, unlike the centre, which is stored as an array.
    dictionary.insert(shape_keys::radius(), bang::Token(sphere.radius));
}

Symbol Sphere::typeName() const {
    static const Symbol NAME(u"sphere");
    return NAME;
}

bool Sphere::isRounded() const { return true; }

math::Vector3D Sphere::pushOut(const math::Sphere& worldSphere, const math::Vector3D&) const {
    return pushInLocalFrame(worldSphere, [this](const math::Sphere& local) {
        // The lambda sees the sphere already in the shape's local frame; pushInLocalFrame does the
        // conversion both ways around this call.
        return math::constrainToSphere(local, sphere, math::SIDE_OUTSIDE);
    });
}

WorldGeometry* Sphere::clone() const { return new Sphere(*this); }

float Sphere::extent() const { return sphere.radius; }

bool Sphere::intersectsLocalSphere(const math::Sphere& local) const { return math::spheresOverlap(sphere, local); }

bool Sphere::intersectsLocalCapsule(const math::Capsule& local) const {
    return math::sphereOverlapsCapsule(sphere, local);
}

}  // namespace physics
