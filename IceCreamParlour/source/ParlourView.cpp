/*
 * Parlour coordinate helpers that go through the current engine's view, or through a fixed plain
 * view when no engine runs.
 */
#include "IceCreamParlour/source/ParlourView.h"

#include "framework/GameEngine.h"
#include "video/View2D.h"

namespace iceCreamParlour {

const video::View2D& parlourView() {
    static const video::View2D plain = [] {
        video::View2D view;
        view.m_flipY = 0;
        return view;
    }();
    const framework::GameEngine* engine = framework::currentGameEngine();
    return engine ? engine->view() : plain;
}

math::Vector2D worldToScreen(const math::Vector2D& world) { return parlourView().worldToScreen(world); }

math::Vector2D screenToWorld(const math::Vector2D& screen) { return parlourView().screenToWorld(screen); }

// Lengths only: each axis is scaled on its own, without the origin shift that screenToWorld
// applies.
math::Vector2D pixelsToWorld(const math::Vector2D& pixels) {
    const video::View2D& view = parlourView();
    return math::Vector2D(view.lengthToWorldX(pixels.x), view.lengthToWorldY(pixels.y));
}

}  // namespace iceCreamParlour
