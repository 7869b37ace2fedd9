/*
 * Defines four query and interaction pairs: swapping rockets, using a cannon flower, watering a
 * plant and skipping a task. Each validate checks the argument type and the animal's availability,
 * then returns a fresh argument record. create passes that record to the interaction's
 * constructor, and each constructor pushes the animal's behaviors. Watering has two paths: a given
 * plant with the can already held, and a proposed one that first fetches a randomly chosen can for
 * a random sprout.
 */
#include "interaction/GardenInteractions.h"

#include <vector>

#include "animal/Animal.h"
#include "animal/AnimalDefinition.h"
#include "animal/Behaviors.h"
#include "framework/InputEvent.h"
#include "interaction/ItemRecordCreation.h"
#include "interaction/SkeletonEnding.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "item/AttachLine.h"
#include "item/Item.h"
#include "item/ItemCannonFlower.h"
#include "item/ItemDefinition.h"
#include "item/ItemGeneticPlant.h"
#include "item/ItemRocket.h"
#include "math/Random.h"
#include "math/Vector3D.h"

namespace interaction {

namespace {

// False for an animal with no definition.
bool isGardenAnimalNamed(const animal::Animal& animal, Symbol name) {
    return animal.definition() && animal.definition()->name() == name;
}

const Symbol& wateringCanName() {
    static const Symbol WATERING_CAN(u"wateringCan");
    return WATERING_CAN;
}

// The cannon flower of the line the animal stands on; null when it stands on
// no line or on another item's.
item::ItemCannonFlower* cannonFlowerUnder(const animal::Animal& animal) {
    // Null when the animal is on no line or the line's item is not a cannon flower.
    item::AttachLine* line = animal.currentAttachLine();
    return line ? dynamic_cast<item::ItemCannonFlower*>(line->item()) : nullptr;
}

}  // namespace

// ---- the queries --------------------------------------------------------------------------------

Symbol InteractionQuerySwapRockets::name() const {
    static const Symbol registered(u"swapRockets");
    return registered;
}
InteractionArgs* InteractionQuerySwapRockets::validate(InteractionArgs& args, std::int32_t level) {
    auto* record = dynamic_cast<InteractionArgsSwapRockets*>(&args);
    // Only an available animal named "monkey" with a launcher passes.
    if (!record || !record->animal || !record->launcher || !record->animal->isAvailable(level) ||
        !isGardenAnimalNamed(*record->animal, Symbol(u"monkey")))
        return nullptr;
    // A fresh copy is returned instead of the caller's record.
    return new InteractionArgsSwapRockets(record->animal, record->launcher);
}
Interaction* InteractionQuerySwapRockets::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionSwapRockets, InteractionArgsSwapRockets>(args, userInitiated);
}

Symbol InteractionQueryUseCannonFlower::name() const {
    static const Symbol registered(u"useCannonFlower");
    return registered;
}
InteractionArgs* InteractionQueryUseCannonFlower::validate(InteractionArgs& args, std::int32_t level) {
    auto* record = dynamic_cast<InteractionArgsAnimalItem*>(&args);
    // The item must be a cannon flower.
    if (!record || !record->animal || !record->animal->isAvailable(level) ||
        !dynamic_cast<item::ItemCannonFlower*>(record->item))
        return nullptr;
    return new InteractionArgsAnimalItem(record->animal, record->item);
}
Interaction* InteractionQueryUseCannonFlower::create(InteractionArgs* args, bool userInitiated) {
    return createFromItemRecord<InteractionUseCannonFlower, InteractionArgsAnimalItem>(args, userInitiated);
}

Symbol InteractionQueryWaterPlant::name() const {
    static const Symbol registered(u"waterPlant");
    return registered;
}
InteractionArgs* InteractionQueryWaterPlant::validate(InteractionArgs& args, std::int32_t level) {
    auto* record = dynamic_cast<InteractionArgsAnimalItem*>(&args);
    // An item whose asItem is null is rejected like a missing one. The animal must hold a watering
    // can, and the plant must be waterable.
    item::Item* plant = record && record->item ? record->item->asItem() : nullptr;
    if (!plant || !record->animal || !record->animal->isAvailable(level) ||
        !record->animal->holdsItemNamed(wateringCanName()) || !plant->canBeWatered())
        return nullptr;
    return new InteractionArgsAnimalItem(record->animal, plant);
}
InteractionArgs* InteractionQueryWaterPlant::propose(animal::Animal& animal, std::int32_t level) {
    island::Island* island = island::Islands::instance().currentIsland();
    // Animals holding a special item get no proposal.
    if (!island || !animal.isAvailable(level) || animal.holdsSpecialItem()) return nullptr;
    std::int32_t mature = 0;
    std::vector<item::Item*> sprouts;
    for (item::Item* item = island->firstItem(); item; item = island->nextItem(item)) {
        auto* plant = dynamic_cast<item::ItemGeneticPlant*>(item);
        if (!plant) continue;
        if (plant->state() == item::ItemGeneticPlant::MATURE) ++mature;
        if (plant->state() == item::ItemGeneticPlant::SPROUT) sprouts.push_back(plant);
    }
    // Nothing is proposed once mature plants reach MATURE_PLANT_LIMIT, or when there is no can or
    // no sprout.
    if (mature >= MATURE_PLANT_LIMIT) return nullptr;
    std::vector<item::Item*> cans;
    island->itemsNamed(wateringCanName(), cans);
    if (cans.empty() || sprouts.empty()) return nullptr;
    // Example: with 3 cans and random() returning 7, 7 % 3 = 1 picks the second can.
    item::Item* can = cans[static_cast<std::size_t>(math::random()) % cans.size()];
    item::Item* sprout = sprouts[static_cast<std::size_t>(math::random()) % sprouts.size()];
    return new InteractionArgsWaterPlant(&animal, can, sprout);
}
Interaction* InteractionQueryWaterPlant::create(InteractionArgs* args, bool userInitiated) {
    // Proposed records take the fetching constructor. If any of their pointers is null, the record
    // is deleted and nothing is created.
    if (auto* fetching = dynamic_cast<InteractionArgsWaterPlant*>(args)) {
        if (!fetching->animal || !fetching->can || !fetching->plant) {
            delete args;
            return nullptr;
        }
        return new InteractionWaterPlant(fetching, userInitiated);
    }
    return createFromItemRecord<InteractionWaterPlant, InteractionArgsAnimalItem>(args, userInitiated);
}

Symbol InteractionQueryTaskSkip::name() const {
    static const Symbol registered(u"taskSkip");
    return registered;
}
// Only create is defined for this query.
Interaction* InteractionQueryTaskSkip::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionTaskSkip, InteractionArgsAnimal>(args, userInitiated);
}

// ---- the interactions ---------------------------------------------------------------------------

InteractionSwapRockets::InteractionSwapRockets(InteractionArgsSwapRockets* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal), m_launcher(args->launcher) {
    // Anything held is put down first, then the monkey walks to the launcher's swap point.
    if (m_animal->hasHeld()) m_animal->pushBehavior(new animal::BehaviorPutDownItem(*m_animal));
    island::Island* island = island::Islands::instance().currentIsland();
    m_animal->pushBehavior(
        new animal::BehaviorMoveToNode(*m_animal, island ? island->area() : nullptr, args->launcher->swapPoint()));
}
Symbol InteractionSwapRockets::name() const { return InteractionQuerySwapRockets().name(); }

void InteractionSwapRockets::update(float dt) {
    endPlayedSkeleton(*m_animal);
    Interaction::update(dt);
}

void InteractionSwapRockets::onBehaviorFinished(animal::Animal& animal, std::int32_t kind) {
    // Only the end of the walk starts the swap.
    if (kind != animal::MOVE_TO_NODE) return;
    // A launcher gone meanwhile has nothing to swap; the monkey still plays it out.
    if (auto* launcher = dynamic_cast<item::ItemRocketLauncher*>(m_launcher.get())) launcher->startSwap();
    animal.pushBehavior(new animal::BehaviorSimpleSkeleton(animal, Symbol(u"swapRockets"), true));
}

InteractionUseCannonFlower::InteractionUseCannonFlower(InteractionArgsAnimalItem* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal) {
    item::Item* flower = args->item->asItem();
    // Walks to the front point of the flower's first attach line unless the animal already sits on
    // a line of this flower, then waits in it with -1 as the duration.
    item::AttachLine* line = flower->attachLineCount() > 0 ? flower->attachLine(0) : nullptr;
    const bool seated = m_animal->isOnAttachLine() && m_animal->currentAttachLine()->item() == flower;
    if (!seated && line && !line->worldPoints().empty())
        m_animal->pushBehavior(new animal::BehaviorMoveToNode(*m_animal, line, line->worldPoints().front()));
    m_animal->pushBehavior(new animal::BehaviorSimpleSkeleton(*m_animal, Symbol(u"waitInCannonFlower"), false, -1.0f));
}
Symbol InteractionUseCannonFlower::name() const { return InteractionQueryUseCannonFlower().name(); }

bool InteractionUseCannonFlower::handleInput(const framework::Event& event) {
    // Works only while the animal sits on a cannon flower's line. Motion aims, and a left press
    // launches the animal. The event is never consumed.
    item::ItemCannonFlower* flower = cannonFlowerUnder(*m_animal);
    if (!flower) return false;
    if (event.kind() == framework::Event::MOUSE_MOTION) {
        flower->aimAt(event.position());
    } else if (event.kind() == framework::Event::MOUSE_BUTTON_DOWN &&
               event.button() == framework::MOUSE_BUTTON_LEFT) {
        flower->launch(m_animal);
    }
    return false;
}

InteractionWaterPlant::InteractionWaterPlant(InteractionArgsAnimalItem* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal) {
    goWatering(*args->item->asItem());
}

InteractionWaterPlant::InteractionWaterPlant(InteractionArgsWaterPlant* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal) {
    // Makes room for the can by its definition, walks within 30 of it, picks it up, then waters as
    // the other path does.
    if (args->can->definition()) m_animal->dropForHolding(*args->can->definition());
    m_animal->pushBehavior(new animal::BehaviorMoveToObject(*m_animal, args->can, math::Vector3D(0, 0, 0), 30.0f));
    m_animal->pushBehavior(new animal::BehaviorPickUpItem(*m_animal, args->can, false));
    goWatering(*args->plant);
}
Symbol InteractionWaterPlant::name() const { return InteractionQueryWaterPlant().name(); }

void InteractionWaterPlant::goWatering(item::Item& plant) {
    // Beside the plant on the side of the animal area's centre, facing it.
    math::Vector3D offset(80.0f, 0.0f, 0.0f);
    island::Island* island = island::Islands::instance().currentIsland();
    // Example: with the centre at 400, a plant at 600 gives an offset of -80, so the animal stands
    // at 520; a plant at 200 gives +80, so it stands at 280.
    if (island && island->definition() && island->definition()->animalArea().center.x < plant.position().x)
        offset.x = -80.0f;
    m_animal->pushBehavior(new animal::BehaviorMoveToObject(*m_animal, &plant, offset, 10.0f));
    // The orientation follows the offset's sign: 0 when the animal stands at lower x than the
    // plant, otherwise 1.
    m_animal->pushBehavior(new animal::BehaviorSetOrientation(*m_animal, offset.x < 0.0f ? 0 : 1));
    m_animal->pushBehavior(new animal::BehaviorWaterItem(*m_animal, &plant));
}

InteractionTaskSkip::InteractionTaskSkip(InteractionArgsAnimal* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal) {
    // The only behavior is a wait with -1 as its duration.
    m_animal->pushBehavior(new animal::BehaviorWait(*m_animal, -1.0f));
}
Symbol InteractionTaskSkip::name() const { return InteractionQueryTaskSkip().name(); }

}  // namespace interaction
