#pragma once
// Typed reading of one dictionary entry: an absent key is null; a value of
// another type counts as absent and writes one log line naming the reader, the
// key, the type found and the type expected. The same test as lookupOfType
// (math/DictionaryForm.h), under the name some readers call it by.

#include "bang/Token.h"

namespace math {

const bang::Token* dictionaryValue(const bang::Dictionary& dictionary, Symbol key, bang::TokenType type,
                                   const char16_t* reader);

}  // namespace math
