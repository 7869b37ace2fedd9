#pragma once
// "desire": an animal that wishes for an item shows it for 10 seconds,
// stepping off an attach line onto the ground first. The player can take the
// animal away only once it has shown its wish for more than 4 seconds.

#include <cstdint>

#include "interaction/Interaction.h"
#include "interaction/InteractionStandIns.h"

namespace interaction {

class InteractionDesire : public Interaction {
public:
    InteractionDesire(InteractionArgsOneAnimal* args, bool userInitiated);
    Symbol name() const override;
    bool interruptibleAtLevel2() override;

private:
    animal::Animal* m_animal;
};

// Any animal available at the level whose needs record names a wish.
class InteractionQueryDesire : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    InteractionArgs* propose(animal::Animal& animal, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
};

}  // namespace interaction
