#pragma once
// The screens of the minigames and the microgame.
//
// "gameMap" (a minigame's level map): sounds not playing and the textures'
// pixels are released.
//
// "game" (a minigame's play): entering opens the page "game" and leaves every
// other page as it is, except that coming from "gameMap" closes that page.
// Leaving it for any screen but "game", "gameMap" or "levelComplete" ends the
// minigame: the null engine becomes current.
//
// "levelComplete": leaving it for any screen but "gameMap" ends the minigame.
//
// "microgame": the message "loadMicrogame" ("type" a symbol, "levelFilename"
// a string) starts the microgame; entering the screen restarts it, leaving
// ends it. A message without both keys does nothing, and so does entering
// while no microgame runs.

#include "screen/Screen.h"

namespace screen {

class GameMapScreen : public Screen {
public:
    GameMapScreen() : Screen(Symbol(u"gameMap")) {}
    void onEnter(Symbol previousScreen) override;
};

class GameScreen : public Screen {
public:
    GameScreen() : Screen(Symbol(u"game")) {}
    void onEnter(Symbol previousScreen) override;
    void onLeave(Symbol nextScreen) override;
};

class LevelCompleteScreen : public Screen {
public:
    LevelCompleteScreen() : Screen(Symbol(u"levelComplete")) {}
    void onLeave(Symbol nextScreen) override;
};

class MicrogameScreen : public Screen {
public:
    MicrogameScreen() : Screen(Symbol(u"microgame")) {}
    void onMessage(Symbol message, const bang::Dictionary& arguments) override;
    void onEnter(Symbol previousScreen) override;
    void onLeave(Symbol nextScreen) override;
};

}  // namespace screen
