/*
 * The base mover's launch and forgetTarget do nothing. The default mover adds gravity to the
 * velocity, then moves the projectile by that new velocity.
 */
#include "Pirates/source/AmmoMover.h"

#include "Pirates/source/Ammo.h"
#include "Pirates/source/Pirates.h"

namespace pirates {

AmmoMover::~AmmoMover() = default;

void AmmoMover::launch(const math::Vector3D&, const math::Vector3D&, float) {}

void AmmoMover::forgetTarget(const Target*) {}

void AmmoMoverDefault::launch(const math::Vector3D&, const math::Vector3D& direction, float speed) {
    m_velocity = math::scaled(direction, speed);
}

void AmmoMoverDefault::update(float step) {
    m_velocity += math::scaled(levelGravity(), step);
    ammo().setWorldPosition(ammo().worldPosition() + math::scaled(m_velocity, step));
}

}  // namespace pirates
