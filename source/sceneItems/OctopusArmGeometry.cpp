/*
 * Models an octopus arm as an obstacle built from capsules, one between each pair of neighbouring
 * atoms of the arm's physics structure. Each query rebuilds the capsules from the atoms' current
 * positions, so the shape tracks the moving arm. The radius tapers linearly from base width to tip
 * width and is scaled by the arm's scale. The sphere test, the capsule test and the push-out all
 * loop over these segments in the shape's local frame.
 */
#include "sceneItems/OctopusArmGeometry.h"

#include "math/Atom3D.h"
#include "math/Constraint.h"
#include "math/Intersection.h"
#include "sceneItems/OctopusArm.h"

namespace game {

OctopusArmGeometry::OctopusArmGeometry(OctopusArm* arm) : WorldGeometry(CATEGORY_OBSTACLE), m_arm(arm) {}

Symbol OctopusArmGeometry::typeName() const {
    static const Symbol NAME(u"octopusArm");
    return NAME;
}

bool OctopusArmGeometry::isRounded() const { return true; }

math::Capsule OctopusArmGeometry::segment(unsigned i) const {
    physics::Structure3D& body = m_arm->structure();
    // t runs from 0 at the base segment towards 1. Segment i reads atoms i and i + 1, so the
    // structure needs JOINT_COUNT + 1 atoms.
    const float t = static_cast<float>(i) / static_cast<float>(OctopusArm::JOINT_COUNT);
    const float width = m_arm->baseWidth() + (m_arm->tipWidth() - m_arm->baseWidth()) * t;
    return math::Capsule(transform.toLocal(body.atom(i)->position), transform.toLocal(body.atom(i + 1)->position),
                         m_arm->scale() * 0.5f * width);
}

math::Vector3D OctopusArmGeometry::pushOut(const math::Sphere& worldSphere, const math::Vector3D&) const {
    return pushInLocalFrame(worldSphere, [this](const math::Sphere& local) {
        math::Sphere moving = local;
        for (unsigned i = 0; i < OctopusArm::JOINT_COUNT; ++i)
            moving.center = math::constrainToCapsule(moving, segment(i), math::SIDE_OUTSIDE);
        return moving.center;
    });
}

physics::WorldGeometry* OctopusArmGeometry::clone() const { return new OctopusArmGeometry(*this); }

float OctopusArmGeometry::extent() const { return m_arm->length(); }

bool OctopusArmGeometry::intersectsLocalSphere(const math::Sphere& sphere) const {
    for (unsigned i = 0; i < OctopusArm::JOINT_COUNT; ++i)
        if (math::sphereOverlapsCapsule(sphere, segment(i))) return true;
    return false;
}

bool OctopusArmGeometry::intersectsLocalCapsule(const math::Capsule& capsule) const {
    for (unsigned i = 0; i < OctopusArm::JOINT_COUNT; ++i)
        if (math::capsulesOverlap(segment(i), capsule)) return true;
    return false;
}

}  // namespace game
