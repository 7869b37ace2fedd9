#pragma once
// Stand-in for what the minigame pages' widgets read of the running
// minigame: the sand dollars its level has earned so far. The minigame
// engines are not built yet, so the amount is 0 unless one is set here. The
// work that builds the engines deletes this file and asks the application's
// current engine at the same place.

namespace GUI::standin {

unsigned sandDollarsEarned();
void setSandDollarsEarned(unsigned amount);

}  // namespace GUI::standin
