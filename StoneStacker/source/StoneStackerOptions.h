#pragma once
// The stone stacker's tunables: seventeen values for the whole process (not
// one set per engine), starting at their defaults and replaced by what the
// engine's options file holds. One table lists them in the order the options
// file names them; reading and writing walk it.
//
// An integer option is read from a number and kept unsigned; a number option
// as a float; a bool option from a symbol, anything but `false` counting as
// true. A value of another type is reported and leaves the option as it was.
//
// The geometry every stone shares lives here too: a stone is 64 by 64 world
// units (a half stone 64 by 32), and stacked stones overlap by 0.23 of a
// stone's height.

#include <cstdint>

namespace minigame {
class OptionList;
}

namespace stoneStacker {

constexpr float STONE_WIDTH = 64.0f;
constexpr float STONE_HEIGHT = 64.0f;
constexpr float STONE_OVERLAP = 0.23f;

struct Options {
    std::uint32_t stackScore = 5;
    bool obscureInTableau = true;
    float waveSpeed = 3.0f;
    float waveMagnitude = 0.06f;
    float waveFrequency = 2.0f;
    float towerSwaySpeed = 0.2f;
    float towerSwayMagnitude = 3.0f;
    float hammerArtScale = 1.0f;
    float smasherSpeed = 750.0f;
    float smasherCurrent = 250.0f;
    float smashLevel0 = 0.5f;
    float smashLevelMax = 1.0f;
    float smashLifespan = 0.1f;
    float streamSpeedStart = 200.0f;
    float streamSpeedEnd = 400.0f;
    bool showConnectionIndices = false;
    bool showStoneStates = false;
};

// The process's options.
Options& options();
// Every option back to its default.
void resetOptions();

// The table of the options, in the options file's order: it reads them from
// a dictionary, writes them and gives their text (minigame/OptionTable.h).
const minigame::OptionList& optionTable();

}  // namespace stoneStacker
