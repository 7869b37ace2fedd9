#pragma once
// Eating and drinking. An animal that already holds something edible
// (drinkable) consumes it, at once or after a pause; otherwise it fetches the
// nearest edible (drinkable) item it can hold and then consumes it, or takes
// the food from the nearest food dispenser (the drink from the nearest
// minibar) and is done, or, with no source at all, waits 3 seconds. Consuming
// credits the animal's "eat" need with a point. A player's request cannot take
// the animal while it consumes.
//
// "eat": any animal but "horatio"; "drink": any animal; neither while the
// animal holds a special item. Both take the one animal's record.

#include <cstdint>

#include "interaction/Interaction.h"
#include "interaction/InteractionArgs.h"
#include "interaction/InteractionQueryOneAnimal.h"

namespace item {
class Item;
class ItemDefinition;
}

namespace interaction {

// What eating and drinking share; the kind says what it consumes and where it
// gets it.
class InteractionConsume : public Interaction {
public:
    enum State : std::int32_t { FETCH = 0, PAUSE = 1, CONSUME = 2, NO_STATE = 3 };

    void update(float dt) override;
    void onBehaviorFinished(animal::Animal& animal, std::int32_t kind) override;
    bool interruptibleAtLevel2() override { return m_state != CONSUME; }

    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    animal::Animal* animal() const { return m_animal; }
    // How long the wait of the state lasts (the pause, or the wait for want of
    // a source); below 0 when the state queued none.
    float waitSeconds() const { return m_waitSeconds; }

protected:
    InteractionConsume(InteractionArgsAnimal* args, bool userInitiated);
    // The first state: consuming (or pausing first) what the animal holds,
    // else fetching. Called by the kind's constructor.
    void start();
    void setState(std::int32_t state);

    // Whether the kind consumes items of the definition.
    virtual bool consumes(const item::ItemDefinition& kind) const = 0;
    // Queues a wait of the seconds, which the update ends on time.
    void queueWait(float seconds);
    // Queues taking the item from the nearest machine that offers one the
    // animal can hold; false when there is none.
    virtual bool fetchFromMachine() = 0;
    virtual float pauseSeconds() const = 0;
    // Queues the consuming and credits the point.
    virtual void consume() = 0;

    // The nearest of the machines whose offer (by `offer`) the animal can
    // hold, in list order (the first of equally near ones); the offer through
    // `offered`. Null when there is none.
    template <class Machine, class Offer>
    Machine* nearestMachine(Offer offer, item::Item*& offered) const;

    animal::Animal* m_animal;

private:
    // The nearest item on the island that the kind consumes and the animal
    // can hold; null when none.
    item::Item* nearestSource() const;

    std::int32_t m_state = NO_STATE;
    float m_stateTime = 0.0f;
    float m_waitSeconds = -1.0f;
};

class InteractionEat : public InteractionConsume {
public:
    InteractionEat(InteractionArgsAnimal* args, bool userInitiated);
    Symbol name() const override;

protected:
    bool consumes(const item::ItemDefinition& kind) const override;
    bool fetchFromMachine() override;
    // Between 0 and 1 second.
    float pauseSeconds() const override;
    void consume() override;
};

class InteractionDrink : public InteractionConsume {
public:
    InteractionDrink(InteractionArgsAnimal* args, bool userInitiated);
    Symbol name() const override;

protected:
    bool consumes(const item::ItemDefinition& kind) const override;
    bool fetchFromMachine() override;
    // 3 seconds.
    float pauseSeconds() const override { return 3.0f; }
    void consume() override;
};

// The queries: the animal's record when it may go ahead at the level.
class InteractionQueryEat : public InteractionQueryOneAnimal {
public:
    Symbol name() const override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;

protected:
    // Available, holding no special item, not "horatio".
    bool allows(animal::Animal& animal, std::int32_t level) const override;
};

class InteractionQueryDrink : public InteractionQueryOneAnimal {
public:
    Symbol name() const override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t goal) const override { return goal == GOAL_EAT; }

protected:
    // Available, holding no special item.
    bool allows(animal::Animal& animal, std::int32_t level) const override;
};

}  // namespace interaction
