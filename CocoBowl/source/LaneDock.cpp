/*
 * Drives the dock lane: two plank sections shaped by splines read from the lane's dictionary, a
 * per-frame octopus and a dolphin that jumps after strikes and spares. read stores each section's
 * spline and its point count; createScenery then gives every section that has a spline a collision
 * strip in the level's world, which build fills with pairs of points across the width and mirrors
 * into a textured strip mesh. Those strips set the surface height and decide what counts as on the
 * lane beyond the foul line. resetForFrame builds a new octopus from the current frame's settings,
 * and clearObjects takes the strips back out of the world.
 */
#include "CocoBowl/source/LaneDock.h"

#include <algorithm>
#include <cmath>

#include "CocoBowl/source/ChunkDefinition.h"
#include "CocoBowl/source/CocoBowlLevel.h"
#include "CocoBowl/source/EngineOptions.h"
#include "CocoBowl/source/LaneBlock.h"
#include "CocoBowl/source/LaneGeometry.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "error/ErrorReport.h"
#include "math/Numeric.h"
#include "math/Random.h"
#include "math/Spline3D.h"
#include "math/SplineFactory.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "mesh/Part.h"
#include "mesh/Primitives.h"
#include "misc/Log.h"
#include "math/Capsule.h"
#include "physics/Capsule.h"
#include "physics/StructureWorld.h"
#include "video/Canvas.h"
#include "video/LineStyle.h"

namespace cocoBowl {

namespace {

const char16_t* const DOCK_READER = u"cocoBowl::LaneDock::read";
const char16_t* const DOCK_SOURCE = u"CocoBowl/source/LaneDock.cpp";
// One pair of strip points for every 50 units of spline length.
constexpr float POINT_SPACING = 50.0f;
constexpr float OCTOPUS_SCALE = 0.75f;


}  // namespace

// ---- the octopus's two drawings ----------------------------------------------------------------------

void OctopusRenderer::render3D(video::Canvas& canvas, Symbol pass) {
    // Only the pass with the empty symbol draws; every other pass draws nothing.
    if (pass != Symbol::empty()) return;
    if (m_aboveWater)
        m_octopus.renderArms(canvas, m_waterLevel);
    else
        m_octopus.render3D(canvas, pass);
}

// ---- a section -----------------------------------------------------------------------------------------------

DockSection::DockSection() = default;
DockSection::~DockSection() = default;

unsigned DockSection::pointCount(float splineLength) {
    const float pairs = splineLength / POINT_SPACING;
    // The negated test also sends a NaN length to the limit.
    if (!(pairs < static_cast<float>(MOST_POINTS))) {
        logReportf(u"cocoBowl::LaneDock: a section's spline is %g units long; it gets %u points", splineLength,
                   MOST_POINTS);
        return MOST_POINTS;
    }
    // A 354-unit spline gives 7.08 pairs, rounded to 7, so 14 points; a 100-unit one gives 4,
    // which the next line keeps as the minimum.
    const std::int32_t count = 2 * math::round(pairs);
    if (count <= 4) return 4;
    if (count > static_cast<std::int32_t>(MOST_POINTS)) {
        logReportf(u"cocoBowl::LaneDock: a section's spline is %g units long; it gets %u points", splineLength,
                   MOST_POINTS);
        return MOST_POINTS;
    }
    return static_cast<unsigned>(count);
}

void DockSection::build(float width) {
    if (!spline || !geometry) return;
    container::Vector<math::Vector3D>& strip = geometry->points();
    // Pair k samples the spline at k times length/pairs along it; 14 points give 7 samples, one
    // length/7 apart, starting at the spline's start.
    const unsigned pairs = points / 2;
    const float step = spline->length() / static_cast<float>(pairs);
    for (unsigned k = 0; k < pairs; ++k) {
        const math::Vector3D p = spline->pointAtDistance(static_cast<float>(k) * step);
        // The spline's x is ignored: each pair spans the lane's full width at the spline's height
        // and depth.
        strip.setAt(2 * k, math::Vector3D(-width / 2.0f, p.y, p.z));
        strip.setAt(2 * k + 1, math::Vector3D(width / 2.0f, p.y, p.z));
    }
    // The mesh and its texture coordinates are made once; later builds only move the vertices.
    if (!meshData) {
        meshData.reset(mesh::makeStrip(mesh::MeshDefinition::KIND_PLAIN, pairs));
        meshData->setUseVertexBuffer(false);
        meshData->setTransparent(true);
        if (meshData->partCount() > 0) meshData->part(0)->setTexture(namedTexture(u"tepuiPlank"));
        mesh.reset(mesh::Mesh::create(meshData.get()));
        // Culling is off so the planks show from above and below, and the alpha test drops texels
        // whose alpha is 0.
        mesh->m_cull = false;
        mesh->m_alphaTest = true;
        mesh->m_alphaFunction = video::RenderState::COMPARE_GREATER;
        mesh->m_alphaReference = 0.0f;
        // The planks repeat about once every five pairs.
        const unsigned last = pairs - 1;
        // With 7 pairs, last is 6 and repeats is ceil(1.2) = 2, so v runs from 0 to 2 in steps of
        // 1/3.
        const float repeats = static_cast<float>(math::ceilToInt(0.2f * static_cast<float>(last)));
        for (unsigned k = 0; k < pairs; ++k) {
            const float v = static_cast<float>(k) * repeats / static_cast<float>(last);
            meshData->texCoord(2 * k) = math::Vector2D(0.0f, v);
            meshData->texCoord(2 * k + 1) = math::Vector2D(1.0f, v);
        }
    }
    for (unsigned i = 0; i < points; ++i) meshData->position(i) = strip.get(i);
    // The vertex buffer is invalidated so the moved positions are used.
    meshData->invalidateVertexBuffer();
}

void DockSection::render(video::Canvas& canvas) {
    if (mesh) mesh->render(canvas);
}

// ---- the lane -----------------------------------------------------------------------------------------------

LaneDock::LaneDock(Level& level) : Lane(level), m_dolphin(level.cocoBowl()) {
    // The dolphin stays hidden at half scale until a strike or spare sets it jumping.
    m_dolphin.setActive(false);
    m_dolphin.setScale(0.5f);
}

LaneDock::~LaneDock() {
    // The octopus leaves the world first, then the lane's objects and both section strips.
    dropOctopus();
    LaneDock::clearObjects();
}

Symbol LaneDock::typeName() const {
    static const Symbol name(u"dock");
    return name;
}

void LaneDock::read(const bang::Dictionary& dictionary) {
    Lane::read(dictionary);
    bang::Array configurations;
    if (bang::lookup(dictionary, Symbol(u"octopusConfigurations"), bang::TYPE_ARRAY, configurations, DOCK_READER)) {
        // Fewer entries than frame settings are logged and the rest keep their earlier values;
        // entries past the last setting are never read.
        if (configurations.size() < FRAME_SETTINGS)
            logReportf(u"cocoBowl::LaneDock::read: %u octopus configurations for %u frames; the others keep theirs",
                       configurations.size(), FRAME_SETTINGS);
        for (unsigned i = 0; i < configurations.size() && i < FRAME_SETTINGS; ++i) {
            if (configurations.get(i).type() == bang::TYPE_DICT)
                m_octopusSettings[i].read(configurations.get(i).dictionary());
            else
                logReportf(u"cocoBowl::LaneDock::read: octopus configuration %u is no dictionary", i);
        }
    }
    DockSection* const sections[2] = {&m_preGap, &m_postGap};
    const char16_t* const keys[2] = {u"splinePreGap", u"splinePostGap"};
    for (unsigned s = 0; s < 2; ++s) {
        bang::Dictionary found;
        if (!bang::lookup(dictionary, Symbol(keys[s]), bang::TYPE_DICT, found, DOCK_READER)) continue;
        std::unique_ptr<math::Spline3D> spline(math::createSpline3D(found));
        // A missing key or a spline that fails to build keeps any spline held before.
        if (spline) sections[s]->spline = std::move(spline);
    }
    for (unsigned s = 0; s < 2; ++s) {
        if (!sections[s]->spline) continue;
        const float length = sections[s]->spline->length();
        // A length that is not finite or not positive counts as 0, which gives the minimum of 4
        // points.
        sections[s]->points = DockSection::pointCount(std::isfinite(length) && length > 0.0f ? length : 0.0f);
    }
}

void LaneDock::createScenery() {
    DockSection* const sections[2] = {&m_preGap, &m_postGap};
    const char16_t* const keys[2] = {u"splinePreGap", u"splinePostGap"};
    for (unsigned s = 0; s < 2; ++s) {
        DockSection& section = *sections[s];
        // Without a spline the section gets no strip, so it has no height and draws nothing.
        if (!section.spline) {
            error::warning(DOCK_SOURCE, __LINE__, "cocoBowl::LaneDock::createScenery",
                           String(u"The dock gives no '") + keys[s] + u"': that section of planks is left out.");
            continue;
        }
        section.geometry = std::make_unique<LaneGeometry>();
        // The strip is filled with zero points first, because build only overwrites existing
        // entries.
        for (unsigned i = 0; i < section.points; ++i) section.geometry->points().put(math::Vector3D());
        m_level.world().addGeometry(section.geometry.get());
        section.build(width());
    }
    const float postX[2] = {-75.0f, 75.0f};
    for (float x : postX) {
        // Two capsule posts, radius 15, run from y = -110 to -10 at x = -75 and 75, 1000 units
        // down the lane; the lane owns them.
        auto* post = new physics::Capsule(math::Capsule(math::Vector3D(), math::Vector3D(0.0f, 100.0f, 0.0f), 15.0f));
        post->transform.translation = math::Vector3D(x, -110.0f, -1000.0f);
        addGeometry(post);
    }
}

void LaneDock::clearObjects() {
    Lane::clearObjects();
    for (DockSection* section : {&m_preGap, &m_postGap}) {
        if (!section->geometry) continue;
        // Each strip leaves the world before it is freed.
        m_level.world().removeGeometry(section->geometry.get());
        section->geometry.reset();
    }
}

void LaneDock::resetGeometry() {
    deleteBlocks();
    // Only the approach block is rebuilt; the planks stay as createScenery made them.
    addApproachBlock(chunkDefinition(0));
}

void LaneDock::resetForFrame() {
    Lane::resetForFrame();
    dropOctopus();
    // A negative current frame is treated as frame 0.
    const unsigned frame = static_cast<unsigned>(std::max(0, m_level.scoreSheet().currentFrame()));
    const OctopusSettings& settings = octopusSettings(frame);
    if (settings.m_active) {
        m_octopus = std::make_unique<CocoBowlOctopus>(settings, OCTOPUS_SCALE);
        m_octopus->addToWorld(m_level.world());
        // Two renderers share the octopus: the one below water draws it whole, and the one above
        // draws its arms against the water level.
        m_octopusBelow = std::make_unique<OctopusRenderer>(*m_octopus);
        m_octopusAbove = std::make_unique<OctopusRenderer>(*m_octopus);
        m_octopusAbove->setAboveWater(m_level.waterLevel());
    }
    m_dolphin.setActive(false);
}

void LaneDock::dropOctopus() {
    if (m_octopus) m_octopus->removeFromWorld(m_level.world());
    // The renderers hold the octopus, so they go before it.
    m_octopusAbove.reset();
    m_octopusBelow.reset();
    m_octopus.reset();
}

void LaneDock::update(float step) {
    Lane::update(step);
    if (m_octopus) m_octopus->update(step);
    m_dolphin.update(step);
}

void LaneDock::renderGeometry(video::Canvas& canvas) {
    m_preGap.render(canvas);
    m_postGap.render(canvas);
    Lane::renderGeometry(canvas);
    // With the roll-parameter view on, each section's spline is also drawn as a curve.
    if (!engineOptions().viewRollParameters) return;
    const video::LineStyle style;
    for (const DockSection* section : {&m_preGap, &m_postGap})
        if (section->spline) canvas.drawCurve(*section->spline, style);
}

void LaneDock::queueUnderwaterRenderables() {
    if (m_octopusBelow) m_level.queueByDepth(*m_octopusBelow);
}

void LaneDock::queueRenderables() {
    Lane::queueRenderables();
    if (m_octopusAbove) m_level.queueByDepth(*m_octopusAbove);
    // The dolphin is queued every time, active or not.
    m_level.queueByDepth(m_dolphin);
}

bool LaneDock::sectionHeight(const DockSection& section, const math::Vector3D& position, float& height) {
    return section.geometry && section.geometry->surfaceHeight(position, height);
}

float LaneDock::surfaceHeight(const math::Vector3D& position) const {
    float height = 0.0f;
    // The pre-gap section is tried first; a position over neither section gets 0.
    if (sectionHeight(m_preGap, position, height)) return height;
    if (sectionHeight(m_postGap, position, height)) return height;
    return 0.0f;
}

bool LaneDock::isOffLane(const math::Vector3D& position) const {
    // The approach above y = 0 is on the lane; beyond the foul line only a point at or above a
    // section's surface is, so the gap between the sections counts as off.
    if (position.z > 0.0f && position.y > 0.0f) return false;
    float height = 0.0f;
    if (sectionHeight(m_preGap, position, height) && height <= position.y) return false;
    if (sectionHeight(m_postGap, position, height) && height <= position.y) return false;
    return true;
}

void LaneDock::onStrike() { dolphinJump(Symbol(u"dolphinFlipTwice")); }

void LaneDock::onSpare() { dolphinJump(Symbol(u"dolphinFlip")); }

void LaneDock::dolphinJump(Symbol name) {
    m_dolphin.setActive(true);
    // The dolphin rises at a random x from -500 to 500, at the water level, 550 units down the
    // lane, and its animation starts from the beginning.
    m_dolphin.setPosition(math::Vector3D(math::randomFloat(-500.0f, 500.0f), m_level.waterLevel(), -550.0f));
    m_dolphin.setAnimation(name);
    m_dolphin.setTime(0.0f);
    m_dolphin.raiseEvent(name, false);
}

void LaneDock::spawnPickup() {
    if (!m_preGap.spline) {
        Lane::spawnPickup();
        return;
    }
    // Pickups go between 20 units past the pre-gap's last point and a fifth of the way down the
    // lane; with a length of 885.47 and an end at z = -400, z is drawn from -380 to -177.09.
    const float nearEnd = m_preGap.spline->endPoint().z + 20.0f;
    const float farthest = -0.2f * length();
    // When the pre-gap reaches no farther than that fifth, z is fixed at it.
    const float z = nearEnd < farthest ? math::randomFloat(nearEnd, farthest) : farthest;
    const float x = math::randomFloat(-0.25f * width(), 0.25f * width());
    // The pickup floats 5 units above the planks plus the configured pickup radius, within a
    // quarter width of the middle line.
    addPickup(math::Vector3D(x, surfaceHeight(math::Vector3D(x, 0.0f, z)) + engineOptions().pickupRadius + 5.0f, z));
}

}  // namespace cocoBowl
