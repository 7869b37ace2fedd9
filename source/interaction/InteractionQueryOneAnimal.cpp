/*
 * validate goes through propose, so a record passes exactly when the subclass's allows accepts its
 * animal. Both paths return a newly allocated InteractionArgsAnimal.
 */
#include "interaction/InteractionQueryOneAnimal.h"

namespace interaction {

InteractionArgs* InteractionQueryOneAnimal::validate(InteractionArgs& args, std::int32_t level) {
    auto* record = dynamic_cast<InteractionArgsAnimal*>(&args);
    return record && record->animal ? propose(*record->animal, level) : nullptr;
}

InteractionArgs* InteractionQueryOneAnimal::propose(animal::Animal& animal, std::int32_t level) {
    return allows(animal, level) ? new InteractionArgsAnimal(&animal) : nullptr;
}

}  // namespace interaction
