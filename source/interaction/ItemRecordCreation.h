#pragma once
// Making the interaction of a record that names an item: nothing is made (the
// record is deleted) unless the record has its animal and its item is an
// item of the island.

#include "interaction/Interaction.h"
#include "interaction/InteractionArgs.h"
#include "island/Object.h"

namespace interaction {

template <class Made, class Record>
Interaction* createFromItemRecord(InteractionArgs* args, bool userInitiated) {
    auto* record = dynamic_cast<Record*>(args);
    if (record && (!record->animal || !record->item || !record->item->asItem())) {
        delete args;
        return nullptr;
    }
    return createFromRecord<Made, Record>(args, userInitiated);
}

}  // namespace interaction
