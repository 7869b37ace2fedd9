// The kinds of ship sets: single ships, hats, the fire creature, piranhas,
// the shark, dolphins, meteors, the tug and the duck line.

#include <algorithm>
#include <cmath>

#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/PiratesRaft.h"
#include "Pirates/source/Ship.h"
#include "Pirates/source/ShipDefinition.h"
#include "Pirates/source/ShipMover.h"
#include "Pirates/source/ShipSet.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "math/CatmullRomSpline3D.h"
#include "math/Random.h"
#include "math/Vector2D.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace pirates {

namespace {

// These are the description keys and the definition and skeleton names the kinds use, built once
// on first use.
struct SetKeys {
    Symbol ship{u"ship"};
    Symbol mover{u"mover"};
    Symbol entranceMover{u"entranceMover"};
    Symbol numBalls{u"numBalls"};
    Symbol numPiranhas{u"numPiranhas"};
    Symbol radius{u"radius"};
    Symbol numMeteors{u"numMeteors"};
    Symbol spawnDelay{u"spawnDelay"};
    Symbol numFloats{u"numFloats"};
    Symbol tugMover{u"tugMover"};
    Symbol numDucks{u"numDucks"};
    Symbol captainMover{u"captainMover"};
    Symbol hat{u"hat"};
    Symbol fireFace{u"fireFace"};
    Symbol fireBall{u"fireBall"};
    Symbol piranha{u"piranha"};
    Symbol shark{u"shark"};
    Symbol dolphin{u"dolphin"};
    Symbol meteor{u"meteor"};
    Symbol tug{u"tug"};
    Symbol tugFloat{u"tugFloat"};
    Symbol duckHeavy{u"duckHeavy"};
    Symbol duck{u"duck"};
    Symbol appear{u"piranhaSurfaceAppear"};
    Symbol swim{u"piranhaSurface"};
    Symbol disappear{u"piranhaSurfaceDisappear"};
    Symbol dolphinFed{u"dolphinFed"};
};

const SetKeys& setKeys() {
    static const SetKeys keys;
    return keys;
}

const char16_t* const SET_READER = u"pirates::ShipSet::read";

// Gives null when there is no database or the name is empty, so `skeletonDuration` then yields 0.
animation::Skeleton* skeletonNamed(Symbol name) {
    KorveldDatabase* database = db();
    return database && name != Symbol::empty() ? database->skeletonManager()->skeleton(name) : nullptr;
}

float skeletonDuration(Symbol name) {
    const animation::Skeleton* found = skeletonNamed(name);
    return found ? found->duration() : 0.0f;
}

video::Camera* levelCamera() {
    Level* level = currentLevel();
    return level ? level->camera() : nullptr;
}

// Falls back to the origin when no level is running; `clampedFor` returns the position unchanged
// in the same case.
math::Vector3D randomShipPositionFor(const Ship& ship) {
    Level* level = currentLevel();
    return level ? level->randomShipPosition(*ship.definition()) : math::Vector3D();
}

math::Vector3D clampedFor(const Ship& ship, const math::Vector3D& position, bool fromOrigin) {
    const Level* level = currentLevel();
    return level ? level->clampShipPosition(position, *ship.definition(), fromOrigin) : position;
}

// A mover of the kind for the ship, set as its mover.
template <class Kind>
Kind* giveMover(Ship& ship) {
    auto* made = new Kind(&ship);
    ship.setMover(made);
    return made;
}

}  // namespace

// ---- single ------------------------------------------------------------------------------------------

void ShipSetSingle::read(const bang::Dictionary& description) {
    const SetKeys& k = setKeys();
    ShipSet::read(description);
    bang::lookup(description, k.ship, bang::TYPE_SYMBOL, m_shipName, SET_READER);
    bang::lookup(description, k.mover, bang::TYPE_DICT, m_mover, SET_READER);
    bang::lookup(description, k.entranceMover, bang::TYPE_DICT, m_entranceMover, SET_READER);
}

// `m_mover` is checked before any ship is made, so a set whose later mover is unusable makes
// nothing; `create` with a null ship only logs. The ship enters at a random position under the
// entrance mover, and `shipEntered` swaps in the main mover.
void ShipSetSingle::launch() {
    // The ship needs its main mover too, once it has entered.
    if (!ShipMover::makesKind(m_mover)) {
        ShipMover::create(m_mover, nullptr);
        return;
    }
    Ship* made = makeShip(m_shipName, m_entranceMover);
    if (!made) return;
    addShip(made);
    made->enter(randomShipPositionFor(*made));
}

// A spawned ship skips the entrance: it gets the main mover at once and stands at the given point.
void ShipSetSingle::spawnAt(const math::Vector3D& position) {
    Ship* made = makeShip(m_shipName, m_mover);
    if (!made) return;
    addShip(made);
    made->place(position);
}

// Placing the ship at its current position ends the entrance. `handOver` then starts the main
// mover in the direction the entrance mover was going.
void ShipSetSingle::shipEntered(Ship* ship) {
    ship->place(ship->worldPosition());
    handOver(*ship, m_mover, ship->mover());
}

// ---- hat -----------------------------------------------------------------------------------------------

void ShipSetHat::read(const bang::Dictionary& description) {
    ShipSet::read(description);
    bang::lookup(description, setKeys().mover, bang::TYPE_DICT, m_mover, SET_READER);
}

// The mover reads its description and takes the spawn height before the ship is added and placed.
void ShipSetHat::spawnAt(const math::Vector3D& position) {
    Ship* made = makeBareShip(setKeys().hat);
    if (!made) return;
    auto* mover = new ShipMoverHat(made);
    mover->read(m_mover);
    mover->setStartHeight(position.y);
    made->setMover(mover);
    addShip(made);
    made->place(position);
}

// ---- firepede ---------------------------------------------------------------------------------------------

ShipSetFirepede::ShipSetFirepede() = default;

ShipSetFirepede::~ShipSetFirepede() {
    // The balls' movers read the path: the ships go first.
    m_ships.clear();
}

// The bound applies only when the key is present; otherwise the default of 5 stays.
void ShipSetFirepede::read(const bang::Dictionary& description) {
    ShipSet::read(description);
    if (bang::lookup(description, setKeys().numBalls, bang::TYPE_NUM, m_numBalls, SET_READER))
        m_numBalls = boundedCount(m_numBalls, u"numBalls");
}

// The path points are the spawn point, then four points at quarter steps towards a raft target,
// then the target twice. From the second step on, y is 35–65% of the view's half-size there. From
// the third step on, x is an absolute 50–100% of that size on alternating sides. `side` also flips
// on the first two steps, so the third and fourth points fall on opposite sides. Example: spawn
// z=-400 and target z=0 give z values -400, -400, -300, -200, -100, 0, 0.
void ShipSetFirepede::buildPath(const math::Vector3D& position) {
    m_path = std::make_unique<math::CatmullRomSpline3D>();
    const Level* level = currentLevel();
    const math::Vector3D target = level && level->raft() ? level->raft()->randomTargetPoint() : math::Vector3D();
    const math::Vector3D d = math::scaled(target - position, 0.25f);
    bool side = math::random() % 2 == 0;
    const video::Camera* camera = levelCamera();
    container::Vector<math::Vector3D>& points = m_path->m_point;
    points.put(position);
    for (int i = 0; i < 4; ++i) {
        math::Vector3D c = position + math::scaled(d, static_cast<float>(i));
        if (i >= 1) {
            // Without a camera the view size is zero, so those x and y values become 0.
            const math::Vector2D half = camera ? camera->viewSizeAtDistance(c) : math::Vector2D(0.0f, 0.0f);
            if (i >= 2) {
                c.x = math::randomFloat(0.5f, 1.0f) * half.x;
                if (side) c.x = -c.x;
            }
            c.y = math::randomFloat(0.35f, 0.65f) * half.y;
        }
        points.put(c);
        side = !side;
    }
    points.put(target);
    points.put(target);
    // After the points are built, the first and last points are lowered by 50 and the spline is
    // rebuilt.
    math::Vector3D first = points.get(0);
    first.y -= 50.0f;
    points.setAt(0, first);
    math::Vector3D last = points.back();
    last.y -= 50.0f;
    points.setAt(points.size() - 1, last);
    m_path->rebuild();
}

void ShipSetFirepede::spawnAt(const math::Vector3D& position) {
    const SetKeys& k = setKeys();
    // The balls follow the path they started on: one creature per set.
    if (m_path) return;
    buildPath(position);
    // Ball 0 uses the face definition. Each ball starts 10 further back along the path than the
    // one before, so ball 3 starts at distance -30. A ball whose definition is missing is skipped,
    // but later balls keep their index-based offsets.
    for (std::uint32_t i = 0; i < m_numBalls; ++i) {
        Ship* made = makeBareShip(i == 0 ? k.fireFace : k.fireBall);
        if (!made) continue;
        auto* mover = new ShipMoverFirepede(made, m_path.get());
        made->setMover(mover);
        addShip(made);
        made->place(position);
        mover->startMove();
        mover->setDistance(-10.0f * static_cast<float>(i));
    }
}

void ShipSetFirepede::removeShip(Ship* ship) {
    // This runs on any removal, including a sunk ball: after the base removes the ball, every
    // remaining ball that is not dead bursts.
    ShipSet::removeShip(ship);
    for (const auto& ball : m_ships)
        if (ball->state() != STATE_DEAD) ball->fireBurst();
}

// ---- piranhas -----------------------------------------------------------------------------------------------

void ShipSetPiranhas::read(const bang::Dictionary& description) {
    const SetKeys& k = setKeys();
    ShipSet::read(description);
    if (bang::lookup(description, k.numPiranhas, bang::TYPE_NUM, m_numPiranhas, SET_READER))
        m_numPiranhas = boundedCount(m_numPiranhas, u"numPiranhas");
    // The radius stays at 0 unless the key is present.
    bang::lookup(description, k.radius, bang::TYPE_NUM, m_radius, SET_READER);
}

// Setting the same phase again does not restart its time.
void ShipSetPiranhas::setPhase(std::int32_t phase) {
    if (phase == m_phase) return;
    m_phase = phase;
    m_phaseTime = 0.0f;
}

Symbol ShipSetPiranhas::phaseSkeleton() const {
    const SetKeys& k = setKeys();
    if (m_phase == APPEAR) return k.appear;
    if (m_phase == SWIM) return k.swim;
    if (m_phase == DISAPPEAR) return k.disappear;
    return Symbol::empty();
}

// Making stops at the first piranha that cannot be made. The school's centre comes from the first
// fish's definition. Each fish then sits in a random horizontal direction from the centre, at a
// random distance up to the radius minus half its width.
void ShipSetPiranhas::launch() {
    for (std::uint32_t i = 0; i < m_numPiranhas; ++i) {
        Ship* made = makeBareShip(setKeys().piranha);
        if (!made) return;
        giveMover<ShipMoverPiranha>(*made);
        addShip(made);
    }
    // Without a first piranha there is no school to place.
    if (m_ships.empty()) return;
    m_centre = randomShipPositionFor(*m_ships.front());
    for (const auto& fish : m_ships) {
        math::Vector2D e;
        e.setRandomDirection();
        const float spread = math::randomFloat(0.0f, m_radius - fish->definition()->width() / 2.0f);
        fish->setWorldPosition(m_centre + math::scaled(math::Vector3D(e.x, 0.0f, e.y), spread));
    }
}

void ShipSetPiranhas::update(float step) {
    ShipSet::update(step);
    if (isFinished()) return;
    m_phaseTime += step;
    math::Vector3D s = math::scaled(m_centre, -1.0f);
    const float most = 40.0f * step;
    const bool arrived = s.length() <= most;
    if (!arrived) s = math::scaled(s, most / s.length());
    m_centre += s;
    for (const auto& fish : m_ships) {
        math::Vector3D at = fish->worldPosition();
        at.x += s.x;
        at.z += s.z;
        at = clampedFor(*fish, at, true);
        if (arrived) {
            math::Vector3D toCentre = m_centre - at;
            toCentre.y = 0.0f;
            const float length = toCentre.length();
            const float reach = 25.0f * step;
            at += length > reach ? math::scaled(toCentre, reach / length) : toCentre;
        }
        fish->setWorldPosition(at);
        if (ShipMover* mover = fish->mover())
            mover->setDirection(math::Vector3D(s.x > 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f));
    }
    const SetKeys& k = setKeys();
    // APPEAR lasts the appear skeleton's duration, SWIM lasts until no fish is left, and DISAPPEAR
    // lasts its skeleton's duration. A skeleton that cannot be found has duration 0, so its phase
    // ends on the next update.
    if (m_phase == APPEAR && skeletonDuration(k.appear) < m_phaseTime)
        setPhase(SWIM);
    else if (m_phase == SWIM && m_ships.empty())
        setPhase(DISAPPEAR);
    else if (m_phase == DISAPPEAR && skeletonDuration(k.disappear) < m_phaseTime)
        setPhase(FINISHED);
}

void ShipSetPiranhas::render(video::Canvas& canvas) {
    if (isFinished()) return;
    animation::Skeleton* patch = skeletonNamed(phaseSkeleton());
    if (!patch) return;
    const float w = patch->bounds().m_w;
    // The patch is scaled to 1.2 times the school's diameter. Example: radius 50 and skeleton
    // width 100 give k=1.2 and a drawn width of 120. A zero width falls back to a scale of 1.2.
    const float k = w != 0.0f ? 1.2f * (2.0f * m_radius / w) : 1.2f;
    patch->pose(m_phaseTime);
    canvas.pushMatrix();
    canvas.translateVector3D(m_centre);
    // The patch is turned 90 degrees about the negative x axis before scaling and drawing.
    canvas.rotate(90.0f, -1.0f, 0.0f, 0.0f);
    canvas.scale(k, k, 1.0f);
    patch->render(canvas);
    canvas.popMatrix();
}

// ---- shark --------------------------------------------------------------------------------------------------------

ShipSetShark::ShipSetShark() : m_attackDelay(math::randomFloat(5.0f, 10.0f)) {}

void ShipSetShark::setPhase(std::int32_t phase) {
    if (phase == m_phase) return;
    m_phase = phase;
    m_phaseTime = 0.0f;
    // Entering ATTACKING replaces the first ship's crossing mover with the shark's attack mover.
    if (phase == ATTACKING && !m_ships.empty()) m_ships.front()->setMover(new ShipMoverShark(m_ships.front().get()));
}

void ShipSetShark::launch() {
    Ship* made = makeBareShip(setKeys().shark);
    if (!made) return;
    auto* crossing = giveMover<ShipMoverCross>(*made);
    // The crossing mover is set not to turn on screen, and its turn move is (0,0,100).
    crossing->setTurnOnScreen(false);
    crossing->setTurnMove(math::Vector3D(0.0f, 0.0f, 100.0f));
    addShip(made);
    made->place(randomShipPositionFor(*made));
}

void ShipSetShark::update(float step) {
    ShipSet::update(step);
    if (isFinished()) return;
    m_phaseTime += step;
    // Once the shark is gone, the set finishes.
    if (m_ships.empty()) {
        setPhase(FINISHED);
        return;
    }
    if (m_phase != CIRCLING) return;
    const Ship& shark = *m_ships.front();
    const float duration = shark.shownSkeletonDuration();
    // `swum` is the time into the current loop of the shown skeleton. With a duration of 8, an
    // animation time of 21 gives 5, which does not yet allow the attack, while 21.5 gives 5.5,
    // which does.
    const float swum = duration > 0.0f ? std::fmod(shark.animationTime(), duration) : 0.0f;
    if (shark.state() == STATE_DEFAULT && m_attackDelay <= m_phaseTime && swum > 5.0f) setPhase(ATTACKING);
}

// ---- dolphins -----------------------------------------------------------------------------------------------------

void ShipSetDolphins::update(float step) {
    ShipSet::update(step);
    const Level* level = currentLevel();
    // Refilling happens only in the battle phase and only once every dolphin is gone.
    if (!level || level->phase() != Level::PHASE_BATTLE || !m_ships.empty()) return;
    // The count is drawn from the range 3 to 3. Making stops at the first dolphin that cannot be
    // made.
    const int count = math::randomInt(3, 3);
    for (int i = 0; i < count; ++i) {
        Ship* made = makeBareShip(setKeys().dolphin);
        if (!made) return;
        const float arriveTime = math::randomFloat(0.4f, 0.8f);
        const float stayTime = math::randomFloat(3.5f, 4.5f);
        auto* mover = new ShipMoverDolphin(made, arriveTime, stayTime);
        made->setMover(mover);
        addShip(made);
        made->setWorldPosition(randomShipPositionFor(*made));
        // Up from the deep: nothing else would ever bring it to the surface.
        mover->surface();
        mover->startMove();
    }
}

void ShipSetDolphins::shipFed(Ship* ship) {
    // The level's counter is updated first, then the engine script runs at the fed dolphin's
    // position.
    if (Level* level = currentLevel()) level->dolphinFed();
    callEngineScriptAt(setKeys().dolphinFed, ship->worldPosition());
}

// ---- meteors ---------------------------------------------------------------------------------------------------------

void ShipSetMeteors::read(const bang::Dictionary& description) {
    const SetKeys& k = setKeys();
    ShipSet::read(description);
    if (bang::lookup(description, k.numMeteors, bang::TYPE_NUM, m_numMeteors, SET_READER))
        m_numMeteors = boundedCount(m_numMeteors, u"numMeteors");
    bang::lookup(description, k.spawnDelay, bang::TYPE_ARRAY, m_spawnDelay, SET_READER);
    // Drawing the timer here makes the first meteor wait one delay too.
    m_spawnTimer = m_spawnDelay.random();
}

void ShipSetMeteors::update(float step) {
    ShipSet::update(step);
    if (m_spawned >= m_numMeteors) return;
    m_spawnTimer -= step;
    if (m_spawnTimer > 0.0f) return;
    // The count rises even when the meteor cannot be made, so a missing definition still lets the
    // set finish.
    ++m_spawned;
    m_spawnTimer = m_spawnDelay.random();
    Ship* made = makeBareShip(setKeys().meteor);
    if (!made) return;
    // The meteor starts at height 200 and depth -1000. Its x is within ±40% of the x of the battle
    // camera's view size at that point, or at 0 when no level is running.
    math::Vector3D q(0.0f, math::randomFloat(200.0f, 200.0f), -math::randomFloat(1000.0f, 1000.0f));
    Level* level = currentLevel();
    const float half = level ? level->battleCamera().viewSizeAtDistance(q).x : 0.0f;
    q.x = math::randomFloat(-0.4f, 0.4f) * half;
    giveMover<ShipMoverMeteor>(*made);
    addShip(made);
    made->place(q);
}

// ---- tug ----------------------------------------------------------------------------------------------------------------

void ShipSetTug::read(const bang::Dictionary& description) {
    const SetKeys& k = setKeys();
    ShipSet::read(description);
    if (bang::lookup(description, k.numFloats, bang::TYPE_NUM, m_numFloats, SET_READER))
        m_numFloats = boundedCount(m_numFloats, u"numFloats");
    bang::lookup(description, k.tugMover, bang::TYPE_DICT, m_tugMover, SET_READER);
    // Attached floats start at the configured count. `launch` later lowers this to the number
    // actually made.
    m_attachedFloats = m_numFloats;
}

// If the tug cannot be made, nothing is made. Float making stops at the first failure. The tug
// enters near the centre line (x between -1 and 1), at a position chosen from the first float's
// definition when there is one.
void ShipSetTug::launch() {
    const SetKeys& k = setKeys();
    m_tug = makeBareShip(k.tug);
    if (!m_tug) return;
    giveMover<ShipMoverEnter>(*m_tug);
    addShip(m_tug);
    for (std::uint32_t i = 0; i < m_numFloats; ++i) {
        Ship* made = makeBareShip(k.tugFloat);
        if (!made) break;
        giveMover<ShipMoverStill>(*made);
        m_floats.push_back(made);
        addShip(made);
    }
    m_attachedFloats = static_cast<std::uint32_t>(m_floats.size());
    // Without a first float the tug enters at a place of its own.
    math::Vector3D p = randomShipPositionFor(m_floats.empty() ? *m_tug : *m_floats.front());
    p.x = math::randomFloat(-1.0f, 1.0f);
    m_tug->enter(p);
    math::Vector3D q = m_tug->worldPosition();
    // Floats trail opposite the tug's facing. The first is 50 behind, and each next one is 40
    // further back and 10 further in z. A tug at x=0 facing right gives floats at -50, -90 and
    // -130.
    const float s = m_tug->isFacingRight() ? -1.0f : 1.0f;
    q.x += 50.0f * s;
    for (Ship* towed : m_floats) {
        towed->place(q);
        q.x += 40.0f * s;
        q.z += 10.0f;
    }
}

void ShipSetTug::update(float step) {
    ShipSet::update(step);
    if (isFinished()) return;
    // The tug, weighted 100 to 1, barely moves while it holds the first float within 50. Attached
    // floats hold each next one within 40, every float pair is kept at least 24 apart, and
    // cut-loose floats are only clamped to the play area.
    if (m_tug && m_attachedFloats > 0 && !m_floats.empty())
        constrainDistance(*m_tug, *m_floats[0], 100.0f, 1.0f, 50.0f, DISTANCE_AT_MOST);
    for (std::size_t i = 0; i + 1 < m_attachedFloats && i + 1 < m_floats.size(); ++i)
        constrainDistance(*m_floats[i], *m_floats[i + 1], 1.0f, 1.0f, 40.0f, DISTANCE_AT_MOST);
    for (std::size_t i = 0; i < m_floats.size(); ++i)
        for (std::size_t j = i + 1; j < m_floats.size(); ++j)
            constrainDistance(*m_floats[i], *m_floats[j], 1.0f, 1.0f, 24.0f, DISTANCE_AT_LEAST);
    for (std::size_t i = m_attachedFloats; i < m_floats.size(); ++i)
        m_floats[i]->setWorldPosition(clampedFor(*m_floats[i], m_floats[i]->worldPosition(), false));
}

// Every ship that enters is placed, but only the tug gets its tug mover.
void ShipSetTug::shipEntered(Ship* ship) {
    ship->place(ship->worldPosition());
    if (ship == m_tug) handOver(*ship, m_tugMover, ship->mover());
}

void ShipSetTug::removeShip(Ship* ship) {
    const bool wasTug = ship == m_tug;
    // The float's index is found before the base deletes the ship. Removing float 1 of 4 drops the
    // attached count to 1, leaving only float 0 chained to the tug. Removing the tug cuts every
    // float loose.
    const auto found = std::find(m_floats.begin(), m_floats.end(), ship);
    ShipSet::removeShip(ship);
    if (wasTug) {
        m_tug = nullptr;
        m_attachedFloats = 0;
    } else if (found != m_floats.end()) {
        m_attachedFloats = std::min(m_attachedFloats, static_cast<std::uint32_t>(found - m_floats.begin()));
        m_floats.erase(found);
    }
}

// ---- duck line ----------------------------------------------------------------------------------------------------------

void ShipSetDuckLine::read(const bang::Dictionary& description) {
    const SetKeys& k = setKeys();
    ShipSet::read(description);
    if (bang::lookup(description, k.numDucks, bang::TYPE_NUM, m_numDucks, SET_READER))
        m_numDucks = boundedCount(m_numDucks, u"numDucks");
    bang::lookup(description, k.captainMover, bang::TYPE_DICT, m_captainMover, SET_READER);
}

void ShipSetDuckLine::setPhase(std::int32_t phase) {
    if (phase == m_phase) return;
    m_phase = phase;
    m_phaseTime = 0.0f;
    // Only the switch to RAMMING sets ships moving: the captain and every duckling still in the
    // default state become active and ram.
    if (phase != RAMMING) return;
    if (m_captain) {
        m_captain->setActive(true);
        m_captain->ram();
    }
    for (Ship* duckling : m_ducks)
        if (duckling->state() == STATE_DEFAULT) {
            duckling->setActive(true);
            duckling->ram();
        }
}

// If the captain cannot be made, nothing is made. The captain and ducklings start inactive. Each
// duckling gets a link to the captain 24 longer than the previous one: 50, 74, 98. They line up 24
// apart behind the captain, taking its mover's direction.
void ShipSetDuckLine::launch() {
    const SetKeys& k = setKeys();
    m_captain = makeBareShip(k.duckHeavy);
    if (!m_captain) return;
    giveMover<ShipMoverEnter>(*m_captain);
    m_captain->setActive(false);
    addShip(m_captain);
    float link = 50.0f;
    for (std::uint32_t i = 0; i < m_numDucks; ++i) {
        Ship* made = makeBareShip(k.duck);
        if (!made) break;
        giveMover<ShipMoverStill>(*made);
        made->setActive(false);
        m_ducks.push_back(made);
        addShip(made);
        m_linkLengths.push_back(link);
        link += 24.0f;
    }
    math::Vector3D p = randomShipPositionFor(*m_captain);
    p.x = math::randomFloat(-1.0f, 1.0f);
    m_captain->enter(p);
    math::Vector3D q = m_captain->worldPosition();
    const float s = m_captain->isFacingRight() ? -1.0f : 1.0f;
    q.x += 50.0f * s;
    for (Ship* duckling : m_ducks) {
        duckling->place(q);
        if (duckling->mover() && m_captain->mover()) duckling->mover()->setDirection(m_captain->mover()->direction());
        q.x += 24.0f * s;
        q.z += 10.0f;
    }
}

void ShipSetDuckLine::update(float step) {
    ShipSet::update(step);
    if (isFinished()) return;
    m_phaseTime += step;
    // Ramming starts more than two seconds into LEADING, and only while the captain is in the
    // default state.
    if (m_phase == LEADING && m_phaseTime > 2.0f && m_captain && m_captain->state() == STATE_DEFAULT)
        setPhase(RAMMING);
    // Each duckling stays within its own link length of the captain, who barely moves (weights 100
    // to 1), and every pair of ducklings stays at least 24 apart.
    if (m_captain)
        for (std::size_t i = 0; i < m_ducks.size(); ++i)
            constrainDistance(*m_captain, *m_ducks[i], 100.0f, 1.0f, m_linkLengths[i], DISTANCE_AT_MOST);
    for (std::size_t i = 0; i < m_ducks.size(); ++i)
        for (std::size_t j = i + 1; j < m_ducks.size(); ++j)
            constrainDistance(*m_ducks[i], *m_ducks[j], 1.0f, 1.0f, 24.0f, DISTANCE_AT_LEAST);
}

void ShipSetDuckLine::shipEntered(Ship* ship) {
    ship->place(ship->worldPosition());
    // Only the captain's entrance hands over its mover and starts LEADING.
    if (ship != m_captain) return;
    handOver(*ship, m_captainMover, ship->mover());
    setPhase(LEADING);
}

void ShipSetDuckLine::removeShip(Ship* ship) {
    const bool wasCaptain = ship == m_captain;
    const auto found = std::find(m_ducks.begin(), m_ducks.end(), ship);
    ShipSet::removeShip(ship);
    if (wasCaptain) {
        m_captain = nullptr;
        // If the captain is lost before ramming, the ducklings get pacing movers, become active,
        // and are clamped into the play area. Once ramming has started, they keep ramming.
        if (m_phase == ENTERING || m_phase == LEADING)
            for (Ship* duckling : m_ducks) {
                duckling->setMover(new ShipMoverPace(duckling));
                duckling->setActive(true);
                duckling->setWorldPosition(clampedFor(*duckling, duckling->worldPosition(), false));
            }
    } else if (found != m_ducks.end()) {
        // Erasing the link at the same index keeps `m_linkLengths` aligned with `m_ducks`.
        m_linkLengths.erase(m_linkLengths.begin() + (found - m_ducks.begin()));
        m_ducks.erase(found);
    }
}

}  // namespace pirates
