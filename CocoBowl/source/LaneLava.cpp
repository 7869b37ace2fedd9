/*
 * Runs the lava lane: a grid of blocks over a lava pit, some of them lifters that rise, hold,
 * lower and rest in a fixed cycle, plus a gecko that celebrates strikes and spares. read takes the
 * per-frame lifter counts. For the current frame, resetGeometry picks distinct lifter cells,
 * rebuilds the grid and wraps a Lifter around each lifting block, and each update then moves and
 * tilts that block. The pit is drawn as scrolling lava layers under a haze, and createScenery
 * gives its box to an area influence. Each Lifter holds a reference to its block, so every place
 * here that removes blocks clears the lifters first.
 */
#include "CocoBowl/source/LaneLava.h"

#include <algorithm>
#include <cmath>

#include "CocoBowl/source/AreaInfluence.h"
#include "CocoBowl/source/ChunkDefinition.h"
#include "CocoBowl/source/CocoBowl.h"
#include "CocoBowl/source/CocoBowlLevel.h"
#include "CocoBowl/source/EngineOptions.h"
#include "CocoBowl/source/LaneBlock.h"
#include "animation/Skeleton.h"
#include "bang/Array.h"
#include "bang/Conversion.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "billboard/Billboard3D.h"
#include "error/ErrorReport.h"
#include "math/Color.h"
#include "math/Interpolation.h"
#include "math/Noise.h"
#include "math/Quaternion.h"
#include "math/Random.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "mesh/Part.h"
#include "mesh/Primitives.h"
#include "misc/Log.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/RunningParticleSystems.h"
#include "physics/Box.h"
#include "physics/StructureWorld.h"
#include "sceneItems/CreatureSupport.h"
#include "video/Canvas.h"

namespace cocoBowl {

namespace {

const char16_t* const LAVA_SOURCE = u"CocoBowl/source/LaneLava.cpp";
constexpr float PHASE_DURATIONS[4] = {1.4f, 0.7f, 0.8f, 1.0f};
constexpr float CYCLE = 1.4f + 0.7f + 0.8f + 1.0f;
// A step longer than 16 cycles (62.4 s) is folded back into one cycle before the phase loop runs.
constexpr float MOST_CYCLES_A_STEP = 16.0f;
// Tries at a free lifter cell before the first free one in order is taken.
constexpr unsigned CELL_TRIES = 10000;


// Shared by the constructor and update, which compares the gecko's animation against it to know
// when to return to idle.
const Symbol& geckoIdle() {
    static const Symbol name(u"geckoBreathIdle");
    return name;
}

}  // namespace

// ---- the lifter -----------------------------------------------------------------------------------------------

Lifter::Lifter(Level& level, LaneBlock& block)
    : m_level(level),
      m_height(math::randomFloat(20.0f, 40.0f)),
      m_particles(createParticleSystem(db(), Symbol(u"lavaLifter"))),
      m_block(block) {}

Lifter::~Lifter() = default;

// The mask keeps any phase value inside the four-entry table.
float Lifter::phaseDuration(std::int32_t phase) { return PHASE_DURATIONS[phase & 3]; }

// The delay doubles as the noise offset, so lifters started with different delays tilt out of step
// with one another.
void Lifter::start(float delay) {
    m_delay = delay;
    m_noiseOffset = delay;
}

// The block's bottom centre, its position less its half height; the lifting script, the column
// billboard and the particles are placed here.
math::Vector3D Lifter::position() const {
    math::Vector3D at = m_block.position();
    at.y -= m_block.halfExtents().y;
    return at;
}

// 0 at rest and 1 when raised, eased along a cosine curve while rising and lowering; any other
// phase gives 0.
float Lifter::liftFactor() const {
    switch (m_phase) {
        case RISING:
            return math::easeInOutCosine(m_phaseTime / PHASE_DURATIONS[RISING]);
        case RAISED:
            return 1.0f;
        case LOWERING:
            return 1.0f - math::easeInOutCosine(m_phaseTime / PHASE_DURATIONS[LOWERING]);
        default:
            return 0.0f;
    }
}

void Lifter::update(float step) {
    static const Symbol LIFTER_LIFTING(u"lifterLifting");
    // While the delay runs nothing moves, and the step that takes the delay to zero or below is
    // spent entirely on it.
    if (m_delay > 0.0f) {
        m_delay -= step;
        return;
    }
    m_phaseTime += step;
    // A step of many whole cycles keeps its place in the cycle only: the loop
    // below takes one phase a turn.
    if (m_phaseTime > MOST_CYCLES_A_STEP * CYCLE) m_phaseTime = std::fmod(m_phaseTime, CYCLE);
    // Strict less-than keeps a time exactly equal to the duration in the current phase. Each pass
    // moves one phase on, and entering RISING runs the lifterLifting script at the lifter's bottom
    // centre. For example, a time of 1.0 in a 0.7 s phase leaves 0.3 in the next phase.
    while (phaseDuration(m_phase) < m_phaseTime) {
        m_phaseTime -= phaseDuration(m_phase);
        m_phase = (m_phase + 1) % 4;
        if (m_phase == RISING) m_level.cocoBowl().callScriptAtWorldPosition(LIFTER_LIFTING, position(), true);
    }
    const float f = liftFactor();
    math::Vector3D at = m_block.position();
    // The block's top stands at f times the lift height (20 to 40 units), so a resting top is at y
    // = 0, and a lifter of height 30 raised halfway has its top at 15.
    at.y = f * m_height - m_block.halfExtents().y;
    m_block.setPosition(at);
    const float t = m_level.cocoBowl().time();
    // Two noise samples, moving with game time plus this lifter's offset, give tilts about x and z
    // of the noise value times 20 degrees. Both are scaled by the lift factor, so a resting block
    // lies flat.
    const float a = math::noise3D(math::Vector3D(m_noiseOffset + t + 1.234f, 2.345f, 3.456f));
    const float b = math::noise3D(math::Vector3D(1.234f, 2.345f, m_noiseOffset + t + 3.456f));
    math::Quaternion tiltA, tiltB;
    tiltA.setAxisAngle(math::Vector3D(1.0f, 0.0f, 0.0f), a * 20.0f * f);
    tiltB.setAxisAngle(math::Vector3D(0.0f, 0.0f, 1.0f), b * 20.0f * f);
    math::Vector3D axis;
    float degrees = 0.0f;
    (tiltA * tiltB).getAxisAngle(axis, degrees);
    // A zero angle or a zero-length axis from the combined rotation is replaced by the up axis
    // with no angle, so the block is not handed a degenerate axis.
    if (!(degrees != 0.0f) || axis.lengthSquared() == 0.0f) {
        axis = math::Vector3D(0.0f, 1.0f, 0.0f);
        degrees = 0.0f;
    }
    m_block.setAxis(axis);
    m_block.setAngle(degrees);
    if (m_particles) m_particles->update(step);
    // The column texture scrolls two units a second, kept in [0, 1): 0.9 plus a 0.2 step gives
    // 1.1, then 0.1. A negative or non-number result is reset to 0.
    m_scroll += 2.0f * step;
    if (m_scroll >= 1.0f) m_scroll -= std::floor(m_scroll);
    if (!(m_scroll >= 0.0f && m_scroll < 1.0f)) m_scroll = 0.0f;
}

void Lifter::render3D(video::Canvas& canvas, Symbol pass) {
    // Only the empty (main) pass draws.
    if (pass != Symbol::empty()) return;
    canvas.pushMatrix();
    canvas.translateVector3D(position());
    if (m_phase != RESTING) {
        // While the lifter is not resting, a 30 by 100 column is drawn, anchored at its horizontal
        // middle. Its v span is 100 divided by the billboard's own height h, so the texture keeps
        // its scale; with h = 50 the texture repeats twice up the column.
        Billboard3D column(db(), Symbol(u"lavaColumn"));
        const float h = column.size().y > 0.0f ? column.size().y : 100.0f;
        column.setSize(math::Vector2D(30.0f, 100.0f));
        column.setCentered(false);
        column.setCenter(math::Vector2D(15.0f, 100.0f));
        column.setTexCoord(0, math::Vector2D(0.0f, m_scroll));
        column.setTexCoord(1, math::Vector2D(0.0f, m_scroll + 100.0f / h));
        column.setTexCoord(2, math::Vector2D(1.0f, m_scroll + 100.0f / h));
        column.setTexCoord(3, math::Vector2D(1.0f, m_scroll));
        column.render(canvas);
    }
    if (m_particles) {
        canvas.pushMatrix();
        // Particles are drawn at a fifth of their size about the lifter's bottom centre.
        canvas.scaleVector2D(math::Vector2D(0.2f, 0.2f));
        m_particles->render(canvas);
        canvas.popMatrix();
    }
    canvas.popMatrix();
}

// ---- the pit ------------------------------------------------------------------------------------------------------

LavaPit::LavaPit() = default;
LavaPit::~LavaPit() = default;

void LavaPit::render(video::Canvas& canvas) {
    // The mesh is made on the first draw and reused. Its four vertices are rewritten for every
    // layer, so the vertex buffer is turned off and invalidated after each rewrite.
    if (!m_meshData) {
        m_meshData.reset(mesh::makeStrip(mesh::MeshDefinition::KIND_COLORS, 2));
        m_meshData->setUseVertexBuffer(false);
        m_meshData->setTransparent(true);
        m_mesh.reset(mesh::Mesh::create(m_meshData.get()));
        m_mesh->m_depthTest = false;
        m_mesh->m_depthWrite = false;
    }
    mesh::Part* part = m_meshData->partCount() > 0 ? m_meshData->part(0) : nullptr;
    const float sx = m_halfExtents.x, sy = m_halfExtents.y, sz = m_halfExtents.z;
    // The pit's top face in strip order (near left, near right, far left, far right) at y = +sy in
    // the pit's own frame.
    const math::Vector3D quad[4] = {{-sx, sy, sz}, {sx, sy, sz}, {-sx, sy, -sz}, {sx, sy, -sz}};
    const std::uint32_t white = Color(1.0f, 1.0f, 1.0f, 1.0f).toPackedARGB();
    auto layer = [&](const math::Vector3D (&corners)[4], const std::uint32_t (&colors)[4], float scroll,
                     Texture* texture) {
        for (std::uint32_t i = 0; i < 4; ++i) {
            m_meshData->position(i) = corners[i];
            m_meshData->color(i) = colors[i];
        }
        // Texture coordinates repeat the texture five times each way, and the scroll shifts v so
        // the layer flows along the lane.
        m_meshData->texCoord(0) = math::Vector2D(0.0f, 5.0f - scroll);
        m_meshData->texCoord(1) = math::Vector2D(5.0f, 5.0f - scroll);
        m_meshData->texCoord(2) = math::Vector2D(0.0f, -scroll);
        m_meshData->texCoord(3) = math::Vector2D(5.0f, -scroll);
        if (part) part->setTexture(texture);
        m_meshData->invalidateVertexBuffer();
        m_mesh->render(canvas);
    };
    canvas.pushMatrix();
    canvas.translateVector3D(m_position);
    const std::uint32_t lit[4] = {white, white, white, white};
    layer(quad, lit, m_lowerScroll, namedTexture(u"lavaLower"));
    // The lower layer ignores depth, only the upper layer tests and writes it, and the haze layers
    // after it ignore depth again.
    m_mesh->m_depthTest = true;
    m_mesh->m_depthWrite = true;
    layer(quad, lit, m_upperScroll, namedTexture(u"lavaUpper"));
    m_mesh->m_depthTest = false;
    m_mesh->m_depthWrite = false;
    // The haze over the far half and its wall at the far end.
    const Color haze(176.0f / 255.0f, 180.0f / 255.0f, 183.0f / 255.0f, 1.0f);
    const Color clear(176.0f / 255.0f, 180.0f / 255.0f, 183.0f / 255.0f, 0.0f);
    const std::uint32_t flat[4] = {clear.toPackedARGB(), clear.toPackedARGB(), haze.toPackedARGB(),
                                   haze.toPackedARGB()};
    const std::uint32_t wall[4] = {haze.toPackedARGB(), haze.toPackedARGB(), clear.toPackedARGB(),
                                   clear.toPackedARGB()};
    const math::Vector3D flatQuad[4] = {{-sx, sy, sz / 2.0f}, {sx, sy, sz / 2.0f}, {-sx, sy, -sz}, {sx, sy, -sz}};
    const math::Vector3D wallQuad[4] = {{-sx, sy, -sz}, {sx, sy, -sz}, {-sx, sy + 100.0f, -sz}, {sx, sy + 100.0f, -sz}};
    canvas.pushColor();
    canvas.multiplyColor(Color(1.0f, 1.0f, 1.0f, 0.99f));
    layer(flatQuad, flat, 0.0f, nullptr);
    layer(wallQuad, wall, 0.0f, nullptr);
    canvas.popColor();
    canvas.popMatrix();
}

// ---- the lane -----------------------------------------------------------------------------------------------------

LaneLava::LaneLava(Level& level) : Lane(level), m_gecko(level.cocoBowl()) {
    // The gecko starts on idle, and update returns it there whenever another animation ends.
    m_gecko.setAnimation(geckoIdle());
}

// Lifters go before clearObjects because each holds a reference to a grid block; the qualified
// call runs this class's version.
LaneLava::~LaneLava() {
    m_lifters.clear();
    LaneLava::clearObjects();
}

Symbol LaneLava::typeName() const {
    static const Symbol name(u"lava");
    return name;
}

void LaneLava::read(const bang::Dictionary& dictionary) {
    Lane::read(dictionary);
    bang::Array counts;
    // Without a numLifters array the per-frame counts keep their defaults. Entries past
    // FRAME_COUNTS are ignored, and any count above MOST_LIFTERS is capped, with one warning
    // covering all of them.
    if (!bang::lookup(dictionary, Symbol(u"numLifters"), bang::TYPE_ARRAY, counts, u"cocoBowl::LaneLava::read")) return;
    bool capped = false;
    for (unsigned i = 0; i < counts.size() && i < FRAME_COUNTS; ++i) {
        unsigned count = 0;
        bang::tokenToUnsigned(counts.get(i), count, u"cocoBowl::LaneLava::read");
        if (count > MOST_LIFTERS) {
            count = MOST_LIFTERS;
            capped = true;
        }
        m_numLifters[i] = count;
    }
    if (capped)
        error::warning(LAVA_SOURCE, __LINE__, "cocoBowl::LaneLava::read",
                       u"A frame asks for more lifters than the 27 cells of rows 1 to 9: it gets 27.");
}

void LaneLava::createScenery() {
    // Fewer than three definitions only warns, and the pit is built anyway.
    if (chunkDefinitionCount() < 3)
        error::warning(LAVA_SOURCE, __LINE__, "cocoBowl::LaneLava::createScenery",
                       String(u"The lava lane needs three chunk definitions (the approach, the lifters, the grid); "
                              u"the missing ones are the last one given."));
    // The pit is 2400 by 100 by 1600 units. Centred at y = -130 and z = -800, its top lies at y =
    // -80 and it spans z from 0 to -1600. The same box, as a physics shape, goes to the area
    // influence.
    m_lavaPit.m_halfExtents = math::Vector3D(1200.0f, 50.0f, 800.0f);
    m_lavaPit.m_position = math::Vector3D(0.0f, -80.0f - 50.0f, -800.0f);
    auto* box = new physics::Box(math::Vector3D(), m_lavaPit.m_halfExtents);
    box->transform.translation = m_lavaPit.m_position;
    m_lavaPit.m_influence = std::make_unique<LavaAreaInfluence>(m_level, box);
}

void LaneLava::clearObjects() {
    m_lifters.clear();
    Lane::clearObjects();
    // Resetting the influence leaves the pit without one until createScenery runs again.
    m_lavaPit.m_influence.reset();
}

// Picks up to count distinct cells, never more than MOST_LIFTERS, drawn from rows 1 to 9 and
// columns 0 to 2. Row 0 is never a lifter.
void LaneLava::chooseLifterCells(unsigned count) {
    m_cells.clear();
    bool taken[ROWS][COLUMNS] = {};
    for (unsigned k = 0; k < count && k < MOST_LIFTERS; ++k) {
        unsigned column = static_cast<unsigned>(math::randomInt(0, 2));
        unsigned row = static_cast<unsigned>(math::randomInt(1, 9));
        // A taken cell is redrawn. After CELL_TRIES redraws, the scan below takes the first free
        // cell in row-then-column order; with rows 1 to 3 full, for example, it lands on row 4,
        // column 0.
        for (unsigned tries = 0; taken[row][column]; ++tries) {
            if (tries >= CELL_TRIES) {
                // The generator keeps missing the free cells: the first one in order.
                for (unsigned r = 1; r <= 9 && taken[row][column]; ++r)
                    for (unsigned c = 0; c < COLUMNS && taken[row][column]; ++c)
                        if (!taken[r][c]) row = r, column = c;
                break;
            }
            row = static_cast<unsigned>(math::randomInt(1, 9));
            column = static_cast<unsigned>(math::randomInt(0, 2));
        }
        taken[row][column] = true;
        m_cells.emplace_back(row, column);
    }
}

void LaneLava::resetGeometry() {
    m_lifters.clear();
    deleteBlocks();
    // A negative current frame is treated as frame 0.
    const unsigned frame = static_cast<unsigned>(std::max(0, m_level.scoreSheet().currentFrame()));
    chooseLifterCells(numLifters(frame));
    bool lifting[ROWS][COLUMNS] = {};
    for (const auto& cell : m_cells) lifting[cell.first][cell.second] = true;
    auto isLifter = [&](int row, int column) {
        return row >= 0 && row < static_cast<int>(ROWS) && column >= 0 && column < static_cast<int>(COLUMNS) &&
               lifting[row][column];
    };
    // The grid depends only on which cells lift: it is drawn from a fixed
    // seed, and the shared generator then goes on from a seed drawn from it
    // first, so that a game seeded once repeats its racks.
    const std::uint32_t reseed = math::randomSeed();
    math::seedRandom(0);
    const math::Vector3D size = dimensions();
    // The half extents split the lane into three columns across x and cells size.z/12 long along
    // z. A half height of size.y/2 puts each grid block's top at y = 0.
    const math::Vector3D half(size.x / 6.0f, size.y / 2.0f, size.z / 24.0f);
    const int lastDefinition = static_cast<int>(chunkDefinitionCount()) - 1;
    std::vector<LaneBlock*> lifterBlocks;
    for (int row = 0; row < static_cast<int>(ROWS); ++row) {
        for (int column = 0; column < static_cast<int>(COLUMNS); ++column) {
            const bool lifter = lifting[row][column];
            // The draw is made for every cell, even a lifter that then takes definition 1, so each
            // cell's definition from seed 0 does not shift with the lifter layout.
            unsigned index = static_cast<unsigned>(math::randomInt(2, lastDefinition));
            if (lifter) index = 1;
            auto block = std::make_unique<LaneBlock>(m_level.world(), chunkDefinitionOrLast(index), half,
                                                     math::Vector3D(1.0f, 1.0f, 1.0f));
            std::int32_t boxMask = LaneBlock::FACE_TOP | LaneBlock::FACE_BOTTOM;
            std::int32_t meshMask = LaneBlock::FACE_TOP;
            // Rows grow away from z = 0, so row - 1 is the nearer neighbour. A block gets its near
            // (+z) face on the first row or next to a lifter, and the x faces at the lane's sides
            // or next to a lifter. The far (-z) face goes into the collision box only.
            if (row == 0 || isLifter(row - 1, column)) {
                boxMask |= LaneBlock::FACE_POSITIVE_Z;
                meshMask |= LaneBlock::FACE_POSITIVE_Z;
            }
            if (row == static_cast<int>(ROWS) - 1 || isLifter(row + 1, column)) boxMask |= LaneBlock::FACE_NEGATIVE_Z;
            if (column == 0 || isLifter(row, column - 1)) {
                boxMask |= LaneBlock::FACE_NEGATIVE_X;
                meshMask |= LaneBlock::FACE_NEGATIVE_X;
            }
            if (column == static_cast<int>(COLUMNS) - 1 || isLifter(row, column + 1)) {
                boxMask |= LaneBlock::FACE_POSITIVE_X;
                meshMask |= LaneBlock::FACE_POSITIVE_X;
            }
            // A lifter gets every face in both masks, since -1 sets all the bits.
            if (lifter) boxMask = meshMask = -1;
            block->box().faceMask = boxMask;
            block->setFaceMask(meshMask);
            // Column c is centred at x = -size.x/2 + (2c + 1)·size.x/6 and row r at z = -(2r +
            // 1)·size.z/24. For size (60, 20, 240), column 0 is at x = -20, column 2 at 20, row 0
            // at z = -10 and row 1 at z = -30.
            block->setPosition(math::Vector3D(-size.x / 2.0f + static_cast<float>(2 * column + 1) * size.x / 6.0f,
                                              -size.y / 2.0f, -static_cast<float>(2 * row + 1) * size.z / 24.0f));
            LaneBlock& placed = addBlock(std::move(block));
            // The lifter keeps a reference to the block as it is held by the lane, which addBlock
            // returns.
            if (lifter) m_lifters.push_back(std::make_unique<Lifter>(m_level, placed));
        }
    }
    math::seedRandom(reseed);
    // Start delays come from the restored generator, so they vary with the game's seed while the
    // grid layout does not.
    for (const std::unique_ptr<Lifter>& lifter : m_lifters) lifter->start(math::randomFloat(0.0f, 1.0f));
    addApproachBlock(chunkDefinitionOrLast(0));
}

void LaneLava::update(float step) {
    Lane::update(step);
    for (const std::unique_ptr<Lifter>& lifter : m_lifters) lifter->update(step);
    m_gecko.update(step);
    // The gecko's placement, scale and facing are set again every step, after its update.
    m_gecko.setPosition(math::Vector3D(145.0f, -10.0f, 15.0f));
    m_gecko.setScale(0.2f);
    m_gecko.setFacing(false);
    // Any other animation returns to idle, from its start, once the gecko's time passes its
    // skeleton's duration. Without a skeleton the gecko stays on that animation.
    if (m_gecko.animation() != geckoIdle()) {
        animation::Skeleton* skeleton = game::creatureSkeleton(m_gecko.animation());
        if (skeleton && skeleton->duration() < m_gecko.time()) {
            m_gecko.setAnimation(geckoIdle());
            m_gecko.setTime(0.0f);
        }
    }
}

void LaneLava::renderGeometry(video::Canvas& canvas) {
    // The pit is drawn before the lane's own geometry.
    m_lavaPit.render(canvas);
    Lane::renderGeometry(canvas);
}

void LaneLava::queueRenderables() {
    Lane::queueRenderables();
    for (const std::unique_ptr<Lifter>& lifter : m_lifters) m_level.queueByDepth(*lifter);
    m_level.queueByDepth(m_gecko);
}

// The top of the first lifter whose footprint strictly contains the point in x and z; anywhere
// else 0, the height of the fixed grid tops. A point exactly on a footprint edge counts as
// outside.
float LaneLava::surfaceHeight(const math::Vector3D& position) const {
    for (const std::unique_ptr<Lifter>& lifter : m_lifters) {
        const math::Vector3D at = lifter->block().position();
        const math::Vector3D half = lifter->block().halfExtents();
        if (std::abs(position.x - at.x) < half.x && std::abs(position.z - at.z) < half.z) return at.y + half.y;
    }
    return 0.0f;
}

// Runs the named procedure and restarts the gecko on the named animation, which update ends once
// its skeleton's duration has passed.
void LaneLava::celebrate(const char16_t* procedure, const char16_t* animation) {
    m_level.cocoBowl().runProcedureWith(Symbol(procedure));
    m_gecko.setAnimation(Symbol(animation));
    m_gecko.setTime(0.0f);
}

void LaneLava::onStrike() { celebrate(u"volcanoFire", u"geckoCelebrate"); }

void LaneLava::onSpare() { celebrate(u"volcanoSmoke", u"geckoCelebrateSmall"); }

// With no lifters the base lane places the pickup. Otherwise the pickup floats pickupRadius + 5
// above a random lifter's top as it stands at spawn time; a radius of 10 over a top at 30 gives y
// = 45.
void LaneLava::spawnPickup() {
    if (m_lifters.empty()) {
        Lane::spawnPickup();
        return;
    }
    const Lifter& lifter = *m_lifters[static_cast<unsigned>(math::randomInt(0, static_cast<int>(m_lifters.size()) - 1))];
    math::Vector3D at = lifter.position();
    at.y = surfaceHeight(at) + engineOptions().pickupRadius + 5.0f;
    addPickup(at);
}

}  // namespace cocoBowl
