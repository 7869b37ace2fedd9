/*
 * Implements the three add-item queries and their interactions. Each validate casts the caller's
 * record and its container to the expected classes, checks the animal and the item, and returns a
 * freshly built record, or null on any failure. create passes that record to createFromRecord,
 * which builds the matching interaction. Each interaction's constructor queues two behaviours on
 * the animal at once: a walk to an approach point, then the adding behaviour. The interactions
 * here add no update of their own. The blender query can also propose a target itself, drawing one
 * of the current island's accepting blenders through randomBlender.
 */
#include "interaction/AddItemInteractions.h"

#include <cstddef>
#include <vector>

#include "animal/Animal.h"
#include "animal/AnimalDefinition.h"
#include "animal/Behaviors.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "item/Item.h"
#include "item/ItemBlender.h"
#include "item/ItemCauldron.h"
#include "item/ItemRaft.h"
#include "math/Random.h"

namespace interaction {

namespace {

// The animal is available at the level and its definition has the name.
bool addingAnimalNamed(const animal::Animal* animal, std::int32_t level, const char16_t* name) {
    // A null animal, a missing definition or a different name all fail. The name is compared
    // against a Symbol built from the literal on each call.
    return animal && animal->isAvailable(level) && animal->definition() &&
           animal->definition()->name() == Symbol(name);
}

// The held item when the animal is available at the level and holds one; else null.
item::Item* heldForAdding(const animal::Animal* animal, std::int32_t level) {
    // Only the animal's first held item is considered.
    return animal && animal->isAvailable(level) ? animal->firstHeld() : nullptr;
}

// Queues the walk to the container and then the adding behaviour.
void walkToContainerAndAdd(animal::Animal& animal, island::Object* target, const math::Vector3D& offset,
                           float distance, animal::Behavior* adding) {
    // The walk is pushed before the adding behaviour, so the adding starts only after the animal
    // arrives. Pushing them the other way round would add before the approach.
    animal.pushBehavior(new animal::BehaviorMoveToObject(animal, target, offset, distance));
    animal.pushBehavior(adding);
}

}  // namespace

item::ItemBlender* randomBlender(const std::function<bool(const item::ItemBlender&)>& passes) {
    island::Island* island = island::Islands::instance().currentIsland();
    // With no current island there are no candidates.
    if (!island) return nullptr;
    std::vector<item::ItemBlender*> passing;
    // This walks every object on the island. The dynamic_cast drops non-blenders first, so
    // `passes` only ever sees blenders.
    for (island::Object* object = island->firstObject(); object; object = object->next()) {
        auto* blender = dynamic_cast<item::ItemBlender*>(object);
        if (blender && passes(*blender)) passing.push_back(blender);
    }
    if (passing.empty()) return nullptr;
    // The index is the random value modulo the count. For example, with three passing blenders a
    // value of 7 gives 7 % 3 = 1, the second one. The cast to size_t happens before the modulo.
    return passing[static_cast<std::size_t>(math::random()) % passing.size()];
}

// ---- the blender -----------------------------------------------------------------------------------

Symbol InteractionQueryAddItemToBlender::name() const {
    static const Symbol registered(u"addItemToBlender");
    return registered;
}

InteractionArgs* InteractionQueryAddItemToBlender::validate(InteractionArgs& args, std::int32_t level) {
    auto* record = dynamic_cast<InteractionArgsBlender*>(&args);
    // The record's blender is cast again, so a record naming some other kind of item fails.
    auto* blender = record ? dynamic_cast<item::ItemBlender*>(record->blender) : nullptr;
    item::Item* held = record ? heldForAdding(record->animal, level) : nullptr;
    // Validation requires only that the blender accept the held item. Unlike propose, it does not
    // also require the item's definition to be blendable.
    if (!blender || !held || !blender->acceptsIngredient(*held)) return nullptr;
    // A new record is built from the checked fields rather than returning the caller's own.
    return new InteractionArgsBlender(record->animal, blender);
}

InteractionArgs* InteractionQueryAddItemToBlender::propose(animal::Animal& animal, std::int32_t level) {
    item::Item* held = heldForAdding(&animal, level);
    // Only blendable held items lead to a proposal. The lambda captures the held pointer, so every
    // blender is tested against that same item.
    if (!held || !held->definition() || !held->definition()->isBlendable()) return nullptr;
    item::ItemBlender* chosen =
        randomBlender([held](const item::ItemBlender& blender) { return blender.acceptsIngredient(*held); });
    return chosen ? new InteractionArgsBlender(&animal, chosen) : nullptr;
}

Interaction* InteractionQueryAddItemToBlender::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionAddItemToBlender, InteractionArgsBlender>(args, userInitiated);
}

InteractionAddItemToBlender::InteractionAddItemToBlender(InteractionArgsBlender* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal) {
    // m_animal is already set by the initializer here. The approach offset is computed once, from
    // where the animal and the blender stand at construction.
    walkToContainerAndAdd(*m_animal, args->blender, animal::approachOffset(*m_animal, *args->blender, 70.0f), 20.0f,
                          new animal::BehaviorAddItemToBlender(*m_animal, args->blender));
}

Symbol InteractionAddItemToBlender::name() const {
    static const Symbol registered(u"addItemToBlender");
    return registered;
}

// ---- the cauldron ----------------------------------------------------------------------------------

Symbol InteractionQueryAddItemToCauldron::name() const {
    static const Symbol registered(u"addItemToCauldron");
    return registered;
}

InteractionArgs* InteractionQueryAddItemToCauldron::validate(InteractionArgs& args, std::int32_t level) {
    auto* record = dynamic_cast<InteractionArgsAddToCauldron*>(&args);
    auto* cauldron = record ? dynamic_cast<item::ItemCauldron*>(record->cauldron) : nullptr;
    // The name check runs before the held-item check, so an animal other than the monkey fails
    // even when it holds an acceptable ingredient.
    if (!cauldron || !addingAnimalNamed(record->animal, level, u"monkey")) return nullptr;
    item::Item* held = heldForAdding(record->animal, level);
    if (!held || !cauldron->acceptsIngredient(*held)) return nullptr;
    return new InteractionArgsAddToCauldron(record->animal, cauldron);
}

Interaction* InteractionQueryAddItemToCauldron::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionAddItemToCauldron, InteractionArgsAddToCauldron>(args, userInitiated);
}

InteractionAddItemToCauldron::InteractionAddItemToCauldron(InteractionArgsAddToCauldron* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal) {
    walkToContainerAndAdd(*m_animal, args->cauldron, animal::approachOffset(*m_animal, *args->cauldron, 70.0f),
                          20.0f, new animal::BehaviorAddItemToCauldron(*m_animal, args->cauldron));
}

Symbol InteractionAddItemToCauldron::name() const {
    static const Symbol registered(u"addItemToCauldron");
    return registered;
}

// ---- the raft --------------------------------------------------------------------------------------

Symbol InteractionQueryAddItemToRaft::name() const {
    static const Symbol registered(u"addItemToRaft");
    return registered;
}

InteractionArgs* InteractionQueryAddItemToRaft::validate(InteractionArgs& args, std::int32_t level) {
    auto* record = dynamic_cast<InteractionArgsAddItemToRaft*>(&args);
    auto* raft = record ? dynamic_cast<item::ItemRaft*>(record->raft) : nullptr;
    // Unlike the blender and the cauldron, the item comes from the record, not from what the crab
    // holds. The crab need not hold anything, but the raft must accept that item.
    if (!raft || !record->item || !addingAnimalNamed(record->animal, level, u"crab")) return nullptr;
    if (!raft->accepts(*record->item)) return nullptr;
    return new InteractionArgsAddItemToRaft(record->animal, record->item, raft);
}

Interaction* InteractionQueryAddItemToRaft::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionAddItemToRaft, InteractionArgsAddItemToRaft>(args, userInitiated);
}

InteractionAddItemToRaft::InteractionAddItemToRaft(InteractionArgsAddItemToRaft* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal) {
    math::Vector3D offset = animal::approachOffset(*m_animal, *args->item, 20.0f);
    // The height of the offset is replaced by 40, whatever z approachOffset returned.
    offset.z = 40.0f;
    // The walk targets the material itself, not the raft, and stops within 10. The adding
    // behaviour receives both the material and the raft.
    walkToContainerAndAdd(*m_animal, args->item, offset, 10.0f,
                          new animal::BehaviorAddItemToRaft(*m_animal, args->item, args->raft));
}

Symbol InteractionAddItemToRaft::name() const {
    static const Symbol registered(u"addItemToRaft");
    return registered;
}

}  // namespace interaction
