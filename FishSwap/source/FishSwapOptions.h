#pragma once
// The fish swap's tunables: twenty-four values for the whole process (not one
// set per engine), starting at their defaults and replaced by what the
// engine's options file holds. One table lists them in the order the options
// file names them; reading and writing walk it.
//
// A number option is read from a number and kept as a float; a bool option
// from a symbol, anything but `false` counting as true. A value of another
// type is reported and leaves the option as it was.


namespace minigame {
class OptionList;
}

namespace fishSwap {

// The geometry every piece of the swap level shares: a grid cell is 64 world
// units wide and 46 high on the game plane z = 0.
constexpr float CELL_WIDTH = 64.0f;
constexpr float CELL_HEIGHT = 46.0f;

struct Options {
    float fishScale = 0.35f;
    float fishShiftSpeed = 0.2f;
    float matchDuration = 0.25f;
    float popDelay = 0.1f;
    float moveApartTime = 0.2f;
    float moveIntoPlaceTime = 0.2f;
    float crownStepDelay = 0.1f;
    float bombStepDelay = 0.1f;
    float matchUnlockDelay = 0.0f;
    float crownUnlockDelay = 0.0f;
    float bombUnlockDelay = 0.0f;
    float pufferUnlockDelay = 0.0f;
    float schoolMaxSpeed = 18.0f;
    float schoolMaxTurnRate = 10.0f;
    float schoolTurnAcceleration = 0.6f;
    float darkLight = 0.5f;
    bool wallsBlockSpecials = true;
    bool crownBreaksCages = false;
    bool bombBreaksCages = false;
    bool pufferBreaksCages = false;
    bool neighborsBreakCages = true;
    bool showCollisionGeometry = false;
    float cameraMoveDuration = 1.0f;
    float mermaidMoveDuration = 1.0f;
};

// The process's options.
Options& options();
// Every option back to its default.
void resetOptions();

// The table of the options, in the options file's order: it reads them from
// a dictionary, writes them and gives their text (minigame/OptionTable.h).
const minigame::OptionList& optionTable();

}  // namespace fishSwap
