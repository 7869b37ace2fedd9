#include "framework/ListFile.h"

#include "bang/Array.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "framework/Framework.h"
#include "misc/Log.h"

namespace framework {

bool forEachListedDictionary(const char16_t* reader, const String& path, const char16_t* what,
                             const std::function<void(unsigned, const bang::Dictionary&)>& take,
                             const std::function<void()>& gotArray) {
    if (!Framework::exists()) {
        logReportf(u"%s: no framework to run %s", reader, path.text());
        return false;
    }
    const bang::Token result = Framework::instance()->scriptManager().runFile(path);
    if (result.type() != bang::TYPE_ARRAY) {
        logReportf(u"%s: %s gave a %s, not an array of %s", reader, path.text(), bang::typeName(result.type()).text(),
                   what);
        return false;
    }
    if (gotArray) gotArray();
    const bang::Array& elements = result.array();
    for (unsigned i = 0; i < elements.size(); ++i) {
        const bang::Token& element = elements.get(i);
        if (element.type() != bang::TYPE_DICT) {
            logReportf(u"%s: element %u of %s is a %s, not a dictionary; skipped", reader, i, path.text(),
                       bang::typeName(element.type()).text());
            continue;
        }
        take(i, element.dictionary());
    }
    return true;
}

}  // namespace framework
