#pragma once
// What the program installs and registers before it makes the application
// object: the renderer's, pages' and texts' services, the managers the asset
// lists go to, the engine builtins, the game's screens, the island's services,
// the item kinds, interaction queries and directors, and the minigames'
// engines. The program's entry calls it first; tests that play the game as
// the program does call it too.

void installProgramServices();
