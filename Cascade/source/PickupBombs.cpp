/*
 * Carries out five power-ups once they are set off. The colour bomb sends a homing spark to each
 * resting plain piece of its colour and pops it on arrival. The bumblebee bomb strikes its
 * neighbours one after another after a short spawn. Lightning shakes and then pops a random share
 * of plain pieces, and the sun thaws frozen pieces after three seconds. The flower strikes its
 * neighbours and then the ring beyond them; each effect steps through timed phases in update,
 * while render and drawIcon only draw.
 */
#include "Cascade/source/PickupBombs.h"

#include "Cascade/source/Board.h"
#include "Cascade/source/BoardHost.h"
#include "Cascade/source/Cascade.h"
#include "Cascade/source/CascadeLevel.h"
#include "Cascade/source/EngineOptions.h"
#include "Cascade/source/PieceDrawing.h"
#include "Cascade/source/PieceKinds.h"
#include "bang/KorveldDatabase.h"
#include "billboard/Billboard3D.h"
#include "container/Vector.h"
#include "math/Random.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/RunningParticleSystems.h"
#include "texture/TextureManager.h"
#include "video/Canvas.h"
#include "video/LineStyle.h"

namespace cascade {

namespace {

// Seconds into the bomb phase at which each neighbour direction is struck.
constexpr float BLAST_TIMES[6] = {0.78f, 0.96f, 1.1f, 1.24f, 1.35f, 1.44f};

// A square picture of the whole texture at the position, turned and tinted.
void drawGlow(video::Canvas& canvas, const char16_t* texture, const math::Vector3D& at, float size, float angle,
              const Color& tint, bool additive) {
    Billboard3D picture;
    picture.setTexture(textureNamed(Symbol(texture)));
    picture.resetTexCoords();
    picture.setSize(math::Vector2D(size, size));
    picture.setPosition(at);
    picture.setInitialRotation(angle);
    picture.setInitialColor(tint);
    // Additive blending is set only when asked; otherwise the billboard keeps its own blend.
    if (additive) picture.setBlendStyle(video::RenderState::BLEND_ADDITIVE);
    canvas.drawBillboard3D(picture);
}

}  // namespace

// ---- colour bomb ------------------------------------------------------------------------------------

PickupColorBomb::Spark::Spark(const math::Vector3D& from, int column, int row, const math::Vector3D& target)
    : m_column(column), m_row(row), m_target(target), m_heading(math::randomFloat(0.0f, 360.0f)) {
    m_position = from;
}

// Until it arrives, a spark moves 0.5 world units per update whatever the step and extends its
// trail. Once arrived it stays still, its clock restarts, and it is done 0.5 seconds later.
void PickupColorBomb::Spark::update(float step, Board& board) {
    m_elapsed += step;
    if (m_done) return;
    if (m_arrived) {
        m_trail.push(m_position);
        if (m_elapsed > 0.5f) m_done = true;
        return;
    }
    const math::Vector2D start(m_position.x, m_position.y);
    const math::Vector2D d(m_target.x - start.x, m_target.y - start.y);
    math::Vector2D h(0.0f, 1.0f);
    h.rotate(m_heading);
    const float cross = d.x * h.y - d.y * h.x;
    const float sign = cross > 0.0f ? 1.0f : (cross < 0.0f ? -1.0f : 0.0f);
    // The sign of the cross product tells which side the target lies on. The turn grows with time
    // as 10 plus 7 degrees per second, plus or minus up to 5, so after 2 seconds it is 24 ± 5
    // degrees and late sparks turn harder.
    m_heading += sign * (10.0f + 7.0f * m_elapsed + math::randomFloat(-5.0f, 5.0f));
    if (m_heading > 360.0f) m_heading -= 360.0f;
    if (m_heading < 0.0f) m_heading += 360.0f;
    math::Vector2D move(0.0f, 0.5f);
    move.rotate(m_heading);
    m_position.x += move.x;
    m_position.y += move.y;
    m_trail.push(m_position);

    // Arrival is tested at the point before this move. The piece pops only if it is still resting
    // and plain; otherwise the spark just arrives and fades.
    const Address under = board.pieceAt(start);
    if (under.x != m_column || under.y != m_row) return;
    m_arrived = true;
    m_elapsed = 0.0f;
    if (!board.inBounds(m_column, m_row)) return;
    Piece& piece = board.piece(m_column, m_row);
    if (piece.state != Piece::RESTING || piece.pickupKind != PICKUP_NORMAL) return;
    board.host().addScore(engineOptions().powerupPoints);
    piece.pop(POPPED_BY_SPARK, 0.0f, board.host());
}

void PickupColorBomb::Spark::render(video::Canvas& canvas, float bombElapsed) const {
    container::Vector<math::Vector3D> points;
    // The stored trail is copied in reverse order, and a line needs at least two points. The glows
    // at the spark and its target show only in flight, turning 36 degrees per second of bomb time.
    for (std::uint32_t i = m_trail.count(); i > 0; --i) points.put(m_trail.get(i - 1));
    if (points.size() >= 2) canvas.drawPolyline(points, sandTrailStyle(true, 0.2f));
    if (m_arrived) return;
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    drawGlow(canvas, u"fuzzyDot", m_position, 1.0f, 36.0f * bombElapsed, white, true);
    drawGlow(canvas, u"fuzzyDot", m_target, 1.0f, 36.0f * bombElapsed, white, true);
}

PickupColorBomb::PickupColorBomb(int colour, int column, int row, const math::Vector2D& position)
    : Pickup(column, row, position), m_color(colour) {}

PickupColorBomb::~PickupColorBomb() = default;

// Sparks go only to pieces that are resting, plain and of the bomb's colour at this moment; with
// none, the bomb finishes at once.
void PickupColorBomb::activate(Board& board) {
    m_board = &board;
    const math::Vector3D from(m_position.x, m_position.y, 0.0f);
    for (int x = 0; x < board.width(); ++x)
        for (int y = 0; y < board.height(); ++y) {
            const Piece& piece = board.piece(x, y);
            if (piece.state == Piece::RESTING && piece.colour == m_color && piece.pickupKind == PICKUP_NORMAL)
                m_sparks.push_back(std::make_unique<Spark>(from, x, y, piece.position));
        }
}

void PickupColorBomb::update(float step) {
    Pickup::update(step);
    if (!m_board) return;
    for (const std::unique_ptr<Spark>& spark : m_sparks) spark->update(step, *m_board);
    // A done spark is replaced by the last one; walking from the back means the moved spark was
    // already checked.
    for (std::size_t i = m_sparks.size(); i > 0; --i) {
        if (!m_sparks[i - 1]->isDone()) continue;
        m_sparks[i - 1] = std::move(m_sparks.back());
        m_sparks.pop_back();
    }
}

// The 10 second limit ends the bomb even if a spark never reaches its cell.
bool PickupColorBomb::isFinished() const { return m_sparks.empty() || m_elapsed > 10.0f; }

void PickupColorBomb::render(video::Canvas& canvas) {
    canvas.pushColor();
    canvas.multiplyColor(colourValue(m_color));
    for (const std::unique_ptr<Spark>& spark : m_sparks) spark->render(canvas, m_elapsed);
    canvas.popColor();
}

void PickupColorBomb::drawIcon(video::Canvas& canvas, float time) {
    static const Symbol ICON(u"cascadePickupIconColorBomb");
    canvas.pushColor();
    canvas.multiplyColor(colourValue(m_color));
    drawSkeleton(canvas, ICON, time, 4.0f);
    canvas.popColor();
}

// ---- bumblebee bomb ---------------------------------------------------------------------------------

PickupAreaBomb::PickupAreaBomb(int column, int row, const math::Vector2D& position)
    : Pickup(column, row, position) {
    // The bomb's skeleton is picked at random once, at construction.
    static const Symbol BOMBS[3] = {Symbol(u"bumblebomb0"), Symbol(u"bumblebomb1"), Symbol(u"bumblebomb2")};
    m_bomb = BOMBS[math::randomInt(0, 2)];
}

void PickupAreaBomb::update(float step) {
    Pickup::update(step);
    m_timeInPhase += step;
    // Spawning lasts 0.5 seconds, then the bomb phase starts again from time zero.
    if (m_phase == SPAWNING) {
        if (m_timeInPhase > 0.5f) {
            m_phase = BOMB;
            m_timeInPhase = 0.0f;
        }
        return;
    }
    // Direction k is struck once, when the bomb phase reaches BLAST_TIMES[k]; at 1.0 second
    // directions 0 and 1 have gone off. A direction is marked struck even without a board or a
    // neighbour, so it is never retried.
    for (int k = 0; k < Board::DIRECTIONS; ++k) {
        if (m_struck[k] || m_timeInPhase < BLAST_TIMES[k]) continue;
        m_struck[k] = true;
        if (!m_board) continue;
        const Address neighbour = m_board->neighbour(m_cellX, m_cellY, k);
        if (!neighbour.isNone()) strike(*m_board, neighbour.x, neighbour.y, POPPED_BY_BLAST);
    }
}

void PickupAreaBomb::render(video::Canvas& canvas) {
    static const Symbol SPAWN(u"bumblebeeSpawn");
    canvas.pushMatrix();
    canvas.translateXY(m_position.x, m_position.y);
    drawSkeleton(canvas, m_phase == SPAWNING ? SPAWN : m_bomb, m_timeInPhase, 0.010329f);
    canvas.popMatrix();
}

void PickupAreaBomb::drawIcon(video::Canvas& canvas, float time) {
    static const Symbol ICON(u"cascadePickupIconBumblebomb");
    drawSkeleton(canvas, ICON, time, 0.7f);
}

// ---- lightning ----------------------------------------------------------------------------------------

PickupShake::PickupShake(int column, int row, const math::Vector2D& position) : Pickup(column, row, position) {
    Cascade* engine = currentEngine();
    // The bolt spans the screen points (400, 650) to (400, -50) in world space, or 20 world units
    // above and below the origin without an engine.
    const math::Vector2D top = engine ? engine->screenToWorld(400.0f, 650.0f) : math::Vector2D(0.0f, 20.0f);
    const math::Vector2D bottom = engine ? engine->screenToWorld(400.0f, -50.0f) : math::Vector2D(0.0f, -20.0f);
    m_bolt = std::make_unique<video::LightningBolt>(top, bottom, 10, 3.0f);
    m_bolt->lineStyle().m_lineWidthStart = 0.8f;
    m_bolt->lineStyle().m_lineWidthEnd = 0.8f;
}

void PickupShake::activate(Board& board) {
    m_board = &board;
    const float probability = engineOptions().lightningShakeProbability;
    const int fullFreeze = engineOptions().fullFreeze;
    for (int x = 0; x < board.width(); ++x)
        for (int y = 0; y < board.height(); ++y) {
            const Piece& piece = board.piece(x, y);
            if (piece.state != Piece::RESTING || piece.freezeLevel >= fullFreeze || piece.encased ||
                piece.pickupKind != PICKUP_NORMAL)
                continue;
            // Each resting plain piece that is neither encased nor fully frozen is chosen on its
            // own with the configured probability.
            if (math::randomFloat(0.0f, 1.0f) <= probability) m_chosen.push_back(Address{x, y});
        }
    m_phase = -1;
    setPhase(0);
}

void PickupShake::setPhase(int phase) {
    m_phase = phase;
    m_timeInPhase = 0.0f;
    if (!m_board) return;
    Level* level = levelOf(*m_board);
    switch (phase) {
    case 0:
        if (level) {
            level->startFlashOver(0.5f, Color(1.0f, 1.0f, 1.0f, 1.0f), Color(1.0f, 1.0f, 1.0f, 0.0f));
            level->startFlashUnder(1.0f, Color(0.0f, 0.0f, 0.0f, 1.0f), Color(0.0f, 0.0f, 0.0f, 0.0f));
        }
        break;
    case 1:
        if (level) level->setShakeTime(1.0f);
        for (const Address& cell : m_chosen) {
            Piece& piece = m_board->piece(cell);
            if (piece.state == Piece::RESTING) piece.startShake(35.0f);
        }
        break;
    case 2:
        for (const Address& cell : m_chosen) {
            Piece& piece = m_board->piece(cell);
            if (piece.state != Piece::RESTING) continue;
            m_board->host().addScore(engineOptions().powerupPoints);
            piece.pop(POPPED_BY_LIGHTNING, 0.3f, m_board->host());
        }
        break;
    default:
        break;
    }
}

void PickupShake::update(float step) {
    Pickup::update(step);
    m_timeInPhase += step;
    m_bolt->update(step);
    // At most one phase change per update: phase 0 moves on at the first positive step, phase 1
    // after 1.5 seconds and phase 2 after 0.3.
    if (m_phase == 0 && m_timeInPhase > 0.0f)
        setPhase(1);
    else if (m_phase == 1 && m_timeInPhase > 1.5f)
        setPhase(2);
    else if (m_phase == 2 && m_timeInPhase > 0.3f)
        setPhase(3);
}

void PickupShake::render(video::Canvas& canvas) { m_bolt->render(canvas); }

void PickupShake::drawIcon(video::Canvas& canvas, float time) {
    static const Symbol ICON(u"cascadePickupIconLightning");
    drawSkeleton(canvas, ICON, time, 1.3f);
}

// ---- sun ----------------------------------------------------------------------------------------------------

PickupHeatWave::PickupHeatWave(int column, int row, const math::Vector2D& position)
    : Pickup(column, row, position), m_corona(createParticleSystem(db(), Symbol(u"corona"))) {}

PickupHeatWave::~PickupHeatWave() = default;

void PickupHeatWave::update(float step) {
    Pickup::update(step);
    // The corona stops emitting after 1 second but keeps updating its live particles. At 3 seconds
    // every resting piece with any freeze thaws, once, guarded by m_thawed.
    if (m_elapsed > 1.0f && m_corona) m_corona->setEmitterFlag(false);
    if (m_elapsed > 3.0f && !m_thawed && m_board) {
        m_thawed = true;
        for (int x = 0; x < m_board->width(); ++x)
            for (int y = 0; y < m_board->height(); ++y) {
                Piece& piece = m_board->piece(x, y);
                if (piece.state == Piece::RESTING && piece.freezeLevel != 0) piece.unfreeze(m_board->host());
            }
    }
    if (m_corona) m_corona->update(step);
}

void PickupHeatWave::render(video::Canvas& canvas) {
    canvas.pushMatrix();
    canvas.translateXY(m_position.x, m_position.y);
    if (m_corona) {
        canvas.pushMatrix();
        canvas.scaleXY(0.2f, 0.2f);
        m_corona->render(canvas);
        canvas.popMatrix();
    }
    float fade = 1.0f;
    // The sun fades over its fourth second. At 3.25 seconds fade is 0.75, so the additive
    // counter-turning copy has alpha 0.375; from 4 seconds both copies are invisible.
    if (m_elapsed > 3.0f) fade = 4.0f - m_elapsed > 0.0f ? 4.0f - m_elapsed : 0.0f;
    const math::Vector3D origin(0.0f, 0.0f, 0.0f);
    drawGlow(canvas, u"sunPickup", origin, 3.0f, 36.0f * m_elapsed, Color(1.0f, 1.0f, 1.0f, fade), false);
    drawGlow(canvas, u"sunPickup", origin, 3.0f, -36.0f * m_elapsed, Color(1.0f, 1.0f, 1.0f, 0.5f * fade), true);
    canvas.popMatrix();
}

void PickupHeatWave::drawIcon(video::Canvas& canvas, float time) {
    static const Symbol ICON(u"cascadePickupIconHeatWave");
    drawSkeleton(canvas, ICON, time, 1.0f);
}

// ---- flower ---------------------------------------------------------------------------------------------------

PickupFlower::PickupFlower(int column, int row, const math::Vector2D& position) : Pickup(column, row, position) {}

// A call with the current phase does nothing, so each ring is struck only once. Phase 1 bursts
// pollen and strikes the adjacent cells.
void PickupFlower::setPhase(int phase) {
    if (phase == m_phase) return;
    m_phase = phase;
    m_timeInPhase = 0.0f;
    if (!m_board) return;
    if (phase == 1) {
        static const Symbol POLLEN_BURST(u"pollenBurst");
        m_board->host().runScriptAtScreenPoint(POLLEN_BURST, math::Vector3D(m_position.x, m_position.y, 0.0f));
        for (int d = 0; d < Board::DIRECTIONS; ++d) {
            const Address n = m_board->neighbour(m_cellX, m_cellY, d);
            if (!n.isNone()) strike(*m_board, n.x, n.y, POPPED_BY_BLAST);
        }
    } else if (phase == 2) {
        for (int d = 0; d < Board::DIRECTIONS; ++d) {
            const Address n = m_board->neighbour(m_cellX, m_cellY, d);
            if (n.isNone()) continue;
            // From each adjacent cell in direction d, phase 2 steps once more in d and in the next
            // direction round, wrapping the last back to 0.
            for (int turn : {d, (d + 1) % Board::DIRECTIONS}) {
                const Address beyond = m_board->neighbour(n.x, n.y, turn);
                if (!beyond.isNone()) strike(*m_board, beyond.x, beyond.y, POPPED_BY_BLAST);
            }
        }
    }
}

void PickupFlower::update(float step) {
    Pickup::update(step);
    m_timeInPhase += step;
    // The first ring goes off 0.2 seconds in, the second 0.1 seconds later, and falling apart
    // begins 0.2 seconds after that.
    if (m_phase == 0 && m_timeInPhase > 0.2f)
        setPhase(1);
    else if (m_phase == 1 && m_timeInPhase > 0.1f)
        setPhase(2);
    else if (m_phase == 2 && m_timeInPhase > 0.2f)
        setPhase(3);
}

void PickupFlower::render(video::Canvas& canvas) {
    static const Symbol OPEN(u"flowerOpen");
    static const Symbol FALL_APART(u"flowerFallApart");
    const bool fallingApart = m_phase == 3;
    const Symbol name = fallingApart ? FALL_APART : OPEN;
    // Falling apart holds still for the first 0.5 seconds of its phase; before that, the opening
    // plays on the pickup's whole age.
    const float time = fallingApart ? (m_timeInPhase - 0.5f > 0.0f ? m_timeInPhase - 0.5f : 0.0f) : m_elapsed;
    canvas.pushMatrix();
    canvas.translateXY(m_position.x, m_position.y);
    canvas.scaleXY(0.0313f, 0.0313f);
    canvas.pushColor();
    canvas.pushMatrix();
    // A black, half transparent copy is drawn first at an offset of -7, -7 in the scaled units and
    // serves as the shadow.
    canvas.translateXY(-7.0f, -7.0f);
    canvas.pushColor();
    canvas.multiplyColor(Color(0.0f, 0.0f, 0.0f, 0.5f));
    drawSkeleton(canvas, name, time, 1.0f);
    canvas.popColor();
    canvas.popMatrix();
    drawSkeleton(canvas, name, time, 1.0f);
    canvas.popColor();
    canvas.popMatrix();
}

void PickupFlower::drawIcon(video::Canvas& canvas, float time) {
    static const Symbol ICON(u"cascadePickupIconFlower");
    drawSkeleton(canvas, ICON, time, 0.5f);
}

}  // namespace cascade
