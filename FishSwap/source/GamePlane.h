#pragma once
// The fish swap's game plane: z = 0, which both levels' mice point onto.

#include <cmath>

#include "error/ErrorReport.h"
#include "math/Plane.h"
#include "math/Segment.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "video/Camera.h"

namespace fishSwap {

// Where the camera's ray through the screen point meets the plane z = 0,
// between its near and far ends; false (out unchanged) when it does not.
inline bool pointOnGamePlane(video::Camera& camera, const math::Vector2D& screenPoint, math::Vector3D& out) {
    math::Vector3D start, end;
    camera.screenToSegment(screenPoint, start, end);
    const math::Plane gamePlane(math::Vector3D(0.0f, 0.0f, 0.0f), math::Vector3D(0.0f, 0.0f, 1.0f));
    math::Vector3D hit;
    float t = 0.0f;
    if (!gamePlane.intersectSegment(math::Segment(start, end), hit, t) || t < 0.0f || t > 1.0f ||
        !std::isfinite(hit.x) || !std::isfinite(hit.y))
        return false;
    out = hit;
    return true;
}

// The mouse's point on the game plane: `point` becomes where the ray through
// the screen point meets it; a ray that misses is reported (once until a ray
// meets the plane again: the mouse moves often) and the point stays.
inline void followMouseOnGamePlane(video::Camera& camera, const math::Vector2D& screenPoint, math::Vector3D& point,
                                   bool& missReported, const char16_t* file, int line, const char* function) {
    if (pointOnGamePlane(camera, screenPoint, point)) {
        missReported = false;
        return;
    }
    if (missReported) return;
    missReported = true;
    error::warning(file, line, function,
                   u"mouseLine.intersectsPlane( gamePlane, m_worldMouse, mouseNormal, distanceToPlane )", false);
}

}  // namespace fishSwap
