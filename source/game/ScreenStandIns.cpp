/*
 * Answers the game's microgame calls without any microgame: a start only logs the level file, a
 * restart reports that none runs, and the rest do nothing.
 */
#include "game/ScreenStandIns.h"

#include "misc/Log.h"

namespace game::standin {

void startMicrogame(int, const String& levelFile) {
    logReportf(u"Microgames are not part of this program yet; '%s' does not start", levelFile.text());
}

bool restartMicrogame() { return false; }

void endMicrogame() {}

void validateMicrogame(int, const String&) {}

int microgameType(Symbol) { return 0; }

}  // namespace game::standin
