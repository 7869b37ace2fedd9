#pragma once
// A camera's controller during a draw of a world. The camera names its
// controller (video::Camera::controller); the controller is one of the world's
// camera controllers (World::findCameraController). Whoever draws the world
// attaches the camera's controller before drawing and detaches it afterwards.
//
// The camera's own library sits below the scene, so these are functions of the
// scene rather than members of the camera.

class World;

namespace video {
class Camera;
}

namespace scene {

// When the camera names a controller that the world holds: the controller sets
// the camera's position and direction (applyToCamera) and becomes enabled.
// Nothing at all without a name, without a world, or for a name the world does
// not hold (the camera stays as it is).
void attachController(video::Camera& camera, World* world);
// The camera's controller becomes disabled; nothing when the world does not
// hold it.
void detachController(video::Camera& camera, World* world);

}  // namespace scene
