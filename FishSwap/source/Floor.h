#pragma once
// fishSwap::Floor: the sea floor of both kinds of fish-swap level: a textured
// band on the horizontal plane y = height that runs from the nearest floor in
// the camera's view back to z = -depth, as wide as the view there, following
// the camera sideways while its texture stays fixed to the world; it fades
// from its near to its far opacity.
//
// Definition keys (the engine's "defineFloors"): "height", "depth",
// "texture", "textureTileSize" (the world size of one texture repeat in x and
// z; a size with a component that is not a positive number is reported and
// the floor keeps its own), "opacityNear", "opacityFar"; a missing key keeps
// the default.

#include "math/Vector2D.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}
namespace video {
class Canvas;
}

class Quad3D;

namespace fishSwap {

class Floor {
public:
    Floor();

    void read(const bang::Dictionary& dictionary);
    void setHeight(float height) { m_height = height; }
    void setDepth(float depth) { m_depth = depth; }
    float height() const { return m_height; }
    float depth() const { return m_depth; }
    Symbol texture() const { return m_texture; }
    const math::Vector2D& textureTileSize() const { return m_textureTileSize; }
    float opacityNear() const { return m_opacityNear; }
    float opacityFar() const { return m_opacityFar; }

    // The band seen through the canvas's camera; nothing without a camera, or
    // when the camera's bottom centre ray does not meet the floor ahead.
    void render(video::Canvas& canvas);
    // The band's quad for the canvas's camera; false when there is none.
    bool band(video::Canvas& canvas, Quad3D& quad) const;

private:
    float m_height = 0.0f;
    float m_depth = 1000.0f;
    Symbol m_texture;
    math::Vector2D m_textureTileSize{1.0f, 1.0f};
    float m_opacityNear = 1.0f;
    float m_opacityFar = 1.0f;
};

}  // namespace fishSwap
