#pragma once
// "idle": an animal stands about (its Wait, with no time limit) until a
// request at any level takes it; the director's last pass gives it to every
// animal that is still free.

#include "interaction/InteractionArgs.h"

namespace interaction {

class InteractionQueryIdle : public InteractionQueryAnimal {
public:
    Symbol name() const override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
};

class InteractionIdle : public Interaction {
public:
    InteractionIdle(InteractionArgsAnimal* args, bool userInitiated);
    Symbol name() const override;
};

}  // namespace interaction
