/*
 * Registers the sawBoat query, which accepts only a boat and an available "hannah" holding a
 * "saw", and builds the interaction from the record. At construction the interaction queues a
 * walk, a turn to the right and the two saw animations. Each update first ends a finished
 * animation and runs the base update. Then, while the interaction is still running and a simple
 * skeleton is at the front of the queue, two countdowns run the island's sawDustClouds and
 * sawSound scripts at random intervals.
 */
#include "interaction/SawBoatInteraction.h"

#include "animal/Animal.h"
#include "animal/AnimalDefinition.h"
#include "animal/Behaviors.h"
#include "interaction/ItemRecordCreation.h"
#include "interaction/SkeletonEnding.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "item/AttachLine.h"
#include "item/Item.h"
#include "math/Range.h"

namespace interaction {

namespace {

// Runs the island's script at the sawyer, to completion.
void runSawScript(const char16_t* procedure, const animal::Animal& sawyer) {
    // Without a current island no script runs, but update still restarts the timer.
    if (island::Island* island = island::Islands::instance().currentIsland())
        island->runScriptAt(Symbol(procedure), sawyer.position(), true);
}

}  // namespace

Symbol InteractionQuerySawBoat::name() const {
    static const Symbol registered(u"sawBoat");
    return registered;
}

InteractionArgs* InteractionQuerySawBoat::validate(InteractionArgs& args, std::int32_t level) {
    static const Symbol HANNAH(u"hannah");
    static const Symbol SAW(u"saw");
    auto* record = dynamic_cast<InteractionArgsSawBoat*>(&args);
    // A wrong record type, a null animal or boat, or an animal not available at the level gives
    // null.
    if (!record || !record->animal || !record->boat || !record->animal->isAvailable(level)) return nullptr;
    const animal::Animal& sawyer = *record->animal;
    // An animal without a definition is rejected, as is a hannah who does not hold a saw.
    if (!sawyer.definition() || sawyer.definition()->name() != HANNAH || !sawyer.holdsItemNamed(SAW)) return nullptr;
    return new InteractionArgsSawBoat(record->animal, record->boat);
}

Interaction* InteractionQuerySawBoat::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionSawBoat, InteractionArgsSawBoat>(args, userInitiated);
}

InteractionSawBoat::InteractionSawBoat(InteractionArgsSawBoat* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal) {
    // A boat without the sawyer's line is sawn where she stands.
    if (item::AttachLine* line = args->boat->attachLineNamed(Symbol(u"hannahSaw")))
        m_animal->pushBehavior(new animal::BehaviorMoveToNode(*m_animal, line, args->boat->position()));
    // The turn is queued after any walk, so she faces right once at her place.
    m_animal->pushBehavior(new animal::BehaviorSetOrientation(*m_animal, island::Object::RIGHT));
    m_animal->pushBehavior(new animal::BehaviorSimpleSkeleton(*m_animal, Symbol(u"sawBoatBegin"), true));
    m_animal->pushBehavior(new animal::BehaviorSimpleSkeleton(*m_animal, Symbol(u"sawBoat"), true, -1.0f));
}

Symbol InteractionSawBoat::name() const { return InteractionQuerySawBoat().name(); }

void InteractionSawBoat::update(float dt) {
    endPlayedSkeleton(*m_animal);
    Interaction::update(dt);
    // A finished interaction runs no more scripts. While she walks or turns the front behaviour is
    // not a simple skeleton, so both timers hold still.
    if (isFinished() || !m_animal->isFrontBehavior(animal::SIMPLE_SKELETON)) return;
    m_dustTimer -= dt;
    // Any overshoot is discarded. From 0.2 with dt 0.4 the timer reaches -0.2, the dust script
    // runs, and the timer restarts at a fresh 0.3 to 1.4.
    if (m_dustTimer <= 0.0f) {
        runSawScript(u"sawDustClouds", *m_animal);
        m_dustTimer = math::FloatRange(0.3f, 1.4f).random();
    }
    m_soundTimer -= dt;
    // Counts down apart from the dust timer, so the two scripts fall on unrelated frames.
    if (m_soundTimer <= 0.0f) {
        runSawScript(u"sawSound", *m_animal);
        m_soundTimer = math::FloatRange(0.5f, 1.5f).random();
    }
}

}  // namespace interaction
