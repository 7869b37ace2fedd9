/*
 * Runs one enemy ship from its definition. A state machine picks behaviours, and each behaviour
 * step sets the shown skeleton and runs enter and exit actions; these actions can change state,
 * deal damage or launch new ship sets. Each update plays the behaviour, poses the skeleton once
 * for the cannons and particle systems, and checks contact with the raft and with other ships. The
 * mover and the state's timers then drive moving, firing, ramming and spawning. The ship owns its
 * mover, cannons and particle systems, and its collision spheres and capsules are placed the same
 * way the art is drawn.
 */
#include "Pirates/source/Ship.h"

#include <algorithm>
#include <cmath>

#include "Pirates/source/Ammo.h"
#include "Pirates/source/AmmoBarrel.h"
#include "Pirates/source/AmmoDefinition.h"
#include "Pirates/source/Animal.h"
#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/PiratesRaft.h"
#include "Pirates/source/PiratesTunables.h"
#include "Pirates/source/RaftFire.h"
#include "Pirates/source/ShipCannon.h"
#include "Pirates/source/ShipDefinition.h"
#include "Pirates/source/ShipMover.h"
#include "Pirates/source/ShipSet.h"
#include "Pirates/source/TileFloor.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "math/Intersection.h"
#include "math/Quaternion.h"
#include "math/Random.h"
#include "math/Rectangle.h"
#include "misc/Log.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"
#include "sceneItems/ProgressBar.h"
#include "video/Camera.h"

namespace pirates {

namespace {

// These names are built once, on the first call to shipNames, instead of on every use.
struct ShipNames {
    Symbol defaultBehavior{u"default"};
    Symbol sideShot{u"sideShot"};
    Symbol dive{u"dive"};
    Symbol submerged{u"submerged"};
    Symbol surface{u"surface"};
    Symbol ram{u"ram"};
    Symbol collide{u"collide"};
    Symbol hit{u"hit"};
    Symbol sink{u"sink"};
    Symbol drop{u"drop"};
    Symbol spawn{u"spawn"};
    Symbol shipScript{u"piratesShipScript"};
    Symbol scoreSplat{u"piratesScoreSplat"};
    Symbol value{u"value"};
    Symbol fireCannon{u"pirateFireCannon"};
    Symbol wake{u"shipWake"};
    Symbol cannonball{u"cannonball"};
    Symbol fire{u"fire"};
};

const ShipNames& shipNames() {
    static const ShipNames names;
    return names;
}

// The level camera's rotation; none without a camera.
math::Quaternion cameraRotation() {
    Level* level = currentLevel();
    video::Camera* camera = level ? level->camera() : nullptr;
    return camera ? camera->transform().rotation() : math::Quaternion();
}

// Single-purpose matrices that drawingTransform and updateCannons multiply together.
math::Matrix rotationMatrix(const math::Quaternion& rotation) {
    math::Matrix turned;
    turned.setRotation(rotation);
    return turned;
}

math::Matrix scaleMatrix(float x, float y, float z) {
    math::Matrix scaled;
    scaled.setScale(x, y, z);
    return scaled;
}

math::Matrix translationMatrix(const math::Vector3D& at) {
    math::Matrix moved;
    moved.setTranslation(at);
    return moved;
}

}  // namespace

// Poses the skeleton at the given time and uses its posed bounds. When those bounds lack a
// positive width and height, the skeleton's bounds hint is used instead.
math::Rectangle skeletonExtent(animation::Skeleton& skeleton, float time) {
    skeleton.pose(time);
    const math::Rectangle posed = skeleton.bounds();
    return posed.m_w > 0.0f && posed.m_h > 0.0f ? posed : skeleton.boundsHint();
}

Ship::Ship(ShipSet* owner, const ShipDefinition* definition)
    : m_owner(owner),
      m_definition(definition),
      m_behaviorName(shipNames().defaultBehavior),
      m_health(definition->initialHealth()) {
    setBehavior(shipNames().defaultBehavior);
    // Each timer starts at a random draw from its delay range, and only when the definition has
    // that data.
    if (const ShipCannonData* cannons = definition->cannonData()) m_shotTimer = cannons->shotDelay().random();
    if (const ShipRamData* ramming = definition->ramData()) m_ramTimer = ramming->ramDelay().random();
    if (const ShipSpawnData* spawning = definition->spawnData()) m_spawnTimer = spawning->spawnDelay().random();
    if (const ShipCannonData* cannons = definition->cannonData()) {
        // One cannon per cannon node. A crew animal is made only when a controller is named; the
        // cannon is unmanned when no animal results.
        for (std::size_t i = 0; i < cannons->cannonNodes().size(); ++i) {
            Animal* crew = cannons->controller() != Symbol::empty() ? createAnimal(cannons->controller()) : nullptr;
            if (crew) crew->setParent(this);
            auto held = std::make_unique<ShipCannon>(crew);
            held->cannon().setMinAngle(Cannon::MOUNTED_MIN_ANGLE);
            // The cannon is parented to the ship, so updateCannons sets its position relative to
            // the ship.
            held->cannon().setParent(this);
            held->cannon().setShowStand(false);
            held->cannon().setAmmoType(cannons->ammoType());
            m_cannons.push_back(std::move(held));
        }
    }
    KorveldDatabase* database = db();
    for (unsigned i = 0; database && i < definition->particleSystemCount(); ++i) {
        ParticleSystemDefinition* system =
            database->particleSystemFactory()->particleSystemDefinition(definition->particleSystem(i).particleSystem());
        // Kept by the record's index, none where nothing could be made.
        m_particleSystems.emplace_back(system ? system->create() : nullptr);
    }
    // Maps the reference skeleton's width at time 0 to the definition's width: a width of 120 over
    // a skeleton 60 wide gives 2. The scale stays 1 without a reference skeleton, or when the
    // width is zero or not finite.
    m_artScale = 1.0f;
    if (database && definition->referenceSkeleton() != Symbol::empty())
        if (animation::Skeleton* reference = database->skeletonManager()->skeleton(definition->referenceSkeleton())) {
            const float width = skeletonExtent(*reference, 0.0f).m_w;
            if (width > 0.0f && std::isfinite(width)) m_artScale = definition->width() / width;
        }
}

Ship::~Ship() {
    m_mover.reset();
    m_retiredMovers.clear();
    m_cannons.clear();
    m_particleSystems.clear();
}

// ---- the frame ------------------------------------------------------------------------------------

void Ship::update(float step) {
    // A dead ship stops completely: no clocks, no contacts and no movers.
    if (m_state == STATE_DEAD) return;
    m_stateTime += step;
    m_animationTime += step;
    updateBehavior(step);
    updateFacing();
    // The skeleton is posed once here and shared by the cannons and particle systems, so both read
    // node matrices from this frame's pose.
    animation::Skeleton* posed = posedSkeleton();
    updateCannons(posed, step);
    updateParticleSystems(posed, step);
    checkRaftContact();
    checkShipContacts();
    updateWake();
    // The state is checked again because a behaviour action or a contact above may have killed the
    // ship this frame.
    if (m_state != STATE_DEAD) updateStateStep(step);
    // Movers that setMover replaced during this frame are freed only here, at the end of the
    // frame.
    m_retiredMovers.clear();
}

void Ship::updateStateStep(float step) {
    switch (m_state) {
    case STATE_ENTERING:
        if (!m_mover) break;
        m_mover->update(step);
        // Once the entering mover has stopped, the owning set is told the ship has entered. This
        // repeats on every frame the ship stays stopped in this state.
        if (!m_mover->isMoving() && m_owner) m_owner->shipEntered(this);
        break;
    case STATE_DEFAULT:
        if (m_mover) m_mover->update(step);
        // An inactive ship still moves and aims, but its move, shot, ram and spawn timers stand
        // still.
        if (m_active) {
            runMoveTimer(step);
            if (m_definition->hasCannonData()) {
                m_shotTimer -= step;
                // A null cell list lets fireCannon choose the aim itself, using the definition's
                // miss chance.
                if (m_shotTimer <= 0.0f) fireCannon(nullptr);
            }
            const ShipRamData* ramming = m_definition->ramData();
            if (ramming && ramming->isAutomatic()) {
                m_ramTimer -= step;
                if (m_ramTimer <= 0.0f) ram();
            }
            // The spawn timer is held while the spawn behaviour plays; spawn() draws the next
            // delay.
            if (m_definition->hasSpawnData() && m_behaviorName != shipNames().spawn) {
                m_spawnTimer -= step;
                if (m_spawnTimer <= 0.0f) trySpawn();
            }
        }
        aimNextCannonAtRaft();
        break;
    case STATE_DIVE:
    case STATE_SUBMERGED:
    case STATE_SURFACE:
        if (m_mover) m_mover->update(step);
        if (m_active) runMoveTimer(step);
        break;
    case STATE_RAM:
        if (!m_mover) break;
        m_mover->update(step);
        // The ram mover is restarted whenever it stops, so the ship keeps ramming until its state
        // changes.
        if (!m_mover->isMoving()) m_mover->startMove();
        break;
    case STATE_HIT:
        if (m_mover) m_mover->update(step);
        // After hitDuration the ship returns to the default state, which picks the side-shot
        // behaviour for a hurt ship.
        if (m_stateTime > m_definition->hitDuration()) setState(STATE_DEFAULT);
        break;
    case STATE_DROP: {
        // The water is sampled at the position before this step's move. The ship dies once the
        // water stands more than its width above that position: width 40 at y -50, with water at
        // 0, gives 0 > -10.
        const math::Vector3D before = worldPosition();
        if (m_mover) m_mover->update(step);
        const Level* level = currentLevel();
        const float water = level ? level->waterHeightAt(before) : 0.0f;
        if (water > before.y + m_definition->width()) setState(STATE_DEAD);
        break;
    }
    default:
        break;
    }
}

void Ship::runMoveTimer(float step) {
    // Counts down only while the mover is idle. At zero it starts a move and draws a new delay, so
    // each delay runs from the end of one move to the start of the next.
    if (!m_mover || m_mover->isMoving()) return;
    m_moveTimer -= step;
    if (m_moveTimer > 0.0f) return;
    m_mover->startMove();
    m_moveTimer = m_definition->moveDelay().random();
}

void Ship::aimNextCannonAtRaft() {
    if (m_cannons.empty()) return;
    const Level* level = currentLevel();
    const Raft* raft = level ? level->raft() : nullptr;
    if (!raft) return;
    math::Vector3D target = raft->worldPosition();
    // Aims the cannon that fires next, at a point never lower than the water surface at the raft.
    target.y = std::max(target.y, level->waterHeightAt(target));
    m_cannons[m_nextCannon % m_cannons.size()]->cannon().setTarget(target);
}

// ---- placing and states -------------------------------------------------------------------------------

void Ship::enter(const math::Vector3D& position) {
    setState(STATE_ENTERING);
    setWorldPosition(position);
    if (m_mover) m_mover->begin(position);
}

void Ship::place(const math::Vector3D& position) {
    setState(STATE_DEFAULT);
    setWorldPosition(position);
}

void Ship::setMover(ShipMover* mover) {
    // The old mover goes to the retired list instead of being deleted. Facing is then recomputed
    // for the new mover's direction.
    if (m_mover) m_retiredMovers.push_back(std::move(m_mover));
    m_mover.reset(mover);
    updateFacing();
}

void Ship::setState(std::int32_t state) {
    const ShipNames& names = shipNames();
    // Setting the current state again does nothing, so its behaviour is not restarted.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    switch (state) {
    case STATE_DEFAULT:
        // A definition with a side-shot behaviour uses it once health is below the starting
        // health; otherwise the default behaviour is used.
        setBehavior(m_definition->hasBehavior(names.sideShot) && m_health < m_definition->initialHealth()
                        ? names.sideShot
                        : names.defaultBehavior);
        break;
    case STATE_DIVE:
        setBehavior(names.dive);
        break;
    case STATE_SUBMERGED:
        setBehavior(names.submerged);
        break;
    case STATE_SURFACE:
        setBehavior(names.surface);
        break;
    case STATE_RAM:
        setBehavior(names.ram);
        break;
    case STATE_COLLIDE:
        // Collide and hit change behaviour only when the definition has one for them; otherwise
        // the playing behaviour goes on.
        if (m_definition->hasBehavior(names.collide)) setBehavior(names.collide);
        break;
    case STATE_HIT:
        // While hit, every cannon aims at a point HIT_AIM_OFFSET along x from the ship.
        for (const auto& held : m_cannons)
            held->cannon().setTarget(worldPosition() + math::Vector3D(HIT_AIM_OFFSET, 0.0f, 0.0f));
        if (m_definition->hasBehavior(names.hit)) setBehavior(names.hit);
        break;
    case STATE_SINK:
        setBehavior(names.sink);
        break;
    case STATE_DROP:
        setBehavior(names.drop);
        break;
    default:
        break;
    }
}

// A ship is targetable while entering, idle, ramming, colliding, hit or dropping. It is not
// targetable while diving, submerged, surfacing, sinking or dead.
bool Ship::isTargetable() const {
    switch (m_state) {
    case STATE_ENTERING:
    case STATE_DEFAULT:
    case STATE_RAM:
    case STATE_COLLIDE:
    case STATE_HIT:
    case STATE_DROP:
        return true;
    default:
        return false;
    }
}

// Cannons are shown in the targetable states, except while dropping.
bool Ship::showsCannons() const { return isTargetable() && m_state != STATE_DROP; }

void Ship::updateFacing() {
    Level* level = currentLevel();
    video::Camera* camera = level ? level->camera() : nullptr;
    if (!camera || !m_mover) {
        m_facingRight = true;
        return;
    }
    const math::Vector3D at = worldPosition();
    // Facing follows the mover's direction on screen. A projected x going from 100 to 98 means
    // facing left, and equal values count as right. Without a camera or a mover, the ship faces
    // right.
    const float from = camera->project(at).x;
    const float to = camera->project(at + m_mover->direction()).x;
    m_facingRight = to - from >= 0.0f;
}

// ---- behaviours ------------------------------------------------------------------------------------------

const ShipBehavior* Ship::behavior() const {
    return m_definition->hasBehavior(m_behaviorName) ? m_definition->behavior(m_behaviorName) : nullptr;
}

void Ship::setBehavior(Symbol name) {
    // A behaviour the definition lacks: the warning, and the one played goes on.
    if (!m_definition->hasBehavior(name)) {
        m_definition->behavior(name);
        return;
    }
    m_behaviorName = name;
    m_stepIndex = 0;
    m_stepTime = 0.0f;
    m_behaviorOver = false;
    // Counts behaviour changes, so updateBehavior can tell whether an exit action set a new
    // behaviour.
    ++m_behaviorsSet;
    // The first step is entered at once. Its enter action may itself change the state or the
    // behaviour.
    if (const ShipBehaviorStep* first = m_definition->behavior(name)->step(0)) enterStep(*first);
}

void Ship::enterStep(const ShipBehaviorStep& step) {
    runAction(step.onEnter());
    setSkeleton(step.skeleton());
}

void Ship::setSkeleton(Symbol name) {
    // Setting the same skeleton again keeps its animation running instead of restarting it.
    if (name == m_skeletonName) return;
    m_skeletonName = name;
    m_animationTime = 0.0f;
}

void Ship::updateBehavior(float step) {
    if (m_behaviorOver) return;
    m_stepTime += step;
    // Each turn ends the loop or moves on to a later step of the same
    // behaviour: the steps bound the turns of one frame.
    for (;;) {
        if (m_state == STATE_DEAD) return;
        const ShipBehavior* playing = behavior();
        const ShipBehaviorStep* current = playing ? playing->step(m_stepIndex) : nullptr;
        // A missing or unfinished step ends this frame's advance.
        if (!current || !current->isFinished(m_stepTime)) return;
        const std::uint32_t behaviorsSet = m_behaviorsSet;
        // Whether this is the last step is read before the exit action runs, because that action
        // may change the state.
        const bool last = m_stepIndex + 1 >= playing->stepCount();
        runAction(current->onExit());
        // Dead, or a new behaviour set by the exit action: it plays from its start.
        if (m_state == STATE_DEAD || m_behaviorsSet != behaviorsSet) return;
        if (last) {
            // At the last step, the entering and default states loop, choosing again between
            // side-shot and default. Other states hold at the end until a new behaviour is set.
            if (m_state == STATE_ENTERING || m_state == STATE_DEFAULT)
                resetBehavior();
            else
                m_behaviorOver = true;
            return;
        }
        // Leftover time passes to the next step. A finished step of 1.0 seconds, at a step time of
        // 1.2, leaves 0.2 for the next step, which may also finish in this frame.
        m_stepTime -= current->duration();
        ++m_stepIndex;
        enterStep(*playing->step(m_stepIndex));
    }
}

void Ship::resetBehavior() {
    const ShipNames& names = shipNames();
    // Only the entering and default states loop their behaviour.
    if (m_state != STATE_ENTERING && m_state != STATE_DEFAULT) return;
    setBehavior(m_definition->hasBehavior(names.sideShot) && m_health < m_definition->initialHealth()
                    ? names.sideShot
                    : names.defaultBehavior);
}

void Ship::runAction(const ShipAction& action) {
    // Actions can lead to further actions, for example damage running the hit action. Nesting is
    // capped at MAX_ACTION_DEPTH, and the warning is logged once per ship.
    if (m_actionDepth >= MAX_ACTION_DEPTH) {
        if (!m_reportedActionDepth)
            logReportf(u"pirates::Ship::runAction: the ship '%s' runs actions %u deep; the deeper ones are left out",
                       m_definition->name().toNonNullString().text(), MAX_ACTION_DEPTH);
        m_reportedActionDepth = true;
        return;
    }
    ++m_actionDepth;
    // The script runs at the ship's position before the built-in action.
    if (action.script().size() > 0) runEngineScriptOfAt(shipNames().shipScript, action.script(), worldPosition());
    performAction(action.action());
    --m_actionDepth;
}

void Ship::performAction(std::int32_t kind) {
    // Unknown action kinds do nothing. A drop action starts the fall with zero velocity.
    switch (kind) {
    case SHIP_ACTION_SINK:
        setState(STATE_SINK);
        break;
    case SHIP_ACTION_DROP:
        drop(math::Vector3D());
        break;
    case SHIP_ACTION_DIVE:
        setState(STATE_DIVE);
        break;
    case SHIP_ACTION_SURFACE:
        setState(STATE_SURFACE);
        break;
    case SHIP_ACTION_FIRE_BURST:
        fireBurst();
        break;
    case SHIP_ACTION_DIE:
        setState(STATE_DEAD);
        break;
    case SHIP_ACTION_SPAWN:
        spawn();
        break;
    case SHIP_ACTION_COLLIDE:
        setState(STATE_COLLIDE);
        break;
    default:
        break;
    }
}

// ---- skeletons, cannons, particle systems, wake ----------------------------------------------------------

animation::Skeleton* Ship::skeleton() const {
    KorveldDatabase* database = db();
    // The skeleton is looked up by name on every call. The result is null without a database or a
    // skeleton name.
    if (!database || m_skeletonName == Symbol::empty()) return nullptr;
    return database->skeletonManager()->skeleton(m_skeletonName);
}

animation::Skeleton* Ship::posedSkeleton() const {
    animation::Skeleton* shown = skeleton();
    if (shown) shown->pose(m_animationTime);
    return shown;
}

float Ship::artScale() const { return m_artScale; }

float Ship::shownSkeletonDuration() const {
    const animation::Skeleton* shown = skeleton();
    return shown ? shown->duration() : 0.0f;
}

math::Matrix Ship::drawingTransform() const {
    // s combines the art and ship scales, so 2 and 0.5 give 1. A negative x scale mirrors the ship
    // when it faces left.
    const float s = m_artScale * m_scale;
    return translationMatrix(worldPosition()) * rotationMatrix(transform().rotation()) *
           rotationMatrix(cameraRotation()) * scaleMatrix(m_facingRight ? s : -s, s, 1.0f);
}

void Ship::updateCannons(animation::Skeleton* posed, float step) {
    if (m_cannons.empty()) return;
    const std::vector<Symbol>& nodes = m_definition->cannonData()->cannonNodes();
    const float s = m_artScale * m_scale;
    // There is no translation or ship rotation here, because the cannons are children of the ship
    // and their positions are relative to it. A cannon without a posed node keeps its last
    // position.
    const math::Matrix place = rotationMatrix(cameraRotation()) * scaleMatrix(m_facingRight ? s : -s, s, 1.0f);
    for (std::size_t i = 0; i < m_cannons.size(); ++i) {
        ShipCannon& held = *m_cannons[i];
        const animation::Node* node = posed && i < nodes.size() ? posed->node(nodes[i]) : nullptr;
        if (node) held.cannon().setPosition((place * node->matrix()).transformPoint(math::Vector3D()));
        // Each cannon's state mirrors the ship: hit while the ship is hit, manned otherwise.
        held.setState(m_state == STATE_HIT ? ShipCannon::STATE_HIT : ShipCannon::STATE_MANNED);
        held.update(step);
    }
}

void Ship::updateParticleSystems(animation::Skeleton* posed, float step) {
    if (m_particleSystems.empty()) return;
    // Particle systems get the full drawing transform, which gives world positions. Entries that
    // could not be made are skipped.
    const math::Matrix drawing = drawingTransform();
    for (std::size_t i = 0; i < m_particleSystems.size(); ++i) {
        ParticleSystem* system = m_particleSystems[i].get();
        if (!system) continue;
        const animation::Node* node =
            posed ? posed->node(m_definition->particleSystem(static_cast<unsigned>(i)).node()) : nullptr;
        if (node) system->setPosition((drawing * node->matrix()).transformPoint(math::Vector3D()));
        system->update(step);
    }
}

float Ship::waterHeight() const {
    const Level* level = currentLevel();
    return level ? level->waterHeightAt(worldPosition()) : 0.0f;
}

void Ship::updateWake() {
    animation::Skeleton* shown = skeleton();
    if (!shown) return;
    const math::Rectangle bounds = skeletonExtent(*shown, m_animationTime);
    const float s = m_artScale * m_scale;
    const math::Vector3D at = worldPosition();
    const float left = bounds.m_x * s + at.x;
    const float bottom = bounds.m_y * s + at.y;
    const float width = bounds.m_w * s;
    const float height = bounds.m_h * s;
    const float water = waterHeight();
    // A wake is made only while the water line crosses the skeleton's scaled bounds.
    if (!(bottom < water && water < bottom + height)) return;
    // The chance is 1 % per unit moved since the last wake, so 30 units give 0.3 and 100 or more
    // make it certain. The last wake position moves only when a wake is made, so the chance keeps
    // growing until then.
    const float chance = 0.01f * (at - m_lastWakePosition).length();
    if (math::randomFloat(0.0f, 1.0f) >= chance) return;
    callEngineScriptAt(shipNames().wake, math::Vector3D(left + math::randomFloat(0.0f, width), water, at.z));
    m_lastWakePosition = at;
}

// ---- volumes ----------------------------------------------------------------------------------------------

float Ship::collisionScale() const {
    // While colliding, the scale moves from start to end over the shown skeleton's duration: start
    // 1, end 2, duration 2 and 0.5 seconds in give 1.25. A zero duration goes straight to the end
    // value without dividing.
    if (m_state == STATE_COLLIDE) {
        const float duration = shownSkeletonDuration();
        if (duration <= m_stateTime) return m_definition->collisionScaleEnd();
        return m_definition->collisionScaleStart() +
               (m_definition->collisionScaleEnd() - m_definition->collisionScaleStart()) * (m_stateTime / duration);
    }
    if (m_state == STATE_DROP) {
        const ShipDropData* dropping = m_definition->dropData();
        return dropping ? dropping->collisionScale() : 1.0f;
    }
    return 1.0f;
}

math::Vector3D Ship::placeVolumePoint(const math::Vector3D& local, float factor) const {
    math::Vector3D point = local;
    // Mirrors, scales and rotates a definition point in the same order as the drawing, so the
    // volumes follow the art. The factor does not include the art scale.
    if (!m_facingRight) point.x = -point.x;
    point = math::scaled(point, factor);
    point = cameraRotation().rotate(point);
    point = transform().rotation().rotate(point);
    return worldPosition() + point;
}

int Ship::sphereCount() const { return static_cast<int>(m_definition->sphereCount()); }

math::Sphere Ship::sphere(int index) const {
    const math::Sphere& local = m_definition->sphere(static_cast<unsigned>(index));
    const float factor = collisionScale() * m_scale;
    return math::Sphere(placeVolumePoint(local.center, factor), local.radius * factor);
}

int Ship::capsuleCount() const { return static_cast<int>(m_definition->capsuleCount()); }

math::Capsule Ship::capsule(int index) const {
    const math::Capsule& local = m_definition->capsule(static_cast<unsigned>(index));
    const float factor = collisionScale() * m_scale;
    return math::Capsule(placeVolumePoint(local.start, factor), placeVolumePoint(local.end, factor),
                         local.radius * factor);
}

// Returns true at the first overlapping pair of any sphere or capsule of the two ships.
// Sphere–capsule pairs are always tested with the sphere first, in both directions.
bool Ship::overlaps(const Ship& other) const {
    const int spheres = sphereCount();
    const int capsules = capsuleCount();
    const int otherSpheres = other.sphereCount();
    const int otherCapsules = other.capsuleCount();
    for (int i = 0; i < spheres; ++i) {
        const math::Sphere mine = sphere(i);
        for (int j = 0; j < otherSpheres; ++j)
            if (math::spheresOverlap(mine, other.sphere(j))) return true;
        for (int j = 0; j < otherCapsules; ++j)
            if (math::sphereOverlapsCapsule(mine, other.capsule(j))) return true;
    }
    for (int i = 0; i < capsules; ++i) {
        const math::Capsule mine = capsule(i);
        for (int j = 0; j < otherSpheres; ++j)
            if (math::sphereOverlapsCapsule(other.sphere(j), mine)) return true;
        for (int j = 0; j < otherCapsules; ++j)
            if (math::capsulesOverlap(mine, other.capsule(j))) return true;
    }
    return false;
}

// ---- contacts ------------------------------------------------------------------------------------------------

void Ship::checkRaftContact() {
    // Contact is checked every frame in the default, ram and collide states, and while dropping
    // only until the first contact.
    const bool inContactState = m_state == STATE_DEFAULT || m_state == STATE_RAM || m_state == STATE_COLLIDE ||
                                (m_state == STATE_DROP && !m_contacted);
    if (!inContactState) return;
    Level* level = currentLevel();
    Raft* raft = level ? level->raft() : nullptr;
    if (!raft) return;
    std::vector<math::GridAddress> touched;
    // Every tile hit by any sphere or capsule is gathered before the effect is applied.
    for (int i = 0; i < sphereCount(); ++i) raft->tilesHitBySphere(sphere(i), touched);
    for (int i = 0; i < capsuleCount(); ++i) raft->tilesHitByCapsule(capsule(i), touched);
    if (touched.empty()) return;
    const ContactEffect effect = m_definition->effectOnContact();
    if (effect == CONTACT_BREAK || effect == CONTACT_FREEZE) {
        for (const math::GridAddress& cell : touched) {
            TileFloor* tile = raft->tile(cell.x, cell.y);
            if (!tile) continue;
            tile->hitByBlast(this);
            // A broken tile is taken off the raft and deleted here. The raft is shaken and told of
            // the change once for the whole contact.
            if (tile->isBroken()) delete raft->removeTile(cell.x, cell.y);
        }
        raft->shake();
        raft->tilesChanged();
        if (effect == CONTACT_FREEZE) raft->setFreezeTime(tunables().freezeDuration);
    } else if (effect == CONTACT_BURN) {
        for (const math::GridAddress& cell : touched) {
            TileFloor* tile = raft->tile(cell.x, cell.y);
            // Burning lights a generation-0 fire on each breakable tile that is not already
            // burning.
            if (tile && tile->isBreakable() && !tile->isBurning()) tile->setFire(new RaftFire(0));
        }
    }
    // The contact action runs on every frame with contact in the checked states.
    onContact();
}

void Ship::onContact() {
    runAction(m_definition->actionOnContact());
    m_contacted = true;
}

void Ship::checkShipContacts() {
    // Only a dropping ship with a contact effect touches other ships, and only those in the
    // default, ram or collide states.
    if (m_state != STATE_DROP || m_definition->effectOnContact() == CONTACT_NONE) return;
    Level* level = currentLevel();
    if (!level) return;
    // Read afresh: a hurt ship's actions may launch sets.
    for (unsigned s = 0; s < level->shipSetCount(); ++s) {
        ShipSet* set = level->shipSet(s);
        for (unsigned i = 0; i < set->shipCount(); ++i) {
            Ship* other = set->ship(i);
            if (other == this) continue;
            const std::int32_t state = other->state();
            if (state != STATE_DEFAULT && state != STATE_RAM && state != STATE_COLLIDE) continue;
            if (overlaps(*other)) other->touchedBy(*this);
        }
    }
}

void Ship::touchedBy(const Ship& other) {
    static const Symbol hat(u"hat");
    // Only a ship named hat hurts another ship, one point per touching frame, and never another
    // hat.
    if (other.definition()->name() == hat && m_definition->name() != hat) takeDamage(1);
}

// ---- damage ----------------------------------------------------------------------------------------------------

void Ship::hitByAmmo(Ammo& ammo) {
    // A mover that ignores hits blocks both the damage and the entered report, but it is still
    // told of the hit.
    if (!m_mover || !m_mover->ignoresHits()) {
        // A hit while entering counts as having entered.
        if (m_state == STATE_ENTERING && m_owner) m_owner->shipEntered(this);
        const std::uint32_t damage = ammo.definition() ? ammo.definition()->damage : 0u;
        if (damage != 0) takeDamage(damage);
    }
    if (m_mover) m_mover->onAmmoHit(ammo);
}

void Ship::takeDamage(std::uint32_t amount) {
    const ShipNames& names = shipNames();
    // Once dead it neither dies again nor pays its value again.
    if (m_died) return;
    runAction(m_definition->actionOnHit());
    // The hit action runs before health is checked. Health 3 with 1 damage leaves 2 and sets the
    // hit state; 3 or more damage kills the ship and passes the definition's value to the
    // score-splat script.
    if (amount < m_health) {
        m_health -= amount;
        // A falling ship keeps falling: its hit state would end in the
        // default state with the drop mover still on it, falling for ever.
        if (m_state != STATE_DROP) setState(STATE_HIT);
    } else {
        m_health = 0;
        m_died = true;
        runAction(m_definition->actionOnDeath());
        if (Pirates* engine = currentEngine()) {
            bang::Dictionary arguments;
            arguments.insert(names.value, bang::Token(static_cast<float>(m_definition->value())));
            engine->callScriptAtWorldPositionWith(names.scoreSplat, worldPosition(), true, arguments);
        }
    }
    // Any damage restarts the animation and may release a barrel, including the damage that kills.
    m_animationTime = 0.0f;
    if (m_mover) m_mover->onDamaged();
    releaseBarrel();
}

void Ship::releaseBarrel() {
    Level* level = currentLevel();
    Pirates* engine = currentEngine();
    // Barrels appear only in levels with powerups. A sinking ship uses its sink weight as the
    // chance of a barrel; any other ship uses its hit weight.
    if (!level || !engine || !level->levelDefinition().hasPowerups()) return;
    const float weight = m_state == STATE_SINK ? m_definition->barrelOnSinkWeight() : m_definition->barrelOnHitWeight();
    if (!(math::randomFloat(0.0f, 1.0f) < weight)) return;
    const unsigned piles = level->raft() ? level->raft()->ammoPileCount() : 0u;
    // The piles on the raft plus the floating barrels may not reach the tunable maximum.
    if (piles + level->ammoBarrelCount() >= tunables().maxAmmoPiles) return;
    const Symbol kind = level->levelDefinition().randomPowerup();
    AmmoDefinition* ammunition = engine->ammoDefinition(kind);
    if (!ammunition) {
        logReportf(u"pirates::Ship::takeDamage: no ammunition '%s' for a barrel; none is released",
                   kind.toNonNullString().text());
        return;
    }
    auto* barrel = new AmmoBarrel(ammunition);
    const math::Vector3D at = worldPosition();
    // The barrel is placed at the level's water height, 10 units further along z than the ship.
    barrel->setWorldPosition(math::Vector3D(at.x, level->levelDefinition().waterHeight(), at.z + 10.0f));
    level->addAmmoBarrel(barrel);
}

// ---- firing ----------------------------------------------------------------------------------------------------

math::Vector3D Ship::aimPoint(bool miss) const {
    const Level* level = currentLevel();
    const Raft* raft = level ? level->raft() : nullptr;
    if (!raft) return math::Vector3D();
    std::vector<const TileFloor*> candidates;
    const math::GridAddress size = level->levelDefinition().gridSize();
    for (std::uint32_t x = 0; x < size.x; ++x)
        for (std::uint32_t y = 0; y < size.y; ++y)
            if (const TileFloor* tile = raft->tile(x, y); tile && tile->isBreakable()) candidates.push_back(tile);
    // A hit lands on a breakable tile picked uniformly. A miss, or a raft with no breakable tiles,
    // lands outside the raft.
    if (!miss && !candidates.empty())
        return candidates[static_cast<std::size_t>(math::randomInt(0, static_cast<int>(candidates.size()) - 1))]
            ->worldPosition();
    const math::Vector3D extents = raft->worldBox().extents;
    const Pirates* engine = currentEngine();
    const AmmoDefinition* cannonball = engine ? engine->ammoDefinition(shipNames().cannonball) : nullptr;
    if (!cannonball)
        logReportf(u"pirates::Ship::aimPoint: no ammunition 'cannonball'; a miss lands at the raft's edge");
    const float r = cannonball ? cannonball->radius : 0.0f;
    // The miss point is built from the raft box's extents alone, with y 0. Each axis goes 2 to 10
    // cannonball radii beyond its extent, with a random sign: extent 100 and radius 5 give 110 to
    // 150, or the negative. Without the cannonball definition, the point sits at the extent.
    float x = extents.x + r * math::randomFloat(2.0f, 10.0f);
    float z = extents.z + r * math::randomFloat(2.0f, 10.0f);
    if (math::random() % 2 == 0) x = -x;
    if (math::random() % 2 == 0) z = -z;
    return math::Vector3D(x, 0.0f, z);
}

void Ship::fireCannon(std::vector<math::GridAddress>* targetCells) {
    // Takes ownership of the cell list. The list goes to the shot when one is fired and is freed
    // on any early return.
    std::unique_ptr<std::vector<math::GridAddress>> cells(targetCells);
    const ShipCannonData* cannons = m_definition->cannonData();
    Level* level = currentLevel();
    Pirates* engine = currentEngine();
    // Ships fire only in the battle phase. A spent timer is not reset here, so an active ship
    // fires on the first battle frame.
    if (!cannons || !level || !engine || level->phase() != Level::PHASE_BATTLE) return;
    AmmoDefinition* ammunition = engine->ammoDefinition(cannons->ammoType());
    if (!ammunition || m_cannons.empty()) {
        // Nothing to fire, or nothing to fire from: the timer starts again.
        if (!ammunition && !m_reportedNoAmmo)
            logReportf(u"pirates::Ship::fireCannon: no ammunition '%s'; the ship '%s' does not fire",
                       cannons->ammoType().toNonNullString().text(), m_definition->name().toNonNullString().text());
        // The missing-ammunition warning is logged once per ship.
        m_reportedNoAmmo = m_reportedNoAmmo || !ammunition;
        m_shotTimer = cannons->shotDelay().random();
        return;
    }
    math::Vector3D aim;
    if (!cells) {
        // With no list, the definition's miss weight decides between a tile and a miss. An empty
        // list always misses.
        aim = aimPoint(math::randomFloat(0.0f, 1.0f) < cannons->missWeight());
    } else if (cells->empty()) {
        aim = aimPoint(true);
    } else {
        const math::GridAddress& cell =
            (*cells)[static_cast<std::size_t>(math::randomInt(0, static_cast<int>(cells->size()) - 1))];
        const TileFloor* tile = level->raft() ? level->raft()->tile(cell.x, cell.y) : nullptr;
        // A listed address without a tile: beside the raft.
        aim = tile ? tile->worldPosition() : aimPoint(true);
    }
    m_shotTimer = cannons->shotDelay().random();
    Cannon& gun = m_cannons[m_nextCannon % m_cannons.size()]->cannon();
    // Cannons fire in turn (with three: 0, 1, 2, 0), and aimNextCannonAtRaft points the one whose
    // turn comes next.
    m_nextCannon = (m_nextCannon + 1) % static_cast<unsigned>(m_cannons.size());
    const math::Vector3D start = gun.worldPosition();
    const math::Vector3D direction =
        gun.firingDirection(start, aim, ammunition->firingSpeed, ammunition->maxCannonAngle);
    auto* shot = new Ammo(ammunition, -1);
    shot->setTargetCells(cells.release());
    shot->launch(start, direction, ammunition->firingSpeed, 20.0f);
    level->addPirateAmmo(shot);
    // The firing script runs 20 units along the firing direction from the cannon.
    callEngineScriptAt(shipNames().fireCannon, start + math::scaled(direction, 20.0f));
}

float Ship::cannonRange() const {
    const ShipCannonData* cannons = m_definition->cannonData();
    const Pirates* engine = currentEngine();
    const AmmoDefinition* ammunition = cannons && engine ? engine->ammoDefinition(cannons->ammoType()) : nullptr;
    const float gravity = std::fabs(levelGravity().y);
    if (!ammunition || gravity == 0.0f) return 0.0f;
    // Speed squared over gravity, the reach of a shot on flat ground at 45 degrees: speed 100
    // under gravity 50 gives 200. The range is 0 without ammunition or gravity.
    return ammunition->firingSpeed * ammunition->firingSpeed / gravity;
}

// ---- abilities -----------------------------------------------------------------------------------------------

void Ship::ram() {
    // The ram mover replaces the current mover and starts at once.
    auto* charge = new ShipMoverRam(this);
    setMover(charge);
    charge->startMove();
    setState(STATE_RAM);
}

bool Ship::trySpawn() {
    const ShipSpawnData* spawning = m_definition->spawnData();
    if (!spawning) return false;
    const math::Vector3D point = worldTransform().toWorld(spawning->spawnPosition());
    Level* level = currentLevel();
    video::Camera* camera = level ? level->camera() : nullptr;
    const float half = camera ? camera->viewSizeAtDistance(point).x : 0.0f;
    // Spawning waits until the spawn point's x lies within half the camera's view width at that
    // point; without a camera, only x 0 passes. On failure the timer stays spent, so the check
    // repeats every frame. The sets are launched later by spawn(), which a spawn action runs.
    if (point.x > half || point.x < -half) return false;
    setBehavior(shipNames().spawn);
    return true;
}

void Ship::spawn() {
    const ShipSpawnData* spawning = m_definition->spawnData();
    Level* level = currentLevel();
    Pirates* engine = currentEngine();
    if (!spawning || !level || !engine) return;
    m_spawnTimer = spawning->spawnDelay().random();
    const math::Vector3D point = worldTransform().toWorld(spawning->spawnPosition());
    // At most MAX_SHIP_SETS are launched per spawn, and launching stops once the level holds that
    // many. The full-level warning is logged once per ship.
    const std::uint32_t count = std::min(spawning->setsPerSpawn(), Level::MAX_SHIP_SETS);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (level->shipSetCount() >= Level::MAX_SHIP_SETS) {
            if (!m_reportedFullLevel)
                logReportf(u"pirates::Ship::spawn: the level holds %u ship sets; the ship '%s' launches no more",
                           Level::MAX_SHIP_SETS, m_definition->name().toNonNullString().text());
            m_reportedFullLevel = true;
            return;
        }
        if (!engine->hasShipSet(spawning->set())) {
            logReportf(u"pirates::Ship::spawn: no ship set '%s'; none is launched",
                       spawning->set().toNonNullString().text());
            return;
        }
        ShipSet* made = ShipSet::create(engine->shipSet(spawning->set()));
        if (!made) return;
        level->addShipSet(made);
        made->spawnAt(point);
    }
}

void Ship::drop(const math::Vector3D& velocity) {
    setMover(new ShipMoverDrop(this, velocity));
    setState(STATE_DROP);
}

void Ship::fireBurst() {
    Level* level = currentLevel();
    Pirates* engine = currentEngine();
    AmmoDefinition* flame = engine ? engine->ammoDefinition(shipNames().fire) : nullptr;
    // A burst fires one fire shot in a random direction at a speed of 60 to 90 and adds it to the
    // player's ammunition. The ship then dies whether or not a shot was fired.
    if (level && flame) {
        math::Vector3D direction;
        direction.setRandomDirection();
        auto* shot = new Ammo(flame, -1);
        shot->launch(worldPosition(), direction, math::randomFloat(60.0f, 90.0f), 0.0f);
        level->addPlayerAmmo(shot);
    } else if (engine && !flame) {
        logReportf(u"pirates::Ship::fireBurst: no ammunition 'fire'; the ship '%s' only ends",
                   m_definition->name().toNonNullString().text());
    }
    setState(STATE_DEAD);
}

}  // namespace pirates
