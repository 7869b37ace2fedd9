#include "bindings/BuildInfo.h"

#include "framework/BetaLog.h"
#include "misc/TimeStamp.h"
#include "string/XString.h"

namespace build {

void logBuildInfo() {
    BetaLog* log = BetaLog::instance();
    log->logEvent(String(u"Build compile date"), misc::buildDate());
    // The platform and flavour names the event readers know.
    log->logEvent(String(u"Build"), String(u"Windows"));
    log->logEvent(String(u"Build"), String(u"ship"));
}

void setTesterInfo() {
    logBuildInfo();
    BetaLog::instance()->logEvent(String(u"Build"), String(u"tester"));
}

}  // namespace build
