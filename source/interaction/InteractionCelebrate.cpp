/*
 * A celebration draws its duration once and credits a play point to the animal's needs record, if
 * it has one. It then queues the Celebrate behavior for that time. Before the base update, each
 * update ends the front Celebrate behavior of every participant once it has run that long.
 */
#include "interaction/InteractionCelebrate.h"

#include "animal/Animal.h"
#include "animal/AnimalAI.h"
#include "animal/Behaviors.h"
#include "math/Random.h"

namespace interaction {

namespace {

Symbol celebrateInteractionName() {
    static const Symbol registered(u"celebrate");
    return registered;
}

}  // namespace

Symbol InteractionQueryCelebrate::name() const { return celebrateInteractionName(); }

Interaction* InteractionQueryCelebrate::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionCelebrate, InteractionArgsAnimal>(args, userInitiated);
}

bool InteractionQueryCelebrate::servesGoal(std::int32_t goal) const { return goal == GOAL_PLAY; }

InteractionCelebrate::InteractionCelebrate(InteractionArgsAnimal* args, bool userInitiated)
    : Interaction(args, userInitiated), m_duration(math::randomFloat(3.0f, 5.0f)) {
    animal::Animal& celebrant = *args->animal;
    if (animal::AnimalAI* needs = celebrant.ai()) needs->addPoint(animal::GOAL_PLAY);
    celebrant.pushBehavior(new animal::BehaviorCelebrate(celebrant, m_duration));
}

Symbol InteractionCelebrate::name() const { return celebrateInteractionName(); }

void InteractionCelebrate::update(float dt) {
    for (animal::Animal* animal : participants()) endFrontBehaviorAfter(*animal, animal::CELEBRATE, m_duration);
    Interaction::update(dt);
}

}  // namespace interaction
