#pragma once
// cocoBowl::LaneTiki ("tiki"): a lane of painted stone with water gutters. Its
// look is one mesh of six painted sections ("tikiLane0" and "tikiLane1" in
// turn) and a stone approach ("lavaStone1"); its gutters and the pit behind
// the pins are water channels whose water (drag 0.975) slows what falls in
// and carries it back towards the player (0.15 a step), drawn as two
// scrolling layers of "water" (the pit's fading out at its far edge). Walls,
// a floor plane at -25 and a few boxes give the collision shapes, and a drag
// area (0.95) behind the pins damps what reaches the back. No bonus; no
// reaction to strikes and spares.

#include <array>
#include <memory>

#include "CocoBowl/source/Lane.h"
#include "math/Vector3D.h"

namespace mesh {
class Mesh;
class MeshDefinition;
}  // namespace mesh

namespace cocoBowl {

class WaterAreaInfluence;

struct WaterChannel {
    WaterChannel();
    ~WaterChannel();
    // The layers scroll 0.2 and 0.35 repeats a second, each kept in (0, 1].
    void update(float step);
    // The water area over the channel's box.
    void createWater(Level& level);
    void deleteWater();
    void render(video::Canvas& canvas) const;

    math::Vector3D m_position;
    math::Vector3D m_halfExtents;
    std::unique_ptr<WaterAreaInfluence> m_water;
    bool m_fadeFarEnd = false;
    float m_scroll0 = 0.0f;
    float m_scroll1 = 0.0f;
};

class LaneTiki : public Lane {
public:
    explicit LaneTiki(Level& level);
    ~LaneTiki() override;

    Symbol typeName() const override;
    void update(float step) override;
    // The blocks, the back pit, the gutters, then the lane mesh.
    void renderGeometry(video::Canvas& canvas) override;
    void clearObjects() override;
    int sandDollarBonus() const override { return 0; }
    void createScenery() override;

    const WaterChannel& leftGutter() const { return m_channels[0]; }
    const WaterChannel& rightGutter() const { return m_channels[1]; }
    const WaterChannel& backPit() const { return m_channels[2]; }
    // The lane mesh, built on first use.
    mesh::MeshDefinition& meshData();

private:
    void buildMesh();

    std::array<WaterChannel, 3> m_channels;
    std::unique_ptr<mesh::MeshDefinition> m_meshData;
    std::unique_ptr<mesh::Mesh> m_mesh;
};

}  // namespace cocoBowl
