#pragma once
// video::WaterDistortion: a textured rectangle whose inner rows ripple up and
// down like a water surface seen from the side. A grid of rows x columns
// vertices covers the rectangle; every column's interior vertices follow a
// sine wave that travels along x over time, while the top and bottom rows
// hold still.
//
// Dictionary form: "channels" (none of its own), then "size" [w h], "xOffset",
// "rows", "columns" (2 to 256 each), "wavelength", "amplitude", "speed"
// (radians of phase per second), then "texture" (symbol).

#include <cstdint>
#include <memory>
#include <vector>

#include "math/Animatable.h"
#include "math/Vector2D.h"
#include "video/Renderable.h"

namespace shape {
class Shape;
}

namespace video {

class WaterDistortion : public Renderable, public math::Animatable {
public:
    // Bounds the rows and columns data may ask for (16-bit vertex indices).
    static constexpr std::uint32_t MAX_LINES = 256;

    WaterDistortion();
    ~WaterDistortion() override;

    // Reads the settings and builds the grid again.
    void read(const bang::Dictionary& dictionary) override;
    void update(float step) override { m_time += step; }
    // Moves the interior rows to the wave of the time and draws the grid.
    void render(Canvas& canvas) override;

    // The grid's vertex of row j in column i (after the last render).
    const shape::Shape* shape() const { return m_shape.get(); }
    static std::uint32_t vertexIndex(std::uint32_t column, std::uint32_t row, std::uint32_t rows) {
        return column * rows + row;
    }
    std::uint32_t rows() const { return m_rows; }
    std::uint32_t columns() const { return m_columns; }
    float time() const { return m_time; }

private:
    // False, with one report, for fewer than 2 rows or columns.
    bool buildGrid();
    void displace();

    std::unique_ptr<shape::Shape> m_shape;
    std::vector<math::Vector2D> m_basePositions;
    float m_time = 0.0f;
    math::Vector2D m_size{0.0f, 0.0f};
    float m_xOffset = 0.0f;
    std::uint32_t m_rows = 0;
    std::uint32_t m_columns = 0;
    float m_wavelength = 256.0f;
    float m_amplitude = 10.0f;
    float m_speed = 0.0f;
    bool m_refused = false;
};

}  // namespace video
