/*
 * Moves the camera controller every frame in one of two modes and copies its placement into a
 * camera on request. flyTo and orbitAt fill the shared state (start, travel, target, arm, approach
 * and their times). update reads that state and measures progress by modeTime, which update
 * advances and a mode change resets. Orbiting uses the scene graph's ground queries twice: orbitAt
 * uses them to find the target under a segment, and each orbit frame uses them to keep clear of
 * the ground.
 */
#include "scene/HeliCameraController.h"

#include <algorithm>
#include <cmath>

#include "math/Numeric.h"
#include "math/Plane.h"
#include "math/Quaternion.h"
#include "math/Transform.h"
#include "scene/Graph.h"
#include "scene/World.h"
#include "video/Camera.h"

namespace video {

namespace {

// The axis and then the angle are set on an identity transform.
math::Transform rotationAbout(const math::Vector3D& axis, float degrees) {
    math::Transform turn;
    turn.setAxis(axis);
    turn.setAngle(degrees);
    return turn;
}

}  // namespace

HeliCameraController::HeliCameraController(World* world) : CameraController(world) {}

Symbol HeliCameraController::className() const {
    static const Symbol NAME(u"heliCameraController");
    return NAME;
}

float HeliCameraController::ease(float x) {
    // For example: ease(0) = 0, ease(0.25) ≈ 0.146, ease(0.5) = 0.5 and ease(1) = 1, so the motion
    // starts and ends slowly.
    return 0.5f - 0.5f * static_cast<float>(std::cos(math::PI * static_cast<double>(x)));
}

void HeliCameraController::update(float step) {
    game::Object3D::update(step);
    m_modeTime += step;
    if (m_mode == FLIGHT)
        updateFlight();
    else if (m_mode == ORBIT)
        updateOrbit(step);
}

void HeliCameraController::updateFlight() {
    float f = 1.0f;
    // When the time is up, or when travelTime is zero, f stays 1, so the division never runs in
    // those cases.
    if (m_travelTime > m_modeTime) f = ease(m_modeTime / m_travelTime);
    // The target point is in world space, while transform() is relative to the parent, so the
    // point is converted first.
    transform().setTranslation(parentTransform().toLocal(m_start + scaled(m_travel, f)));
}

void HeliCameraController::updateOrbit(float step) {
    const math::Vector3D w = worldTransform().translation();

    // Shorten the arm towards its minimum.
    const float c = m_arm.length();
    // An arm already at 30 or less is left as it is. Because c is above 30 here, the division is
    // always by a positive length.
    if (c > MINIMUM_ARM) {
        m_arm /= c;
        m_closeSpeed += 4.0f * step;
        m_closeSpeed = std::min(m_closeSpeed, 100.0f * step);
        // For example, with step 0.02 the closing speed is 0.08 on the first frame and grows to
        // its cap of 2 units per frame, and the arm never drops below 30.
        m_arm *= std::max(c - m_closeSpeed, MINIMUM_ARM);
    }

    // Turn arm and approach.
    m_turnSpeed += 1.2f * step;
    m_turnSpeed = std::min(m_turnSpeed, 15.0f * step);
    math::Transform turn;
    // The turn stays the identity unless the target is below the controller.
    if (m_target.y < w.y) turn = rotationAbout(math::Vector3D(1.0f, 0.0f, 0.0f), m_turnSpeed);
    // The sign of the y turn depends on which side of the flight's end x (start plus travel) the
    // target lies.
    const float e = m_target.x < m_start.x + m_travel.x ? -m_turnSpeed : m_turnSpeed;
    turn.compose(rotationAbout(math::Vector3D(0.0f, 1.0f, 0.0f), e));
    m_arm = turn.toWorld(m_arm);
    m_approach = turn.toWorld(m_approach);

    // Where the camera goes: on the arm, less what is left of the approach.
    math::Vector3D q = m_target - m_arm;
    math::Vector3D left;
    if (m_approachTime > m_modeTime) {
        // The part of the approach still left shrinks from the whole approach at modeTime 0 to
        // nothing at approachTime.
        left = scaled(m_approach, 1.0f - ease(m_modeTime / m_approachTime));
        q -= left;
    }

    // Keep clear of the ground.
    float ground = 0.0f;
    scene::Graph* graph = world() ? world()->graph() : nullptr;
    // Only a position lower than ground + 20 is raised; a higher one is kept.
    if (graph && graph->groundHeight(q, ground) && ground + GROUND_CLEARANCE > q.y) q.y = ground + GROUND_CLEARANCE;

    // The camera aims at the target offset by the same remaining approach, so the aim point drifts
    // onto the target as the approach fades out.
    math::Vector3D look = (m_target - left) - q;
    look.normalize();
    math::Vector3D axis;
    float angle = 0.0f;
    // The look direction is negated and world up is passed as the up vector.
    math::lookAtAxisAngle(scaled(look, -1.0f), math::Vector3D(0.0f, 1.0f, 0.0f), axis, angle);
    transform().setTranslation(q);
    transform().setAxis(axis);
    transform().setAngle(angle);
}

void HeliCameraController::applyToCamera(video::Camera& camera) {
    const math::Transform placement = worldTransform();
    camera.setPosition(placement.translation());
    camera.setUp(math::Vector3D(0.0f, 1.0f, 0.0f));
    camera.setForward(placement.forward());
}

void HeliCameraController::flyTo(const math::Vector3D& travel, float seconds) {
    // The mode is set directly rather than through setMode, so the turning and closing speeds
    // carry over.
    m_mode = FLIGHT;
    m_modeTime = 0.0f;
    m_start = worldTransform().translation();
    m_travel = travel;
    m_travelTime = seconds;
}

void HeliCameraController::orbitAt(const math::Segment& segment) {
    m_target = math::Vector3D();
    // When the segment hits nothing, intersectGround leaves the target at the origin set just
    // above.
    if (scene::Graph* graph = world() ? world()->graph() : nullptr) graph->intersectGround(segment, m_target);

    const math::Transform placement = worldTransform();
    const math::Vector3D facing = placement.forward();
    const math::Plane view(placement.translation(), facing);
    math::Vector3D onView = m_target;
    math::Vector3D direction;
    float t = 0.0f;
    // The target is projected along the view direction onto the plane through the camera. onView
    // starts out as the target, so it stays there if no intersection is found.
    math::Segment(m_target, m_target - facing).intersectPlane(view, onView, direction, t);

    m_approach = onView - placement.translation();
    // For example, an approach of 150 units takes 1.5 s; 50 units is clamped to 1 s and 400 units
    // to 2 s.
    m_approachTime = std::clamp(m_approach.length() / 100.0f, 1.0f, 2.0f);
    // The arm points along the view direction, with the distance between the target and its
    // projection as its length.
    m_arm = scaled(facing, (onView - m_target).length());
    setMode(ORBIT);
}

void HeliCameraController::setMode(std::int32_t mode) {
    // A repeated mode returns early here, which keeps modeTime and both speeds running.
    if (mode == m_mode) return;
    m_mode = mode;
    m_modeTime = 0.0f;
    m_turnSpeed = 0.0f;
    m_closeSpeed = 0.0f;
}

}  // namespace video
