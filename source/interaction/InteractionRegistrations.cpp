#include "interaction/InteractionRegistrations.h"

#include "interaction/Director.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionAwaitUser.h"
#include "interaction/InteractionCelebrate.h"
#include "interaction/InteractionIdle.h"
#include "interaction/InteractionMoveRandom.h"
#include "interaction/InteractionMoveToAnimal.h"
#include "interaction/InteractionMoveToPosition.h"

namespace interaction {

void registerInteractionQueries() {
    // One query per kind, alphabetical by kind, as the query table lists them.
    [[maybe_unused]] InteractionQueryRegistry& queryRegistry = InteractionQueryRegistry::instance();
    queryRegistry.add(new InteractionQueryAwaitUser);
    queryRegistry.add(new InteractionQueryCelebrate);
    queryRegistry.add(new InteractionQueryIdle);
    queryRegistry.add(new InteractionQueryMoveRandom);
    queryRegistry.add(new InteractionQueryMoveToAnimal);
    queryRegistry.add(new InteractionQueryMoveToPosition);
}

void registerDirectors() {
    // The default director, the task-skip director and one per quest.
}

}  // namespace interaction
