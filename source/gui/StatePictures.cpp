/*
 * Helpers that button widgets call with themselves as owner and with their current state's
 * picture, which may be null. A bounds shape on the owner takes precedence for hit tests and
 * bounds; otherwise the picture answers. A null picture gives false or an empty rectangle. replace
 * swaps the child that the owner holds.
 */
#include "gui/StatePictures.h"

#include "math/Bounds2D.h"

namespace GUI::statePictures {

void render(const Widget& owner, Widget* picture, video::Canvas& canvas) {
    if (!owner.isRenderable()) return;
    owner.pushTransform(canvas);
    if (picture) picture->render(canvas);
    owner.popTransform(canvas);
}

bool contains(const Widget& owner, const Widget* picture, const math::Vector2D& screenPoint) {
    // The shape is in the owner's local space, so the screen point is converted first; the
    // picture's own contains takes the screen point as it is.
    if (owner.bounds()) return owner.bounds()->contains(owner.fromScreen(screenPoint));
    return picture && picture->contains(screenPoint);
}

math::Rectangle localBounds(const Widget& owner, const Widget* picture) {
    if (owner.bounds()) return owner.bounds()->boundingRectangle();
    return picture ? picture->localBounds() : math::Rectangle(0.0f, 0.0f, 0.0f, 0.0f);
}

math::Rectangle screenBounds(const Widget& owner, const Widget* picture) {
    if (owner.bounds()) {
        math::Rectangle result = owner.bounds()->boundingRectangle();
        // The shape's rectangle is local, so it is moved by the owner's origin on screen.
        result.move(owner.toScreen(math::Vector2D(0.0f, 0.0f)));
        return result;
    }
    return picture ? picture->screenBounds() : math::Rectangle(0.0f, 0.0f, 0.0f, 0.0f);
}

void replace(Widget& owner, Widget*& slot, Widget* widget) {
    if (!widget) return;
    // The old picture leaves the owner's children before the new one joins, so the owner holds one
    // picture at a time.
    if (slot) owner.removeChild(slot);
    slot = widget;
    owner.addChild(widget);
}

}  // namespace GUI::statePictures
