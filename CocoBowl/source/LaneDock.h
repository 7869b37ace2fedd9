#pragma once
// cocoBowl::LaneDock ("dock"): a wooden dock over water, two plank sections
// with open water between them. Each section follows a spline of the level
// data ("splinePreGap", "splinePostGap": spline dictionaries), one pair of
// surface points every 50 units of the spline's length (at least two pairs,
// at most 256), the pairs across the lane's width at the spline's height and
// depth; a coconut that leaves the planks drops into the water. The approach
// is one block of chunk definition 0. Two posts stand in the water beyond
// the far end.
//
// Each bowling frame may bring an octopus ("octopusConfigurations": up to ten
// octopus settings, one per frame, CocoBowlOctopus.h) swimming beside or
// under the dock, drawn whole under the water and above it only where it
// reaches the water line. A dolphin jumps out of the water on strikes
// ("dolphinFlipTwice") and spares ("dolphinFlip"), starting the script of
// that name at its position, until the next frame begins.
//
// A section without its spline is left out with one warning: nothing over it
// is on the lane.

#include <array>
#include <memory>

#include "CocoBowl/source/Character.h"
#include "CocoBowl/source/CocoBowlOctopus.h"
#include "CocoBowl/source/Lane.h"
#include "video/Renderable3D.h"

namespace math {
class Spline3D;
}
namespace mesh {
class Mesh;
class MeshDefinition;
}  // namespace mesh

namespace cocoBowl {

class LaneGeometry;

// Draws the octopus whole, or (above the water) only the arms reaching the
// water line and the body; only in the main pass.
class OctopusRenderer : public video::Renderable3D {
public:
    explicit OctopusRenderer(CocoBowlOctopus& octopus) : m_octopus(octopus) {}
    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return m_octopus.position(); }
    void setAboveWater(float waterLevel) {
        m_aboveWater = true;
        m_waterLevel = waterLevel;
    }
    bool isAboveWater() const { return m_aboveWater; }

private:
    CocoBowlOctopus& m_octopus;
    bool m_aboveWater = false;
    float m_waterLevel = 0.0f;
};

// One plank section: its spline, its points' count, its collision strip and
// its mesh.
struct DockSection {
    DockSection();
    ~DockSection();
    // The strip's points from the spline (see the lane's header).
    void build(float width);
    // The spline's point count: a pair every 50 units, at least 4 points,
    // at most MOST_POINTS (with one log line).
    static unsigned pointCount(float splineLength);
    void render(video::Canvas& canvas);

    static constexpr unsigned MOST_POINTS = 512;

    std::unique_ptr<math::Spline3D> spline;
    unsigned points = 0;
    std::unique_ptr<LaneGeometry> geometry;
    std::unique_ptr<mesh::MeshDefinition> meshData;
    std::unique_ptr<mesh::Mesh> mesh;
};

class LaneDock : public Lane {
public:
    static constexpr unsigned FRAME_SETTINGS = 10;

    explicit LaneDock(Level& level);
    ~LaneDock() override;

    Symbol typeName() const override;
    // The base, the octopus, the dolphin.
    void update(float step) override;
    // The sections, then the blocks; the splines too with "viewRollParameters".
    void renderGeometry(video::Canvas& canvas) override;
    void queueUnderwaterRenderables() override;
    void queueRenderables() override;
    void read(const bang::Dictionary& dictionary) override;
    // The base; this frame's octopus; the dolphin hidden.
    void resetForFrame() override;
    // The base; the sections' strips leave the world.
    void clearObjects() override;
    bool hasSolidFloor() const override { return false; }
    // Over the approach above the water, or on or over a section's planks.
    bool isOffLane(const math::Vector3D& position) const override;
    // The first section's under the point, else the second's, else 0.
    float surfaceHeight(const math::Vector3D& position) const override;
    void onStrike() override;
    void onSpare() override;
    int sandDollarBonus() const override { return 100; }
    // The sections' strips and meshes, and the posts.
    void createScenery() override;
    // The approach block.
    void resetGeometry() override;
    // Between the end of the first section and a fifth of the lane, within a
    // quarter of the width.
    void spawnPickup() override;

    const OctopusSettings& octopusSettings(unsigned frame) const {
        return m_octopusSettings[frame < FRAME_SETTINGS ? frame : 0];
    }
    CocoBowlOctopus* octopus() const { return m_octopus.get(); }
    OctopusRenderer* octopusBelow() const { return m_octopusBelow.get(); }
    OctopusRenderer* octopusAbove() const { return m_octopusAbove.get(); }
    const DockSection& preGap() const { return m_preGap; }
    const DockSection& postGap() const { return m_postGap; }
    Character& dolphin() { return m_dolphin; }

private:
    void dropOctopus();
    void dolphinJump(Symbol name);
    // The section's surface height under the point (false when none lies under it).
    static bool sectionHeight(const DockSection& section, const math::Vector3D& position, float& height);

    std::array<OctopusSettings, FRAME_SETTINGS> m_octopusSettings{};
    std::unique_ptr<CocoBowlOctopus> m_octopus;
    std::unique_ptr<OctopusRenderer> m_octopusBelow;
    std::unique_ptr<OctopusRenderer> m_octopusAbove;
    DockSection m_preGap;
    DockSection m_postGap;
    Character m_dolphin;
};

}  // namespace cocoBowl
