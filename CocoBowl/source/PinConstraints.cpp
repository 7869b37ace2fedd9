/*
 * Both constraints reach a pin's two atoms through atom(0) and atom(1). The spacing constraint
 * also walks every other atom of the structure, finds its body through the level, and reports each
 * contact back to both bodies.
 */
#include "CocoBowl/source/PinConstraints.h"

#include "CocoBowl/source/CocoBowlLevel.h"
#include "CocoBowl/source/EngineOptions.h"
#include "CocoBowl/source/Pin.h"
#include "math/Atom3D.h"
#include "math/Segment.h"
#include "math/Structure3D.h"
#include "physics/Constraint3DStick.h"

namespace cocoBowl {

namespace {

// The mass of a whole pin.
constexpr float WHOLE_PIN_MASS = 3.5f;
// A push against the coconut throws the pin harder.
constexpr float COCONUT_PUSH_FACTOR = 1.5f;

const Symbol& coconutTypeName() {
    static const Symbol name(u"coconut");
    return name;
}

}  // namespace

Symbol Constraint3DPinStick::name() const {
    static const Symbol name(u"pinStick");
    return name;
}

void Constraint3DPinStick::apply(physics::Structure3D& structure) {
    if (!m_pin.isDown()) return;
    physics::Atom3D* base = m_pin.atom(0);
    physics::Atom3D* top = m_pin.atom(1);
    if (base && top) physics::solveStick(*base, *top, engineOptions().pinHeight, physics::DistanceMode::exact);
}

Symbol Constraint3DPinSpacing::name() const {
    static const Symbol name(u"pinSpacing");
    return name;
}

void Constraint3DPinSpacing::apply(physics::Structure3D& structure) {
    if (!m_pin.isActive()) return;
    physics::Atom3D* base = m_pin.atom(0);
    physics::Atom3D* top = m_pin.atom(1);
    if (!base || !top) return;
    const unsigned first = m_pin.atomIndex();
    Level& level = m_pin.level();
    const float pinRadius = base->radius;
    for (unsigned index = 0; index < structure.numAtoms(); ++index) {
        // The pin's own base and top, at atomIndex and the next index, are skipped.
        if (index == first || index == first + 1) continue;
        Atomic* owner = level.atomicOfAtom(index);
        if (!owner || !owner->isActive()) continue;
        physics::Atom3D& other = *structure.atom(index);
        const math::Segment body(base->position, top->position);
        const math::Segment swept(other.previousPosition, other.position);
        math::Segment closest;
        float s = 0.0f, t = 0.0f;
        body.closestPoints(swept, closest, s, t);
        math::Vector3D m = closest.end - closest.start;
        // The contact point is the midpoint between the closest points on the pin's body and on
        // the other atom's swept segment.
        const math::Vector3D contact = closest.start + math::scaled(m, 0.5f);
        const float reach = pinRadius + other.radius;
        const float distanceSquared = m.lengthSquared();
        if (!(distanceSquared < reach * reach)) continue;
        if (distanceSquared > 0.0f) {
            const float distance = m.length();
            // m becomes the overlap along the line from the pin's body to the other atom: at
            // distance 2 with reach 5, m is scaled by 1.5 to length 3.
            m *= (reach - distance) / distance;
        } else {
            // Coincident points give no direction, so the push goes along +x by the whole reach.
            m = math::Vector3D(reach, 0.0f, 0.0f);
        }
        const float massSum = other.mass + WHOLE_PIN_MASS;
        // An atom of mass 3.5 gives w 0.5: it and the pin's contact point each take half the
        // overlap.
        const float w = massSum == 0.0f ? 0.5f : WHOLE_PIN_MASS / massSum;
        math::Vector3D push = math::scaled(m, 1.0f - w);
        if (owner->typeName() == coconutTypeName()) push *= COCONUT_PUSH_FACTOR;
        // share makes the point at s on the segment move by exactly push: at s 0.5 share is 2 and
        // both atoms move by push; at s 0 only the base moves.
        const float share = 1.0f / ((1.0f - s) * (1.0f - s) + s * s);
        base->position -= math::scaled(push, (1.0f - s) * share);
        top->position -= math::scaled(push, s * share);
        other.position += math::scaled(m, w);
        m_pin.contactAtomic(*owner, contact);
        owner->contactAtomic(m_pin, contact);
    }
}

}  // namespace cocoBowl
