#pragma once
// math::Spatial3D: the base of everything with a place in space (particles,
// fish, sparks, the pieces of several minigames). Subclasses override the
// setters where a move must also move something attached; the base versions
// only store the position.

#include "math/Vector3D.h"

namespace math {

class Spatial3D {
public:
    virtual ~Spatial3D() = default;

    virtual Vector3D position() const { return m_position; }
    virtual void setPosition(float x, float y, float z) { m_position.set(x, y, z); }
    virtual void setPosition(const Vector3D& position) { m_position = position; }

protected:
    Vector3D m_position;
};

}  // namespace math
