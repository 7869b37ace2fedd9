#pragma once
// The fish swap's readers of lists in its data (a gem case's sections, a
// door's sections, a level's rooms): each element of the array that is a
// dictionary is visited in order; any other element is reported and left out.

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "misc/Log.h"
#include "string/XString.h"

namespace fishSwap {

// "<reader>: <element> <i> is type '<type>', should be type 'dictionary'; it is left out".
template <class Visit>
void forEachDictionary(const bang::Array& list, const char16_t* reader, const char16_t* element, Visit visit) {
    for (unsigned i = 0; i < list.size(); ++i) {
        const bang::Token& value = list.get(i);
        if (value.type() != bang::TYPE_DICT) {
            logReport(String(reader) + u": " + element + u" " + string::fromUInt(i) + u" is type '" +
                      bang::typeName(value.type()) + u"', should be type 'dictionary'; it is left out");
            continue;
        }
        visit(value.dictionary());
    }
}

}  // namespace fishSwap
