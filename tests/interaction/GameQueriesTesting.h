#pragma once
// The game's interaction queries as the start-up call registers them: each
// name with whether the autonomous choice may start it (it proposes
// arguments of its own) and the need it serves (GOAL_NONE: none). Tests that
// register the game's queries hold a RegisteredGameQueries, which takes every
// one of these names out of the registry again when it goes, so the tests
// after it find the registry as they left it.

#include <cstdint>

#include "interaction/Interaction.h"
#include "interaction/InteractionRegistrations.h"
#include "misc/Symbol.h"

namespace game_queries_testing {

struct GameQueryRow {
    const char16_t* name;
    bool proposes;
    std::int32_t goal;
};

inline constexpr GameQueryRow GAME_QUERY_ROWS[] = {
    {u"addItemToBlender", true, interaction::GOAL_EAT},
    {u"addItemToCauldron", false, interaction::GOAL_NONE},
    {u"addItemToRaft", false, interaction::GOAL_NONE},
    {u"admireBananaBoat", false, interaction::GOAL_NONE},
    {u"admireCannon", false, interaction::GOAL_NONE},
    {u"admireCauldron", false, interaction::GOAL_NONE},
    {u"admireCrystals", false, interaction::GOAL_NONE},
    {u"admireDoor", false, interaction::GOAL_NONE},
    {u"admireFireflies", false, interaction::GOAL_NONE},
    {u"admireGemFlower", false, interaction::GOAL_NONE},
    {u"admireJellyfish", false, interaction::GOAL_NONE},
    {u"admireLocket", false, interaction::GOAL_NONE},
    {u"admireMoby", false, interaction::GOAL_NONE},
    {u"admirePalace", false, interaction::GOAL_NONE},
    {u"admirePirateScrolls", false, interaction::GOAL_NONE},
    {u"admireRaft", false, interaction::GOAL_NONE},
    {u"admireTurtles", false, interaction::GOAL_NONE},
    {u"admireWaterfall", false, interaction::GOAL_NONE},
    {u"awaitUser", false, interaction::GOAL_NONE},
    {u"blowConch", false, interaction::GOAL_PLAY},
    {u"celebrate", true, interaction::GOAL_PLAY},
    {u"climbItem", true, interaction::GOAL_PLAY},
    {u"crabHide", true, interaction::GOAL_SLEEP},
    {u"crabPinch", true, interaction::GOAL_PLAY},
    {u"desire", true, interaction::GOAL_NONE},
    {u"dig", true, interaction::GOAL_PLAY},
    {u"donItem", true, interaction::GOAL_PLAY},
    {u"drink", true, interaction::GOAL_EAT},
    {u"eat", true, interaction::GOAL_NONE},
    {u"fish", false, interaction::GOAL_PLAY},
    {u"fixBoat", false, interaction::GOAL_NONE},
    {u"hammerBoat", false, interaction::GOAL_NONE},
    {u"hitByItem", false, interaction::GOAL_NONE},
    {u"hitItemWithMallet", false, interaction::GOAL_PLAY},
    {u"horatioEat", true, interaction::GOAL_EAT},
    {u"idle", true, interaction::GOAL_NONE},
    {u"juggleItem", false, interaction::GOAL_PLAY},
    {u"launch", false, interaction::GOAL_NONE},
    {u"moveRandom", true, interaction::GOAL_NONE},
    {u"moveToAnimal", false, interaction::GOAL_NONE},
    {u"moveToPosition", false, interaction::GOAL_NONE},
    {u"paintBoat", false, interaction::GOAL_NONE},
    {u"pickUpItem", true, interaction::GOAL_NONE},
    {u"pinched", false, interaction::GOAL_NONE},
    {u"placePearl", false, interaction::GOAL_NONE},
    {u"plantSeed", false, interaction::GOAL_SLEEP},
    {u"playInstrument", false, interaction::GOAL_PLAY},
    {u"putDownItem", false, interaction::GOAL_NONE},
    {u"putDownRaftItem", false, interaction::GOAL_NONE},
    {u"rideTurtle", false, interaction::GOAL_PLAY},
    {u"satisfied", true, interaction::GOAL_PLAY},
    {u"sawBoat", false, interaction::GOAL_NONE},
    {u"sit", true, interaction::GOAL_SLEEP},
    {u"sleep", true, interaction::GOAL_SLEEP},
    {u"snorkel", false, interaction::GOAL_PLAY},
    {u"snorkelAI", true, interaction::GOAL_PLAY},
    {u"stand", true, interaction::GOAL_NONE},
    {u"startBlender", true, interaction::GOAL_EAT},
    {u"swapRockets", false, interaction::GOAL_NONE},
    {u"swim", true, interaction::GOAL_PLAY},
    {u"takeFoodFromDispenser", false, interaction::GOAL_EAT},
    {u"takeMinibarDrink", false, interaction::GOAL_EAT},
    {u"taskSkip", false, interaction::GOAL_NONE},
    {u"throwItem", false, interaction::GOAL_PLAY},
    {u"useCannonFlower", false, interaction::GOAL_NONE},
    {u"waterBalloonFight", true, interaction::GOAL_PLAY},
    {u"waterPlant", true, interaction::GOAL_SLEEP},
    {u"windSong", false, interaction::GOAL_NONE},
    {u"yawn", true, interaction::GOAL_SLEEP},
};

class RegisteredGameQueries {
public:
    RegisteredGameQueries() { interaction::registerInteractionQueries(); }
    ~RegisteredGameQueries() {
        for (const GameQueryRow& row : GAME_QUERY_ROWS)
            interaction::InteractionQueryRegistry::instance().remove(Symbol(row.name));
    }
    RegisteredGameQueries(const RegisteredGameQueries&) = delete;
    RegisteredGameQueries& operator=(const RegisteredGameQueries&) = delete;
};

}  // namespace game_queries_testing
