#pragma once
// Climbing: an animal goes onto one of an item's attach lines. The player's
// click sends the monkey to the point of the item's lines nearest to where it
// clicked; the director lets an animal climb a random reachable item, rest
// there half a second to two seconds and then, half of the time, move on to
// another one.

#include <cstdint>

#include "interaction/Interaction.h"
#include "interaction/InteractionArgs.h"

namespace animal {
class Animal;
}
namespace item {
class Item;
}

namespace interaction {

class InteractionQueryClimbItem final : public InteractionQuery {
public:
    Symbol name() const override;
    // The animal is available at the level and can reach the first point of
    // one of the item's lines.
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    // A climbable item chosen at random (keep climbing, no target).
    InteractionArgs* propose(animal::Animal& animal, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t goal) const override { return goal == GOAL_PLAY; }

    // Whether the animal can reach, from where it is, the first point of one
    // of the item's lines.
    static bool isReachable(animal::Animal& animal, const item::Item& item);
    // The first reachable item with attach lines of the current island's
    // objects in shuffled order; null when none.
    static item::Item* findClimbable(animal::Animal& animal);
};

class InteractionClimbItem final : public Interaction {
public:
    enum ClimbState : std::int32_t { CLIMBING = 0, RESTING = 1 };

    // Queues the walk onto the first reachable line point of the candidates
    // (by distance from the target, or shuffled); with none it is finished.
    InteractionClimbItem(InteractionArgsClimbItem* args, bool userInitiated);
    Symbol name() const override;
    // The rest ends once its time is up.
    void update(float dt) override;
    // Arrived: a point to play, then a rest when it keeps climbing. Rested:
    // half of the time another climb is requested at the reaction level.
    void onBehaviorFinished(animal::Animal& animal, std::int32_t kind) override;

    std::int32_t state() const { return m_state; }

private:
    void setState(std::int32_t state);

    animal::Animal* m_animal;
    std::int32_t m_state = -1;
    bool m_keepClimbing;
    float m_restSeconds = 0.0f;
};

}  // namespace interaction
