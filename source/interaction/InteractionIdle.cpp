/*
 * The query and the interaction both report the shared name "idle". The interaction only queues,
 * at construction, a Wait whose time of -1 sets no limit, and it has no update of its own.
 */
#include "interaction/InteractionIdle.h"

#include "animal/Animal.h"
#include "animal/Behaviors.h"

namespace interaction {

namespace {

Symbol idleInteractionName() {
    static const Symbol registered(u"idle");
    return registered;
}

}  // namespace

Symbol InteractionQueryIdle::name() const { return idleInteractionName(); }

Interaction* InteractionQueryIdle::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionIdle, InteractionArgsAnimal>(args, userInitiated);
}

InteractionIdle::InteractionIdle(InteractionArgsAnimal* args, bool userInitiated) : Interaction(args, userInitiated) {
    args->animal->pushBehavior(new animal::BehaviorWait(*args->animal, -1.0f));
}

Symbol InteractionIdle::name() const { return idleInteractionName(); }

}  // namespace interaction
