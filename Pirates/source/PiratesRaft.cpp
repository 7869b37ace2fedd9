#include "Pirates/source/PiratesRaft.h"

#include "Pirates/source/LevelDefinition.h"
#include "Pirates/source/Piece.h"
#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/PiratesTunables.h"
#include "Pirates/source/RaftFire.h"
#include "Pirates/source/TileFloor.h"
#include "error/ErrorReport.h"
#include "platform/Format.h"

namespace pirates {

namespace {

const LevelDefinition* raftDefinition() {
    const Level* level = currentLevel();
    return level ? &level->levelDefinition() : nullptr;
}

}  // namespace

Raft::Raft() {
    if (const LevelDefinition* definition = raftDefinition()) m_gridSize = definition->gridSize();
    m_tiles.resize(static_cast<std::size_t>(m_gridSize.x) * m_gridSize.y);
}

Raft::~Raft() = default;

math::Vector3D Raft::cellPosition(std::uint32_t x, std::uint32_t y) const {
    const LevelDefinition* definition = raftDefinition();
    math::Vector3D at = definition ? definition->positionOf(x, y) : math::Vector3D();
    at.y += DECK_HEIGHT - TILE_SIZE * 0.25f;
    return at;
}

TileFloor* Raft::tile(std::uint32_t x, std::uint32_t y) const {
    if (!isInside(x, y)) return nullptr;
    return m_tiles[static_cast<std::size_t>(x) * m_gridSize.y + y].get();
}

bool Raft::neighbour(const math::GridAddress& address, unsigned direction, math::GridAddress& out) const {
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
        error::warning(u"Pirates/source/PiratesRaft.cpp", __LINE__, "pirates::Raft::addTile", message.c_str(), false);
        return;
    }
    auto* tile = new TileFloor();
    tile->setParent(this);
    tile->setPosition(cellPosition(address));
    tile->setAddress(address);
    tile->setPlaced(true);
    const LevelDefinition* definition = raftDefinition();
    if (definition && definition->isCenterAddress(address.x, address.y)) tile->setAnchor(true);
    cell(address.x, address.y).reset(tile);
}

TileFloor* Raft::removeTile(std::uint32_t x, std::uint32_t y) {
    if (!isInside(x, y)) return nullptr;
    TileFloor* tile = cell(x, y).release();
    if (tile) tile->setParent(nullptr);
    return tile;
}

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
        for (unsigned direction = 0; !touching && direction < DIRECTION_COUNT; ++direction) {
            math::GridAddress next;
            if (neighbour(address, direction, next) && hasTile(next.x, next.y)) touching = true;
        }
    }
    return touching;
}

void Raft::snapPiecePosition(Piece& piece) const {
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
    burning.burnOut();
    fire->setState(RaftFire::STATE_DYING);
    m_fires.emplace_back(burning.takeFire());
}

void Raft::updateLooseFires(float step) {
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

math::Box Raft::worldBox() const { return math::Box(worldTransform().toWorld(m_bounds.center), m_bounds.extents); }

math::Sphere Raft::worldSphere() const {
    return math::Sphere(worldTransform().toWorld(m_boundingSphere.center), m_boundingSphere.radius);
}

}  // namespace pirates
