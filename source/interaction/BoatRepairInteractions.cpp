/*
 * Implements the five boat and pearl actions that the quests ask for. Each query's validate checks
 * the incoming record through boatRepairRecord, which tests the record type, the animal's name,
 * its availability at the level and, optionally, a held item. It then returns a fresh copy, which
 * create turns into the matching interaction. Horatio's and the crab's work share
 * InteractionBoatWork, which queues the walk, the turn and an endless animation, and runs an
 * effect script on a timer while that animation is in front. Painting, blowing and pearl placing
 * queue their own behaviours in their constructors; the pearl placing finishes in
 * onBehaviorFinished and relies on objectRemoved to forget a removed piece.
 */
#include "interaction/BoatRepairInteractions.h"

#include "animal/Animal.h"
#include "animal/AnimalDefinition.h"
#include "animal/Behaviors.h"
#include "animation/Skeleton.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "item/Item.h"
#include "item/ItemPalacePiece.h"
#include "item/ItemPicture.h"
#include "math/Random.h"
#include "math/Vector2D.h"

namespace interaction {

namespace {

// Matches by the definition's name, not by pointer: a null animal or an animal without a
// definition never matches.
bool isBoatRepairAnimal(const animal::Animal* animal, const char16_t* name) {
    return animal && animal->definition() && animal->definition()->name() == Symbol(name);
}

// The record's animal is the named one, available at the level and holding
// an item of the name (none asked when the name is null).
template <class Record>
Record* boatRepairRecord(InteractionArgs& args, std::int32_t level, const char16_t* animalName,
                         const char16_t* heldName) {
    // A record of another type fails the cast and yields null. The record itself is returned, not
    // a copy; each validate copies the fields it needs into a new record.
    auto* record = dynamic_cast<Record*>(&args);
    if (!record || !isBoatRepairAnimal(record->animal, animalName) || !record->animal->isAvailable(level))
        return nullptr;
    // Tested only once the animal is known to be the named one and available; a null held name
    // skips this test entirely.
    if (heldName && !record->animal->hasHeldNamed(Symbol(heldName))) return nullptr;
    return record;
}

// Null when no island is current; each caller below copes with that, either skipping the script or
// walking with a null area.
island::Island* boatRepairIsland() { return island::Islands::instance().currentIsland(); }

// Runs the named island script at a world point; with no current island nothing happens.
void runBoatRepairScript(const char16_t* procedure, const math::Vector3D& point) {
    if (island::Island* island = boatRepairIsland()) island->runScriptAt(Symbol(procedure), point, true);
}

}  // namespace

math::Vector3D fixBoatWorkPosition() { return math::Vector3D(250.0f, 23.78f, -200.57f); }
math::Vector3D hammerBoatWorkPosition() { return math::Vector3D(104.0f, 23.71f, -97.75f); }

// ---- the queries --------------------------------------------------------------------------------

Symbol InteractionQueryFixBoat::name() const {
    // Built on the first call and reused; the interactions' name() methods return this same symbol
    // through a temporary query, so query and interaction cannot drift apart.
    static const Symbol registered(u"fixBoat");
    return registered;
}
InteractionArgs* InteractionQueryFixBoat::validate(InteractionArgs& args, std::int32_t level) {
    // Horatio needs no held item here; whatever he holds is put down by the interaction's
    // constructor.
    auto* record = boatRepairRecord<InteractionArgsFixBoat>(args, level, u"horatio", nullptr);
    return record ? new InteractionArgsFixBoat(record->animal, record->boat) : nullptr;
}
Interaction* InteractionQueryFixBoat::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionFixBoat, InteractionArgsFixBoat>(args, userInitiated);
}

Symbol InteractionQueryHammerBoat::name() const {
    static const Symbol registered(u"hammerBoat");
    return registered;
}
InteractionArgs* InteractionQueryHammerBoat::validate(InteractionArgs& args, std::int32_t level) {
    auto* record = boatRepairRecord<InteractionArgsHammerBoat>(args, level, u"crab", u"hammer");
    return record ? new InteractionArgsHammerBoat(record->animal, record->boat) : nullptr;
}
Interaction* InteractionQueryHammerBoat::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionHammerBoat, InteractionArgsHammerBoat>(args, userInitiated);
}

Symbol InteractionQueryPaintBoat::name() const {
    static const Symbol registered(u"paintBoat");
    return registered;
}
InteractionArgs* InteractionQueryPaintBoat::validate(InteractionArgs& args, std::int32_t level) {
    auto* record = boatRepairRecord<InteractionArgsPaintBoat>(args, level, u"monkey", u"paint");
    // Painting also carries the record's position, which the interaction walks the monkey to
    // instead of a fixed place.
    return record ? new InteractionArgsPaintBoat(record->animal, record->boat, record->position) : nullptr;
}
Interaction* InteractionQueryPaintBoat::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionPaintBoat, InteractionArgsPaintBoat>(args, userInitiated);
}

Symbol InteractionQueryBlowConch::name() const {
    static const Symbol registered(u"blowConch");
    return registered;
}
InteractionArgs* InteractionQueryBlowConch::validate(InteractionArgs& args, std::int32_t level) {
    // The conch needs only the animal, so the plain one-animal record is checked and copied.
    auto* record = boatRepairRecord<InteractionArgsAnimal>(args, level, u"monkey", u"conchShell");
    return record ? new InteractionArgsAnimal(record->animal) : nullptr;
}
Interaction* InteractionQueryBlowConch::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionBlowConch, InteractionArgsAnimal>(args, userInitiated);
}

Symbol InteractionQueryPlacePearl::name() const {
    static const Symbol registered(u"placePearl");
    return registered;
}
InteractionArgs* InteractionQueryPlacePearl::validate(InteractionArgs& args, std::int32_t level) {
    // The base check passes a null held name, because the pearl test is holdsPalacePearl below
    // rather than a single item name.
    auto* record = boatRepairRecord<InteractionArgsPlacePearl>(args, level, u"monkey", nullptr);
    // Without a piece there is nowhere to walk to.
    if (!record || !record->piece || !item::holdsPalacePearl(*record->animal)) return nullptr;
    return new InteractionArgsPlacePearl(record->animal, record->piece);
}
Interaction* InteractionQueryPlacePearl::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionPlacePearl, InteractionArgsPlacePearl>(args, userInitiated);
}

// ---- working at the boat ------------------------------------------------------------------------

InteractionBoatWork::InteractionBoatWork(InteractionArgsOneAnimal* args, bool userInitiated, const Effect& effect)
    : Interaction(args, userInitiated), m_animal(args->animal), m_effect(effect), m_effectTimer(effect.firstDelay) {}

// Pushed in order: the walk on the current island's area (a null area with no island), the turn to
// the given facing, then the looping work animation. update's timer only runs once that animation
// is the front behaviour.
void InteractionBoatWork::queueWork(const math::Vector3D& place, std::int32_t facing, Symbol animation) {
    island::Island* island = boatRepairIsland();
    m_animal->pushBehavior(new animal::BehaviorMoveToNode(*m_animal, island ? island->area() : nullptr, place));
    m_animal->pushBehavior(new animal::BehaviorSetOrientation(*m_animal, facing));
    m_animal->pushBehavior(new animal::BehaviorSimpleSkeleton(*m_animal, animation, true, -1.0f));
}

// The base update runs first, so a finished interaction is seen before the timer is touched. The
// timer stands still during the walk and the turn, because it counts down only while the skeleton
// animation is in front.
void InteractionBoatWork::update(float dt) {
    Interaction::update(dt);
    if (isFinished() || !m_animal->isFrontBehavior(animal::SIMPLE_SKELETON)) return;
    m_effectTimer -= dt;
    // At zero or below the effect runs at the animal's current position and the timer is redrawn.
    // Example for fixing: the first dust clouds come 2.0 s into the animation, then again after a
    // random 0.3 to 1.4 s each time. With hammering's first delay of 0.0, the first effect fires
    // on the first update with the animation in front.
    if (m_effectTimer > 0.0f) return;
    runBoatRepairScript(m_effect.script, m_animal->position());
    m_effectTimer = math::randomFloat(m_effect.minDelay, m_effect.maxDelay);
}

InteractionFixBoat::InteractionFixBoat(InteractionArgsFixBoat* args, bool userInitiated)
    : InteractionBoatWork(args, userInitiated, Effect{u"workDustClouds", 2.0f, 0.3f, 1.4f}) {
    // Pushed before queueWork, so the putting down comes ahead of the walk.
    if (args->animal->hasHeld()) args->animal->pushBehavior(new animal::BehaviorPutDownItem(*args->animal));
    queueWork(fixBoatWorkPosition(), 1, Symbol(u"workOnBoat"));
}

Symbol InteractionFixBoat::name() const { return InteractionQueryFixBoat().name(); }

InteractionHammerBoat::InteractionHammerBoat(InteractionArgsHammerBoat* args, bool userInitiated)
    : InteractionBoatWork(args, userInitiated, Effect{u"hammerBoat", 0.0f, 0.3f, 1.5f}) {
    queueWork(hammerBoatWorkPosition(), 0, Symbol(u"hammerBoat"));
}

Symbol InteractionHammerBoat::name() const { return InteractionQueryHammerBoat().name(); }

// ---- painting -----------------------------------------------------------------------------------

InteractionPaintBoat::InteractionPaintBoat(InteractionArgsPaintBoat* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal), m_boat(args->boat) {
    // The same walk and turn as queueWork, but the position comes from the record and the last
    // behaviour paints the record's boat instead of playing an endless animation.
    island::Island* island = boatRepairIsland();
    m_animal->pushBehavior(
        new animal::BehaviorMoveToNode(*m_animal, island ? island->area() : nullptr, args->position));
    m_animal->pushBehavior(new animal::BehaviorSetOrientation(*m_animal, 0));
    m_animal->pushBehavior(new animal::BehaviorPaintBoat(*m_animal, m_boat));
}

Symbol InteractionPaintBoat::name() const { return InteractionQueryPaintBoat().name(); }

// ---- the conch ----------------------------------------------------------------------------------

InteractionBlowConch::InteractionBlowConch(InteractionArgsAnimal* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal) {
    // No walk: the monkey blows where it stands, after turning.
    m_animal->pushBehavior(new animal::BehaviorSetOrientation(*m_animal, 0));
    m_animal->pushBehavior(new animal::BehaviorSimpleSkeleton(*m_animal, Symbol(u"blowConch"), true, -1.0f));
}

Symbol InteractionBlowConch::name() const { return InteractionQueryBlowConch().name(); }

void InteractionBlowConch::update(float dt) {
    Interaction::update(dt);
    // m_time keeps growing after the blow, because interruptibleAtLevel2 compares it with the
    // length of the whole animation.
    m_time += dt;
    // The script fires once: on the first update at or past BLOW_DELAY, after which m_blown blocks
    // it. The conch node's position is taken at that moment.
    if (m_time < BLOW_DELAY || m_blown) return;
    runBoatRepairScript(u"blowConch", m_animal->nodePosition(Symbol(u"conch")));
    m_blown = true;
}

bool InteractionBlowConch::interruptibleAtLevel2() {
    // Looked up by name on each call. With no such skeleton the length counts as 0, so any elapsed
    // time above 0 makes the monkey interruptible.
    const animation::Skeleton* blowing = item::ItemPicture::skeletonNamed(Symbol(u"monkeyBlowConch"));
    return m_time > (blowing ? blowing->duration() : 0.0f);
}

// ---- the pearl ----------------------------------------------------------------------------------

InteractionPlacePearl::InteractionPlacePearl(InteractionArgsPlacePearl* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal), m_piece(args->piece) {
    // The target starts as the piece's own position and is replaced by the depth-plane point only
    // when an island exists and the pick hits its plane.
    island::Island* island = boatRepairIsland();
    const math::Vector3D piecePosition = m_piece->position();
    m_placingPoint = piecePosition;
    if (island) {
        // The point in the monkey's depth plane that shows where the piece does.
        const island::PickResult pick = island->pickAt(island->camera().project(piecePosition), m_animal);
        if (pick.planeHit) m_placingPoint = pick.planePoint;
    }
    // Clamp: the monkey stands at least PLACING_DEPTH beyond the piece in z. Example: a piece at z
    // 100 and a pick at z 180 give 250; a pick at z 300 stays 300.
    if (m_placingPoint.z < piecePosition.z + PLACING_DEPTH) m_placingPoint.z = piecePosition.z + PLACING_DEPTH;
    m_animal->pushBehavior(
        new animal::BehaviorMoveToNode(*m_animal, island ? island->area() : nullptr, m_placingPoint));
}

Symbol InteractionPlacePearl::name() const { return InteractionQueryPlacePearl().name(); }

void InteractionPlacePearl::onBehaviorFinished(animal::Animal& animal, std::int32_t kind) {
    (void)animal;
    // Only the end of the walk matters; other behaviours finishing leave the piece alone.
    if (kind != animal::MOVE_TO_NODE) return;
    // Hands emptied on the way (the pearl taken or dropped) leave the piece as it is.
    item::Item* pearl = m_animal->firstHeld();
    // The piece may have been cleared by objectRemoved. A pearl the piece does not accept stays in
    // the hand.
    if (!pearl || !m_piece || !m_piece->acceptsPearl(*pearl)) return;
    m_piece->repair();
    // The pearl is used up only after the repair has happened.
    m_animal->removeHeld();
}

void InteractionPlacePearl::objectRemoved(island::Object* object) {
    // Compared as an island object, since that is the type the removed object arrives in. Clearing
    // the pointer stops a later arrival from touching a removed piece, and the base handler still
    // runs for every object.
    if (m_piece && object == static_cast<island::Object*>(m_piece)) m_piece = nullptr;
    Interaction::objectRemoved(object);
}

}  // namespace interaction
