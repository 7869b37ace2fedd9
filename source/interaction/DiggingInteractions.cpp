/*
 * Runs digging with a shovel and planting a held seed, both aimed at a point in an area. The dig
 * takes its treasure from the director up front, walks to the point, and then, by the ground's
 * region type, fails on rock or digs on land. A dig with a treasure uncovers it, creates the item
 * at the spot and runs island scripts along the way, while an empty one reports nothing found. For
 * the player's dig a discovery screen is opened, and screenNotification ends the interaction when
 * that screen closes. Planting walks to the point, plays the plant action where the ground allows
 * and sets the seed down beside the animal.
 */
#include "interaction/DiggingInteractions.h"

#include <vector>

#include "animal/Animal.h"
#include "animal/AnimalAI.h"
#include "animal/AnimalDefinition.h"
#include "animal/Behaviors.h"
#include "interaction/AreaPointValidation.h"
#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "error/ErrorReport.h"
#include "framework/Framework.h"
#include "interaction/Director.h"
#include "interaction/InteractionManager.h"
#include "interaction/SkeletonEnding.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "island/Region.h"
#include "item/Item.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "item/ItemGeneticPlant.h"
#include "math/Random.h"
#include "screen/Screen.h"

namespace interaction {

namespace {

island::Island* diggingIsland() { return island::Islands::instance().currentIsland(); }

Director* diggingDirector() {
    island::Island* island = diggingIsland();
    // The director is reached through the current island's interaction manager; null without an
    // island.
    return island ? island->interactionManager().director() : nullptr;
}

// The type of the region holding the point on the current island; none
// without an island or regions.
std::int32_t diggingRegionType(const math::Vector3D& point) {
    island::Island* island = diggingIsland();
    const island::Region* region = island && island->definition() ? island->definition()->regionAtPoint(point) : nullptr;
    return region ? region->type : island::Region::NONE;
}

bool mayDig(animal::Animal& animal, std::int32_t level) {
    const Symbol kind = animal.definition() ? animal.definition()->name() : Symbol();
    // Three conditions: available at the level, holding an item named shovel, and a definition
    // named one of the two allowed kinds; with no definition the name is the default Symbol, which
    // matches neither.
    return animal.isAvailable(level) && animal.hasHeldNamed(Symbol(u"shovel")) &&
           (kind == Symbol(u"monkey") || kind == Symbol(u"hannah"));
}

item::ItemGeneticPlant* heldSeed(const animal::Animal& animal) {
    // Only the first held item is considered; null when it is not a plant.
    return dynamic_cast<item::ItemGeneticPlant*>(animal.firstHeld());
}

}  // namespace

// ---- the queries --------------------------------------------------------------------------------

Symbol InteractionQueryDig::name() const {
    static const Symbol registered(u"dig");
    return registered;
}
InteractionArgs* InteractionQueryDig::validate(InteractionArgs& args, std::int32_t level) {
    // Validation uses the same check as propose, so accepted and proposed digs need the same
    // shovel and kind.
    return validateAnimalAtPoint(args, [level](animal::Animal& animal) { return mayDig(animal, level); });
}
InteractionArgs* InteractionQueryDig::propose(animal::Animal& animal, std::int32_t level) {
    island::Island* island = diggingIsland();
    if (!mayDig(animal, level) || !island || !island->definition()) return nullptr;
    const island::IslandDefinition& ground = *island->definition();
    std::vector<const island::Region*> land;
    for (unsigned i = 0; i < ground.regionCount(); ++i)
        if (const island::Region* region = ground.regionAt(i); region && region->type == island::Region::LAND)
            land.push_back(region);
    if (land.empty()) return nullptr;
    // Example: with three land regions and random() returning 7, 7 % 3 picks index 1.
    const island::Region* chosen = land[static_cast<std::size_t>(math::random()) % land.size()];
    // The target is a random point of the chosen region, in the island's area.
    return new InteractionArgsAnimalAreaPoint(&animal, island->area(), chosen->randomPoint());
}
Interaction* InteractionQueryDig::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionDig, InteractionArgsAnimalAreaPoint>(args, userInitiated);
}

Symbol InteractionQueryPlantSeed::name() const {
    static const Symbol registered(u"plantSeed");
    return registered;
}
InteractionArgs* InteractionQueryPlantSeed::validate(InteractionArgs& args, std::int32_t level) {
    return validateAnimalAtPoint(
        args, [level](animal::Animal& animal) { return animal.isAvailable(level) && heldSeed(animal); });
}
Interaction* InteractionQueryPlantSeed::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionPlantSeed, InteractionArgsAnimalAreaPoint>(args, userInitiated);
}

// ---- digging ------------------------------------------------------------------------------------

InteractionDig::InteractionDig(InteractionArgsAnimalAreaPoint* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal), m_node(args->area), m_position(args->point) {
    // The treasure is fixed before walking; with no director it stays the default Symbol and the
    // dig later finds nothing.
    if (Director* director = diggingDirector()) m_treasure = director->chooseDigTreasure();
    enterState(WALKING);
}

Symbol InteractionDig::name() const { return InteractionQueryDig().name(); }

bool InteractionDig::interruptibleAtLevel1() {
    // Only a player's dig is shielded, and only while uncovering or showing its find; director
    // digs report true in every state.
    return !(isUserInitiated() && (m_state == UNCOVERING || m_state == SHOWING));
}

void InteractionDig::enterState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    // The reset lets update time script starts from the state's beginning; m_scriptStarted is not
    // reset, and the walk's end enters only one of DIGGING and DIG_FAILING.
    m_stateTime = 0.0f;
    auto play = [this](const char16_t* action, float seconds = -2.0f) {
        // -2 stands for "once, for the length of its animation".
        m_animal->pushBehavior(seconds == -2.0f
                                   ? new animal::BehaviorSimpleSkeleton(*m_animal, Symbol(action), true)
                                   : new animal::BehaviorSimpleSkeleton(*m_animal, Symbol(action), true, seconds));
    };
    switch (state) {
        case WALKING:
            m_animal->pushBehavior(new animal::BehaviorMoveToNode(*m_animal, m_node, m_position));
            break;
        case DIGGING:
            play(u"dig");
            break;
        case DIG_FAILING:
            play(u"digFail");
            break;
        case FOUND_NOTHING:
            play(u"dugUpNothing");
            // Reports through digTreasureFound just as SHOWING does, so both endings reach the
            // director.
            if (Director* director = diggingDirector()) director->digTreasureFound();
            break;
        case UNCOVERING:
            play(u"digUncover");
            // Only the player's dig opens a discovery screen.
            if (isUserInitiated()) {
                island::Island* island = diggingIsland();
                // Without a framework the text is empty, and the discovery is still presented.
                const String text =
                    Framework::exists()
                        ? Framework::instance()->settingString(Symbol(u"dugItemText"), u"interaction::InteractionDig")
                        : String();
                if (island)
                    island->presentDiscovery(m_animal->position(), math::Vector2D(0.0f, 100.0f), text, m_treasure,
                                             false);
            }
            break;
        case SHOWING:
            // The player's find is shown until the screen presenting it closes.
            play(u"dugUpItem", isUserInitiated() ? -1.0f : 2.0f);
            if (Director* director = diggingDirector()) director->digTreasureFound();
            break;
        default:
            break;
    }
}

void InteractionDig::runDigScript(const char16_t* procedure, bool withItem) {
    island::Island* island = diggingIsland();
    if (!island) return;
    bang::Dictionary arguments;
    // The treasure goes to the script under the key item only when asked; digFail and digUncover
    // run without it.
    if (withItem) arguments.insert(Symbol(u"item"), bang::Token(m_treasure));
    // Scripts run at the dig point, not at the animal's position.
    island->runScriptAt(Symbol(procedure), m_position, true, arguments);
}

void InteractionDig::update(float dt) {
    m_stateTime += dt;
    // Example: at 60 frames a second the dig script starts around the 30th DIGGING frame, and the
    // flag keeps it from starting again.
    if (m_state == DIGGING && m_stateTime >= 0.5f && !m_scriptStarted) {
        m_scriptStarted = true;
        runDigScript(u"dig", true);
    } else if (m_state == DIG_FAILING && m_stateTime >= 0.9f && !m_scriptStarted) {
        m_scriptStarted = true;
        runDigScript(u"digFail", false);
    } else if (m_state == UNCOVERING) {
        runDigScript(u"digUncover", false);
    }
    // Script checks come before the animation check and the base update of this frame.
    endPlayedSkeleton(*m_animal);
    Interaction::update(dt);
}

void InteractionDig::onBehaviorFinished(animal::Animal& animal, std::int32_t kind) {
    (void)animal;
    if (m_state == WALKING && kind == animal::MOVE_TO_NODE) {
        // The ground is read at the dig point, not where the walk ended; any type other than rock
        // or land leaves the dig in WALKING with nothing queued.
        const std::int32_t ground = diggingRegionType(m_position);
        if (ground == island::Region::ROCK)
            enterState(DIG_FAILING);
        else if (ground == island::Region::LAND)
            enterState(DIGGING);
    } else if (m_state == DIGGING) {
        // Digging earns a play point whether or not anything is buried.
        if (animal::AnimalAI* needs = m_animal->ai()) needs->addPoint(GOAL_PLAY);
        // Both the default and the empty Symbol count as no treasure.
        const bool nothingBuried = m_treasure == Symbol() || m_treasure == Symbol::empty();
        enterState(nothingBuried ? FOUND_NOTHING : UNCOVERING);
    } else if (m_state == UNCOVERING) {
        // SHOWING is entered before the item exists, so a later screen notification no longer sees
        // UNCOVERING and does not create the item a second time.
        enterState(SHOWING);
        uncoverTreasure();
    }
}

void InteractionDig::uncoverTreasure() {
    island::Island* island = diggingIsland();
    item::ItemDefinition* kind = item::ItemDatabase::instance().definition(m_treasure);
    item::Item* found = kind ? kind->createItem() : nullptr;
    if (!found || !island) {
        // Deleting covers an item that was made while there is no island to take it.
        delete found;
        // A missing definition or island only warns; the dig goes on with no item.
        error::warning(u"source/interaction/DiggingInteractions.cpp", __LINE__, "interaction::InteractionDig",
                       String(u"There is no item definition '") + m_treasure.toString() +
                           String(u"' for the dug-up treasure; nothing is found."),
                       false);
        return;
    }
    // A special shovel makes the find special too.
    if (const item::Item* shovel = m_animal->firstHeld(); shovel && shovel->isSpecial()) found->setSpecial(true);
    // Raised 5 on z above the dig point.
    found->setPosition(m_position + math::Vector3D(0.0f, 0.0f, 5.0f));
    found->setRevealing();
    island->insertObject(found);
    // The reveal script runs after the item is inserted and gets the treasure name.
    runDigScript(u"dugItemRevealed", true);
}

void InteractionDig::screenNotification(screen::Screen* current, Symbol next) {
    (void)next;
    // Only the discovery screen matters; next is not used.
    if (!current || current->name() != Symbol(u"itemDiscovered")) return;
    // The player may close the find's page before the uncovering is over:
    // the find is made then, as when the uncovering ends, so it is not lost
    // (and the director counts it).
    if (m_state == UNCOVERING) {
        enterState(SHOWING);
        uncoverTreasure();
    }
    // Closing the discovery screen ends the dig whatever its state.
    finish();
}

// ---- planting -----------------------------------------------------------------------------------

InteractionPlantSeed::InteractionPlantSeed(InteractionArgsAnimalAreaPoint* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal) {
    // Walks first; everything else waits for onBehaviorFinished.
    m_animal->pushBehavior(new animal::BehaviorMoveToNode(*m_animal, args->area, args->point));
}

Symbol InteractionPlantSeed::name() const { return InteractionQueryPlantSeed().name(); }

void InteractionPlantSeed::update(float dt) {
    endPlayedSkeleton(*m_animal);
    Interaction::update(dt);
}

void InteractionPlantSeed::onBehaviorFinished(animal::Animal& animal, std::int32_t kind) {
    (void)animal;
    if (kind == animal::MOVE_TO_NODE) {
        island::Island* island = diggingIsland();
        const bool underwater = island && island->definition() && island->definition()->isUnderwater();
        // On an underwater island planting needs no region check; elsewhere the animal must stand
        // on LAND, checked at its actual position, and on other ground nothing is queued.
        if (underwater || diggingRegionType(m_animal->position()) == island::Region::LAND) {
            m_animal->pushBehavior(new animal::BehaviorSimpleSkeleton(*m_animal, Symbol(u"plantSeed"), true));
            m_state = PLANTING;
        }
        return;
    }
    // Any finished simple-skeleton behavior is taken as the plant action's end; m_state is not
    // checked.
    if (kind != animal::SIMPLE_SKELETON) return;
    // The seed may have left the animal's hands meanwhile: then nothing is planted.
    item::ItemGeneticPlant* seed = heldSeed(*m_animal);
    if (!seed) return;
    m_animal->dropHeld();
    // Shifted 20 toward the facing side from where dropHeld leaves it: -20 for LEFT, +20
    // otherwise, so x 100 becomes 80 or 120.
    const float side = m_animal->orientation() == island::Object::LEFT ? -20.0f : 20.0f;
    seed->setPosition(seed->position() + math::Vector3D(side, 0.0f, 0.0f));
    seed->plant();
}

}  // namespace interaction
