// The director's own choice of a free animal's next interaction: the
// monkey's reaction to a newly placed item, the desired item, being
// satisfied, then the needs. The candidate names come from the game's data
// (the items' "associatedInteractions", the animal's "defaultInteractions");
// names no query carries are passed over.

#include <algorithm>

#include "animal/Accessory.h"
#include "animal/Animal.h"
#include "animal/AnimalAI.h"
#include "animal/AnimalDefinition.h"
#include "animal/AnimalText.h"
#include "interaction/Director.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionManager.h"
#include "interaction/InteractionArgs.h"
#include "island/Island.h"
#include "item/AttachLine.h"
#include "item/Item.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "math/Random.h"

namespace interaction {

namespace {

// The share of choices that try the interactions serving the neediest goal
// first is 1 - this.
constexpr float CHOICE_SERVING_FIRST_ABOVE = 0.6f;

void addChoiceName(std::vector<Symbol>& names, Symbol name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

void addChoiceNames(std::vector<Symbol>& names, const item::Item* item) {
    const item::ItemDefinition* definition = item ? item->definition() : nullptr;
    if (!definition) return;
    for (Symbol name : definition->associatedInteractions()) addChoiceName(names, name);
}

bool choiceBagHolds(const Director::NameBag& bag, Symbol name) {
    for (std::size_t i = 0; i < bag.size(); ++i)
        if (bag[i].key == name) return true;
    return false;
}

// The names a query carries, each once, into the emptied bag.
void fillChoiceBag(Director::NameBag& bag, const std::vector<Symbol>& names) {
    bag.clear();
    const InteractionQueryRegistry& registry = InteractionQueryRegistry::instance();
    for (Symbol name : names)
        if (registry.find(name) && !choiceBagHolds(bag, name)) bag.addWeight(name, 1.0f);
}

}  // namespace

bool Director::tryBag(animal::Animal& animal, NameBag& bag) {
    const InteractionQueryRegistry& registry = InteractionQueryRegistry::instance();
    while (!bag.empty()) {
        const Symbol name = bag.choose();
        if (InteractionQuery* query = registry.find(name)) {
            if (InteractionArgs* proposed = query->propose(animal, INTERRUPT_NONE)) {
                if (Interaction* made = query->create(proposed, false)) {
                    m_manager.add(made);
                    return true;
                }
            }
        }
        // The name leaves the bag.
        for (std::size_t i = 0; i < bag.size(); ++i) {
            if (bag[i].key == name) {
                bag.addWeight(name, -bag[i].weight);
                break;
            }
        }
    }
    return false;
}

void Director::carriedInteractions(animal::Animal& animal, std::vector<Symbol>& names) const {
    names.clear();
    for (const animal::Accessory* accessory : animal.accessories()) addChoiceNames(names, accessory->item());
    if (item::AttachLine* line = animal.currentAttachLine()) addChoiceNames(names, line->item());
}

void Director::surroundingInteractions(animal::Animal& animal, std::vector<Symbol>& names) const {
    names.clear();
    if (island::Island* island = currentIsland())
        for (item::Item* item = island->firstItem(); item; item = island->nextItem(item)) addChoiceNames(names, item);
    if (const animal::AnimalDefinition* definition = animal.definition())
        for (Symbol name : definition->defaultInteractions()) addChoiceName(names, name);
}

bool Director::chooseNext(animal::Animal& animal) {
    static const Symbol SATISFIED(u"satisfied");
    if (chooseForNewItem(animal)) return true;
    if (chooseForDesire(animal)) return true;
    const animal::AnimalAI* ai = animal.ai();
    if (ai && ai->isLevelComplete()) {
        InteractionArgsAnimal args(&animal);
        if (requestInteraction(SATISFIED, args, INTERRUPT_NONE)) return true;
    }
    return chooseForNeeds(animal);
}

bool Director::chooseForNewItem(animal::Animal& animal) {
    static const Symbol MONKEY(u"monkey");
    if (!animal.definition() || animal.definition()->name() != MONKEY) return false;
    island::Island* island = currentIsland();
    island::Object* placed = island ? island->newlyPlaced() : nullptr;
    item::Item* item = placed ? placed->asItem() : nullptr;
    if (!item || !item->definition()) return false;
    NameBag& bag = m_bags[0];
    fillChoiceBag(bag, item->definition()->associatedInteractions());
    if (!tryBag(animal, bag)) return false;
    // The monkey has reacted; until then the item stays marked.
    island->setNewlyPlaced(nullptr);
    return true;
}

bool Director::chooseForDesire(animal::Animal& animal) {
    static const Symbol DESIRE(u"desire");
    animal::AnimalAI* ai = animal.ai();
    if (!ai) return false;
    const Symbol desired = ai->desire();
    if (animal::isBlank(desired)) return false;
    island::Island* island = currentIsland();
    const bool atHand = animal.holdsItemNamed(desired) || (island && island->firstItemNamed(desired));
    if (atHand) {
        // Not drawn to it before the wish has been shown.
        if (!ai->desireShown()) return false;
        const item::ItemDefinition* definition = item::ItemDatabase::instance().definition(desired);
        if (!definition) return false;
        NameBag& bag = m_bags[0];
        fillChoiceBag(bag, definition->associatedInteractions());
        if (!tryBag(animal, bag)) return false;
        ai->setDesire(Symbol::empty());
        return true;
    }
    if (ai->showTimer() > 0.0f) return false;
    InteractionArgsAnimal args(&animal);
    return requestInteraction(DESIRE, args, INTERRUPT_NONE);
}

bool Director::chooseForNeeds(animal::Animal& animal) {
    carriedInteractions(animal, m_carried);
    surroundingInteractions(animal, m_surroundings);
    const animal::AnimalAI* ai = animal.ai();
    const std::int32_t goal = ai ? ai->neediestGoal() : GOAL_NONE;
    const bool servingFirst = math::randomFloat(0.0f, 1.0f) > CHOICE_SERVING_FIRST_ABOVE;
    for (NameBag& bag : m_bags) bag.clear();
    const InteractionQueryRegistry& registry = InteractionQueryRegistry::instance();
    // Bags 0 and 2 take the carried names, 1 and 3 the surroundings'; the
    // first two those that serve the goal exactly when servingFirst.
    for (int list = 0; list < 2; ++list) {
        for (Symbol name : list == 0 ? m_carried : m_surroundings) {
            const InteractionQuery* query = registry.find(name);
            if (!query) continue;
            NameBag& bag = m_bags[list + (query->servesGoal(goal) == servingFirst ? 0 : 2)];
            bag.addWeight(name, 1.0f);
        }
    }
    for (NameBag& bag : m_bags)
        if (tryBag(animal, bag)) return true;
    return false;
}

}  // namespace interaction
