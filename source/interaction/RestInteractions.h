#pragma once
// The rest interactions: an animal sits, stands, yawns, sleeps or shows that
// it is satisfied. Each takes one animal, may be proposed by the director for
// any animal that is available, and ends when its animal's queue runs empty.
// Sit, yawn and sleep serve the need to sleep, satisfied the need to play,
// stand none.

#include <cstdint>

#include "interaction/Interaction.h"
#include "interaction/InteractionStandIns.h"
#include "math/Vector3D.h"

namespace animal {
class Animal;
}

namespace interaction {

// The queries of one animal that accept it whenever it is available at the
// request level, for itself or proposed.
class InteractionQueryRestBase : public InteractionQuery {
public:
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    InteractionArgs* propose(animal::Animal& animal, std::int32_t level) override;
};

class InteractionQuerySit final : public InteractionQueryRestBase {
public:
    Symbol name() const override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t goal) const override { return goal == GOAL_SLEEP; }
};

class InteractionQueryStand final : public InteractionQueryRestBase {
public:
    Symbol name() const override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
};

class InteractionQueryYawn final : public InteractionQueryRestBase {
public:
    Symbol name() const override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t goal) const override { return goal == GOAL_SLEEP; }
};

class InteractionQuerySleep final : public InteractionQueryRestBase {
public:
    Symbol name() const override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t goal) const override { return goal == GOAL_SLEEP; }
};

class InteractionQuerySatisfied final : public InteractionQueryRestBase {
public:
    Symbol name() const override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t goal) const override { return goal == GOAL_PLAY; }
};

// The animal waits 1 to 5 seconds; the wait done gives a point to sleep.
class InteractionSit final : public Interaction {
public:
    InteractionSit(InteractionArgsOneAnimal* args, bool userInitiated);
    Symbol name() const override;
    void onBehaviorFinished(animal::Animal& animal, std::int32_t kind) override;

private:
    animal::Animal* m_animal;
};

// The animal waits 1 to 5 seconds.
class InteractionStand final : public Interaction {
public:
    InteractionStand(InteractionArgsOneAnimal* args, bool userInitiated);
    Symbol name() const override;

private:
    animal::Animal* m_animal;
};

// The animal puts down what it holds and yawns once.
class InteractionYawn final : public Interaction {
public:
    InteractionYawn(InteractionArgsOneAnimal* args, bool userInitiated);
    Symbol name() const override;

private:
    animal::Animal* m_animal;
};

// The animal puts down what it holds, walks to its sleeping spot, (sits down
// to sleep when it can,) sleeps 10 to 30 seconds and wakes. The point to sleep
// is given at once.
class InteractionSleep final : public Interaction {
public:
    InteractionSleep(InteractionArgsOneAnimal* args, bool userInitiated);
    Symbol name() const override;

    // 20 from the bed point of the nearest sleepable item of the current
    // island (the first of equally near ones), on the animal's side. Without
    // one, where the animal is, or in the water the nearest point of the first
    // land region, at the ground's height there.
    static math::Vector3D sleepingSpot(const animal::Animal& animal);

private:
    animal::Animal* m_animal;
};

// The animal plays its satisfied behaviour.
class InteractionSatisfied final : public Interaction {
public:
    InteractionSatisfied(InteractionArgsOneAnimal* args, bool userInitiated);
    Symbol name() const override;

private:
    animal::Animal* m_animal;
};

}  // namespace interaction
