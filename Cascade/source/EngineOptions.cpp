/*
 * Binds the cascade engine's tunables to their option keys. It holds one shared EngineOptions
 * value and a table, built on first use, that maps each key to that value's field.
 */
#include "Cascade/source/EngineOptions.h"

#include "minigame/OptionTable.h"

namespace cascade {

EngineOptions& engineOptions() { return minigame::processValues<EngineOptions>(); }

const minigame::OptionList& engineOptionTable() {
    using minigame::integerOption;
    using minigame::numberOption;
    // The table is made once, on the first call, and bound to the shared values, so every later
    // call returns the same table.
    static const minigame::OptionTable<EngineOptions> made(engineOptions(), u"cascade::Cascade::optionsFromDictionary", {
        integerOption(u"fullFreeze", &EngineOptions::fullFreeze),
        integerOption(u"powerupPoints", &EngineOptions::powerupPoints),
        numberOption(u"pieceRadius", &EngineOptions::pieceRadius),
        numberOption(u"pieceShakeMagnitude", &EngineOptions::pieceShakeMagnitude),
        numberOption(u"pieceShakeFrequency", &EngineOptions::pieceShakeFrequency),
        numberOption(u"pieceShakeDecay", &EngineOptions::pieceShakeDecay),
        numberOption(u"pieceShakeDelay", &EngineOptions::pieceShakeDelay),
        numberOption(u"lightningShakeProbability", &EngineOptions::lightningShakeProbability),
    });
    return made;
}

}  // namespace cascade
