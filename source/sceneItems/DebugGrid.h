#pragma once
// editor::Grid: an editing aid, a grid of thin half-transparent black lines,
// square (two families of parallel lines) or triangular (lines at +-60 degrees
// rising from points on the x axis), drawn on the screen or on the ground
// plane of a 3D scene, that snaps points to its lattice. Not the "grid" scene
// object (scene/Grid.h).
//
// Dictionary form: "style" ('square' or 'triangle') and "size" (the spacing).

#include <cstdint>

#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "video/Renderable.h"
#include "video/Renderable3D.h"

namespace bang {
class Dictionary;
}

namespace editor {

class Grid : public video::Renderable, public video::Renderable3D {
public:
    enum Style : std::int32_t { SQUARE = 0, TRIANGLE = 1 };
    // Bounds the lines of one family, whatever the spacing and extent.
    static constexpr int MAX_LINES = 4096;

    Grid() = default;

    static Symbol styleName(std::int32_t style);
    // "triangle" gives the triangle style, any other name the square one.
    static std::int32_t styleOf(Symbol name);

    // A spacing that is not above 0 keeps the old one, with one report.
    void read(const bang::Dictionary& dictionary);
    void write(bang::Dictionary& dictionary) const;
    void update(float) override {}
    void render(video::Canvas& canvas) override;
    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return math::Vector3D(0.0f, 0.0f, 0.0f); }

    math::Vector2D snap(const math::Vector2D& point) const;
    // Snaps (x, -z) and keeps y.
    math::Vector3D snap3D(const math::Vector3D& point) const;

    std::int32_t style() const { return m_style; }
    void setStyle(std::int32_t style) { m_style = style; }
    float size() const { return m_size; }
    const math::Vector2D& extent() const { return m_extent; }
    void setExtent(const math::Vector2D& extent) { m_extent = extent; }

private:
    std::int32_t m_style = TRIANGLE;
    float m_size = 10.0f;
    math::Vector2D m_extent{1000.0f, 1000.0f};
};

}  // namespace editor
