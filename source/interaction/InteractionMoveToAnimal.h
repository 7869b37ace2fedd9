#pragma once
// "moveToAnimal": an animal walks up to another, stopping 60 to the near
// side of it, while the other holds still; it ends when the mover arrives.

#include "interaction/InteractionArgs.h"

namespace interaction {

class InteractionQueryMoveToAnimal : public InteractionQuery {
public:
    Symbol name() const override;
    // An InteractionArgsAnimalAnimal whose two animals (two, not one twice)
    // are available at the level.
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
};

class InteractionMoveToAnimal : public Interaction {
public:
    // How far to the side of the target the mover stops, and how near that
    // point it must come.
    static constexpr float SIDE_DISTANCE = 60.0f;
    static constexpr float ARRIVAL_RADIUS = 10.0f;

    InteractionMoveToAnimal(InteractionArgsAnimalAnimal* args, bool userInitiated);
    Symbol name() const override;
};

}  // namespace interaction
