#pragma once
// FreeCameraController ("freeCameraController"): a camera flown with the
// keyboard and the right mouse button.
//
// Each update (before the children's) moves the controller 3 units along its
// own forward (F), side (S = F x U) and up (U) directions: forward "w", else
// backward "s"; left "a", else right "d"; up "q", else down "Left Ctrl". The
// distance does not depend on the step.
//
// Dragging with the right button held turns two angles, one pair shared by
// every free controller of the process: h by -0.12 degrees per pixel of
// horizontal movement (unbounded) and v by -0.12 per pixel of vertical movement,
// clamped to [-85, 85]. The rotation becomes Q((0, -1, 0), h) x Q((-1, 0, 0), v):
// h turns about the vertical axis, v tips the view up and down. Pressing the right button grabs
// the mouse, releasing it lets go and centres the cursor (scene/MouseGrab.h).
// Events are never consumed.

#include <cstdint>

#include "scene/CameraController.h"
#include "scene/MovementKeys.h"

class FreeCameraController : public CameraController {
public:
    static constexpr float STEP = 3.0f;
    static constexpr float DEGREES_PER_PIXEL = 0.12f;
    static constexpr float VERTICAL_LIMIT = 85.0f;

    explicit FreeCameraController(World* world);

    // "freeCameraController".
    Symbol className() const override;
    // The movement, then the object's update of the children.
    void update(float step) override;
    // Position = the translation; up = (0, 1, 0); forward = the rotation applied
    // to (0, 0, -1).
    void applyToCamera(video::Camera& camera) override;
    // The mouse grab and turning; always false.
    bool handleEvent(const framework::Event& event, video::Camera& camera) override;

    // The process-wide angles in degrees.
    static float horizontalAngle();
    static float verticalAngle();
    static void setAngles(float horizontal, float vertical);

    // The keys it moves with.
    const scene::MovementKeys& keys() const { return m_keys; }

private:
    scene::MovementKeys m_keys;
};
