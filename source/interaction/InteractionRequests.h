#pragma once
// Requests that interactions make of the current island's director while
// they run (a climb that moves on to another item, the water-balloon fight
// after a hit).

#include <cstdint>

namespace interaction {

class InteractionArgs;
class InteractionQuery;

// Asks the director of the current island's interaction manager for the
// query's interaction; false without a current island or director, or when
// the director refuses.
bool requestOnCurrentIsland(InteractionQuery& query, InteractionArgs& args, std::int32_t level);

}  // namespace interaction
