/*
 * The base behaviour shared by every collision shape: default answers for the optional virtuals,
 * the three mask filters, the per-atom collision pass, and conversion of spheres and capsules
 * between world and local frames. collideStructure runs detects, then each subclass's pushOut,
 * then answers and the atom's response with a Bounce record, then marks the atom and tells the
 * listeners and the structure. enabled, category, the listeners and the owner are read throughout
 * the pass.
 */
#include "math/WorldGeometry.h"

#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "math/Atom3D.h"
#include "math/Bounce.h"
#include "math/Capsule.h"
#include "math/ContactListener.h"
#include "math/GeometryOwner.h"
#include "math/Sphere.h"
#include "math/Structure3D.h"

namespace physics {

namespace {

const Symbol& geometryTypeKey() {
    static const Symbol key(u"type");
    return key;
}

}  // namespace

WorldGeometry::~WorldGeometry() = default;

// Empty, so each subclass reads its own keys.
void WorldGeometry::read(const bang::Dictionary&) {}

void WorldGeometry::write(bang::Dictionary& dictionary) const {
    dictionary.insert(geometryTypeKey(), bang::Token(typeName()));
}

bool WorldGeometry::isRounded() const { return false; }

float WorldGeometry::extent() const { return 0.0f; }

bool WorldGeometry::intersectsLocalCapsule(const math::Capsule&) const { return false; }

bool WorldGeometry::detects(Structure3D& structure) {
    if (m_owner && !m_owner->allowsContact(*this, structure)) return false;
    // The owner's veto comes before the masks. For example, a shape of category 2 and a structure
    // whose only match is detectMask 2 is detected but not answered: contacts are reported and
    // atoms stay where they are.
    return ((structure.bounceMask | structure.responseMask | structure.detectMask) & category) != 0;
}

bool WorldGeometry::answers(Structure3D& structure) {
    if (m_owner && !m_owner->allowsResponse(*this, structure)) return false;
    return ((structure.bounceMask | structure.responseMask) & category) != 0;
}

bool WorldGeometry::bounces(const Structure3D& structure) const { return (structure.bounceMask & category) != 0; }

void WorldGeometry::collideStructure(Structure3D& structure) {
    if (!enabled || !detects(structure)) return;
    // The atom count is read afresh for every atom, and the atom again after
    // the response: a listener may change the structure.
    for (unsigned i = 0; i < structure.numAtoms(); ++i) {
        Atom3D* atom = structure.atom(i);
        if (atom->pinned) continue;
        const math::Vector3D pushed = pushOut(math::Sphere(atom->position, atom->radius), atom->previousPosition);
        // An atom for which isNear(pushed) holds counts as untouched: no response, no mark and no
        // calls.
        if (atom->isNear(pushed)) continue;
        if (answers(structure)) {
            Bounce record(this, &structure, i);
            atom->respond(pushed, bounces(structure), record);
            // If atom i no longer exists, the whole pass ends.
            if (i >= structure.numAtoms()) return;
            atom = structure.atom(i);
        }
        // The category is ORed in, so bits set by other shapes stay.
        atom->contacts |= category;
        // The size is read on every step, and the listeners are not owned.
        for (unsigned k = 0; k < m_listeners.size(); ++k) m_listeners.get(k)->contact(*this, structure, i);
        structure.notifyContact(*this, i);
        if (!enabled) return;
    }
}

bool WorldGeometry::intersectsSphere(const math::Sphere& worldSphere) const {
    // Scale 0 makes the shape inert and keeps sphereToLocal from dividing by zero.
    if (transform.scale == 0.0f) return false;
    return intersectsLocalSphere(sphereToLocal(worldSphere));
}

bool WorldGeometry::intersectsCapsule(const math::Capsule& worldCapsule) const {
    if (transform.scale == 0.0f) return false;
    // The radius shrinks by the scale just as the centre does: scale 2 turns a radius of 1 into
    // 0.5.
    const math::Capsule local(transform.toLocal(worldCapsule.start), transform.toLocal(worldCapsule.end),
                              worldCapsule.radius / transform.scale);
    return intersectsLocalCapsule(local);
}

math::Sphere WorldGeometry::sphereToLocal(const math::Sphere& sphere) const {
    // The scale is not checked here; intersectsSphere and pushInLocalFrame rule out 0 before
    // calling.
    return math::Sphere(transform.toLocal(sphere.center), sphere.radius / transform.scale);
}

math::Sphere WorldGeometry::sphereToWorld(const math::Sphere& sphere) const {
    return math::Sphere(transform.toWorld(sphere.center), sphere.radius * transform.scale);
}

void WorldGeometry::addListener(ContactListener* listener) { m_listeners.put(listener); }

}  // namespace physics
