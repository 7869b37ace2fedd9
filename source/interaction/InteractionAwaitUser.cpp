/*
 * The query accepts only an animal record whose animal is commanded and passes the availability
 * check to availableAnimal. The interaction queues a two-second Wait when it is built and ends it
 * on time in each update. In the same update that finds it finished, it clears the commanded flag
 * of every participant.
 */
#include "interaction/InteractionAwaitUser.h"

#include "animal/Animal.h"
#include "animal/Behaviors.h"

namespace interaction {

namespace {

// The query and the interaction both use this, so they report one name; the function-local static
// is built on the first call.
Symbol awaitUserInteractionName() {
    static const Symbol registered(u"awaitUser");
    return registered;
}

}  // namespace

Symbol InteractionQueryAwaitUser::name() const { return awaitUserInteractionName(); }

InteractionArgs* InteractionQueryAwaitUser::validate(InteractionArgs& args, std::int32_t level) {
    auto* record = dynamic_cast<InteractionArgsAnimal*>(&args);
    // A record of another type, a null animal and an uncommanded animal all give null, so the
    // query declines.
    if (!record || !record->animal || !record->animal->isCommanded()) return nullptr;
    return availableAnimal(*record->animal, level);
}

Interaction* InteractionQueryAwaitUser::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionAwaitUser, InteractionArgsAnimal>(args, userInitiated);
}

InteractionAwaitUser::InteractionAwaitUser(InteractionArgsAnimal* args, bool userInitiated)
    : Interaction(args, userInitiated) {
    args->animal->pushBehavior(new animal::BehaviorWait(*args->animal, InteractionQueryAwaitUser::WAIT_SECONDS));
}

Symbol InteractionAwaitUser::name() const { return awaitUserInteractionName(); }

void InteractionAwaitUser::update(float dt) {
    for (animal::Animal* animal : participants())
        endFrontBehaviorAfter(*animal, animal::WAIT, InteractionQueryAwaitUser::WAIT_SECONDS);
    Interaction::update(dt);
    // Without this, validate would go on accepting the animal, since it tests only the commanded
    // flag and availability.
    if (isFinished())
        for (animal::Animal* animal : participants()) animal->setCommanded(false);
}

}  // namespace interaction
