#pragma once
// The scrim with a cut-out: the whole window covered with a colour except for
// one rectangle, in which a picture is drawn in another colour. Tutorials use
// it to dim everything but what they point at; the scrim widget draws through
// it (or through Canvas::fillScreen when there is no cut-out).

#include "math/Color.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"

namespace video {

class Canvas;

// The texture of the name (from the current asset database's texture manager;
// its placeholder when it is missing) tinted with cutoutColour in the rectangle
// of the size centred on `centre`, and four bands of scrimColour around it that
// with the cut-out tile the window (0, 0) to its size exactly: above it across
// the whole width, on its left, on its right, below it across the whole width.
// Drawn unlit, not culled, without depth test or writes; the batch is flushed.
void drawScrimWithCutout(Canvas& canvas, const Color& scrimColour, Symbol textureName, const math::Vector2D& centre,
                         const math::Vector2D& size, const Color& cutoutColour);

}  // namespace video
