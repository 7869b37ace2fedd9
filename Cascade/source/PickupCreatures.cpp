/*
 * Runs the pickups that travel over the board and strike pieces as they go: the ladybug steps
 * between cell centres, two hummingbirds fly straight apart, the fire beetle lights fire trails
 * that keep spreading to the two pieces above, and the cannon fires one ball at the pirate tower.
 * Each pickup does nothing to the board until activate has given it the board, and each drives its
 * own phase timer from update; render and drawIcon only read that state. Fire trails are handed to
 * the board through addFireTrail and advance on their own countdown.
 */
#include "Cascade/source/PickupCreatures.h"

#include "Cascade/source/Board.h"
#include "Cascade/source/BoardHost.h"
#include "Cascade/source/CascadeLevel.h"
#include "Cascade/source/EngineOptions.h"
#include "Cascade/source/PieceDrawing.h"
#include "Cascade/source/PieceKinds.h"
#include "Cascade/source/PirateTower.h"
#include "animation/Skeleton.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Token.h"
#include "math/Interpolation.h"
#include "math/Random.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/RunningParticleSystems.h"
#include "video/Canvas.h"

namespace cascade {

namespace {

// Seconds the ladybug takes to move from one cell centre to the next.
constexpr float LADYBUG_STEP = 0.1f;
// Seconds between a fire trail's steps, so step 1 runs 0.25 s and step 3 runs 0.75 s after the
// first update.
constexpr float TRAIL_STEP = 0.25f;

float clampUnit(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }

}  // namespace

// Direction d turns (1, 0) by 60 d - 60 degrees: direction 1 gives (1, 0) and direction 0 points
// 60 degrees below it.
math::Vector2D directionVector(int direction) {
    math::Vector2D v(1.0f, 0.0f);
    v.rotate(60.0f * static_cast<float>(direction) - 60.0f);
    return v;
}

// ---- ladybug ----------------------------------------------------------------------------------------------

PickupBouncer::PickupBouncer(int column, int row, const math::Vector2D& position)
    : Pickup(column, row, position), m_current{column, row}, m_next{column, row} {
    // With no spawn skeleton the duration is 0, so the first update with a positive step ends
    // SPAWNING.
    static const Symbol SPAWN(u"ladybugSpawn");
    animation::Skeleton* spawn = skeletonNamed(SPAWN);
    m_spawnDuration = spawn ? spawn->duration() : 0.0f;
}

// The phase clock restarts only on a real change, so asking for the current phase again keeps its
// timer running.
void PickupBouncer::setPhase(int phase) {
    if (phase == m_phase) return;
    m_phase = phase;
    m_timeInPhase = 0.0f;
}

// A direction is usable only when there is a board, the neighbour exists and the neighbour cell is
// not a hole.
bool PickupBouncer::usable(const Address& from, int direction, Address& out) const {
    if (!m_board) return false;
    const Address n = m_board->neighbour(from.x, from.y, direction);
    if (n.isNone() || m_board->grid().isHole(n.x, n.y)) return false;
    out = n;
    return true;
}

// Tries all six directions, starting from a random one and wrapping round, and takes the first
// usable one. If none is usable, the heading stays 0 and m_next equals m_current.
void PickupBouncer::activate(Board& board) {
    m_board = &board;
    m_current = m_next = Address{m_cellX, m_cellY};
    const int start = math::randomInt(0, 5);
    for (int i = 0; i < Board::DIRECTIONS; ++i) {
        const int d = (start + i) % Board::DIRECTIONS;
        Address n;
        if (usable(m_current, d, n)) {
            m_heading = d;
            m_next = n;
            return;
        }
    }
}

// In FLYING_AWAY the ladybug leaves the grid and moves 20 units per second along its last heading,
// striking nothing.
void PickupBouncer::update(float step) {
    Pickup::update(step);
    m_timeInPhase += step;
    switch (m_phase) {
    case SPAWNING:
        if (m_timeInPhase > m_spawnDuration) setPhase(STEPPING);
        break;
    case STEPPING:
        stepOn(step);
        break;
    default: {
        math::Vector2D move = directionVector(m_heading);
        m_position += math::scaled(move, 20.0f * step);
        break;
    }
    }
}

// t is the share of the step already walked: with 0.04 s left on the countdown, t = (0.1 - 0.04) /
// 0.1 = 0.6, so the ladybug is 60% of the way to m_next. A negative countdown counts as 0, so t
// never passes 1.
void PickupBouncer::stepOn(float step) {
    if (!m_board) return;
    m_countdown -= step;
    const float t = (LADYBUG_STEP - (m_countdown > 0.0f ? m_countdown : 0.0f)) / LADYBUG_STEP;
    const math::Vector3D from = m_board->cellCentre(m_current.x, m_current.y);
    const math::Vector3D to = m_board->cellCentre(m_next.x, m_next.y);
    m_position.set(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
    // On arrival the countdown restarts at the full step, so time left over from this update is
    // dropped.
    if (m_countdown > 0.0f) return;
    m_countdown = LADYBUG_STEP;
    m_current = m_next;
    strike(*m_board, m_current.x, m_current.y, POPPED_BY_LADYBUG);
    Address ahead;
    if (usable(m_current, m_heading, ahead)) {
        m_next = ahead;
        return;
    }
    // Starting from BOUNCES = 4, the first four blocked steps bounce and the fifth sends the
    // ladybug away.
    --m_bouncesLeft;
    if (m_bouncesLeft < 0)
        setPhase(FLYING_AWAY);
    else
        bounce();
}

// Candidates run from the smallest turn to the reversal. If none is usable, heading and m_next
// stay as they are, and m_next equals m_current, so the next step lands on the same cell.
void PickupBouncer::bounce() {
    // The way back comes last; the four other turns in a shuffled order.
    int candidates[5] = {(m_heading + 1) % 6, (m_heading + 5) % 6, (m_heading + 2) % 6, (m_heading + 4) % 6,
                         (m_heading + 3) % 6};
    // Only the first four slots are swapped, which keeps the reversal at the end of the list.
    for (int i = 0; i < 10; ++i) {
        const int a = math::randomInt(0, 3);
        const int b = math::randomInt(0, 3);
        std::swap(candidates[a], candidates[b]);
    }
    for (int d : candidates) {
        Address n;
        if (usable(m_current, d, n)) {
            m_heading = d;
            m_next = n;
            return;
        }
    }
}

// Only SPAWNING draws the spawn skeleton; stepping and flying away both use the fly skeleton.
void PickupBouncer::render(video::Canvas& canvas) {
    static const Symbol SPAWN(u"ladybugSpawn");
    static const Symbol FLY(u"ladybugFly");
    canvas.pushMatrix();
    canvas.translateXY(m_position.x, m_position.y);
    orientToDirection(canvas, m_heading);
    drawSkeleton(canvas, m_phase == SPAWNING ? SPAWN : FLY, m_elapsed, 0.0313f);
    canvas.popMatrix();
}

void PickupBouncer::drawIcon(video::Canvas& canvas, float time) {
    static const Symbol ICON(u"cascadePickupIconLadybug");
    drawSkeleton(canvas, ICON, time, 2.0f);
}

// ---- hummingbirds --------------------------------------------------------------------------------------------

PickupHummingbird::PickupHummingbird(int column, int row, const math::Vector2D& position)
    : Pickup(column, row, position) {
    // The second bird heads three directions round from the first, which is the opposite way.
    m_birds[0].direction = math::randomInt(0, 5);
    m_birds[1].direction = (m_birds[0].direction + 3) % 6;
    // Each bird moves 15 units per second along its direction.
    for (Hummingbird& bird : m_birds) bird.velocity = math::scaled(directionVector(bird.direction), 15.0f);
}

void PickupHummingbird::activate(Board& board) {
    m_board = &board;
    // Both birds start at the pickup's position, so the flight begins from its cell.
    for (Hummingbird& bird : m_birds) bird.setPosition(m_position);
}

void PickupHummingbird::update(float step) {
    Pickup::update(step);
    if (!m_board) return;
    // Any piece under a bird is struck on every update the bird spends over it, not only once.
    for (Hummingbird& bird : m_birds) {
        bird.setPosition(bird.position() + math::scaled(bird.velocity, step));
        const Address under = m_board->pieceAt(bird.position());
        if (!under.isNone()) strike(*m_board, under.x, under.y, POPPED_BY_HUMMINGBIRD);
    }
}

bool PickupHummingbird::isOnScreen(int i) const {
    // Without a board the birds count as on screen, so the pickup cannot finish before activate.
    if (!m_board) return true;
    const math::Vector2D at = m_birds[i].position();
    const math::Vector2D screen = m_board->host().projectToScreen(math::Vector3D(at.x, at.y, 0.0f));
    return screen.x >= -100.0f && screen.x <= 900.0f && screen.y >= -100.0f && screen.y <= 700.0f;
}

// The pickup finishes only after both birds have left the grown window.
bool PickupHummingbird::isFinished() const { return !isOnScreen(0) && !isOnScreen(1); }

void PickupHummingbird::render(video::Canvas& canvas) {
    static const Symbol FLY(u"hummingbirdFly");
    for (const Hummingbird& bird : m_birds) {
        canvas.pushMatrix();
        canvas.translateXY(bird.position().x, bird.position().y);
        canvas.scaleXY(0.0313f, 0.0313f);
        orientToDirection(canvas, bird.direction);
        drawSkeleton(canvas, FLY, m_elapsed, 1.0f);
        canvas.popMatrix();
    }
}

void PickupHummingbird::drawIcon(video::Canvas& canvas, float time) {
    static const Symbol ICON(u"cascadePickupIconHummingbird");
    canvas.pushMatrix();
    // The icon faces the first bird's direction.
    orientToDirection(canvas, m_birds[0].direction);
    drawSkeleton(canvas, ICON, time, 0.7f);
    canvas.popMatrix();
}

// ---- fire trail -------------------------------------------------------------------------------------------------

FireTrail::FireTrail(Board& board, int column, int row) : m_board(board), m_column(column), m_row(row) {
    // An out-of-bounds trail pops nothing here but still runs its steps.
    if (!board.inBounds(column, row)) return;
    Piece& piece = board.piece(column, row);
    // A piece holding a special pickup is not popped here; the trail still scores and spreads from
    // its cell.
    if (piece.pickupKind == PICKUP_NORMAL) piece.pop(Pickup::POPPED_BY_FIRE, 0.0f, board.host());
}

// The countdown starts at 0, so the first update runs step 0 at once. A long step can run several
// steps in one update, because the loop keeps going until the countdown is positive or the trail
// is done.
void FireTrail::update(float step) {
    m_countdown -= step;
    while (m_countdown <= 0.0f && !m_done) {
        runStep(m_steps);
        ++m_steps;
        m_countdown = TRAIL_STEP;
    }
}

void FireTrail::runStep(int stepIndex) {
    switch (stepIndex) {
    case 0: {
        // The score is added before the bounds check, so an out-of-bounds trail still scores.
        m_board.host().addScore(engineOptions().powerupPoints);
        if (!m_board.inBounds(m_column, m_row)) break;
        static const Symbol POWERUP_FIRE(u"powerupFire");
        static const Symbol X(u"x");
        static const Symbol Y(u"y");
        const Piece& piece = m_board.piece(m_column, m_row);
        bang::Dictionary arguments;
        arguments.insert(X, bang::Token(piece.position.x));
        arguments.insert(Y, bang::Token(piece.position.y));
        m_board.host().startScript(POWERUP_FIRE, arguments, false);
        break;
    }
    // Directions 5 and 0 are the two neighbours above. A resting special piece fires its powerup
    // instead of catching fire. A plain piece gets a new trail, which pops it, so that piece is no
    // longer RESTING when another trail looks at it.
    case 1:
        for (int d : {5, 0}) {
            const Address n = m_board.neighbour(m_column, m_row, d);
            if (n.isNone() || m_board.piece(n).state != Piece::RESTING) continue;
            if (m_board.piece(n).pickupKind != PICKUP_NORMAL)
                m_board.host().activatePowerup(n.x, n.y);
            else
                m_board.addFireTrail(std::make_unique<FireTrail>(m_board, n.x, n.y));
        }
        break;
    // Step 2 does nothing, which leaves a pause before the trail is marked done.
    case 3:
        m_done = true;
        break;
    default:
        break;
    }
}

// ---- fire beetle -------------------------------------------------------------------------------------------------

PickupFire::PickupFire(int column, int row, const math::Vector2D& position)
    : Pickup(column, row, position),
      m_breath(createParticleSystem(db(), Symbol(u"fireBeetleBreath"))),
      m_turnAcceleration(math::randomFloat(-30.0f, 30.0f)) {
    // At the origin: it is drawn moved to the beetle.
    if (m_breath) m_breath->setEmitterFlag(false);
    // The beetle starts 0.8 units below its cell's position.
    m_position.y -= 0.8f;
}

// Defined here rather than in the header, where ParticleSystem is only declared.
PickupFire::~PickupFire() = default;

void PickupFire::setPhase(int phase) {
    if (phase == m_phase) return;
    m_phase = phase;
    m_timeInPhase = 0.0f;
    // Entering FLYING turns the breath emitter off; particles already emitted keep updating in
    // update.
    if (phase == FLYING && m_breath) m_breath->setEmitterFlag(false);
}

// m_breathed makes this run once. The beetle spreads fire from its own cell to the two neighbours
// above by the same rule as a trail's step 1.
void PickupFire::breathe() {
    m_breathed = true;
    if (m_breath) m_breath->setEmitterFlag(true);
    if (!m_board) return;
    for (int d : {5, 0}) {
        const Address n = m_board->neighbour(m_cellX, m_cellY, d);
        if (n.isNone() || m_board->piece(n).state != Piece::RESTING) continue;
        if (m_board->piece(n).pickupKind != PICKUP_NORMAL)
            m_board->host().activatePowerup(n.x, n.y);
        else
            m_board->addFireTrail(std::make_unique<FireTrail>(*m_board, n.x, n.y));
    }
}

void PickupFire::update(float step) {
    Pickup::update(step);
    m_timeInPhase += step;
    if (m_breath) m_breath->update(step);
    if (m_phase == OPENING) {
        // The breath comes 1.16 s into OPENING, and the beetle takes off after 2 s.
        if (m_timeInPhase >= 1.16f && !m_breathed) breathe();
        if (m_timeInPhase > 2.0f) setPhase(FLYING);
    } else if (m_phase == FLYING) {
        if (m_timeInPhase > 5.0f) {
            setPhase(GONE);
            return;
        }
        // Speed grows by 10 units per second each second up to 20, which it reaches after 2 s of
        // flight.
        m_speed = m_speed + 10.0f * step < 20.0f ? m_speed + 10.0f * step : 20.0f;
        // The random turn acceleration of up to ±30 degrees per second squared builds a turn rate
        // held within ±20 degrees per second. The path curls a different way each time.
        m_turnRate += step * m_turnAcceleration;
        m_turnRate = m_turnRate < -20.0f ? -20.0f : (m_turnRate > 20.0f ? 20.0f : m_turnRate);
        m_heading += step * m_turnRate;
        // At heading 0 the beetle moves along +y; the heading turns this step vector.
        math::Vector2D move(0.0f, step * m_speed);
        move.rotate(m_heading);
        m_position += move;
    }
}

void PickupFire::render(video::Canvas& canvas) {
    static const Symbol OPEN(u"firebeetleOpen");
    static const Symbol FLY(u"firebeetleFly");
    // A GONE beetle draws nothing, breath included.
    if (m_phase == GONE) return;
    canvas.pushMatrix();
    canvas.translateXY(m_position.x, m_position.y);
    if (m_breath) {
        canvas.pushMatrix();
        // The breath is drawn 1 unit up in y from the beetle and at its own scale.
        canvas.translateXY(0.0f, 1.0f);
        canvas.scaleXY(0.0313f, 0.0313f);
        m_breath->render(canvas);
        canvas.popMatrix();
    }
    canvas.scaleXY(0.010329f, 0.010329f);
    canvas.rotate(m_heading, 0.0f, 0.0f, -1.0f);
    drawSkeleton(canvas, m_phase == OPENING ? OPEN : FLY, m_timeInPhase, 1.0f);
    canvas.popMatrix();
}

void PickupFire::drawIcon(video::Canvas& canvas, float time) {
    static const Symbol ICON(u"cascadePickupIconFireBeetle");
    drawSkeleton(canvas, ICON, time, 0.5f);
}

// ---- cannon -----------------------------------------------------------------------------------------------------------

void PickupCannon::Ammo::onHit() {
    // m_hit is set before the board check, so hasHit turns true even when the ammo has no board.
    m_hit = true;
    if (!board) return;
    if (Level* level = levelOf(*board))
        if (PirateTower* tower = level->pirateTower()) tower->hitByCannonball();
    static const Symbol CANNONBALL_HIT(u"cannonballHit");
    // The hit script plays at the point the ball was aimed at.
    board->host().runScriptAtScreenPoint(CANNONBALL_HIT, m_target);
}

PickupCannon::PickupCannon(int column, int row, const math::Vector2D& position) : Pickup(column, row, position) {
    m_cannon.setTurnSpeed(90.0f);
    m_cannon.setFireDuration(1.0f);
}

void PickupCannon::activate(Board& board) {
    m_ammo.board = &board;
    m_cannon.setHost(&board.host());
    m_cannon.setPosition(m_position.x, m_position.y, 0.0f);
    Level* level = levelOf(board);
    PirateTower* tower = level ? level->pirateTower() : nullptr;
    // Without a tower or target points the cannon goes straight from RISING to SINKING.
    // m_hasTarget stays false, and isFinished comes 1 s later.
    if (!tower || !tower->hasTargetPoints()) {
        // Nothing to shoot at: it sinks back without firing.
        setPhase(SINKING);
        return;
    }
    m_hasTarget = true;
    m_cannon.aimAt(tower->randomTargetPoint());
}

void PickupCannon::setPhase(int phase) {
    if (phase == m_phase) return;
    m_phase = phase;
    m_timeInPhase = 0.0f;
}

// The cannon turns during AIMING and keeps updating while the ball flies. Only a hit moves
// SHOOTING on to SINKING.
void PickupCannon::update(float step) {
    Pickup::update(step);
    m_timeInPhase += step;
    switch (m_phase) {
    case RISING:
        if (m_timeInPhase > 1.0f) setPhase(AIMING);
        break;
    case AIMING:
        m_cannon.update(step);
        if (m_cannon.isFired()) {
            // The ball takes the cannon's target before it is fired at 40 units per second.
            m_ammo.setTarget(m_cannon.target());
            m_cannon.fire(m_ammo, 40.0f);
            setPhase(SHOOTING);
        }
        break;
    case SHOOTING:
        m_cannon.update(step);
        m_ammo.update(step);
        if (m_ammo.hasHit()) setPhase(SINKING);
        break;
    default:
        break;
    }
}

void PickupCannon::render(video::Canvas& canvas) {
    if (m_phase == SHOOTING) m_ammo.render(canvas);
    // The clamped t makes the scale ease from 0 to 1 over the first second of RISING and from 1 to
    // 0 over the first second of SINKING. After that a sinking cannon stays at 0. In AIMING and
    // SHOOTING f is 1, so the scale is (1.5, 1).
    const float t = clampUnit(m_timeInPhase);
    float f = 1.0f;
    if (m_phase == RISING) f = math::interpolateEaseOut(0.0f, 1.0f, t);
    if (m_phase == SINKING) f = math::interpolateEaseIn(1.0f, 0.0f, t);
    m_cannon.setScale(math::Vector2D(1.5f * f, f));
    canvas.pushMatrix();
    m_cannon.render(canvas);
    canvas.popMatrix();
}

void PickupCannon::drawIcon(video::Canvas& canvas, float time) {
    static const Symbol ICON(u"cascadePickupIconCannon");
    drawSkeleton(canvas, ICON, time, 1.0f);
}

}  // namespace cascade
