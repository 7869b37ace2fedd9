/*
 * Gives a capsule world geometry its dictionary form (a radius and two ends) and its collision
 * queries. pushOut runs constrainToCapsule in the local frame with the side fixed to outside, and
 * the overlap tests pass the stored capsule to math helpers.
 */
#include "physics/Capsule.h"

#include <cmath>

#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "math/Constraint.h"
#include "math/DictionaryForm.h"
#include "math/Intersection.h"
#include "physics/ShapeKeys.h"

namespace physics {

void Capsule::read(const bang::Dictionary& dictionary) {
    const char16_t* reader = u"physics::Capsule::read";
    math::readNumber(dictionary, shape_keys::radius(), capsule.radius, reader);
    math::readVector3D(dictionary, shape_keys::start(), capsule.start, reader);
    math::readVector3D(dictionary, shape_keys::end(), capsule.end, reader);
}

// Unlike Box, every key is always written, even at default values.
void Capsule::write(bang::Dictionary& dictionary) const {
    WorldGeometry::write(dictionary);
    dictionary.insert(shape_keys::radius(), bang::Token(capsule.radius));
    dictionary.insert(shape_keys::start(), capsule.start.toArray());
    dictionary.insert(shape_keys::end(), capsule.end.toArray());
}

Symbol Capsule::typeName() const {
    static const Symbol NAME(u"capsule");
    return NAME;
}

bool Capsule::isRounded() const { return true; }

// Atoms are only ever pushed off the capsule, never held inside it.
math::Vector3D Capsule::pushOut(const math::Sphere& worldSphere, const math::Vector3D&) const {
    return pushInLocalFrame(worldSphere, [this](const math::Sphere& local) {
        return math::constrainToCapsule(local, capsule, math::SIDE_OUTSIDE);
    });
}

WorldGeometry* Capsule::clone() const { return new Capsule(*this); }

// Bounds each coordinate's distance from the local origin: start (1, -4, 0), end (2, 0, 3) and
// radius 0.5 give 4 + 0.5 = 4.5.
float Capsule::extent() const {
    const float coordinates[6] = {capsule.start.x, capsule.start.y, capsule.start.z,
                                  capsule.end.x,   capsule.end.y,   capsule.end.z};
    float largest = 0.0f;
    for (float c : coordinates) {
        const float reach = std::fabs(c) + capsule.radius;
        if (reach > largest) largest = reach;
    }
    return largest;
}

bool Capsule::intersectsLocalSphere(const math::Sphere& local) const {
    return math::sphereOverlapsCapsule(local, capsule);
}

bool Capsule::intersectsLocalCapsule(const math::Capsule& local) const {
    return math::capsulesOverlap(capsule, local);
}

}  // namespace physics
