#pragma once
// pirates::Cannon: a gun that aims at a point of the world and fires packets
// of ammunition along ballistic arcs; it stands on the raft (RaftCannon) or
// is carried by a ship (ShipCannon), its node's parent. It draws its barrel
// as the picture seen from the current view ("cannon00" to "cannon35") and,
// on the raft, a flat stand below it.
//
// Elevation: the flatter of the two angles that reach the aim point at the
// ammunition's speed under the level's gravity, clamped between the cannon's
// lowest and the ammunition's highest elevation; 45 degrees, unclamped, when
// the point is out of reach.

#include <memory>

#include "math/SpatialNode3D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "video/Renderable3D.h"

namespace pirates {

class AmmoDefinition;
class Packet;

class Cannon : public video::Renderable3D, public game::SpatialNode3D {
public:
    // The muzzle speed the picture is aimed with while no ammunition is loaded.
    static constexpr float DEFAULT_SPEED = 200.0f;
    // The highest elevation while no ammunition is loaded.
    static constexpr float DEFAULT_MAX_ANGLE = 90.0f;
    // The lowest elevation of the cannons of rafts and ships.
    static constexpr float MOUNTED_MIN_ANGLE = -20.0f;

    Cannon();
    // Deletes the packet being fired.
    ~Cannon() override;
    Cannon(const Cannon&) = delete;
    Cannon& operator=(const Cannon&) = delete;

    // Only in the main pass: the stand (when shown), then the barrel.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return worldPosition(); }

    // Takes the packet and advances it by nothing at once: a packet without
    // shots is deleted there. The cannon must be idle.
    void fire(Packet* packet);
    // The packet fires the shots that fell due; a finished packet is deleted.
    void update(float step);
    bool isFiring() const { return m_packet != nullptr; }

    const math::Vector3D& target() const { return m_target; }
    void setTarget(const math::Vector3D& target) { m_target = target; }
    Symbol ammoType() const { return m_ammoType; }
    void setAmmoType(Symbol name) { m_ammoType = name; }
    float minAngle() const { return m_minAngle; }
    void setMinAngle(float degrees) { m_minAngle = degrees; }
    bool showsStand() const { return m_showStand; }
    void setShowStand(bool show) { m_showStand = show; }

    // The elevation, in degrees, from `start` to `aim` at the speed, with the
    // highest elevation given.
    float elevation(const math::Vector3D& start, const math::Vector3D& aim, float speed, float maxAngle) const;
    // The unit direction of a shot from `start` to `aim` at the speed.
    math::Vector3D firingDirection(const math::Vector3D& start, const math::Vector3D& aim, float speed,
                                   float maxAngle) const;
    // The barrel's direction as drawn: aimed with the loaded ammunition.
    math::Vector3D barrelDirection() const;
    // The horizontal unit direction from the target towards the cannon, in the
    // frame the cannon is placed in (its parent's); `fallback` when the two
    // share x and z. Its crew stands on that side.
    math::Vector3D awayFromAim(const math::Vector3D& fallback) const;

private:
    void renderStand(video::Canvas& canvas);

    math::Vector3D m_target;
    Symbol m_ammoType = Symbol::empty();
    std::unique_ptr<Packet> m_packet;
    float m_minAngle = -60.0f;
    float m_defaultSpeed = DEFAULT_SPEED;
    bool m_showStand = true;
};

}  // namespace pirates
