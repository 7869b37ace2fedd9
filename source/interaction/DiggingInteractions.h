#pragma once
// Digging and planting: the monkey or Hannah digs with a shovel where the
// player points (or where the director's choice sends it): rock is too hard,
// land yields what the director says lies buried, anything else ends the
// dig. An animal holding a seed walks to a spot and plants it.

#include <cstdint>

#include "interaction/Interaction.h"
#include "interaction/InteractionArgs.h"
#include "math/Vector3D.h"

namespace animal {
class Animal;
}

namespace interaction {

// Available, holding a "shovel", and the animal is "monkey" or "hannah".
class InteractionQueryDig final : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    // The same test; the destination is a random point of a random land
    // region of the current island.
    InteractionArgs* propose(animal::Animal& animal, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t goal) const override { return goal == GOAL_PLAY; }
};

// Available and holding a genetic plant.
class InteractionQueryPlantSeed final : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t goal) const override { return goal == GOAL_SLEEP; }
};

class InteractionDig final : public Interaction {
public:
    enum State : std::int32_t {
        WALKING = 0,
        DIGGING = 1,
        DIG_FAILING = 2,
        FOUND_NOTHING = 3,
        UNCOVERING = 4,
        SHOWING = 5,
        NO_STATE = 6,
    };

    InteractionDig(InteractionArgsAnimalAreaPoint* args, bool userInitiated);
    Symbol name() const override;
    void update(float dt) override;
    void onBehaviorFinished(animal::Animal& animal, std::int32_t kind) override;
    bool interruptibleAtLevel2() override { return m_state == WALKING || m_state == FOUND_NOTHING; }
    bool interruptibleAtLevel1() override;
    // Leaving the screen that presents the find ends the dig.
    void screenNotification(screen::Screen* current, Symbol next) override;

    std::int32_t state() const { return m_state; }
    Symbol treasure() const { return m_treasure; }

private:
    void enterState(std::int32_t state);
    // The find made, inheriting the shovel's special flag, and put on the
    // island at the dig; nothing (with a warning) when its kind is unknown.
    void uncoverTreasure();
    void runDigScript(const char16_t* procedure, bool withItem);

    std::int32_t m_state = NO_STATE;
    float m_stateTime = 0.0f;
    bool m_scriptStarted = false;
    Symbol m_treasure;
    animal::Animal* m_animal;
    island::WorldPathNode* m_node;
    math::Vector3D m_position;
};

class InteractionPlantSeed final : public Interaction {
public:
    enum State : std::int32_t { WALKING = 0, PLANTING = 1 };

    InteractionPlantSeed(InteractionArgsAnimalAreaPoint* args, bool userInitiated);
    Symbol name() const override;
    // The planting action ends with its animation.
    void update(float dt) override;
    void onBehaviorFinished(animal::Animal& animal, std::int32_t kind) override;
    bool interruptibleAtLevel2() override { return m_state == WALKING; }

    std::int32_t state() const { return m_state; }

private:
    animal::Animal* m_animal;
    std::int32_t m_state = WALKING;
};

}  // namespace interaction
