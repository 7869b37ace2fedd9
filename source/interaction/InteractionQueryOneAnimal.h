#pragma once
// interaction::InteractionQueryOneAnimal: a query whose record is one animal
// alone (InteractionArgsAnimal) and whose test looks at that animal;
// validating and proposing apply the same test.

#include <cstdint>

#include "interaction/Interaction.h"
#include "interaction/InteractionArgs.h"

namespace interaction {

class InteractionQueryOneAnimal : public InteractionQuery {
public:
    // A fresh record of the arguments' animal when the test passes; null
    // otherwise, also for a record of another kind or without an animal.
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    // A record of the animal when the test passes; null otherwise.
    InteractionArgs* propose(animal::Animal& animal, std::int32_t level) override;

protected:
    // The test: whether the animal may start the interaction at the level.
    virtual bool allows(animal::Animal& animal, std::int32_t level) const = 0;
};

}  // namespace interaction
