#pragma once
// TrackingCameraController ("trackingCameraController"): a camera that follows
// a named object of the scene at a fixed offset.
//
// Key "target" (symbol): the name of the object to follow, found in the scene
// graph by name. With T its translation, the eye is T + (0, 50, 100), or with
// the follow-rotation flag (set at construction) T + the target's rotation
// applied to (0, 50, 100); the camera looks from the eye at T with up
// (0, 1, 0). Without a target name, or when no object bears it, the camera is
// left as it is.

#include "scene/CameraController.h"

class TrackingCameraController : public CameraController {
public:
    explicit TrackingCameraController(World* world);

    // "trackingCameraController".
    Symbol className() const override;
    // The object reading, then "target".
    void read(Database* database, const bang::Dictionary& dictionary) override;
    void applyToCamera(video::Camera& camera) override;

    Symbol target() const { return m_target; }
    void setTarget(Symbol target) { m_target = target; }
    bool followsRotation() const { return m_followRotation; }
    void setFollowRotation(bool follow) { m_followRotation = follow; }

private:
    Symbol m_target;
    bool m_followRotation = true;
};
