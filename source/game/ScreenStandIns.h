#pragma once
// Stand-ins for what the game's screens call of subsystems that are not built
// yet: the microgame. Each answers as the game does before any of that exists
// (no task, no microgame); the
// issue that builds the real thing deletes its stand-in here and
// calls the real operation at the same place.

#include "misc/Symbol.h"
#include "string/XString.h"

namespace game::standin {

// ---- the directors --------------------------------------------------------------------------------
// ---- the microgame --------------------------------------------------------------------------------
// Starts the microgame of the type with the level file: there are none yet
// (one log line, nothing starts).
void startMicrogame(int type, const String& levelFile);
// The current microgame begins again; false when none runs.
bool restartMicrogame();
// The current microgame ends and goes; nothing when none runs.
void endMicrogame();
// The microgame of the type loads and reads the level file, then ends.
void validateMicrogame(int type, const String& levelFile);
// Every type name gives the one microgame, type 0.
int microgameType(Symbol name);

}  // namespace game::standin
