#pragma once
// terrain::Layer: one coloured layer of a terrain grid. It gives every grid
// point a colour, has its own render pass, keeps one state byte per grid square
// and owns the two coastline pieces (above and below the water line). The
// canvas draws the layers of a grid in order, each 0.25 higher than the one
// before, from the layer's drawing caches: its vertex buffer (one vertex per
// grid point) and its two strips of indices (the squares above the water line
// and those below it).
//
// Grid point (c, r), 0 <= c < w columns, 0 <= r < h rows (the grid's height-map
// size); square (c, r), c < w - 1, r < h - 1. Colours and states outside the
// grid read as white and false and are not written.

#include <cstdint>
#include <vector>

#include "container/Vector.h"
#include "math/Color.h"
#include "math/ColorGradient.h"
#include "misc/Symbol.h"
#include "terrain/Coastline.h"
#include "video/RenderSettings.h"

class Database;
class String;

namespace bang {
class Dictionary;
}
namespace video {
class VertexBuffer;
}

namespace terrain {

class Grid;

class Layer {
public:
    // Bits of a square's state.
    static constexpr unsigned SQUARE_DRY = 0;          // every corner at or above the water level
    static constexpr unsigned SQUARE_UNDERWATER = 1;   // every corner at or below it
    static constexpr unsigned SQUARE_HIDDEN = 2;       // a later layer is opaque on the square
    static constexpr unsigned SQUARE_INVISIBLE = 3;    // every corner's colour has alpha 0
    // The two drawing passes and their coastline pieces.
    static constexpr unsigned ABOVE_WATER = 0;
    static constexpr unsigned BELOW_WATER = 1;

    // White colours and every state bit set, sized by the grid's height map.
    explicit Layer(const Grid& grid);
    // Releases the vertex buffer (the coastlines release theirs).
    ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    void read(Database* database, const bang::Dictionary& dictionary);
    void write(bang::Dictionary& dictionary) const;

    // ---- files ------------------------------------------------------------------------------
    // The path of the layer's file of a kind ("Color", "CoastAbove",
    // "CoastBelow") and an extension (".dat", ".png").
    String filePath(const char16_t* kind, const char16_t* extension) const;
    // The colours from the colour file, else from the colour picture, else
    // (one warning) they stay as they are.
    void loadColor();
    // Writes the colour file; false (reported) on failure.
    bool saveColor() const;
    // The coastline above the water, then the one below, from their files.
    void loadCoast();
    bool saveCoast() const;

    Symbol name() const { return m_name; }
    void setName(Symbol name) { m_name = name; }
    const Grid& grid() const { return *m_grid; }
    std::uint32_t columns() const { return m_columns; }
    std::uint32_t rows() const { return m_rows; }

    Color colorAt(std::uint32_t c, std::uint32_t r) const;
    void setColor(std::uint32_t c, std::uint32_t r, const Color& color);
    bool testSquareState(std::uint32_t c, std::uint32_t r, unsigned bit) const;
    void setSquareState(std::uint32_t c, std::uint32_t r, unsigned bit, bool on);

    video::RenderSettings& renderPass() { return m_renderPass; }
    const video::RenderSettings& renderPass() const { return m_renderPass; }

    // ---- drawing caches (the canvas's) -----------------------------------------------------
    // The index strip of a pass (ABOVE_WATER or BELOW_WATER).
    container::Vector<std::uint16_t>& strip(unsigned pass) { return m_strips[pass & 1]; }
    Coastline& coastline(unsigned pass) { return m_coastlines[pass & 1]; }
    video::VertexBuffer* vertexBuffer() const { return m_vertexBuffer; }
    // A new record of that many vertices (position, packed colour, texture
    // coordinate), the old one released.
    video::VertexBuffer* makeVertexBuffer(std::uint32_t count);
    void releaseVertexBuffer();

    const math::ColorGradient& heightGradient() const { return m_heightGradient; }
    math::ColorGradient& heightGradient() { return m_heightGradient; }
    float m_minHeight = 0.0f;
    float m_maxHeight = 1.0f;
    float m_minAngle = 0.0f;
    float m_maxAngle = 1.0f;

private:
    bool loadColorFile(const String& path);
    bool loadColorPicture(const String& path);

    Symbol m_name;
    const Grid* m_grid;
    std::uint32_t m_columns;
    std::uint32_t m_rows;
    std::vector<Color> m_colors;          // grid point (c, r) at c + r * w
    std::vector<std::uint8_t> m_states;   // square (c, r) at c * (h - 1) + r
    video::RenderSettings m_renderPass;
    container::Vector<std::uint16_t> m_strips[2];
    video::VertexBuffer* m_vertexBuffer = nullptr;
    Coastline m_coastlines[2];
    math::ColorGradient m_heightGradient;
};

}  // namespace terrain
