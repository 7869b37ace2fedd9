#pragma once
// "horatioEat": Horatio swims to a feeding spot in deep water and eats a fish
// there, which credits his "eat" need. Only on the islands where he lives
// ("outsetIsland", "shipwreckShoal", "glowwormCave"). The spot is a random
// point of the island's region "waterItems" when it has one, else the first
// empty cell of the walking area, from a random start, that lies inside the
// animal area over water deeper than 40; else where Horatio is.

#include <cstdint>

#include "interaction/Interaction.h"
#include "interaction/InteractionArgs.h"
#include "interaction/InteractionQueryOneAnimal.h"
#include "math/Vector3D.h"

namespace island {
class Island;
}

namespace interaction {

class InteractionHoratioEat : public Interaction {
public:
    enum State : std::int32_t { GO_TO_FEEDING_POINT = 0, EAT = 1, NO_STATE = 2 };

    InteractionHoratioEat(InteractionArgsAnimal* args, bool userInitiated);
    Symbol name() const override;
    // The meal ends with its animation (the played action never ends by itself).
    void update(float dt) override;
    void onBehaviorFinished(animal::Animal& animal, std::int32_t kind) override;

    std::int32_t state() const { return m_state; }

    // The spot on the island for the animal, as above.
    static math::Vector3D feedingPoint(island::Island& island, const animal::Animal& animal);

private:
    void setState(std::int32_t state);

    animal::Animal* m_animal;
    std::int32_t m_state = NO_STATE;
};

class InteractionQueryHoratioEat : public InteractionQueryOneAnimal {
public:
    Symbol name() const override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t goal) const override { return goal == GOAL_EAT; }

protected:
    // Horatio, available, on one of his islands.
    bool allows(animal::Animal& animal, std::int32_t level) const override;
};

}  // namespace interaction
