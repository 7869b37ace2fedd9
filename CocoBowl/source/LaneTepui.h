#pragma once
// cocoBowl::LaneTepui ("tepui"): a plank bridge over a gorge. Its running
// surface is a strip of 13 cross-sections, L / 11 apart from the foul line
// (the last one step past the lane's end), that the current frame's
// distortions ("distortionLists": up to ten entries, one per frame, each with
// its "distortions", Distortion.h) bend and twist every update, drawn as
// planks ("tepuiPlank"). Two hand ropes ("bridgeRope") run along the sides,
// each a chain of seven atoms of its own in the level's physics, tied at both
// ends and held to the deck's edge by five slack hangers whose capsules the
// coconut and the pins bump into; the ropes settle for 60 steps at every
// fresh rack. A parrot sits on the left rope ("parrotFlap" on a strike,
// "parrotSquawk" on a spare). Beyond the far end a slab of ground with a drag
// area (0.9) catches what leaves the deck. The approach is one block of
// chunk definition 0.

#include <array>
#include <memory>
#include <vector>

#include "CocoBowl/source/Character.h"
#include "CocoBowl/source/Distortion.h"
#include "CocoBowl/source/Lane.h"
#include "container/Vector.h"
#include "math/Structure3D.h"
#include "physics/StructureWorld.h"

namespace mesh {
class Mesh;
class MeshDefinition;
}  // namespace mesh
namespace physics {
class Capsule;
class Constraint3DPendulum;
}  // namespace physics

namespace cocoBowl {

class LaneGeometry;

// One hanger: a rope atom held within reach of a point of the deck's edge.
struct RopeHanger {
    physics::Constraint3DPendulum* pendulum = nullptr;   // the structure owns it
    unsigned atom = 0;
    unsigned anchor = 0;
    std::unique_ptr<physics::Capsule> capsule;
};

class RopeBridge {
public:
    static constexpr unsigned ATOMS = 7;

    RopeBridge();
    ~RopeBridge();
    RopeBridge(const RopeBridge&) = delete;
    RopeBridge& operator=(const RopeBridge&) = delete;

    // The rope hangs from start to end, sagging 20 in the middle, at rest.
    void setEnds(const math::Vector3D& start, const math::Vector3D& end);
    void addToWorld(physics::StructureWorld& world) { world.addStructure(&m_structure); }
    void removeFromWorld(physics::StructureWorld& world) { world.removeStructure(&m_structure); }
    void createHangerCapsules(physics::StructureWorld& world);
    void removeHangerCapsules(physics::StructureWorld& world);
    // The rope between its atoms, both ends pinned, each hanger on the anchor nearest its atom.
    void addConstraints(const container::Vector<math::Vector3D>& anchors);
    // One step of the rope alone, then the hangers.
    void step(float seconds, const container::Vector<math::Vector3D>& anchors);
    // The hangers' pivots 10 in from their anchors, their capsules up to the atoms.
    void updateHangers(const container::Vector<math::Vector3D>& anchors);
    void render(video::Canvas& canvas);
    math::Vector3D pointBetween(unsigned atomIndex, float t) const;

    physics::Structure3D& structure() { return m_structure; }
    const std::vector<RopeHanger>& hangers() const { return m_hangers; }
    const math::Vector3D& start() const { return m_start; }
    const math::Vector3D& end() const { return m_end; }

private:
    void buildMeshes();

    math::Vector3D m_start;
    math::Vector3D m_end;
    std::unique_ptr<mesh::MeshDefinition> m_ropeData;
    std::unique_ptr<mesh::Mesh> m_ropeMesh;
    std::unique_ptr<mesh::MeshDefinition> m_hangerData;
    std::unique_ptr<mesh::Mesh> m_hangerMesh;
    physics::Structure3D m_structure;
    std::vector<RopeHanger> m_hangers;
};

class LaneTepui : public Lane {
public:
    static constexpr unsigned SECTIONS = 13;
    static constexpr unsigned FRAME_LISTS = 10;
    static constexpr unsigned SETTLING_STEPS = 60;

    explicit LaneTepui(Level& level);
    ~LaneTepui() override;

    Symbol typeName() const override;
    // The base; the surface reshaped; the hangers follow it; the parrot on its rope.
    void update(float step) override;
    void renderGeometry(video::Canvas& canvas) override;
    void queueRenderables() override;
    void read(const bang::Dictionary& dictionary) override;
    // The ropes tied and in the level's physics, then the scenery.
    void initialize() override;
    // The base, the surface of the new frame, then the ropes settle.
    void resetForFrame() override;
    void addConstraints() override;
    void clearObjects() override;
    bool isOffLane(const math::Vector3D& position) const override;
    float surfaceHeight(const math::Vector3D& position) const override;
    void onStrike() override;
    void onSpare() override;
    int sandDollarBonus() const override { return 150; }
    void createScenery() override;
    void resetGeometry() override;

    // The 26 points flat, then the current frame's distortions.
    void shapeSurface();
    const LaneGeometry* surface() const { return m_surface.get(); }
    RopeBridge& leftRope() { return m_ropes[0]; }
    RopeBridge& rightRope() { return m_ropes[1]; }
    const DistortionList& distortions(unsigned frame) const { return m_distortionLists[frame < FRAME_LISTS ? frame : 0]; }
    Character& parrot() { return m_parrot; }

private:
    void parrotDoes(const char16_t* name);

    std::unique_ptr<LaneGeometry> m_surface;
    std::unique_ptr<mesh::MeshDefinition> m_plankData;
    std::unique_ptr<mesh::Mesh> m_plankMesh;
    std::array<RopeBridge, 2> m_ropes;
    std::array<DistortionList, FRAME_LISTS> m_distortionLists;
    Character m_parrot;
    bool m_inWorld = false;
};

}  // namespace cocoBowl
