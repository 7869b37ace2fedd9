#pragma once
// What the queries of an animal acting at a point of the island's area share
// (putting down, throwing, digging, planting).

#include "interaction/InteractionArgs.h"

namespace interaction {

// A copy of a point record whose animal passes the test; null for a record
// of another kind, one without an animal or one that fails.
template <class Test>
InteractionArgs* validateAnimalAtPoint(InteractionArgs& args, Test accepts) {
    auto* record = dynamic_cast<InteractionArgsAnimalAreaPoint*>(&args);
    if (!record || !record->animal || !accepts(*record->animal)) return nullptr;
    return new InteractionArgsAnimalAreaPoint(record->animal, record->area, record->point);
}

}  // namespace interaction
