/*
 * Moves the controller by key state in each update, turns it from right-button mouse motion in
 * handleEvent, and copies the result into the camera in applyToCamera. The turning angles live in
 * one function-local static pair, so every instance reads and adds to the same totals.
 */
#include "scene/FreeCameraController.h"

#include "framework/Input.h"
#include "framework/InputEvent.h"
#include "math/Quaternion.h"
#include "scene/MouseGrab.h"
#include "video/Camera.h"

namespace {

struct Angles {
    float horizontal = 0.0f;
    float vertical = 0.0f;
};

Angles& sharedAngles() {
    static Angles angles;
    return angles;
}

}  // namespace

FreeCameraController::FreeCameraController(World* world)
    : CameraController(world) {}

Symbol FreeCameraController::className() const {
    static const Symbol NAME(u"freeCameraController");
    return NAME;
}

float FreeCameraController::horizontalAngle() { return sharedAngles().horizontal; }

float FreeCameraController::verticalAngle() { return sharedAngles().vertical; }

void FreeCameraController::setAngles(float horizontal, float vertical) {
    sharedAngles().horizontal = horizontal;
    sharedAngles().vertical = vertical;
}

void FreeCameraController::update(float step) {
    math::Transform& local = transform();
    math::Vector3D forward = local.forward();
    math::Vector3D up = local.up();
    // Side is computed before any scaling. Normalizing and then scaling by STEP gives each vector
    // length 3; for example, a forward of (0, 0, -2) becomes (0, 0, -3).
    math::Vector3D side = forward.cross(up);
    for (math::Vector3D* direction : {&forward, &up, &side}) {
        direction->normalize();
        *direction *= STEP;
    }

    const framework::Input* input = framework::Input::instance();
    math::Vector3D position = local.translation();
    // Because of the else-if, when both keys of a pair are held only the first counts; for
    // example, forward wins over backward.
    if (input->isKeyDown(m_keys.forward))
        position += forward;
    else if (input->isKeyDown(m_keys.backward))
        position -= forward;
    if (input->isKeyDown(m_keys.left))
        position -= side;
    else if (input->isKeyDown(m_keys.right))
        position += side;
    if (input->isKeyDown(m_keys.up))
        position += up;
    else if (input->isKeyDown(m_keys.down))
        position -= up;
    // Written back before the base update, so the children are updated after the move.
    local.setTranslation(position);

    game::Object3D::update(step);
}

void FreeCameraController::applyToCamera(video::Camera& camera) {
    camera.setPosition(transform().translation());
    camera.setUp(math::Vector3D(0.0f, 1.0f, 0.0f));
    camera.setForward(transform().forward());
}

bool FreeCameraController::handleEvent(const framework::Event& event, video::Camera&) {
    switch (event.kind()) {
        case framework::Event::MOUSE_BUTTON_DOWN:
        case framework::Event::MOUSE_BUTTON_UP:
            scene::followRightButtonGrab(event);
            break;
        case framework::Event::MOUSE_MOTION:
            if (event.hasButtons(framework::MOUSE_BUTTON_RIGHT)) {
                Angles& angles = sharedAngles();
                const math::Vector2D delta = event.delta();
                // A move of 50 pixels to the right lowers h by 6 degrees. From v = 80, a delta.y
                // of -60 adds 7.2, giving 87.2, which is clamped to 85.
                angles.horizontal += -delta.x * DEGREES_PER_PIXEL;
                angles.vertical += -delta.y * DEGREES_PER_PIXEL;
                if (angles.vertical > VERTICAL_LIMIT) angles.vertical = VERTICAL_LIMIT;
                if (angles.vertical < -VERTICAL_LIMIT) angles.vertical = -VERTICAL_LIMIT;
                // Sideways about the vertical axis, then up and down about x.
                math::Quaternion turn;
                turn.setAxisAngle(math::Vector3D(0.0f, -1.0f, 0.0f), angles.horizontal);
                math::Quaternion pitch;
                pitch.setAxisAngle(math::Vector3D(-1.0f, 0.0f, 0.0f), angles.vertical);
                // The rotation is rebuilt from the accumulated totals each time rather than
                // multiplied onto the previous one, so earlier events leave nothing but the two
                // angles.
                transform().setAxisAngleOf(turn * pitch);
            }
            break;
        default:
            break;
    }
    // Returning false leaves the event for any other handler.
    return false;
}
