/*
 * Builds "moveToAnimal". Validation accepts an animal-animal record only when it holds two
 * different animals, both available at the request level, and returns a fresh copy of that record.
 * The constructor pushes two behaviors: a walk for the mover to a point beside the target, and a
 * wait for the target.
 */
#include "interaction/InteractionMoveToAnimal.h"

#include "animal/Animal.h"
#include "animal/Behaviors.h"

namespace interaction {

namespace {

Symbol moveToAnimalInteractionName() {
    static const Symbol registered(u"moveToAnimal");
    return registered;
}

}  // namespace

Symbol InteractionQueryMoveToAnimal::name() const { return moveToAnimalInteractionName(); }

// Both animals are checked against the same level; any failed check yields null and no record is
// allocated.
InteractionArgs* InteractionQueryMoveToAnimal::validate(InteractionArgs& args, std::int32_t level) {
    auto* record = dynamic_cast<InteractionArgsAnimalAnimal*>(&args);
    if (!record || !record->animal) return nullptr;
    animal::Animal* target = record->otherAnimal();
    if (!target || target == record->animal || !record->animal->isAvailable(level) || !target->isAvailable(level))
        return nullptr;
    return new InteractionArgsAnimalAnimal(record->animal, target);
}

Interaction* InteractionQueryMoveToAnimal::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionMoveToAnimal, InteractionArgsAnimalAnimal>(args, userInitiated);
}

InteractionMoveToAnimal::InteractionMoveToAnimal(InteractionArgsAnimalAnimal* args, bool userInitiated)
    : Interaction(args, userInitiated) {
    animal::Animal& mover = *args->animal;
    animal::Animal& target = *args->otherAnimal();
    // The near side: left of the target when the mover stands left of it.
    const float side = mover.position().x < target.position().x ? -SIDE_DISTANCE : SIDE_DISTANCE;
    // The side is chosen from x alone. With the mover at x 20 and the target at x 100, side is
    // -60, so the mover heads for the offset (-60, 0, 0) from the target and must come within 10
    // of it.
    mover.pushBehavior(new animal::BehaviorMoveToObject(mover, &target, math::Vector3D(side, 0.0f, 0.0f),
                                                        ARRIVAL_RADIUS));
    // The wait is given -1 as its length, and nothing in this file ends it.
    target.pushBehavior(new animal::BehaviorWait(target, -1.0f));
}

Symbol InteractionMoveToAnimal::name() const { return moveToAnimalInteractionName(); }

}  // namespace interaction
