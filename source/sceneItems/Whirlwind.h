#pragma once
// video::Whirlwind: a spinning, twisting, half-transparent funnel. One
// cylinder mesh is shared by every whirlwind and shaped before each draw into
// a tapered spiral for the whirlwind being drawn: spun about the vertical
// axis, its texture scrolling. video::Whirlwind3D places one in a 3D scene
// and fades it in and out at the ends of its life.

#include "math/Spatial3D.h"
#include "math/Vector2D.h"
#include "video/Renderable3D.h"

namespace mesh {
class Mesh;
}

namespace video {

class Whirlwind {
public:
    // The shared mesh: 8 sides, 16 rings.
    static constexpr unsigned SEGMENTS = 8;
    static constexpr unsigned RINGS = 16;

    Whirlwind() = default;

    void advance(float step) { time += step; }
    // Shapes the shared mesh for this whirlwind and answers it.
    mesh::Mesh& shapeMesh() const;
    // The shared mesh, made on first use.
    static mesh::Mesh& sharedMesh();
    // Deletes the shared mesh (made again on the next use).
    static void releaseSharedMesh();
    // The alpha (0-255) of ring k: the top five rings fade in, the bottom five out.
    static int ringAlpha(unsigned ring);

    float time = 0.0f;
    float lifetime = 3.0f;
    float height = 1.0f;
    float radiusBottom = 0.066f;
    float radiusTop = 0.444f;
    float spinRate = 120.0f;
    math::Vector2D textureScroll{3.0f, 1.0f};
};

class Whirlwind3D : public Whirlwind, public Renderable3D, public math::Spatial3D {
public:
    Whirlwind3D() = default;

    math::Vector3D position() const override { return m_position; }
    // Grows in over the first half second and fades out over the last second.
    void render3D(Canvas& canvas, Symbol pass) override;
    // The size and alpha of the time.
    void fade(float& scale, float& alpha) const;
};

}  // namespace video
