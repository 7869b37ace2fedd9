/*
 * Registers the rideTurtle query. Its validate accepts only a record with a turtle and an animal
 * that is available at the level and whose definition is "monkey", and it returns a new copy of
 * that record; create builds the interaction from it. The interaction's constructor queues the
 * whole ride at once: putting down a held item, walking up to the turtle, then fixing on and
 * riding it.
 */
#include "interaction/RideTurtleInteraction.h"

#include "animal/Animal.h"
#include "animal/AnimalDefinition.h"
#include "animal/Behaviors.h"
#include "item/Item.h"
#include "math/Vector3D.h"

namespace interaction {

namespace {

// How close the monkey walks up to the turtle before it climbs on.
constexpr float RIDE_TURTLE_REACH = 20.0f;

}  // namespace

Symbol InteractionQueryRideTurtle::name() const {
    static const Symbol registered(u"rideTurtle");
    return registered;
}
InteractionArgs* InteractionQueryRideTurtle::validate(InteractionArgs& args, std::int32_t level) {
    auto* record = dynamic_cast<InteractionArgsRideTurtle*>(&args);
    // A wrong record type, a null animal or turtle, or an animal not available at the level
    // rejects the request with null.
    if (!record || !record->animal || !record->turtle || !record->animal->isAvailable(level)) return nullptr;
    const animal::AnimalDefinition* kind = record->animal->definition();
    // An animal without a definition is rejected like any non-monkey.
    if (!kind || kind->name() != Symbol(u"monkey")) return nullptr;
    return new InteractionArgsRideTurtle(record->animal, record->turtle);
}
Interaction* InteractionQueryRideTurtle::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionRideTurtle, InteractionArgsRideTurtle>(args, userInitiated);
}

InteractionRideTurtle::InteractionRideTurtle(InteractionArgsRideTurtle* args, bool userInitiated)
    : Interaction(args, userInitiated) {
    animal::Animal& rider = *args->animal;
    // The put-down is queued only when something is held, and ahead of the walk.
    if (rider.hasHeld()) rider.pushBehavior(new animal::BehaviorPutDownItem(rider));
    rider.pushBehavior(
        new animal::BehaviorMoveToObject(rider, args->turtle, math::Vector3D(0.0f, 0.0f, 0.0f), RIDE_TURTLE_REACH));
    rider.pushBehavior(new animal::BehaviorFixAndRideTurtle(rider, args->turtle));
}

Symbol InteractionRideTurtle::name() const { return InteractionQueryRideTurtle().name(); }

}  // namespace interaction
