/*
 * Places a camera above and behind a scene object found by name. read only fills in the target's
 * name; each applyToCamera call looks the object up again and recomputes the camera from the
 * object's current transform.
 */
#include "scene/TrackingCameraController.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "scene/Graph.h"
#include "scene/SceneKeys.h"
#include "scene/World.h"
#include "video/Camera.h"

TrackingCameraController::TrackingCameraController(World* world) : CameraController(world) {}

Symbol TrackingCameraController::className() const {
    static const Symbol NAME(u"trackingCameraController");
    return NAME;
}

void TrackingCameraController::read(Database* database, const bang::Dictionary& dictionary) {
    // The base keys are read first; a missing "target" keeps the current target.
    static const Symbol TARGET(u"target");
    CameraController::read(database, dictionary);
    bang::lookup(dictionary, TARGET, bang::TYPE_SYMBOL, m_target, u"TrackingCameraController::read");
}

void TrackingCameraController::applyToCamera(video::Camera& camera) {
    if (scene::isEmptyName(m_target)) return;
    // A null world, or a world without a graph, also leaves the camera unchanged.
    scene::Graph* graph = world() ? world()->graph() : nullptr;
    const game::Object3D* followed = graph ? graph->findByName(m_target) : nullptr;
    // A target that is not (or no longer) in the scene leaves the camera as it is.
    if (!followed) return;
    const math::Transform& placement = followed->transform();
    const math::Vector3D t = placement.translation();
    // Worked example: a target at (10, 0, 0) with follow-rotation off puts the eye at (10, 50,
    // 100). The forward vector is then (0, -50, -100), which normalises to about (0, -0.447,
    // -0.894).
    camera.setUp(math::Vector3D(0.0f, 1.0f, 0.0f));
    const math::Vector3D offset(0.0f, 50.0f, 100.0f);
    const math::Vector3D eye = t + (m_followRotation ? placement.rotateDirection(offset) : offset);
    camera.setPosition(eye);
    math::Vector3D forward = t - eye;
    forward.normalize();
    camera.setForward(forward);
}
