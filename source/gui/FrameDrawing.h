#pragma once
// The bevelled frame that sliders, their handles and arrows and borders draw:
// a band of a given width along the edge of a rectangle, inside or outside
// it, lit from the upper left (outer top and left edges light, outer right
// and bottom edges dark, the inner edge medium all round), or in the medium
// colour alone without a bevel.
//
// Every frame is drawn through one shared 16-vertex shape (frameShape), made on
// first use and kept until the process ends; its vertices are rewritten for
// each frame drawn. The strip runs around the band and repeats each corner
// pair so that each side carries its own colours.

#include "math/Color.h"
#include "math/Rectangle.h"
#include "math/Vector2D.h"

namespace shape {
class Shape;
}
namespace video {
class Canvas;
}

namespace GUI {

struct FrameRectangles {
    math::Rectangle inner;
    math::Rectangle outer;
};

// The size's rectangle starts at (-w/2, -h/2) when centred, else at (0, 0).
// Outside: the band of the width lies around it; inside: within it (a width
// above half the size gives an inner rectangle of negative extent).
FrameRectangles frameRectangles(const math::Vector2D& size, float width, bool centered, bool outside);

// The shared frame shape: 16 vertices and one strip of the indices 0 to 15.
shape::Shape& frameShape();

// Writes the frame shape's 16 vertices (z 0) for the frame.
void setFrameVertices(const math::Vector2D& size, const Color& light, const Color& medium, const Color& dark,
                      float width, bool centered, bool outside, bool bevel);

// setFrameVertices, then the frame shape drawn in the canvas's current
// transform and colour.
void drawFrame(video::Canvas& canvas, const math::Vector2D& size, const Color& light, const Color& medium,
               const Color& dark, float width, bool centered, bool outside, bool bevel);

}  // namespace GUI
