/*
 * Reads a hermit crab kind (four state animations and a wander speed) and runs each crab as a
 * timed state machine. setState picks the skeleton and a duration for the new state, and update
 * advances the state clock and moves on to the next state once the duration is exceeded. Wandering
 * has its own step: it moves along a heading, keeps the crab inside the "hermitCrab" region
 * polygon, steers along the edge, drops onto the terrain and makes room among the other island
 * objects.
 */
#include "item/ItemHermitCrab.h"

#include "bang/Lookup.h"
#include "error/ErrorReport.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "island/Region.h"
#include "item/ItemAnimation.h"
#include "math/Random.h"
#include "math/Sphere.h"
#include "math/Vector2D.h"

namespace item {

namespace {

// Reader name passed to every lookup below.
const char16_t* const HERMIT_CRAB_READER = u"item::ItemHermitCrabDefinition::read";
// How far ahead the crab looks for the region's edge.
constexpr float HERMIT_CRAB_LOOK_AHEAD = 100.0f;
// The room the crab keeps from the other objects.
constexpr float HERMIT_CRAB_CLEARANCE = 15.0f;

}  // namespace

void ItemHermitCrabDefinition::read(const bang::Dictionary& dictionary) {
    // The common item keys are read before the crab's own.
    ItemDefinition::read(dictionary);
    bang::lookup(dictionary, Symbol(u"skeletonInShell"), bang::TYPE_SYMBOL, m_skeletonInShell, HERMIT_CRAB_READER);
    bang::lookup(dictionary, Symbol(u"skeletonEmerge"), bang::TYPE_SYMBOL, m_skeletonEmerge, HERMIT_CRAB_READER);
    bang::lookup(dictionary, Symbol(u"skeletonWander"), bang::TYPE_SYMBOL, m_skeletonWander, HERMIT_CRAB_READER);
    bang::lookup(dictionary, Symbol(u"skeletonRetract"), bang::TYPE_SYMBOL, m_skeletonRetract, HERMIT_CRAB_READER);
    bang::lookup(dictionary, Symbol(u"wanderSpeed"), bang::TYPE_NUM, m_wanderSpeed, HERMIT_CRAB_READER);
}

Item* ItemHermitCrabDefinition::createItem() { return new ItemHermitCrab(this); }

ItemHermitCrab::ItemHermitCrab(ItemHermitCrabDefinition* definition) : Item(definition) {
    // m_state starts as NO_STATE, so this call is not swallowed by setState's unchanged check;
    // with no click yet the shell duration is -1, so the crab waits.
    setState(IN_SHELL);
    setOrientation(math::randomInt(0, 1) == 1 ? LEFT : RIGHT);
}

const ItemHermitCrabDefinition& ItemHermitCrab::crabDefinition() const {
    return *static_cast<const ItemHermitCrabDefinition*>(definition());
}

void ItemHermitCrab::setState(std::int32_t state) {
    // Asking for the current state again keeps its clock running.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    const ItemHermitCrabDefinition& kind = crabDefinition();
    switch (state) {
    case IN_SHELL:
        setSkeleton(kind.skeletonInShell());
        // A negative duration means no timeout: update only switches when the duration is at least
        // zero.
        m_stateDuration = m_clickedOnce ? math::randomFloat(4.0f, 10.0f) : -1.0f;
        break;
    case EMERGING:
        setSkeleton(kind.skeletonEmerge());
        // The emerge lasts as long as the animation reported by kindAnimationLength, read after
        // the skeleton is set.
        m_stateDuration = kindAnimationLength(*this);
        break;
    case WANDERING:
        setSkeleton(kind.skeletonWander());
        m_stateDuration = math::randomFloat(4.0f, 10.0f);
        // The first heading is kept for 1 to 4 s before updateWander picks another.
        m_headingTimer = math::randomFloat(1.0f, 4.0f);
        newHeading();
        break;
    case RETRACTING:
        setSkeleton(kind.skeletonRetract());
        m_stateDuration = kindAnimationLength(*this);
        break;
    default:
        break;
    }
}

bool ItemHermitCrab::onClick(const math::Vector2D& screenPoint) {
    // The base click runs in every state; only a crab in its shell takes the click.
    Item::onClick(screenPoint);
    if (m_state != IN_SHELL) return false;
    // From now on a return to the shell draws a 4 to 10 s duration instead of -1.
    m_clickedOnce = true;
    setState(EMERGING);
    return true;
}

void ItemHermitCrab::update(float dt) {
    Item::update(dt);
    m_stateTime += dt;
    // Wandering checks its own timeout at the end of updateWander.
    if (m_state == WANDERING) {
        updateWander(dt);
        return;
    }
    // Next state after a timeout: shell to emerging, emerging to wandering, retracting back to the
    // shell.
    const std::int32_t next = m_state == IN_SHELL ? EMERGING : m_state == EMERGING ? WANDERING : IN_SHELL;
    // Strictly exceeded: with a 5 s duration the switch happens on the first frame whose clock
    // passes 5.
    if (m_stateDuration >= 0.0f && m_stateDuration < m_stateTime) setState(next);
}

void ItemHermitCrab::newHeading() {
    math::Vector2D direction;
    direction.setRandomDirection();
    // The random 2D direction is laid in the x-z plane, so the heading is horizontal.
    m_heading = math::Vector3D(direction.x, 0.0f, direction.y);
}

void ItemHermitCrab::updateWander(float dt) {
    m_headingTimer -= dt;
    if (m_headingTimer <= 0.0f) {
        newHeading();
        m_headingTimer = math::randomFloat(1.0f, 4.0f);
    }
    math::Vector3D step = m_heading;
    // With a unit heading, 100 units/s and dt 0.02, the step is 2 units.
    step *= dt * crabDefinition().wanderSpeed();
    math::Vector3D next = position() + step;

    island::Island* island = island::Islands::instance().currentIsland();
    const island::IslandDefinition* ground = island ? island->definition() : nullptr;
    static const Symbol regionName(u"hermitCrab");
    if (ground && ground->hasRegion(regionName)) {
        const math::Polygon3D& outline = ground->region(regionName)->lineMask;
        // A step that leaves the outline is pulled back onto its nearest point.
        if (!outline.contains(next)) next = outline.closestPoint(next);
        math::Vector3D ahead = m_heading;
        ahead *= HERMIT_CRAB_LOOK_AHEAD;
        ahead += next;
        // The probe 100 units ahead is outside, so the crab is about to meet the edge.
        if (!outline.contains(ahead)) {
            math::Vector3D along = outline.closestPoint(ahead) - next;
            along.y = 0.0f;
            // The probe's nearest outline point is where the crab already stands, as when heading
            // straight out of a corner, so it turns round.
            if (along.lengthSquared() < 0.01f) {
                m_heading *= -1.0f;
            } else {
                // Normalized so the next step is again speed times dt long.
                along.normalize();
                m_heading = along;
            }
        }
    } else {
        // Without the region the crab is unbounded, and this warning repeats every wandering
        // frame.
        error::warning(u"item/ItemHermitCrab", 121, "item::ItemHermitCrab::updateWander",
                       u"Expected to find 'hermitCrab' region", false);
    }
    if (ground) next.y = ground->height(next);
    setPosition(next);

    if (island) {
        // Each other object may shift this sphere; the crab then takes the sphere's centre, set
        // back onto the terrain.
        math::Sphere room(position(), HERMIT_CRAB_CLEARANCE);
        for (island::Object* object = island->firstObject(); object; object = object->next())
            if (object != this) object->keepSphereOut(room);
        math::Vector3D clear = room.center;
        if (ground) clear.y = ground->height(clear);
        setPosition(clear);
    }
    // The timeout is checked after moving, so the last wandering step still happens.
    if (m_stateDuration >= 0.0f && m_stateDuration < m_stateTime) setState(RETRACTING);
}

}  // namespace item
