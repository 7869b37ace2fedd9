/*
 * Implements the admire query and interaction for all fifteen kinds from one table of names and
 * ready delays, indexed by the kind's value. The query's validate picks the expected record by
 * kind: the raft's monkey-and-crab record, an animal with an item for the four kinds that take
 * one, or else an available animal. It returns a fresh copy. The constructor recovers the animal
 * and item from whichever record arrives and queues the kind's first behaviour. Afterwards, update
 * counts the elapsed time that readyForTaskComplete compares with the table's delay.
 * boundingRectangle builds each kind's photo frame from fixed rectangles, named island items or
 * the quest director's admired items.
 */
#include "interaction/AdmireInteractions.h"

#include <vector>

#include "animal/Animal.h"
#include "animal/Behaviors.h"
#include "interaction/QuestDirector.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "item/Item.h"
#include "math/Vector2D.h"

namespace interaction {

namespace {

struct AdmireKindRow {
    const char16_t* name;
    // Seconds before it is ready for the task-complete screen; 0 for at once.
    float readyAfter;
};

// In AdmireKind order.
const AdmireKindRow ADMIRE_KIND_ROWS[ADMIRE_KIND_COUNT] = {
    {u"admireBananaBoat", 4.0f}, {u"admireCannon", 0.0f},        {u"admireCauldron", 5.0f},
    {u"admireCrystals", 0.0f},   {u"admireDoor", 0.0f},          {u"admireFireflies", 0.0f},
    {u"admireGemFlower", 2.0f},  {u"admireJellyfish", 0.0f},     {u"admireLocket", 0.0f},
    {u"admireMoby", 0.0f},       {u"admirePalace", 0.0f},        {u"admirePirateScrolls", 0.0f},
    {u"admireRaft", 0.0f},       {u"admireTurtles", 0.0f},       {u"admireWaterfall", 2.0f},
};

// The table is indexed by the enum's integer value, so its rows must stay in AdmireKind order. A
// row out of place gives a kind another kind's name and delay.
const AdmireKindRow& admireRow(AdmireKind kind) { return ADMIRE_KIND_ROWS[static_cast<std::int32_t>(kind)]; }

Symbol admireKindName(AdmireKind kind) {
    // The Symbols are built once, on the first call, and reused by every later call for both the
    // query and the interaction names.
    static const std::vector<Symbol> names = [] {
        std::vector<Symbol> made;
        for (const AdmireKindRow& row : ADMIRE_KIND_ROWS) made.emplace_back(row.name);
        return made;
    }();
    return names[static_cast<std::size_t>(kind)];
}

// Banana boat, cannon, locket and Moby are the kinds whose validate expects an
// InteractionArgsAnimalItem record.
bool admireTakesItem(AdmireKind kind) {
    return kind == AdmireKind::BANANA_BOAT || kind == AdmireKind::CANNON || kind == AdmireKind::LOCKET ||
           kind == AdmireKind::MOBY;
}

// The quest items that the current director, when it is the quest director
// of the name, frames for the photo.
void admiredItemsOfQuest(const char16_t* questName, std::vector<island::Object*>& items) {
    items.clear();
    // Another director, or a quest director of a different quest, leaves the list empty, so the
    // caller's frame stays the base one.
    auto* quest = dynamic_cast<QuestDirector*>(Interaction::director());
    if (quest && quest->name() == Symbol(questName)) quest->admiredItems(items);
}

}  // namespace

void InteractionArgsAdmireRaft::assignParticipants(Interaction& interaction) {
    interaction.assignParticipant(monkey);
    interaction.assignParticipant(crab);
}

Symbol InteractionQueryAdmire::name() const { return admireKindName(m_kind); }

InteractionArgs* InteractionQueryAdmire::validate(InteractionArgs& args, std::int32_t level) {
    // The raft is checked first. Both its animals must be available, and the copy keeps the raft
    // item as given.
    if (m_kind == AdmireKind::RAFT) {
        auto* raft = dynamic_cast<InteractionArgsAdmireRaft*>(&args);
        if (!raft || !raft->monkey || !raft->crab || !raft->monkey->isAvailable(level) ||
            !raft->crab->isAvailable(level))
            return nullptr;
        return new InteractionArgsAdmireRaft(raft->monkey, raft->crab, raft->raft);
    }
    if (admireTakesItem(m_kind)) {
        auto* withItem = dynamic_cast<InteractionArgsAnimalItem*>(&args);
        if (!withItem || !withItem->animal || !withItem->item || !withItem->animal->isAvailable(level))
            return nullptr;
        return new InteractionArgsAnimalItem(withItem->animal, withItem->item);
    }
    return copyAvailableAnimal(args, level);
}

Interaction* InteractionQueryAdmire::create(InteractionArgs* args, bool userInitiated) {
    return new InteractionAdmire(m_kind, args, userInitiated);
}

InteractionAdmire::InteractionAdmire(AdmireKind kind, InteractionArgs* args, bool userInitiated)
    : Interaction(args, userInitiated), m_kind(kind) {
    // Each cast matches only its own record class, so a field stays null when the record lacks it.
    if (auto* one = dynamic_cast<InteractionArgsOneAnimal*>(args)) m_animal = one->animal;
    if (auto* withItem = dynamic_cast<InteractionArgsAnimalItem*>(args)) m_item = withItem->item;
    // For the raft, m_animal is the monkey and m_item the raft. Both animals get an open-ended
    // celebration, and the constructor returns before the per-kind switch.
    if (auto* raft = dynamic_cast<InteractionArgsAdmireRaft*>(args)) {
        m_animal = raft->monkey;
        m_item = raft->raft;
        for (animal::Animal* celebrant : {raft->monkey, raft->crab})
            if (celebrant) celebrant->pushBehavior(new animal::BehaviorCelebrate(*celebrant, -1.0f));
        return;
    }
    // Without an animal, no behaviour is queued.
    if (!m_animal) return;
    animal::Animal& admirer = *m_animal;
    switch (kind) {
    case AdmireKind::LOCKET:
        // The locket and Moby play named skeleton actions with -1 seconds, like the Celebrate
        // calls. The two differ in the boolean they pass.
        admirer.pushBehavior(new animal::BehaviorSimpleSkeleton(admirer, Symbol(u"snorkelAdmireItem"), false, -1.0f));
        break;
    case AdmireKind::MOBY:
        admirer.pushBehavior(new animal::BehaviorSimpleSkeleton(admirer, Symbol(u"celebrate"), true, -1.0f));
        break;
    case AdmireKind::GEM_FLOWER:
        // The put-down is queued only when the animal holds something, and the celebration always
        // follows it.
        if (admirer.hasHeld()) admirer.pushBehavior(new animal::BehaviorPutDownItem(admirer));
        admirer.pushBehavior(new animal::BehaviorCelebrate(admirer, -1.0f));
        break;
    default: admirer.pushBehavior(new animal::BehaviorCelebrate(admirer, -1.0f)); break;
    }
}

Symbol InteractionAdmire::name() const { return admireKindName(m_kind); }

bool InteractionAdmire::readyForTaskComplete() {
    // A finished interaction is never ready again.
    if (isFinished()) return false;
    const float readyAfter = admireRow(m_kind).readyAfter;
    // Kinds with a delay of 0 are ready at once. The others need strictly more time than their
    // delay: the cauldron is not ready at an elapsed time of 5.0, but is at 5.01.
    return readyAfter <= 0.0f || m_elapsed > readyAfter;
}

void InteractionAdmire::update(float dt) {
    // The banana boat advances its elapsed time after the base update, while every other kind
    // advances it before.
    if (m_kind == AdmireKind::BANANA_BOAT) {
        Interaction::update(dt);
        m_elapsed += dt;
        return;
    }
    m_elapsed += dt;
    Interaction::update(dt);
}

math::Rectangle InteractionAdmire::boundingRectangle() {
    island::Island* island = island::Islands::instance().currentIsland();
    switch (m_kind) {
    // These rectangles are fixed, not taken from any object. The palace's spans the whole 800 by
    // 600 area.
    case AdmireKind::BANANA_BOAT: return math::Rectangle(300.0f, 105.0f, 450.0f, 338.0f);
    case AdmireKind::PALACE: return math::Rectangle(0.0f, 0.0f, 800.0f, 600.0f);
    case AdmireKind::CAULDRON: {
        item::Item* snake = island ? island->firstItemNamed(Symbol(u"snake")) : nullptr;
        // The cauldron frames the first island item named "snake". With no island or no snake, it
        // falls back to the base frame.
        return snake ? objectScreenBox(*snake) : Interaction::boundingRectangle();
    }
    case AdmireKind::FIREFLIES:
    case AdmireKind::JELLYFISH: {
        math::Rectangle frame = Interaction::boundingRectangle();
        std::vector<island::Object*> items;
        // Fireflies and jellyfish start from the base frame and grow it to cover every item their
        // quest frames, skipping nulls.
        admiredItemsOfQuest(m_kind == AdmireKind::FIREFLIES ? u"caveFireflies" : u"jellyfishDance", items);
        for (island::Object* item : items)
            if (item) includeObjectScreenBox(frame, *item);
        return frame;
    }
    case AdmireKind::GEM_FLOWER: {
        item::Item* flower = island ? island->firstItemNamed(Symbol(u"flowerGem")) : nullptr;
        math::Rectangle frame = flower ? objectScreenBox(*flower) : Interaction::boundingRectangle();
        if (animal::Animal* monkey = island ? island->animalNamed(Symbol(u"monkey")) : nullptr)
            includeObjectScreenBox(frame, *monkey);
        // The height is doubled after the monkey is included, with the origin unchanged, so a
        // frame 100 tall becomes 200 tall and extends away from its y.
        frame.m_h *= 2.0f;
        return frame;
    }
    case AdmireKind::MOBY: {
        math::Rectangle frame = Interaction::boundingRectangle();
        if (m_item) includeObjectScreenBox(frame, *m_item);
        return frame;
    }
    case AdmireKind::WATERFALL: {
        math::Rectangle frame = Interaction::boundingRectangle();
        // Including the point (800, 600) stretches the frame out to that corner, keeping its other
        // edges.
        frame.include(math::Vector2D(800.0f, 600.0f));
        return frame;
    }
    default: return Interaction::boundingRectangle();
    }
}

}  // namespace interaction
