#pragma once
// cocoBowl::LaneLava ("lava"): a grid of stone blocks over a pit of lava,
// 12 rows from the foul line to the far end by 3 columns. Each bowling frame
// some blocks of rows 1 to 9 become lifters ("numLifters": up to ten counts,
// one per frame, at most 27): a lifter raises its block out of the grid,
// holds it, lowers it and rests, over and over, tilting it a little and
// showing a column of lava and the particles "lavaLifter" while it moves,
// starting "lifterLifting" at each rise. The grid's textures (and the
// lifters' heights) come from a fixed seed, so the same lifter cells always
// give the same grid. A coconut or pin that leaves the blocks falls into the
// pit, a lava area. A gecko beside the lane breathes idly and celebrates
// strikes ("volcanoFire") and spares ("volcanoSmoke").
//
// Chunk definitions: 0 the approach block, 1 the lifters, 2 and up the grid;
// a missing one (one warning) is the last one given, and with none at all
// the blocks take the placeholder texture.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "CocoBowl/source/Character.h"
#include "CocoBowl/source/Lane.h"
#include "video/Renderable3D.h"

class ParticleSystem;
class Texture;

namespace mesh {
class Mesh;
class MeshDefinition;
}  // namespace mesh

namespace cocoBowl {

class LavaAreaInfluence;

// Raises its block out of the grid and lowers it again: resting 1.4 s,
// rising 0.7 s, raised 0.8 s, lowering 1 s, after a delay.
class Lifter : public video::Renderable3D {
public:
    enum Phase : std::int32_t { RESTING = 0, RISING = 1, RAISED = 2, LOWERING = 3 };

    // Its height drawn from 20 to 40.
    Lifter(Level& level, LaneBlock& block);
    ~Lifter() override;

    // Only in the main pass: the lava column while it moves, the particles.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    // The middle of the block's bottom face.
    math::Vector3D position() const override;

    void update(float step);
    // The delay before it starts, also the offset of its tilt's noise.
    void start(float delay);
    // How far up it is: 0 resting, 1 raised, eased in between.
    float liftFactor() const;
    std::int32_t phase() const { return m_phase; }
    float phaseTime() const { return m_phaseTime; }
    float height() const { return m_height; }
    float delay() const { return m_delay; }
    float scroll() const { return m_scroll; }
    LaneBlock& block() const { return m_block; }
    static float phaseDuration(std::int32_t phase);

private:
    Level& m_level;
    std::int32_t m_phase = RESTING;
    float m_phaseTime = 0.0f;
    float m_height;
    float m_delay = 0.0f;
    float m_noiseOffset = 0.0f;
    std::unique_ptr<ParticleSystem> m_particles;
    float m_scroll = 0.0f;
    LaneBlock& m_block;
};

struct LavaPit {
    LavaPit();
    ~LavaPit();
    void render(video::Canvas& canvas);

    math::Vector3D m_position;
    math::Vector3D m_halfExtents;
    std::unique_ptr<LavaAreaInfluence> m_influence;
    std::unique_ptr<mesh::MeshDefinition> m_meshData;
    std::unique_ptr<mesh::Mesh> m_mesh;
    float m_lowerScroll = 0.0f;
    float m_upperScroll = 0.0f;
};

class LaneLava : public Lane {
public:
    static constexpr unsigned FRAME_COUNTS = 10;
    static constexpr unsigned ROWS = 12;
    static constexpr unsigned COLUMNS = 3;
    static constexpr unsigned MOST_LIFTERS = 27;

    explicit LaneLava(Level& level);
    ~LaneLava() override;

    Symbol typeName() const override;
    // The base, the lifters, the gecko (back to idling after a celebration).
    void update(float step) override;
    // The pit, then the blocks.
    void renderGeometry(video::Canvas& canvas) override;
    void queueRenderables() override;
    void read(const bang::Dictionary& dictionary) override;
    void clearObjects() override;
    bool hasSolidFloor() const override { return false; }
    // The top of the lifter under the point (strictly inside it), else 0.
    float surfaceHeight(const math::Vector3D& position) const override;
    void onStrike() override;
    void onSpare() override;
    int sandDollarBonus() const override { return 100; }
    // The pit and its lava area.
    void createScenery() override;
    // The grid, the lifters and the approach block.
    void resetGeometry() override;
    // On a lifter's block when there are lifters.
    void spawnPickup() override;

    unsigned numLifters(unsigned frame) const { return frame < FRAME_COUNTS ? m_numLifters[frame] : 0; }
    unsigned lifterCount() const { return static_cast<unsigned>(m_lifters.size()); }
    Lifter& lifter(unsigned index) { return *m_lifters[index]; }
    // Row and column of each lifter, in order.
    const std::vector<std::pair<unsigned, unsigned>>& lifterCells() const { return m_cells; }
    const LavaPit& lavaPit() const { return m_lavaPit; }
    Character& gecko() { return m_gecko; }

private:
    void chooseLifterCells(unsigned count);
    void celebrate(const char16_t* procedure, const char16_t* animation);

    std::array<unsigned, FRAME_COUNTS> m_numLifters{};
    std::vector<std::unique_ptr<Lifter>> m_lifters;
    std::vector<std::pair<unsigned, unsigned>> m_cells;
    LavaPit m_lavaPit;
    Character m_gecko;
};

}  // namespace cocoBowl
