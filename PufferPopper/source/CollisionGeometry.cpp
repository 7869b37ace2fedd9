/*
 * Both shapes first move their stored geometry with the object's matrix, then hand it to the math
 * library's overlap, push-out and closest-point routines. createCollisionGeometry reads "type" to
 * choose the class, then lets that class read the rest of the dictionary; the caller owns what it
 * returns.
 */
#include "PufferPopper/source/CollisionGeometry.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "math/Constraint.h"
#include "math/Intersection.h"
#include "math/Matrix.h"
#include "math/Segment.h"
#include "misc/Log.h"
#include "string/XString.h"

namespace pufferPopper {

namespace {

// Function statics, so the factory and typeName compare against the same symbols, built on first
// use.
const Symbol& sphereName() {
    static const Symbol NAME(u"sphere");
    return NAME;
}

const Symbol& capsuleName() {
    static const Symbol NAME(u"capsule");
    return NAME;
}

}  // namespace

// ---- sphere ------------------------------------------------------------------------------------

void CollisionSphere::read(const bang::Dictionary& dictionary) { m_sphere.read(dictionary); }

Symbol CollisionSphere::typeName() const { return sphereName(); }

math::Sphere CollisionSphere::moved(const math::Matrix& transform) const {
    // The centre goes through the full transform, but the radius only through m[0]; for example,
    // an unturned matrix of scale 2 has m[0] = 2, so radius 5 becomes 10.
    return math::Sphere(transform.transformPoint(m_sphere.center), m_sphere.radius * transform.m[0]);
}

bool CollisionSphere::overlaps(const math::Matrix& transform, const math::Sphere& sphere) const {
    return math::spheresOverlap(sphere, moved(transform));
}

math::Vector3D CollisionSphere::pushOut(const math::Matrix& transform, const math::Sphere& sphere) const {
    // SIDE_OUTSIDE asks for the sphere's centre placed outside the moved sphere.
    return math::constrainToSphere(sphere, moved(transform), math::SIDE_OUTSIDE);
}

bool CollisionSphere::sweptContact(const math::Matrix& transform, const math::Capsule& capsule,
                                   math::Vector3D& outPoint) const {
    const math::Sphere own = moved(transform);
    // Without an overlap, outPoint is left as it was.
    if (!math::sphereOverlapsCapsule(own, capsule)) return false;
    float t = 0.0f;
    // The segment parameter t is discarded; only the nearest point is kept.
    math::Segment(capsule.start, capsule.end).closestPoint(own.center, outPoint, t);
    return true;
}

// ---- capsule -----------------------------------------------------------------------------------

void CollisionCapsule::read(const bang::Dictionary& dictionary) { m_capsule.read(dictionary); }

Symbol CollisionCapsule::typeName() const { return capsuleName(); }

math::Capsule CollisionCapsule::moved(const math::Matrix& transform) const {
    return math::Capsule(transform.transformPoint(m_capsule.start), transform.transformPoint(m_capsule.end),
                         m_capsule.radius * transform.m[0]);
}

bool CollisionCapsule::overlaps(const math::Matrix& transform, const math::Sphere& sphere) const {
    return math::sphereOverlapsCapsule(sphere, moved(transform));
}

math::Vector3D CollisionCapsule::pushOut(const math::Matrix& transform, const math::Sphere& sphere) const {
    return math::constrainToCapsule(sphere, moved(transform), math::SIDE_OUTSIDE);
}

bool CollisionCapsule::sweptContact(const math::Matrix& transform, const math::Capsule& capsule,
                                    math::Vector3D& outPoint) const {
    const math::Capsule own = moved(transform);
    // As with spheres, without an overlap outPoint is left as it was.
    if (!math::capsulesOverlap(own, capsule)) return false;
    math::Segment closest;
    float s = 0.0f;
    float t = 0.0f;
    math::Segment(capsule.start, capsule.end).closestPoints(math::Segment(own.start, own.end), closest, s, t);
    // The midpoint of the segment joining the closest points of the shot and the shape.
    outPoint = math::scaled(closest.start + closest.end, 0.5f);
    return true;
}

// ---- factory -----------------------------------------------------------------------------------

CollisionGeometry* createCollisionGeometry(const bang::Dictionary& dictionary) {
    static const Symbol TYPE(u"type");
    Symbol type;
    // Whatever lookup leaves in type falls to the else branch unless it equals one of the two
    // names.
    bang::lookup(dictionary, TYPE, bang::TYPE_SYMBOL, type, u"pufferPopper::createCollisionGeometry");
    CollisionGeometry* made = nullptr;
    if (type == sphereName()) {
        made = new CollisionSphere();
    } else if (type == capsuleName()) {
        made = new CollisionCapsule();
    } else {
        logReport(String(u"pufferPopper::createCollisionGeometry: type '") + type.toNonNullString() +
                  u"' is no shape (sphere, capsule); the shape is left out");
        // Nothing is allocated on this path, so a null return leaves nothing to free.
        return nullptr;
    }
    // read runs only after the class is chosen, so each class reads its own keys.
    made->read(dictionary);
    return made;
}

}  // namespace pufferPopper
