#pragma once
// The cascade engine's tunables: process-wide values that outlive the engine
// (an engine made again finds them as they were left). The engine reads and
// writes them through its options file and the builtin "readOptions".
//
// Keys and defaults: "fullFreeze" 4 (the freeze level of a fully frozen
// piece), "powerupPoints" 5, "pieceRadius" 1.44, "pieceShakeMagnitude" 15
// (degrees), "pieceShakeFrequency" 15 (radians per second),
// "pieceShakeDecay" 6, "pieceShakeDelay" 4 (seconds),
// "lightningShakeProbability" 0.1.

namespace minigame {
class OptionList;
}

namespace cascade {

struct EngineOptions {
    int fullFreeze = 4;
    int powerupPoints = 5;
    float pieceRadius = 1.44f;
    float pieceShakeMagnitude = 15.0f;
    float pieceShakeFrequency = 15.0f;
    float pieceShakeDecay = 6.0f;
    float pieceShakeDelay = 4.0f;
    float lightningShakeProbability = 0.1f;
};

// The process-wide options.
EngineOptions& engineOptions();

// The table of the keys above, in their order.
const minigame::OptionList& engineOptionTable();

}  // namespace cascade
