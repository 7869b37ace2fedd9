#pragma once
// video::HeliCameraController ("heliCameraController"): a camera that makes
// scripted flights and circles a point on the ground.
//
// Mode 0 (flight): flyTo starts a flight from the controller's world position
// over a displacement in a time; each update puts the controller at
// start + travel x ease(modeTime / travelTime) (ease(x) = 0.5 - 0.5 cos(pi x);
// the whole travel once the time is over), turned into the parent's frame.
//
// Mode 1 (orbit): orbitAt picks the ground point under a segment; each update
// then shortens the arm (camera to target) towards 30 units at a closing speed
// that grows by 4 per second up to 100 x step per frame, turns arm and approach
// by a turning speed that grows by 1.2 per second up to 15 x step degrees per
// frame (about x when the target lies below, always about y, the sign by the
// side of the flight's end the target is on), eases the approach offset away
// over its time, keeps 20 units above the ground and looks at the target.
//
// Speeds are per frame and reset only when the mode changes (setMode).

#include <cstdint>

#include "math/Segment.h"
#include "math/Vector3D.h"
#include "scene/CameraController.h"

namespace video {

class HeliCameraController : public CameraController {
public:
    enum Mode : std::int32_t { FLIGHT = 0, ORBIT = 1 };

    static constexpr float MINIMUM_ARM = 30.0f;
    static constexpr float GROUND_CLEARANCE = 20.0f;

    explicit HeliCameraController(World* world);

    // "heliCameraController".
    Symbol className() const override;
    // The object's update of the children, then modeTime += step and the mode's
    // movement.
    void update(float step) override;
    // Position = the world transform's translation; up = (0, 1, 0); forward =
    // its rotation applied to (0, 0, -1).
    void applyToCamera(video::Camera& camera) override;

    // Mode 0 from the current world position; modeTime 0; the speeds stay.
    void flyTo(const math::Vector3D& travel, float seconds);
    // Mode 1 around the highest ground hit of the segment (the origin when it
    // hits nothing), starting from the current position and view direction.
    void orbitAt(const math::Segment& segment);
    // A different mode resets modeTime and both speeds; the current mode
    // changes nothing.
    void setMode(std::int32_t mode);

    // 0.5 - 0.5 cos(pi x).
    static float ease(float x);

    const math::Vector3D& start() const { return m_start; }
    const math::Vector3D& travel() const { return m_travel; }
    float travelTime() const { return m_travelTime; }
    const math::Vector3D& target() const { return m_target; }
    const math::Vector3D& arm() const { return m_arm; }
    const math::Vector3D& approach() const { return m_approach; }
    float approachTime() const { return m_approachTime; }
    float turnSpeed() const { return m_turnSpeed; }
    float closeSpeed() const { return m_closeSpeed; }
    std::int32_t mode() const { return m_mode; }
    float modeTime() const { return m_modeTime; }

private:
    void updateFlight();
    void updateOrbit(float step);

    math::Vector3D m_start;
    math::Vector3D m_travel;
    float m_travelTime = 0.0f;
    math::Vector3D m_target;
    math::Vector3D m_arm;
    math::Vector3D m_approach;
    float m_approachTime = 0.0f;
    float m_turnSpeed = 0.0f;
    float m_closeSpeed = 0.0f;
    std::int32_t m_mode = FLIGHT;
    float m_modeTime = 0.0f;
};

}  // namespace video
