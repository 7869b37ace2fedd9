#pragma once
// The parlour's tunables: fourteen values for the whole process (one set, not
// one per engine), starting at their defaults and replaced by what the
// engine's options file holds. One table lists them with their types in the
// order the options file names them; reading and writing walk it.
//
// Types: a number is read from a number and kept as a float; an integer is
// read from a number and kept unsigned; a bool is read from a symbol, anything
// but `false` counting as true, and written as the symbol true or false. A
// value of another type is reported and leaves the option as it was.
//
// The eight waiting times are only kept in the options file: the customers'
// patience comes from their definitions.

#include <cstdint>

namespace minigame {
class OptionList;
}

namespace iceCreamParlour {

struct Options {
    float timeToTakeOrderNormal = 30.0f;
    float timeToTakeOrderGranny = 40.0f;
    float timeToTakeOrderMafia = 20.0f;
    float timeToTakeOrderMonkey = 30.0f;
    float timeToReceiveOrderNormal = 60.0f;
    float timeToReceiveOrderGranny = 100.0f;
    float timeToReceiveOrderMafia = 40.0f;
    float timeToReceiveOrderMonkey = 60.0f;
    // A scooper station's working time.
    float scoopTime = 3.0f;
    // The starting value of a level description's customer delay.
    float customerSpawnDelay = 10.0f;
    // The venues add a treat station.
    bool includeTreatStation = false;
    // The starting values of a level description's goals.
    std::uint32_t goal = 200;
    std::uint32_t expertGoal = 300;
    // The challenge level fails when a scoop drops.
    bool failOnDroppedScoop = true;
};

// The process's options.
Options& options();
// Every option back to its default.
void resetOptions();

// The table of the options, in the options file's order: it reads them from
// a dictionary, writes them and gives their text (minigame/OptionTable.h).
const minigame::OptionList& optionTable();

}  // namespace iceCreamParlour
