/*
 * Grabs the mouse while the right button is held and recentres the cursor when the button is
 * released.
 */
#include "scene/MouseGrab.h"

#include "framework/Input.h"
#include "framework/InputEvent.h"
#include "math/Numeric.h"
#include "math/Point.h"
#include "video/Window.h"

namespace scene {

void followRightButtonGrab(const framework::Event& event) {
    if (event.button() != framework::MOUSE_BUTTON_RIGHT) return;
    framework::Input* input = framework::Input::instance();
    if (event.kind() == framework::Event::MOUSE_BUTTON_DOWN) {
        input->grabMouse(true);
    } else if (event.kind() == framework::Event::MOUSE_BUTTON_UP && input->isMouseGrabbed()) {
        const video::Window* window = video::Window::instance();
        input->grabMouse(false);
        if (window) {
            math::Vector2D centre = window->size();
            centre *= 0.5f;
            // For example, an 801 × 601 window gives a centre of (400.5, 300.5), truncated to
            // (400, 300).
            input->setMousePosition(math::Point(math::truncateToInt(centre.x), math::truncateToInt(centre.y)));
        }
    }
}

}  // namespace scene
