/*
 * Converts points and lengths between window pixels and world units with factors derived once in
 * setSizes. Point conversions subtract one origin, scale, and add the other; with the flip set,
 * the y difference is mirrored about the screen origin.
 */
#include "video/View2D.h"

namespace video {

namespace {

// A zero divisor gives 0 rather than an infinity or NaN.
float ratio(float numerator, float denominator) { return denominator != 0.0f ? numerator / denominator : 0.0f; }

}  // namespace

void View2D::setSizes(const math::Vector2D& worldSize, const math::Vector2D& screenSize) {
    m_worldSize = worldSize;
    m_screenSize = screenSize;
    m_worldPerPixel.set(ratio(worldSize.x, screenSize.x), ratio(worldSize.y, screenSize.y));
    m_pixelsPerWorld.set(ratio(screenSize.x, worldSize.x), ratio(screenSize.y, worldSize.y));
}

math::Vector2D View2D::screenToWorld(const math::Vector2D& point) const {
    // With the flip set, a screen origin y of 600, a point y of 500, 0.5 world units per pixel and
    // a world origin y of 0 give world y 50.
    const float dy = m_flipY ? m_screenOrigin.y - point.y : point.y - m_screenOrigin.y;
    return math::Vector2D((point.x - m_screenOrigin.x) * m_worldPerPixel.x + m_worldOrigin.x,
                          dy * m_worldPerPixel.y + m_worldOrigin.y);
}

math::Vector2D View2D::pixelToWorld(const math::Point& point) const {
    return screenToWorld(math::Vector2D(static_cast<float>(point.x), static_cast<float>(point.y)));
}

math::Vector2D View2D::worldToScreen(const math::Vector2D& point) const {
    const float dy = (point.y - m_worldOrigin.y) * m_pixelsPerWorld.y;
    // Inverse of screenToWorld; any nonzero m_flipY counts as flipped.
    return math::Vector2D(m_screenOrigin.x + (point.x - m_worldOrigin.x) * m_pixelsPerWorld.x,
                          m_flipY ? m_screenOrigin.y - dy : m_screenOrigin.y + dy);
}

}  // namespace video
