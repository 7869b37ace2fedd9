#pragma once
// The animated water of a minigame level, made from the level's settings: a
// new water::Waves read from the dictionary stored under a key of the settings.

#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}
namespace water {
class Waves;
}

namespace video {

// A new water owned by the caller, read (with the default database) from the
// dictionary under `key` in `settings`. Without a dictionary there the water
// keeps its defaults (no resolution, so nothing is drawn), after one log line.
water::Waves* makeWaves(const bang::Dictionary& settings, Symbol key);

}  // namespace video
