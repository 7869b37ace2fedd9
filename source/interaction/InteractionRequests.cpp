/*
 * Forwards a request to the director of the current island's interaction manager, and returns
 * false rather than asking when there is no island or no director.
 */
#include "interaction/InteractionRequests.h"

#include "interaction/Director.h"
#include "interaction/InteractionManager.h"
#include "island/Island.h"
#include "island/Islands.h"

namespace interaction {

bool requestOnCurrentIsland(InteractionQuery& query, InteractionArgs& args, std::int32_t level) {
    island::Island* island = island::Islands::instance().currentIsland();
    if (!island) return false;
    Director* director = island->interactionManager().director();
    // Short-circuit evaluation means requestInteraction is never called on a null director.
    return director && director->requestInteraction(query, args, level);
}

}  // namespace interaction
