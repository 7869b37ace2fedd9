/*
 * Keeps the word game's options in one process-wide Options value. optionTable binds each option
 * key to its field, by type and in the header's order, against that same value.
 */
#include "WaterWords/source/WaterWordsOptions.h"

#include "minigame/OptionTable.h"

namespace waterWords {

Options& options() { return minigame::processValues<Options>(); }

const minigame::OptionList& optionTable() {
    using minigame::flagOption;
    using minigame::integerOption;
    using minigame::numberOption;
    // A function-local static, so the table is built once, on the first call.
    static const minigame::OptionTable<Options> made(options(), u"waterWords::WaterWords::optionsFromDictionary", {
        integerOption(u"initialSwaps", &Options::initialSwaps),
        integerOption(u"seedWords", &Options::seedWords),
        numberOption(u"bonusCountdown", &Options::bonusCountdown),
        numberOption(u"bonusTimeLimit", &Options::bonusTimeLimit),
        flagOption(u"challengeReplaceLetters", &Options::challengeReplaceLetters),
        flagOption(u"challengeShowKeyWord", &Options::challengeShowKeyWord),
        flagOption(u"debug3D", &Options::debug3D),
    });
    return made;
}

}  // namespace waterWords
