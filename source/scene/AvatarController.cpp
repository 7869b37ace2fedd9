/*
 * Moves and turns an actor from input. update polls the keys each frame and shifts the actor's
 * translation. handleEvent follows the right-button grab and turns the actor on mouse motion; it
 * receives events only after attach has registered the controller with the scene graph. attach and
 * detach keep m_graph as the one graph it is registered with. The yaw is a single static shared by
 * all instances.
 */
#include "scene/AvatarController.h"

#include "framework/Input.h"
#include "framework/InputEvent.h"
#include "math/Quaternion.h"
#include "math/Transform.h"
#include "math/Vector3D.h"
#include "scene/Actor.h"
#include "scene/Graph.h"
#include "scene/MouseGrab.h"
#include "scene/World.h"

namespace {

// Kept in a function-local static, so yaw() and setYaw() and every instance read and write the
// same value.
float& sharedYaw() {
    static float yaw = 0.0f;
    return yaw;
}

}  // namespace

AvatarController::AvatarController(Actor* actor)
    : ActorController(actor) {}

AvatarController::~AvatarController() = default;

float AvatarController::yaw() { return sharedYaw(); }

void AvatarController::setYaw(float degrees) { sharedYaw() = degrees; }

void AvatarController::attach() {
    World* world = actor() ? actor()->world() : nullptr;
    scene::Graph* graph = world ? world->graph() : nullptr;
    // Without a graph, or when already registered with this one, there is nothing to do; this
    // keeps a second registration from happening.
    if (!graph || graph == m_graph) return;
    // Leaves any earlier graph first, so the controller is never registered with two graphs at
    // once.
    detach();
    graph->addEventHandler(this);
    m_graph = graph;
}

void AvatarController::detach() {
    if (!m_graph) return;
    m_graph->removeEventHandler(this);
    m_graph = nullptr;
}

void AvatarController::update() {
    Actor* moved = actor();
    if (!moved) return;
    math::Transform& transform = moved->transform();
    math::Vector3D forward = transform.forward();
    math::Vector3D up = transform.up();
    // The vectors are normalised so each key moves exactly STEP. The cross product makes right
    // perpendicular to both forward and up.
    forward.normalize();
    up.normalize();
    math::Vector3D right = forward.cross(up);
    right.normalize();

    const framework::Input* input = framework::Input::instance();
    math::Vector3D move;
    if (input->isKeyDown(m_keys.forward)) move += forward;
    if (input->isKeyDown(m_keys.backward)) move -= forward;
    if (input->isKeyDown(m_keys.left)) move -= right;
    if (input->isKeyDown(m_keys.right)) move += right;
    if (input->isKeyDown(m_keys.up)) move += up;
    if (input->isKeyDown(m_keys.down)) move -= up;
    // Example: forward and right held. right is a unit vector perpendicular to forward, so move
    // has length √2, and after scaling by 5 it is about 7.07 units.
    move *= STEP;
    transform.setTranslation(transform.translation() + move);
}

bool AvatarController::handleEvent(const framework::Event& event) {
    switch (event.kind()) {
        case framework::Event::MOUSE_BUTTON_DOWN:
        case framework::Event::MOUSE_BUTTON_UP:
            scene::followRightButtonGrab(event);
            break;
        case framework::Event::MOUSE_MOTION:
            if (event.hasButtons(framework::MOUSE_BUTTON_RIGHT) && actor()) {
                // Example: moving 10 pixels to the right lowers the yaw by 1.2 degrees.
                sharedYaw() -= DEGREES_PER_PIXEL * event.delta().x;
                // The yaw turns about the vertical axis (y is up).
                math::Quaternion rotation;
                rotation.setAxisAngle(math::Vector3D(0.0f, -1.0f, 0.0f), sharedYaw());
                // The rotation is replaced by the yaw turn rather than combined with it, so the
                // actor keeps no other rotation.
                actor()->transform().setAxisAngleOf(rotation);
            }
            break;
        default:
            break;
    }
    return false;
}
