#pragma once
// The game engines the application can switch to, by name: each minigame
// registers the factory of its engine at start-up (cascade, cocoBowl,
// fishSwap, iceCreamParlour, pirates, pufferPopper, stoneStacker, waterWords).
// "null" is the null engine and needs no factory; a name without a factory
// gives the null engine too (see Marova2::beginGame).

#include "misc/Symbol.h"

namespace framework {
class GameEngine;
}

namespace game {

// Makes a new, default-constructed engine of its kind.
using GameEngineFactory = framework::GameEngine* (*)();

// Stores or replaces the factory of the name.
void registerGameEngine(Symbol name, GameEngineFactory factory);
// Forgets the factory of the name (nothing when there is none).
void unregisterGameEngine(Symbol name);
// Forgets every factory.
void clearGameEngines();
// A new engine of the name's factory; null when the name has none.
framework::GameEngine* makeGameEngine(Symbol name);

}  // namespace game
