#pragma once
// video::WaterSurface: what the canvas's sea drawing (Canvas::renderWater) reads
// of a water: the grid resolution of the sea plane, its layers (one drawing of
// the plane each, in order), the flat quads lying on the water and the ribbons
// along 2D lines on it. The water object of the scene implements it over its
// own data; nothing is copied.

#include "math/Color.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"

namespace math {
class Spline2D;
}

namespace video {

class RenderSettings;

// A textured quad on the water: its centre in the water's space, its half sizes
// in x and z and its turn about the vertical (degrees).
struct WaterQuad {
    const RenderSettings* settings = nullptr;
    math::Vector3D position;
    float halfX = 0.0f;
    float halfZ = 0.0f;
    float angle = 0.0f;
};

// A band along a line on the water: the line (a spline in the water's plane,
// laid onto it), the offset from the line to the band's other edge, the band's
// colour, and where it lies (position and turn about the vertical, degrees).
// A ribbon without a line is not drawn.
struct WaterRibbon {
    const RenderSettings* settings = nullptr;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    math::Vector3D position;
    float angle = 0.0f;
    const math::Spline2D* spline = nullptr;
    math::Vector2D offset;
};

class WaterSurface {
public:
    virtual ~WaterSurface() = default;

    // Cells along each side of the sea plane.
    virtual unsigned resolution() const = 0;
    virtual unsigned layerCount() const = 0;
    virtual const RenderSettings& layer(unsigned index) const = 0;
    virtual unsigned quadCount() const = 0;
    virtual WaterQuad quad(unsigned index) const = 0;
    virtual unsigned ribbonCount() const = 0;
    virtual WaterRibbon ribbon(unsigned index) const = 0;
};

}  // namespace video
