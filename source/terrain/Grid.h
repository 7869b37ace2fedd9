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
// Script form, besides the object's own keys: "waterLevel" (a number),
// "shadowTexture" (a texture name), "scale" (three numbers: the grid's spacing
// in x and z and the height scale), "layers" and "decorations" (arrays of
// their dictionaries) and "surfLine" (its dictionary). Writing gives
// "waterLevel", "layers" and "scale" always, the others only when set.
//
// Files, in the world's folder (the world database's folder, "/", the world's
// path, "/"), each named by the terrain's name and a suffix: "Height.dat" (the
// height map's file form) or, without it or when it cannot be read,
// "Height.png" (the green channel / 255 of pixel (c, r) is the height of point
// (c, r)); "Flags.dat" (one byte per
// square, in the order of the square flags, no header); and each layer's
// colour and coastline files (terrain::Layer). The files are untrusted: a grid
// whose height field cannot be read, or is narrower than two points either way,
// is left empty (no points: height 0 everywhere, nothing drawn) after one log
// line; a short "Flags.dat" leaves the other squares 0. A grid of more than
// 65,536 points takes no layers (their 16-bit indices cannot reach it).
//
// Reading a grid that has been read before replaces everything: the height map
// and flags are loaded again and the earlier layers, decorations and surf line
// are deleted before the dictionary's are read.

#include <cstdint>
#include <vector>

#include "container/Vector.h"
#include "math/Box.h"
#include "math/Color.h"
#include "math/HeightMap.h"
#include "math/Vector2D.h"
#include "scene/Object3D.h"
#include "scene/TerrainSurface.h"
#include "string/XString.h"

class Texture;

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
    // The most grid points a layer's 16-bit vertex indices can reach.
    static constexpr std::uint32_t MAX_LAYER_POINTS = 65536;
    // The largest height or colour picture read (pixels).
    static constexpr std::uint64_t MAX_PICTURE_PIXELS = std::uint64_t(1) << 22;

    // Squares along a side of `points` grid points (0 for fewer than 2).
    static std::uint32_t squaresAlong(std::uint32_t points) { return points > 1 ? points - 1 : 0; }

    // No grid points yet, scale (1, 1, 1); the rebuild flag is set.
    explicit Grid(World* world);
    // Deletes the layers, decorations, shadow patches, surf line, the smoothed
    // height map and the physics height field.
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

    // ---- files ------------------------------------------------------------------------------------
    // The path of the terrain's file with the suffix ("Height.dat"): the
    // world's folder, the terrain's name, the suffix. Empty without a world.
    String filePath(const String& suffix) const;
    // Writes "Height.dat", then every layer's colour and coastline files, then
    // "Flags.dat". False (each failure reported) when any of them failed.
    bool save() const;
    // Writes the square flags to "Flags.dat"; false (reported) on failure.
    bool saveSquareFlags() const;

    // ---- editing ----------------------------------------------------------------------------------
    // Sets a square's diagonal and works out its face normals again.
    void setDiagonal(std::uint32_t c, std::uint32_t r, bool flag);
    // Every row smoothed along x: for c from 0, the running value falls by at
    // most 0.02 per point (max(value - 0.02, height)). Made on the first call.
    const math::HeightMap& smoothedHeightMap();
    // The first corner and the face normal of the triangle under the world
    // point, in world coordinates; (0, 0, 0) and (0, 1, 0) off the grid.
    void normalAt(const math::Vector3D& worldPoint, math::Vector3D& point, math::Vector3D& normal) const;
    // Appends a patch covering the area around the local position (both halves
    // must be positive), with the texture mapping that spans the area once.
    void addShadowPatch(const math::Vector3D& localPosition, float halfWidth, float halfDepth);
    Texture* shadowTexture() const { return m_shadowTexture; }
    void setShadowTexture(Texture* texture) { m_shadowTexture = texture; }

    // ---- layers, decorations, surf line, shadow patches ---------------------------------------
    // Each add or insert takes ownership; an index past the end appends. A
    // remove deletes what it removes (nothing when it is not the grid's).
    void addLayer(Layer* layer);
    void insertLayer(Layer* layer, unsigned index);
    void removeLayer(Layer* layer);
    unsigned layerCount() const { return m_layers.size(); }
    Layer* layer(unsigned index) const { return m_layers.get(index); }
    void addDecoration(Decoration* decoration);
    void insertDecoration(Decoration* decoration, unsigned index);
    void removeDecoration(Decoration* decoration);
    unsigned decorationCount() const { return m_decorations.size(); }
    Decoration* decoration(unsigned index) const { return m_decorations.get(index); }
    SurfLine* surfLine() const { return m_surfLine; }
    // Takes ownership; the old surf line is deleted.
    void setSurfLine(SurfLine* surfLine);
    void removeSurfLine() { setSurfLine(nullptr); }
    container::Vector<ShadowPatch*>& shadowPatches() { return m_shadowPatches; }
    // Deletes the shadow patches.
    void clearShadowPatches();

    // The first time a drawing finds the grid too large for its layers'
    // indices: true once, so that it is reported once.
    bool firstTooLargeForDrawing() {
        const bool first = !m_reportedTooLarge;
        m_reportedTooLarge = true;
        return first;
    }

private:
    // The parts of a read: the height field from the files (or an empty grid),
    // the square flags, and the layers, decorations and surf line.
    void loadHeightField(const math::Vector3D& scale);
    bool loadHeightPicture(const String& path);
    void loadSquareFlags();
    void readParts(Database* database, const bang::Dictionary& dictionary);
    // Deletes the layers, decorations, surf line, shadow patches and smoothed map.
    void clearParts();

    math::HeightMap m_heightMap;
    math::HeightMap* m_smoothedHeightMap = nullptr;
    std::vector<std::uint8_t> m_squareFlags;   // square (c, r) at c * (h - 1) + r
    container::Vector<Layer*> m_layers;
    container::Vector<Decoration*> m_decorations;
    container::Vector<ShadowPatch*> m_shadowPatches;
    physics::HeightMapGeometry* m_geometry;
    bool m_geometryConnected = false;
    Texture* m_shadowTexture = nullptr;
    SurfLine* m_surfLine = nullptr;
    float m_waterLevel = 0.0f;
    bool m_rebuild = true;
    bool m_reportedTooLarge = false;
};

}  // namespace terrain
