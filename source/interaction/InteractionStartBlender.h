#pragma once
// Switching a blender on ("startBlender"): the animal puts back what it
// holds, walks up to a blender whose ingredients are in place, plays its
// switch animation and starts the blender, if the blender can still start
// then. The blender is held weakly: a blender gone meanwhile is left alone.

#include <cstdint>

#include "interaction/Interaction.h"
#include "interaction/InteractionArgs.h"
#include "item/ItemHandle.h"

namespace animal {
class Animal;
}

namespace interaction {

// Available, the blender can start blending, and the animal holds nothing
// the blender would take as an ingredient (that goes in first).
class InteractionQueryStartBlender final : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    // One of the current island's blenders that can start, each with equal
    // chance; null when none can.
    InteractionArgs* propose(animal::Animal& animal, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t goal) const override { return goal == GOAL_EAT; }
};

class InteractionStartBlender final : public Interaction {
public:
    enum State : std::int32_t { APPROACH = 0, SWITCH_ON = 1, NO_STATE = 2 };

    InteractionStartBlender(InteractionArgsBlender* args, bool userInitiated);
    Symbol name() const override;
    void update(float dt) override;
    void onBehaviorFinished(animal::Animal& animal, std::int32_t kind) override;

    std::int32_t state() const { return m_state; }
    animal::Animal* animal() const { return m_animal; }

private:
    void enterState(std::int32_t state);

    animal::Animal* m_animal;
    item::ItemHandle m_blender;
    std::int32_t m_state = NO_STATE;
};

}  // namespace interaction
