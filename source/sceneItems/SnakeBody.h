#pragma once
// game::SnakeBody: the soft body of a snake (game::Snake): a rope of 8 physics
// atoms pinned at the head end to where the posed head skeleton's node "body"
// is and at the tail end to a fixed point `length` behind the snake's
// position, drawn along a smooth curve through the atoms. As the head moves
// the body follows with some springiness.

#include "math/CatmullRomSpline3D.h"
#include "math/Structure3D.h"
#include "math/Vector3D.h"

namespace physics {
class Constraint3DPin;
}

namespace game {

class Snake;

class SnakeBody {
public:
    static constexpr unsigned ATOM_COUNT = 8;

    SnakeBody(Snake* snake, float length, float headWidth, float tailWidth, float scale, float textureLength);
    SnakeBody(const SnakeBody&) = delete;
    SnakeBody& operator=(const SnakeBody&) = delete;

    // The snake's position plus the posed head's node "body" (the position
    // alone without that node).
    math::Vector3D headAnchor() const;
    // The snake's position less (length, 0, 0); the length is not scaled.
    math::Vector3D tailAnchor() const;
    // The atoms at rest in a straight line from the head anchor to the tail anchor.
    void resetBody();
    void update(float dt);

    const math::CatmullRomSpline3D& curve() const { return m_curve; }
    physics::Structure3D& structure() { return m_structure; }
    float length() const { return m_length; }
    float headWidth() const { return m_headWidth; }
    float tailWidth() const { return m_tailWidth; }
    float scale() const { return m_scale; }
    float textureLength() const { return m_textureLength; }

private:
    void updateCurve();

    Snake* m_snake;
    physics::Structure3D m_structure;
    physics::Constraint3DPin* m_headPin = nullptr;
    physics::Constraint3DPin* m_tailPin = nullptr;
    math::CatmullRomSpline3D m_curve;
    float m_length;
    float m_headWidth;
    float m_tailWidth;
    float m_scale;
    float m_textureLength;
};

}  // namespace game
