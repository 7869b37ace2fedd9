#pragma once
// Keys a parlour record cannot do without (a level description's, an
// inventory's). When one is absent or holds a value of another type the
// reader reports it once, naming the look-up as the reader writes it, the
// reader's function and its source file, and the field keeps its starting
// value: data never ends the program.

#include "bang/Token.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}

namespace iceCreamParlour {

// Where a required key is read: the reader's function and source file.
struct RequiredKeyReader {
    const char16_t* function;
    const char16_t* file;
};

// The value under the key when it has the type; null after the report
// otherwise. `lookup` is the look-up's text ("t = dict.lookupTyped( GOAL,
// bang::TYPE_NUM )").
const bang::Token* requiredValue(const bang::Dictionary& dictionary, Symbol key, bang::TokenType type,
                                 const char16_t* lookup, const RequiredKeyReader& reader);

}  // namespace iceCreamParlour
