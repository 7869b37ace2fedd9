/*
 * Reports each missing name once per MissingNames, remembering it in a ToldOnce set and writing
 * through logReportf; clear starts over.
 */
#include "misc/MissingNames.h"

#include "misc/Log.h"

namespace misc {

bool MissingNames::report(const char16_t* kind, Symbol name, const char16_t* asker) {
    if (!m_reported.first(name)) return false;
    logReportf(u"%s: %s '%s' not found", asker ? asker : u"(unknown)", kind ? kind : u"name",
               name.text() ? name.text() : u"");
    return true;
}

}  // namespace misc
