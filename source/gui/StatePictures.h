#pragma once
// What push, check and radio buttons share: they draw exactly one child, the
// picture of their current state, and without a bounds shape answer hit tests
// with that picture. A state without a picture draws nothing, is never hit
// and has empty bounds.

#include "gui/Widget.h"

namespace GUI {
namespace statePictures {

// The picture drawn in the owner's transform, when the owner is renderable.
void render(const Widget& owner, Widget* picture, video::Canvas& canvas);
bool contains(const Widget& owner, const Widget* picture, const math::Vector2D& screenPoint);
math::Rectangle localBounds(const Widget& owner, const Widget* picture);
math::Rectangle screenBounds(const Widget& owner, const Widget* picture);
// Replaces the picture in `slot` (the old one is deleted); a null widget
// leaves the slot as it was.
void replace(Widget& owner, Widget*& slot, Widget* widget);

}  // namespace statePictures
}  // namespace GUI
