/*
 * Walks arrays of script values, handing each dictionary to a visitor and logging one line for
 * each element of any other type; forEachDefinition first checks that a procedure's result is an
 * array at all.
 */
#include "minigame/Definitions.h"

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "misc/Log.h"
#include "string/XString.h"

namespace minigame {

namespace {

void walkDictionaries(const bang::Array& elements, const char16_t* reader, const String& what,
                      const std::function<void(const bang::Dictionary&)>& visit) {
    // Held by a handle of our own: a visit may not change the array under us.
    const bang::Array held(elements);
    for (unsigned i = 0; i < held.size(); ++i) {
        const bang::Token& element = held.get(i);
        if (element.type() != bang::TYPE_DICT) {
            logReport(String(reader) + u": element " + string::fromUInt(i) + u" of " + what + u" is type '" +
                      bang::typeName(element.type()) + u"', should be type 'dictionary'");
            // A bad element is skipped, not fatal: later elements are still visited in order.
            continue;
        }
        visit(element.dictionary());
    }
}

}  // namespace

void forEachDefinition(const bang::Token& result, const char16_t* reader, Symbol procedure,
                       const std::function<void(const bang::Dictionary&)>& visit) {
    // The procedure's name labels both kinds of log line, so a bad result or element names the
    // procedure that left it.
    const String named = procedure.toNonNullString();
    if (result.type() != bang::TYPE_ARRAY) {
        logReport(String(reader) + u": " + named + u" leaves type '" + bang::typeName(result.type()) +
                  u"', should leave an array of dictionaries; nothing is defined");
        return;
    }
    walkDictionaries(result.array(), reader, named, visit);
}

void forEachDictionary(const bang::Array& elements, const char16_t* reader, const char16_t* what,
                       const std::function<void(const bang::Dictionary&)>& visit) {
    walkDictionaries(elements, reader, String(what), visit);
}

}  // namespace minigame
