/*
 * Pushes a canvas matrix and colour set up from the item's screen projection of a point.
 * popToyFrame takes them off again in reverse order.
 */
#include "item/ToyFrame.h"

#include "item/Item.h"
#include "math/Color.h"
#include "math/Vector2D.h"
#include "video/Canvas.h"

namespace item {

void pushToyFrame(Item& item, video::Canvas& canvas, const math::Vector3D& worldPoint, float degrees) {
    math::Vector2D screenPoint, scale;
    Color color;
    item.screenProjection(worldPoint, screenPoint, scale, color);
    canvas.pushMatrix();
    canvas.translateVector2D(screenPoint);
    canvas.rotate(degrees, 0.0f, 0.0f, -1.0f);
    canvas.scaleVector2D(scale);
    canvas.pushColor();
    canvas.multiplyColor(color);
}

void popToyFrame(video::Canvas& canvas) {
    // These pops run in the reverse order of pushToyFrame's pushes, colour first.
    canvas.popColor();
    canvas.popMatrix();
}

}  // namespace item
