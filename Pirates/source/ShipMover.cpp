/*
 * Creates and runs ship movement. ShipMover::create reads the description's "type" symbol, builds
 * the matching subclass for the ship, and then lets that subclass read its own keys. The base
 * class keeps the shared motion state (destination, unit direction, speed, vertical speed and a
 * moving flag) and provides helpers that place the ship, clamp it to the level, ramp its speed and
 * apply gravity or the water surface. Most subclasses choose a goal in startMove and step toward
 * it in update. The piranha, dolphin, sub and shark instead run phase machines, whose setPhase
 * resets the phase clock and changes the ship's state or behaviour. Level, camera and raft are
 * looked up on each use and may be absent, in which case zero or unclamped values are used.
 */
#include "Pirates/source/ShipMover.h"

#include <algorithm>
#include <cmath>

#include "Pirates/source/Ammo.h"
#include "Pirates/source/AmmoDefinition.h"
#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/PiratesRaft.h"
#include "Pirates/source/Ship.h"
#include "Pirates/source/ShipDefinition.h"
#include "Pirates/source/ShipSet.h"
#include "Pirates/source/TileFloor.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "math/Ballistics.h"
#include "math/Interpolation.h"
#include "math/Random.h"
#include "math/Spline3D.h"
#include "math/Vector2D.h"
#include "misc/Log.h"
#include "video/Camera.h"

namespace pirates {

namespace {

// Built once through moverKeys and shared by the lookups and by the type dispatch.
struct MoverKeys {
    Symbol type{u"type"};
    Symbol distanceRange{u"distanceRange"};
    Symbol atSurface{u"atSurface"};
    Symbol height{u"height"};
    Symbol turnOnScreen{u"turnOnScreen"};
    Symbol turnMove{u"turnMove"};
    Symbol heightRange{u"heightRange"};
    Symbol spreadVelocityRange{u"spreadVelocityRange"};
    Symbol cross{u"cross"};
    Symbol enter{u"enter"};
    Symbol hat{u"hat"};
    Symbol meander{u"meander"};
    Symbol meteor{u"meteor"};
    Symbol pace{u"pace"};
    Symbol piranha{u"piranha"};
    Symbol ram{u"ram"};
    Symbol shark{u"shark"};
    Symbol still{u"still"};
    Symbol sub{u"sub"};
};

const MoverKeys& moverKeys() {
    static const MoverKeys keys;
    return keys;
}

const char16_t* const MOVER_READER = u"pirates::ShipMover::read";

// The kind of the description's type, made for the ship; null for no kind.
ShipMover* moverOfType(Symbol type, Ship* ship) {
    // Only these eleven types can be made from a description; the drop, firepede and dolphin
    // movers are not among them. isMoverType lists the same eleven symbols, so a new type must be
    // added to both.
    const MoverKeys& k = moverKeys();
    if (type == k.cross) return new ShipMoverCross(ship);
    if (type == k.enter) return new ShipMoverEnter(ship);
    if (type == k.hat) return new ShipMoverHat(ship);
    if (type == k.meander) return new ShipMoverMeander(ship);
    if (type == k.meteor) return new ShipMoverMeteor(ship);
    if (type == k.pace) return new ShipMoverPace(ship);
    if (type == k.piranha) return new ShipMoverPiranha(ship);
    if (type == k.ram) return new ShipMoverRam(ship);
    if (type == k.shark) return new ShipMoverShark(ship);
    if (type == k.still) return new ShipMoverStill(ship);
    if (type == k.sub) return new ShipMoverSub(ship);
    return nullptr;
}

bool isMoverType(Symbol type) {
    const MoverKeys& k = moverKeys();
    for (Symbol known : {k.cross, k.enter, k.hat, k.meander, k.meteor, k.pace, k.piranha, k.ram, k.shark, k.still,
                         k.sub})
        if (type == known) return true;
    return false;
}

// Returns an empty symbol when the key is absent or is not a symbol, and the empty symbol matches
// no type.
Symbol moverType(const bang::Dictionary& description) {
    Symbol type = Symbol::empty();
    bang::lookup(description, moverKeys().type, bang::TYPE_SYMBOL, type, u"pirates::ShipMover::create");
    return type;
}

}  // namespace

// ---- the base ------------------------------------------------------------------------------------

ShipMover::~ShipMover() = default;

// The caller owns the mover returned, which comes from new. Unknown types yield null after one log
// line. read runs after construction, so constructors that already move the ship, such as the
// shark's, cannot see the description.
ShipMover* ShipMover::create(const bang::Dictionary& description, Ship* ship) {
    const Symbol type = moverType(description);
    ShipMover* made = moverOfType(type, ship);
    if (!made) {
        logReportf(u"pirates::ShipMover::create: no mover of the type '%s'; the ship is not made",
                   type.toNonNullString().text());
        return nullptr;
    }
    made->read(description);
    return made;
}

// Runs the same type test as create without building anything.
bool ShipMover::makesKind(const bang::Dictionary& description) { return isMoverType(moverType(description)); }

void ShipMover::setDestination(const math::Vector3D& point) {
    m_destination = point;
    // The moving flag is set here and is cleared only by the subclasses' arrival or phase checks.
    m_moving = true;
    m_direction = point - shipPosition();
    m_direction.normalize();
}

Level* ShipMover::level() { return currentLevel(); }

const ShipDefinition& ShipMover::definition() const { return *m_ship->definition(); }

math::Vector3D ShipMover::shipPosition() const { return m_ship->worldPosition(); }

void ShipMover::placeShip(const math::Vector3D& position) { m_ship->setWorldPosition(position); }

// The speed is updated before the position, so the new speed moves the ship. For example, with
// gravity -100, a step of 0.1 and a speed of 0, the speed becomes -10 and y drops by 1.
void ShipMover::applyGravity(float step) {
    m_verticalSpeed += levelGravity().y * step;
    math::Vector3D at = shipPosition();
    at.y += m_verticalSpeed * step;
    placeShip(at);
}

void ShipMover::floatOnWater() {
    const Level* seen = level();
    math::Vector3D at = shipPosition();
    const float water = seen ? seen->waterHeightAt(at) : 0.0f;
    // This only lifts a ship below the water onto the surface and stops its vertical speed. A ship
    // above the water is left alone.
    if (water <= at.y) return;
    m_verticalSpeed = 0.0f;
    at.y = water;
    placeShip(at);
}

void ShipMover::controlSpeed(float step, float acceleration, float topSpeed) {
    const float most = acceleration * step;
    // The change is clamped to ±|acceleration × step|, so speed reaches topSpeed without
    // overshooting and slows at the same rate when it is above topSpeed. For example, with accel
    // 100, step 0.1 and top 50, the speed goes 0, 10, 20 … 50.
    m_speed += std::clamp(topSpeed - m_speed, -std::fabs(most), std::fabs(most));
}

void ShipMover::controlSpeed(float step) { controlSpeed(step, definition().acceleration(), definition().maxSpeed()); }

bool ShipMover::hasArrived() const {
    // Squared lengths avoid a square root. The distance is measured in full 3D, height included.
    return (shipPosition() - m_destination).lengthSquared() < ARRIVAL_DISTANCE * ARRIVAL_DISTANCE;
}

math::Vector3D ShipMover::randomSideways() {
    // An odd random number gives -1, an even one +1, so the result is a unit vector along x only.
    return math::Vector3D(math::random() % 2 != 0 ? -1.0f : 1.0f, 0.0f, 0.0f);
}

float ShipMover::halfViewWidthAt(const math::Vector3D& point) {
    Level* seen = level();
    video::Camera* camera = seen ? seen->camera() : nullptr;
    // Returns the x component of the camera's view size at that point, or 0 when there is no level
    // or camera.
    return camera ? camera->viewSizeAtDistance(point).x : 0.0f;
}

math::Vector3D ShipMover::clamped(const math::Vector3D& position) const {
    const Level* seen = level();
    return seen ? seen->clampShipPosition(position, definition(), false) : position;
}

void ShipMover::wander(float step, bool onWater) {
    // After arrival the speed is no longer ramped, but the ship keeps moving at its current speed
    // every step; only the moving flag is cleared.
    if (hasArrived())
        m_moving = false;
    else
        controlSpeed(step);
    placeShip(clamped(shipPosition() + math::scaled(m_direction, step * m_speed)));
    if (onWater) applyWaterRule(step);
    decay();
}

// ---- meander, pace, still, cross -------------------------------------------------------------------

void ShipMoverMeander::read(const bang::Dictionary& description) {
    // A missing distanceRange keeps the member's default range.
    bang::lookup(description, moverKeys().distanceRange, bang::TYPE_ARRAY, m_distanceRange, MOVER_READER);
}

void ShipMoverMeander::startMove() {
    // The offset lies in the x-z plane. For r 200 and a direction of (0.6, 0.8), it is (120, 0,
    // 160). Clamping can then pull the destination closer.
    const float r = m_distanceRange.random();
    math::Vector2D v;
    v.setRandomDirection();
    setDestination(clamped(shipPosition() + math::Vector3D(v.x * r, 0.0f, v.y * r)));
}

// The direction is fixed to ±x here, so pacing moves only along x and startMove keeps that axis.
ShipMoverPace::ShipMoverPace(Ship* ship) : ShipMoverMeander(ship) { m_direction = randomSideways(); }

void ShipMoverPace::startMove() {
    // This destination is not clamped; update handles the level edge instead.
    setDestination(shipPosition() + math::scaled(m_direction, m_distanceRange.random()));
}

void ShipMoverPace::update(float step) {
    if (hasArrived())
        m_moving = false;
    else
        controlSpeed(step);
    const math::Vector3D moved = shipPosition() + math::scaled(m_direction, step * m_speed);
    const math::Vector3D held = clamped(moved);
    // A turn is taken when clamping pulls the ship back by more than one unit against its travel.
    // For example, moving right, a move to x 510 clamped to 500 gives 500 < 509, so the ship
    // turns, stops and starts again from speed 0.
    const bool turned = (m_direction.x > 0.0f && held.x < moved.x - 1.0f) ||
                        (m_direction.x < 0.0f && held.x > moved.x + 1.0f);
    if (turned) {
        m_direction = math::Vector3D(-m_direction.x, 0.0f, 0.0f);
        m_moving = false;
        m_speed = 0.0f;
    }
    placeShip(held);
    applyWaterRule(step);
    decay();
}

ShipMoverCross::ShipMoverCross(Ship* ship) : ShipMover(ship) { m_direction = randomSideways(); }

void ShipMoverCross::read(const bang::Dictionary& description) {
    const MoverKeys& k = moverKeys();
    bang::lookup(description, k.atSurface, bang::TYPE_SYMBOL, m_atSurface, MOVER_READER);
    bang::lookup(description, k.height, bang::TYPE_NUM, m_height, MOVER_READER);
    bang::lookup(description, k.turnOnScreen, bang::TYPE_SYMBOL, m_turnOnScreen, MOVER_READER);
    bang::lookup(description, k.turnMove, bang::TYPE_ARRAY, m_turnMove, MOVER_READER);
}

// The destination is the view edge on the side of travel, at the ship's current height and depth.
void ShipMoverCross::startMove() {
    const math::Vector3D at = shipPosition();
    const float w = halfViewWidthAt(at);
    setDestination(math::Vector3D(m_direction.x < 0.0f ? -w : w, at.y, at.z));
}

void ShipMoverCross::update(float step) {
    math::Vector3D at = shipPosition();
    const float halfWidth = definition().width() / 2.0f;
    const float w = halfViewWidthAt(at);
    // With turnOnScreen, the ship turns while it is still wholly in view; otherwise it turns only
    // after it has fully left the view. For example, with w 400 and width 100, the edge is at 350
    // or at 450.
    const float edge = m_turnOnScreen ? w - halfWidth : w + halfWidth;
    if ((m_direction.x > 0.0f && at.x > edge) || (m_direction.x < 0.0f && at.x < -edge)) {
        m_direction = math::scaled(m_direction, -1.0f);
        // Negating the speed together with the direction leaves the velocity unchanged at the
        // turn. controlSpeed then ramps the negative speed up through zero, so the ship slows and
        // comes back rather than reversing at once.
        m_speed = -m_speed;
        startMove();
        // turnMove shifts the ship on every turn, and its depth is capped at 0.
        at += m_turnMove;
        at.z = std::min(at.z, 0.0f);
    }
    controlSpeed(step);
    at += math::scaled(m_direction, step * m_speed);
    // A ship that is not at the surface is held at the fixed height, and the water rule applies
    // only to surface ships.
    if (!m_atSurface) at.y = m_height;
    placeShip(at);
    if (m_atSurface) applyWaterRule(step);
    decay();
}

// ---- ram, enter, hat, drop ---------------------------------------------------------------------------

void ShipMoverRam::startMove() {
    // The goal is a random raft point at the level's water height, or the origin when there is no
    // raft.
    const Level* seen = level();
    math::Vector3D goal = seen && seen->raft() ? seen->raft()->randomTargetPoint() : math::Vector3D();
    goal.y = seen ? seen->levelDefinition().waterHeight() : 0.0f;
    setDestination(goal);
}

void ShipMoverRam::update(float step) {
    const math::Vector3D at = shipPosition();
    math::Vector3D flat = m_destination - at;
    // The behind test uses the full 3D offset before its height is flattened.
    const bool behind = flat.dot(m_direction) < 0.0f;
    flat.y = 0.0f;
    // The ram stops within one unit horizontally or once it has passed the goal. For example, with
    // direction (1, 0, 0), a goal at x 100 and the ship at 101, the dot product is negative and
    // the ram stops.
    if (flat.length() < 1.0f || behind) {
        m_moving = false;
    } else {
        const ShipRamData* ramming = definition().ramData();
        // Without ram data, both acceleration and top speed are 0, so the ship never gains speed.
        // The new position is not clamped.
        controlSpeed(step, ramming ? ramming->acceleration() : 0.0f, ramming ? ramming->maxSpeed() : 0.0f);
        placeShip(at + math::scaled(m_direction, step * m_speed));
    }
    applyWaterRule(step);
}

void ShipMoverEnter::read(const bang::Dictionary& description) {
    bang::lookup(description, moverKeys().atSurface, bang::TYPE_SYMBOL, m_atSurface, MOVER_READER);
    bang::lookup(description, moverKeys().height, bang::TYPE_NUM, m_height, MOVER_READER);
}

// The ship is placed just off the screen on the side of the goal's x sign and then slides in to
// the goal.
void ShipMoverEnter::begin(const math::Vector3D& position) {
    const Level* seen = level();
    math::Vector3D goal = clamped(position);
    if (m_atSurface)
        goal.y = std::max(goal.y, seen ? seen->waterHeightAt(goal) : 0.0f);
    else
        goal.y = m_height;
    const float beyond = halfViewWidthAt(goal) + definition().width() / 2.0f;
    m_start = goal;
    // For example, with a goal at x -120, a view value of 400 and a ship width of 100, the start
    // is at x -450.
    m_start.x = goal.x < 0.0f ? -beyond : beyond;
    placeShip(m_start);
    setDestination(goal);
    // This overrides the direction setDestination computed with a pure ±x direction, so
    // updateFacing sees only the horizontal side.
    m_direction = math::Vector3D(m_start.x < goal.x ? 1.0f : -1.0f, 0.0f, 0.0f);
    m_duration = math::randomFloat(1.8f, 2.2f);
    m_time = 0.0f;
    m_ship->updateFacing();
}

void ShipMoverEnter::update(float step) {
    m_time += step;
    math::Vector3D at;
    // The position eases out over a random 1.8 to 2.2 seconds. When the start equals the goal, or
    // the time has run out, the ship snaps to the goal and stops moving.
    if (!(m_destination == m_start) && m_time < m_duration) {
        at = m_start + math::scaled(m_destination - m_start, math::easeOutSine(m_time / m_duration));
    } else {
        at = m_destination;
        m_moving = false;
    }
    if (m_atSurface) {
        const Level* seen = level();
        // A surface ship takes the water height at its goal rather than at its current position.
        at.y = seen ? seen->waterHeightAt(m_destination) : 0.0f;
    }
    placeShip(at);
}

void ShipMoverHat::read(const bang::Dictionary& description) {
    const MoverKeys& k = moverKeys();
    math::FloatRange range;
    // Both ranges are sampled once, at read time. The spread's magnitude comes from its range and
    // its sign from a coin toss.
    if (bang::lookup(description, k.heightRange, bang::TYPE_ARRAY, range, MOVER_READER))
        m_targetHeight = range.random();
    if (bang::lookup(description, k.spreadVelocityRange, bang::TYPE_ARRAY, range, MOVER_READER)) {
        m_spreadVelocity = range.random();
        if (math::random() % 2 == 0) m_spreadVelocity = -m_spreadVelocity;
    }
}

void ShipMoverHat::startMove() {
    const Level* seen = level();
    setDestination(seen && seen->raft() ? seen->raft()->randomTargetPoint() : math::Vector3D());
}

void ShipMoverHat::update(float step) {
    math::Vector3D at = shipPosition();
    const float gravity = std::fabs(levelGravity().y);
    // Predicts how far the hat would fly if released now: its height above the goal, its current
    // speed, zero launch angle and the size of gravity.
    const float reach = math::projectileRange(at.y - m_destination.y, m_speed, 0.0f, gravity);
    const math::Vector3D landing(at.x + reach * m_direction.x, m_destination.y, at.z + reach * m_direction.z);
    // When the predicted landing point lies past the goal along the travel direction, the hat is
    // dropped with its current velocity.
    if ((m_destination - landing).dot(m_direction) < 0.0f) m_ship->drop(math::scaled(m_direction, m_speed));
    controlSpeed(step);
    at += math::scaled(m_direction, step * m_speed);
    at.x += m_spreadVelocity * step;
    // The sideways spread decays by a factor of DECAY on each update.
    m_spreadVelocity *= DECAY;
    m_time += step;
    // The height eases from the start to the target height over the first second, then holds.
    at.y = m_time < 1.0f ? math::interpolateEaseOut(m_startHeight, m_targetHeight, m_time) : m_targetHeight;
    placeShip(at);
}

void ShipMoverDrop::update(float step) {
    // The velocity gains gravity first, and the position then moves by the new velocity.
    m_velocity += math::scaled(levelGravity(), step);
    placeShip(shipPosition() + math::scaled(m_velocity, step));
}

// ---- firepede, meteor -----------------------------------------------------------------------------------

void ShipMoverFirepede::update(float step) {
    m_time += step;
    // The speed swings between 0.1 and 1.0 of maxSpeed: at time 0 the cosine gives the full speed,
    // and at π it gives 0.1 of it.
    m_speed = definition().maxSpeed() * (0.1f + 0.9f * (1.0f + std::cos(m_time)) / 2.0f);
    m_distance += m_speed;
    const float length = m_path ? m_path->length() : 0.0f;
    // Reaching the path's end clamps the distance and marks the ship dead. Without a path the
    // length is 0, so the first update does this.
    if (m_distance > length) {
        m_distance = length;
        m_ship->setState(STATE_DEAD);
    }
    if (m_path) placeShip(m_path->pointAtDistance(std::max(m_distance, 0.0f)));
}

// The meteor starts at scale 0, and update grows it over 12 seconds.
ShipMoverMeteor::ShipMoverMeteor(Ship* ship) : ShipMover(ship) { m_ship->setScale(0.0f); }

void ShipMoverMeteor::startMove() {
    const Level* seen = level();
    math::Vector3D goal = seen && seen->raft() ? seen->raft()->randomTargetPoint() : math::Vector3D();
    // The goal sits above a random raft point, at 0.2 of the ship's width, and 50 units further
    // along z.
    goal.y = 0.2f * definition().width();
    goal.z += 50.0f;
    setDestination(goal);
}

void ShipMoverMeteor::update(float step) {
    m_time += step;
    controlSpeed(step);
    placeShip(shipPosition() + math::scaled(m_direction, step * m_speed));
    m_ship->setScale(m_time < 12.0f ? math::interpolateEaseOut(0.0f, 1.0f, m_time / 12.0f) : 1.0f);
}

// ---- piranha ------------------------------------------------------------------------------------------------

ShipMoverPiranha::ShipMoverPiranha(Ship* ship) : ShipMover(ship), m_wait(math::randomFloat(0.0f, 2.0f)) {
    // The piranha starts hidden under water, with a first wait of 0 to 2 seconds before its leap.
    m_ship->setState(STATE_SUBMERGED);
}

void ShipMoverPiranha::setPhase(std::int32_t phase) {
    static const Symbol leapUp(u"leapUp");
    static const Symbol hover(u"hover");
    static const Symbol fallDown(u"fallDown");
    m_phase = phase;
    m_phaseTime = 0.0f;
    switch (phase) {
    case UNDER_WATER:
        // Each later dive waits 0.25 to 1 second before the next leap.
        m_wait = math::randomFloat(0.25f, 1.0f);
        m_ship->setState(STATE_DIVE);
        break;
    case LEAP:
        m_ship->setState(STATE_DEFAULT);
        m_ship->setBehavior(leapUp);
        // This upward speed is drawn from 60 to 140, and gravity in update uses it up.
        m_verticalSpeed = math::randomFloat(60.0f, 140.0f);
        break;
    case HOVER:
        m_ship->setBehavior(hover);
        break;
    case FALL:
        m_ship->setBehavior(fallDown);
        break;
    default:
        break;
    }
}

void ShipMoverPiranha::update(float step) {
    m_phaseTime += step;
    switch (m_phase) {
    case UNDER_WATER:
        if (m_phaseTime > m_wait) setPhase(LEAP);
        break;
    case LEAP:
        // The rise ends once gravity has eaten the upward speed. For example, a speed of 100 under
        // gravity -200 rises for 0.5 seconds. The piranha then hovers for its animation's length
        // and falls back under gravity.
        if (m_verticalSpeed > 0.0f) applyGravity(step);
        if (m_verticalSpeed <= 0.0f) {
            m_verticalSpeed = 0.0f;
            setPhase(HOVER);
        }
        break;
    case HOVER:
        if (m_phaseTime > m_ship->shownSkeletonDuration()) setPhase(FALL);
        break;
    case FALL:
        applyGravity(step);
        // The fall ends at y 0, not at the level's water height.
        if (shipPosition().y < 0.0f) setPhase(UNDER_WATER);
        break;
    default:
        break;
    }
}

// ---- dolphin --------------------------------------------------------------------------------------------------

ShipMoverDolphin::ShipMoverDolphin(Ship* ship, float arriveTime, float stayTime)
    : ShipMover(ship), m_arriveTime(arriveTime), m_stayTime(stayTime), m_turnTimer(math::randomFloat(1.0f, 8.0f)) {
    // Starts submerged. The turn timer waits 1 to 8 seconds between changes of the direction the
    // dolphin faces while it waits.
    m_direction = randomSideways();
    setPhase(SUBMERGED);
}

// Depth and jump height scale with the ship's art scale. For example, an art scale of 1.5 gives a
// depth of -150 and a jump of 135.
float ShipMoverDolphin::depth() const { return -100.0f * m_ship->artScale(); }

float ShipMoverDolphin::jumpHeight() const { return 90.0f * m_ship->artScale(); }

void ShipMoverDolphin::setPhase(std::int32_t phase) {
    static const Symbol submerged(u"submerged");
    static const Symbol wait(u"wait");
    static const Symbol eat(u"eat");
    static const Symbol dance(u"dance");
    static const Symbol leaveHappy(u"leaveHappy");
    static const Symbol leaveSad(u"leaveSad");
    m_phase = phase;
    m_phaseTime = 0.0f;
    switch (phase) {
    case SUBMERGED:
        m_ship->setState(STATE_SUBMERGED);
        m_ship->setBehavior(submerged);
        break;
    case ARRIVE:
        m_ship->setState(STATE_DEFAULT);
        m_ship->setBehavior(wait);
        break;
    case WAIT:
        m_ship->setState(STATE_DEFAULT);
        m_ship->setBehavior(wait);
        // The animation clock starts at a random point between 0 and 1.
        m_ship->setAnimationTime(math::randomFloat(0.0f, 1.0f));
        break;
    case EAT:
        m_ship->setBehavior(eat);
        break;
    case DANCE_UP:
    case DANCE:
        m_ship->setBehavior(dance);
        break;
    case LEAVE_HAPPY:
        m_ship->setBehavior(leaveHappy);
        break;
    case LEAVE_SAD:
        m_ship->setBehavior(leaveSad);
        break;
    default:
        break;
    }
}

// Starts the arrival phase from the dolphin's depth; update then raises it to the surface.
void ShipMoverDolphin::surface() {
    setPhase(ARRIVE);
    math::Vector3D at = shipPosition();
    at.y = depth();
    placeShip(at);
}

void ShipMoverDolphin::onAmmoHit(Ammo& ammo) {
    static const Symbol fish(u"fish");
    const AmmoDefinition* kind = ammo.definition();
    // Only fish ammo counts, and only while the dolphin is arriving, waiting or leaving sad, so a
    // dolphin on its way out can still be fed. The owning set is told about the feeding.
    if (!kind || kind->name != fish) return;
    if (m_phase != ARRIVE && m_phase != WAIT && m_phase != LEAVE_SAD) return;
    setPhase(EAT);
    if (ShipSet* owner = m_ship->owner()) owner->shipFed(m_ship);
}

void ShipMoverDolphin::update(float step) {
    static const Symbol dolphinSplash(u"dolphinSplash");
    m_phaseTime += step;
    math::Vector3D at = shipPosition();
    // The dance speed grows by 10 × step on each update but is capped at 100 × step. For example,
    // at a step of 0.02 the cap is 2 and each update adds 0.2.
    const float dance = std::min(m_speed + 10.0f * step, 100.0f * step);
    switch (m_phase) {
    case SUBMERGED:
        at.y = depth();
        break;
    case ARRIVE:
        // A non-positive arrival time goes straight to the end of the easing.
        at.y = math::interpolateEaseInOut(depth(), 0.0f, m_arriveTime > 0.0f ? m_phaseTime / m_arriveTime : 1.0f);
        if (m_phaseTime >= m_arriveTime) {
            setPhase(WAIT);
            at.y = 0.0f;
        }
        break;
    case WAIT:
        at.y = 0.0f;
        m_turnTimer -= step;
        if (m_turnTimer <= 0.0f) {
            m_turnTimer = math::randomFloat(1.0f, 8.0f);
            m_direction = math::scaled(m_direction, -1.0f);
        }
        if (m_phaseTime > m_stayTime) setPhase(LEAVE_SAD);
        break;
    case EAT:
        at.y = 0.0f;
        if (m_phaseTime > m_ship->shownSkeletonDuration()) setPhase(DANCE_UP);
        break;
    case DANCE_UP:
        at.y = math::interpolateEaseInOut(0.0f, jumpHeight(), m_phaseTime / 0.6f);
        m_speed = dance;
        if (m_phaseTime > 0.6f) {
            setPhase(DANCE);
            at.y = jumpHeight();
        }
        break;
    case DANCE:
        at.y = jumpHeight();
        m_speed = dance;
        if (m_phaseTime > m_ship->shownSkeletonDuration()) setPhase(LEAVE_HAPPY);
        break;
    case LEAVE_HAPPY:
        at.y = jumpHeight();
        // The splash script runs once, 1.1 seconds into the happy exit, at water level under the
        // dolphin.
        if (m_phaseTime > 1.1f && !m_splashed) {
            m_splashed = true;
            callEngineScriptAt(dolphinSplash, math::Vector3D(at.x, 0.0f, at.z));
        }
        break;
    case LEAVE_SAD:
        // The sad exit sinks back to depth over 0.6 seconds, and the ship is then marked dead.
        at.y = math::interpolateEaseInOut(0.0f, depth(), m_phaseTime / 0.6f);
        if (m_phaseTime > 0.6f) {
            at.y = depth();
            m_ship->setState(STATE_DEAD);
        }
        break;
    default:
        break;
    }
    // The speed is applied as an offset against the direction on every update rather than being
    // scaled by the step.
    placeShip(at - math::scaled(m_direction, m_speed));
}

// ---- sub ----------------------------------------------------------------------------------------------------------

ShipMoverSub::ShipMoverSub(Ship* ship) : ShipMover(ship), m_submergedTime(math::randomFloat(0.0f, 2.0f)) {
    // Starts surfaced. This first submerged time is replaced by 3 to 6 seconds each time the sub
    // enters SUBMERGED.
    m_direction = randomSideways();
    setPhase(SURFACED);
}

void ShipMoverSub::setPhase(std::int32_t phase) {
    m_phase = phase;
    m_phaseTime = 0.0f;
    switch (phase) {
    case SUBMERGED:
        m_submergedTime = math::randomFloat(3.0f, 6.0f);
        m_ship->setState(STATE_SUBMERGED);
        break;
    case SURFACING:
        m_ship->setState(STATE_SURFACE);
        break;
    case SURFACED:
        m_ship->setState(STATE_DEFAULT);
        // Hits counted before surfacing do not carry into a new surfaced phase.
        m_hits = 0;
        break;
    case DIVING:
        m_ship->setState(STATE_DIVE);
        break;
    default:
        break;
    }
}

void ShipMoverSub::startMove() {
    // The new destination is 400 to 600 units away in a random direction on the x-z plane, then
    // clamped to the level.
    const float r = math::randomFloat(400.0f, 600.0f);
    math::Vector2D v;
    v.setRandomDirection();
    setDestination(clamped(shipPosition() + math::Vector3D(v.x * r, 0.0f, v.y * r)));
}

void ShipMoverSub::onAmmoHit(Ammo& ammo) {
    if (m_ship->health() == 0) return;
    const AmmoDefinition* kind = ammo.definition();
    // Damage builds up until it exceeds 2; for example, with a damage of 1 per shot the third hit
    // sends the sub diving. Any hit over that threshold restarts the dive phase, and hits while
    // health is 0 are ignored.
    m_hits += kind ? kind->damage : 0u;
    if (m_hits > 2) setPhase(DIVING);
}

void ShipMoverSub::update(float step) {
    m_phaseTime += step;
    // The cycle runs submerged, surfacing, surfaced for 4 seconds, diving, and back to submerged.
    // The sub moves only while submerged, and the water rule is not applied then.
    switch (m_phase) {
    case SUBMERGED:
        wander(step, false);
        if (m_phaseTime > m_submergedTime) setPhase(SURFACING);
        break;
    case SURFACING:
        if (m_phaseTime > m_ship->shownSkeletonDuration()) setPhase(SURFACED);
        break;
    case SURFACED:
        if (m_phaseTime > 4.0f) setPhase(DIVING);
        break;
    case DIVING:
        if (m_phaseTime > m_ship->shownSkeletonDuration()) setPhase(SUBMERGED);
        break;
    default:
        break;
    }
}

// ---- shark ------------------------------------------------------------------------------------------------------------

ShipMoverShark::ShipMoverShark(Ship* ship) : ShipMover(ship) {
    // The constructor already places the shark at a raft edge at depth and runs the surfacing
    // script, before any read.
    static const Symbol sharkSurface(u"sharkSurface");
    m_direction = randomSideways();
    setPhase(RISE);
    placeShip(startPoint());
    callEngineScriptAt(sharkSurface, shipPosition());
}

float ShipMoverShark::depth() const { return -200.0f * m_ship->artScale(); }

math::Vector3D ShipMoverShark::startPoint() const {
    const Level* seen = level();
    const Raft* raft = seen ? seen->raft() : nullptr;
    if (!raft) return math::Vector3D();
    std::vector<math::GridAddress> ends;
    const math::GridAddress size = seen->levelDefinition().gridSize();
    // For each grid column, the rows are scanned from the top row down and the first tile found is
    // recorded. For example, a column with tiles in rows 0 to 3 records row 3.
    for (std::uint32_t x = 0; x < size.x; ++x)
        for (std::uint32_t y = size.y; y-- > 0;)
            if (raft->hasTile(x, y)) {
                ends.emplace_back(x, y);
                break;
            }
    if (ends.empty()) return math::Vector3D();
    // One recorded tile is picked at random, and the shark starts 50 units back along z from it,
    // at its depth.
    const math::GridAddress& end = ends[static_cast<std::size_t>(math::random()) % ends.size()];
    math::Vector3D at = raft->tile(end.x, end.y)->worldPosition() + math::Vector3D(0.0f, 0.0f, -50.0f);
    at.y = depth();
    return at;
}

void ShipMoverShark::setPhase(std::int32_t phase) {
    static const Symbol riseUp(u"riseUp");
    static const Symbol biteName(u"bite");
    m_phase = phase;
    m_phaseTime = 0.0f;
    switch (phase) {
    case RISE:
        m_ship->setState(STATE_DEFAULT);
        m_ship->setBehavior(riseUp);
        break;
    case BITE:
        m_ship->setBehavior(biteName);
        break;
    case HIT:
        m_ship->setState(STATE_SINK);
        break;
    case GONE:
        m_ship->setState(STATE_DEAD);
        break;
    default:
        break;
    }
}

bool ShipMoverShark::ignoresHits() const {
    // Hits are ignored during the first UNHURT_TIME of the rise and in every other phase.
    if (m_phase == RISE) return m_phaseTime < UNHURT_TIME;
    return true;
}

void ShipMoverShark::onAmmoHit(Ammo& ammo) {
    static const Symbol sharkHit(u"sharkHit");
    // This checks only the phase and not the rise's time.
    if (m_phase != RISE) return;
    setPhase(HIT);
    callEngineScriptAt(sharkHit, ammo.worldPosition());
}

void ShipMoverShark::bite() {
    Level* seen = level();
    Raft* raft = seen ? seen->raft() : nullptr;
    if (!raft) return;
    const math::Vector3D at = shipPosition();
    const math::GridAddress size = seen->levelDefinition().gridSize();
    bool reached = false;
    for (std::uint32_t x = 0; x < size.x; ++x)
        for (std::uint32_t y = 0; y < size.y; ++y) {
            TileFloor* tile = raft->tile(x, y);
            if (!tile || !tile->isBreakable()) continue;
            math::Vector3D apart = tile->worldPosition() - at;
            apart.y = 0.0f;
            // Only breakable tiles within 100 units on the horizontal plane are reached.
            if (apart.lengthSquared() >= 100.0f * 100.0f) continue;
            reached = true;
            tile->hitByBlast(m_ship);
            // A tile broken by the blast is taken off the raft and freed here.
            if (tile->isBroken()) delete raft->removeTile(x, y);
        }
    // The raft shakes and refreshes its tiles only when at least one tile was reached.
    if (!reached) return;
    raft->shake();
    raft->tilesChanged();
}

void ShipMoverShark::update(float step) {
    m_phaseTime += step;
    math::Vector3D at = shipPosition();
    switch (m_phase) {
    case RISE:
        // The rise eases from depth to the surface over the first second. After the animation's
        // length the shark moves to the bite phase.
        at.y = math::interpolateEaseInOut(depth(), 0.0f, std::min(m_phaseTime, 1.0f));
        placeShip(at);
        if (m_phaseTime > m_ship->shownSkeletonDuration()) setPhase(BITE);
        break;
    case BITE:
        at.y = 0.0f;
        placeShip(at);
        // The bite lands once, 0.3 seconds into the bite phase, and the shark is gone after the
        // animation.
        if (!m_bitten && m_phaseTime >= 0.3f) {
            m_bitten = true;
            bite();
        }
        if (m_phaseTime > m_ship->shownSkeletonDuration()) setPhase(GONE);
        break;
    case HIT:
        at.y = 0.0f;
        placeShip(at);
        // After a hit, the shark stays at the surface while it sinks and is gone after the
        // animation.
        if (m_phaseTime > m_ship->shownSkeletonDuration()) setPhase(GONE);
        break;
    default:
        break;
    }
}

}  // namespace pirates
