/*
 * Holds tiles broken off the raft as one falling body. The wreckage owns the tiles as its
 * children, moves its own position under a simple fall, and lets the level draw each tile. Tiles
 * are added first, and recentre then puts the body at their middle.
 */
#include "Pirates/source/RaftWreckage.h"

#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/Tile.h"
#include "math/Random.h"

namespace pirates {

RaftWreckage::RaftWreckage() = default;

RaftWreckage::~RaftWreckage() = default;

void RaftWreckage::addTile(Tile* tile) {
    tile->setParent(this);
    m_tiles.emplace_back(tile);
}

void RaftWreckage::recentre() {
    if (m_tiles.empty()) return;
    math::Vector3D mean;
    for (const auto& tile : m_tiles) mean += tile->worldPosition();
    mean *= 1.0f / static_cast<float>(m_tiles.size());
    // Each tile's world position is saved before the parent moves and written back afterwards,
    // because moving the parent would otherwise carry its children along. Two tiles at x 0 and 10
    // put the wreckage at 5.
    std::vector<math::Vector3D> kept;
    kept.reserve(m_tiles.size());
    for (const auto& tile : m_tiles) kept.push_back(tile->worldPosition());
    setWorldPosition(mean);
    for (std::size_t i = 0; i < m_tiles.size(); ++i) m_tiles[i]->setWorldPosition(kept[i]);
}

void RaftWreckage::initVelocity() { m_velocity.set(0.0f, math::randomFloat(10.0f, 30.0f), 0.0f); }

void RaftWreckage::update(float step) {
    // Gravity is 150 before the splash. After it, gravity is 40 and the speed is cut to 95 % on
    // every step.
    const math::Vector3D acceleration(0.0f, m_splashed ? -40.0f : -150.0f, 0.0f);
    const float damping = m_splashed ? 0.95f : 1.0f;
    m_velocity += math::scaled(acceleration, step);
    m_velocity *= damping;
    const math::Vector3D at = worldPosition() + math::scaled(m_velocity, step);
    setWorldPosition(at);
    // The water is tested only until the first splash.
    if (m_splashed) return;
    const Level* level = currentLevel();
    const float water = level ? level->waterHeightAt(at) : 0.0f;
    if (water > at.y) {
        static const Symbol raftWreckageSplash(u"raftWreckageSplash");
        callEngineScriptAt(raftWreckageSplash, at);
        m_velocity *= 0.5f;
        m_splashed = true;
    }
}

void RaftWreckage::render(video::Canvas&) {
    Level* level = currentLevel();
    if (!level) return;
    // The canvas is not used here; the level draws the tiles.
    for (const auto& tile : m_tiles) level->addToRenderList(tile.get());
}

}  // namespace pirates
