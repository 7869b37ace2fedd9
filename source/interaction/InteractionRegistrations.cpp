#include "interaction/InteractionRegistrations.h"

#include "interaction/Director.h"
#include "interaction/DirectorDefault.h"
#include "interaction/DirectorTaskSkip.h"
#include "interaction/Interaction.h"

namespace interaction {

void registerInteractionQueries() {
    // One query per kind, alphabetical by kind, as the query table lists them.
    [[maybe_unused]] InteractionQueryRegistry& queryRegistry = InteractionQueryRegistry::instance();
}

void registerDirectors() {
    // The default director, the task-skip director and one per quest.
    registerDirector(Symbol(u"default"), &DirectorDefault::make);
    registerDirector(Symbol(u"taskSkip"), &DirectorTaskSkip::make);
}

}  // namespace interaction
