/*
 * Shots leave on a countdown that starts at zero, so the first shot leaves in the first update
 * with a positive step. Each projectile is built, aimed and launched here and then handed to the
 * level, or deleted when there is no level.
 */
#include "Pirates/source/Packet.h"

#include "Pirates/source/Ammo.h"
#include "Pirates/source/AmmoDefinition.h"
#include "Pirates/source/Cannon.h"
#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "math/Vector2D.h"

namespace pirates {

bool Packet::isFinished() const { return m_shotsFired >= m_definition->shotsPerPacket; }

void Packet::update(float step, Cannon& cannon) {
    m_countdown -= step;
    // The loop catches up: from 0, a step of 0.25 with shotDelay 0.1 fires three shots and leaves
    // 0.05; a shotDelay of zero fires every remaining shot at once.
    while (m_countdown < 0.0f && m_shotsFired < m_definition->shotsPerPacket) {
        m_countdown += m_definition->shotDelay;
        ++m_shotsFired;
        for (std::uint32_t i = 0; i < m_definition->projectilesPerShot; ++i) {
            math::Vector3D offset;
            if (i > 0) {
                math::Vector2D direction;
                direction.setRandomDirection();
                offset.set(SPREAD * direction.x, 0.0f, SPREAD * direction.y);
            }
            launch(new Ammo(m_definition, m_shotId), cannon, offset);
        }
    }
}

void Packet::launch(Ammo* ammo, Cannon& cannon, const math::Vector3D& offset) {
    static const Symbol fired(u"piratesAmmoFire");
    const math::Vector3D aim = cannon.target() + offset;
    const math::Vector3D start = cannon.worldPosition();
    const float speed = m_definition->firingSpeed;
    const math::Vector3D direction = cannon.firingDirection(start, aim, speed, m_definition->maxCannonAngle);
    ammo->launch(start, direction, speed, GROW_DISTANCE);
    Level* level = currentLevel();
    // The projectile is launched before this check, so with no level it is deleted without being
    // used.
    if (!level) {
        delete ammo;
        return;
    }
    level->addPlayerAmmo(ammo);
    runEngineScriptOfAt(fired, m_definition->fireScript, start + math::scaled(direction, GROW_DISTANCE));
}

}  // namespace pirates
