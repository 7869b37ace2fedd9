/*
 * Registers the game's interaction queries for a test and takes them out again when the test ends.
 * GAME_QUERY_ROWS holds the expected properties of each query, and GameRegistrationsTest checks
 * the live registry against it. RegisteredGameQueries runs the start-up registration when it is
 * built. When it is destroyed, it walks the same table and removes every name, so the table alone
 * decides what is cleaned up. A name that the start-up call registers but the table lacks would
 * stay in the registry after the guard is gone.
 */
#pragma once
// The game's interaction queries as the start-up call registers them: each
// name with whether the autonomous choice may start it (it proposes
// arguments of its own), the need it serves (GOAL_NONE: none) and the kind of
// arguments record it takes. Tests that
// register the game's queries hold a RegisteredGameQueries, which takes every
// one of these names out of the registry again when it goes, so the tests
// after it find the registry as they left it.

#include <cstdint>

#include "interaction/Interaction.h"
#include "interaction/InteractionRegistrations.h"
#include "misc/Symbol.h"

namespace game_queries_testing {

// One expected registration. GameRegistrationsTest compares each field against the query that the
// registry finds under the row's name.
struct GameQueryRow {
    // A UTF-16 literal, wrapped in a Symbol both to look the query up and to remove it.
    const char16_t* name;
    // Only false is checked. For such a row, the registration test expects propose to return null
    // for both the monkey and the crab at director level. A true row is not checked for actually
    // proposing.
    bool proposes;
    // The one goal for which servesGoal must be true. With GOAL_NONE, every goal from GOAL_EAT up
    // to GOAL_NONE must give false, so such a query serves no need at all.
    std::int32_t goal;
    // The kind of arguments record its validate takes ("Animal": the plain
    // record of one animal).
    const char* record;
};

// Holds 69 rows, the count that GameRegistrationsTest asserts. The rows carry the same names, in
// the same order, as GAME_QUERY_NAMES in GameQueryNames.h, so a change to one table needs the same
// change in the other.
inline constexpr GameQueryRow GAME_QUERY_ROWS[] = {
    {u"addItemToBlender", true, interaction::GOAL_EAT, "AddItemToBlender"},
    {u"addItemToCauldron", false, interaction::GOAL_NONE, "AddItemToCauldron"},
    {u"addItemToRaft", false, interaction::GOAL_NONE, "AddItemToRaft"},
    {u"admireBananaBoat", false, interaction::GOAL_NONE, "AnimalItem"},
    {u"admireCannon", false, interaction::GOAL_NONE, "AnimalItem"},
    {u"admireCauldron", false, interaction::GOAL_NONE, "Animal"},
    {u"admireCrystals", false, interaction::GOAL_NONE, "Animal"},
    {u"admireDoor", false, interaction::GOAL_NONE, "Animal"},
    {u"admireFireflies", false, interaction::GOAL_NONE, "Animal"},
    {u"admireGemFlower", false, interaction::GOAL_NONE, "Animal"},
    {u"admireJellyfish", false, interaction::GOAL_NONE, "Animal"},
    {u"admireLocket", false, interaction::GOAL_NONE, "AnimalItem"},
    {u"admireMoby", false, interaction::GOAL_NONE, "AnimalItem"},
    {u"admirePalace", false, interaction::GOAL_NONE, "Animal"},
    {u"admirePirateScrolls", false, interaction::GOAL_NONE, "Animal"},
    {u"admireRaft", false, interaction::GOAL_NONE, "AdmireRaft"},
    {u"admireTurtles", false, interaction::GOAL_NONE, "Animal"},
    {u"admireWaterfall", false, interaction::GOAL_NONE, "Animal"},
    {u"awaitUser", false, interaction::GOAL_NONE, "Animal"},
    {u"blowConch", false, interaction::GOAL_PLAY, "Animal"},
    {u"celebrate", true, interaction::GOAL_PLAY, "Animal"},
    {u"climbItem", true, interaction::GOAL_PLAY, "ClimbItem"},
    {u"crabHide", true, interaction::GOAL_SLEEP, "Animal"},
    {u"crabPinch", true, interaction::GOAL_PLAY, "CrabPinch"},
    {u"desire", true, interaction::GOAL_NONE, "Animal"},
    {u"dig", true, interaction::GOAL_PLAY, "AnimalPosition"},
    {u"donItem", true, interaction::GOAL_PLAY, "AnimalItem"},
    {u"drink", true, interaction::GOAL_EAT, "Animal"},
    {u"eat", true, interaction::GOAL_NONE, "Animal"},
    {u"fish", false, interaction::GOAL_PLAY, "AnimalPosition"},
    {u"fixBoat", false, interaction::GOAL_NONE, "FixBoat"},
    {u"hammerBoat", false, interaction::GOAL_NONE, "HammerBoat"},
    {u"hitByItem", false, interaction::GOAL_NONE, "HitByItem"},
    {u"hitItemWithMallet", false, interaction::GOAL_PLAY, "AnimalItem"},
    {u"horatioEat", true, interaction::GOAL_EAT, "Animal"},
    {u"idle", true, interaction::GOAL_NONE, "Animal"},
    {u"juggleItem", false, interaction::GOAL_PLAY, "AnimalItem"},
    {u"launch", false, interaction::GOAL_NONE, "Launch"},
    {u"moveRandom", true, interaction::GOAL_NONE, "Animal"},
    {u"moveToAnimal", false, interaction::GOAL_NONE, "AnimalAnimal"},
    {u"moveToPosition", false, interaction::GOAL_NONE, "MoveToPosition"},
    {u"paintBoat", false, interaction::GOAL_NONE, "PaintBoat"},
    {u"pickUpItem", true, interaction::GOAL_NONE, "AnimalItem"},
    {u"pinched", false, interaction::GOAL_NONE, "Animal"},
    {u"placePearl", false, interaction::GOAL_NONE, "PlacePearl"},
    {u"plantSeed", false, interaction::GOAL_SLEEP, "AnimalPosition"},
    {u"playInstrument", false, interaction::GOAL_PLAY, "PlayInstrument"},
    {u"putDownItem", false, interaction::GOAL_NONE, "AnimalPosition"},
    {u"putDownRaftItem", false, interaction::GOAL_NONE, "AnimalPosition"},
    {u"rideTurtle", false, interaction::GOAL_PLAY, "RideTurtle"},
    {u"satisfied", true, interaction::GOAL_PLAY, "Animal"},
    {u"sawBoat", false, interaction::GOAL_NONE, "SawBoat"},
    {u"sit", true, interaction::GOAL_SLEEP, "Animal"},
    {u"sleep", true, interaction::GOAL_SLEEP, "Animal"},
    {u"snorkel", false, interaction::GOAL_PLAY, "AnimalPosition"},
    {u"snorkelAI", true, interaction::GOAL_PLAY, "Animal"},
    {u"stand", true, interaction::GOAL_NONE, "Animal"},
    {u"startBlender", true, interaction::GOAL_EAT, "StartBlender"},
    {u"swapRockets", false, interaction::GOAL_NONE, "SwapRockets"},
    {u"swim", true, interaction::GOAL_PLAY, "Animal"},
    {u"takeFoodFromDispenser", false, interaction::GOAL_EAT, "TakeFoodFromDispenser"},
    {u"takeMinibarDrink", false, interaction::GOAL_EAT, "TakeMinibarDrink"},
    {u"taskSkip", false, interaction::GOAL_NONE, "Animal"},
    {u"throwItem", false, interaction::GOAL_PLAY, "AnimalPosition"},
    {u"useCannonFlower", false, interaction::GOAL_NONE, "AnimalItem"},
    {u"waterBalloonFight", true, interaction::GOAL_PLAY, "Animal"},
    {u"waterPlant", true, interaction::GOAL_SLEEP, "AnimalItem"},
    {u"windSong", false, interaction::GOAL_NONE, "WindSong"},
    {u"yawn", true, interaction::GOAL_SLEEP, "Animal"},
};

// A scope guard: declare it first in a test body so the registrations last exactly as long as the
// test.
class RegisteredGameQueries {
public:
    // Registers the full game set through the start-up call. Nothing here checks what that call
    // entered.
    RegisteredGameQueries() { interaction::registerInteractionQueries(); }
    ~RegisteredGameQueries() {
        // Removal goes by name only, so whatever query is registered under one of these names when
        // the guard ends is taken out, whether or not the start-up call put it there.
        for (const GameQueryRow& row : GAME_QUERY_ROWS)
            interaction::InteractionQueryRegistry::instance().remove(Symbol(row.name));
    }
    // A copy would run the removal a second time. One guard's end would then empty the registry
    // while the other still seemed to hold it.
    RegisteredGameQueries(const RegisteredGameQueries&) = delete;
    RegisteredGameQueries& operator=(const RegisteredGameQueries&) = delete;
};

}  // namespace game_queries_testing
