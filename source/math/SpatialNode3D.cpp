/*
 * Finds a node's place in the world by walking its parent chain recursively. Each call recomposes
 * every ancestor's transform, so the chain must end at a node without a parent.
 */
#include "math/SpatialNode3D.h"

namespace game {

math::Transform SpatialNode3D::worldTransform() const {
    if (!m_parent) return m_transform;
    math::Transform world = m_parent->worldTransform();
    world.compose(m_transform);
    return world;
}

math::Vector3D SpatialNode3D::worldPosition() const {
    if (!m_parent) return m_transform.translation();
    return m_parent->worldTransform().toWorld(m_transform.translation());
}

void SpatialNode3D::setWorldPosition(const math::Vector3D& position) {
    if (!m_parent) {
        m_transform.setTranslation(position);
        return;
    }
    m_transform.setTranslation(m_parent->worldTransform().toLocal(position));
}

}  // namespace game
