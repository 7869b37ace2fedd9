#pragma once
// What the game program registers at its start, before it makes the
// application object: the services through which the framework, screens and
// pages reach the renderer and the text, the managers of the asset lists, the
// kinds of scene object, shapes, meshes, particle systems and skeletons, the
// engine builtins, the game's screens, the island code's services, the item
// kinds, the interaction queries, the directors and the minigames' engines.
// The program's entry calls it, and so do the tests that play the game in
// process (tests/Marova2/GameFixture.h). It lives outside the game's library,
// which does not link the minigames.

namespace marova2 {

void registerProgramParts();

}  // namespace marova2
