#pragma once
// Taking from a machine at the player's command: the animal walks to a food
// dispenser ("takeFoodFromDispenser") or a minibar ("takeMinibarDrink"), takes
// what it offers and eats or drinks it at once. When nothing is on offer on
// arrival it waits 3 to 6 seconds and takes the food or drink the moment it
// comes; when the wait runs out empty-handed, or the animal cannot hold what
// is offered, it is done. A player's request cannot take the animal while it
// eats or drinks.
//
// Both take the records the monkey's commands build (the animal and the
// machine); an animal that holds a special item is refused.

#include <cstdint>

#include "interaction/Interaction.h"
#include "interaction/InteractionArgs.h"

namespace item {
class Item;
class ItemFoodDispenser;
class ItemMinibar;
}  // namespace item

namespace interaction {

// What both machines share; the kind names the source and the behaviours.
class InteractionTakeFromMachine : public Interaction {
public:
    void update(float dt) override;
    void onBehaviorFinished(animal::Animal& animal, std::int32_t kind) override;
    // True unless the animal is consuming.
    bool interruptibleAtLevel2() override;

    animal::Animal* animal() const { return m_animal; }
    // The wait for an offer under way (below 0 when none).
    float waitSeconds() const { return m_waitSeconds; }

protected:
    InteractionTakeFromMachine(InteractionArgs* args, bool userInitiated, animal::Animal* animal,
                               item::Item* machine);

    // What the machine offers now; null when nothing.
    virtual item::Item* offer() const = 0;
    // Queues taking the offer and consuming it.
    virtual void queueTaking() = 0;
    // The behaviour kind of the consuming.
    virtual std::int32_t consumingKind() const = 0;

    animal::Animal* m_animal;
    item::Item* m_machine;

private:
    // The offer exists and the animal can hold it.
    bool offerCanBeTaken() const;
    void take();

    float m_waitSeconds = -1.0f;
};

class InteractionTakeFoodFromDispenser : public InteractionTakeFromMachine {
public:
    InteractionTakeFoodFromDispenser(InteractionArgsTakeFood* args, bool userInitiated);
    Symbol name() const override;

protected:
    item::Item* offer() const override;
    void queueTaking() override;
    std::int32_t consumingKind() const override;
};

class InteractionTakeMinibarDrink : public InteractionTakeFromMachine {
public:
    InteractionTakeMinibarDrink(InteractionArgsTakeMinibarDrink* args, bool userInitiated);
    Symbol name() const override;

protected:
    item::Item* offer() const override;
    void queueTaking() override;
    std::int32_t consumingKind() const override;
};

// The queries: a fresh record when the machine is one of the kind and the
// animal may go ahead at the level.
class InteractionQueryTakeFoodFromDispenser : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t goal) const override { return goal == GOAL_EAT; }
};

class InteractionQueryTakeMinibarDrink : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t goal) const override { return goal == GOAL_EAT; }
};

}  // namespace interaction
