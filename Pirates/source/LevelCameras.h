#pragma once
// What moves the level's build and dive cameras.
//
// pirates::BuildCamera looks straight up at the raft from below the water,
// +z at the top of the screen, from far enough down that the build view's
// extents fit its fields of view (at least 100 units). Within a build phase it
// never comes down: when it must see more it eases up over one second.
//
// pirates::DiveCamera carries the battle view down under the water: from a
// start to an end point and from a start to an end pitch (about (-1, 0, 0)),
// both eased over 1 / 0.3 seconds.

#include "math/Transform.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"

namespace video {
class Camera;
}

namespace pirates {

class BuildCamera {
public:
    static constexpr float LEAST_HEIGHT = 100.0f;

    // The distance below the water at which half-extents fit the fields of
    // view (degrees): the larger of e.x / tan(fovX / 2) and e.z / tan(fovY /
    // 2) (each 0 where the tangent is 0), and at least LEAST_HEIGHT.
    static float requiredHeight(const math::Vector3D& extents, const math::Vector2D& fieldOfView);

    // At the required height at once.
    void reset(float required);
    // A larger required height than the target starts a climb from where the
    // camera is; the climb eases on.
    void update(float step, float required);
    // The camera takes the rotation and the position.
    void applyTo(video::Camera& camera) const;

    float height() const { return m_height; }
    float targetHeight() const { return m_targetHeight; }
    const math::Transform& transform() const { return m_transform; }

private:
    void updateTransform();

    math::Transform m_transform;
    float m_height = 0.0f;
    float m_startHeight = 0.0f;
    float m_targetHeight = 0.0f;
    float m_blend = 0.0f;
};

class DiveCamera {
public:
    // Each blend grows by this much a second.
    static constexpr float RATE = 0.3f;

    void start(const math::Vector3D& from, const math::Vector3D& to, float startPitch, float endPitch);
    void update(float step);
    void applyTo(video::Camera& camera) const;

    const math::Vector3D& position() const { return m_position; }
    float pitch() const { return m_pitch; }
    const math::Transform& transform() const { return m_transform; }

private:
    void updateTransform();

    math::Transform m_transform;
    float m_pitch = 0.0f;
    float m_startPitch = 0.0f;
    float m_endPitch = 0.0f;
    float m_pitchBlend = 0.0f;
    math::Vector3D m_position;
    math::Vector3D m_from;
    math::Vector3D m_to;
    float m_moveBlend = 0.0f;
};

}  // namespace pirates
