#pragma once
// AvatarController: walks its actor with the keyboard and turns it with the
// mouse while the right button is held. It receives the world's input events
// through the scene graph, with which it registers in attach.
//
// Keys (framework key codes): forward "w", backward "s", left "a", right "d",
// up "q", down "Left Ctrl". Each frame every pressed key moves the actor 5 units
// along its own forward, right (forward x up) or up direction; opposite keys
// cancel. The step does not depend on the frame's time.
//
// Mouse: pressing the right button grabs the mouse; releasing it while grabbed
// lets go and puts the cursor at the window's centre. Moving the mouse with the
// right button held turns the yaw by -0.12 degrees per pixel to the right, and
// the actor's rotation becomes the turn by the yaw about (0, -1, 0), the
// vertical axis. The yaw is one value for the whole process, shared by every
// avatar controller.

#include <cstdint>

#include "framework/EventHandler.h"
#include "scene/ActorController.h"
#include "scene/MovementKeys.h"

namespace scene {
class Graph;
}

class AvatarController : public ActorController, public framework::EventHandler {
public:
    static constexpr float STEP = 5.0f;
    static constexpr float DEGREES_PER_PIXEL = 0.12f;

    explicit AvatarController(Actor* actor);
    ~AvatarController() override;

    // Registers with the scene graph of the actor's world (once).
    void attach() override;
    void update() override;
    // Leaves the scene graph it registered with.
    void detach() override;
    // Always false: the event goes on to the other handlers.
    bool handleEvent(const framework::Event& event) override;

    // The process-wide yaw in degrees.
    static float yaw();
    static void setYaw(float degrees);

    // The keys it moves with.
    const scene::MovementKeys& keys() const { return m_keys; }
    // The graph it is registered with; null when detached.
    scene::Graph* graph() const { return m_graph; }

private:
    scene::MovementKeys m_keys;
    scene::Graph* m_graph = nullptr;
};
