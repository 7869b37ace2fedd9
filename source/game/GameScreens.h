#pragma once
// The factories of the game's screens, registered by name with the screen
// manager, which makes the screens of "/config/screens.!" through them.

namespace game {

// Registers the factory of every game screen, in this order: "blank" (the other
// screens of the game join the list in their place as they are built). The
// program calls it once at start-up.
void registerScreenFactories();

}  // namespace game
