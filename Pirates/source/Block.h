#pragma once
// pirates::Block: a 2-by-2 square of raft tiles holding a barrel; the barrels
// keep the raft afloat. The raft makes one wherever four breakable tiles on
// its block lattice are complete, and breaks it apart when one of its tiles
// leaves the raft. In the build phase a block waiting for the penguin to
// bring its barrel is drawn as an outline.

#include "math/GridAddress.h"
#include "math/SpatialNode3D.h"
#include "video/Renderable3D.h"

namespace pirates {

class Block : public video::Renderable3D, public game::SpatialNode3D {
public:
    // The drawn height of the barrel.
    static constexpr float BARREL_HEIGHT = 18.0f;

    // Covering the cells from `min` to min + (1, 1).
    explicit Block(const math::GridAddress& min);

    // Only in the main pass. Building: the barrel's outline while it waits for
    // its barrel, else the barrel tinted blue, both on the water's plane;
    // otherwise the barrel rocking on the waves.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return worldPosition(); }

    const math::GridAddress& minAddress() const { return m_min; }
    const math::GridAddress& maxAddress() const { return m_max; }
    bool contains(const math::GridAddress& address) const;
    // The engine script "blockBreak" runs at the block's world position.
    void breakApart();

    bool awaitingBarrel() const { return m_awaitingBarrel; }
    void setAwaitingBarrel(bool awaiting) { m_awaitingBarrel = awaiting; }

private:
    math::GridAddress m_min;
    math::GridAddress m_max;
    bool m_awaitingBarrel = false;
};

}  // namespace pirates
