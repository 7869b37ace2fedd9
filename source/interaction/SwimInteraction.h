#pragma once
// Swimming on the coral-castle island: the animal swims to a spot, rests
// there for 1 to 5 seconds, and after each rest swims on or stops, even odds.

#include <cstdint>

#include "interaction/Interaction.h"
#include "interaction/InteractionArgs.h"
#include "math/Vector3D.h"

namespace animal {
class Animal;
}

namespace interaction {

// Any animal available at the level, on the "coralCastle" island only.
class InteractionQuerySwim final : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    InteractionArgs* propose(animal::Animal& animal, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t goal) const override { return goal == GOAL_PLAY; }
};

class InteractionSwim final : public Interaction {
public:
    enum State : std::int32_t { SWIMMING = 0, RESTING = 1, NO_STATE = 2 };

    InteractionSwim(InteractionArgsAnimal* args, bool userInitiated);
    Symbol name() const override;
    // The rest ends once its time is up.
    void update(float dt) override;
    void onBehaviorFinished(animal::Animal& animal, std::int32_t kind) override;

    std::int32_t state() const { return m_state; }

    // Where to swim next on the current island: on an underwater island any
    // point of the animal-area box; else a random point of the "waterItems"
    // region; else the centre of the first empty cell (from a random one on)
    // over water deeper than 40; else the animal's own position.
    static math::Vector3D swimSpot(const animal::Animal& animal);

private:
    void enterState(std::int32_t state);

    animal::Animal* m_animal;
    std::int32_t m_state = NO_STATE;
    float m_restSeconds = 0.0f;
};

}  // namespace interaction
