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

InteractionArgs* InteractionQueryIdle::validate(InteractionArgs& args, std::int32_t level) {
    return copyAvailableAnimal(args, level);
}

InteractionArgs* InteractionQueryIdle::propose(animal::Animal& animal, std::int32_t level) {
    return availableAnimal(animal, level);
}

Interaction* InteractionQueryIdle::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionIdle, InteractionArgsAnimal>(args, userInitiated);
}

InteractionIdle::InteractionIdle(InteractionArgsAnimal* args, bool userInitiated) : Interaction(args, userInitiated) {
    args->animal->pushBehavior(new animal::BehaviorWait(*args->animal, -1.0f));
}

Symbol InteractionIdle::name() const { return idleInteractionName(); }

}  // namespace interaction
