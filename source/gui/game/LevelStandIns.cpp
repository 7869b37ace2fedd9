/*
 * Keeps one process-wide count of sand dollars earned, read and replaced through a getter and a
 * setter.
 */
#include "gui/game/LevelStandIns.h"

namespace GUI::standin {

namespace {

// The function-local static starts at 0 on first use.
unsigned& earnedInRunningLevel() {
    static unsigned amount = 0;
    return amount;
}

}  // namespace

unsigned sandDollarsEarned() { return earnedInRunningLevel(); }
void setSandDollarsEarned(unsigned amount) { earnedInRunningLevel() = amount; }

}  // namespace GUI::standin
