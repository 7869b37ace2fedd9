/*
 * Checks, proposes and builds the interactions in which an animal handles an item or is acted on.
 * Each query's validate tests a record at a level and returns a fresh copy or null. Propose, where
 * present, picks a random accepted item of the current island. Create passes the record to the
 * shared record helpers. Each interaction's constructor pushes its whole chain of behaviours onto
 * the animal at once. The callbacks only react afterwards: a finished donning adds a play point,
 * and a finished hit reaction asks the director for a water-balloon fight.
 */
#include "interaction/ItemHandlingInteractions.h"

#include <vector>

#include "animal/Animal.h"
#include "animal/AnimalAI.h"
#include "animal/AnimalDefinition.h"
#include "animal/Behaviors.h"
#include "interaction/Director.h"
#include "interaction/ItemRecordCreation.h"
#include "interaction/SkeletonEnding.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "item/Item.h"
#include "item/ItemDefinition.h"
#include "math/Random.h"

namespace interaction {

namespace {

// The animal and the item of an animal-and-item record; false for a record of
// another kind or one without both.
template <class Record>
bool handlingPairOf(InteractionArgs& args, Record*& record, item::Item*& item) {
    // The dynamic_cast gives null for a record of another kind. The item goes through asItem, so
    // an object that is not an item leaves item null, and the pair fails.
    record = dynamic_cast<Record*>(&args);
    item = record && record->item ? record->item->asItem() : nullptr;
    return record && record->animal && item;
}

// A copy of an animal-and-item record whose animal and item pass the test;
// null otherwise.
template <class Test>
InteractionArgs* validateHandledPair(InteractionArgs& args, Test accepts) {
    // The copy carries only the animal and the item. Queries whose records hold more (instrument
    // duration, impact speed, velocity) build their own copies instead.
    InteractionArgsAnimalItem* record = nullptr;
    item::Item* item = nullptr;
    if (!handlingPairOf(args, record, item) || !accepts(*record->animal, *item)) return nullptr;
    return new InteractionArgsAnimalItem(record->animal, record->item);
}

// A random item of the current island that the test accepts for the animal
// (as a new record); null when none does.
template <class Test>
InteractionArgs* proposeHandledItem(animal::Animal& animal, Test accepts) {
    // With no current island nothing can be proposed.
    island::Island* island = island::Islands::instance().currentIsland();
    if (!island) return nullptr;
    std::vector<item::Item*> accepted;
    for (item::Item* item = island->firstItem(); item; item = island->nextItem(item))
        if (accepts(*item)) accepted.push_back(item);
    if (accepted.empty()) return nullptr;
    // The draw is cast to size_t and reduced modulo the count, so the index is always in range.
    // With 3 accepted items, a draw of 7 picks index 1.
    item::Item* chosen = accepted[static_cast<std::size_t>(math::random()) % accepted.size()];
    return new InteractionArgsAnimalItem(&animal, chosen);
}

// An animal whose definition is missing is refused, because canHold cannot be asked.
bool mayPickUp(animal::Animal& animal, const item::Item& item, std::int32_t level) {
    return animal.isAvailable(level) && !animal.holdsSpecialItem() && animal.definition() &&
           animal.definition()->canHold(item);
}

// Unlike picking up, a held special item does not block donning. The item must be both holdable
// and wearable.
bool mayDon(animal::Animal& animal, const item::Item& item, std::int32_t level) {
    return animal.isAvailable(level) && animal.definition() && animal.definition()->canHold(item) &&
           animal.definition()->canWear(item);
}

// Pushes a move to within the distance of the item. The offset defaults to zero, so only the
// mallet walk stands aside.
void walkToHandledItem(animal::Animal& animal, item::Item* item, float distance,
                       const math::Vector3D& offset = math::Vector3D(0.0f, 0.0f, 0.0f)) {
    animal.pushBehavior(new animal::BehaviorMoveToObject(animal, item, offset, distance));
}

}  // namespace

// ---- the queries --------------------------------------------------------------------------------

Symbol InteractionQueryPickUpItem::name() const {
    // The symbol is built once, on the first call. Each interaction's name() reuses it by
    // constructing its query.
    static const Symbol registered(u"pickUpItem");
    return registered;
}
InteractionArgs* InteractionQueryPickUpItem::validate(InteractionArgs& args, std::int32_t level) {
    return validateHandledPair(
        args, [level](animal::Animal& animal, const item::Item& item) { return mayPickUp(animal, item, level); });
}
InteractionArgs* InteractionQueryPickUpItem::propose(animal::Animal& animal, std::int32_t level) {
    // Every item of the island is tested for this animal by the same rule that validate uses.
    return proposeHandledItem(animal, [&](const item::Item& item) { return mayPickUp(animal, item, level); });
}
Interaction* InteractionQueryPickUpItem::create(InteractionArgs* args, bool userInitiated) {
    // When the record lacks its animal or its item is not an island item, the record is deleted
    // and null comes back.
    return createFromItemRecord<InteractionPickUpItem, InteractionArgsAnimalItem>(args, userInitiated);
}

Symbol InteractionQueryDonItem::name() const {
    static const Symbol registered(u"donItem");
    return registered;
}
InteractionArgs* InteractionQueryDonItem::validate(InteractionArgs& args, std::int32_t level) {
    return validateHandledPair(
        args, [level](animal::Animal& animal, const item::Item& item) { return mayDon(animal, item, level); });
}
InteractionArgs* InteractionQueryDonItem::propose(animal::Animal& animal, std::int32_t level) {
    return proposeHandledItem(animal, [&](const item::Item& item) { return mayDon(animal, item, level); });
}
Interaction* InteractionQueryDonItem::create(InteractionArgs* args, bool userInitiated) {
    return createFromItemRecord<InteractionDonItem, InteractionArgsAnimalItem>(args, userInitiated);
}

Symbol InteractionQueryJuggleItem::name() const {
    static const Symbol registered(u"juggleItem");
    return registered;
}
InteractionArgs* InteractionQueryJuggleItem::validate(InteractionArgs& args, std::int32_t level) {
    return validateHandledPair(args, [level](animal::Animal& animal, const item::Item& item) {
        // Juggling adds isPickUpable on top of the pick-up rule.
        return mayPickUp(animal, item, level) && item.isPickUpable();
    });
}
Interaction* InteractionQueryJuggleItem::create(InteractionArgs* args, bool userInitiated) {
    return createFromItemRecord<InteractionJuggleItem, InteractionArgsAnimalItem>(args, userInitiated);
}

Symbol InteractionQueryPlayInstrument::name() const {
    static const Symbol registered(u"playInstrument");
    return registered;
}
InteractionArgs* InteractionQueryPlayInstrument::validate(InteractionArgs& args, std::int32_t level) {
    InteractionArgsPlayInstrument* record = nullptr;
    item::Item* item = nullptr;
    if (!handlingPairOf(args, record, item)) return nullptr;
    animal::Animal& animal = *record->animal;
    // A special item in its hands stays there, unless it is the instrument.
    if (animal.holdsSpecialItem() && animal.firstHeld() != item) return nullptr;
    if (!animal.isAvailable(level) || !animal.definition() || !animal.definition()->canUse(*item)) return nullptr;
    // The copy keeps the duration and the flag that the interaction needs.
    return new InteractionArgsPlayInstrument(record->animal, record->item, record->duration, record->flag);
}
Interaction* InteractionQueryPlayInstrument::create(InteractionArgs* args, bool userInitiated) {
    return createFromItemRecord<InteractionPlayInstrument, InteractionArgsPlayInstrument>(args, userInitiated);
}

Symbol InteractionQueryHitItemWithMallet::name() const {
    static const Symbol registered(u"hitItemWithMallet");
    return registered;
}
InteractionArgs* InteractionQueryHitItemWithMallet::validate(InteractionArgs& args, std::int32_t level) {
    return validateHandledPair(args, [level](animal::Animal& animal, const item::Item& item) {
        // Only a held "mallet" is required; unlike picking up, a held special item is not checked.
        return animal.isAvailable(level) && animal.hasHeldNamed(Symbol(u"mallet")) && item.acceptsMallet();
    });
}
Interaction* InteractionQueryHitItemWithMallet::create(InteractionArgs* args, bool userInitiated) {
    return createFromItemRecord<InteractionHitItemWithMallet, InteractionArgsAnimalItem>(args, userInitiated);
}

Symbol InteractionQueryHitByItem::name() const {
    static const Symbol registered(u"hitByItem");
    return registered;
}
InteractionArgs* InteractionQueryHitByItem::validate(InteractionArgs& args, std::int32_t level) {
    auto* record = dynamic_cast<InteractionArgsHitByItem*>(&args);
    // Written as !(speed > 5) so that a NaN speed is refused as well. A speed of exactly 5 is also
    // refused.
    if (!record || !record->animal || !record->animal->isAvailable(level) || !(record->impactSpeed > 5.0f))
        return nullptr;
    // The item is copied as given, even if it has since gone; create only needs the animal.
    return new InteractionArgsHitByItem(record->animal, record->item, record->impactSpeed);
}
Interaction* InteractionQueryHitByItem::create(InteractionArgs* args, bool userInitiated) {
    // The item that hit may have gone meanwhile; only the animal matters.
    return createFromRecord<InteractionHitByItem, InteractionArgsHitByItem>(args, userInitiated);
}

Symbol InteractionQueryLaunch::name() const {
    static const Symbol registered(u"launch");
    return registered;
}
InteractionArgs* InteractionQueryLaunch::validate(InteractionArgs& args, std::int32_t level) {
    auto* record = dynamic_cast<InteractionArgsLaunch*>(&args);
    // Launching needs nothing but an available animal.
    if (!record || !record->animal || !record->animal->isAvailable(level)) return nullptr;
    return new InteractionArgsLaunch(record->animal, record->velocity);
}
Interaction* InteractionQueryLaunch::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionLaunch, InteractionArgsLaunch>(args, userInitiated);
}

// ---- the interactions ---------------------------------------------------------------------------

InteractionPickUpItem::InteractionPickUpItem(InteractionArgsAnimalItem* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal) {
    // create has already checked that asItem is non-null. Hands are cleared only when the item has
    // a definition to clear them for.
    item::Item* item = args->item->asItem();
    if (item->definition()) m_animal->dropForHolding(*item->definition());
    // The pick-up walk stops within 30; donning, juggling and instruments use 20.
    walkToHandledItem(*m_animal, item, 30.0f);
    m_animal->pushBehavior(new animal::BehaviorPickUpItem(*m_animal, item, false));
}
Symbol InteractionPickUpItem::name() const { return InteractionQueryPickUpItem().name(); }

InteractionDonItem::InteractionDonItem(InteractionArgsAnimalItem* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal) {
    item::Item* item = args->item->asItem();
    if (item->definition()) m_animal->dropForWearing(*item->definition());
    walkToHandledItem(*m_animal, item, 20.0f);
    // The true argument here, false when picking up, is the only difference in the pick-up
    // behaviour itself.
    m_animal->pushBehavior(new animal::BehaviorPickUpItem(*m_animal, item, true));
}
Symbol InteractionDonItem::name() const { return InteractionQueryDonItem().name(); }
void InteractionDonItem::onBehaviorFinished(animal::Animal& animal, std::int32_t kind) {
    // Only the pick-up finishing counts; the walk finishing is ignored. An animal without AI gets
    // no point.
    if (kind != animal::PICK_UP_ITEM) return;
    if (animal::AnimalAI* needs = animal.ai()) needs->addPoint(GOAL_PLAY);
}

InteractionJuggleItem::InteractionJuggleItem(InteractionArgsAnimalItem* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal) {
    item::Item* item = args->item->asItem();
    if (item->definition()) m_animal->dropForHolding(*item->definition());
    walkToHandledItem(*m_animal, item, 20.0f);
    m_animal->pushBehavior(new animal::BehaviorPickUpItem(*m_animal, item, false));
    // Juggling and putting down follow the pick-up on the same animal, so the item ends on the
    // ground again.
    m_animal->pushBehavior(new animal::BehaviorJuggleItem(*m_animal));
    m_animal->pushBehavior(new animal::BehaviorPutDownItem(*m_animal));
}
Symbol InteractionJuggleItem::name() const { return InteractionQueryJuggleItem().name(); }

void queuePlayingInstrument(animal::Animal& animal, item::Item* instrument, float duration, bool alternate) {
    // Three cases apply. A carried instrument is played at once with no walk. A pick-up-able one
    // is fetched into cleared hands, then played. Any other is walked to and fixed to the animal
    // while playing.
    if (animal.hasItem(instrument)) {
        animal.pushBehavior(new animal::BehaviorPlayAccessory(animal, duration, alternate));
        return;
    }
    const item::ItemDefinition* kind = instrument->definition();
    if (kind && kind->isPickUpable()) {
        animal.dropForHolding(*kind);
        walkToHandledItem(animal, instrument, 20.0f);
        animal.pushBehavior(new animal::BehaviorPickUpItem(animal, instrument, false));
        animal.pushBehavior(new animal::BehaviorPlayAccessory(animal, duration, alternate));
        return;
    }
    // A null definition falls through to here. Nothing is taken off, but the walk and fixing still
    // happen.
    if (kind) animal.dropForWearing(*kind);
    walkToHandledItem(animal, instrument, 20.0f);
    animal.pushBehavior(new animal::BehaviorFixAndPlayItem(animal, instrument, duration, alternate));
}

InteractionPlayInstrument::InteractionPlayInstrument(InteractionArgsPlayInstrument* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal), m_alternate(args->flag) {
    queuePlayingInstrument(*m_animal, args->item->asItem(), args->duration, m_alternate);
}
Symbol InteractionPlayInstrument::name() const { return InteractionQueryPlayInstrument().name(); }

InteractionHitItemWithMallet::InteractionHitItemWithMallet(InteractionArgsAnimalItem* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal) {
    item::Item* item = args->item->asItem();
    // The walk target is shifted sideways by sideOffset, so the swing is made from beside the
    // item.
    walkToHandledItem(*m_animal, item, 20.0f, sideOffset(*item));
    m_animal->pushBehavior(new animal::BehaviorSwingMalletAtItem(*m_animal, item));
}
Symbol InteractionHitItemWithMallet::name() const { return InteractionQueryHitItemWithMallet().name(); }

math::Vector3D InteractionHitItemWithMallet::sideOffset(const item::Item& item) {
    // With the centre at x 100 and the item at x 250, the offset is (-90, 0, 0). With the centre
    // at x 300 it stays (90, 0, 0), as it does at equal x because the test is strict. Without an
    // island or definition it also stays 90.
    math::Vector3D offset(90.0f, 0.0f, 0.0f);
    island::Island* island = island::Islands::instance().currentIsland();
    if (island && island->definition() && island->definition()->animalArea().center.x < item.position().x)
        offset.x = -90.0f;
    return offset;
}

bool InteractionHitItemWithMallet::interruptibleAtLevel2() {
    // While the current behaviour is a swing that has not struck, the player cannot take the
    // animal. Any other current behaviour, such as the walk, leaves it free.
    auto* swing = dynamic_cast<animal::BehaviorSwingMalletAtItem*>(m_animal->currentBehavior());
    return swing ? swing->hit() : true;
}

InteractionHitByItem::InteractionHitByItem(InteractionArgsHitByItem* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal) {
    // The held item is dropped before the reaction is queued.
    if (m_animal->hasHeld()) m_animal->dropHeld();
    Symbol action(u"standAlert");
    // validate already requires more than 5. A speed of 10 gives "standAlert". A speed of 20 with
    // a draw of 0.5 gives "hitByItemMischevious", and with a draw of 0.9 gives "hitByItem".
    if (args->impactSpeed > 15.0f)
        action = math::randomFloat(0.0f, 1.0f) < 0.75f ? Symbol(u"hitByItemMischevious") : Symbol(u"hitByItem");
    m_animal->pushBehavior(new animal::BehaviorSimpleSkeleton(*m_animal, action, true));
}
Symbol InteractionHitByItem::name() const { return InteractionQueryHitByItem().name(); }

void InteractionHitByItem::update(float dt) {
    endPlayedSkeleton(*m_animal);
    Interaction::update(dt);
}

void InteractionHitByItem::onBehaviorFinished(animal::Animal& animal, std::int32_t kind) {
    // Only the reaction skeleton finishing leads on; other behaviour kinds are ignored.
    if (kind != animal::SIMPLE_SKELETON) return;
    InteractionQuery* fight = InteractionQueryRegistry::instance().find(Symbol(u"waterBalloonFight"));
    // A missing fight query, or below a missing director, means nothing is requested.
    if (!fight) return;
    // The animal-only record lives on the stack just for the request call.
    InteractionArgsAnimal args(&animal);
    if (Director* director = Interaction::director()) director->requestInteraction(*fight, args, INTERRUPT_REACTION);
}

InteractionLaunch::InteractionLaunch(InteractionArgsLaunch* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal) {
    // The whole interaction is the launched behaviour with the given starting velocity.
    m_animal->pushBehavior(new animal::BehaviorLaunched(*m_animal, args->velocity));
}
Symbol InteractionLaunch::name() const { return InteractionQueryLaunch().name(); }

}  // namespace interaction
