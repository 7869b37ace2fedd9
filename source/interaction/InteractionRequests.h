#pragma once
// What the queries and interactions of several kinds share: making the
// interaction of a record of the right kind, and the requests interactions
// make of the current island's director while they run (a climb that moves on
// to another item, the water-balloon fight after a hit).

#include <cstdint>

#include "interaction/Interaction.h"
#include "island/Object.h"

namespace interaction {

// The interaction of the kind on the record, which it then owns, when the
// record is of the kind's type and its animal (and its item, for records that
// have one) is set; otherwise null, the record deleted.
template <class Kind, class Record>
Interaction* createOnRecord(InteractionArgs* args, bool userInitiated) {
    auto* record = dynamic_cast<Record*>(args);
    bool complete = record && record->animal;
    if constexpr (requires { record->item; }) complete = complete && record->item && record->item->asItem();
    if (!complete) {
        delete args;
        return nullptr;
    }
    return new Kind(record, userInitiated);
}

// Asks the director of the current island's interaction manager for the
// query's interaction; false without a current island or director, or when
// the director refuses.
bool requestOnCurrentIsland(InteractionQuery& query, InteractionArgs& args, std::int32_t level);

}  // namespace interaction
