/*
 * Keeps the player's raft as a grid of floor tiles held cell by cell, with 2-by-2 breakable blocks
 * laid over them, cannons with their crews, fires, and a stack of ammunition piles. Tiles come
 * from addTile, addCannon and placed pieces; reset and isValid lay blocks over the tiles; update
 * runs each frame. Outside the build phase update floats and rocks the raft, ticks tiles and
 * spreads fire, and in battle it aims and ticks the cannons. When tiles break, tilesChanged
 * relabels the connected groups, sends each group without an anchor tile off as wreckage, and
 * rebuilds the floor. Level data is read from the current level, and most lookups fall back to
 * defaults when there is none.
 */
#include "Pirates/source/PiratesRaft.h"

#include <algorithm>
#include <cmath>

#include "Pirates/source/AmmoBarrel.h"
#include "Pirates/source/AmmoDefinition.h"
#include "Pirates/source/AmmoPile.h"
#include "Pirates/source/Animal.h"
#include "Pirates/source/Block.h"
#include "Pirates/source/LevelDefinition.h"
#include "Pirates/source/Packet.h"
#include "Pirates/source/Piece.h"
#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/PiratesTunables.h"
#include "Pirates/source/RaftCannon.h"
#include "Pirates/source/RaftFire.h"
#include "Pirates/source/RaftWreckage.h"
#include "Pirates/source/Ship.h"
#include "Pirates/source/ShipSet.h"
#include "Pirates/source/TileFloor.h"
#include "error/ErrorReport.h"
#include "math/Intersection.h"
#include "math/Interpolation.h"
#include "math/Noise.h"
#include "math/Plane.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "math/Random.h"
#include "misc/Log.h"
#include "platform/Format.h"
#include "video/Camera.h"

namespace pirates {

namespace {

// Passed with __LINE__ as the source of the warnings raised by addTile and addCannon.
const char16_t* const RAFT_SOURCE = u"Pirates/source/PiratesRaft.cpp";

// Null when no level is current; callers then fall back to defaults such as an empty address or
// the origin.
const LevelDefinition* raftDefinition() {
    const Level* level = currentLevel();
    return level ? &level->levelDefinition() : nullptr;
}

// PHASE_NONE without a level, which update treats like any phase other than build or battle: the
// raft floats and rocks, but its cannons only get their crews placed.
std::int32_t levelPhase() {
    const Level* level = currentLevel();
    return level ? level->phase() : Level::PHASE_NONE;
}

// A default GridAddress when there is no definition.
math::GridAddress centerAddress() {
    const LevelDefinition* definition = raftDefinition();
    return definition ? definition->gridCenter() : math::GridAddress();
}

// Moves `value` towards `target` by at most `most`.
float approach(float value, float target, float most) {
    // For example, approach(2, 5, 1) gives 3 and approach(4.5, 5, 1) gives 5: the min and max stop
    // at the target rather than overshooting it.
    if (value < target) return std::min(value + most, target);
    return std::max(value - most, target);
}

}  // namespace

Raft::Raft() {
    // Without a definition, m_gridSize keeps the value it was given in the class.
    if (const LevelDefinition* definition = raftDefinition()) m_gridSize = definition->gridSize();
    // One slot per cell, laid out by x then y. tile() reads slot x * gridSize.y + y, so on a
    // 4-by-3 grid cell (2,1) is slot 7.
    m_tiles.resize(static_cast<std::size_t>(m_gridSize.x) * m_gridSize.y);
    createFloorMeshes();
}

Raft::~Raft() = default;

// The index is ignored; the whole raft answers as one sphere.
math::Sphere Raft::sphere(int) const { return worldSphere(); }

math::Vector3D Raft::cellPosition(std::uint32_t x, std::uint32_t y) const {
    const LevelDefinition* definition = raftDefinition();
    math::Vector3D at = definition ? definition->positionOf(x, y) : math::Vector3D();
    // Lifts the cell to deck level less a quarter tile. Every tile, cannon and block position on
    // the raft is derived from this.
    at.y += DECK_HEIGHT - TILE_SIZE * 0.25f;
    return at;
}

TileFloor* Raft::tile(std::uint32_t x, std::uint32_t y) const {
    // A cell outside the grid yields null instead of indexing past the vector.
    if (!isInside(x, y)) return nullptr;
    return m_tiles[static_cast<std::size_t>(x) * m_gridSize.y + y].get();
}

bool Raft::hasNeighbourTile(std::uint32_t x, std::uint32_t y) const {
    const math::GridAddress address(x, y);
    for (unsigned direction = 0; direction < DIRECTION_COUNT; ++direction) {
        math::GridAddress next;
        if (neighbour(address, direction, next) && hasTile(next.x, next.y)) return true;
    }
    return false;
}

// Direction 0 steps to y-1, 1 to x+1, 2 to y+1 and 3 to x-1; any other value fails.
bool Raft::neighbour(const math::GridAddress& address, unsigned direction, math::GridAddress& out) const {
    // Widened to 64 bits so that stepping down from 0 gives -1, which isInside rejects, instead of
    // wrapping to the largest unsigned value.
    std::int64_t x = address.x;
    std::int64_t y = address.y;
    switch (direction) {
    case 0: --y; break;
    case 1: ++x; break;
    case 2: ++y; break;
    case 3: --x; break;
    default: return false;
    }
    if (!isInside(x, y)) return false;
    out.set(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    return true;
}

void Raft::addTile(const math::GridAddress& address) {
    if (!isInside(address.x, address.y)) {
        const std::u16string message =
            platform::format(u"Tile address %u,%u lies outside the raft's grid of %u by %u; no tile added", address.x,
                             address.y, m_gridSize.x, m_gridSize.y);
        error::warning(RAFT_SOURCE, __LINE__, "pirates::Raft::addTile", message.c_str(), false);
        return;
    }
    // Only the tile at the grid's centre address becomes an anchor. That keeps its group attached
    // in breakOffLooseTiles.
    auto* tile = new TileFloor();
    tile->setParent(this);
    tile->setPosition(cellPosition(address));
    tile->setAddress(address);
    tile->setPlaced(true);
    const LevelDefinition* definition = raftDefinition();
    if (definition && definition->isCenterAddress(address.x, address.y)) tile->setAnchor(true);
    // Replaces whatever the cell held before.
    cell(address.x, address.y).reset(tile);
}

// Hands the tile to the caller detached from the raft, and breaks any block covering the cell. An
// empty cell inside the grid still breaks its block and returns null.
TileFloor* Raft::removeTile(std::uint32_t x, std::uint32_t y) {
    if (!isInside(x, y)) return nullptr;
    TileFloor* tile = cell(x, y).release();
    if (tile) tile->setParent(nullptr);
    breakBlockAt(math::GridAddress(x, y));
    return tile;
}

void Raft::addCannon(Symbol controller, const math::GridAddress& address) {
    // Rejects an x or y of 0 as well as any address outside the grid.
    if (address.x < 1 || address.y < 1 || !isInside(address.x, address.y)) {
        const std::u16string message = platform::format(
            u"Cannon address %u,%u does not keep the cannon's four cells inside the raft's grid of %u by %u; no "
            u"cannon added",
            address.x, address.y, m_gridSize.x, m_gridSize.y);
        error::warning(RAFT_SOURCE, __LINE__, "pirates::Raft::addCannon", message.c_str(), false);
        return;
    }
    // The crew animal may be null; the cannon is made either way.
    Animal* animal = createAnimal(controller);
    auto* made = new RaftCannon(controller, animal, address);
    m_cannons.emplace_back(made);
    Cannon& gun = made->cannon();
    gun.setMinAngle(Cannon::MOUNTED_MIN_ANGLE);
    gun.setParent(this);
    if (animal) animal->setParent(this);
    math::Vector3D at;
    // Averages the positions of the cannon's cells, then sets the height to DECK_HEIGHT +
    // CANNON_HEIGHT.
    for (unsigned k = 0; k < RaftCannon::CELL_COUNT; ++k) at += cellPosition(made->cellAddress(k));
    at *= 1.0f / static_cast<float>(RaftCannon::CELL_COUNT);
    at.y = DECK_HEIGHT + CANNON_HEIGHT;
    gun.setPosition(at);
    made->placeAnimal(DECK_HEIGHT);

    // Only the first cannon on the raft counts as the captain's. Its footing tiles become anchors,
    // so the group under it never breaks off.
    const bool captain = m_cannons.size() == 1;
    for (unsigned k = 0; k < RaftCannon::CELL_COUNT; ++k) {
        const math::GridAddress footing = made->cellAddress(k);
        // Footing tiles are unbreakable: makeBlock won't cover them, fire won't catch on them and
        // randomTargetPoint never picks them. They replace any tile already in those cells.
        auto* tile = new TileFloor();
        tile->setBreakable(false);
        tile->setParent(this);
        tile->setPosition(cellPosition(footing));
        tile->setAddress(footing);
        tile->setPlaced(true);
        if (captain) tile->setAnchor(true);
        cell(footing.x, footing.y).reset(tile);
    }
}

void Raft::buildDefault() {
    const LevelDefinition* definition = raftDefinition();
    // Falls back to 6 by 6 when no level is current.
    math::GridAddress size = definition ? definition->initialRaftSize() : math::GridAddress(6, 6);
    if (size.x > m_gridSize.x || size.y > m_gridSize.y) {
        logReportf(u"pirates::Raft::buildDefault: the raft of %u by %u is larger than the grid of %u by %u; cut to "
                   u"the grid",
                   size.x, size.y, m_gridSize.x, m_gridSize.y);
        size.set(std::min(size.x, m_gridSize.x), std::min(size.y, m_gridSize.y));
    }
    const math::GridAddress center = centerAddress();
    // The grid's centre is half its size, so the cut square stays inside.
    const std::uint32_t x0 = center.x - size.x / 2;
    const std::uint32_t y0 = center.y - size.y / 2;
    for (std::uint32_t i = 0; i < size.x; ++i)
        for (std::uint32_t j = 0; j < size.y; ++j) addTile(math::GridAddress(x0 + i, y0 + j));
    // Applies the same bounds test as addCannon, so the captain's cannon is either placed at the
    // centre or only logged.
    if (center.x >= 1 && center.y >= 1 && isInside(center.x, center.y))
        addCannon(Symbol(CAPTAIN), center);
    else
        logReportf(u"pirates::Raft::buildDefault: a grid of %u by %u has no room for the captain's cannon",
                   m_gridSize.x, m_gridSize.y);
    // Emptying the ammo stack makes currentAmmoType fall back to the level's default ammunition.
    m_ammoPiles.clear();
}

// Lays barrels first, which adds blocks to m_blocks as a side effect. It is false with no blocks,
// and otherwise true only when a captain-controlled cannon sits exactly at the centre.
bool Raft::isValid() {
    std::vector<Block*> made;
    placeBarrels(made);
    if (m_blocks.empty()) return false;
    const math::GridAddress center = centerAddress();
    const Symbol captain(CAPTAIN);
    return std::any_of(m_cannons.begin(), m_cannons.end(), [&](const std::unique_ptr<RaftCannon>& held) {
        return held->controllerName() == captain && held->address() == center;
    });
}

void Raft::reset() {
    // The floor is rebuilt before barrels are laid. Bounds and outline are then taken from the
    // current tiles, and the raft returns to the origin.
    rebuildFloor();
    std::vector<Block*> made;
    placeBarrels(made);
    computeBounds();
    buildOutline();
    setPosition(math::Vector3D(0.0f, 0.0f, 0.0f));
}

void Raft::extinguishAll() {
    // Clears fires burning on tiles as well as loose fires that are still dying out.
    for (const auto& held : m_tiles)
        if (held && held->isBurning()) held->setFire(nullptr);
    m_fires.clear();
}

void Raft::prepareForBattle() {
    rebuildFloor();
    loadCurrentAmmo();
}

void Raft::refreshFloor() { rebuildFloor(); }

void Raft::loadCurrentAmmo() {
    // The cannons and the reticle all show the ammunition the next volley would use.
    const Symbol loaded = currentAmmoType();
    for (const auto& held : m_cannons) held->cannon().setAmmoType(loaded);
    m_reticle.setAmmoType(loaded);
}

void Raft::placeBarrels(std::vector<Block*>& made) {
    const math::GridAddress center = centerAddress();
    // Each axis starts on the parity opposite the centre's. A centre x of 8 gives x = 1, 3, 5, 7
    // and so on, so a block starting at 7 covers columns 7 and 8. Only new blocks go into made,
    // while m_blocks accumulates.
    for (std::uint32_t x = (center.x + 1) % 2; x < m_gridSize.x; x += 2)
        for (std::uint32_t y = (center.y + 1) % 2; y < m_gridSize.y; y += 2) {
            if (!hasTile(x, y)) continue;
            Block* block = makeBlock(math::GridAddress(x, y));
            if (!block) continue;
            m_blocks.emplace_back(block);
            made.push_back(block);
        }
}

// Covers address to address+1 on each axis. Returns null if any of the four cells is outside the
// grid, empty, unbreakable or already covered, so blocks never overlap.
Block* Raft::makeBlock(const math::GridAddress& address) {
    for (std::uint32_t i = 0; i < 2; ++i)
        for (std::uint32_t j = 0; j < 2; ++j) {
            const std::int64_t x = static_cast<std::int64_t>(address.x) + i;
            const std::int64_t y = static_cast<std::int64_t>(address.y) + j;
            if (!isInside(x, y)) return nullptr;
            const math::GridAddress covered(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
            const TileFloor* floor = tile(covered.x, covered.y);
            if (!floor || !floor->isBreakable() || hasBlockAt(covered)) return nullptr;
        }
    auto* block = new Block(address);
    block->setParent(this);
    positionBlock(*block);
    return block;
}

bool Raft::hasBlockAt(const math::GridAddress& address) const {
    return std::any_of(m_blocks.begin(), m_blocks.end(),
                       [&](const std::unique_ptr<Block>& held) { return held->contains(address); });
}

void Raft::positionBlock(Block& block) const {
    // Sets the block at the midpoint of its first and last cells, at raft-local height 0.
    math::Vector3D at = math::scaled(cellPosition(block.minAddress()) + cellPosition(block.maxAddress()), 0.5f);
    at.y = 0.0f;
    block.setPosition(at);
}

void Raft::breakBlockAt(const math::GridAddress& address) {
    // Breaks only the first block containing the cell. erase invalidates the iterator, hence the
    // immediate return.
    for (auto held = m_blocks.begin(); held != m_blocks.end(); ++held) {
        if (!(*held)->contains(address)) continue;
        (*held)->breakApart();
        m_blocks.erase(held);
        if (Level* level = currentLevel()) level->tutorialHints().blockBroken();
        return;
    }
}

// Needs the piece settled within SETTLED_DEGREES. Each of its tiles must lie over an empty build
// cell, and at least one must sit next to an existing raft tile.
bool Raft::canPlacePiece(const Piece& piece) const {
    if (piece.transform().angle() > Piece::SETTLED_DEGREES) return false;
    const LevelDefinition* definition = raftDefinition();
    if (!definition) return false;
    bool touching = false;
    for (unsigned i = 0; i < piece.tileCount(); ++i) {
        math::GridAddress address;
        if (!definition->addressUnder(piece.tile(i)->worldPosition(), address)) return false;
        if (hasTile(address.x, address.y)) return false;
        if (!definition->isBuildCell(address)) return false;
        // Once touching is true this loop is skipped, but every tile still goes through the other
        // checks.
        for (unsigned direction = 0; !touching && direction < DIRECTION_COUNT; ++direction) {
            math::GridAddress next;
            if (neighbour(address, direction, next) && hasTile(next.x, next.y)) touching = true;
        }
    }
    return touching;
}

void Raft::snapPiecePosition(Piece& piece) const {
    // Moves the whole piece by the offset that puts its first tile exactly over its cell in world
    // space. Nothing moves when placement is not allowed.
    if (piece.tileCount() == 0 || !canPlacePiece(piece)) return;
    const LevelDefinition* definition = raftDefinition();
    const math::Vector3D first = piece.tile(0)->worldPosition();
    math::GridAddress address;
    if (!definition || !definition->addressUnder(first, address)) return;
    const math::Vector3D target = worldTransform().toWorld(cellPosition(address));
    piece.setWorldPosition(piece.worldPosition() + (target - first));
}

bool Raft::placePiece(Piece& piece) {
    if (!canPlacePiece(piece)) return false;
    const LevelDefinition* definition = raftDefinition();
    // Takes tiles from the front until the piece is empty. The position is read before takeTile,
    // and addressUnder is trusted because canPlacePiece already passed for every tile.
    while (piece.tileCount() > 0) {
        const math::Vector3D at = piece.tile(0)->worldPosition();
        TileFloor* tile = piece.takeTile(0);
        math::GridAddress address;
        definition->addressUnder(at, address);
        tile->setParent(this);
        tile->setPosition(cellPosition(address));
        tile->setAddress(address);
        tile->setPlaced(true);
        tile->setHighlighted(false);
        cell(address.x, address.y).reset(tile);
    }
    computeBounds();
    buildOutline();
    return true;
}

// Each tile is updated and then fire-stepped. Broken tiles are deleted at once, and groups are
// relabelled only once at the end if any broke.
void Raft::updateTiles(float step) {
    bool changed = false;
    for (std::uint32_t x = 0; x < m_gridSize.x; ++x)
        for (std::uint32_t y = 0; y < m_gridSize.y; ++y) {
            TileFloor* floor = tile(x, y);
            if (!floor) continue;
            floor->update(step);
            fireStep(*floor);
            if (floor->isBroken()) {
                delete removeTile(x, y);
                changed = true;
            }
        }
    if (changed) tilesChanged();
}

// A spreading fire lights neighbours one generation higher, up to maxFireGeneration. With
// maxFireGeneration 2, generation 0 lights generation 1, which lights generation 2, which lights
// none. Without fireSpreadAllDirections, only the first eligible neighbour in direction order 0 to
// 3 catches.
void Raft::fireStep(TileFloor& burning) {
    RaftFire* fire = burning.fire();
    if (!fire || !fire->isSpreading()) return;
    const Tunables& settings = tunables();
    if (static_cast<std::uint32_t>(fire->generation()) < settings.maxFireGeneration) {
        for (unsigned direction = 0; direction < DIRECTION_COUNT; ++direction) {
            math::GridAddress next;
            if (!neighbour(burning.address(), direction, next)) continue;
            TileFloor* catching = tile(next.x, next.y);
            if (!catching || catching->isBroken() || catching->isBurning() || !catching->isBreakable()) continue;
            catching->setFire(new RaftFire(fire->generation() + 1));
            if (!settings.fireSpreadAllDirections) break;
        }
    }
    // Whether or not it spread, the tile burns out, and its now dying fire moves to m_fires until
    // it finishes.
    burning.burnOut();
    fire->setState(RaftFire::STATE_DYING);
    m_fires.emplace_back(burning.takeFire());
}

void Raft::updateLooseFires(float step) {
    // Removal swaps in the last fire without advancing i, so that fire is checked too. The order
    // of m_fires is not kept.
    for (std::size_t i = 0; i < m_fires.size();) {
        m_fires[i]->update(step);
        if (m_fires[i]->isBurntOut()) {
            m_fires[i] = std::move(m_fires.back());
            m_fires.pop_back();
        } else {
            ++i;
        }
    }
}

// The order matters: breakOffLooseTiles reads the component ids just set, and the floor is rebuilt
// only after loose tiles have left the grid.
void Raft::tilesChanged() {
    labelComponents();
    breakOffLooseTiles();
    rebuildFloor();
}

// Gives every tile the id of its four-connected group, numbered from 0 in scan order.
// m_anchorComponent ends as the id of the last group scanned that holds an anchor, or -1 if none
// does.
void Raft::labelComponents() {
    m_anchorComponent = -1;
    for (const auto& held : m_tiles)
        if (held) held->setComponent(-1);
    // A flood fill of our own stack: a grid from data may be large.
    std::vector<math::GridAddress> pending;
    std::int32_t id = 0;
    for (std::uint32_t x = 0; x < m_gridSize.x; ++x)
        for (std::uint32_t y = 0; y < m_gridSize.y; ++y) {
            TileFloor* first = tile(x, y);
            if (!first || first->component() != -1) continue;
            first->setComponent(id);
            pending.push_back(math::GridAddress(x, y));
            // Tiles are labelled when pushed rather than when popped, so each is pushed at most
            // once.
            while (!pending.empty()) {
                const math::GridAddress at = pending.back();
                pending.pop_back();
                if (tile(at.x, at.y)->isAnchor()) m_anchorComponent = id;
                for (unsigned direction = 0; direction < DIRECTION_COUNT; ++direction) {
                    math::GridAddress next;
                    if (!neighbour(at, direction, next)) continue;
                    TileFloor* joined = tile(next.x, next.y);
                    if (!joined || joined->component() != -1) continue;
                    joined->setComponent(id);
                    pending.push_back(next);
                }
            }
            ++id;
        }
}

// If m_anchorComponent is -1, every tile breaks off.
void Raft::breakOffLooseTiles() {
    // One wreckage for each group without an anchor, by the group's id.
    std::vector<std::unique_ptr<RaftWreckage>> wreckage;
    for (std::uint32_t x = 0; x < m_gridSize.x; ++x)
        for (std::uint32_t y = 0; y < m_gridSize.y; ++y) {
            TileFloor* loose = tile(x, y);
            if (!loose || loose->component() == m_anchorComponent) continue;
            const std::size_t group = static_cast<std::size_t>(loose->component());
            // The vector grows to the group id, leaving null slots for groups that stay attached.
            if (wreckage.size() <= group) wreckage.resize(group + 1);
            if (!wreckage[group]) wreckage[group] = std::make_unique<RaftWreckage>();
            const math::Vector3D at = loose->worldPosition();
            // The tile's world position is kept, so it does not jump once it is unparented from
            // the raft.
            TileFloor* taken = cell(x, y).release();
            taken->setParent(nullptr);
            taken->setWorldPosition(at);
            wreckage[group]->addTile(taken);
            const math::GridAddress address(x, y);
            breakBlockAt(address);
            // Destroys any cannon standing on a cell that broke away.
            std::erase_if(m_cannons,
                          [&](const std::unique_ptr<RaftCannon>& held) { return held->occupies(address); });
        }
    computeBounds();
    buildOutline();
    Level* level = currentLevel();
    for (auto& sinking : wreckage) {
        if (!sinking) continue;
        sinking->recentre();
        sinking->initVelocity();
        // The level takes ownership. Without a level, the unique_ptr destroys the wreckage when
        // the function returns.
        if (level) level->addWreckage(sinking.release());
    }
}

Symbol Raft::currentAmmoType() const {
    // The top pile's ammunition comes first, then the level's default, and otherwise an empty
    // symbol.
    if (!m_ammoPiles.empty()) return m_ammoPiles.back()->definition()->name;
    const LevelDefinition* definition = raftDefinition();
    return definition ? definition->defaultPlayerAmmo() : Symbol::empty();
}

void Raft::tilesHitBySphere(const math::Sphere& sphere, std::vector<math::GridAddress>& out) const {
    // Appends without clearing out. It returns early when the raft's own sphere is missed and
    // skips broken tiles.
    if (!sphere.intersects(worldSphere())) return;
    for (std::uint32_t x = 0; x < m_gridSize.x; ++x)
        for (std::uint32_t y = 0; y < m_gridSize.y; ++y) {
            const TileFloor* held = tile(x, y);
            if (held && !held->isBroken() && held->worldSphere().intersects(sphere))
                out.push_back(math::GridAddress(x, y));
        }
}

void Raft::tilesHitByCapsule(const math::Capsule& capsule, std::vector<math::GridAddress>& out) const {
    // Same as tilesHitBySphere, but tested against a capsule.
    if (!math::sphereOverlapsCapsule(worldSphere(), capsule)) return;
    for (std::uint32_t x = 0; x < m_gridSize.x; ++x)
        for (std::uint32_t y = 0; y < m_gridSize.y; ++y) {
            const TileFloor* held = tile(x, y);
            if (held && !held->isBroken() && math::sphereOverlapsCapsule(held->worldSphere(), capsule))
                out.push_back(math::GridAddress(x, y));
        }
}

math::Vector3D Raft::randomTargetPoint() const {
    // A scratch list reused across calls and emptied after each pick.
    static std::vector<const TileFloor*> candidates;
    for (const auto& held : m_tiles)
        if (held && held->isBreakable()) candidates.push_back(held.get());
    // With no breakable tile, the raft's own position is the target.
    if (candidates.empty()) return worldPosition();
    const int chosen = math::randomInt(0, static_cast<int>(candidates.size()) - 1);
    const math::Vector3D at = candidates[static_cast<std::size_t>(chosen)]->worldPosition();
    candidates.clear();
    return at;
}

bool Raft::canFire() const {
    // Once the delay runs out it is always true. During the delay it is true only when no level is
    // current or no player shot is in flight.
    if (m_fireDelay <= 0.0f) return true;
    const Level* level = currentLevel();
    return !level || !level->hasPlayerShotsInFlight();
}

bool Raft::canAutoFire() const {
    const Pirates* engine = currentEngine();
    const AmmoDefinition* loaded = engine ? engine->ammoDefinition(currentAmmoType()) : nullptr;
    return loaded && loaded->autoFire && canFire();
}

bool Raft::hasIdleCannon() const {
    return std::any_of(m_cannons.begin(), m_cannons.end(),
                       [](const std::unique_ptr<RaftCannon>& held) { return !held->cannon().isFiring(); });
}

void Raft::fire() {
    // Uses one count from the top pile per volley. Each idle cannon fires its own Packet with a
    // fresh shot id from the level.
    if (!hasIdleCannon()) return;
    Level* level = currentLevel();
    Pirates* engine = currentEngine();
    if (!level || !engine) return;
    AmmoPile* top = m_ammoPiles.empty() ? nullptr : m_ammoPiles.back().get();
    const Symbol kind = top ? top->definition()->name : level->levelDefinition().defaultPlayerAmmo();
    AmmoDefinition* definition = top ? top->definition() : engine->ammoDefinition(kind);
    if (!definition) {
        logReportf(u"pirates::Raft::fire: no ammunition '%s' is defined; nothing fired", kind.toNonNullString().text());
        return;
    }
    if (top) {
        top->decrement();
        // An emptied pile is popped, and the pile beneath it becomes current.
        if (top->isEmpty()) m_ammoPiles.pop_back();
    }
    // Read after the decrement, so cannons and reticle show what the next volley will use.
    const Symbol loaded = currentAmmoType();
    for (const auto& held : m_cannons) {
        Cannon& gun = held->cannon();
        if (gun.isFiring()) continue;
        const std::int32_t shot = level->nextShotId();
        gun.fire(new Packet(definition, shot));
        level->shotFired(shot);
        gun.setAmmoType(loaded);
    }
    m_reticle.setAmmoType(loaded);
    addShake(0.5f);
    m_fireDelay = definition->firingDelay;
}

// Takes ownership of pile. A pile with the same name as the top is merged into it and deleted;
// otherwise it becomes the new top.
void Raft::addAmmoPile(AmmoPile* pile) {
    if (!pile) return;
    if (!m_ammoPiles.empty() && m_ammoPiles.back()->definition()->name == pile->definition()->name) {
        m_ammoPiles.back()->add(pile->count());
        delete pile;
    } else {
        m_ammoPiles.emplace_back(pile);
    }
    loadCurrentAmmo();
}

void Raft::aim() {
    Level* level = currentLevel();
    video::Camera* camera = level ? level->camera() : nullptr;
    if (!camera) return;
    const math::Segment ray = camera->mouseSegment();
    const math::Vector3D eye = camera->position();

    // The nearest targetable ship or barrel under the mouse.
    bool found = false;
    math::Vector3D foundAt;
    float nearest = 0.0f;
    // Compares squared distances from the eye to each target's position. The nearest wins, and on
    // a tie the first one seen is kept.
    auto consider = [&](const Target& target, const math::Vector3D& at) {
        if (!target.touchesSegment(ray)) return;
        const float distance = (at - eye).lengthSquared();
        if (found && distance >= nearest) return;
        found = true;
        foundAt = at;
        nearest = distance;
    };
    for (unsigned s = 0; s < level->shipSetCount(); ++s) {
        const ShipSet* set = level->shipSet(s);
        for (unsigned i = 0; i < set->shipCount(); ++i)
            if (const Ship* ship = set->ship(i); ship->isTargetable()) consider(*ship, ship->worldPosition());
    }
    for (unsigned i = 0; i < level->ammoBarrelCount(); ++i) {
        const AmmoBarrel* barrel = level->ammoBarrel(i);
        consider(*barrel, barrel->worldPosition());
    }

    math::Vector3D point;
    math::Vector3D along;
    float t = 0.0f;
    bool placed = false;
    if (found) {
        // Aims at the point where the ray crosses a plane through the target facing the camera.
        const math::Plane facing(foundAt, math::scaled(camera->forward(), -1.0f));
        placed = ray.intersectPlane(facing, point, along, t);
    }
    if (!placed) {
        const float range = tunables().firingRange;
        const bool onWater = ray.intersectPlane(level->levelDefinition().waterPlane(), point, along, t);
        // With a range of 100, a water hit at z -150, a hit at a z greater than the eye's, or a
        // miss is replaced by the ray's crossing of the plane z = -100. It becomes (0, 0, -100) if
        // the ray never crosses that plane.
        if (!onWater || eye.z < point.z || point.z < -range) {
            const math::Plane farthest(math::Vector3D(0.0f, 0.0f, -range), math::Vector3D(0.0f, 0.0f, 1.0f));
            if (!ray.intersectPlane(farthest, point, along, t)) point.set(0.0f, 0.0f, -range);
        }
    }

    for (const auto& held : m_cannons) {
        Cannon& gun = held->cannon();
        math::Vector3D target = point;
        const float depth = gun.worldPosition().z;
        // Clamps the target's z to at most the cannon's own z.
        if (target.z >= depth) target.z = depth;
        gun.setTarget(target);
        held->placeAnimal(DECK_HEIGHT);
    }
    m_reticle.setDistance((point - worldPosition()).length());
}

// Shake is kept between 0 and 1.
void Raft::addShake(float amount) { m_shake = math::clamp(m_shake + amount, 0.0f, 1.0f); }

// Pushes the frozen state to every cannon, so each of them stops or resumes together.
void Raft::setFreezeTime(float seconds) {
    m_freezeTime = seconds;
    for (const auto& held : m_cannons) held->setFrozen(isFrozen());
}

float Raft::floatTarget() const {
    // The sunk height is used only when there are no blocks and the level has failed.
    if (m_blocks.empty() && levelPhase() == Level::PHASE_FAILED) return SUNK_FLOAT;
    // Ten or more blocks float highest; 4 blocks float 40% of the way from LOWEST_FLOAT to
    // HIGHEST_FLOAT.
    const float share = std::min(static_cast<float>(m_blocks.size()) / 10.0f, 1.0f);
    return math::lerp(LOWEST_FLOAT, HIGHEST_FLOAT, share);
}

void Raft::updateFloat(float step) {
    // Rises or sinks at most 10 units a second, while x and z are held at 0.
    const float height = approach(worldPosition().y, floatTarget(), 10.0f * step);
    setPosition(math::Vector3D(0.0f, height, 0.0f));
}

void Raft::updateRocking(float step) {
    // Shake decays by 0.5 a second, so the 0.5 added by a volley is gone in one second, and rock
    // follows it at up to 4 a second.
    m_shake = std::max(m_shake - 0.5f * step, 0.0f);
    m_rock = approach(m_rock, m_shake, 4.0f * step);
    // The floor of LEAST_ROCK keeps the raft rocking a little even when calm.
    const float amplitude = std::max(m_rock, LEAST_ROCK);
    const Pirates* engine = currentEngine();
    const float timer = engine ? engine->time() : 0.0f;
    transform().setAxis(math::Vector3D(0.0f, 0.0f, -1.0f));
    // Rolls about -z by 15 times the amplitude times a noise sample that drifts at half the
    // engine's time.
    transform().setAngle(15.0f * amplitude * math::noise3D(math::Vector3D(0.5f * timer + 1.234f, 2.345f, 3.456f)));
}

void Raft::update(float step) {
    if (m_fireDelay > 0.0f) m_fireDelay -= step;
    if (m_freezeTime > 0.0f) setFreezeTime(m_freezeTime - step);
    const std::int32_t phase = levelPhase();
    // During building the raft is held level at the origin, so pieces snap to an unmoving grid.
    if (phase != Level::PHASE_BUILD) {
        updateFloat(step);
        updateRocking(step);
    } else {
        setPosition(math::Vector3D(0.0f, 0.0f, 0.0f));
        transform().setAngle(0.0f);
    }
    updateTiles(step);
    updateLooseFires(step);
    // Cannons aim and update only in battle, and not while frozen; otherwise only their crews are
    // placed.
    if (phase == Level::PHASE_BATTLE) {
        if (isFrozen()) {
            for (const auto& held : m_cannons) held->placeAnimal(DECK_HEIGHT);
        } else {
            aim();
        }
        for (const auto& held : m_cannons) held->update(step);
    } else {
        for (const auto& held : m_cannons) held->placeAnimal(DECK_HEIGHT);
    }
    m_reticle.setState(canAutoFire() || canFire() ? Reticle::STATE_READY : Reticle::STATE_DIMMED);
    m_reticle.update(step);
}

// Takes the union of the tiles' world boxes, with the centre converted to raft-local so worldBox
// and worldSphere follow the raft as it floats and rocks. The radius is the length of the extents.
// With no tiles the bounds stay a default Box.
void Raft::computeBounds() {
    bool first = true;
    m_bounds = math::Box();
    for (const auto& held : m_tiles) {
        if (!held) continue;
        if (first)
            m_bounds = held->worldBox();
        else
            m_bounds.include(held->worldBox());
        first = false;
    }
    m_bounds.center = worldTransform().toLocal(m_bounds.center);
    m_boundingSphere = math::Sphere(m_bounds.center, m_bounds.extents.length());
}

// Rebuilt from the current transform on each call; only the centre moves, while the extents are
// kept as computed.
math::Box Raft::worldBox() const { return math::Box(worldTransform().toWorld(m_bounds.center), m_bounds.extents); }

math::Sphere Raft::worldSphere() const {
    return math::Sphere(worldTransform().toWorld(m_boundingSphere.center), m_boundingSphere.radius);
}

}  // namespace pirates
