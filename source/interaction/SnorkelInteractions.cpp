/*
 * Runs the two snorkelling interactions and the queries that admit them. Each query checks its
 * animal and returns a fresh argument record, from which `create` builds the interaction.
 * `InteractionSnorkelDive` is a state machine driven by the animal's behaviours: each state pushes
 * a behaviour, and when that behaviour finishes, `onBehaviorFinished` picks the next state. The
 * shared path runs DIVING, SURFACING, the director's choice of treasure, FOUND_NOTHING or FOUND,
 * then AFTER_DIVE. The player's and the animals' subclasses add their own approach, swim and
 * after-dive steps through `enterOwnState`. `update` must run each frame, because it ends timed
 * skeletons and waits that would otherwise never finish.
 */
#include "interaction/SnorkelInteractions.h"

#include <cstddef>

#include "animal/Accessory.h"
#include "animal/Animal.h"
#include "animal/AnimalDefinition.h"
#include "animal/Behaviors.h"
#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "error/ErrorReport.h"
#include "framework/Framework.h"
#include "framework/InputEvent.h"
#include "interaction/Director.h"
#include "interaction/SkeletonEnding.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "island/Region.h"
#include "island/ViewController.h"
#include "item/Item.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "math/Box.h"
#include "math/Random.h"
#include "math/Vector2D.h"
#include "screen/Screen.h"
#include "string/XString.h"

namespace interaction {

namespace {

// Can be null; every caller here checks the result before using it.
island::Island* snorkelIsland() { return island::Islands::instance().currentIsland(); }

// The water a dive needs.
constexpr float SNORKEL_MIN_DIVE_DEPTH = 40.0f;

// The gear, in the order it is checked and fetched.
const Symbol* snorkelGear() {
    // A function-local static, so it is built once. Index 0 must stay the snorkel, because
    // `revealTreasure` reads the special flag from `snorkelGear()[0]`.
    static const Symbol gear[] = {Symbol(u"snorkel"), Symbol(u"flipperLeft"), Symbol(u"flipperRight")};
    return gear;
}
// Must equal the length of the array above; each loop over the gear uses this count, not the
// array.
constexpr std::size_t SNORKEL_GEAR_COUNT = 3;

// Returns false at the first missing piece, so all three must be worn.
bool wearsSnorkelGear(const animal::Animal& animal) {
    for (std::size_t i = 0; i < SNORKEL_GEAR_COUNT; ++i)
        if (!animal.hasWornNamed(snorkelGear()[i])) return false;
    return true;
}

// The worn item of the definition name; null when none is worn.
item::Item* wornSnorkelItem(const animal::Animal& animal, Symbol name) {
    // Only WORN accessories that hold an item count. The first one whose definition name matches
    // is returned.
    for (const animal::Accessory* accessory : animal.accessories())
        if (accessory->kind() == animal::Accessory::WORN && accessory->item() &&
            accessory->item()->definitionName() == name)
            return accessory->item();
    return nullptr;
}

// The view back at the window's centre at zoom 1 over the seconds.
void recentreSnorkelView(float seconds) {
    // With no current island the view is left where it is.
    if (island::Island* island = snorkelIsland())
        island->viewController().panTo(math::Vector2D(island::ViewController::WINDOW_WIDTH / 2,
                                                      island::ViewController::WINDOW_HEIGHT / 2),
                                       1.0f, seconds, false);
}

// Each piece must be worn or lie somewhere on the current island. For example, a worn snorkel, a
// left flipper lying on the island and a right flipper in neither place gives false. With no
// island, only worn pieces count.
bool maySnorkelOnOwn(animal::Animal& animal, std::int32_t level) {
    if (!animal.isAvailable(level) || !animal.definition()) return false;
    const Symbol kind = animal.definition()->name();
    if (kind != Symbol(u"monkey") && kind != Symbol(u"hannah")) return false;
    island::Island* island = snorkelIsland();
    for (std::size_t i = 0; i < SNORKEL_GEAR_COUNT; ++i) {
        const Symbol piece = snorkelGear()[i];
        if (!animal.hasWornNamed(piece) && !(island && island->firstItemNamed(piece))) return false;
    }
    return true;
}

}  // namespace

// The cheap gear test runs before the island look-ups. Water depth is tested only when
// `requireDeepWater` is set, so a shallow point still passes as long as its region is water.
bool canSnorkel(const animal::Animal& animal, const math::Vector3D& point, bool requireDeepWater) {
    if (!wearsSnorkelGear(animal)) return false;
    island::Island* island = snorkelIsland();
    const island::IslandDefinition* ground = island ? island->definition() : nullptr;
    if (!ground || !ground->animalArea().contains(point)) return false;
    if (requireDeepWater && ground->waterDepth(point) < SNORKEL_MIN_DIVE_DEPTH) return false;
    const island::Region* region = ground->regionAtPoint(point);
    return region && region->isWater();
}

// ---- the queries --------------------------------------------------------------------------------

Symbol InteractionQuerySnorkel::name() const {
    // `InteractionSnorkel::name` builds a temporary query to reach this symbol, so the query and
    // the interaction report the same name.
    static const Symbol registered(u"snorkel");
    return registered;
}
// Rejects anything other than an area-point record, a null or unavailable animal, or a point where
// the animal cannot snorkel even in shallow water. Otherwise it returns a new copy of the record.
InteractionArgs* InteractionQuerySnorkel::validate(InteractionArgs& args, std::int32_t level) {
    auto* record = dynamic_cast<InteractionArgsAnimalAreaPoint*>(&args);
    if (!record || !record->animal || !record->animal->isAvailable(level) ||
        !canSnorkel(*record->animal, record->point, false))
        return nullptr;
    return new InteractionArgsAnimalAreaPoint(record->animal, record->area, record->point);
}
Interaction* InteractionQuerySnorkel::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionSnorkel, InteractionArgsAnimalAreaPoint>(args, userInitiated);
}

Symbol InteractionQuerySnorkelAI::name() const {
    static const Symbol registered(u"snorkelAI");
    return registered;
}
InteractionArgs* InteractionQuerySnorkelAI::validate(InteractionArgs& args, std::int32_t level) {
    auto* record = dynamic_cast<InteractionArgsAnimal*>(&args);
    // Uses the same test that `propose` uses, so a validated record and a proposed one admit the
    // same animals.
    if (!record || !record->animal || !maySnorkelOnOwn(*record->animal, level)) return nullptr;
    return new InteractionArgsAnimal(record->animal);
}
InteractionArgs* InteractionQuerySnorkelAI::propose(animal::Animal& animal, std::int32_t level) {
    return maySnorkelOnOwn(animal, level) ? new InteractionArgsAnimal(&animal) : nullptr;
}
Interaction* InteractionQuerySnorkelAI::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionSnorkelAI, InteractionArgsAnimal>(args, userInitiated);
}

// ---- the dive -----------------------------------------------------------------------------------

InteractionSnorkelDive::InteractionSnorkelDive(InteractionArgsOneAnimal* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal) {}

// Re-entering the current state does nothing, so each state's entry actions run once per entry.
// States the dive does not share go to the subclass through `enterOwnState`.
void InteractionSnorkelDive::enterState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_timeInState = 0.0f;
    switch (state) {
        case DIVING:
            // The dive script runs at `divePoint()` before the skeleton is pushed; the skeleton's
            // finish moves the dive on to SURFACING.
            runDiveScript(u"snorkelDive", divePoint(), false);
            m_animal->pushBehavior(new animal::BehaviorSimpleSkeleton(*m_animal, Symbol(u"snorkelDive"), true));
            break;
        case SURFACING:
            // Clearing both flags lets `update` fire each surfacing effect exactly once per
            // surfacing.
            m_surfaceScriptRun = false;
            m_blowScriptRun = false;
            m_animal->pushBehavior(new animal::BehaviorSimpleSkeleton(*m_animal, Symbol(u"snorkelSurface"), true));
            break;
        case FOUND_NOTHING:
            m_animal->pushBehavior(new animal::BehaviorSimpleSkeleton(*m_animal, Symbol(u"snorkelShrug"), true));
            // The shrug also tells the director, through `digTreasureFound`, that the dive has
            // ended.
            if (Director* director = Interaction::director()) director->digTreasureFound();
            break;
        case FOUND:
            revealTreasure();
            break;
        default:
            enterOwnState(state);
            break;
    }
}

// The seconds are kept so that `update` can end the WAIT behaviour on time. A negative value is
// never passed to `endFrontBehaviorAfter`, so such a wait lasts until something else clears it.
void InteractionSnorkelDive::waitFor(float seconds) {
    m_waitSeconds = seconds;
    m_animal->pushBehavior(new animal::BehaviorWait(*m_animal, seconds));
}

// Does nothing without an island. With `withItem`, the script receives the chosen treasure under
// the key "item".
void InteractionSnorkelDive::runDiveScript(const char16_t* procedure, const math::Vector3D& at, bool withItem) {
    island::Island* island = snorkelIsland();
    if (!island) return;
    bang::Dictionary arguments;
    if (withItem) arguments.insert(Symbol(u"item"), bang::Token(m_treasure));
    island->runScriptAt(Symbol(procedure), at, true, arguments);
}

void InteractionSnorkelDive::update(float dt) {
    endPlayedSkeleton(*m_animal);
    if (m_waitSeconds >= 0.0f) endFrontBehaviorAfter(*m_animal, animal::WAIT, m_waitSeconds);
    Interaction::update(dt);
    m_timeInState += dt;
    if (m_state != SURFACING) return;
    if (m_timeInState > 0.9f && !m_surfaceScriptRun) {
        m_surfaceScriptRun = true;
        runDiveScript(u"snorkelSurface", m_animal->position(), false);
    }
    if (m_timeInState > 1.5f && !m_blowScriptRun) {
        m_blowScriptRun = true;
        runDiveScript(u"snorkelBlow", m_animal->position(), false);
    }
}

// The kind of behaviour that finished is ignored here: any finish moves the shared states on.
// APPROACHING, SWIMMING_ONLY and AFTER_DIVE are left to the subclasses.
void InteractionSnorkelDive::onBehaviorFinished(animal::Animal& animal, std::int32_t kind) {
    (void)animal;
    (void)kind;
    switch (m_state) {
        case DIVING:
            enterState(SURFACING);
            break;
        case SURFACING:
            chooseTreasure();
            break;
        case FOUND_NOTHING:
        case FOUND:
            enterState(AFTER_DIVE);
            break;
        default:
            break;
    }
}

// Both the default symbol and `Symbol::empty()` count as nothing. A name the item database does
// not know is reported as a warning and then treated as nothing.
void InteractionSnorkelDive::chooseTreasure() {
    Director* director = Interaction::director();
    m_treasure = director ? director->chooseSnorkelTreasure() : Symbol::empty();
    const bool nothing = m_treasure == Symbol() || m_treasure == Symbol::empty();
    if (!nothing && !item::ItemDatabase::instance().definition(m_treasure)) {
        error::warning(u"source/interaction/SnorkelInteractions.cpp", __LINE__,
                       "interaction::InteractionSnorkelDive::chooseTreasure",
                       String(u"There is no item definition '") + m_treasure.toString() +
                           String(u"' for the snorkelling treasure; nothing is found."),
                       false);
        m_treasure = Symbol::empty();
        enterState(FOUND_NOTHING);
        return;
    }
    enterState(nothing ? FOUND_NOTHING : FOUND);
}

// When no item can be made, or there is no island, the new item is deleted here, because it was
// never handed to the island. The state then stays FOUND.
void InteractionSnorkelDive::revealTreasure() {
    island::Island* island = snorkelIsland();
    item::ItemDefinition* kind = item::ItemDatabase::instance().definition(m_treasure);
    item::Item* found = kind ? kind->createItem() : nullptr;
    if (!found || !island) {
        delete found;
        return;
    }
    // Only subclasses that opt in copy the special flag, and only from a worn snorkel (gear index
    // 0), not from the flippers.
    if (findInheritsSpecialSnorkel()) {
        const item::Item* snorkel = wornSnorkelItem(*m_animal, snorkelGear()[0]);
        if (snorkel && snorkel->isSpecial()) found->setSpecial(true);
    }
    const math::Vector3D at = divePoint();
    // The find is placed one unit above the dive point, then marked revealing and held before the
    // island takes it.
    found->setPosition(at + math::Vector3D(0.0f, 0.0f, 1.0f));
    found->setRevealing();
    found->setHeld(true);
    island->insertObject(found);
    runDiveScript(u"snorkelItemRevealed", at, true);
    presentFind(*found);
}

// ---- the player's dive --------------------------------------------------------------------------

InteractionSnorkel::InteractionSnorkel(InteractionArgsAnimalAreaPoint* args, bool userInitiated)
    : InteractionSnorkelDive(args, userInitiated), m_node(args->area), m_target(args->point) {
    // `m_state` starts as NO_STATE, so this entry is not skipped. Because it is called from this
    // constructor's body, `enterOwnState` reaches this class's override.
    enterState(APPROACHING);
}

Symbol InteractionSnorkel::name() const { return InteractionQuerySnorkel().name(); }

void InteractionSnorkel::finish() {
    // Read before the base `finish` runs, so the view is re-centred only on the first call.
    const bool alreadyFinished = isFinished();
    InteractionSnorkelDive::finish();
    if (alreadyFinished) return;
    Director* director = Interaction::director();
    if (director && director->recentresAfterSnorkel()) recentreSnorkelView(1.0f);
}

void InteractionSnorkel::enterOwnState(std::int32_t state) {
    island::Island* island = snorkelIsland();
    switch (state) {
        case APPROACHING:
            m_animal->pushBehavior(new animal::BehaviorMoveToNode(*m_animal, m_node, m_target));
            // Both the move and the pan use `m_target`, so the view follows the swim to the
            // clicked point.
            if (island) island->panToSide(m_target, 2.0f);
            break;
        case SWIMMING_ONLY:
            m_animal->pushBehavior(new animal::BehaviorMoveToNode(*m_animal, m_node, m_target));
            recentreSnorkelView(2.0f);
            break;
        case AFTER_DIVE:
            m_animal->clearBehaviors();
            // A negative wait is never ended by `update`, so the animal treads water until a click
            // or a screen change moves it on.
            waitFor(-1.0f);
            break;
        default:
            break;
    }
}

void InteractionSnorkel::presentFind(item::Item& found) {
    (void)found;
    // A duration of -1 is never ended by `endPlayedSkeleton`. The admiring lasts until the
    // item-discovered screen is left and `screenNotification` enters AFTER_DIVE.
    m_animal->pushBehavior(
        new animal::BehaviorSimpleSkeleton(*m_animal, Symbol(u"snorkelAdmireItem"), true, -1.0f));
    if (Director* director = Interaction::director()) director->snorkelTreasureFound();
    island::Island* island = snorkelIsland();
    if (!island) return;
    // Without a Framework the discovery shows empty text.
    const String text =
        Framework::exists()
            ? Framework::instance()->settingString(Symbol(u"snorkelItemText"), u"interaction::InteractionSnorkel")
            : String();
    island->presentDiscovery(m_animal->position(), math::Vector2D(0.0f, 100.0f), text, treasure(), false);
}

bool InteractionSnorkel::handleInput(const framework::Event& event) {
    // Only a button press while treading water is consumed; anything else returns false and is
    // left to other handlers.
    if (event.kind() != framework::Event::MOUSE_BUTTON_DOWN || state() != AFTER_DIVE) return false;
    island::Island* island = snorkelIsland();
    if (!island) return false;
    m_target = island->surfaceAt(event.position());
    m_animal->clearBehaviors();
    // Only the gear and a water region are needed here (shallow water is accepted). Deep water is
    // checked again on arrival.
    enterState(canSnorkel(*m_animal, m_target, false) ? APPROACHING : SWIMMING_ONLY);
    return true;
}

void InteractionSnorkel::screenNotification(screen::Screen* current, Symbol next) {
    (void)next;
    // Entering AFTER_DIVE clears the admiring skeleton that has no end of its own.
    if (current && current->name() == Symbol(u"itemDiscovered")) enterState(AFTER_DIVE);
}

void InteractionSnorkel::onBehaviorFinished(animal::Animal& animal, std::int32_t kind) {
    if (state() == APPROACHING) {
        // On arrival the dive needs deep water at the point actually reached, not at the clicked
        // target. Otherwise the animal goes straight to treading water.
        if (kind == animal::MOVE_TO_NODE)
            enterState(canSnorkel(*m_animal, m_animal->position(), true) ? DIVING : AFTER_DIVE);
    } else if (state() == SWIMMING_ONLY) {
        // The swim lasts at least two seconds.
        if (kind == animal::MOVE_TO_NODE && timeInState() < 2.0f) waitFor(2.0f - timeInState());
    } else {
        InteractionSnorkelDive::onBehaviorFinished(animal, kind);
    }
}

// ---- the animals' own dive ----------------------------------------------------------------------

InteractionSnorkelAI::InteractionSnorkelAI(InteractionArgsAnimal* args, bool userInitiated)
    : InteractionSnorkelDive(args, userInitiated) {
    // Anything held is dropped before the gear is fetched or the swim starts.
    if (m_animal->hasHeld()) m_animal->dropHeld();
    if (wearsAllGear())
        enterState(SWIMMING_ONLY);
    else
        fetchNextGear();
}

Symbol InteractionSnorkelAI::name() const { return InteractionQuerySnorkelAI().name(); }

bool InteractionSnorkelAI::wearsAllGear() const { return wearsSnorkelGear(*m_animal); }

// Fetches the first unworn piece in gear order. If the island does not have it, the whole
// interaction finishes. `enterState(APPROACHING)` is a no-op on later fetches, since the state is
// already APPROACHING.
void InteractionSnorkelAI::fetchNextGear() {
    island::Island* island = snorkelIsland();
    for (std::size_t i = 0; i < SNORKEL_GEAR_COUNT; ++i) {
        const Symbol piece = snorkelGear()[i];
        if (m_animal->hasWornNamed(piece)) continue;
        item::Item* gear = island ? island->firstItemNamed(piece) : nullptr;
        if (!gear) {
            finish();
            return;
        }
        m_animal->pushBehavior(new animal::BehaviorMoveToObject(*m_animal, gear, math::Vector3D(0, 0, 0), 20.0f));
        m_animal->pushBehavior(new animal::BehaviorPickUpItem(*m_animal, gear, true));
        enterState(APPROACHING);
        return;
    }
}

math::Vector3D InteractionSnorkelAI::diveTarget() const {
    island::Island* island = snorkelIsland();
    const island::IslandDefinition* ground = island ? island->definition() : nullptr;
    if (!ground) return m_animal->position();
    // The animal's x is compared with the centre of the animal area: a centre to the right of the
    // animal picks "snorkelLeft".
    const bool leftOfCentre = ground->animalArea().center.x > m_animal->position().x;
    // An island without the snorkelling region of that side (whose look-up
    // would answer the island's first region, land) is dived where it stands.
    const Symbol side(leftOfCentre ? u"snorkelLeft" : u"snorkelRight");
    if (!ground->hasRegion(side)) return m_animal->position();
    const island::Region* region = ground->region(side);
    return region ? region->randomPoint() : m_animal->position();
}

// The AI dives wherever its swim ended, not at the chosen target.
math::Vector3D InteractionSnorkelAI::divePoint() const { return m_animal->position(); }

void InteractionSnorkelAI::enterOwnState(std::int32_t state) {
    switch (state) {
        case SWIMMING_ONLY: {
            island::Island* island = snorkelIsland();
            m_animal->pushBehavior(
                new animal::BehaviorMoveToNode(*m_animal, island ? island->area() : nullptr, diveTarget()));
            break;
        }
        case AFTER_DIVE:
            m_animal->clearBehaviors();
            // The random 1 to 2 second wait is ended by `update` through `m_waitSeconds`.
            waitFor(math::randomFloat(1.0f, 2.0f));
            break;
        default:
            break;
    }
}

void InteractionSnorkelAI::presentFind(item::Item& found) {
    (void)found;
    // Unlike the player's find, this skeleton is ended by `endPlayedSkeleton` after 2 s, and that
    // finish moves FOUND on to AFTER_DIVE. No discovery screen is shown.
    m_animal->pushBehavior(
        new animal::BehaviorSimpleSkeleton(*m_animal, Symbol(u"snorkelAdmireItem"), true, 2.0f));
    if (Director* director = Interaction::director()) director->snorkelTreasureFound();
}

void InteractionSnorkelAI::onBehaviorFinished(animal::Animal& animal, std::int32_t kind) {
    if (state() == APPROACHING) {
        // After each pick-up the animal either swims out or fetches the next missing piece, so the
        // gear is collected one piece at a time.
        if (kind == animal::PICK_UP_ITEM) {
            if (wearsAllGear())
                enterState(SWIMMING_ONLY);
            else
                fetchNextGear();
        }
    } else if (state() == SWIMMING_ONLY) {
        // Reaching the swim target starts the shared dive.
        if (kind == animal::MOVE_TO_NODE) enterState(DIVING);
    } else {
        InteractionSnorkelDive::onBehaviorFinished(animal, kind);
    }
}

}  // namespace interaction
