#pragma once
// math::Spatial2D: the base of everything with a place in the plane (widgets,
// 2D characters, meters, the pieces of the 2D minigames). Subclasses override
// the setters where a move must also move something attached; the base
// versions only store the position.

#include "math/Vector2D.h"

namespace math {

class Spatial2D {
public:
    virtual ~Spatial2D() = default;

    virtual Vector2D position() const { return m_position; }
    virtual void setPosition(float x, float y) { m_position.set(x, y); }
    virtual void setPosition(const Vector2D& position) { m_position = position; }

protected:
    Vector2D m_position;
};

}  // namespace math
