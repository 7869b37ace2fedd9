/*
 * Reports in one log line that plant visuals are not part of this program yet, and defines none.
 */
#include "game/LoaderStandIns.h"

#include "misc/Log.h"

namespace game::standin {

namespace {

void notBuilt(const char16_t* what) { logReportf(u"%s are not part of this program yet; none are defined", what); }

}  // namespace

void definePlantVisuals() { notBuilt(u"Plant visuals"); }

}  // namespace game::standin
