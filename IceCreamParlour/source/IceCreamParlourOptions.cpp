/*
 * Keeps the parlour's process-wide Options, puts them back to their defaults, and builds the one
 * table through which they are read from and written to the options file by name.
 */
#include "IceCreamParlour/source/IceCreamParlourOptions.h"

#include "minigame/OptionTable.h"

namespace iceCreamParlour {

Options& options() { return minigame::processValues<Options>(); }

// Assigns in place, so the object that options() returns, the one the table was given, stays the
// same object.
void resetOptions() { options() = Options(); }

const minigame::OptionList& optionTable() {
    using minigame::countOption;
    using minigame::flagOption;
    using minigame::numberOption;
    // Made once, on the first call, over options(); each entry's builder decides its type:
    // numberOption gives floats, countOption unsigned counts and flagOption bools.
    static const minigame::OptionTable<Options> made(options(), u"iceCreamParlour::readOptions", {
        numberOption(u"timeToTakeOrderNormal", &Options::timeToTakeOrderNormal),
        numberOption(u"timeToTakeOrderGranny", &Options::timeToTakeOrderGranny),
        numberOption(u"timeToTakeOrderMafia", &Options::timeToTakeOrderMafia),
        numberOption(u"timeToTakeOrderMonkey", &Options::timeToTakeOrderMonkey),
        numberOption(u"timeToReceiveOrderNormal", &Options::timeToReceiveOrderNormal),
        numberOption(u"timeToReceiveOrderGranny", &Options::timeToReceiveOrderGranny),
        numberOption(u"timeToReceiveOrderMafia", &Options::timeToReceiveOrderMafia),
        numberOption(u"timeToReceiveOrderMonkey", &Options::timeToReceiveOrderMonkey),
        numberOption(u"scoopTime", &Options::scoopTime),
        numberOption(u"customerSpawnDelay", &Options::customerSpawnDelay),
        flagOption(u"includeTreatStation", &Options::includeTreatStation),
        countOption(u"goal", &Options::goal),
        countOption(u"expertGoal", &Options::expertGoal),
        flagOption(u"failOnDroppedScoop", &Options::failOnDroppedScoop),
    });
    return made;
}

}  // namespace iceCreamParlour
