#pragma once
// The crab's own activities: hiding in the sand for a while and sneaking up
// behind another animal to pinch it. Every animal near the crab's claw then
// reacts as pinched. The director proposes hiding and pinching for the crab
// alone; only a pinch asks for the pinched reaction.

#include <cstdint>

#include "interaction/Interaction.h"
#include "interaction/InteractionArgs.h"
#include "misc/Symbol.h"

namespace animal {
class Animal;
}

namespace interaction {

// The crab and the animal it sneaks up on. Only the crab takes part.
struct InteractionArgsCrabPinch final : InteractionArgsOneAnimal {
    InteractionArgsCrabPinch(animal::Animal* crab, animal::Animal* t) : InteractionArgsOneAnimal(crab), target(t) {}
    animal::Animal* target;
};

// The crab ("crab" by its definition) available at the level.
class InteractionQueryCrabHide final : public InteractionQueryAnimal {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    InteractionArgs* propose(animal::Animal& animal, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t goal) const override { return goal == GOAL_SLEEP; }
};

// The crab available at the level, with a target.
class InteractionQueryCrabPinch final : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    // The first other animal of the current island, in its list order, that
    // stands in water no deeper than 1.
    InteractionArgs* propose(animal::Animal& animal, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t goal) const override { return goal == GOAL_PLAY; }
};

// Any animal available at the level; never proposed (only a pinch asks).
class InteractionQueryPinched final : public InteractionQueryAnimalOnRequest {
public:
    Symbol name() const override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
};

// The crab puts down what it holds, digs itself in for 5 to 10 seconds
// (counted from when it starts digging down, the put-down included) and comes
// out again.
class InteractionCrabHide final : public Interaction {
public:
    enum State : std::int32_t { HIDDEN = 0, EMERGING = 1, NO_STATE = 2 };

    InteractionCrabHide(InteractionArgsAnimal* args, bool userInitiated);
    Symbol name() const override;
    void update(float dt) override;

    std::int32_t state() const { return m_state; }
    float hideSeconds() const { return m_hideSeconds; }

private:
    void enterState(std::int32_t state);

    animal::Animal* m_crab;
    std::int32_t m_state = NO_STATE;
    float m_secondsInState = 0.0f;
    float m_hideSeconds = 0.0f;
};

// The crab puts down what it holds, walks up behind its target, turns to it
// and pinches: every animal within 40 of its left claw is asked to react as
// pinched, the crab earning a point to play for each.
class InteractionCrabPinch final : public Interaction {
public:
    enum State : std::int32_t { APPROACHING = 0, PINCHING = 1, RELEASING = 2, NO_STATE = 3 };

    InteractionCrabPinch(InteractionArgsCrabPinch* args, bool userInitiated);
    Symbol name() const override;
    // The pinch actions end with their animations.
    void update(float dt) override;
    void onBehaviorFinished(animal::Animal& animal, std::int32_t kind) override;

    std::int32_t state() const { return m_state; }

private:
    void enterState(std::int32_t state);
    void pinch();

    animal::Animal* m_crab;
    // The target is found again by its name when the pinch starts: it may
    // have left the island during the walk.
    Symbol m_targetName;
    std::int32_t m_state = NO_STATE;
};

// The animal drops what it holds and plays being hit (three times in four the
// mischievous way).
class InteractionPinched final : public Interaction {
public:
    InteractionPinched(InteractionArgsAnimal* args, bool userInitiated);
    Symbol name() const override;
    // The action ends with its animation.
    void update(float dt) override;

private:
    animal::Animal* m_animal;
};

}  // namespace interaction
