/*
 * Asks, on each choose pass, for the "taskSkip" interaction for every animal of the manager's
 * island that is not in an interaction, with the animal as the only argument and no interrupt.
 */
#include "interaction/DirectorTaskSkip.h"

#include "animal/Animal.h"
#include "interaction/InteractionManager.h"
#include "interaction/InteractionArgs.h"
#include "island/Island.h"

namespace interaction {

Symbol DirectorTaskSkip::name() const {
    static const Symbol TASK_SKIP_DIRECTOR_NAME(u"taskSkip");
    return TASK_SKIP_DIRECTOR_NAME;
}

void DirectorTaskSkip::choosePass() {
    static const Symbol TASK_SKIP_QUERY(u"taskSkip");
    island::Island& island = manager().island();
    for (animal::Animal* animal = island.firstAnimal(); animal; animal = island.nextAnimal(animal)) {
        // Busy animals are skipped, so a pass never asks anything of an animal that already has an
        // interaction.
        if (animal->currentInteraction()) continue;
        InteractionArgsAnimal args(animal);
        requestInteraction(TASK_SKIP_QUERY, args, INTERRUPT_NONE);
    }
}

Director* DirectorTaskSkip::make(InteractionManager& manager) { return new DirectorTaskSkip(manager); }

}  // namespace interaction
