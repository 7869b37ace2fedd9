/*
 * Drives the crab's hide and pinch activities and the pinched reaction they lead to. The hide and
 * pinch queries accept an animal only when its definition is named crab, and the pinch query picks
 * a target in shallow water; the pinched query has only create. Each interaction queues behaviors
 * in its constructor and moves through a small state enum via enterState, which ignores repeats.
 * Each update ends played skeleton animations through endPlayedSkeleton before the base update. A
 * pinch hands off to the pinched reaction through the director, with one request per animal near
 * the claw.
 */
#include "interaction/CrabInteractions.h"

#include "animal/Animal.h"
#include "animal/AnimalAI.h"
#include "animal/AnimalDefinition.h"
#include "animal/Behaviors.h"
#include "interaction/Director.h"
#include "interaction/SkeletonEnding.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "math/Random.h"

namespace interaction {

namespace {

bool isTheCrab(const animal::Animal& animal) {
    static const Symbol CRAB(u"crab");
    // Animals without a definition are never taken for the crab.
    return animal.definition() && animal.definition()->name() == CRAB;
}

// The deepest water a pinch target may stand in, and the claw's reach.
constexpr float CRAB_TARGET_MAX_WATER_DEPTH = 1.0f;
// Serves both as the sideways offset behind the target and as the pinch radius, which is compared
// squared: 40 gives 1600, so an animal exactly 40 away is still pinched.
constexpr float CRAB_CLAW_REACH = 40.0f;

}  // namespace

// ---- the queries --------------------------------------------------------------------------------

Symbol InteractionQueryCrabHide::name() const {
    static const Symbol registered(u"crabHide");
    return registered;
}
InteractionArgs* InteractionQueryCrabHide::validate(InteractionArgs& args, std::int32_t level) {
    auto* record = dynamic_cast<InteractionArgsAnimal*>(&args);
    if (!record || !record->animal || !isTheCrab(*record->animal)) return nullptr;
    // availableAnimal does the level check and builds the result.
    return availableAnimal(*record->animal, level);
}
InteractionArgs* InteractionQueryCrabHide::propose(animal::Animal& animal, std::int32_t level) {
    return isTheCrab(animal) ? availableAnimal(animal, level) : nullptr;
}
Interaction* InteractionQueryCrabHide::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionCrabHide, InteractionArgsAnimal>(args, userInitiated);
}

Symbol InteractionQueryCrabPinch::name() const {
    static const Symbol registered(u"crabPinch");
    return registered;
}
InteractionArgs* InteractionQueryCrabPinch::validate(InteractionArgs& args, std::int32_t level) {
    auto* record = dynamic_cast<InteractionArgsCrabPinch*>(&args);
    // Without a target there is nobody to walk up to.
    if (!record || !record->animal || !record->target || !isTheCrab(*record->animal)) return nullptr;
    if (!record->animal->isAvailable(level)) return nullptr;
    // A new record from the checked crab and target replaces the caller's args.
    return new InteractionArgsCrabPinch(record->animal, record->target);
}
InteractionArgs* InteractionQueryCrabPinch::propose(animal::Animal& animal, std::int32_t level) {
    if (!isTheCrab(animal) || !animal.isAvailable(level)) return nullptr;
    island::Island* island = island::Islands::instance().currentIsland();
    if (!island || !island->definition()) return nullptr;
    for (animal::Animal* other = island->firstAnimal(); other; other = island->nextAnimal(other)) {
        // The crab never picks itself as a target.
        if (other == &animal) continue;
        if (island->definition()->waterDepth(other->position()) <= CRAB_TARGET_MAX_WATER_DEPTH)
            return new InteractionArgsCrabPinch(&animal, other);
    }
    return nullptr;
}
Interaction* InteractionQueryCrabPinch::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionCrabPinch, InteractionArgsCrabPinch>(args, userInitiated);
}

Symbol InteractionQueryPinched::name() const {
    static const Symbol registered(u"pinched");
    return registered;
}
Interaction* InteractionQueryPinched::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionPinched, InteractionArgsAnimal>(args, userInitiated);
}

// ---- hiding -------------------------------------------------------------------------------------

InteractionCrabHide::InteractionCrabHide(InteractionArgsAnimal* args, bool userInitiated)
    : Interaction(args, userInitiated), m_crab(args->animal) {
    // Queued ahead of the dig-down that enterState pushes next.
    if (m_crab->hasHeld()) m_crab->pushBehavior(new animal::BehaviorPutDownItem(*m_crab));
    // m_state starts as NO_STATE, so entering HIDDEN here is never skipped.
    enterState(HIDDEN);
}

Symbol InteractionCrabHide::name() const { return InteractionQueryCrabHide().name(); }

void InteractionCrabHide::enterState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_secondsInState = 0.0f;
    if (state == HIDDEN) {
        // The dig-down is pushed with -1 as its length, while the dig-up below uses the form
        // without a length.
        m_crab->pushBehavior(new animal::BehaviorSimpleSkeleton(*m_crab, Symbol(u"hideDigDown"), true, -1.0f));
        // The hide length is drawn when hiding starts and compared in update with
        // m_secondsInState, which was reset above.
        m_hideSeconds = math::randomFloat(5.0f, 10.0f);
    } else if (state == EMERGING) {
        // Clearing removes whatever the crab still has queued, the dig-down included, before the
        // dig-up is pushed.
        m_crab->clearBehaviors();
        m_crab->pushBehavior(new animal::BehaviorSimpleSkeleton(*m_crab, Symbol(u"hideDigUp"), true));
    }
}

void InteractionCrabHide::update(float dt) {
    endPlayedSkeleton(*m_crab);
    Interaction::update(dt);
    // No timing happens once the base update has finished the interaction.
    if (isFinished()) return;
    m_secondsInState += dt;
    // Strict comparison: with m_hideSeconds 7.3 and 0.1-second frames, the crab emerges on the
    // frame where the total first passes 7.3; enterState then ignores the repeated EMERGING on
    // later frames.
    if (m_state == HIDDEN && m_secondsInState > m_hideSeconds) enterState(EMERGING);
}

// ---- pinching -----------------------------------------------------------------------------------

InteractionCrabPinch::InteractionCrabPinch(InteractionArgsCrabPinch* args, bool userInitiated)
    : Interaction(args, userInitiated), m_crab(args->animal) {
    animal::Animal* target = args->target;
    // Without a definition the stored name stays the default Symbol.
    if (target->definition()) m_targetName = target->definition()->name();
    if (m_crab->hasHeld()) m_crab->pushBehavior(new animal::BehaviorPutDownItem(*m_crab));
    // Behind the target: on its right when it faces left, else on its left.
    const math::Vector3D behind(target->orientation() == 1 ? CRAB_CLAW_REACH : -CRAB_CLAW_REACH, 0.0f, 0.0f);
    m_crab->pushBehavior(new animal::BehaviorMoveToObject(*m_crab, target, behind, 10.0f));
    enterState(APPROACHING);
}

Symbol InteractionCrabPinch::name() const { return InteractionQueryCrabPinch().name(); }

void InteractionCrabPinch::enterState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    if (state == PINCHING) {
        island::Island* island = island::Islands::instance().currentIsland();
        // A target that has left meanwhile has no position to turn to: the
        // crab pinches where it stands.
        if (animal::Animal* target = island ? island->animalNamed(m_targetName) : nullptr)
            m_crab->faceTowards(target->position());
        m_crab->pushBehavior(new animal::BehaviorSimpleSkeleton(*m_crab, Symbol(u"pinchAnimalStart"), true));
    } else if (state == RELEASING) {
        m_crab->pushBehavior(new animal::BehaviorSimpleSkeleton(*m_crab, Symbol(u"pinchAnimalEnd"), true));
    }
}

void InteractionCrabPinch::update(float dt) {
    endPlayedSkeleton(*m_crab);
    Interaction::update(dt);
}

void InteractionCrabPinch::onBehaviorFinished(animal::Animal& animal, std::int32_t kind) {
    (void)animal;
    // Only the end of the walk starts the pinch; other behaviors finishing while approaching are
    // ignored.
    if (m_state == APPROACHING && kind == animal::MOVE_TO_OBJECT) {
        enterState(PINCHING);
    } else if (m_state == PINCHING) {
        pinch();
        enterState(RELEASING);
    }
}

void InteractionCrabPinch::pinch() {
    island::Island* island = island::Islands::instance().currentIsland();
    if (!island) return;
    // The reach is measured from the left-claw node, not from the crab's own position.
    const math::Vector3D claw = m_crab->nodePosition(Symbol(u"leftClaw"));
    InteractionQueryPinched pinched;
    for (animal::Animal* other = island->firstAnimal(); other; other = island->nextAnimal(other)) {
        if (other == m_crab) continue;
        if ((other->position() - claw).lengthSquared() > CRAB_CLAW_REACH * CRAB_CLAW_REACH) continue;
        // The play point is granted for each animal in reach before its request, whether or not
        // the director accepts that request.
        if (animal::AnimalAI* ai = m_crab->ai()) ai->addPoint(GOAL_PLAY);
        // The target gets no special treatment: whoever is within reach of the claw, target or
        // not, is asked to react, and a target that has moved out of reach is not.
        InteractionArgsAnimal args(other);
        // Requests go to the director at INTERRUPT_REACTION; without a director the point is still
        // granted.
        if (Director* director = Interaction::director()) director->requestInteraction(pinched, args, INTERRUPT_REACTION);
    }
}

// ---- pinched ------------------------------------------------------------------------------------

InteractionPinched::InteractionPinched(InteractionArgsAnimal* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal) {
    // The held item is dropped at once rather than through a put-down behavior, before the hit
    // animation is queued.
    if (m_animal->hasHeld()) m_animal->dropHeld();
    // Draws below 0.75 pick the mischievous hit, so 0.6 gives it and 0.8 gives the plain one.
    const Symbol action = math::randomFloat(0.0f, 1.0f) < 0.75f ? Symbol(u"hitByItemMischevious") : Symbol(u"hitByItem");
    m_animal->pushBehavior(new animal::BehaviorSimpleSkeleton(*m_animal, action, true));
}

Symbol InteractionPinched::name() const { return InteractionQueryPinched().name(); }

void InteractionPinched::update(float dt) {
    endPlayedSkeleton(*m_animal);
    Interaction::update(dt);
}

}  // namespace interaction
