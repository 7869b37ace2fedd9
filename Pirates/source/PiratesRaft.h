#pragma once
// pirates::Raft: the player's raft, a grid of floor tiles held by address,
// with barrel blocks (they keep it afloat), cannons manned by animals and
// piles of ammunition picked up in the battle. Column x grows along +x, row y
// along -z; the grid is the level definition's, the cell (x, y) centred at
// the definition's position of the cell. Pieces give it their tiles in the
// build phase; tiles leave it broken (shots, blasts, fire) and are deleted,
// or break off with the parts no longer joined to an anchor tile and sink as
// wreckage.
//
// In the battle it floats by its number of blocks, rocks, aims all its
// cannons at the point under the mouse and fires them together.

#include <cstdint>
#include <memory>
#include <vector>

#include "Pirates/source/Reticle.h"
#include "Pirates/source/Target.h"
#include "math/Box.h"
#include "math/Color.h"
#include "math/GridAddress.h"
#include "math/Segment.h"
#include "math/SpatialNode3D.h"
#include "math/Sphere.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}
namespace mesh {
class Mesh;
class MeshDefinition;
}  // namespace mesh
namespace video {
class Canvas;
}

namespace pirates {

class AmmoPile;
class Block;
class LevelDefinition;
class Piece;
class RaftCannon;
class RaftFire;
class TileFloor;

class Raft : public game::SpatialNode3D, public Target {
public:
    // The edge of a cell, and the spacing of tile centres.
    static constexpr float TILE_SIZE = 10.0f;
    // The deck's height above the raft's own origin: 18 x 0.5 + 10 x 0.5.
    static constexpr float DECK_HEIGHT = 14.0f;
    // A cannon's height above the deck.
    static constexpr float CANNON_HEIGHT = 12.0f;
    // The four directions of `neighbour`: y - 1, x + 1, y + 1, x - 1.
    static constexpr unsigned DIRECTION_COUNT = 4;
    // The captain, manning the cannon on the centre square.
    static constexpr const char16_t* CAPTAIN = u"hannah";
    // Heights the raft floats at: with no block, and with ten or more.
    static constexpr float LOWEST_FLOAT = -15.4f;
    static constexpr float HIGHEST_FLOAT = 4.5f;
    // Where a raft without blocks sinks to when the level has failed.
    static constexpr float SUNK_FLOAT = -1000.0f;
    // The least rocking, whatever the shaking.
    static constexpr float LEAST_ROCK = 0.2f;

    // The grid of the current level's definition (0 by 0 without a level),
    // every cell empty.
    Raft();
    // Deletes every tile, cannon, block, loose fire and ammunition pile.
    ~Raft() override;
    Raft(const Raft&) = delete;
    Raft& operator=(const Raft&) = delete;

    static float tileSize() { return TILE_SIZE; }
    static float deckHeight() { return DECK_HEIGHT; }

    // ---- Target: one sphere, worldSphere -----------------------------------------------
    int sphereCount() const override { return 1; }
    math::Sphere sphere(int index) const override;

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
    // A tile in one of the four cells next to the cell.
    bool hasNeighbourTile(std::uint32_t x, std::uint32_t y) const;
    // The cell one step in the direction (0 is y - 1, 1 is x + 1, 2 is y + 1,
    // 3 is x - 1); false, `out` untouched, when it lies outside the grid.
    bool neighbour(const math::GridAddress& address, unsigned direction, math::GridAddress& out) const;

    // ---- the saved form (PiratesSavedRaft.cpp) ----------------------------------------------
    // "tiles", "cannons" and "ammo" into the dictionary.
    void save(bang::Dictionary& saved) const;
    // The tiles on build cells, the cannons and the piles of the keys present
    // replace the raft's own; a raft that is not valid then gets the default
    // raft laid over it.
    void load(const bang::Dictionary& saved);

    // ---- setting up ---------------------------------------------------------------------
    // The default raft: a square of the level's initial raft size (at most the
    // grid) around the centre address, the captain's cannon on the centre
    // square, no ammunition.
    void buildDefault();
    // Blocks placed; true when the raft has one and the captain's cannon
    // stands at the centre address.
    bool isValid();
    // After loading or building: the floor rebuilt, the blocks placed, bounds
    // and outline computed, the raft at the world origin.
    void reset();
    // Entering the build phase: every fire is put out.
    void extinguishAll();
    // Entering the battle: the cannons and the reticle load the current ammunition.
    void prepareForBattle();
    // Entering the complete phase.
    void refreshFloor();

    // ---- building -----------------------------------------------------------------------
    // A new placed floor tile at the cell, an anchor when the cell lies in the
    // centre square; a tile already there is deleted first. Refused with a
    // warning for a cell outside the grid.
    void addTile(const math::GridAddress& address);
    // A cannon manned by the controller's animal on the four cells around
    // the address (their tiles replaced by strong ones, anchors for the first
    // cannon). Refused with a warning unless all four cells lie in the grid.
    void addCannon(Symbol controller, const math::GridAddress& address);
    // A block on every complete square of the block lattice (offset by one
    // from the centre square) not yet covered; the new ones are appended to
    // `made` too.
    void placeBarrels(std::vector<Block*>& made);
    // A new block covering the square from the address when its four cells
    // hold breakable tiles not covered by a block; null otherwise. The caller
    // keeps it.
    Block* makeBlock(const math::GridAddress& address);
    bool hasBlockAt(const math::GridAddress& address) const;
    // Between the square's first and last cell, at height 0.
    void positionBlock(Block& block) const;
    // Takes the tile out of the cell (without a parent); the block on it
    // breaks apart. The caller owns the tile and calls tilesChanged once all
    // removals of the moment are done. Null for an empty cell or one outside
    // the grid.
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

    // ---- queries ----------------------------------------------------------------------------
    bool hasNoBlocks() const { return m_blocks.empty(); }
    unsigned blockCount() const { return static_cast<unsigned>(m_blocks.size()); }
    Block* block(unsigned index) const { return m_blocks[index].get(); }
    unsigned cannonCount() const { return static_cast<unsigned>(m_cannons.size()); }
    RaftCannon* cannon(unsigned index) const { return m_cannons[index].get(); }
    unsigned ammoPileCount() const { return static_cast<unsigned>(m_ammoPiles.size()); }
    AmmoPile* ammoPile(unsigned index) const { return m_ammoPiles[index].get(); }
    // The kind of the last pile; the level's default ammunition without one.
    Symbol currentAmmoType() const;
    // The group of tiles holding an anchor; -1 when none does.
    std::int32_t anchorComponent() const { return m_anchorComponent; }
    // The address of every intact tile whose sphere the sphere or capsule
    // touches (none unless it touches the raft's sphere), in grid order.
    void tilesHitBySphere(const math::Sphere& sphere, std::vector<math::GridAddress>& out) const;
    void tilesHitByCapsule(const math::Capsule& capsule, std::vector<math::GridAddress>& out) const;
    // The world position of a breakable tile chosen at random; the raft's
    // without one.
    math::Vector3D randomTargetPoint() const;
    Reticle& reticle() { return m_reticle; }
    const Reticle& reticle() const { return m_reticle; }

    // ---- battle -----------------------------------------------------------------------------
    // The reload time is over, or no shot of the player flies.
    bool canFire() const;
    // canFire, for a current ammunition that fires again while the button is held.
    bool canAutoFire() const;
    bool hasIdleCannon() const;
    // Every idle cannon fires a packet of the current ammunition (taken from
    // the last pile, which goes when empty): one shot each. Nothing when no
    // cannon is idle or the engine lacks the kind (one log line).
    void fire();
    // Takes the pile: one of the last pile's kind adds to it.
    void addAmmoPile(AmmoPile* pile);
    // Every cannon aims at the point under the mouse: on the nearest barrel
    // the mouse is over, else on the water within the firing range.
    void aim();
    // After tiles were removed: the groups of joined tiles labelled, every
    // group without an anchor broken off as wreckage, the floor rebuilt.
    void tilesChanged();
    // A hit: addShake(1).
    void shake() { addShake(1.0f); }
    // The shaking grows by the amount, kept within 0 and 1.
    void addShake(float amount);
    // The cannons stay frozen for the time.
    void setFreezeTime(float seconds);
    bool isFrozen() const { return m_freezeTime > 0.0f; }
    float freezeTime() const { return m_freezeTime; }
    float fireDelay() const { return m_fireDelay; }
    float shakeAmount() const { return m_shake; }
    float rockAmount() const { return m_rock; }
    // The height the raft floats towards now.
    float floatTarget() const;

    // Every frame: the clocks, floating and rocking (at rest in the build
    // phase), the tiles and fires, aiming and the cannons in the battle, the
    // reticle.
    void update(float step);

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

    // ---- bounds and outline -------------------------------------------------------------
    // The union of the tiles' boxes (centre in raft coordinates) and the
    // sphere around it.
    void computeBounds();
    // The sides of the tiles that no tile covers, in raft coordinates at
    // height 0.
    void buildOutline();
    const math::Box& bounds() const { return m_bounds; }
    const math::Sphere& boundingSphere() const { return m_boundingSphere; }
    const std::vector<math::Segment>& outline() const { return m_outline; }
    math::Box worldBox() const;
    math::Sphere worldSphere() const;

    // ---- drawing (PiratesRaftDrawing.cpp) ------------------------------------------------
    // The floor's three meshes made again from the tiles: the deck, the front
    // faces and the side faces turned towards x = 0, each one quad per run of
    // tiles of one kind (part 0 breakable, part 1 strong).
    void rebuildFloor();
    // The build view: the tiles, the rope lashings between the rows, the
    // blocks back to front; at the origin, without rocking.
    void renderBuildView(video::Canvas& canvas);
    // The blocks into the level's drawing list.
    void addBlocksToRenderList();
    // The three meshes (sides, fronts, deck) in the raft's world transform.
    void renderFloor(video::Canvas& canvas);
    // The cannons, the fires of burning tiles and the loose fires, back to front.
    void renderCannonsAndFires(video::Canvas& canvas);
    void renderReticle(video::Canvas& canvas) { m_reticle.render(canvas); }
    // The outline as bands of the half-width around the raft's position at height 0.
    void renderOutline(video::Canvas& canvas, const Color& color, float halfWidth) const;
    mesh::Mesh& topMesh() const { return *m_topMesh; }
    mesh::Mesh& endMesh() const { return *m_endMesh; }
    mesh::Mesh& sideMesh() const { return *m_sideMesh; }

    // One run of tiles of a floor mesh: from its start along its scan line,
    // of one kind; a side run faces -x (left) or +x.
    struct FloorRun {
        math::GridAddress start;
        std::uint32_t length = 1;
        bool breakable = true;
        bool left = false;
    };

private:
    void createFloorMeshes();
    void buildTopFaces();
    void buildEndFaces();
    void buildSideFaces();
    // The mesh's definition made anew with four vertices per run, filled by
    // the builder's corners, and one index list per run in its part.
    void fillFloorMesh(std::unique_ptr<mesh::MeshDefinition>& data, mesh::Mesh& drawn, Symbol breakableTexture,
                       const std::vector<FloorRun>& runs,
                       void (Raft::*corners)(const FloorRun& run, math::Vector3D* at, math::Vector2D* uv) const,
                       std::uint32_t color);
    void topCorners(const FloorRun& run, math::Vector3D* at, math::Vector2D* uv) const;
    void endCorners(const FloorRun& run, math::Vector3D* at, math::Vector2D* uv) const;
    void sideCorners(const FloorRun& run, math::Vector3D* at, math::Vector2D* uv) const;

    std::unique_ptr<TileFloor>& cell(std::uint32_t x, std::uint32_t y) {
        return m_tiles[static_cast<std::size_t>(x) * m_gridSize.y + y];
    }
    void fireStep(TileFloor& tile);
    void labelComponents();
    void breakOffLooseTiles();
    // The first block covering the address breaks apart and is deleted.
    void breakBlockAt(const math::GridAddress& address);
    void updateFloat(float step);
    void updateRocking(float step);
    void loadCurrentAmmo();

    float m_fireDelay = 0.0f;
    std::vector<std::unique_ptr<RaftCannon>> m_cannons;
    Reticle m_reticle;
    std::vector<std::unique_ptr<AmmoPile>> m_ammoPiles;
    math::GridAddress m_gridSize;
    std::vector<std::unique_ptr<TileFloor>> m_tiles;   // column by column
    std::vector<math::Segment> m_outline;
    math::Box m_bounds;
    math::Sphere m_boundingSphere;
    std::vector<std::unique_ptr<Block>> m_blocks;
    std::vector<std::unique_ptr<RaftFire>> m_fires;
    float m_rock = 0.0f;
    float m_shake = 0.0f;
    std::int32_t m_anchorComponent = -1;
    float m_freezeTime = 0.0f;
    std::unique_ptr<mesh::Mesh> m_topMesh;
    std::unique_ptr<mesh::Mesh> m_endMesh;
    std::unique_ptr<mesh::Mesh> m_sideMesh;
    std::unique_ptr<mesh::MeshDefinition> m_topData;
    std::unique_ptr<mesh::MeshDefinition> m_endData;
    std::unique_ptr<mesh::MeshDefinition> m_sideData;
    std::vector<FloorRun> m_runs;
};

}  // namespace pirates
