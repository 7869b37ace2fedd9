#pragma once
// Riding the sea turtle: the monkey puts down what it holds, walks to the
// turtle and rides it away. Once begun, only a quest director's request can
// take the monkey off it.

#include <cstdint>

#include "interaction/Interaction.h"
#include "interaction/InteractionArgs.h"

namespace interaction {

// The monkey alone, available at the level. Never proposed.
class InteractionQueryRideTurtle final : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t goal) const override { return goal == GOAL_PLAY; }
};

class InteractionRideTurtle final : public Interaction {
public:
    InteractionRideTurtle(InteractionArgsRideTurtle* args, bool userInitiated);
    Symbol name() const override;
    bool interruptibleAtLevel2() override { return false; }
    bool interruptibleAtLevel1() override { return false; }
};

}  // namespace interaction
