/*
 * Registers five one-animal rest queries by name and builds each interaction from an
 * InteractionArgsAnimal record. Each interaction's constructor queues its animal's behaviours up
 * front. Its update only ends a timed wait or a finished skeleton animation, then runs the base
 * update. Sleep picks its destination through sleepingSpot, which prefers the nearest sleepable
 * item and otherwise falls back to land at ground height. Rest points go to the animal's AI when
 * it has one: sit gives its point when the wait finishes, sleep gives its point at construction.
 */
#include "interaction/RestInteractions.h"

#include "animal/Action.h"
#include "animal/Animal.h"
#include "animal/AnimalAI.h"
#include "animal/AnimalDefinition.h"
#include "animal/Behaviors.h"
#include "interaction/SkeletonEnding.h"
#include "island/Area.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "island/Region.h"
#include "item/Item.h"
#include "item/ItemDefinition.h"
#include "math/Random.h"
#include "math/Range.h"

namespace interaction {

namespace {

void addRestPoint(animal::Animal& animal, std::int32_t goal) {
    // An animal without an AI gets no point, and nothing else happens.
    if (animal::AnimalAI* needs = animal.ai()) needs->addPoint(goal);
}

void putBackHeldItem(animal::Animal& animal) {
    // Drops at once rather than through a queued behaviour, so the item is gone before the first
    // animation is queued.
    if (animal.hasHeld()) animal.dropHeld();
}

}  // namespace

// ---- the queries --------------------------------------------------------------------------------

Symbol InteractionQuerySit::name() const {
    // Function-local static: the Symbol is built on the first call and reused afterwards, also by
    // the interaction's own name().
    static const Symbol registered(u"sit");
    return registered;
}
Interaction* InteractionQuerySit::create(InteractionArgs* args, bool userInitiated) {
    // The record type given here must match what InteractionSit's constructor takes, since it
    // reads args->animal.
    return createFromRecord<InteractionSit, InteractionArgsAnimal>(args, userInitiated);
}

Symbol InteractionQueryStand::name() const {
    static const Symbol registered(u"stand");
    return registered;
}
Interaction* InteractionQueryStand::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionStand, InteractionArgsAnimal>(args, userInitiated);
}

Symbol InteractionQueryYawn::name() const {
    static const Symbol registered(u"yawn");
    return registered;
}
Interaction* InteractionQueryYawn::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionYawn, InteractionArgsAnimal>(args, userInitiated);
}

Symbol InteractionQuerySleep::name() const {
    static const Symbol registered(u"sleep");
    return registered;
}
Interaction* InteractionQuerySleep::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionSleep, InteractionArgsAnimal>(args, userInitiated);
}

Symbol InteractionQuerySatisfied::name() const {
    static const Symbol registered(u"satisfied");
    return registered;
}
Interaction* InteractionQuerySatisfied::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionSatisfied, InteractionArgsAnimal>(args, userInitiated);
}

// ---- the interactions ---------------------------------------------------------------------------

InteractionSit::InteractionSit(InteractionArgsAnimal* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal), m_waitSeconds(math::randomFloat(1.0f, 5.0f)) {
    // The wait length is drawn once and kept, so update can end the wait after exactly that time;
    // a draw of 3.2 ends the WAIT 3.2 seconds in.
    m_animal->pushBehavior(new animal::BehaviorWait(*m_animal, m_waitSeconds));
}

// A temporary query supplies the registered Symbol, so the interaction and its query share one
// name.
Symbol InteractionSit::name() const { return InteractionQuerySit().name(); }

void InteractionSit::update(float dt) {
    // Only a WAIT at the front of the queue is ended; any other front behaviour is left alone.
    endFrontBehaviorAfter(*m_animal, animal::WAIT, m_waitSeconds);
    Interaction::update(dt);
}

void InteractionSit::onBehaviorFinished(animal::Animal& animal, std::int32_t kind) {
    // Only a finished WAIT earns the point. Stand has no such handler, so standing gives none.
    if (kind == animal::WAIT) addRestPoint(animal, GOAL_SLEEP);
}

InteractionStand::InteractionStand(InteractionArgsAnimal* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal), m_waitSeconds(math::randomFloat(1.0f, 5.0f)) {
    // The same 1 to 5 second wait as sit, without the rest point.
    m_animal->pushBehavior(new animal::BehaviorWait(*m_animal, m_waitSeconds));
}

Symbol InteractionStand::name() const { return InteractionQueryStand().name(); }

void InteractionStand::update(float dt) {
    endFrontBehaviorAfter(*m_animal, animal::WAIT, m_waitSeconds);
    Interaction::update(dt);
}

InteractionYawn::InteractionYawn(InteractionArgsAnimal* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal) {
    putBackHeldItem(*m_animal);
    // The true flag passed here is also passed for sleep and wake; endPlayedSkeleton in update
    // ends the yawn.
    m_animal->pushBehavior(new animal::BehaviorSimpleSkeleton(*m_animal, Symbol(u"yawn"), true));
}

Symbol InteractionYawn::name() const { return InteractionQueryYawn().name(); }

void InteractionYawn::update(float dt) {
    endPlayedSkeleton(*m_animal);
    Interaction::update(dt);
}

InteractionSleep::InteractionSleep(InteractionArgsAnimal* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal) {
    putBackHeldItem(*m_animal);
    island::Island* island = island::Islands::instance().currentIsland();
    // Without a current island or its area the walk is skipped and the animal sleeps where it
    // stands.
    if (island && island->area())
        m_animal->pushBehavior(new animal::BehaviorMoveToNode(*m_animal, island->area(), sleepingSpot(*m_animal)));
    const Symbol sitToSleep(u"sitToSleep");
    // The sit-down animation is queued only for animal kinds whose definition lists the action;
    // the others go straight to sleep.
    if (m_animal->definition() && m_animal->definition()->actions().contains(sitToSleep))
        m_animal->pushBehavior(new animal::BehaviorSimpleSkeleton(*m_animal, sitToSleep, true));
    // Random 10 to 30 seconds; a draw of 17.5 keeps the sleep skeleton 17.5 seconds before wake
    // plays.
    const float sleepSeconds = math::FloatRange(10.0f, 30.0f).random();
    m_animal->pushBehavior(new animal::BehaviorSimpleSkeleton(*m_animal, Symbol(u"sleep"), true, sleepSeconds));
    m_animal->pushBehavior(new animal::BehaviorSimpleSkeleton(*m_animal, Symbol(u"wake"), true));
    // The point is given at construction, before any behaviour has run, so it counts even if the
    // sleep is later cut short.
    addRestPoint(*m_animal, GOAL_SLEEP);
}

Symbol InteractionSleep::name() const { return InteractionQuerySleep().name(); }

void InteractionSleep::update(float dt) {
    endPlayedSkeleton(*m_animal);
    Interaction::update(dt);
}

math::Vector3D InteractionSleep::sleepingSpot(const animal::Animal& animal) {
    const math::Vector3D at = animal.position();
    island::Island* island = island::Islands::instance().currentIsland();
    if (!island) return at;
    item::Item* bed = nullptr;
    // Squared distances are only compared, so no square root is needed. The strict < keeps the
    // first of equally near beds.
    float bedDistance = 0.0f;
    for (item::Item* candidate = island->firstItem(); candidate; candidate = island->nextItem(candidate)) {
        // Items without a definition, or not sleepable, are skipped.
        if (!candidate->definition() || !candidate->definition()->isSleepable()) continue;
        const float distance = (candidate->position() - at).lengthSquared();
        if (!bed || distance < bedDistance) {
            bed = candidate;
            bedDistance = distance;
        }
    }
    if (bed) {
        // The bed point includes the definition's sleep offset, and the spot lies 20 from it
        // towards the animal. Bed point (100,0,0) with the animal at (160,0,0) gives direction
        // (1,0,0) and spot (120,0,0).
        const math::Vector3D bedPoint = bed->position() + bed->definition()->sleepOffset();
        math::Vector3D towardsAnimal = at - bedPoint;
        towardsAnimal.normalize();
        towardsAnimal *= 20.0f;
        return bedPoint + towardsAnimal;
    }
    island::IslandDefinition* ground = island->definition();
    if (!ground) return at;
    math::Vector3D spot = at;
    // The spot moves only when the animal stands in water, to the nearest inside point of the
    // first LAND region in region order; later land regions are never tried.
    if (ground->waterDepth(spot) > 0.0f) {
        for (unsigned i = 0; i < ground->regionCount(); ++i) {
            const island::Region* region = ground->regionAt(i);
            if (!region || region->type != island::Region::LAND) continue;
            spot = region->nearestInside(spot);
            break;
        }
    }
    // The height is set for both the moved and the unmoved spot.
    spot.y = ground->height(spot);
    return spot;
}

InteractionSatisfied::InteractionSatisfied(InteractionArgsAnimal* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal) {
    // No update override: the satisfied behaviour runs under the base update alone.
    m_animal->pushBehavior(new animal::BehaviorSatisfied(*m_animal));
}

Symbol InteractionSatisfied::name() const { return InteractionQuerySatisfied().name(); }

}  // namespace interaction
