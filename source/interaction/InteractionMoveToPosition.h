#pragma once
// "moveToPosition": an animal walks to a position on a node of the path
// graph (the player's click on the ground, a quest's scene); it ends on
// arrival, or when the way fails.

#include "interaction/InteractionArgs.h"

namespace interaction {

class InteractionQueryMoveToPosition : public InteractionQuery {
public:
    Symbol name() const override;
    // An InteractionArgsMoveToPosition with a node whose animal is available
    // at the level.
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
};

class InteractionMoveToPosition : public Interaction {
public:
    InteractionMoveToPosition(InteractionArgsMoveToPosition* args, bool userInitiated);
    Symbol name() const override;
};

}  // namespace interaction
