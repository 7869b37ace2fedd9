/*
 * Shares one flow between taking food from a dispenser and a drink from a minibar. The base
 * constructor walks the animal to the machine. On arrival, an empty machine leads to a random wait
 * of 3 to 6 seconds, while a holdable offer leads to take(), which drops what is in the way and
 * queues the subclass's taking and consuming behaviors. update ends the wait after its time, or
 * cuts it short as soon as a holdable offer appears. Subclasses supply only the name, the offer,
 * the queued behaviors and the consuming kind.
 */
#include "interaction/InteractionTakeFromMachine.h"

#include "animal/Animal.h"
#include "animal/AnimalDefinition.h"
#include "animal/Behaviors.h"
#include "item/Item.h"
#include "item/ItemFoodDispenser.h"
#include "item/ItemMinibar.h"
#include "math/Random.h"

namespace interaction {

namespace {

bool mayTakeFromMachine(const animal::Animal* animal, const item::Item* machine, std::int32_t level) {
    // Null animal or machine is refused before either is used, as is an animal that already holds
    // a special item.
    return animal && machine && animal->isAvailable(level) && !animal->holdsSpecialItem();
}

}  // namespace

InteractionTakeFromMachine::InteractionTakeFromMachine(InteractionArgs* args, bool userInitiated,
                                                       animal::Animal* animal, item::Item* machine)
    : Interaction(args, userInitiated), m_animal(animal), m_machine(machine) {
    // The walk aims at the offset (0, 0, 20) from the machine and must come within 20 of it.
    m_animal->pushBehavior(new animal::BehaviorMoveToObject(*m_animal, m_machine, math::Vector3D(0, 0, 20.0f), 20.0f));
}

// The interaction can be interrupted at level 2 except while the eating or drinking behavior is at
// the front.
bool InteractionTakeFromMachine::interruptibleAtLevel2() { return !m_animal->isFrontBehavior(consumingKind()); }

bool InteractionTakeFromMachine::offerCanBeTaken() const {
    const item::Item* offered = offer();
    // False when nothing is offered, when the animal has no definition, or when that definition
    // cannot hold the offered item.
    return offered && m_animal->definition() && m_animal->definition()->canHold(*offered);
}

void InteractionTakeFromMachine::take() {
    // -1 switches off the timed end in update, so a later front WAIT is no longer cut at the old
    // length.
    m_waitSeconds = -1.0f;
    // offer() is non-null here, since every caller checks offerCanBeTaken just before calling
    // take().
    m_animal->dropForHolding(*offer()->definition());
    queueTaking();
}

void InteractionTakeFromMachine::update(float dt) {
    // The animal's wait runs until something ends it.
    if (m_waitSeconds >= 0.0f) endFrontBehaviorAfter(*m_animal, animal::WAIT, m_waitSeconds);
    Interaction::update(dt);
    // The base update may have finished the interaction; in that case the offer check is skipped.
    if (isFinished()) return;
    // Food on offer ends the wait at once.
    if (m_animal->isFrontBehavior(animal::WAIT) && offerCanBeTaken()) {
        // The running wait is cleared first, so the taking behaviors queued by take() are not
        // stuck behind it.
        m_animal->clearBehaviors();
        take();
    }
}

void InteractionTakeFromMachine::onBehaviorFinished(animal::Animal& animal, std::int32_t kind) {
    (void)animal;
    if (kind == animal::MOVE_TO_OBJECT) {
        // If something is offered that the animal cannot hold, neither branch runs and nothing is
        // pushed.
        if (!offer()) {
            m_waitSeconds = math::randomFloat(3.0f, 6.0f);
            m_animal->pushBehavior(new animal::BehaviorWait(*m_animal, m_waitSeconds));
        } else if (offerCanBeTaken()) {
            take();
        }
    } else if (kind == animal::WAIT && offerCanBeTaken()) {
        take();
    }
}

// ---- the food dispenser ------------------------------------------------------------------------------------

InteractionTakeFoodFromDispenser::InteractionTakeFoodFromDispenser(InteractionArgsTakeFood* args,
                                                                   bool userInitiated)
    : InteractionTakeFromMachine(args, userInitiated, args->animal, args->dispenser) {}

Symbol InteractionTakeFoodFromDispenser::name() const { return Symbol(u"takeFoodFromDispenser"); }

item::Item* InteractionTakeFoodFromDispenser::offer() const {
    auto* dispenser = dynamic_cast<item::ItemFoodDispenser*>(m_machine);
    return dispenser ? dispenser->food() : nullptr;
}

void InteractionTakeFoodFromDispenser::queueTaking() {
    // The taking behavior is pushed before the eating behavior.
    m_animal->pushBehavior(new animal::BehaviorTakeFoodFromDispenser(*m_animal, m_machine));
    m_animal->pushBehavior(new animal::BehaviorEatItem(*m_animal));
}

std::int32_t InteractionTakeFoodFromDispenser::consumingKind() const { return animal::EAT_ITEM; }

Symbol InteractionQueryTakeFoodFromDispenser::name() const { return Symbol(u"takeFoodFromDispenser"); }

InteractionArgs* InteractionQueryTakeFoodFromDispenser::validate(InteractionArgs& args, std::int32_t level) {
    auto* record = dynamic_cast<InteractionArgsTakeFood*>(&args);
    // The machine must really be a food dispenser. create casts its record without checking, so it
    // must only receive records produced here.
    if (!record || !dynamic_cast<item::ItemFoodDispenser*>(record->dispenser)) return nullptr;
    if (!mayTakeFromMachine(record->animal, record->dispenser, level)) return nullptr;
    return new InteractionArgsTakeFood(record->animal, record->dispenser);
}

Interaction* InteractionQueryTakeFoodFromDispenser::create(InteractionArgs* args, bool userInitiated) {
    return new InteractionTakeFoodFromDispenser(static_cast<InteractionArgsTakeFood*>(args), userInitiated);
}

// ---- the minibar -------------------------------------------------------------------------------------------

InteractionTakeMinibarDrink::InteractionTakeMinibarDrink(InteractionArgsTakeMinibarDrink* args, bool userInitiated)
    : InteractionTakeFromMachine(args, userInitiated, args->animal, args->minibar) {}

Symbol InteractionTakeMinibarDrink::name() const { return Symbol(u"takeMinibarDrink"); }

item::Item* InteractionTakeMinibarDrink::offer() const {
    auto* minibar = dynamic_cast<item::ItemMinibar*>(m_machine);
    return minibar ? minibar->drink() : nullptr;
}

void InteractionTakeMinibarDrink::queueTaking() {
    m_animal->pushBehavior(new animal::BehaviorTakeMinibarDrink(*m_animal, m_machine));
    m_animal->pushBehavior(new animal::BehaviorDrinkItem(*m_animal));
}

std::int32_t InteractionTakeMinibarDrink::consumingKind() const { return animal::DRINK_ITEM; }

Symbol InteractionQueryTakeMinibarDrink::name() const { return Symbol(u"takeMinibarDrink"); }

InteractionArgs* InteractionQueryTakeMinibarDrink::validate(InteractionArgs& args, std::int32_t level) {
    auto* record = dynamic_cast<InteractionArgsTakeMinibarDrink*>(&args);
    // The machine must really be a minibar. create casts its record without checking, so it must
    // only receive records produced here.
    if (!record || !dynamic_cast<item::ItemMinibar*>(record->minibar)) return nullptr;
    if (!mayTakeFromMachine(record->animal, record->minibar, level)) return nullptr;
    return new InteractionArgsTakeMinibarDrink(record->animal, record->minibar);
}

Interaction* InteractionQueryTakeMinibarDrink::create(InteractionArgs* args, bool userInitiated) {
    return new InteractionTakeMinibarDrink(static_cast<InteractionArgsTakeMinibarDrink*>(args), userInitiated);
}

}  // namespace interaction
