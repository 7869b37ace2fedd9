#pragma once
// The factories of the game's screens, registered by name with the screen
// manager, which makes the screens of "/config/screens.!" through them.

namespace game {

// The screen names in registration order.
constexpr unsigned GAME_SCREEN_COUNT = 22;
const char16_t* gameScreenName(unsigned index);

// Registers the factory of every game screen, in this order: "blank",
// "camera", "cutSceneEditor", "cutScene", "gameMap", "game", "home",
// "itemDiscovered", "levelComplete", "map", "messageCompose", "microgame",
// "questLog", "screensaverNoProfile", "screensaverTravel", "shop",
// "snapshotDirect", "taskComplete", "task", "taskStart", "test", "title". A
// factory makes the screen of its class and lets it read its definition. The
// program calls it once at start-up.
void registerScreenFactories();

}  // namespace game
