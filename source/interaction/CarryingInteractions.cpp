/*
 * Implements putting down an item, putting down raft material, throwing an item and the
 * water-balloon fight. The first three queries validate through validateAnimalAtPoint with a
 * lambda that tests the animal at the level, and their interactions only queue behaviours in their
 * constructors. The water-balloon fight can also be proposed by its query and runs as two states.
 * FETCH queues a walk to the nearest balloon and picks it up, THROW throws it at a random other
 * animal's head, and onBehaviorFinished moves between the two as behaviours end.
 */
#include "interaction/CarryingInteractions.h"

#include <vector>

#include "animal/Animal.h"
#include "animal/AnimalAI.h"
#include "animal/AnimalDefinition.h"
#include "animal/Behaviors.h"
#include "interaction/AreaPointValidation.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "item/Item.h"
#include "item/ItemBall.h"
#include "item/ItemDefinition.h"
#include "math/Random.h"

namespace interaction {

namespace {

// The walk to the point and the putting down there.
void queueCarriedPutDown(animal::Animal& animal, const InteractionArgsAnimalAreaPoint& args) {
    // The walk is pushed first, so the putting down happens at the point rather than where the
    // animal stands.
    animal.pushBehavior(new animal::BehaviorMoveToNode(animal, args.area, args.point));
    animal.pushBehavior(new animal::BehaviorPutDownItem(animal));
}

}  // namespace

// ---- the queries --------------------------------------------------------------------------------

Symbol InteractionQueryPutDownItem::name() const {
    static const Symbol registered(u"putDownItem");
    return registered;
}
InteractionArgs* InteractionQueryPutDownItem::validate(InteractionArgs& args, std::int32_t level) {
    // The level is captured for the availability check. Special items are refused here, unlike in
    // the raft query.
    return validateAnimalAtPoint(args, [level](animal::Animal& animal) {
        return animal.isAvailable(level) && animal.hasHeld() && !animal.holdsSpecialItem();
    });
}
Interaction* InteractionQueryPutDownItem::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionPutDownItem, InteractionArgsAnimalAreaPoint>(args, userInitiated);
}

Symbol InteractionQueryPutDownRaftItem::name() const {
    static const Symbol registered(u"putDownRaftItem");
    return registered;
}
InteractionArgs* InteractionQueryPutDownRaftItem::validate(InteractionArgs& args, std::int32_t level) {
    return validateAnimalAtPoint(args, [level](animal::Animal& animal) {
        // Either material qualifies whether or not it counts as special, since holdsSpecialItem is
        // not checked.
        return animal.isAvailable(level) &&
               (animal.hasHeldNamed(Symbol(u"barrel")) || animal.hasHeldNamed(Symbol(u"bamboo")));
    });
}
Interaction* InteractionQueryPutDownRaftItem::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionPutDownRaftItem, InteractionArgsAnimalAreaPoint>(args, userInitiated);
}

Symbol InteractionQueryThrowItem::name() const {
    static const Symbol registered(u"throwItem");
    return registered;
}
InteractionArgs* InteractionQueryThrowItem::validate(InteractionArgs& args, std::int32_t level) {
    return validateAnimalAtPoint(args, [level](animal::Animal& animal) {
        // Only the first held item is tested; no held item, or one without a definition, is
        // refused.
        const item::Item* held = animal.firstHeld();
        return animal.isAvailable(level) && held && held->definition() && held->definition()->isThrowable();
    });
}
Interaction* InteractionQueryThrowItem::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionThrowItem, InteractionArgsAnimalAreaPoint>(args, userInitiated);
}

Symbol InteractionQueryWaterBalloonFight::name() const {
    static const Symbol registered(u"waterBalloonFight");
    return registered;
}
bool InteractionQueryWaterBalloonFight::isEligible(animal::Animal& animal, std::int32_t level) {
    // Built once on the first call; the kind's action list must hold both the wind-up and the
    // overhand throw.
    static const Symbol windUp(u"windUpForThrowOverhand");
    static const Symbol overhand(u"throwItemOverhand");
    const animal::AnimalDefinition* kind = animal.definition();
    return animal.isAvailable(level) && kind && kind->actions().contains(windUp) &&
           kind->actions().contains(overhand) && !animal.holdsSpecialItem();
}
InteractionArgs* InteractionQueryWaterBalloonFight::validate(InteractionArgs& args, std::int32_t level) {
    // validate checks an incoming record, while propose below builds one for a given animal; both
    // rely on isEligible.
    auto* record = dynamic_cast<InteractionArgsAnimal*>(&args);
    if (!record || !record->animal || !isEligible(*record->animal, level)) return nullptr;
    return new InteractionArgsAnimal(record->animal);
}
InteractionArgs* InteractionQueryWaterBalloonFight::propose(animal::Animal& animal, std::int32_t level) {
    return isEligible(animal, level) ? new InteractionArgsAnimal(&animal) : nullptr;
}
Interaction* InteractionQueryWaterBalloonFight::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionWaterBalloonFight, InteractionArgsAnimal>(args, userInitiated);
}

// ---- the interactions ---------------------------------------------------------------------------

InteractionPutDownItem::InteractionPutDownItem(InteractionArgsAnimalAreaPoint* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal) {
    queueCarriedPutDown(*m_animal, *args);
}
Symbol InteractionPutDownItem::name() const { return InteractionQueryPutDownItem().name(); }

InteractionPutDownRaftItem::InteractionPutDownRaftItem(InteractionArgsAnimalAreaPoint* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal) {
    queueCarriedPutDown(*m_animal, *args);
}
Symbol InteractionPutDownRaftItem::name() const { return InteractionQueryPutDownRaftItem().name(); }

InteractionThrowItem::InteractionThrowItem(InteractionArgsAnimalAreaPoint* args, bool userInitiated)
    : Interaction(args, userInitiated) {
    // An overhand throw at the record's point with no walk; the record's area is not used.
    args->animal->pushBehavior(new animal::BehaviorThrowItem(*args->animal, args->point, true));
}
Symbol InteractionThrowItem::name() const { return InteractionQueryThrowItem().name(); }

InteractionWaterBalloonFight::InteractionWaterBalloonFight(InteractionArgsAnimal* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal) {
    // m_state starts as NO_STATE, so this first enterState never returns early. An animal already
    // holding a balloon skips the fetching.
    enterState(isWaterBalloon(m_animal->firstHeld()) ? THROW : FETCH);
}
Symbol InteractionWaterBalloonFight::name() const { return InteractionQueryWaterBalloonFight().name(); }

bool InteractionWaterBalloonFight::isWaterBalloon(const item::Item* item) {
    // A null item also fails this cast, so a null firstHeld gives false.
    if (!dynamic_cast<const item::ItemBall*>(item)) return false;
    const auto* kind = dynamic_cast<const item::ItemBallDefinition*>(item->definition());
    return kind && kind->canPop();
}

item::Item* InteractionWaterBalloonFight::nearestBalloon() const {
    island::Island* island = island::Islands::instance().currentIsland();
    if (!island || !m_animal->definition()) return nullptr;
    item::Item* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (item::Item* item = island->firstItem(); item; item = island->nextItem(item)) {
        // Balloons the animal's kind cannot hold are skipped.
        if (!isWaterBalloon(item) || !m_animal->definition()->canHold(*item)) continue;
        // Squared lengths order the same way as lengths and need no square root. The strict <
        // keeps the earlier item among equals.
        const float distance = (item->position() - m_animal->position()).lengthSquared();
        if (!nearest || distance < nearestDistance) {
            nearest = item;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void InteractionWaterBalloonFight::enterState(std::int32_t state) {
    // Entering the current state again queues nothing, so repeated calls cannot stack behaviours.
    if (state == m_state) return;
    m_state = state;
    if (state == FETCH) {
        if (item::Item* balloon = nearestBalloon()) {
            // dropForHolding is given the balloon's kind before the walk and the pickup are
            // queued.
            if (balloon->definition()) m_animal->dropForHolding(*balloon->definition());
            m_animal->pushBehavior(
                new animal::BehaviorMoveToObject(*m_animal, balloon, math::Vector3D(0.0f, 0.0f, 0.0f), 20.0f));
            m_animal->pushBehavior(new animal::BehaviorPickUpItem(*m_animal, balloon, false));
        } else {
            // With no balloon the animal waits 1 s. When the wait ends, onBehaviorFinished in
            // FETCH ignores it because it is not a pick-up, so nothing more is queued.
            m_animal->pushBehavior(new animal::BehaviorWait(*m_animal, 1.0f));
        }
        return;
    }
    // Each throw adds a play point to the animal's AI when it has one.
    if (animal::AnimalAI* needs = m_animal->ai()) needs->addPoint(GOAL_PLAY);
    std::vector<animal::Animal*> targets;
    if (island::Island* island = island::Islands::instance().currentIsland())
        for (animal::Animal* other = island->firstAnimal(); other; other = island->nextAnimal(other))
            if (other != m_animal) targets.push_back(other);
    // Alone on the island there is nobody to throw at: the throw is skipped
    // and, with nothing queued, the fight ends.
    if (targets.empty()) return;
    // An index by modulo: with 3 other animals and random() returning 7, 7 % 3 = 1 picks the
    // second in island order. The head position is read now, when the throw is queued.
    animal::Animal* target = targets[static_cast<std::size_t>(math::random()) % targets.size()];
    static const Symbol head(u"head");
    m_animal->pushBehavior(new animal::BehaviorThrowItem(*m_animal, target->nodePosition(head), true));
}

void InteractionWaterBalloonFight::onBehaviorFinished(animal::Animal& animal, std::int32_t kind) {
    (void)animal;
    if (m_state == FETCH) {
        // In FETCH only a finished pick-up leads to THROW; the end of the walk to the balloon is
        // ignored.
        if (kind == animal::PICK_UP_ITEM) enterState(THROW);
        return;
    }
    // In THROW the kind is not checked: any behaviour that ends gives even odds of fetching again,
    // and otherwise nothing new is queued.
    if (m_state == THROW && math::randomFloat(0.0f, 1.0f) < 0.5f) enterState(FETCH);
}

}  // namespace interaction
