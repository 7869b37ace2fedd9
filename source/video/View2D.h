#pragma once
// video::View2D: the mapping between window pixels and the world coordinates of
// a 2D game board. The owner sets the two origins and the flip directly and the
// sizes through setSizes, which derives the scale factors both ways. With flipY
// set, world y grows as window y shrinks.

#include "math/Point.h"
#include "math/Vector2D.h"

namespace video {

class View2D {
public:
    // Stores both sizes and derives worldPerPixel and pixelsPerWorld component by
    // component. A component whose divisor is 0 gets the factor 0 (the mapping
    // collapses onto the origin instead of producing infinities).
    void setSizes(const math::Vector2D& worldSize, const math::Vector2D& screenSize);

    math::Vector2D screenToWorld(const math::Vector2D& point) const;
    math::Vector2D pixelToWorld(const math::Point& point) const;
    math::Vector2D worldToScreen(const math::Vector2D& point) const;

    float lengthToScreenX(float length) const { return length * m_pixelsPerWorld.x; }
    float lengthToScreenY(float length) const { return length * m_pixelsPerWorld.y; }
    float lengthToWorldX(float length) const { return length * m_worldPerPixel.x; }
    float lengthToWorldY(float length) const { return length * m_worldPerPixel.y; }
    float lengthToScreenX(int length) const { return lengthToScreenX(static_cast<float>(length)); }
    float lengthToScreenY(int length) const { return lengthToScreenY(static_cast<float>(length)); }
    float lengthToWorldX(int length) const { return lengthToWorldX(static_cast<float>(length)); }
    float lengthToWorldY(int length) const { return lengthToWorldY(static_cast<float>(length)); }

    // ---- fields (in this order) ------------------------------------------------------------
    int m_flipY = 1;
    math::Vector2D m_worldOrigin;    // the world point at the screen origin
    math::Vector2D m_worldSize;
    math::Vector2D m_screenOrigin;
    math::Vector2D m_screenSize;
    math::Vector2D m_worldPerPixel{1.0f, 1.0f};
    math::Vector2D m_pixelsPerWorld{1.0f, 1.0f};
};

}  // namespace video
