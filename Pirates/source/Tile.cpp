/*
 * Tiles keep a state and a clock that restarts on each change. Any of the three break events turns
 * a breakable tile broken and leaves a strong one whole. A fire that the tile owns moves with the
 * tile.
 */
#include "Pirates/source/Tile.h"

#include <cmath>

#include "Pirates/source/Pirates.h"
#include "Pirates/source/RaftFire.h"

namespace pirates {

Tile::Tile() = default;

Tile::~Tile() = default;

void Tile::update(float step) {
    m_stateTime += step;
    if (m_fire) {
        // The fire is placed at the tile's world position before it updates, so it follows the
        // tile through changes of owner.
        m_fire->setPosition(worldPosition());
        m_fire->update(step);
    }
}

void Tile::hitByAmmo(Ammo*) {
    if (m_breakable) setState(STATE_BROKEN);
}

void Tile::hitByBlast(Ship*) {
    if (m_breakable) setState(STATE_BROKEN);
}

void Tile::burnOut() {
    if (m_breakable) setState(STATE_BROKEN);
}

void Tile::setState(std::int32_t state) {
    // Re-entering the broken state runs "tileBroken" no second time.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    static const Symbol tileBroken(u"tileBroken");
    if (state == STATE_BROKEN) runEngineScript(tileBroken);
}

void Tile::setFire(RaftFire* fire) { m_fire.reset(fire); }

RaftFire* Tile::takeFire() { return m_fire.release(); }

bool Tile::containsPoint(const math::Vector3D& point) const {
    const math::Vector3D at = worldPosition();
    return std::fabs(point.x - at.x) <= HALF_SIZE && std::fabs(point.z - at.z) <= HALF_SIZE;
}

math::Box Tile::worldBox() const {
    return math::Box(worldPosition(), math::Vector3D(HALF_SIZE, HALF_SIZE, HALF_SIZE));
}

math::Sphere Tile::worldSphere() const { return math::Sphere(worldPosition(), SPHERE_RADIUS); }

}  // namespace pirates
