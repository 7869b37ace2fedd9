#pragma once
// game::SpatialNode3D: a node of a transform hierarchy, placed by a
// math::Transform relative to an optional parent node. The parent is not owned
// and must outlive the node; it does not know its children. Nothing is cached:
// the world transform is composed up the whole chain on every call.

#include "math/Transform.h"
#include "math/Vector3D.h"

namespace game {

class SpatialNode3D {
public:
    virtual ~SpatialNode3D() = default;

    // Null for none.
    void setParent(SpatialNode3D* parent) { m_parent = parent; }
    SpatialNode3D* parent() const { return m_parent; }

    math::Transform& transform() { return m_transform; }
    const math::Transform& transform() const { return m_transform; }

    // The position relative to the parent (the transform's translation).
    math::Vector3D position() const { return m_transform.translation(); }
    void setPosition(const math::Vector3D& position) { m_transform.setTranslation(position); }

    // The node's transform composed onto its parent's world transform.
    math::Transform worldTransform() const;
    math::Vector3D worldPosition() const;
    // Sets the local position that puts the node at `position` in the world.
    void setWorldPosition(const math::Vector3D& position);

private:
    SpatialNode3D* m_parent = nullptr;
    math::Transform m_transform;
};

}  // namespace game
