#pragma once
// pirates::AmmoMover: what moves a projectile. The projectile owns its mover,
// which sets the projectile's world position every update.
// pirates::AmmoMoverDefault flies it as a ballistic body under the level's
// gravity (semi-implicit Euler: the velocity first, then the position).

#include "math/Vector3D.h"

namespace pirates {

class Ammo;
class Target;

class AmmoMover {
public:
    explicit AmmoMover(Ammo& ammo) : m_ammo(ammo) {}
    virtual ~AmmoMover();
    AmmoMover(const AmmoMover&) = delete;
    AmmoMover& operator=(const AmmoMover&) = delete;

    virtual void update(float step) = 0;
    // Starts the motion; `direction` is a unit vector.
    virtual void launch(const math::Vector3D& start, const math::Vector3D& direction, float speed);
    // Whether the projectile moves away from the camera (its tail is then drawn
    // before it).
    virtual bool movesAway() const = 0;
    // The target is about to be deleted.
    virtual void forgetTarget(const Target* target);

protected:
    Ammo& ammo() const { return m_ammo; }

private:
    Ammo& m_ammo;
};

class AmmoMoverDefault : public AmmoMover {
public:
    explicit AmmoMoverDefault(Ammo& ammo) : AmmoMover(ammo) {}

    void update(float step) override;
    void launch(const math::Vector3D& start, const math::Vector3D& direction, float speed) override;
    // The velocity's z is above 0.
    bool movesAway() const override { return m_velocity.z > 0.0f; }

    const math::Vector3D& velocity() const { return m_velocity; }
    void setVelocity(const math::Vector3D& velocity) { m_velocity = velocity; }

private:
    math::Vector3D m_velocity;
};

}  // namespace pirates
