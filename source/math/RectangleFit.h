#pragma once
// Fitting one rectangle into another: the scale and offset that show a content
// rectangle centred in a frame, shrunk to fit but never enlarged.

#include "math/Rectangle.h"
#include "math/Vector2D.h"

namespace math {

// The content drawn at offset + position * scale lies centred in the frame.
// The scale is 1 unless the content (with a non-zero width and height) is
// wider or taller than the frame; then it is the smaller of the two ratios
// frame size / content size.
void fitRectangle(const Rectangle& content, const Rectangle& frame, Vector2D& offset, float& scale);

}  // namespace math
