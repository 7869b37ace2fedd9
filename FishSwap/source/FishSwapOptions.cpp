/*
 * Gives the process-wide Options record and the table that binds each option's file name to its
 * field. options() returns the record kept by minigame::processValues, and resetOptions overwrites
 * that record in place with a default-constructed one. optionTable builds its table once, on first
 * call, against that same record, so values read through the table land in what options() returns.
 */
#include "FishSwap/source/FishSwapOptions.h"

#include "minigame/OptionTable.h"

namespace fishSwap {

Options& options() { return minigame::processValues<Options>(); }

// Assigns into the existing record rather than replacing it, so anything holding options()'s
// reference, such as the table below, sees the defaults.
void resetOptions() { options() = Options(); }

const minigame::OptionList& optionTable() {
    using minigame::flagOption;
    using minigame::numberOption;
    // Built on the first call only; later calls return the same table. Each entry pairs a file
    // name with a member pointer, and their order is the options file's order, so a new option
    // needs both a field in Options and an entry here.
    static const minigame::OptionTable<Options> made(options(), u"fishSwap::readOptions", {
        numberOption(u"fishScale", &Options::fishScale),
        numberOption(u"fishShiftSpeed", &Options::fishShiftSpeed),
        numberOption(u"matchDuration", &Options::matchDuration),
        numberOption(u"popDelay", &Options::popDelay),
        numberOption(u"moveApartTime", &Options::moveApartTime),
        numberOption(u"moveIntoPlaceTime", &Options::moveIntoPlaceTime),
        numberOption(u"crownStepDelay", &Options::crownStepDelay),
        numberOption(u"bombStepDelay", &Options::bombStepDelay),
        numberOption(u"matchUnlockDelay", &Options::matchUnlockDelay),
        numberOption(u"crownUnlockDelay", &Options::crownUnlockDelay),
        numberOption(u"bombUnlockDelay", &Options::bombUnlockDelay),
        numberOption(u"pufferUnlockDelay", &Options::pufferUnlockDelay),
        numberOption(u"schoolMaxSpeed", &Options::schoolMaxSpeed),
        numberOption(u"schoolMaxTurnRate", &Options::schoolMaxTurnRate),
        numberOption(u"schoolTurnAcceleration", &Options::schoolTurnAcceleration),
        numberOption(u"darkLight", &Options::darkLight),
        flagOption(u"wallsBlockSpecials", &Options::wallsBlockSpecials),
        flagOption(u"crownBreaksCages", &Options::crownBreaksCages),
        flagOption(u"bombBreaksCages", &Options::bombBreaksCages),
        flagOption(u"pufferBreaksCages", &Options::pufferBreaksCages),
        flagOption(u"neighborsBreakCages", &Options::neighborsBreakCages),
        flagOption(u"showCollisionGeometry", &Options::showCollisionGeometry),
        numberOption(u"cameraMoveDuration", &Options::cameraMoveDuration),
        numberOption(u"mermaidMoveDuration", &Options::mermaidMoveDuration),
    });
    return made;
}

}  // namespace fishSwap
