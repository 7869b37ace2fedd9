#pragma once
// What the fish swap uses of its pieces that come later, standing in until
// they are built: the swap level's tutorial hints (off: they show nothing,
// wait for nothing and allow every drop), the special fish's behaviours
// (none is made, so a special dropped on the grid does nothing), and the
// challenge level, which plays nothing yet.

#include "math/GridAddress.h"
#include "math/Vector2D.h"
#include "minigame/MinigameLevel.h"
#include "misc/Symbol.h"

namespace video {
class Canvas;
}

namespace fishSwap {

class Gem;

class ChallengeLevel : public minigame::MinigameLevel {
public:
    explicit ChallengeLevel(minigame::MinigameEngine& engine) : MinigameLevel(engine) {}
    bool isComplete() override { return false; }
    bool isFailed() override { return false; }
    int sandDollarsCollected() const { return 0; }
    int sandDollarGoal() const { return 20; }
};

}  // namespace fishSwap
