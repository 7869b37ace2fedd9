/*
 * A sea gull's behaviour as a state machine driven from update. setState switches the skeleton and
 * does each state's entry work (velocity kicks, a fresh exit path), and update runs each state's
 * motion and moves on when an animation ends or a condition holds. Three movers share m_velocity:
 * followPath derives it from the path it follows, fly accelerates it, and the take-off and smack
 * entries set it outright. A plucked pet is detached from the island into m_carried, follows the
 * gull's "item" node each frame, and goes back to the island through dropPet when the gull is
 * clicked or scared.
 */
#include "item/ItemGull.h"

#include <algorithm>

#include "bang/Dictionary.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "item/ItemAnimation.h"
#include "item/ItemPet.h"
#include "math/Random.h"
#include "video/Camera.h"

namespace item {

namespace {

constexpr float GULL_GLIDE_SPEED = 100.0f;
constexpr float GULL_WALK_SPEED = 100.0f;
constexpr float GULL_FLAP_ACCELERATION = 250.0f;
constexpr float GULL_TOP_SPEED = 200.0f;
// The gull stops a little short of its reach before it plucks.
constexpr float GULL_PLUCK_START = 0.8f * ItemGull::PLUCK_REACH;
// The most points a path takes in one frame: a box too small to lay a path
// in must not hold the game up.
constexpr int GULL_PATH_POINTS_PER_FRAME = 64;

// Null when no island is current; every caller checks for that before using it.
island::Island* gullIsland() { return island::Islands::instance().currentIsland(); }

// A pet the gull may go for: out of its egg, neither going to nor at its base.
ItemPet* pluckablePet(Item* item) {
    // Anything that is not a pet is never a target; pets in the egg or going to or at their base
    // are skipped too.
    auto* pet = dynamic_cast<ItemPet*>(item);
    if (!pet) return nullptr;
    const std::int32_t state = pet->state();
    return state == ItemPet::IN_EGG || state == ItemPet::MOVE_TO_BASE || state == ItemPet::AT_BASE ? nullptr : pet;
}

}  // namespace

Item* ItemGullDefinition::createItem() { return new ItemGull(this); }

// m_state starts at NO_STATE, so this call is not skipped by setState's early return and the
// gliding skeleton is set.
ItemGull::ItemGull(ItemGullDefinition* definition) : Item(definition) { setState(GLIDING); }

ItemGull::~ItemGull() { delete m_carried; }

void ItemGull::setState(std::int32_t state) {
    // Re-entering the current state neither restarts its clock nor repeats its entry actions.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    switch (state) {
    case GLIDING:
        setSkeleton(Symbol(u"gullGliding"));
        break;
    case PREPARE_TO_LAND:
        setSkeleton(Symbol(u"gullPrepareToLand"));
        break;
    case LANDING:
        setSkeleton(Symbol(u"gullLanding2"));
        // Velocity is cleared on touching down, so the later walking starts from rest.
        m_velocity = math::Vector3D();
        break;
    case STANDING:
        setSkeleton(Symbol(u"gullStanding2"));
        break;
    case PLUCK_BEGIN:
        setSkeleton(Symbol(u"gullPluckBegin"));
        break;
    case PLUCK_END_CARRYING:
    case PLUCK_END_MISSED:
        setSkeleton(Symbol(u"gullPluckEnd"));
        break;
    case TAKE_OFF:
        setSkeleton(Symbol(u"gullTakeOff"));
        // Take-off leaps upward at 400 and leaves in a random direction; fly then carries it on.
        m_velocity = math::Vector3D(0.0f, 400.0f, 0.0f);
        setOrientation(math::random() % 2 == 0 ? LEFT : RIGHT);
        break;
    case SMACKED:
        setSkeleton(Symbol(u"gullSmacked"));
        // A smack turns the gull around and throws it up at 600, faster than the 400 of a
        // take-off.
        setOrientation(orientation() == LEFT ? RIGHT : LEFT);
        m_velocity = math::Vector3D(0.0f, 600.0f, 0.0f);
        runScript(Symbol(u"smacked"), bang::Dictionary());
        break;
    case FLAPPING_AWAY:
        setSkeleton(Symbol(u"gullFlapping"));
        break;
    case CARRYING_AWAY:
        setSkeleton(Symbol(u"gullFlapping"));
        m_exitDistance = 0.0f;
        m_exitSpeed = 0.0f;
        // The exit path restarts at the gull's current spot, with the two starting points
        // followPath also lays, so the exit flight begins where the pluck ended.
        m_exitPath = std::make_unique<math::SplinePath3D>(true);
        m_exitPath->addPoint(position());
        m_exitPath->addPoint(position());
        break;
    default:
        break;
    }
}

void ItemGull::update(float dt) {
    Item::update(dt);
    m_stateTime += dt;
    switch (m_state) {
    case GLIDING:
        // Glides along its path at 100 units a second; it only heads down once it is inside its
        // box and some pluckable pet exists.
        m_flightDistance += GULL_GLIDE_SPEED * dt;
        followPath(dt, m_flightPath, m_flightDistance, m_flightBox);
        if (m_flightBox.contains(position()) && findPet()) setState(PREPARE_TO_LAND);
        break;
    case PREPARE_TO_LAND: {
        fly(dt, false, true);
        island::Island* island = gullIsland();
        // Descends until the island surface under the gull is at or above its height; without an
        // island or a definition it keeps descending.
        if (island && island->definition() && island->definition()->surfaceHeight(position()) >= position().y)
            setState(LANDING);
        break;
    }
    case LANDING:
        if (kindAnimationEnded(*this)) setState(STANDING);
        break;
    case STANDING:
        stepWalking(dt);
        break;
    case PLUCK_BEGIN:
        if (kindAnimationEnded(*this)) stepPluck();
        break;
    case PLUCK_END_CARRYING:
        if (kindAnimationEnded(*this)) setState(CARRYING_AWAY);
        break;
    case PLUCK_END_MISSED:
        if (kindAnimationEnded(*this)) setState(STANDING);
        break;
    case TAKE_OFF:
        fly(dt, true, false);
        if (kindAnimationEnded(*this)) setState(FLAPPING_AWAY);
        break;
    case SMACKED:
        fly(dt, false, false);
        if (kindAnimationEnded(*this)) setState(TAKE_OFF);
        break;
    case FLAPPING_AWAY: {
        // It climbs while below a height of 200, and damping y by 0.95 each frame levels it off;
        // it is removed once its projected x passes 1000 or falls below -200.
        fly(dt, position().y < 200.0f, false);
        m_velocity.y *= 0.95f;
        island::Island* island = gullIsland();
        if (island) {
            const float x = island->camera().project(position()).x;
            if (x > 1000.0f || x < -200.0f) markForRemoval();
        }
        break;
    }
    case CARRYING_AWAY:
        // The exit speed ramps up by 40 per second and is capped at 40, so full speed comes after
        // one second.
        m_exitSpeed = std::min(m_exitSpeed + 40.0f * dt, 40.0f);
        m_exitDistance += m_exitSpeed * dt;
        followPath(dt, m_exitPath, m_exitDistance, m_exitBox);
        // Facing follows the velocity that followPath derived, with a 30 degree tilt into the
        // turn.
        setOrientation(m_velocity.x <= 0.0f ? LEFT : RIGHT);
        setRotation(orientation() == LEFT ? 30.0f : -30.0f);
        break;
    default:
        break;
    }
    // The carried pet, owned here while off the island, is kept at the gull's "item" node in every
    // state.
    if (m_carried) m_carried->setPosition(nodePosition(Symbol(u"item")));
}

void ItemGull::followPath(float dt, std::unique_ptr<math::SplinePath3D>& path, float distance, const math::Box& box) {
    if (!path) {
        path = std::make_unique<math::SplinePath3D>(true);
        path->addPoint(position());
        path->addPoint(position());
    }
    // Random points inside the box (center plus or minus extents on each axis) are added until the
    // path is longer than the distance. The cap of 64 per frame keeps a tiny box from stalling the
    // frame, and the gull catches up over later frames.
    for (int added = 0; added < GULL_PATH_POINTS_PER_FRAME && path->length() < distance; ++added) {
        const float rz = math::randomFloat(-1.0f, 1.0f);
        const float ry = math::randomFloat(-1.0f, 1.0f);
        const float rx = math::randomFloat(-1.0f, 1.0f);
        path->addPoint(box.center + math::Vector3D(box.extents.x * rx, box.extents.y * ry, box.extents.z * rz));
    }
    path->trim(distance, path->length());
    const math::Vector3D before = position();
    setPosition(path->pointAt(distance));
    if (dt > 0.0f) {
        // The velocity is the frame's displacement over dt, so states that switch to fly continue
        // at the gliding speed; a zero dt keeps the old velocity.
        m_velocity = position() - before;
        m_velocity *= 1.0f / dt;
    }
}

void ItemGull::fly(float dt, bool up, bool down) {
    math::Vector3D direction(orientation() == LEFT ? -1.0f : 1.0f, 0.0f, 0.0f);
    // Facing right and climbing gives (1, 0.5), normalized to about (0.89, 0.45), times 250·dt.
    // Sinking uses -1 in y, a steeper descent than the climb.
    direction.y = up ? 0.5f : (down ? -1.0f : 0.0f);
    direction.normalize();
    direction *= GULL_FLAP_ACCELERATION * dt;
    m_velocity += direction;
    // Speed is clamped to 200 while keeping the direction.
    if (m_velocity.length() > GULL_TOP_SPEED) {
        m_velocity.normalize();
        m_velocity *= GULL_TOP_SPEED;
    }
    setOrientation(m_velocity.x <= 0.0f ? LEFT : RIGHT);
    math::Vector3D moved = m_velocity;
    moved *= dt;
    setPosition(position() + moved);
}

Item* ItemGull::findPet() const {
    island::Island* island = gullIsland();
    if (!island) return nullptr;
    Item* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (Item* item = island->firstItem(); item; item = island->nextItem(item)) {
        if (!pluckablePet(item)) continue;
        // Squared distances are enough to compare; the first candidate is taken, and later ones
        // only when strictly nearer.
        const float distance = (item->position() - position()).lengthSquared();
        if (!nearest || distance < nearestDistance) {
            nearest = item;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void ItemGull::stepWalking(float dt) {
    Item* pet = findPet();
    if (!pet) {
        setState(TAKE_OFF);
        return;
    }
    math::Vector3D way = pet->position() - position();
    // It stops at 40, within the 50 reach, so stepPluck's reach check normally passes unless the
    // pet moves off.
    if (way.length() < GULL_PLUCK_START) {
        setState(PLUCK_BEGIN);
        return;
    }
    const float stride = GULL_WALK_SPEED * dt;
    // A step never overshoots: at dt 0.02 the stride is 2, and a shorter remaining way is taken
    // whole.
    if (way.length() > stride) {
        way.normalize();
        way *= stride;
    }
    setPosition(position() + way);
    setOrientation(way.x <= 0.0f ? LEFT : RIGHT);
    setSkeleton(Symbol(u"gullWalking"));
}

void ItemGull::stepPluck() {
    Item* pet = findPet();
    island::Island* island = gullIsland();
    // The pet is found afresh when the wind-up animation ends; if it is gone, out of reach or
    // there is no island, the pluck misses and the gull stands again.
    if (!pet || !island || (pet->position() - position()).length() > PLUCK_REACH) {
        setState(PLUCK_END_MISSED);
        return;
    }
    // Detached, the pet belongs to the gull and is deleted with it unless it is dropped.
    island->detachObject(pet);
    m_carried = pet;
    setState(PLUCK_END_CARRYING);
    if (auto* plucked = dynamic_cast<ItemPet*>(pet)) plucked->pluckFromEgg();
}

void ItemGull::dropPet() {
    if (!m_carried) return;
    Item* pet = m_carried;
    m_carried = nullptr;
    if (island::Island* island = gullIsland()) {
        // Back on the island the pet is no longer held; with no island to return to, it is
        // deleted, since nothing else owns it.
        island->insertObject(pet);
    } else {
        delete pet;
        return;
    }
    pet->setHeld(false);
    if (auto* dropped = dynamic_cast<ItemPet*>(pet)) dropped->resumeIdle();
}

void ItemGull::scare() {
    // Carrying gulls drop the pet first; grounded ones take off, and airborne ones fly straight
    // away. Fleeing, missing and stateless gulls ignore it.
    switch (m_state) {
    case PLUCK_END_CARRYING:
        dropPet();
        setState(TAKE_OFF);
        break;
    case LANDING:
    case STANDING:
    case PLUCK_BEGIN:
        setState(TAKE_OFF);
        break;
    case CARRYING_AWAY:
        dropPet();
        setState(FLAPPING_AWAY);
        break;
    case GLIDING:
    case PREPARE_TO_LAND:
    case TAKE_OFF:
    case SMACKED:
        setState(FLAPPING_AWAY);
        break;
    default:
        break;
    }
}

bool ItemGull::onClick(const math::Vector2D& screenPoint) {
    dropPet();
    setState(SMACKED);
    Item::onClick(screenPoint);
    // The click is always reported as handled.
    return true;
}

void ItemGull::render3D(video::Canvas& canvas, Symbol pass) {
    // The carried pet is drawn here, before the gull, so the gull is drawn over it.
    if (m_carried) m_carried->render3D(canvas, pass);
    Item::render3D(canvas, pass);
}

}  // namespace item
