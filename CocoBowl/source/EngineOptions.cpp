/*
 * Holds the bowling engine's process-wide options and the table that ties each option key to its
 * field. The table is built once, bound to the object that engineOptions() returns, and lists its
 * entries in read and write order. slide picks a pin's slide factor from its state.
 */
#include "CocoBowl/source/EngineOptions.h"

#include "minigame/OptionTable.h"

namespace cocoBowl {

EngineOptions& engineOptions() { return minigame::processValues<EngineOptions>(); }

float EngineOptions::slide(std::int32_t state) const {
    // Examples: state -1 or 0 gives slideStanding, 1 gives slideWobbling, and 2 or any larger
    // state gives slideFalling.
    return state <= STANDING ? slideStanding : state == WOBBLING ? slideWobbling : slideFalling;
}

const minigame::OptionList& engineOptionTable() {
    using minigame::countOption;
    using minigame::flagOption;
    using minigame::numberOption;
    // Built on the first call, so it binds to the one options object; the initialiser list fixes
    // the order of the keys.
    static const minigame::OptionTable<EngineOptions> made(engineOptions(), u"cocoBowl::CocoBowl::optionsFromDictionary", {
        flagOption(u"debug3D", &EngineOptions::debug3D),
        flagOption(u"debugPins", &EngineOptions::debugPins),
        numberOption(u"velocityScale", &EngineOptions::velocityScale),
        numberOption(u"pinHeight", &EngineOptions::pinHeight),
        numberOption(u"spinScale", &EngineOptions::spinScale),
        numberOption(u"spinBegin", &EngineOptions::spinBegin),
        numberOption(u"pickupRadius", &EngineOptions::pickupRadius),
        countOption(u"mouseSamples", &EngineOptions::mouseSamples),
        numberOption(u"slideStanding", &EngineOptions::slideStanding),
        numberOption(u"slideWobbling", &EngineOptions::slideWobbling),
        numberOption(u"slideFalling", &EngineOptions::slideFalling),
        numberOption(u"fallingThreshold", &EngineOptions::fallingThreshold),
        numberOption(u"wobblingThreshold", &EngineOptions::wobblingThreshold),
        numberOption(u"wobblingToFallingProbability", &EngineOptions::wobblingToFallingProbability),
        numberOption(u"wobblingToFallingThreshold", &EngineOptions::wobblingToFallingThreshold),
        flagOption(u"viewRollParameters", &EngineOptions::viewRollParameters),
        flagOption(u"topView", &EngineOptions::topView),
        flagOption(u"showInstructions", &EngineOptions::showInstructions),
    });
    return made;
}

}  // namespace cocoBowl
