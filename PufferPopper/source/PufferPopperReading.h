#pragma once
// What the bubble-chain game's readers share: the dictionaries of an array
// that the data gave, an element of another type reported and left out.

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "misc/Log.h"
#include "string/XString.h"

namespace pufferPopper {

// visit(dictionary) for each dictionary of the array, in order; any other
// element gives the line "<reader>: <what> <index> is type '<type>', should
// be type 'dictionary'; left out".
template <class Visit>
void forEachDictionary(const bang::Array& elements, const char16_t* reader, const char16_t* what, Visit visit) {
    for (unsigned i = 0; i < elements.size(); ++i) {
        const bang::Token& element = elements.get(i);
        if (element.type() != bang::TYPE_DICT) {
            logReport(String(reader) + u": " + what + u" " + string::fromUInt(i) + u" is type '" +
                      bang::typeName(element.type()) + u"', should be type 'dictionary'; left out");
            continue;
        }
        visit(element.dictionary());
    }
}

}  // namespace pufferPopper
