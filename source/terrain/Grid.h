#pragma once
// terrain::Grid ("terrain"): the height-field terrain of a world, a scene
// object that also answers the scene graph's ground queries. It holds a
// height map (math::HeightMap: w columns along local x, h rows along local z,
// centred on the local origin), one flag byte per grid square (bit i: the
// decoration at index i grows there), its coloured layers in drawing order,
// its decorations, an optional surf line, the water level and the physics
// height field that the world's collision code uses.
//
// Drawing: prepareRender applies the object's transform, has the canvas draw
// the terrain (renderTerrainGrid, the above-water pass), puts the grid on the
// canvas's deferred list and draws the surf line; the deferred drawing draws
// the decorations. While the rebuild flag is set (it is when the grid is made
// or changed) the canvas rebuilds the layers' drawing caches, after
// classifySquares has worked out every layer's square states; the canvas
// clears the flag after drawing.
//
// Script form: the object's own keys and "waterLevel" (a number). Writing
// gives "waterLevel" always.

#include <cstdint>
#include <vector>

#include "container/Vector.h"
#include "math/Box.h"
#include "math/Color.h"
#include "math/HeightMap.h"
#include "math/Vector2D.h"
#include "scene/Object3D.h"
#include "scene/TerrainSurface.h"

namespace physics {
class HeightMapGeometry;
}

namespace terrain {

class Decoration;
class Layer;
class SurfLine;

// A patch of ground to shade, in grid points: columns firstColumn to
// endColumn, rows firstRow to endRow, with its texture mapping.
struct ShadowPatch {
    std::int32_t firstColumn = 0;
    std::int32_t endColumn = 0;
    std::int32_t firstRow = 0;
    std::int32_t endRow = 0;
    math::Vector2D textureStep;
    math::Vector2D textureStart;
};

class Grid : public game::Object3D, public scene::TerrainSurface {
public:
    // No grid points yet, scale (1, 1, 1); the rebuild flag is set.
    explicit Grid(World* world);
    // Deletes the layers, decorations, shadow patches, surf line and the
    // physics height field.
    ~Grid() override;

    void read(Database* database, const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    // Adds the physics height field to the world's collision geometry, then
    // the children connect.
    void connect() override;
    // Takes the height field out of the world's collision geometry again.
    void disconnect() override;
    // "terrain".
    Symbol className() const override;
    // The decorations, each through the canvas's renderDecoration with its index.
    void renderDeferred(video::Canvas& canvas) override;
    void prepareRender(video::Canvas& canvas) override;
    // The render passes of the layers and the surf line move on, then the children.
    void update(float step) override;

    // ---- ground queries (world points) ----------------------------------------------------
    float heightAt(const math::Vector3D& worldPoint) override;
    bool intersectSegment(const math::Vector3D& start, const math::Vector3D& end, const math::Vector3D& direction,
                          math::Vector3D& hit) override;
    // The colour of the first layer at the square under the point; white off
    // the grid or without layers.
    Color colorAt(const math::Vector3D& worldPoint) const;
    // The same in the terrain's local frame; the height is 0 off the grid.
    float localHeightAt(const math::Vector3D& localPoint) const;
    Color localColorAt(const math::Vector3D& localPoint) const;
    // The box around the squares that reach local height 0 or more.
    math::Box boundingBox() const { return m_heightMap.bounds(); }
    // The square under the local point; false off the grid.
    bool squareAt(const math::Vector3D& localPoint, std::uint32_t& c, std::uint32_t& r) const;

    // ---- the grid ---------------------------------------------------------------------------
    // New grid points (all at height 0) and square flags (all 0) of that size
    // and scale; the rebuild flag is set. Layers made before keep their old size.
    void resize(std::uint32_t columns, std::uint32_t rows, const math::Vector3D& scale);
    const math::HeightMap& heightMap() const { return m_heightMap; }
    // Changing heights or diagonals: computeVertices and computeFaceNormals
    // afterwards, then setNeedsRebuild.
    math::HeightMap& heightMap() { return m_heightMap; }
    std::uint32_t columns() const { return m_heightMap.resolution().w; }
    std::uint32_t rows() const { return m_heightMap.resolution().h; }
    // The diagonal flag of square (c, r): false joins (c, r) and (c + 1, r + 1).
    bool diagonal(std::uint32_t c, std::uint32_t r) const;
    float waterLevel() const { return m_waterLevel; }
    void setWaterLevel(float level) { m_waterLevel = level; }

    bool testSquareFlag(unsigned bit, std::uint32_t c, std::uint32_t r) const;
    void setSquareFlag(unsigned bit, std::uint32_t c, std::uint32_t r, bool on);

    // Every layer's square states from the heights, the water level and the
    // layers' colours and render passes (later opaque layers hide earlier ones).
    void classifySquares();

    bool needsRebuild() const { return m_rebuild; }
    void setNeedsRebuild(bool rebuild) { m_rebuild = rebuild; }

    // ---- layers, decorations, surf line, shadow patches ---------------------------------------
    // Each add takes ownership and appends.
    void addLayer(Layer* layer);
    unsigned layerCount() const { return m_layers.size(); }
    Layer* layer(unsigned index) const { return m_layers.get(index); }
    void addDecoration(Decoration* decoration);
    unsigned decorationCount() const { return m_decorations.size(); }
    Decoration* decoration(unsigned index) const { return m_decorations.get(index); }
    SurfLine* surfLine() const { return m_surfLine; }
    // Takes ownership; the old surf line is deleted.
    void setSurfLine(SurfLine* surfLine);
    container::Vector<ShadowPatch*>& shadowPatches() { return m_shadowPatches; }
    // Deletes the shadow patches.
    void clearShadowPatches();

private:
    math::HeightMap m_heightMap;
    std::vector<std::uint8_t> m_squareFlags;   // square (c, r) at c * (h - 1) + r
    container::Vector<Layer*> m_layers;
    container::Vector<Decoration*> m_decorations;
    container::Vector<ShadowPatch*> m_shadowPatches;
    physics::HeightMapGeometry* m_geometry;
    bool m_geometryConnected = false;
    SurfLine* m_surfLine = nullptr;
    float m_waterLevel = 0.0f;
    bool m_rebuild = true;
};

}  // namespace terrain
