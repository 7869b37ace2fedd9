#pragma once
// The 2D frame of an item at a world point, for the kinds that draw extra
// parts of their own (a glow, a kite on its thread, a handle): the item's
// screen projection of the point, turned by the angle, scaled, the projected
// colour multiplied in. Every push is followed by a pop.

#include "math/Vector3D.h"

namespace video {
class Canvas;
}

namespace item {

class Item;

void pushToyFrame(Item& item, video::Canvas& canvas, const math::Vector3D& worldPoint, float degrees);
void popToyFrame(video::Canvas& canvas);

}  // namespace item
