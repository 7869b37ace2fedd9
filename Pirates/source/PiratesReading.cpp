/*
 * Reads an array of symbols from a data dictionary into a vector, keeping only the symbols and
 * logging one line for each element of another type.
 */
#include "Pirates/source/PiratesReading.h"

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "misc/Log.h"

namespace pirates {

namespace {

// Builds one log line from the reader's name, the element's index, the element's actual type name
// and the wanted type name; the caller then skips that element.
void reportLeftOut(const char16_t* reader, unsigned index, const bang::Token& element, const char16_t* wanted) {
    logReportf(u"%s: element %u is type '%s', should be type '%s'; left out", reader, index,
               bang::typeName(element.type()).text(), wanted);
}

}  // namespace

void readSymbolList(const bang::Dictionary& dictionary, Symbol key, std::vector<Symbol>& list,
                    const char16_t* reader) {
    bang::Array symbols;
    // When the lookup gives false, the function returns before the clear below, so the caller's
    // list keeps its earlier contents.
    if (!bang::lookup(dictionary, key, bang::TYPE_ARRAY, symbols, reader)) return;
    // The list is cleared only once an array was found. An array with no symbols therefore leaves
    // it empty, and [a 3 b] gives {a, b} with one log line for index 1.
    list.clear();
    for (unsigned i = 0; i < symbols.size(); ++i) {
        const bang::Token& element = symbols.get(i);
        if (element.type() != bang::TYPE_SYMBOL) {
            reportLeftOut(reader, i, element, bang::typeName(bang::TYPE_SYMBOL).text());
            continue;
        }
        list.push_back(element.symbol());
    }
}

}  // namespace pirates
