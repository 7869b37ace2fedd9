#pragma once
// "desire": an animal that wishes for an item shows it for 10 seconds,
// stepping off an attach line onto the ground first. The player can take the
// animal away only once it has shown its wish for more than 4 seconds.

#include <cstdint>

#include "interaction/Interaction.h"
#include "interaction/InteractionArgs.h"
#include "interaction/InteractionQueryOneAnimal.h"

namespace interaction {

class InteractionDesire : public Interaction {
public:
    InteractionDesire(InteractionArgsAnimal* args, bool userInitiated);
    Symbol name() const override;
    bool interruptibleAtLevel2() override;

private:
    animal::Animal* m_animal;
};

class InteractionQueryDesire : public InteractionQueryOneAnimal {
public:
    Symbol name() const override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;

protected:
    // Available, its needs record naming a wish.
    bool allows(animal::Animal& animal, std::int32_t level) const override;
};

}  // namespace interaction
