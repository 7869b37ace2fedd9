/*
 * Builds "moveToPosition". Validation requires the record's animal and node to be set and the
 * animal to be available at the level, then copies the animal, node and point into a new record.
 * The created interaction does nothing but push one BehaviorMoveToNode to that point on that node.
 */
#include "interaction/InteractionMoveToPosition.h"

#include "animal/Animal.h"
#include "animal/Behaviors.h"

namespace interaction {

namespace {

Symbol moveToPositionInteractionName() {
    static const Symbol registered(u"moveToPosition");
    return registered;
}

}  // namespace

Symbol InteractionQueryMoveToPosition::name() const { return moveToPositionInteractionName(); }

InteractionArgs* InteractionQueryMoveToPosition::validate(InteractionArgs& args, std::int32_t level) {
    auto* record = dynamic_cast<InteractionArgsMoveToPosition*>(&args);
    // The point itself is not checked; only the animal, the node and the animal's availability
    // decide.
    if (!record || !record->animal || !record->node || !record->animal->isAvailable(level)) return nullptr;
    return new InteractionArgsMoveToPosition(record->animal, record->node, record->point);
}

Interaction* InteractionQueryMoveToPosition::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionMoveToPosition, InteractionArgsMoveToPosition>(args, userInitiated);
}

InteractionMoveToPosition::InteractionMoveToPosition(InteractionArgsMoveToPosition* args, bool userInitiated)
    : Interaction(args, userInitiated) {
    // The node and the point are handed to the walk as they came from the validated record.
    args->animal->pushBehavior(new animal::BehaviorMoveToNode(*args->animal, args->node, args->point));
}

Symbol InteractionMoveToPosition::name() const { return moveToPositionInteractionName(); }

}  // namespace interaction
