#include "minigame/Definitions.h"

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "misc/Log.h"
#include "string/XString.h"

namespace minigame {

void forEachDefinition(const bang::Token& result, const char16_t* reader, Symbol procedure,
                       const std::function<void(const bang::Dictionary&)>& visit) {
    const String named = procedure.toNonNullString();
    if (result.type() != bang::TYPE_ARRAY) {
        logReport(String(reader) + u": " + named + u" leaves type '" + bang::typeName(result.type()) +
                  u"', should leave an array of dictionaries; nothing is defined");
        return;
    }
    const bang::Array definitions(result.array());
    for (unsigned i = 0; i < definitions.size(); ++i) {
        const bang::Token& element = definitions.get(i);
        if (element.type() != bang::TYPE_DICT) {
            logReport(String(reader) + u": element " + string::fromUInt(i) + u" of " + named + u" is type '" +
                      bang::typeName(element.type()) + u"', should be type 'dictionary'");
            continue;
        }
        visit(element.dictionary());
    }
}

}  // namespace minigame
