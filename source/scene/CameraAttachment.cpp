/*
 * Finds the camera's named controller in the world. Before a draw it has the controller set the
 * camera and enables it; after the draw it disables it.
 */
#include "scene/CameraAttachment.h"

#include "scene/CameraController.h"
#include "scene/SceneKeys.h"
#include "scene/World.h"
#include "video/Camera.h"

namespace scene {

namespace {

// Null for no world or an empty name, so both functions below do nothing in those cases.
CameraController* controllerOf(const video::Camera& camera, const World* world) {
    if (!world || isEmptyName(camera.controller())) return nullptr;
    return world->findCameraController(camera.controller());
}

}  // namespace

void attachController(video::Camera& camera, World* world) {
    CameraController* controller = controllerOf(camera, world);
    if (!controller) return;
    // The camera is set before the controller is enabled.
    controller->applyToCamera(camera);
    controller->setEnabled(true);
}

void detachController(video::Camera& camera, World* world) {
    if (CameraController* controller = controllerOf(camera, world)) controller->setEnabled(false);
}

}  // namespace scene
