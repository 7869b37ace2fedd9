#pragma once
// "awaitUser": an animal the player has just commanded waits two seconds for
// the next command before the director may choose for it again; when it
// ends, the animal is no longer commanded.

#include "interaction/InteractionArgs.h"

namespace interaction {

class InteractionQueryAwaitUser : public InteractionQuery {
public:
    // How long the animal waits, in seconds.
    static constexpr float WAIT_SECONDS = 2.0f;

    Symbol name() const override;
    // An InteractionArgsAnimal whose animal is commanded and available at the level.
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
};

class InteractionAwaitUser : public Interaction {
public:
    InteractionAwaitUser(InteractionArgsAnimal* args, bool userInitiated);
    Symbol name() const override;
    // The wait ends after its time; once finished, the animal's commanded
    // flag is cleared.
    void update(float dt) override;
};

}  // namespace interaction
