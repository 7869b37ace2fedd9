#pragma once
// Every name under which the game's start-up call registers an interaction
// query: a test that makes that call takes them all out again afterwards, so
// that the tests after it find the registry as they left it.

namespace game_query_testing {

inline constexpr const char16_t* GAME_QUERY_NAMES[] = {
    u"addItemToBlender", u"addItemToCauldron", u"addItemToRaft", u"admireBananaBoat", u"admireCannon",
    u"admireCauldron", u"admireCrystals", u"admireDoor", u"admireFireflies", u"admireGemFlower",
    u"admireJellyfish", u"admireLocket", u"admireMoby", u"admirePalace", u"admirePirateScrolls",
    u"admireRaft", u"admireTurtles", u"admireWaterfall", u"awaitUser", u"blowConch", u"celebrate",
    u"climbItem", u"crabHide", u"crabPinch", u"desire", u"dig", u"donItem", u"drink", u"eat", u"fish",
    u"fixBoat", u"hammerBoat", u"hitByItem", u"hitItemWithMallet", u"horatioEat", u"idle", u"juggleItem",
    u"launch", u"moveRandom", u"moveToAnimal", u"moveToPosition", u"paintBoat", u"pickUpItem", u"pinched",
    u"placePearl", u"plantSeed", u"playInstrument", u"putDownItem", u"putDownRaftItem", u"rideTurtle",
    u"satisfied", u"sawBoat", u"sit", u"sleep", u"snorkel", u"snorkelAI", u"stand", u"startBlender",
    u"swapRockets", u"swim", u"takeFoodFromDispenser", u"takeMinibarDrink", u"taskSkip", u"throwItem",
    u"useCannonFlower", u"waterBalloonFight", u"waterPlant", u"windSong", u"yawn"
};

}  // namespace game_query_testing
