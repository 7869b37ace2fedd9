#pragma once
// terrain::Decoration: ground cover of a terrain grid (grass tufts and the
// like): camera-facing billboards standing on the terrain around the camera.
// Nothing is stored per plant: each drawing lays a lattice of candidate points
// around the camera (spaced by the step and snapped to the world so that it
// does not swim as the camera moves), jitters each point by smooth noise, and
// keeps those on squares flagged for this decoration, above the water and
// within the cutoff radius; each becomes one quad coloured by the ground and
// faded out towards the edge of the radius. The quad's picture, size, scale,
// rotation, colour and texture coordinates come from the billboard.
//
// The vertex and index lists are rebuilt for every drawing (their storage
// stays); indices are 16-bit, so one drawing holds at most 16,384 quads.
//
// Script form: "billboard" (a Billboard3D's dictionary; its texture's device
// texture is made at once), "cutoffRadius", "step", "noiseScale" (numbers,
// defaults 100, 10, 1; always written), "fixedHeight" (a number, default 0),
// "hasFixedHeight" (a boolean, default false) and "takeGroundColor" (a
// boolean, default true; always written).

#include <cstdint>

#include "container/Vector.h"
#include "video/VertexFormat.h"

class Billboard3D;
class Database;

namespace bang {
class Dictionary;
}
namespace video {
class Canvas;
}

namespace terrain {

class Grid;

class Decoration {
public:
    static constexpr std::uint32_t MAX_QUADS = 16384;
    // The lattice comes from data: at most this many candidate points along each axis.
    static constexpr std::uint32_t MAX_LATTICE_STEPS = 1024;

    // The candidate points along each axis for the cutoff radius and the step
    // (both above 0): ceil(2 radius / step), at most MAX_LATTICE_STEPS, also
    // when the quotient is too large for an integer or not a number.
    static std::uint32_t latticeSteps(float radius, float step);

    // No billboard; cutoff radius 100, step 10, noise scale 1, no fixed height,
    // takes the ground's colour.
    explicit Decoration(const Grid& grid) : m_grid(&grid) {}
    // Deletes the billboard.
    ~Decoration();
    Decoration(const Decoration&) = delete;
    Decoration& operator=(const Decoration&) = delete;

    // Keys absent keep their values; a "billboard" replaces the billboard.
    void read(Database* database, const bang::Dictionary& dictionary);
    void write(bang::Dictionary& dictionary) const;

    // Fills the vertex and index lists with this drawing's quads for the
    // canvas's camera: the decoration at `index` of its grid grows on the
    // squares whose flag byte has bit `index`. Empty without a billboard or a
    // camera, or when the terrain lies beyond the cutoff radius.
    void buildGeometry(video::Canvas& canvas, unsigned index);

    Billboard3D* billboard() const { return m_billboard; }
    // Takes ownership; the old billboard is deleted.
    void setBillboard(Billboard3D* billboard);
    const container::Vector<video::ColoredTexturedVertex>& vertices() const { return m_vertices; }
    const container::Vector<std::uint16_t>& indices() const { return m_indices; }

    float m_cutoffRadius = 100.0f;
    float m_step = 10.0f;
    float m_noiseScale = 1.0f;
    float m_fixedHeight = 0.0f;
    bool m_hasFixedHeight = false;
    bool m_takeGroundColor = true;

private:
    const Grid* m_grid;
    Billboard3D* m_billboard = nullptr;
    container::Vector<video::ColoredTexturedVertex> m_vertices;
    container::Vector<std::uint16_t> m_indices;
};

}  // namespace terrain
