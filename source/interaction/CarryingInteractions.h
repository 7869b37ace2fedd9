#pragma once
// The end of carrying an item: the player has the monkey put down what it
// holds (or raft material) at a point or throw it there, and animals start
// water-balloon fights on their own, fetching balloons and throwing them at
// the other animals' heads.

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

// ---- the queries --------------------------------------------------------------------------------

// Available, holding an item that is not special.
class InteractionQueryPutDownItem final : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t) const override { return false; }
};

// Available, holding a "barrel" or a "bamboo", special or not.
class InteractionQueryPutDownRaftItem final : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t) const override { return false; }
};

// Available, holding an item whose kind is throwable.
class InteractionQueryThrowItem final : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t goal) const override { return goal == GOAL_PLAY; }
};

// Validated and proposed for the animals that may fight (isEligible).
class InteractionQueryWaterBalloonFight final : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    InteractionArgs* propose(animal::Animal& animal, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t goal) const override { return goal == GOAL_PLAY; }

    // Available, able to wind up and throw overhand, and holding no special item.
    static bool isEligible(animal::Animal& animal, std::int32_t level);
};

// ---- the interactions ---------------------------------------------------------------------------

// A walk to the point, then the held item put down there.
class InteractionPutDownItem final : public Interaction {
public:
    InteractionPutDownItem(InteractionArgsAnimalAreaPoint* args, bool userInitiated);
    Symbol name() const override;

private:
    animal::Animal* m_animal;
};

// As putting down, for raft material.
class InteractionPutDownRaftItem final : public Interaction {
public:
    InteractionPutDownRaftItem(InteractionArgsAnimalAreaPoint* args, bool userInitiated);
    Symbol name() const override;

private:
    animal::Animal* m_animal;
};

// The held item thrown overhand at the point; the player cannot take the
// animal until the throw is done.
class InteractionThrowItem final : public Interaction {
public:
    InteractionThrowItem(InteractionArgsAnimalAreaPoint* args, bool userInitiated);
    Symbol name() const override;
    bool interruptibleAtLevel2() override { return false; }
};

// Fetching the nearest balloon and throwing it at another animal's head,
// again with even odds after each throw.
class InteractionWaterBalloonFight final : public Interaction {
public:
    enum State : std::int32_t { FETCH = 0, THROW = 1, NO_STATE = 2 };

    InteractionWaterBalloonFight(InteractionArgsAnimal* args, bool userInitiated);
    Symbol name() const override;
    void onBehaviorFinished(animal::Animal& animal, std::int32_t kind) override;

    std::int32_t state() const { return m_state; }
    // A ball whose kind can pop.
    static bool isWaterBalloon(const item::Item* item);

private:
    void enterState(std::int32_t state);
    // The water balloon of the current island nearest the animal that it can
    // hold (the first in list order among equals); null when none.
    item::Item* nearestBalloon() const;

    std::int32_t m_state = NO_STATE;
    animal::Animal* m_animal;
};

}  // namespace interaction
