#pragma once
// What the challenge level's objects share: their definitions by name, the
// level they live in, a dark spot on the ground under them and the engine
// scripts they call at a world position.

#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}
namespace minigame {
class ObjectDefinition;
}
namespace video {
class Canvas;
}

namespace pufferPopper {

class ChallengeLevel;

namespace challenge {

// The engine's minigame-object definition of the name. Without an engine or
// such a definition: one log line for the name, and an empty definition that
// draws nothing and collides with nothing.
const minigame::ObjectDefinition& objectDefinition(Symbol name);
// The running engine's challenge level; null without one.
ChallengeLevel* currentLevel();
// The billboard "fuzzyDot" flat on the ground at the point, `size` wide and
// high, with its initial scale and a black colour of the alpha.
void renderGroundSpot(video::Canvas& canvas, const math::Vector3D& point, float size, float initialScale, float alpha);
// The engine script of the name at the world position, run at once; with the
// extra arguments when given.
void callScript(Symbol name, const math::Vector3D& position, const bang::Dictionary* arguments = nullptr);
// Whether a square of the side centred on the world point's projection
// through the level's camera shows in the window (always without a window or
// camera).
bool squareOnScreen(const math::Vector3D& point, float side);

}  // namespace challenge
}  // namespace pufferPopper
