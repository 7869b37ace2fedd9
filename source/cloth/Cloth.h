#pragma once
// cloth::Cloth: a flag-like sheet of cloth. A grid of physics atoms (row r,
// column c is atom r * columns + c) held together by sticks that only pull
// (between neighbouring rows scale.x long, between neighbouring columns
// scale.y long); row 0 is pinned along a vertical line from `position`
// downward, atom (0, k) at position - (0, k * scale.y, 0). Random gusts of
// wind and gravity move it; it is drawn lit and textured as one triangle strip.
//
// Gusts: while the gust timer runs out, a gust is drawn (its force's z, y and
// x from the three force ranges, then a lifespan) and the timer restarts at a
// value drawn from the delay range. A gust of age a pushes with
// force * cos(pi * a / lifespan): full strength at first, none half way, full
// strength the other way at the end of its life, after which it is gone. At
// most MAX_GUSTS blow at once.
//
// Data form (every key optional, read in this order; then the cloth is built
// anew):
//   "scale"          [x y z]
//   "resolution"     [rows columns]  (negative values count as 0)
//   "color"          [r g b a]
//   "position"       [x y z]
//   "texture", "environmentMap"  texture names (the current asset database's
//                    texture manager; its placeholder when missing)
//   "gravity"        [x y z]
//   "windForceX", "windForceY", "windForceZ", "windLifespan", "windDelay"
//                    [low high]
// Writing stores "resolution" and the five ranges always, the others only
// when they differ from their defaults (textures by name when there are any).
//
// A cloth needs at least two rows and two columns and at most 4,096 atoms;
// other sizes are refused with one log line and leave an empty cloth (0 by 0,
// nothing to update or draw).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "math/Color.h"
#include "math/Range.h"
#include "math/Structure3D.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "video/Renderable.h"

class Texture;

namespace bang {
class Dictionary;
}
namespace physics {
class Constraint3DPin;
}

namespace cloth {

class Cloth : public video::Renderable {
public:
    struct Gust {
        float age = 0.0f;
        float lifespan = 0.0f;
        math::Vector3D force;
        // force * cos(pi * age / lifespan); the full force while the lifespan
        // is not above 0.
        math::Vector3D currentForce() const;
    };

    static constexpr std::uint32_t MAX_ATOMS = 4096;
    // The most gusts blowing at once; while as many blow, none is added.
    static constexpr std::size_t MAX_GUSTS = 256;

    // Every default, nothing built.
    Cloth();
    // A grid of rows x columns atoms with the stick lengths of `scale`, built.
    Cloth(std::uint32_t rows, std::uint32_t columns, const math::Vector3D& scale);
    ~Cloth() override;
    Cloth(const Cloth&) = delete;
    Cloth& operator=(const Cloth&) = delete;

    // ---- video::Renderable -----------------------------------------------------------------
    // Gusts, one physics step (the framework's frame step as the previous
    // step), then the normals.
    void update(float step) override;
    // Under a light from the light direction (ambient 0.6, diffuse white, no
    // specular), the canvas's renderCloth.
    void render(video::Canvas& canvas) override;

    // ---- data ----------------------------------------------------------------------------------
    void read(const bang::Dictionary& dictionary);
    void write(bang::Dictionary& dictionary) const;

    // ---- the grid --------------------------------------------------------------------------------
    std::uint32_t rows() const { return m_rows; }
    std::uint32_t columns() const { return m_columns; }
    // Copies of the values drawn at (row, column); both below their counts.
    math::Vector3D atomPosition(std::uint32_t row, std::uint32_t column) const;
    math::Vector3D vertexNormal(std::uint32_t row, std::uint32_t column) const;
    math::Vector2D vertexTexCoord(std::uint32_t row, std::uint32_t column) const;
    const physics::Structure3D& structure() const { return m_structure; }
    unsigned pinCount() const { return static_cast<unsigned>(m_pins.size()); }

    // ---- settings ---------------------------------------------------------------------------------
    // Replaces the structure's accelerations by one constant acceleration.
    void setGravity(const math::Vector3D& gravity);
    const math::Vector3D& gravity() const { return m_gravity; }
    // Owned by the texture manager; null for none.
    Texture* texture() const { return m_texture; }
    void setTexture(Texture* texture) { m_texture = texture; }
    Texture* environmentMap() const { return m_environmentMap; }
    void setEnvironmentMap(Texture* texture) { m_environmentMap = texture; }
    const Color& color() const { return m_color; }
    void setColor(const Color& color) { m_color = color; }
    const math::Vector3D& scale() const { return m_scale; }
    const math::Vector3D& position() const { return m_position; }
    const math::Vector3D& lightDirection() const { return m_lightDirection; }
    void setLightDirection(const math::Vector3D& direction) { m_lightDirection = direction; }
    void setGustForceXRange(const math::FloatRange& range) { m_windForceX = range; }
    void setGustForceYRange(const math::FloatRange& range) { m_windForceY = range; }
    void setGustForceZRange(const math::FloatRange& range) { m_windForceZ = range; }
    void setGustDurationRange(const math::FloatRange& range) { m_windLifespan = range; }
    void setGustIntervalRange(const math::FloatRange& range) { m_windDelay = range; }
    // The damping factor of every atom as the cloth stands (a new build starts
    // its atoms at 1 again).
    void setDamping(float damping);

    // ---- gusts ------------------------------------------------------------------------------------
    unsigned gustCount() const { return static_cast<unsigned>(m_gusts.size()); }
    const Gust& gust(unsigned index) const { return m_gusts[index]; }

private:
    // Atoms, sticks, pins, normals and texture coordinates for the counts.
    void build();
    void updateGusts(float step);
    void updateNormals();
    std::uint32_t at(std::uint32_t row, std::uint32_t column) const { return row * m_columns + column; }

    std::uint32_t m_rows = 0;
    std::uint32_t m_columns = 0;
    std::vector<math::Vector3D> m_normals;
    std::vector<math::Vector2D> m_texCoords;
    physics::Structure3D m_structure;
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    math::Vector3D m_scale{1.0f, 1.0f, 1.0f};
    math::Vector3D m_position;
    math::Vector3D m_gravity;
    Texture* m_texture = nullptr;
    Texture* m_environmentMap = nullptr;
    std::vector<Gust> m_gusts;
    // Owned by the structure.
    std::vector<physics::Constraint3DPin*> m_pins;
    math::Vector3D m_lightDirection{-1.0f, 0.0f, 0.0f};
    math::FloatRange m_windForceX{-1.0f, 1.0f};
    math::FloatRange m_windForceY{-1.0f, 1.0f};
    math::FloatRange m_windForceZ{-1.0f, 1.0f};
    math::FloatRange m_windLifespan{0.0f, 1.0f};
    math::FloatRange m_windDelay{0.0f, 1.0f};
    float m_gustTimer = 0.0f;
};

}  // namespace cloth
