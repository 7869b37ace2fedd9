/*
 * Builds the tepui lane: two RopeBridge hand ropes, each a seven-atom Structure3D chain, and a
 * plank deck held in a LaneGeometry whose points also serve as the ropes' hanger anchors.
 * initialize calls setEnds, which creates the hangers, before createScenery makes their capsules,
 * and setEnds must also come before addConstraints. Each update first lays the deck flat and
 * applies the current frame's distortions, then moves every hanger pivot and capsule to follow the
 * bent deck. resetForFrame and addConstraints also reshape the deck first, and clearObjects takes
 * the structures, capsules and surface back out of the level's world.
 */
#include "CocoBowl/source/LaneTepui.h"

#include <cmath>

#include "CocoBowl/source/ChunkDefinition.h"
#include "CocoBowl/source/AreaInfluence.h"
#include "CocoBowl/source/CocoBowlLevel.h"
#include "CocoBowl/source/LaneGeometry.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "framework/Framework.h"
#include "math/Atom3D.h"
#include "math/Capsule.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "mesh/Part.h"
#include "mesh/Primitives.h"
#include "physics/Acceleration3DVector.h"
#include "physics/Box.h"
#include "physics/Capsule.h"
#include "physics/Constraint3DPendulum.h"
#include "physics/Constraint3DPin.h"
#include "physics/Constraint3DRope.h"
#include "video/Canvas.h"

namespace cocoBowl {

namespace {

// Used only for the half-sine sag that setEnds gives the rope at rest.
constexpr float TEPUI_PI = 3.14159265f;
// Seconds per settling step in resetForFrame; 60 steps of 0.033 simulate about 1.98 s.
constexpr float SETTLING_STEP = 0.033f;


// A strip of two columns and `rows` rows, drawn from its arrays, both sides
// shown, alpha-tested.
void makeBridgeStrip(std::uint32_t rows, const char16_t* texture, std::unique_ptr<mesh::MeshDefinition>& data,
                     std::unique_ptr<mesh::Mesh>& drawn) {
    data.reset(mesh::makeStrip(mesh::MeshDefinition::KIND_PLAIN, rows));
    data->setUseVertexBuffer(false);
    data->setTransparent(true);
    // A definition with no parts gets no texture rather than an out-of-range part lookup.
    if (data->partCount() > 0) data->part(0)->setTexture(namedTexture(texture));
    drawn.reset(mesh::Mesh::create(data.get()));
    drawn->m_cull = false;
    drawn->m_alphaTest = true;
    drawn->m_alphaFunction = video::RenderState::COMPARE_GREATER;
}

// With no Framework instance, both time arguments to Structure3D::update are the same step.
float previousFrameStep(float step) { return Framework::exists() ? Framework::instance()->frameStep() : step; }

}  // namespace

// ---- a rope ------------------------------------------------------------------------------------------------------

RopeBridge::RopeBridge() { buildMeshes(); }

// Defined here, where MeshDefinition, Mesh and Capsule are complete, so the unique_ptr members can
// delete them.
RopeBridge::~RopeBridge() = default;

void RopeBridge::buildMeshes() {
    makeBridgeStrip(ATOMS, u"bridgeRope", m_ropeData, m_ropeMesh);
    // Two rows give four vertices, one quad that render rewrites and draws once per hanger.
    makeBridgeStrip(2, u"bridgeRope", m_hangerData, m_hangerMesh);
}

void RopeBridge::setEnds(const math::Vector3D& start, const math::Vector3D& end) {
    m_start = start;
    m_end = end;
    // The rope's v coordinate advances 0.6 per atom, so seven atoms run from 0 to 3.6 and the
    // texture repeats along the rope.
    for (std::uint32_t k = 0; k < ATOMS; ++k) {
        m_ropeData->texCoord(2 * k) = math::Vector2D(0.0f, 0.6f * static_cast<float>(k));
        m_ropeData->texCoord(2 * k + 1) = math::Vector2D(1.0f, 0.6f * static_cast<float>(k));
    }
    for (std::uint32_t k = 0; k < 2; ++k) {
        m_hangerData->texCoord(2 * k) = math::Vector2D(0.0f, static_cast<float>(k));
        m_hangerData->texCoord(2 * k + 1) = math::Vector2D(1.0f, static_cast<float>(k));
    }
    // Clearing first keeps repeated calls from stacking gravity; a single downward acceleration of
    // 10 remains.
    m_structure.deleteAccelerations();
    m_structure.addAcceleration(new physics::Acceleration3DVector(math::Vector3D(0.0f, -10.0f, 0.0f)));
    m_structure.setNumAtoms(ATOMS);
    // One sixth of the span. For the left rope, (-95,90,0) to (-90,70,-l) gives a segment of (5/6,
    // -20/6, -l/6).
    const math::Vector3D segment = math::scaled(end - start, 1.0f / static_cast<float>(ATOMS - 1));
    for (unsigned i = 0; i < ATOMS; ++i) {
        physics::Atom3D& atom = *m_structure.atom(i);
        math::Vector3D at = start + math::scaled(segment, static_cast<float>(i));
        // Sag is 20·sin(πi/6): 0 at both ends, 10 at atoms 1 and 5, and the full 20 at atom 3.
        at.y -= 20.0f * std::sin(TEPUI_PI * static_cast<float>(i) / static_cast<float>(ATOMS - 1));
        atom.placeAt(at);
        atom.damping = 0.9f;
    }
    m_hangers.clear();
    m_hangers.resize(ATOMS - 2);
    // Only interior atoms 1 to 5 get hangers, because the two end atoms are pinned.
    for (unsigned i = 0; i + 2 < ATOMS; ++i) m_hangers[i].atom = i + 1;
}

void RopeBridge::createHangerCapsules(physics::StructureWorld& world) {
    for (RopeHanger& hanger : m_hangers) {
        // Each capsule has radius 2 and zero length until updateHangers sets its ends.
        hanger.capsule = std::make_unique<physics::Capsule>(math::Capsule(math::Vector3D(), math::Vector3D(), 2.0f));
        world.addGeometry(hanger.capsule.get());
    }
}

void RopeBridge::removeHangerCapsules(physics::StructureWorld& world) {
    for (RopeHanger& hanger : m_hangers) {
        // Hangers already cleared are skipped, so a repeated call removes nothing twice.
        if (!hanger.capsule) continue;
        world.removeGeometry(hanger.capsule.get());
        hanger.capsule.reset();
    }
}

void RopeBridge::addConstraints(const container::Vector<math::Vector3D>& anchors) {
    m_structure.deleteConstraints();
    // The structure owns the pendulums and deletes them along with the other constraints, so the
    // raw pointers are nulled before they can dangle.
    for (RopeHanger& hanger : m_hangers) hanger.pendulum = nullptr;
    // Before setEnds has placed the atoms, the rope gets no constraints at all.
    if (m_structure.numAtoms() < ATOMS) return;
    m_structure.addConstraint(new physics::Constraint3DRope(0, ATOMS - 1, (m_end - m_start).length() / (ATOMS - 1)));
    m_structure.addConstraint(new physics::Constraint3DPin(0, m_start));
    m_structure.addConstraint(new physics::Constraint3DPin(ATOMS - 1, m_end));
    for (RopeHanger& hanger : m_hangers) {
        const math::Vector3D at = m_structure.atom(hanger.atom)->position;
        float nearest = 0.0f;
        for (unsigned i = 0; i < anchors.size(); ++i) {
            const float d = (anchors.get(i) - at).lengthSquared();
            // The first anchor seeds the search; after that a strictly smaller squared distance
            // wins, so ties keep the lower index.
            if (i == 0 || d < nearest) {
                nearest = d;
                hanger.anchor = i;
            }
        }
        // With no anchors, the pivot is the atom itself and the pendulum length is 0.
        const math::Vector3D pivot = anchors.size() > 0 ? anchors.get(hanger.anchor) : at;
        // The length is the current distance and the mode is atMost, so the atom can swing closer
        // to its pivot but never farther: a slack hanger.
        hanger.pendulum = new physics::Constraint3DPendulum(hanger.atom, (pivot - at).length(), false, pivot,
                                                            physics::DistanceMode::atMost);
        m_structure.addConstraint(hanger.pendulum);
    }
}

void RopeBridge::step(float seconds, const container::Vector<math::Vector3D>& anchors) {
    m_structure.update(previousFrameStep(seconds), seconds);
    updateHangers(anchors);
}

void RopeBridge::updateHangers(const container::Vector<math::Vector3D>& anchors) {
    for (RopeHanger& hanger : m_hangers) {
        // Hangers whose anchor index lies past the given points, or whose atom does not exist yet,
        // are left untouched.
        if (hanger.anchor >= anchors.size() || hanger.atom >= m_structure.numAtoms()) continue;
        math::Vector3D pivot = anchors.get(hanger.anchor);
        // The pivot moves 10 toward x = 0: -60 becomes -50 and 60 becomes 50; exactly 0 becomes
        // -10. The pendulum length was measured from the unshifted anchor.
        pivot.x += pivot.x < 0.0f ? 10.0f : -10.0f;
        if (hanger.pendulum) hanger.pendulum->anchor = pivot;
        if (hanger.capsule) {
            // The capsule spans the hanger from atom to pivot, so objects collide along its
            // visible line.
            hanger.capsule->capsule.start = m_structure.atom(hanger.atom)->position;
            hanger.capsule->capsule.end = pivot;
        }
    }
}

math::Vector3D RopeBridge::pointBetween(unsigned atomIndex, float t) const {
    // For the last atom, an index past it, or a rope without atoms, the result is the fixed end
    // point.
    if (atomIndex + 1 >= m_structure.numAtoms()) return m_end;
    const math::Vector3D a = m_structure.atom(atomIndex)->position;
    const math::Vector3D b = m_structure.atom(atomIndex + 1)->position;
    return a + math::scaled(b - a, t);
}

void RopeBridge::render(video::Canvas& canvas) {
    if (m_structure.numAtoms() < ATOMS) return;
    for (std::uint32_t i = 0; i < ATOMS; ++i) {
        const math::Vector3D at = m_structure.atom(i)->position;
        // Each atom becomes a vertical cross-section 70 tall at strip vertices 2i and 2i+1.
        m_ropeData->position(2 * i) = at + math::Vector3D(0.0f, 35.0f, 0.0f);
        m_ropeData->position(2 * i + 1) = at - math::Vector3D(0.0f, 35.0f, 0.0f);
    }
    m_ropeMesh->render(canvas);
    const math::Vector3D across(25.0f, 0.0f, 0.0f);
    for (const RopeHanger& hanger : m_hangers) {
        const math::Vector3D at = m_structure.atom(hanger.atom)->position;
        const math::Vector3D pivot = hanger.pendulum ? hanger.pendulum->anchor : at;
        // The shared quad is 50 wide in x and runs from the pivot down to the atom; it is
        // rewritten before each hanger is drawn.
        m_hangerData->position(0) = pivot - across;
        m_hangerData->position(1) = pivot + across;
        m_hangerData->position(2) = at - across;
        m_hangerData->position(3) = at + across;
        m_hangerMesh->render(canvas);
    }
}

// ---- the lane ------------------------------------------------------------------------------------------------------

LaneTepui::LaneTepui(Level& level) : Lane(level), m_parrot(level.cocoBowl()) {
    m_parrot.setAnimation(Symbol(u"parrotOnRope"));
    m_parrot.setScale(0.3f);
    // Thirteen rows give 26 vertices, one per surface point, in the same left/right order.
    makeBridgeStrip(SECTIONS, u"tepuiPlank", m_plankData, m_plankMesh);
    for (std::uint32_t k = 0; k < SECTIONS; ++k) {
        // v advances 0.33 per section, reaching 3.96 at the twelfth.
        m_plankData->texCoord(2 * k) = math::Vector2D(0.0f, 0.33f * static_cast<float>(k));
        m_plankData->texCoord(2 * k + 1) = math::Vector2D(1.0f, 0.33f * static_cast<float>(k));
    }
}

// Removes the ropes, capsules and surface from the level's world before the members holding them
// are destroyed.
LaneTepui::~LaneTepui() { LaneTepui::clearObjects(); }

Symbol LaneTepui::typeName() const {
    static const Symbol name(u"tepui");
    return name;
}

void LaneTepui::read(const bang::Dictionary& dictionary) {
    Lane::read(dictionary);
    bang::Array lists;
    // Without "distortionLists" every frame keeps its existing list.
    if (!bang::lookup(dictionary, Symbol(u"distortionLists"), bang::TYPE_ARRAY, lists, u"cocoBowl::LaneTepui::read"))
        return;
    for (unsigned i = 0; i < lists.size() && i < FRAME_LISTS; ++i) {
        // Entries past the tenth are ignored; a non-dictionary entry leaves that frame's list as
        // it was.
        if (lists.get(i).type() == bang::TYPE_DICT) readDistortions(m_distortionLists[i], lists.get(i).dictionary());
    }
}

void LaneTepui::initialize() {
    const float l = length();
    // Both ropes start 95 out and 90 up at the foul line and end 90 out and 70 up at the far end.
    m_ropes[0].setEnds(math::Vector3D(-95.0f, 90.0f, 0.0f), math::Vector3D(-90.0f, 70.0f, -l));
    m_ropes[1].setEnds(math::Vector3D(95.0f, 90.0f, 0.0f), math::Vector3D(90.0f, 70.0f, -l));
    for (RopeBridge& rope : m_ropes) rope.addToWorld(m_level.world());
    // Records that the structures are in the world, so clearObjects removes them only once.
    m_inWorld = true;
    createScenery();
}

void LaneTepui::createScenery() {
    const float l = length();
    auto* ground = new physics::Box(math::Vector3D(), math::Vector3D(1000.0f, 100.0f, 1000.0f));
    ground->transform.translation = math::Vector3D(0.0f, -100.0f, -l - 1000.0f);
    addGeometry(ground);
    for (RopeBridge& rope : m_ropes) rope.createHangerCapsules(m_level.world());
    auto* slab = new physics::Box(math::Vector3D(), math::Vector3D(500.0f, 20.0f, 300.0f));
    slab->transform.translation = math::Vector3D(0.0f, 20.0f, -l - 300.0f);
    auto area = std::make_unique<DragAreaInfluence>(m_level, slab);
    area->m_drag = 0.9f;
    addArea(std::move(area));
    m_surface = std::make_unique<LaneGeometry>();
    // Placeholder points; shapeSurface gives them their positions.
    for (unsigned i = 0; i < 2 * SECTIONS; ++i) m_surface->points().put(math::Vector3D());
    // Added straight to the world rather than through addGeometry, so clearObjects removes it
    // itself.
    m_level.world().addGeometry(m_surface.get());
    shapeSurface();
}

void LaneTepui::shapeSurface() {
    if (!m_surface) return;
    container::Vector<math::Vector3D>& points = m_surface->points();
    const float w = width(), l = length();
    for (unsigned k = 0; k < SECTIONS && 2 * k + 1 < points.size(); ++k) {
        // Section k sits at z = -k·l/11; with l = 1100, k = 11 falls at -1100 and k = 12 at -1200.
        const float z = -static_cast<float>(k) * l / 11.0f;
        points.setAt(2 * k, math::Vector3D(-w / 2.0f, 0.0f, z));
        points.setAt(2 * k + 1, math::Vector3D(w / 2.0f, 0.0f, z));
    }
    // A negative frame is clamped to 0, and distortions() sends frames from 10 up back to list 0.
    const unsigned frame = static_cast<unsigned>(std::max(0, m_level.scoreSheet().currentFrame()));
    // Distortions run in list order on freshly flattened points, so they never pile up from one
    // update to the next.
    for (const std::unique_ptr<Distortion>& distortion : distortions(frame)) distortion->apply(*this, points);
}

void LaneTepui::resetGeometry() {
    deleteBlocks();
    addApproachBlock(chunkDefinitionOrLast(0));
}

void LaneTepui::resetForFrame() {
    Lane::resetForFrame();
    shapeSurface();
    if (!m_surface) return;
    // Each of the 60 steps advances both ropes and re-anchors their hangers to the new deck.
    for (unsigned i = 0; i < SETTLING_STEPS; ++i)
        for (RopeBridge& rope : m_ropes) rope.step(SETTLING_STEP, m_surface->points());
}

void LaneTepui::addConstraints() {
    // Reshaped first so each hanger picks its nearest anchor on the current frame's deck.
    shapeSurface();
    if (!m_surface) return;
    for (RopeBridge& rope : m_ropes) rope.addConstraints(m_surface->points());
}

void LaneTepui::clearObjects() {
    Lane::clearObjects();
    if (m_inWorld) {
        for (RopeBridge& rope : m_ropes) rope.removeFromWorld(m_level.world());
        m_inWorld = false;
    }
    // Runs whether or not the structures were in the world; hangers without a capsule are skipped.
    for (RopeBridge& rope : m_ropes) rope.removeHangerCapsules(m_level.world());
    if (m_surface) {
        m_level.world().removeGeometry(m_surface.get());
        m_surface.reset();
    }
}

void LaneTepui::update(float step) {
    Lane::update(step);
    shapeSurface();
    if (m_surface)
        for (RopeBridge& rope : m_ropes) rope.updateHangers(m_surface->points());
    // The parrot perches midway between atoms 2 and 3 of the left rope, 10 above it.
    math::Vector3D perch = m_ropes[0].pointBetween(2, 0.5f);
    perch.y += 10.0f;
    m_parrot.setPosition(perch);
    m_parrot.update(step);
}

void LaneTepui::renderGeometry(video::Canvas& canvas) {
    if (m_surface) {
        const container::Vector<math::Vector3D>& points = m_surface->points();
        // At most 26 points are copied, so a larger point list cannot overrun the plank strip.
        for (std::uint32_t i = 0; i < points.size() && i < 2 * SECTIONS; ++i) m_plankData->position(i) = points.get(i);
        m_plankMesh->render(canvas);
    }
    for (RopeBridge& rope : m_ropes) rope.render(canvas);
    Lane::renderGeometry(canvas);
}

void LaneTepui::queueRenderables() {
    Lane::queueRenderables();
    m_level.queueByDepth(m_parrot);
}

float LaneTepui::surfaceHeight(const math::Vector3D& position) const {
    float height = 0.0f;
    // Gives 0 when there is no surface or the position is not over it.
    return m_surface && m_surface->surfaceHeight(position, height) ? height : 0.0f;
}

bool LaneTepui::isOffLane(const math::Vector3D& position) const {
    // Anything in front of the foul line and above y = 0 counts as on the lane, whatever the
    // deck's shape.
    if (position.z > 0.0f && position.y > 0.0f) return false;
    float height = 0.0f;
    if (!m_surface || !m_surface->surfaceHeight(position, height)) return true;
    // Over the deck, only a position below its surface is off the lane.
    return position.y < height;
}

void LaneTepui::parrotDoes(const char16_t* name) {
    m_parrot.setAnimation(Symbol(name));
    // Restarts the animation from time 0, then raises an event of the same name.
    m_parrot.setTime(0.0f);
    m_parrot.raiseEvent(Symbol(name), false);
}

void LaneTepui::onStrike() { parrotDoes(u"parrotFlap"); }

void LaneTepui::onSpare() { parrotDoes(u"parrotSquawk"); }

}  // namespace cocoBowl
