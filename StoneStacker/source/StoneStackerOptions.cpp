/*
 * Gives the stone stacker its option values, a way to reset them, and the one table that ties each
 * option's name in the options file to its Options member. Reading, writing and text all go
 * through that table.
 */
#include "StoneStacker/source/StoneStackerOptions.h"

#include "minigame/OptionTable.h"

namespace stoneStacker {

Options& options() { return minigame::processValues<Options>(); }

// Assigns a default-constructed Options, so every member returns to the initializer written in the
// header.
void resetOptions() { options() = Options(); }

const minigame::OptionList& optionTable() {
    using minigame::countOption;
    using minigame::flagOption;
    using minigame::numberOption;
    // A function-local static, built on the first call only. It is given the object options()
    // returns at that moment, and the context name passed here. Entries follow the member order of
    // Options.
    static const minigame::OptionTable<Options> made(options(), u"stoneStacker::readOptions", {
        countOption(u"stackScore", &Options::stackScore),
        flagOption(u"obscureInTableau", &Options::obscureInTableau),
        numberOption(u"waveSpeed", &Options::waveSpeed),
        numberOption(u"waveMagnitude", &Options::waveMagnitude),
        numberOption(u"waveFrequency", &Options::waveFrequency),
        numberOption(u"towerSwaySpeed", &Options::towerSwaySpeed),
        numberOption(u"towerSwayMagnitude", &Options::towerSwayMagnitude),
        numberOption(u"hammerArtScale", &Options::hammerArtScale),
        numberOption(u"smasherSpeed", &Options::smasherSpeed),
        numberOption(u"smasherCurrent", &Options::smasherCurrent),
        numberOption(u"smashLevel0", &Options::smashLevel0),
        numberOption(u"smashLevelMax", &Options::smashLevelMax),
        numberOption(u"smashLifespan", &Options::smashLifespan),
        numberOption(u"streamSpeedStart", &Options::streamSpeedStart),
        numberOption(u"streamSpeedEnd", &Options::streamSpeedEnd),
        flagOption(u"showConnectionIndices", &Options::showConnectionIndices),
        flagOption(u"showStoneStates", &Options::showStoneStates),
    });
    return made;
}

}  // namespace stoneStacker
