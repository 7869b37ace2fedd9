#pragma once
// The parlour's coordinates: positions are world units of the current game
// engine's 2D view (32 pixels a unit, world (0, 0) at the window's middle, y
// up, as the minigame engine sets it); drawing happens in window pixels.
// Without a current engine the view is the plain one (one pixel a unit, y
// up, the origins at 0).

#include "math/Vector2D.h"

namespace video {
class View2D;
}

namespace iceCreamParlour {

const video::View2D& parlourView();
// A world point's window pixel, and back.
math::Vector2D worldToScreen(const math::Vector2D& world);
math::Vector2D screenToWorld(const math::Vector2D& screen);
// Window pixels as world lengths, along x and along y.
math::Vector2D pixelsToWorld(const math::Vector2D& pixels);

}  // namespace iceCreamParlour
