/*
 * Looks up a required dictionary key and checks its type. When the check fails it logs the look-up
 * text, the reader's function and its file.
 */
#include "IceCreamParlour/source/RequiredKey.h"

#include "bang/Dictionary.h"
#include "misc/Log.h"

namespace iceCreamParlour {

const bang::Token* requiredValue(const bang::Dictionary& dictionary, Symbol key, bang::TokenType type,
                                 const char16_t* lookup, const RequiredKeyReader& reader) {
    const bang::Token* value = dictionary.lookup(key);
    // A present value of the wrong type is rejected just like a missing one.
    if (value && value->type() == type) return value;
    logReportf(u"%s(): %s: the required key '%s' is %s; it keeps its value (%s)", reader.function, lookup,
               key.toNonNullString().text(), value ? u"of another type" : u"missing", reader.file);
    return nullptr;
}

}  // namespace iceCreamParlour
