#pragma once
// Interactions of the garden and of quest items: the monkey swaps two rockets
// of the rocket launcher (the launcher asks for it), an animal sits in a cannon
// flower while the player aims and fires it, an animal waters a sprouting
// plant, and every free animal stands still while a task is skipped (the
// task-skip director asks for it).

#include <cstdint>

#include "interaction/Interaction.h"
#include "interaction/InteractionArgs.h"
#include "item/ItemHandle.h"
#include "misc/Symbol.h"

namespace animal {
class Animal;
}
namespace item {
class Item;
class ItemRocketLauncher;
}  // namespace item

namespace interaction {

// The monkey swapping the two selected rockets of a launcher.
struct InteractionArgsSwapRockets final : InteractionArgsOneAnimal {
    InteractionArgsSwapRockets(animal::Animal* a, item::ItemRocketLauncher* l)
        : InteractionArgsOneAnimal(a), launcher(l) {}
    item::ItemRocketLauncher* launcher;
};

// An animal fetching a watering can that lies on the island, then watering
// the plant with it.
struct InteractionArgsWaterPlant final : InteractionArgsOneAnimal {
    InteractionArgsWaterPlant(animal::Animal* a, item::Item* c, item::Item* p)
        : InteractionArgsOneAnimal(a), can(c), plant(p) {}
    item::Item* can;
    item::Item* plant;
};

// ---- the queries --------------------------------------------------------------------------------

// The monkey available at the level, and a launcher.
class InteractionQuerySwapRockets final : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
};

// Available at the level, and the item is a cannon flower.
class InteractionQueryUseCannonFlower final : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
};

// Available at the level, holding a "wateringCan", and the item can be
// watered (an animal-and-item record: the player's command).
class InteractionQueryWaterPlant final : public InteractionQuery {
public:
    // Garden plants mature at which no more are watered.
    static constexpr std::int32_t MATURE_PLANT_LIMIT = 11;

    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    // A random watering can and a random sprout of the current island, for an
    // available animal holding no special item, while fewer than 11 plants
    // are mature.
    InteractionArgs* propose(animal::Animal& animal, std::int32_t level) override;
    // Either record kind: the player's (the can already in hand) or the
    // proposal's (the can still on the island).
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t goal) const override { return goal == GOAL_SLEEP; }
};

// Any animal available at the level; never proposed (the task-skip director asks).
class InteractionQueryTaskSkip final : public InteractionQueryAnimalOnRequest {
public:
    Symbol name() const override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
};

// ---- the interactions ---------------------------------------------------------------------------

// What the monkey holds put down, a walk to the launcher's swap point, the
// swap and its animation; neither the player nor a reaction takes the monkey
// out of it.
class InteractionSwapRockets final : public Interaction {
public:
    InteractionSwapRockets(InteractionArgsSwapRockets* args, bool userInitiated);
    Symbol name() const override;
    // The swap animation ends when it has played.
    void update(float dt) override;
    void onBehaviorFinished(animal::Animal& animal, std::int32_t kind) override;
    bool interruptibleAtLevel2() override { return false; }
    bool interruptibleAtLevel1() override { return false; }

private:
    animal::Animal* m_animal;
    item::ItemHandle m_launcher;
};

// Into the flower (unless the animal sits in it already) and waiting there;
// while it sits in a flower, pointer moves aim the flower and a left press
// fires the animal. No event is consumed.
class InteractionUseCannonFlower final : public Interaction {
public:
    InteractionUseCannonFlower(InteractionArgsAnimalItem* args, bool userInitiated);
    Symbol name() const override;
    bool handleInput(const framework::Event& event) override;

private:
    animal::Animal* m_animal;
};

// The can fetched when it lies on the island, a walk beside the plant on the
// side of the animal area's centre, facing the plant, the watering.
class InteractionWaterPlant final : public Interaction {
public:
    InteractionWaterPlant(InteractionArgsAnimalItem* args, bool userInitiated);
    InteractionWaterPlant(InteractionArgsWaterPlant* args, bool userInitiated);
    Symbol name() const override;

private:
    void goWatering(item::Item& plant);

    animal::Animal* m_animal;
};

// Standing still until another request or the director takes the animal.
class InteractionTaskSkip final : public Interaction {
public:
    InteractionTaskSkip(InteractionArgsAnimal* args, bool userInitiated);
    Symbol name() const override;

private:
    animal::Animal* m_animal;
};

}  // namespace interaction
