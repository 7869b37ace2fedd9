#pragma once
// pirates::Packet: the firing of one packet of ammunition by a cannon: its
// shots leave one after another, "shotDelay" apart, each launching
// "projectilesPerShot" projectiles: the first at the cannon's aim point, the
// others at points 30 units from it in random horizontal directions. The
// projectiles go to the level's list of the player's shots.

#include <cstdint>

#include "math/Vector3D.h"

namespace pirates {

class Ammo;
class AmmoDefinition;
class Cannon;

class Packet {
public:
    // How far from the aim point the second and later projectiles of a shot fly.
    static constexpr float SPREAD = 30.0f;
    // Over how much of its flight a projectile grows to full size.
    static constexpr float GROW_DISTANCE = 20.0f;

    Packet(AmmoDefinition* definition, std::int32_t shotId) : m_definition(definition), m_shotId(shotId) {}

    // The countdown runs down by the step; every shot that fell due leaves
    // (never more than the packet holds).
    void update(float step, Cannon& cannon);
    bool isFinished() const;
    // Aims the projectile at the cannon's target moved by the offset, launches
    // it from the cannon and hands it to the level; the kind's fire script
    // runs 20 units out along the barrel.
    void launch(Ammo* ammo, Cannon& cannon, const math::Vector3D& offset);

    AmmoDefinition* definition() const { return m_definition; }
    float countdown() const { return m_countdown; }
    std::uint32_t shotsFired() const { return m_shotsFired; }
    std::int32_t shotId() const { return m_shotId; }

private:
    AmmoDefinition* m_definition;   // not owned
    float m_countdown = 0.0f;
    std::uint32_t m_shotsFired = 0;
    std::int32_t m_shotId;
};

}  // namespace pirates
