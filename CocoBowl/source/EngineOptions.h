#pragma once
// The bowling minigame's tunables: process-wide values that outlive the
// engine (an engine made again finds them as they were left). The engine
// reads and writes them through its options file, "/CocoBowl/config/options.!"
// of the data folder.
//
// Keys, in the order they are read and written, with their defaults:
// "debug3D" false (the physics' debug view instead of the lane's own
// geometry), "debugPins" false (the pins' slide read-out), "velocityScale"
// 0.075 (launch speed per pixel of the throwing stroke), "pinHeight" 17.5
// (from a pin's base atom to its top atom), "spinScale" 0.15, "spinBegin"
// 0.25 (the share of the lane after which the player steers the spin),
// "pickupRadius" 30, "mouseSamples" 5 (the mouse samples that measure the
// stroke), "slideStanding" 0.5, "slideWobbling" 0.9, "slideFalling" 0.97 (a
// pin's slide factor by its state), "fallingThreshold" 2.5,
// "wobblingThreshold" 2.0, "wobblingToFallingProbability" 0.8,
// "wobblingToFallingThreshold" 2.25, "viewRollParameters" false (the aim line
// and the stroke read-outs), "topView" false (a sketch of the lane from
// above), "showInstructions" true (the page "instructionBox" when play
// begins).
//
// Flags are symbols, true for anything but the symbol false; numbers are
// numbers (minigame/OptionTable.h). A value of another type is reported and
// left as it was.

#include <cstdint>

namespace minigame {
class OptionList;
}

namespace cocoBowl {

struct EngineOptions {
    // The pin states index the slide factors.
    enum PinState : std::int32_t { STANDING = 0, WOBBLING = 1, FALLING = 2 };

    bool debug3D = false;
    bool debugPins = false;
    float velocityScale = 0.075f;
    float pinHeight = 17.5f;
    float spinScale = 0.15f;
    float spinBegin = 0.25f;
    float pickupRadius = 30.0f;
    std::uint32_t mouseSamples = 5;
    float slideStanding = 0.5f;
    float slideWobbling = 0.9f;
    float slideFalling = 0.97f;
    float fallingThreshold = 2.5f;
    float wobblingThreshold = 2.0f;
    float wobblingToFallingProbability = 0.8f;
    float wobblingToFallingThreshold = 2.25f;
    bool viewRollParameters = false;
    bool topView = false;
    bool showInstructions = true;

    // The slide factor of a pin in the state (below standing: standing's,
    // beyond falling: falling's).
    float slide(std::int32_t state) const;
};

// The process-wide options.
EngineOptions& engineOptions();

// The table of the keys above, in their order.
const minigame::OptionList& engineOptionTable();

}  // namespace cocoBowl
