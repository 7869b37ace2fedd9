/*
 * Moves the player's crab each frame towards its target and fires bubbles at it. update turns the
 * crab to face the target on the ground, adds thrust while it is farther than COAST_DISTANCE and
 * damps the velocity. It then corrects the new position in order: inside the level's extents,
 * outside each intact castle's sphere, and finally onto the land mask. launchBubble hands a new
 * Bubble to the level.
 */
#include "PufferPopper/source/ChallengeCrab.h"

#include "PufferPopper/source/ChallengeBubble.h"
#include "PufferPopper/source/ChallengeCastle.h"
#include "PufferPopper/source/ChallengeLevel.h"
#include "PufferPopper/source/ChallengeObjects.h"
#include "PufferPopper/source/PufferPopperOptions.h"
#include "math/Constraint.h"
#include "math/Quaternion.h"
#include "math/Random.h"
#include "math/Sphere.h"
#include "math/Vector2D.h"

namespace pufferPopper {
namespace challenge {

namespace {

// Within this distance no thrust is added, and the crab only slows down under damping.
constexpr float COAST_DISTANCE = 100.0f;
constexpr float TOP_SPEED = 300.0f;

// A coordinate kept within [-extent, extent]; at an edge the speed out of it stops.
void keepWithin(float& coordinate, float& speed, float extent) {
    // Only the outward speed is zeroed, so the crab can still slide along the edge or move back
    // inside.
    if (coordinate < -extent) {
        coordinate = -extent;
        if (speed < 0.0f) speed = 0.0f;
    } else if (coordinate > extent) {
        coordinate = extent;
        if (speed > 0.0f) speed = 0.0f;
    }
}

}  // namespace

Crab::Crab() : minigame::Object(objectDefinition(Symbol(u"challengeCrab"))) { setOrientationMode(ORIENT_FACE_CAMERA); }

void Crab::update(float step) {
    minigame::Object::update(step);
    math::Vector3D position = worldPosition();
    math::Vector2D facing(m_target.x - position.x, m_target.z - position.z);
    facing.normalize();
    // The heading is measured from the -z direction, with world x and z used as the 2D x and y.
    setAngle(math::Vector2D(0.0f, -1.0f).angleTo(facing));

    math::Vector3D toTarget = m_target - position;
    if (toTarget.lengthSquared() > COAST_DISTANCE * COAST_DISTANCE) {
        toTarget.normalize();
        // Thrust of 1500 units per second squared; from rest it would reach TOP_SPEED 300 in 0.2
        // s, before damping.
        m_velocity += math::scaled(toTarget, 1500.0f * step);
        if (m_velocity.lengthSquared() > TOP_SPEED * TOP_SPEED) {
            m_velocity.normalize();
            m_velocity *= TOP_SPEED;
        }
    }
    // Damping applies once per call, both while thrusting and while coasting.
    m_velocity *= 0.9f;
    position += math::scaled(m_velocity, step);

    ChallengeLevel* level = currentLevel();
    if (!level) {
        setWorldPosition(position);
        return;
    }
    const math::Vector3D extents = level->worldExtents();
    keepWithin(position.x, m_velocity.x, extents.x);
    keepWithin(position.z, m_velocity.z, extents.z);
    // The crab's collision radius is half its definition width, and a castle's is 0.3 of its own
    // width.
    const float ownRadius = 0.5f * definition().width();
    for (unsigned i = 0; i < level->castleCount(); ++i) {
        const Castle* castle = level->castleAt(i);
        if (!castle->isIntact()) continue;
        const math::Sphere castleSphere(castle->worldPosition(), 0.3f * castle->definition().width());
        // Only the position is pushed out; the velocity is left as it is.
        position = math::constrainToSphere(math::Sphere(position, ownRadius), castleSphere, math::SIDE_OUTSIDE);
    }
    // The land mask is applied last, so it takes priority over the castle and extent corrections.
    if (!level->landLineMask().contains(position)) position = level->landLineMask().closestPoint(position);
    setWorldPosition(position);
}

void Crab::launchBubble() {
    ChallengeLevel* level = currentLevel();
    const math::Vector3D position = worldPosition();
    math::Vector3D direction = m_target - position;
    // A zero direction cannot be normalized, so no bubble is fired when the target is the crab's
    // own place.
    if (!level || direction.lengthSquared() == 0.0f) return;
    direction.normalize();
    math::Quaternion spread;
    // A random turn between -3 and 3 about the vertical axis scatters the shots.
    spread.setAxisAngle(math::Vector3D(0.0f, -1.0f, 0.0f), math::randomFloat(-3.0f, 3.0f));
    direction = spread.rotate(direction);
    // The bubble starts 30 units ahead along the scattered direction, and the level takes the new
    // Bubble.
    level->addBubble(new Bubble(position + math::scaled(direction, 30.0f), direction,
                                options().challengeBubbleLaunchSpeed));
}

}  // namespace challenge
}  // namespace pufferPopper
