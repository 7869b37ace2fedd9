#pragma once
// What the normal level does during play comes with the level's play; until
// then the chains and tracks call these, which only note each call (as a line
// of text, in order) for the tests to read.

#include <cstdint>
#include <string>
#include <vector>

#include "math/Vector2D.h"
#include "math/Vector3D.h"

namespace pufferPopper {

class Bubble;
class Chain;

namespace standin {

// The calls noted so far, e.g. "onMatch 3 1" or "activatePickup 2 4".
std::vector<std::string>& calls();

// A run burst at the screen point: its size and the chain's combo count.
void onMatch(const math::Vector2D& screenPosition, std::uint32_t count, std::uint32_t comboCount);
// A pickup bubble popped; the level's answer (0 here).
std::int32_t activatePickup(Bubble& bubble, std::int32_t kind, std::int32_t color, const math::Vector3D& position);
// The tutorial hints offered by a chain.
void showIntroPuffer(Chain& chain);
void showMatchThree();
// A track sent the chain.
void matchFirstChainColor(Chain& chain);

}  // namespace standin
}  // namespace pufferPopper
