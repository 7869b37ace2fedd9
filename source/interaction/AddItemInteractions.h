#pragma once
// Adding an item to a container: the animal walks up to a blender or a
// cauldron and throws in what it holds ("addItemToBlender",
// "addItemToCauldron"), or the crab walks to a piece of building material and
// knocks it onto the raft ("addItemToRaft"). The interaction ends when the
// animal's queue runs empty or a behaviour fails.
//
// The blender and the cauldron take the records the monkey's item command
// builds (InteractionArgsBlender, InteractionArgsAddToCauldron); the raft
// quest names the material and the raft.

#include <cstdint>
#include <functional>

#include "interaction/Interaction.h"
#include "interaction/InteractionArgs.h"

namespace animal {
class Animal;
}
namespace item {
class Item;
class ItemBlender;
}  // namespace item

namespace interaction {

// The crab, the material it knocks onto the raft, and the raft.
struct InteractionArgsAddItemToRaft : InteractionArgsOneAnimal {
    InteractionArgsAddItemToRaft(animal::Animal* a, item::Item* i, item::Item* r)
        : InteractionArgsOneAnimal(a), item(i), raft(r) {}
    item::Item* item;
    item::Item* raft;
};

// One of the current island's blenders that pass the test, each with equal
// chance (walking the island's whole object list); null when none does.
item::ItemBlender* randomBlender(const std::function<bool(const item::ItemBlender&)>& passes);

// ---- the queries --------------------------------------------------------------------------------

// Available, holding an item the blender accepts.
class InteractionQueryAddItemToBlender final : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    // When the held item is "blendable": one of the current island's
    // blenders that accept it, each with equal chance; null when none does.
    InteractionArgs* propose(animal::Animal& animal, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t goal) const override { return goal == GOAL_EAT; }
};

// Available, the monkey, holding an item the cauldron accepts.
class InteractionQueryAddItemToCauldron final : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
};

// Available, the crab, and the raft accepts the item.
class InteractionQueryAddItemToRaft final : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
};

// ---- the interactions ---------------------------------------------------------------------------

// A walk to within 20 of the point 70 off the blender on the animal's side,
// then the held item thrown in.
class InteractionAddItemToBlender final : public Interaction {
public:
    InteractionAddItemToBlender(InteractionArgsBlender* args, bool userInitiated);
    Symbol name() const override;
    animal::Animal* animal() const { return m_animal; }

private:
    animal::Animal* m_animal;
};

// The same at the cauldron.
class InteractionAddItemToCauldron final : public Interaction {
public:
    InteractionAddItemToCauldron(InteractionArgsAddToCauldron* args, bool userInitiated);
    Symbol name() const override;
    animal::Animal* animal() const { return m_animal; }

private:
    animal::Animal* m_animal;
};

// A walk to within 10 of the point 20 off the material (40 up), then the
// material knocked onto the raft.
class InteractionAddItemToRaft final : public Interaction {
public:
    InteractionAddItemToRaft(InteractionArgsAddItemToRaft* args, bool userInitiated);
    Symbol name() const override;
    animal::Animal* animal() const { return m_animal; }

private:
    animal::Animal* m_animal;
};

}  // namespace interaction
