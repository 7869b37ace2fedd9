#pragma once
// The bubble-chain game's tunables: twenty-six values for the whole process
// (not one set per engine), starting at their defaults and replaced by what
// the engine's options file holds. One table lists them in the order the
// options file names them; reading and writing walk it.
//
// A number option is read from a number (an integer option keeps its whole
// part); a bool option from a symbol, anything but `false` counting as true.
// A value of another type is reported and leaves the option as it was.
//
// Also here: the sizes and screen points the launcher and the chains share,
// and the pickup kinds by number and name.

#include <cstdint>

#include "math/Vector2D.h"
#include "misc/Symbol.h"

namespace minigame {
class OptionList;
}

namespace pufferPopper {

struct Options {
    float launchSpeed = 45.0f;
    float beamWidth = 4.0f;
    float bubbleWiggle = 0.1f;
    float pusherAcceleration = 30.0f;
    float stopRollDuration = 5.0f;
    float slowRollDuration = 5.0f;
    float slowRollScale = 0.5f;
    std::int32_t shotsPerShower = 10;
    float showerDelay = 0.5f;
    float showerSpeed = 30.0f;
    float penguinSpeed = 15.0f;
    float whirlwindDuration = 5.0f;
    float whirlwindSpeed = 15.0f;
    float whirlwindAcceleration = 30.0f;
    float whirlwindScale = 1.0f;
    bool closeAllGaps = true;
    bool debug3D = false;
    std::int32_t chainCompletePoints = 100;
    bool rainbowMissileMode = true;
    bool rainbowMissileMinigun = false;
    float rainbowMissileModeChargeScale = 0.033f;
    float rainbowMissileModeDischargeDuration = 10.0f;
    float dangerDistance = 10.0f;
    float challengeBubbleLaunchSpeed = 600.0f;
    float challengeBubbleMinSpeed = 300.0f;
    float challengeBubbleDrag = 1.0f;
};

// The process's options.
Options& options();
// Every option back to its default.
void resetOptions();

// The table of the options, in the options file's order: it reads them from
// a dictionary, writes them and gives their text (minigame/OptionTable.h).
const minigame::OptionList& optionTable();

// ---- shared sizes ------------------------------------------------------------------------------
constexpr float BUBBLE_RADIUS = 0.5f;
constexpr float NEXT_SHOT_RADIUS = BUBBLE_RADIUS * 0.5f;
constexpr float PICKUP_BUBBLE_RADIUS = BUBBLE_RADIUS * 1.5f;
// Window pixels, y up.
inline math::Vector2D launchScreenPosition() { return math::Vector2D(400.0f, 48.0f); }
inline math::Vector2D nextShotScreenPosition() { return math::Vector2D(368.0f, 12.0f); }

// ---- pickup kinds ------------------------------------------------------------------------------
enum PickupKind : std::int32_t {
    PICKUP_NONE = 0,
    PICKUP_BOMB,
    PICKUP_SPREAD,
    PICKUP_STARFISH,
    PICKUP_COLOR_BOMB,
    PICKUP_STOP_ROLL,
    PICKUP_SLOW_ROLL,
    PICKUP_SHOWER,
    PICKUP_PENGUIN,
    PICKUP_WHIRLWIND,
    PICKUP_TREASURE,
    PICKUP_KIND_COUNT
};
// The name of a kind ("none" ... "treasure"); "none" out of range.
Symbol pickupName(std::int32_t kind);
// The kind of a name; false (kind unchanged) for a name that is no kind.
bool pickupKind(Symbol name, std::int32_t& kind);

}  // namespace pufferPopper
