/*
 * The shared base runs a state machine over FETCH, PAUSE and CONSUME. setState queues the
 * behaviors of a state when the state is entered. onBehaviorFinished moves from a finished pick-up
 * to consuming or a pause, and from a pause to consuming. update ends a queued wait on time. The
 * eat and drink kinds supply what is consumed, which machine offers it, the pause length and the
 * consuming behavior. Their own constructors call start, because start reaches those virtual
 * functions.
 */
#include "interaction/InteractionEat.h"

#include <limits>

#include "animal/Animal.h"
#include "animal/AnimalAI.h"
#include "animal/AnimalDefinition.h"
#include "animal/Behaviors.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "item/Item.h"
#include "item/ItemDefinition.h"
#include "item/ItemFoodDispenser.h"
#include "item/ItemMinibar.h"
#include "math/Random.h"

namespace interaction {

namespace {

// Both queries share this; eat adds its own exclusion.
bool consumerAllowed(animal::Animal& animal, std::int32_t level) {
    return animal.isAvailable(level) && !animal.holdsSpecialItem();
}

// An animal without a definition can hold nothing.
bool animalCanHold(const animal::Animal& animal, const item::Item& item) {
    return animal.definition() && animal.definition()->canHold(item);
}

void creditEating(animal::Animal& animal) {
    if (animal::AnimalAI* ai = animal.ai()) ai->addPoint(GOAL_EAT);
}

}  // namespace

// ---- eating and drinking ---------------------------------------------------------------------------------

InteractionConsume::InteractionConsume(InteractionArgsAnimal* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal) {}

// A held item without a definition counts as not consumable and sends the animal to fetch.
// Otherwise, a coin flip gives even odds to consuming at once or pausing first.
void InteractionConsume::start() {
    const item::Item* held = m_animal->firstHeld();
    if (held && held->definition() && consumes(*held->definition()))
        setState(math::randomFloat(0.0f, 1.0f) < 0.5f ? CONSUME : PAUSE);
    else
        setState(FETCH);
}

void InteractionConsume::update(float dt) {
    m_stateTime += dt;
    // The animal's wait runs until something ends it.
    if (m_waitSeconds >= 0.0f) endFrontBehaviorAfter(*m_animal, animal::WAIT, m_waitSeconds);
    Interaction::update(dt);
}

void InteractionConsume::queueWait(float seconds) {
    m_waitSeconds = seconds;
    m_animal->pushBehavior(new animal::BehaviorWait(*m_animal, seconds));
}

void InteractionConsume::setState(std::int32_t state) {
    // Entering the current state again does nothing, so nothing is queued twice and the state time
    // is kept.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    // Cleared on every change and set again only by queueWait, so update never ends a Wait on an
    // earlier state's time.
    m_waitSeconds = -1.0f;
    switch (state) {
    case FETCH:
        if (item::Item* source = nearestSource()) {
            // Room for the source's kind is made before the walk to it and the pick-up are queued.
            m_animal->dropForHolding(*source->definition());
            m_animal->pushBehavior(new animal::BehaviorMoveToObject(*m_animal, source, math::Vector3D(), 20.0f));
            m_animal->pushBehavior(new animal::BehaviorPickUpItem(*m_animal, source, false));
        } else if (!fetchFromMachine()) {
            queueWait(3.0f);
        }
        break;
    case PAUSE:
        queueWait(pauseSeconds());
        break;
    case CONSUME:
        consume();
        break;
    default:
        break;
    }
}

void InteractionConsume::onBehaviorFinished(animal::Animal& animal, std::int32_t kind) {
    (void)animal;
    // Other finished behaviors, such as the walk before a pick-up, leave FETCH as it is. In PAUSE,
    // any finished behavior, the wait included, leads to CONSUME. Nothing here moves on from
    // CONSUME.
    if (m_state == FETCH && kind == animal::PICK_UP_ITEM)
        setState(math::randomFloat(0.0f, 1.0f) < 0.5f ? CONSUME : PAUSE);
    else if (m_state == PAUSE)
        setState(CONSUME);
}

item::Item* InteractionConsume::nearestSource() const {
    island::Island* island = island::Islands::instance().currentIsland();
    if (!island) return nullptr;
    item::Item* best = nullptr;
    // Starting at the largest float lets the first holdable item win. The strict less-than keeps
    // the earliest of equally near items.
    float bestDistance = std::numeric_limits<float>::max();
    for (item::Item* item = island->firstItem(); item; item = island->nextItem(item)) {
        // Items without a definition are skipped before consumes is asked, since consumes takes a
        // reference.
        if (!item->definition() || !consumes(*item->definition()) || !animalCanHold(*m_animal, *item)) continue;
        const float distance = (item->position() - m_animal->position()).length();
        if (distance < bestDistance) {
            best = item;
            bestDistance = distance;
        }
    }
    return best;
}

template <class Machine, class Offer>
Machine* InteractionConsume::nearestMachine(Offer offer, item::Item*& offered) const {
    // Reset first, so the caller sees a null offer whenever the result is null.
    offered = nullptr;
    island::Island* island = island::Islands::instance().currentIsland();
    if (!island) return nullptr;
    Machine* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (item::Item* item = island->firstItem(); item; item = island->nextItem(item)) {
        auto* machine = dynamic_cast<Machine*>(item);
        // offer is a pointer to a member function of Machine that returns its offered item. Items
        // that are not such a machine, and machines offering nothing, are skipped.
        item::Item* its = machine ? (machine->*offer)() : nullptr;
        if (!its || !animalCanHold(*m_animal, *its)) continue;
        const float distance = (machine->position() - m_animal->position()).length();
        if (distance < bestDistance) {
            best = machine;
            bestDistance = distance;
            // The offer is recorded together with its machine, so the two always belong to the
            // same nearest machine.
            offered = its;
        }
    }
    return best;
}

InteractionEat::InteractionEat(InteractionArgsAnimal* args, bool userInitiated)
    : InteractionConsume(args, userInitiated) {
    start();
}

Symbol InteractionEat::name() const {
    static const Symbol eat(u"eat");
    return eat;
}

bool InteractionEat::consumes(const item::ItemDefinition& kind) const { return kind.isEdible(); }

bool InteractionEat::fetchFromMachine() {
    item::Item* food = nullptr;
    // Offer is deduced from &ItemFoodDispenser::food; Machine has to be named explicitly.
    item::ItemFoodDispenser* dispenser = nearestMachine<item::ItemFoodDispenser>(&item::ItemFoodDispenser::food, food);
    if (!dispenser) return false;
    m_animal->dropForHolding(*food->definition());
    m_animal->pushBehavior(new animal::BehaviorMoveToObject(*m_animal, dispenser, math::Vector3D(0, 0, 20.0f), 10.0f));
    m_animal->pushBehavior(new animal::BehaviorTakeFoodFromDispenser(*m_animal, dispenser));
    return true;
}

float InteractionEat::pauseSeconds() const { return math::randomFloat(0.0f, 1.0f); }

void InteractionEat::consume() {
    // The point is credited when the eating is queued, not when it finishes.
    creditEating(*m_animal);
    m_animal->pushBehavior(new animal::BehaviorEatItem(*m_animal));
}

InteractionDrink::InteractionDrink(InteractionArgsAnimal* args, bool userInitiated)
    : InteractionConsume(args, userInitiated) {
    start();
}

Symbol InteractionDrink::name() const {
    static const Symbol drink(u"drink");
    return drink;
}

bool InteractionDrink::consumes(const item::ItemDefinition& kind) const { return kind.isDrinkable(); }

bool InteractionDrink::fetchFromMachine() {
    item::Item* drink = nullptr;
    item::ItemMinibar* minibar = nearestMachine<item::ItemMinibar>(&item::ItemMinibar::drink, drink);
    if (!minibar) return false;
    m_animal->dropForHolding(*drink->definition());
    m_animal->pushBehavior(new animal::BehaviorMoveToObject(*m_animal, minibar, math::Vector3D(0, 0, 20.0f), 10.0f));
    m_animal->pushBehavior(new animal::BehaviorTakeMinibarDrink(*m_animal, minibar));
    return true;
}

void InteractionDrink::consume() {
    m_animal->pushBehavior(new animal::BehaviorDrinkItem(*m_animal));
    // Drinking gives the same eat credit, which matches the drink query serving GOAL_EAT.
    creditEating(*m_animal);
}

// ---- the queries -------------------------------------------------------------------------------------------

Symbol InteractionQueryEat::name() const { return Symbol(u"eat"); }

bool InteractionQueryEat::allows(animal::Animal& animal, std::int32_t level) const {
    // Horatio is left to his own eat interaction; an animal without a definition is not excluded.
    static const Symbol horatio(u"horatio");
    return consumerAllowed(animal, level) && !(animal.definition() && animal.definition()->name() == horatio);
}

Interaction* InteractionQueryEat::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionEat, InteractionArgsAnimal>(args, userInitiated);
}

Symbol InteractionQueryDrink::name() const { return Symbol(u"drink"); }

bool InteractionQueryDrink::allows(animal::Animal& animal, std::int32_t level) const {
    return consumerAllowed(animal, level);
}

Interaction* InteractionQueryDrink::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionDrink, InteractionArgsAnimal>(args, userInitiated);
}

}  // namespace interaction
