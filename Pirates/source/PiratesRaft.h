#pragma once
// pirates::Raft: the player's raft, a grid of floor tiles held by address.
// Column x grows along +x, row y along -z; the grid is the level
// definition's, the cell (x, y) centred at the definition's position of the
// cell. Pieces give it their tiles in the build phase; tiles leave it broken
// (shots, blasts, fire) and are deleted.

#include <cstdint>
#include <memory>
#include <vector>

#include "math/Box.h"
#include "math/GridAddress.h"
#include "math/Segment.h"
#include "math/SpatialNode3D.h"
#include "math/Sphere.h"

namespace pirates {

class LevelDefinition;
class Piece;
class RaftFire;
class TileFloor;

class Raft : public game::SpatialNode3D {
public:
    // The edge of a cell, and the spacing of tile centres.
    static constexpr float TILE_SIZE = 10.0f;
    // The deck's height above the raft's own origin: 18 x 0.5 + 10 x 0.5.
    static constexpr float DECK_HEIGHT = 14.0f;
    // The four directions of `neighbour`: y - 1, x + 1, y + 1, x - 1.
    static constexpr unsigned DIRECTION_COUNT = 4;

    // The grid of the current level's definition (0 by 0 without a level),
    // every cell empty.
    Raft();
    // Deletes every tile and every loose fire.
    ~Raft() override;
    Raft(const Raft&) = delete;
    Raft& operator=(const Raft&) = delete;

    static float tileSize() { return TILE_SIZE; }
    static float deckHeight() { return DECK_HEIGHT; }

    // ---- the grid ----------------------------------------------------------------------
    const math::GridAddress& gridSize() const { return m_gridSize; }
    bool isInside(std::int64_t x, std::int64_t y) const {
        return x >= 0 && y >= 0 && x < m_gridSize.x && y < m_gridSize.y;
    }
    // Where the tile of the cell sits, in raft coordinates: the cell's centre,
    // raised to 11.5 (its top face at deck height).
    math::Vector3D cellPosition(std::uint32_t x, std::uint32_t y) const;
    math::Vector3D cellPosition(const math::GridAddress& address) const { return cellPosition(address.x, address.y); }
    // Null for an empty cell or one outside the grid.
    TileFloor* tile(std::uint32_t x, std::uint32_t y) const;
    bool hasTile(std::uint32_t x, std::uint32_t y) const { return tile(x, y) != nullptr; }
    // The cell one step in the direction (0 is y - 1, 1 is x + 1, 2 is y + 1,
    // 3 is x - 1); false, `out` untouched, when it lies outside the grid.
    bool neighbour(const math::GridAddress& address, unsigned direction, math::GridAddress& out) const;

    // ---- building -----------------------------------------------------------------------
    // A new placed floor tile at the cell, an anchor when the cell lies in the
    // centre square; a tile already there is deleted first. Refused with a
    // warning for a cell outside the grid.
    void addTile(const math::GridAddress& address);
    // Takes the tile out of the cell (without a parent); the caller owns it.
    // Null for an empty cell or one outside the grid.
    TileFloor* removeTile(std::uint32_t x, std::uint32_t y);

    // Whether the piece may be placed now: it has settled (angle at most 5
    // degrees), every tile lies over a free build cell of the grid, and at
    // least one touches a tile of the raft edge to edge.
    bool canPlacePiece(const Piece& piece) const;
    // Moves a placeable piece so that its tiles sit on cell centres at deck height.
    void snapPiecePosition(Piece& piece) const;
    // Moves the tiles of a placeable piece into the raft (the piece is left
    // empty); false, nothing moved, when it may not be placed.
    bool placePiece(Piece& piece);

    // ---- damage ------------------------------------------------------------------------------
    // Every tile in grid order (x outer, y inner): its update, then its fire
    // step (a fire that has burnt half a second sets the eligible neighbours
    // alight, breaks its tile and dies down in the loose fires); a broken tile
    // is taken out and deleted; tilesChanged once when any was.
    void updateTiles(float step);
    // The loose fires burn out and are deleted.
    void updateLooseFires(float step);
    unsigned looseFireCount() const { return static_cast<unsigned>(m_fires.size()); }
    RaftFire* looseFire(unsigned index) const { return m_fires[index].get(); }
    // After tiles were removed.
    void tilesChanged();

    // ---- bounds and outline -------------------------------------------------------------
    // The union of the tiles' boxes (centre in raft coordinates) and the
    // sphere around it.
    void computeBounds();
    void buildOutline();
    const math::Box& bounds() const { return m_bounds; }
    const math::Sphere& boundingSphere() const { return m_boundingSphere; }
    const std::vector<math::Segment>& outline() const { return m_outline; }
    math::Box worldBox() const;
    math::Sphere worldSphere() const;

private:
    std::unique_ptr<TileFloor>& cell(std::uint32_t x, std::uint32_t y) {
        return m_tiles[static_cast<std::size_t>(x) * m_gridSize.y + y];
    }
    void fireStep(TileFloor& tile);

    math::GridAddress m_gridSize;
    std::vector<std::unique_ptr<TileFloor>> m_tiles;   // column by column
    std::vector<math::Segment> m_outline;
    math::Box m_bounds;
    math::Sphere m_boundingSphere;
    std::vector<std::unique_ptr<RaftFire>> m_fires;
};

}  // namespace pirates
