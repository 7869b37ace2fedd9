/*
 * Keeps the world's camera-controller table keyed by the controller's current name: setName moves
 * the entry and disconnect removes it.
 */
#include "scene/CameraController.h"

#include "scene/SceneKeys.h"
#include "scene/World.h"

CameraController::CameraController(World* world) : game::Object3D(world) {}

void CameraController::disconnect() {
    if (world() && !scene::isEmptyName(name())) world()->cameraControllers().remove(name());
    game::Object3D::disconnect();
}

void CameraController::setName(Symbol name) {
    // The old name leaves the table before the base renames, and the new one enters afterwards; an
    // empty name never enters.
    if (world() && !scene::isEmptyName(this->name())) world()->cameraControllers().remove(this->name());
    game::Object3D::setName(name);
    if (world() && !scene::isEmptyName(name)) world()->cameraControllers().insert(name, this);
}

bool CameraController::handleEvent(const framework::Event&, video::Camera&) { return false; }
