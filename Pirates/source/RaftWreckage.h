#pragma once
// pirates::RaftWreckage: tiles broken off the raft, falling into the sea as
// one piece. It is thrown up, falls, splashes once and sinks slowly; the
// level deletes it once it is deep enough.

#include <memory>
#include <vector>

#include "math/SpatialNode3D.h"
#include "math/Vector3D.h"

namespace video {
class Canvas;
}

namespace pirates {

class Tile;

class RaftWreckage : public game::SpatialNode3D {
public:
    // The height below which the wreckage is gone.
    static constexpr float GONE_HEIGHT = -200.0f;

    RaftWreckage();
    // Deletes the tiles.
    ~RaftWreckage() override;
    RaftWreckage(const RaftWreckage&) = delete;
    RaftWreckage& operator=(const RaftWreckage&) = delete;

    // Takes ownership and becomes the tile's parent.
    void addTile(Tile* tile);
    // Moves to the mean of the tiles' world positions, leaving the tiles where they are.
    void recentre();
    // Straight up at a random speed in [10, 30).
    void initVelocity();

    // Falls (fast before the splash, slowly and damped after it); the first
    // time the water at its place is higher than the wreckage it splashes:
    // the engine script "raftWreckageSplash" runs there and the speed halves.
    void update(float step);
    bool isGone() const { return worldPosition().y < GONE_HEIGHT; }
    // Hands each tile to the level's drawing list.
    void render(video::Canvas& canvas);

    unsigned tileCount() const { return static_cast<unsigned>(m_tiles.size()); }
    Tile* tile(unsigned index) const { return m_tiles[index].get(); }
    const math::Vector3D& velocity() const { return m_velocity; }
    bool hasSplashed() const { return m_splashed; }

private:
    std::vector<std::unique_ptr<Tile>> m_tiles;
    math::Vector3D m_velocity;
    bool m_splashed = false;
};

}  // namespace pirates
