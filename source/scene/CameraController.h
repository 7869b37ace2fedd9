#pragma once
// CameraController: a scene object that moves a camera. It lives in a world's
// scene tree and registers itself by name in the world's table of camera
// controllers; a camera names its controller, and whoever draws the world
// attaches it for the draw (scene::attachController, scene/CameraAttachment.h),
// which has the controller copy its position and view direction into the
// camera. The same drawer offers input events to the controller.
//
// setName and disconnect keep the world's camera-controller table in step with
// the name, as the base does for the object table. Nothing of a controller's
// own fields is written.

#include "scene/Object3D.h"

namespace framework {
class Event;
}
namespace video {
class Camera;
}

class CameraController : public game::Object3D {
public:
    explicit CameraController(World* world);

    // Removes the name from the world's camera-controller table, then the
    // object's disconnect.
    void disconnect() override;
    // Moves the controller's entry in the world's camera-controller table along
    // with the object table's.
    void setName(Symbol name) override;

    // ---- the controller's own operations, after the object's ------------------------------------
    // Sets the camera's position, up and forward vectors from the controller.
    virtual void applyToCamera(video::Camera& camera) = 0;
    // True when the event was consumed; the base consumes nothing.
    virtual bool handleEvent(const framework::Event& event, video::Camera& camera);
};
