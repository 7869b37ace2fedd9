#pragma once
// game::Fish: one fish of a school (game::School), which holds every tuning
// value; the fish keeps only its motion and drawing state. States:
//   0 glide   moves along its heading, its speed times the school's drag
//   1 wander  eases to a speed, meanders by smooth noise around the school's
//             direction and is kept inside the school's box
//   2 follow  chases a target point, its speed limited, kept apart from the
//             other fish of the school
//   3 dart    speeds away sideways; nothing takes it back, and a darting fish
//             found off the screen when drawn becomes inactive
// An inactive fish is neither updated nor drawn.
//
// Drawn as the species skeleton turned to the fish's direction on the screen,
// mirrored when it swims to the left (the mirror turns over in a few frames),
// squashed and stretched by its wobble, under the canvas's view camera when it
// has one (flat on the screen) and otherwise under its camera; in the
// "shadow" pass a soft shadow lies at the school's shadow height below it.

#include <cstdint>

#include "math/Color.h"
#include "math/Spatial3D.h"
#include "math/Sphere.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "video/Renderable3D.h"

namespace video {
class Camera;
}

namespace game {

class School;

class Fish : public math::Spatial3D, public video::Renderable3D {
public:
    enum State : std::int32_t { STATE_GLIDE = 0, STATE_WANDER = 1, STATE_FOLLOW = 2, STATE_DART = 3 };

    explicit Fish(School* school);
    Fish(const Fish&) = delete;
    Fish& operator=(const Fish&) = delete;

    void setState(std::int32_t state);
    // Wander towards the school's direction d.
    void setWanderDirection(const math::Vector3D& d);
    void setFollowTarget(const math::Vector3D& target);
    void glide() { setState(STATE_GLIDE); }
    // Darts sideways (left or right at random) at the speed; nothing when darting already.
    void dart(float speed);

    void update(float dt);
    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return m_position; }

    // The sphere (position, 64 x fish scale) as the camera shows it misses the window.
    bool isOffScreen(video::Camera& camera) const;
    // After a drawing in view mode: whether the species skeleton has a node under the screen point.
    bool hitTest(const math::Vector2D& point) const;
    math::Sphere boundingSphere() const;

    const math::Vector3D& heading() const { return m_heading; }
    const math::Vector3D& offset() const { return m_offset; }
    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    bool active() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    const Color& color() const { return m_color; }
    void setColor(const Color& color) { m_color = color; }

    // The draw state of the last drawing.
    float angle() const { return m_angle; }
    float drawFlip() const { return m_drawFlip; }
    const math::Vector2D& drawScale() const { return m_drawScale; }
    const math::Vector2D& screenPosition() const { return m_screenPosition; }
    bool viewMode() const { return m_viewMode; }

private:
    void glideStep(float dt);
    void wanderStep(float dt);
    void followStep(float dt);
    void dartStep(float dt);
    void drawWobble();
    // The canvas's view camera (view mode) or its camera; null without either.
    video::Camera* drawingCamera(video::Canvas& canvas);
    void computeDrawState(video::Canvas& canvas, video::Camera& camera);
    void renderShadow(video::Canvas& canvas);

    School* m_school;
    std::int32_t m_state = -1;
    float m_stateTime = 0.0f;
    bool m_active = true;
    float m_glideTweakTimer = 0.0f;
    float m_directionChangeTimer = 0.0f;
    math::Vector3D m_schoolDirection{1.0f, 0.0f, 0.0f};
    math::Vector3D m_swimDirection{1.0f, 0.0f, 0.0f};
    math::Vector3D m_heading{1.0f, 0.0f, 0.0f};
    math::Vector3D m_meanderAxisX;
    math::Vector3D m_meanderAxisY;
    math::Vector3D m_meanderAxisZ;
    math::Vector3D m_meanderSpeed;
    math::Vector3D m_meanderPhase;
    math::Vector3D m_offset;
    math::Vector3D m_followTarget;
    math::Vector3D m_previousPosition;
    float m_speed = 0.0f;
    float m_accelerationTime = 0.0f;
    float m_targetSpeed = 0.0f;
    float m_meanderMagnitude = 0.0f;
    float m_wobbleAmplitude = 0.0f;
    float m_wobbleRate = 0.0f;
    float m_wobblePhase = 0.0f;
    math::Vector3D m_drawPosition;
    math::Vector2D m_screenPosition;
    math::Vector2D m_lastScreenDirection;
    float m_angle = 0.0f;
    math::Vector2D m_drawScale{1.0f, 1.0f};
    float m_drawFlip = 1.0f;
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    float m_drawTime = 0.0f;
    bool m_viewMode = false;
};

}  // namespace game
