#pragma once
// The rest interactions: an animal sits, stands, yawns, sleeps or shows that
// it is satisfied. Each takes one animal, may be proposed by the director for
// any animal that is available, and ends when its animal's queue runs empty.
// Sit, yawn and sleep serve the need to sleep, satisfied the need to play,
// stand none.

#include <cstdint>

#include "interaction/Interaction.h"
#include "interaction/InteractionArgs.h"
#include "math/Vector3D.h"

namespace animal {
class Animal;
}

namespace interaction {

class InteractionQuerySit final : public InteractionQueryAnimal {
public:
    Symbol name() const override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t goal) const override { return goal == GOAL_SLEEP; }
};

class InteractionQueryStand final : public InteractionQueryAnimal {
public:
    Symbol name() const override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
};

class InteractionQueryYawn final : public InteractionQueryAnimal {
public:
    Symbol name() const override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t goal) const override { return goal == GOAL_SLEEP; }
};

class InteractionQuerySleep final : public InteractionQueryAnimal {
public:
    Symbol name() const override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t goal) const override { return goal == GOAL_SLEEP; }
};

class InteractionQuerySatisfied final : public InteractionQueryAnimal {
public:
    Symbol name() const override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t goal) const override { return goal == GOAL_PLAY; }
};

// The animal waits 1 to 5 seconds; the wait done gives a point to sleep.
class InteractionSit final : public Interaction {
public:
    InteractionSit(InteractionArgsAnimal* args, bool userInitiated);
    Symbol name() const override;
    // The wait ends once its time is up.
    void update(float dt) override;
    void onBehaviorFinished(animal::Animal& animal, std::int32_t kind) override;

private:
    animal::Animal* m_animal;
    float m_waitSeconds;
};

// The animal waits 1 to 5 seconds.
class InteractionStand final : public Interaction {
public:
    InteractionStand(InteractionArgsAnimal* args, bool userInitiated);
    Symbol name() const override;
    // The wait ends once its time is up.
    void update(float dt) override;

private:
    animal::Animal* m_animal;
    float m_waitSeconds;
};

// The animal puts down what it holds and yawns once.
class InteractionYawn final : public Interaction {
public:
    InteractionYawn(InteractionArgsAnimal* args, bool userInitiated);
    Symbol name() const override;
    // The yawn ends with its animation.
    void update(float dt) override;

private:
    animal::Animal* m_animal;
};

// The animal puts down what it holds, walks to its sleeping spot, (sits down
// to sleep when it can,) sleeps 10 to 30 seconds and wakes. The point to sleep
// is given at once.
class InteractionSleep final : public Interaction {
public:
    InteractionSleep(InteractionArgsAnimal* args, bool userInitiated);
    Symbol name() const override;
    // Each action ends once its time is up.
    void update(float dt) override;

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
    InteractionSatisfied(InteractionArgsAnimal* args, bool userInitiated);
    Symbol name() const override;

private:
    animal::Animal* m_animal;
};

}  // namespace interaction
