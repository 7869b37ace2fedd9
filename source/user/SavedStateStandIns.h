#pragma once
// Stand-ins for what the profile and the user manager call of the progression
// and of the animal database, which are not built yet. The profile file holds
// their saved state under "task" (the current task) and "animalAI" (the
// animals' AI records): until they exist, each dictionary is kept as it was
// read and written back unchanged, so that a save loses nothing of it. The
// issues that build the progression and the animal database delete these and
// call the real operations at the same places.

#include <cstdint>

#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}

namespace user::standin {

// ---- the progression ------------------------------------------------------------------------------
// Makes the named task current, resumed from its saved state: the dictionary
// is kept as read (the name is not looked at).
void resumeTask(Symbol name, const bang::Dictionary& saved);
// The current task's saved state: what resumeTask kept; nothing after startTask.
void writeTask(bang::Dictionary& saved);
// Starts the named task afresh: the kept state goes.
void startTask(Symbol name);
// There are no tasks: both names are empty.
Symbol firstTaskName();
Symbol lastTaskName();
// The island of the current task: the first island.
std::uint32_t currentTaskIslandIndex();
// After a profile was loaded or set up; without tasks there is nothing to show.
void resumeAfterLoad();
// The island of that name (the first island when none has it) becomes current
// and the screen "home" is shown.
void travelToIsland(Symbol island);

// ---- the animal database ----------------------------------------------------------------------------
// Keeps the dictionary as read.
void readAnimalAI(const bang::Dictionary& saved);
// Writes back what readAnimalAI kept.
void writeAnimalAI(bang::Dictionary& saved);
// New AI records for a new world: the kept records go.
void createAIRecords();

// Both kept dictionaries go (tests start afresh).
void forgetSavedState();

}  // namespace user::standin
