/*
 * Drives a turret that turns toward a board point, plays a timed firing stage and launches a
 * projectile that flies straight until a segment test finds it within a sphere around its target.
 * Cannon is a three-state machine (turning, firing, fired) advanced by update. Cannonball moves
 * and keeps a short trail, and Snowball freezes the resting piece at its cell on impact.
 * SnowballCannon owns one Cannon and its snowballs in flight, and layers its own idle, aiming,
 * shooting and reloading cycle and a random stun over the cannon. For each cycle stage it picks a
 * random animation of the matching kind for its side. Callers aim, then fire, then call update
 * each frame.
 */
#include "Cascade/source/Cannon.h"

#include "Cascade/source/Board.h"
#include "Cascade/source/BoardHost.h"
#include "Cascade/source/EngineOptions.h"
#include "Cascade/source/PieceDrawing.h"
#include "Cascade/source/Pickup.h"
#include "Cascade/source/PirateTower.h"
#include "animation/Skeleton.h"
#include "bang/KorveldDatabase.h"
#include "billboard/Billboard3D.h"
#include "container/Vector.h"
#include "math/Random.h"
#include "math/Segment.h"
#include "math/Sphere.h"
#include "texture/TextureManager.h"
#include "video/Billboard2D.h"
#include "video/Billboard2DManager.h"
#include "video/Canvas.h"
#include "video/LineStyle.h"

namespace cascade {

namespace {

// The snowball cannon's animations by kind and side; several names are a
// random choice.
const std::vector<Symbol>& animationChoices(int kind, int side) {
    // Rows follow the Animation enum (AMBIENT, READY, FIRE, HIT) and columns follow the sides.
    // Every list holds at least one name, so a random index from 0 to size minus one is valid.
    static const std::vector<Symbol> TABLE[4][2] = {
        {{Symbol(u"buzzardCannonSideAmbient")}, {Symbol(u"roosterCannonSideAmbient")}},
        {{Symbol(u"buzzardCannonSideReady")}, {Symbol(u"roosterCannonSideReady")}},
        {{Symbol(u"buzzardCannonFire")}, {Symbol(u"roosterCannonSideFire01"), Symbol(u"roosterCannonSideFire02")}},
        {{Symbol(u"buzzardCannonHitSmall1"), Symbol(u"buzzardCannonHitSmall2"), Symbol(u"buzzardCannonHit"),
          Symbol(u"buzzardCannonHit2")},
         {Symbol(u"roosterCannonSideHit01"), Symbol(u"roosterCannonSideHit02"), Symbol(u"roosterCannonSideHit03")}},
    };
    // A kind outside 0 to 3 falls back to the ambient row, and any side other than ROOSTER reads
    // the buzzard column.
    return TABLE[kind < 0 || kind > 3 ? 0 : kind][side == SnowballCannon::ROOSTER ? 1 : 0];
}

}  // namespace

// ---- cannon -------------------------------------------------------------------------------------------

Cannon::Cannon(BoardHost* host) : m_host(host) {}

void Cannon::setState(int state) {
    // Setting the current state again keeps the time already spent in it; only a real change
    // resets it. Entering FIRING also restarts the firing clock, so render plays the fire
    // animation from its start.
    if (state == m_state) return;
    m_state = state;
    m_timeInState = 0.0f;
    if (state == FIRING) m_fireTime = 0.0f;
}

void Cannon::aimAt(const math::Vector3D& point) {
    m_target = point;
    // Only the x and y offsets count: the cannon turns in the board plane, and the target's height
    // is kept only in m_target.
    const math::Vector2D towards(point.x - m_position.x, point.y - m_position.y);
    m_targetAngle = towards.angleTo(math::Vector2D(0.0f, 1.0f));
    // If the cannon was already turning, setState returns early and the turn simply carries on
    // toward the new angle. From FIRED this starts a new turn.
    setState(TURNING);
}

void Cannon::setAngle(float degrees) {
    m_angle = degrees;
    // A matching angle leaves the state alone, so setting the angle of a cannon that has fired
    // does not make it turn again.
    if (m_angle != m_targetAngle) setState(TURNING);
}

void Cannon::update(float step) {
    m_timeInState += step;
    switch (m_state) {
    case TURNING:
        turn(step);
        break;
    case FIRING:
        m_fireTime += step;
        // The shot counts as fired at 76% of the firing time, before the animation ends. With the
        // snowball cannon's 0.263 seconds that is after about 0.2 seconds. A zero or negative
        // duration fires on the first update.
        if (m_fireDuration <= 0.0f || m_fireTime / m_fireDuration >= 0.76f) setState(FIRED);
        break;
    default:
        // Once fired the clock keeps running, so render can carry the animation on past the point
        // of release.
        if (m_fireDuration > 0.0f) m_fireTime += step;
        break;
    }
}

void Cannon::turn(float step) {
    // Negative angles are raised by a single 360, so both angles are compared in the 0 to 360
    // range when they start no lower than -360.
    if (m_targetAngle < 0.0f) m_targetAngle += 360.0f;
    if (m_angle < 0.0f) m_angle += 360.0f;
    // The difference is not wrapped, so the cannon turns the way the plain subtraction points:
    // from 350 to 10 it turns back through 180, 340 degrees.
    const float difference = m_targetAngle - m_angle;
    // Each update turns by at most speed times step. For example, 45 degrees per second and a 0.5
    // second step give 22.5, so turning from 270 toward 90 moves the angle to 247.5.
    const float most = m_turnSpeed * step;
    if (difference > most)
        m_angle += most;
    else if (difference < -most)
        m_angle -= most;
    else
        m_angle = m_targetAngle;
    // Reaching the angle goes straight to FIRED when there is no firing time, otherwise through
    // FIRING.
    if (m_angle == m_targetAngle) setState(m_fireDuration != 0.0f ? FIRING : FIRED);
}

void Cannon::fire(Cannonball& ball, float speed) {
    // Velocity is (0, speed) rotated by the barrel angle, matching the convention that up is zero.
    // z stays 0, so the ball flies in the board plane.
    math::Vector2D v(0.0f, speed);
    v.rotate(m_angle);
    ball.setPosition(m_position);
    ball.setVelocity(math::Vector3D(v.x, v.y, 0.0f));
    // The blast script is placed three units out along the barrel at the muzzle, not at the
    // cannon's centre where the ball starts.
    math::Vector2D muzzle(0.0f, 3.0f);
    muzzle.rotate(m_angle);
    static const Symbol CANNON_BLAST(u"cannonBlast");
    if (m_host)
        m_host->runScriptAtScreenPoint(CANNON_BLAST,
                                       math::Vector3D(m_position.x + muzzle.x, m_position.y + muzzle.y, 0.0f));
}

void Cannon::render(video::Canvas& canvas) {
    static const Symbol FIRE(u"cascadeCannonFire");
    static const Symbol IDLE(u"cascadeCannon");
    float time = m_fireTime;
    // While firing or fired, the animation time is the fraction of the firing duration, so it goes
    // past 1 in the fired state. Otherwise it is the raw fire time.
    if ((m_state == FIRING || m_state == FIRED) && m_fireDuration != 0.0f) time /= m_fireDuration;
    canvas.pushMatrix();
    canvas.translateVector3D(m_position);
    // 0.0313 scales skeleton units down to board units. The rotation is about -z, so positive
    // angles turn clockwise; the caller's scale then applies in the cannon's own frame.
    canvas.scaleXY(0.0313f, 0.0313f);
    canvas.rotate(m_angle, 0.0f, 0.0f, -1.0f);
    canvas.scaleXY(m_scale.x, m_scale.y);
    // The fire skeleton plays only while FIRING; fired and turning cannons draw the idle one.
    Pickup::drawSkeleton(canvas, m_state == FIRING ? FIRE : IDLE, time, 1.0f);
    canvas.popMatrix();
}

// ---- cannonball -----------------------------------------------------------------------------------------

Cannonball::Cannonball() = default;

void Cannonball::update(float step) {
    // A finished ball does nothing more, so its owner can remove it.
    if (m_finished) return;
    if (m_hit) {
        // After a hit the ball stays where it was and that point is pushed each frame, so the
        // trail shrinks toward it. The ball is finished once both ends of the trail hold the same
        // point.
        m_trail.push(m_position);
        if (m_trail.count() == 0 || m_trail.get(0) == m_trail.get(m_trail.count() - 1)) m_finished = true;
        return;
    }
    const math::Vector3D move = math::scaled(m_velocity, step);
    const math::Segment path(m_position, m_position + move);
    math::Vector3D nearest;
    // The whole move of this step is tested as a segment against a sphere of radius() around the
    // target, so a fast ball cannot skip past it between frames. On a hit the position is not
    // advanced and the intersection point goes unused.
    if (path.intersectsSphere(math::Sphere(m_target, radius()), nearest)) {
        onHit();
        return;
    }
    m_position += move;
    m_trail.push(m_position);
}

void Cannonball::render(video::Canvas& canvas) {
    renderTrail(canvas);
    renderBall(canvas);
}

void Cannonball::renderBall(video::Canvas& canvas) {
    // A ball that has hit draws only its trail.
    if (m_hit) return;
    canvas.pushMatrix();
    canvas.translateVector3D(m_position);
    Billboard3D ball;
    ball.setTexture(textureNamed(Symbol(u"iceball")));
    ball.resetTexCoords();
    ball.setSize(math::Vector2D(0.5f, 0.5f));
    canvas.drawBillboard3D(ball);
    // The same billboard is drawn a second time turned 180 degrees, layering two copies of the
    // texture.
    ball.setInitialRotation(180.0f);
    canvas.drawBillboard3D(ball);
    canvas.popMatrix();
}

void Cannonball::renderTrail(video::Canvas& canvas) {
    // A polyline needs at least two points.
    if (m_trail.count() < 2) return;
    container::Vector<math::Vector3D> points;
    // The ring is read from its last index back to 0, reversing its order into the polyline.
    for (std::uint32_t i = m_trail.count(); i > 0; --i) points.put(m_trail.get(i - 1));
    canvas.pushColor();
    canvas.multiplyColor(Color(1.0f, 1.0f, 1.0f, 0.5f));
    canvas.drawPolyline(points, sandTrailStyle(false, 0.5f));
    canvas.popColor();
}

// ---- snowball ------------------------------------------------------------------------------------------------

Snowball::Snowball(PirateTower& tower, const math::Vector3D& target, const Address& cell)
    : m_tower(tower), m_cell(cell) {
    // The target is set here because Cannonball::update measures the hit against m_target.
    m_target = target;
}

// This is a quarter of the piece radius, so the ball has to pass close to the piece centre to hit.
float Snowball::radius() const { return engineOptions().pieceRadius * 0.25f; }

void Snowball::onHit() {
    Board* board = m_tower.board();
    // A missing board or an out-of-bounds cell freezes nothing but still marks the hit. Only a
    // resting piece is frozen, so pieces in any other state are left as they are.
    if (board && board->inBounds(m_cell.x, m_cell.y)) {
        Piece& piece = board->piece(m_cell);
        if (piece.state == Piece::RESTING) piece.setFreezeLevel(engineOptions().fullFreeze);
    }
    m_hit = true;
    static const Symbol SNOWBALL_SPLAT(u"snowballSplat");
    // The splat plays at the target point, not where the ball stopped.
    if (board) board->host().runScriptAtScreenPoint(SNOWBALL_SPLAT, m_target);
}

// ---- snowball cannon -------------------------------------------------------------------------------------------

SnowballCannon::SnowballCannon(PirateTower& tower)
    : m_tower(tower),
      m_side(math::randomFloat(0.0f, 1.0f) < 0.5f ? ROOSTER : BUZZARD),
      m_cannon(tower.board() ? &tower.board()->host() : nullptr),
      m_animation(u"buzzardCannonSideAmbient") {
    // The cannon starts at 270 degrees, straight left, with 0.263 seconds of firing time. Because
    // of that time, aiming ends in FIRING and then waits for fire().
    m_cannon.setAngle(270.0f);
    m_cannon.setPosition(m_position);
    m_cannon.setFireDuration(0.263f);
    m_cannon.setTurnSpeed(45.0f);
    setAnimationKind(AMBIENT);
}

SnowballCannon::~SnowballCannon() = default;

void SnowballCannon::setPosition(const math::Vector3D& position) {
    m_position = position;
    // The inner cannon moves too, so shots start from the same point.
    m_cannon.setPosition(position);
}

void SnowballCannon::setSide(int side) {
    m_side = side == ROOSTER ? ROOSTER : BUZZARD;
    // Picks again an animation of the current kind for the new side.
    setAnimationKind(m_animationKind);
}

void SnowballCannon::setAnimationKind(int kind) {
    // Entering HIT remembers the kind it interrupts, so update can restore that kind when the stun
    // ends.
    if (kind == HIT) m_savedAnimationKind = m_animationKind;
    m_animationKind = kind;
    const std::vector<Symbol>& choices = animationChoices(kind, m_side);
    const Symbol chosen = choices[static_cast<std::size_t>(math::randomInt(0, static_cast<int>(choices.size()) - 1))];
    // If the same name is picked again, its time is kept, so the animation plays on instead of
    // restarting.
    if (chosen == m_animation) return;
    m_animation = chosen;
    m_animationTime = 0.0f;
}

void SnowballCannon::setState(int state) {
    if (state == m_state) return;
    m_state = state;
    // IDLE, AIMING and SHOOTING share their numbers with AMBIENT, READY and FIRE, so the state
    // doubles as the animation kind. RELOADING would map to HIT, so it keeps the fire animation
    // instead.
    if (state != RELOADING) setAnimationKind(state);
}

void SnowballCannon::aimAt(int column, int row) {
    m_targetCell = Address{column, row};
    Board* board = m_tower.board();
    // An out-of-bounds cell is still recorded and still enters AIMING, but the cannon keeps its
    // previous target point.
    if (board && board->inBounds(column, row)) m_cannon.aimAt(board->piece(column, row).position);
    setState(AIMING);
}

void SnowballCannon::hit() {
    if (m_stunTime > 0.0f) return;
    // The stun lasts a random 0.9 to 1.1 seconds.
    m_stunTime = math::randomFloat(0.9f, 1.1f);
    setAnimationKind(HIT);
}

void SnowballCannon::update(float step) {
    m_time += step;
    m_animationTime += step;
    if (m_stunTime > 0.0f) {
        m_stunTime -= step;
        if (m_stunTime <= 0.0f) {
            m_stunTime = 0.0f;
            // Restores the kind that HIT interrupted, e.g. READY if the cannon was hit while
            // aiming.
            setAnimationKind(m_savedAnimationKind);
        }
    }
    const bool stunned = m_stunTime > 0.0f;
    switch (m_state) {
    case AIMING:
        // While aiming, the cannon is advanced only during its turn. Once aimed it sits in FIRING
        // with its clock held until fire() switches to SHOOTING.
        if (!stunned && m_cannon.state() == Cannon::TURNING) m_cannon.update(step);
        break;
    case SHOOTING:
        if (!stunned && !m_tower.isCollapsed()) m_cannon.update(step);
        // The launch check runs even during a stun. A cannon that is still FIRED from the last
        // shot, because fire() came without a new aim, launches again at once.
        if (m_cannon.isFired() && !m_tower.isCollapsed()) {
            auto ball = std::make_unique<Snowball>(m_tower, m_cannon.target(), m_targetCell);
            m_cannon.fire(*ball, 40.0f);
            m_snowballs.push_back(std::move(ball));
            setState(RELOADING);
        }
        break;
    case RELOADING: {
        if (m_animationKind == FIRE) {
            animation::Skeleton* skeleton = Pickup::skeletonNamed(m_animation);
            // The fire animation gives way to ambient once the skeleton's duration has passed, or
            // at once if the skeleton is not found.
            if (!skeleton || m_animationTime > skeleton->duration()) setAnimationKind(AMBIENT);
        }
        // The cannon stays FIRED here; only its fire clock runs.
        m_cannon.update(step);
        break;
    }
    default:
        break;
    }
    // A finished snowball is removed by moving the last one into its slot, so the order is not
    // kept and i is not advanced after a removal.
    for (std::size_t i = 0; i < m_snowballs.size();) {
        m_snowballs[i]->update(step);
        if (m_snowballs[i]->isFinished()) {
            m_snowballs[i] = std::move(m_snowballs.back());
            m_snowballs.pop_back();
        } else {
            ++i;
        }
    }
}

void SnowballCannon::render(video::Canvas& canvas) {
    // Snowballs are drawn first, so the stand, cannon and creature cover them.
    for (const std::unique_ptr<Snowball>& ball : m_snowballs) ball->render(canvas);
    KorveldDatabase* database = db();
    if (const Billboard2D* stand =
            database ? database->billboard2DManager()->billboard(Symbol(u"cannonStand")) : nullptr) {
        Billboard2D drawn(*stand);
        canvas.pushMatrix();
        canvas.translateVector3D(m_position);
        canvas.scaleXY(0.0313f, 0.0313f);
        // The stand sits 40 skeleton units below the cannon, scaled to half width and 0.3 height.
        canvas.translateXY(0.0f, -40.0f);
        canvas.scaleXY(0.5f, 0.3f);
        drawn.setPosition(0.0f, 0.0f);
        drawn.render(canvas);
        canvas.popMatrix();
    }
    m_cannon.render(canvas);
    canvas.pushMatrix();
    canvas.translateVector3D(m_position);
    canvas.scaleXY(0.0313f, 0.0313f);
    canvas.scaleXY(0.65f, 0.65f);
    // The creature skeleton is drawn at 0.65 scale and offset by side: the rooster right and up,
    // the buzzard only up.
    if (m_side == ROOSTER)
        canvas.translateXY(40.0f, 10.0f);
    else
        canvas.translateXY(0.0f, 30.0f);
    Pickup::drawSkeleton(canvas, m_animation, m_animationTime, 1.0f);
    canvas.popMatrix();
}

}  // namespace cascade
